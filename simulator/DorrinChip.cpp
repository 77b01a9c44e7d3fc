/*
 * Simulates a chip on a register file whose 32-bit transfer word carries a 6-bit address in bits
 * 29..24 and 24 data bits. Bit 31 asks for flags from a map keyed by address and bank, and
 * otherwise bit 30 marks a write. Register 0x04 runs a challenge: each read issues a code, and the
 * one write after it must answer that code to change mode. Writes to 0x30..0x3C go to a
 * passcode-gated test area that mirrors and burns fuses. Public accessors take the mutex, while
 * TransferLocked, Get and TestModeLocked run without taking it.
 */
#include "DorrinChip.h"

namespace {
constexpr std::uint32_t kDataMask = 0x00FFFFFF;
constexpr int kInitRegister = 0x03;
constexpr int kSpeMode = 0x04;
constexpr int kWatchdogRegister = 0x07;
constexpr int kModeRegister = 0x09;
constexpr int kPasscodeRegister = 0x30;
constexpr std::uint32_t kPasscode = 0x2E64B1;
constexpr std::uint32_t kRevision = 0x3 << 1; // REV ID bits 1..4
constexpr int kLastTestRegister = 0x3C;
constexpr int kFuseControl = 0x38;
constexpr int kFuseData = 0x3A;
constexpr int kFuseSelect = 0x3B;
constexpr std::uint32_t kPrepare = 0x38;
constexpr std::uint32_t kBurn = 0x3D;
constexpr std::uint32_t kSafebFlag = 1u << 8;
} // namespace

DorrinChip::DorrinChip() : SimRegisterFileChip(kRegisters, kDataMask) {}

std::uint32_t DorrinChip::TransferLocked(std::uint32_t word)
{
    const int address = int(word >> 24) & 0x3F;
    const std::uint32_t data = word & kDataMask;
    if (word & 0x80000000u) {
        // The bank is data bit 23.
        const int bank = (data >> 23) & 1;
        std::uint32_t flags = 0;
        if (const auto it = m_flags.find({address, bank}); it != m_flags.end())
            flags = it->second;
        // The SAFEB flag is added on top of any stored flags, only for bank 0 of the mode
        // register.
        if (address == kModeRegister && bank == 0 && m_safeb)
            flags |= kSafebFlag;
        return flags & kDataMask;
    }
    const bool write = word & 0x40000000u;
    if (address == kSpeMode)
        return write ? (WriteSpeMode(data), SpeModeValue()) : ReadSpeMode();
    if (!write)
        return Get(address);
    // Every watchdog write is counted before it is stored.
    if (address == kWatchdogRegister)
        ++m_refreshes;
    if (address == kInitRegister && m_mode != Init)
        return Get(address); // locked outside init mode
    if (address >= kPasscodeRegister && address <= kLastTestRegister) {
        WriteTestRegister(address, data);
        return Get(address);
    }
    Put(address, data);
    return Get(address);
}

std::uint32_t DorrinChip::SpeModeValue() const { return std::uint32_t(m_mode) << 8 | m_code.value_or(0); }

std::uint32_t DorrinChip::ReadSpeMode()
{
    if (m_nextCode) {
        m_code = *m_nextCode;
        m_nextCode.reset();
    } else {
        // Without a preset code the byte is random. SetNextCode lets a caller fix the next one.
        m_code = std::uint8_t(m_random());
    }
    return SpeModeValue();
}

void DorrinChip::WriteSpeMode(std::uint32_t data)
{
    // A write without an outstanding code is ignored.
    if (!m_code)
        return;
    const std::uint8_t code = *m_code;
    const std::uint8_t answer = std::uint8_t(data);
    const int mode = int(data >> 8) & 7;
    m_code.reset(); // one write per read, right or wrong
    const std::uint8_t inverted = std::uint8_t(~code);
    // Example: code 0x5A needs answer 0xA5, after which any mode up to ResetSgInputs is taken.
    if (answer == inverted) {
        if (mode <= ResetSgInputs)
            m_mode = mode;
    } else if ((answer & 0x3F) == (inverted & 0x3F) && (answer & 0xC0) == (code & 0xC0) && mode == Init) {
        m_mode = Init;
        m_safeb = true;
    }
}

void DorrinChip::WriteTestRegister(int address, std::uint32_t data)
{
    if (address == kPasscodeRegister) {
        // The passcode sets bit 0 beside the revision bits, and any other value clears it.
        // TestModeLocked reads that bit.
        Put(address, data == kPasscode ? (1u | kRevision) : kRevision);
        return;
    }
    if (!TestModeLocked())
        return;
    Put(address, data);
    // The selection is read after the Put, so a write to the select register already uses the new
    // fuse.
    const int fuse = int(Get(kFuseSelect));
    // Data reaches the mirror only while the control register holds kPrepare and the selection is
    // in range.
    if (address == kFuseData && Get(kFuseControl) == kPrepare && fuse < kFuses)
        m_mirror[std::size_t(fuse)] = std::uint8_t(data);
    // A burn copies the whole mirror into the fuses at once.
    if (address == kFuseControl && data == kBurn) {
        m_fuses = m_mirror;
        ++m_burns;
    }
    // The data register reads back the selected fuse's mirror byte.
    if (address == kFuseSelect || address == kFuseData)
        Put(kFuseData, fuse < kFuses ? m_mirror[std::size_t(fuse)] : 0u);
}

int DorrinChip::SpeMode() const
{
    std::lock_guard lock(m_mutex);
    return m_mode;
}

bool DorrinChip::SafebAsserted() const
{
    std::lock_guard lock(m_mutex);
    return m_safeb;
}

bool DorrinChip::TestModeLocked() const { return Get(kPasscodeRegister) & 1u; }

bool DorrinChip::TestMode() const
{
    std::lock_guard lock(m_mutex);
    return TestModeLocked();
}

void DorrinChip::SetNextCode(std::uint8_t code)
{
    std::lock_guard lock(m_mutex);
    m_nextCode = code;
}

std::uint32_t DorrinChip::Flags(int reg, int bank) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_flags.find({reg, bank});
    return it == m_flags.end() ? 0u : it->second;
}

void DorrinChip::SetFlags(int reg, int bank, std::uint32_t value)
{
    std::lock_guard lock(m_mutex);
    m_flags[{reg, bank}] = value & kDataMask;
}

std::uint8_t DorrinChip::FuseMirror(int fuse) const
{
    std::lock_guard lock(m_mutex);
    // Out-of-range fuse numbers read as 0.
    return (fuse >= 0 && fuse < kFuses) ? m_mirror[std::size_t(fuse)] : 0;
}

std::uint8_t DorrinChip::Fuse(int fuse) const
{
    std::lock_guard lock(m_mutex);
    return (fuse >= 0 && fuse < kFuses) ? m_fuses[std::size_t(fuse)] : 0;
}

int DorrinChip::Burns() const
{
    std::lock_guard lock(m_mutex);
    return m_burns;
}

int DorrinChip::Refreshes() const
{
    std::lock_guard lock(m_mutex);
    return m_refreshes;
}
