#pragma once

#include "JorvaneDevice.h"
#include "SimChipModel.h"

#include <array>
#include <cstdint>
#include <mutex>

// Up to six Jorvane gate drivers behind the simulated dongle's pins. A transfer of 24 x n bits
// (n = 1, 2, 3, 4 or 6) is a daisy chain of the first n devices: device k takes the frame at
// vector entries 24(k-1)..24k-1 and its reply goes back in the same place (on the wire, with
// the most significant bit first, the last device's frame leads). Single frames talk to
// device 1. Any other length is not clocked into the chips (MISO stays low).
//
// The board around device 1 drives the dongle's two digital inputs with its fault lines
// (input 0 the low side, input 1 the high side; 0 = fault), which the dongle reports in its
// status packets of command 5.
class JorvaneChip : public SimChipModel
{
public:
    static constexpr int kDevices = 6;

    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override;
    std::optional<std::array<std::uint8_t, 2>> InputLevels() const override;

    // The reply to one 24-bit frame sent to device 1 alone; the same as one frame through
    // Exchange.
    std::uint32_t Transfer(std::uint32_t frame);

    // Device k (1..6), for tests and set-ups; thread-safe copies.
    std::uint16_t Register(int device, int address) const;
    void SetRegister(int device, int address, std::uint16_t value);
    std::uint8_t Page(int device, int address, int page) const;
    void SetAdc(int device, int channel, std::uint16_t value);
    int CrcErrors(int device) const;
    bool TestMode(int device) const;

    void SetFaultLines(bool highSideFault, bool lowSideFault);

private:
    const JorvaneDevice* Device(int device) const;

    mutable std::mutex m_mutex;
    std::array<JorvaneDevice, kDevices> m_devices{};
    bool m_highSideFault = false;
    bool m_lowSideFault = false;
};
