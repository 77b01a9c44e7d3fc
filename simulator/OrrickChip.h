#pragma once

#include "SimChipModel.h"

#include <array>
#include <cstdint>
#include <mutex>

// The Orrick H-bridge motor driver on its board. The chip has no SPI port (a frame finds MISO
// low): its control inputs are wired to the dongle, which sets them on dongle commands 1 (D1),
// 2 (EN), 3 (D2B), 4 (SLEW), 7 (INV), 8 (direction) and 9 (braking side), each with the level
// as its value, and runs the PWM on command 6 (0 stops it; otherwise bits 15-8 the frequency
// in kHz, bits 7-0 the duty code). The board answers command 10 on channel 8 (the current
// feedback) with the motor current as an ADC count, and its status flag (low on a fault)
// drives the dongle's input 0, which the dongle reports for command 5. Current flows while
// the bridge is enabled (EN high, D1 low, D2B high), the PWM runs and no fault is flagged.
class OrrickChip : public SimChipModel
{
public:
    static constexpr std::uint8_t kCurrentChannel = 8;

    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override;
    bool DongleCommand(std::uint8_t kind, std::uint32_t value, std::vector<std::uint8_t>* status) override;
    std::optional<std::array<std::uint8_t, 2>> InputLevels() const override;

    // Thread-safe, for tests and set-ups.
    // The level last set by a line command (1-4, 7-9); -1 when never set.
    int Line(std::uint8_t command) const;
    std::uint32_t PwmValue() const;
    bool Driving() const;
    void SetFault(bool fault);
    // The ADC count of the motor current while the bridge drives.
    void SetMotorCurrent(std::uint16_t raw);

private:
    bool DrivingLocked() const;

    mutable std::mutex m_mutex;
    std::array<int, 10> m_lines{{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
    std::uint32_t m_pwm = 0;
    bool m_fault = false;
    std::uint16_t m_current = 0x1000;
};
