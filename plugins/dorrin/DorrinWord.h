#pragma once

#include <cstdint>

// The chip's 32-bit SPI word: bit 31 reads the flag bank of the addressed register instead of
// the register, bit 30 writes bits 23..0 into it, bits 29..24 address it.
namespace dorrin {

constexpr std::uint32_t kFlagsReadBit = 0x80000000u;
constexpr std::uint32_t kWriteBit = 0x40000000u;
constexpr std::uint32_t kDataMask = 0x00FFFFFFu;
constexpr std::uint32_t kSecondBank = 0x00800000u; // of a flags read
constexpr int kSpeModeRegister = 0x04;
constexpr int kWatchdogRegister = 0x07;

// Mode-select codes of SPE_MODE bits 10..8.
enum class SpeMode : int { Reset = 0, Init = 1, Flash = 2, ResetSgInputs = 3 };

inline std::uint32_t ReadWord(int reg) { return std::uint32_t(reg & 0x3F) << 24; }
inline std::uint32_t WriteWord(int reg, std::uint32_t data = 0)
{
    return kWriteBit | ReadWord(reg) | (data & kDataMask);
}
inline std::uint32_t FlagsReadWord(int reg, bool secondBank = false)
{
    return kFlagsReadBit | ReadWord(reg) | (secondBank ? kSecondBank : 0u);
}

// The simple watchdog refresh: a write of the watchdog register.
inline constexpr std::uint32_t kSimpleRefreshWord = kWriteBit | std::uint32_t(kWatchdogRegister) << 24;

// The secured SPE_MODE write that answers a read of SPE_MODE: the random code of the read's
// low byte inverted (only bits 0..5 with `keepBits67`, bits 6 and 7 then as read) and the
// mode code in bits 10..8. The chip changes mode only when the code comes back inverted.
std::uint32_t SecureModeWord(std::uint8_t replyLow8, SpeMode mode, bool keepBits67 = false);

} // namespace dorrin
