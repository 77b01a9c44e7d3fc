#pragma once

#include "SimRegisterFileChip.h"

#include <array>
#include <cstdint>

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
class SwitchDetectChip : public SimRegisterFileChip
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

protected:
    std::uint32_t TransferLocked(std::uint32_t word) override;
    std::uint32_t HeldBits(int address) const override;

private:
    const Profile m_profile;
    int m_passcodesSeen = 0;
};
