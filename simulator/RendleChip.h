#pragma once

#include "SimChipModel.h"

#include <array>
#include <cstdint>
#include <mutex>

// The Rendle H-bridge driver behind the simulated dongle. 16-bit frames: bit 15 write,
// bits 14-13 the register, bits 12-0 the data. The chip answers one frame late: the reply to
// a frame carries (in bits 12-0) the register the frame before addressed, as it stood after
// that frame; the first reply is 0.
//   register 0  device identification (read only)
//   register 1  status: latched faults; writing a 1 clears that fault
//   register 2  fault status mask: a set bit keeps that fault off the fault pin
//   register 3  configuration and control
// A frame of another length latches FRM (status bit 11).
//
// The board also answers dongle command 1 (ADC, channel 7 = load current) with a status
// packet of the current, which flows while the PWM runs, output 5 (enable) is high and
// output 6 (disable) low, and takes command 3 (PWM: bit 31 running, bits 23-8 frequency,
// bits 7-0 duty) without an answer. The chip's fault pin drives the dongle's input 0: low
// while a fault is latched that the mask does not hide.
class RendleChip : public SimChipModel
{
public:
    static constexpr std::uint16_t kDeviceId = 0x0003;
    static constexpr std::uint16_t kDataMask = 0x1FFF;
    static constexpr std::uint16_t kFrameError = 0x0800;
    static constexpr std::uint8_t kEnableOutput = 0x20;
    static constexpr std::uint8_t kDisableOutput = 0x40;

    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override;
    bool DongleCommand(std::uint8_t kind, std::uint32_t value, std::vector<std::uint8_t>* status) override;
    std::optional<std::array<std::uint8_t, 2>> InputLevels() const override;
    void OutputsChanged(std::uint8_t levels) override;

    // The reply to one 16-bit frame; the same as one frame through Exchange.
    std::uint16_t Transfer(std::uint16_t word);

    // Thread-safe, for tests and set-ups.
    std::uint16_t Register(int address) const;
    void SetRegister(int address, std::uint16_t value);
    // The ADC count of the load current while the bridge drives.
    void SetLoadCurrent(std::uint16_t raw);
    std::uint32_t PwmValue() const;
    bool Driving() const;

private:
    bool DrivingLocked() const;

    mutable std::mutex m_mutex;
    std::array<std::uint16_t, 4> m_registers{{kDeviceId, 0, 0, 0}};
    std::uint16_t m_nextReply = 0;
    std::uint8_t m_outputs = 0;
    std::uint32_t m_pwm = 0;
    std::uint16_t m_loadCurrent = 0x2000;
};
