#pragma once

#include "SimRegisterFileChip.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <utility>

// The Dorrin system-basis chip behind the simulated dongle: 64 registers of 24 bits behind
// the 32-bit word (bit 31 reads the flag bank of the addressed register, bit 30 writes, bits
// 29..24 address, bits 23..0 data; bit 23 of a flags read selects a register's second bank).
// Every frame is answered in the same frame with the register (or flag bank) addressed; after
// a write, with what the register now holds.
//
// SPE_MODE (0x04) holds the mode (bits 10..8) and a random code (bits 7..0) that changes with
// every read of the register. A write changes the mode only when it carries the code of the
// last read inverted; a write that inverts bits 0..5 only, keeps bits 6 and 7 and selects
// init mode also asserts SAFEb (bit 8 of the mode flag bank). Either way the code is used up.
// The chip starts in init mode; INIT (0x03) takes writes only in init mode.
//
// Test mode: the passcode 0x2E64B1 written to 0x30 sets its bit 0; any other value there
// leaves test mode. The test and fuse registers 0x31..0x3C take writes only in test mode.
// Fuses: 0x3B selects fuse 0..8; after the prepare value 0x38 in 0x38, a write of 0x3A sets
// the selected fuse's mirror byte; a read of 0x3A answers it; 0x3D in 0x38 burns every mirror
// byte into its fuse.
//
// Writes of the watchdog register (0x07) are the chip's watchdog refreshes; they are counted.
class DorrinChip : public SimRegisterFileChip
{
public:
    static constexpr int kRegisters = 64;
    static constexpr int kFuses = 9;
    enum Mode : int { Reset = 0, Init = 1, Flash = 2, ResetSgInputs = 3 };

    DorrinChip();

    int SpeMode() const;
    bool SafebAsserted() const;
    bool TestMode() const;
    // The code the next read of SPE_MODE gives (then random again).
    void SetNextCode(std::uint8_t code);

    std::uint32_t Flags(int reg, int bank = 0) const;
    void SetFlags(int reg, int bank, std::uint32_t value);

    std::uint8_t FuseMirror(int fuse) const;
    std::uint8_t Fuse(int fuse) const; // burnt value
    int Burns() const;
    // Watchdog refresh frames received (writes of 0x07).
    int Refreshes() const;

protected:
    std::uint32_t TransferLocked(std::uint32_t word) override;

private:
    std::uint32_t ReadSpeMode();
    void WriteSpeMode(std::uint32_t data);
    void WriteTestRegister(int address, std::uint32_t data);
    bool TestModeLocked() const;
    std::uint32_t SpeModeValue() const;

    int m_mode = Init;
    bool m_safeb = false;
    std::optional<std::uint8_t> m_code; // the code of the last read, until a write uses it
    std::optional<std::uint8_t> m_nextCode;
    std::mt19937 m_random{0xD0881u};
    std::map<std::pair<int, int>, std::uint32_t> m_flags;
    std::array<std::uint8_t, kFuses> m_mirror{};
    std::array<std::uint8_t, kFuses> m_fuses{};
    int m_burns = 0;
    int m_refreshes = 0;
};
