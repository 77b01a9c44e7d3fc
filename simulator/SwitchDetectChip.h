#pragma once

#include "SimChipModel.h"

#include <array>
#include <cstdint>
#include <mutex>

// A switch-detection chip as the simulated dongle's SPI partner: a register file behind the
// 32-bit word (bits 31..25 address, bit 24 write, bits 23..0 data). A write stores the data
// bits the register holds; a read answers the stored value in the same frame. The reply
// carries the 24 data bits of the register addressed (after a write: what was stored), upper
// byte 0.
//
// Test mode: the three passcodes written in order to register 0x40 set its bit 0 ("TM
// Enable"); writing 0 there leaves test mode and clears the test registers.
// Fuses: writing 0x3D ("Burn") to the fuse state register (0x67) stores the fuse data (0x69,
// six bits) in the fuse word (0x60 + n) that the mirror register (0x6A) names.
class SwitchDetectChip : public SimChipModel
{
public:
    static constexpr int kRegisters = 128;
    static constexpr std::uint8_t kPasscodeRegister = 0x40;

    // Which data bits each register holds.
    struct Profile
    {
        std::array<std::uint32_t, kRegisters> masks;

        // Every register holds 24 bits.
        static Profile FirstRevision();
        // Inputs SG0..SG13 and SP0..SP7: the per-input registers hold only those bits.
        static Profile SecondRevision();
    };

    explicit SwitchDetectChip(const Profile& profile);

    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override;

    // The stored 24 bits of a register (thread-safe, for tests and set-ups).
    std::uint32_t Register(int address) const;
    void SetRegister(int address, std::uint32_t value);

    // The reply word to a 32-bit command word; the same as one frame through Exchange.
    std::uint32_t Transfer(std::uint32_t word);

private:
    const Profile m_profile;
    mutable std::mutex m_mutex;
    std::array<std::uint32_t, kRegisters> m_registers{};
    int m_passcodesSeen = 0;
};
