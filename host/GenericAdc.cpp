#include "GenericAdc.h"

#include "NumberText.h"

GenericAdc::Packet GenericAdc::requestPacket(int channel)
{
    Packet packet{};
    packet[0] = 0x80;
    packet[1] = kReadAdcCommand;
    packet[7] = std::uint8_t(channel);
    return packet;
}

QString GenericAdc::voltageText(std::uint8_t high, std::uint8_t low)
{
    const unsigned raw = unsigned(high) * 256u + low;
    // Single precision, so the second decimal rounds as the dongle's tools always showed it.
    const float volts = float(raw) / 65535.0f * 3.3f;
    return NumberText::formatDouble(double(volts), 2) + QStringLiteral(" V");
}
