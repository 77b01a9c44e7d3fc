#include "SwitchDetectChip.h"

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

SwitchDetectChip::Profile SwitchDetectChip::Profile::FirstRevision()
{
    Profile p;
    p.masks.fill(kDataMask);
    return p;
}

SwitchDetectChip::Profile SwitchDetectChip::Profile::SecondRevision()
{
    Profile p = FirstRevision();
    // One bit per input: tristate, continuous wetting, interrupt enable, wake-up, comparator
    // only, LPM voltage threshold, LPM current, slow polling, debounce.
    for (int sg : {0x03, 0x0C, 0x0E, 0x11, 0x13, 0x15, 0x17, 0x19, 0x1B})
        p.masks[sg] = 0x3FFF;
    for (int sp : {0x02, 0x0B, 0x0D, 0x10, 0x12, 0x14, 0x16, 0x18, 0x1A})
        p.masks[sp] = 0xFF;
    p.masks[0x01] = 0x3FFF;  // device configuration: SP0..SP7 and six named bits
    p.masks[0x06] = 0x3FFFF; // wetting levels of SG8..SG13
    return p;
}

SwitchDetectChip::SwitchDetectChip(const Profile& profile) : SimRegisterFileChip(kRegisters, kDataMask), m_profile(profile)
{
}

std::uint32_t SwitchDetectChip::HeldBits(int address) const
{
    return (address >= 0 && address < kRegisters) ? m_profile.masks[std::size_t(address)] : 0u;
}

std::uint32_t SwitchDetectChip::TransferLocked(std::uint32_t word)
{
    const int address = int(word >> 25);
    const bool write = (word >> 24) & 1u;
    const std::uint32_t data = word & kDataMask;
    if (!write)
        return Get(address);
    if (address == kPasscodeRegister) {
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
        return Get(address);
    }
    Put(address, data);
    // Burning programs the fuse word the mirror register points at with the fuse data.
    if (address == kFuseState && data == kBurn) {
        const std::uint32_t fuse = Get(kFuseMirror) & 0x7;
        if (fuse <= 6)
            Put(kFirstFuseWord + int(fuse), Get(kFuseData) & 0x3F);
    }
    return Get(address);
}
