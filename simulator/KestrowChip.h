#pragma once

#include "SimChipModel.h"

#include <array>
#include <cstdint>
#include <mutex>

// The Kestrow 8-bit three-phase gate driver behind the simulated dongle. Each 8-bit word is
// answered in the same frame; the high nibble is the command:
//   0x00 / 0x01 / 0x02  read the status latch / mode / mask register (answered with it)
//   0x2n / 0x3n         write mask bits 3-0 / 7-4
//   0x4n / 0x5n         write the mode register (only bits 0, 1 and 3 are writable; the
//                       others report the chip's own state)
//   0x6n / 0x7n         clear the status latch bits 3-0 / 7-4 that are 1 in n
// Every other word sets "Write Error" (latch bit 6); a frame of another length sets
// "Framing Error" (bit 5). Words other than reads are answered with the status latch.
// The board's dongle output 1 drives the chip's reset (active low): while it is low the chip
// answers 0 and holds its reset values (status latch 0x80 "Reset Event", mode 0, mask 0xFF).
class KestrowChip : public SimChipModel
{
public:
    enum Register { StatusLatch = 0, Mode = 1, Mask = 2 };
    static constexpr std::uint8_t kModeWritable = 0x0B;
    static constexpr std::uint8_t kWriteError = 0x40;
    static constexpr std::uint8_t kFramingError = 0x20;
    static constexpr std::uint8_t kResetOutput = 0x02;

    KestrowChip();

    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override;
    void OutputsChanged(std::uint8_t levels) override;

    // The reply to one 8-bit word; the same as one frame through Exchange.
    std::uint8_t Transfer(std::uint8_t word);

    // Thread-safe, for tests and set-ups.
    std::uint8_t Value(Register r) const;
    void SetValue(Register r, std::uint8_t value);
    bool InReset() const;

private:
    void ResetValues();

    mutable std::mutex m_mutex;
    std::array<std::uint8_t, 3> m_registers{};
    bool m_inReset = true; // the dongle's outputs start low
};
