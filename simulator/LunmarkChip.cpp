/*
 * Decodes each 32-bit word into a seven-bit address (bits 31..25), a write flag (bit 24) and 24
 * data bits, and applies it to the inherited register file. The passcode register counts a
 * three-word sequence in m_passcodesSeen. A burn command copies fuse data into one of seven fuse
 * words.
 */
#include "LunmarkChip.h"

namespace {
constexpr std::uint32_t kDataMask = 0x00FFFFFF;
constexpr std::uint32_t kPasscodes[3] = {0x4D8A2F, 0x19C6E3, 0x7B0352};
constexpr int kFirstTestRegister = 0x41;
constexpr int kLastTestRegister = 0x4F;
constexpr int kFirstFuseWord = 0x60;
constexpr int kFuseState = 0x67;
constexpr int kFuseData = 0x69;
constexpr int kFuseMirror = 0x6A;
constexpr std::uint32_t kBurn = 0x3D;
} // namespace

LunmarkChip::LunmarkChip() : SimRegisterFileChip(kRegisters, kDataMask) {}

std::uint32_t LunmarkChip::TransferLocked(std::uint32_t word)
{
    const int address = int(word >> 25);
    const bool write = (word >> 24) & 1u;
    const std::uint32_t data = word & kDataMask;
    // Reads have no side effects and answer the stored value.
    if (!write)
        return Get(address);
    if (address == kPasscodeRegister) {
        // Writing 0 restarts the sequence and zeroes the test registers 0x41..0x4F and the
        // passcode register.
        if (data == 0) {
            m_passcodesSeen = 0;
            for (int r = kFirstTestRegister; r <= kLastTestRegister; ++r)
                Put(r, 0);
            Put(address, 0);
        } else if (m_passcodesSeen < 3 && data == kPasscodes[m_passcodesSeen]) {
            if (++m_passcodesSeen == 3)
                Put(address, 1);
        } else {
            m_passcodesSeen = 0;
        }
        // Passcode writes answer with the register, not with the data written.
        return Get(address);
    }
    Put(address, data);
    // Burning programs the fuse word the mirror register points at with the fuse data.
    if (address == kFuseState && data == kBurn) {
        const std::uint32_t fuse = Get(kFuseMirror) & 0x7;
        // For example, 0x6A holding 0x02 and 0x69 holding 0xFF set word 0x62 to 0x3F; a selection
        // of 7 burns nothing.
        if (fuse <= 6)
            Put(kFirstFuseWord + int(fuse), Get(kFuseData) & 0x3F);
    }
    return data;
}
