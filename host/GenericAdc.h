#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The dongle's analog input as the "Single Command" view reads it.
class GenericAdc
{
public:
    static constexpr std::uint8_t kReadAdcCommand = 1;
    static constexpr int kChannelCount = 16;
    using Packet = std::array<std::uint8_t, 16>;

    // Command packet: byte 0 = 0x80, byte 1 = read ADC, byte 7 = channel, the rest 0.
    static Packet requestPacket(int channel);
    // Voltage of a reading (bytes 4 and 5 of the status packet, high byte first), e.g. "3.30 V".
    static QString voltageText(std::uint8_t high, std::uint8_t low);
};
