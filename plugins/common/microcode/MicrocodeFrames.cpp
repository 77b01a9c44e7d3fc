/*
 * Builds the chip's SPI command words and single-register frames, and checks a reply against the
 * pattern the chip sends when no read is awaited.
 */
#include "MicrocodeFrames.h"

namespace microcode {

std::uint16_t MicrocodeFrames::Command(bool read, int address, int count)
{
    if (address < 0 || address > kMaxAddress)
        return 0;
    // Example: a one-word read of 0x107 gives 0x8000 | 0x20E0 | 1 = 0x80E1.
    return std::uint16_t((read ? 0x8000 : 0) | (address << 5) | (count & 0x1F));
}

std::uint32_t MicrocodeFrames::WriteFrame(int address, std::uint16_t value)
{
    return std::uint32_t(Command(false, address, 1)) << 16 | value;
}

std::uint32_t MicrocodeFrames::ReadFrame(int address)
{
    return std::uint32_t(Command(true, address, 1)) << 16;
}

bool MicrocodeFrames::MatchesPattern(const std::uint8_t* reply, int count)
{
    for (int i = 0; i < count && i < 32; ++i) {
        if ((reply[i] != 0) != (((kReplyPattern >> i) & 1u) != 0))
            return false;
    }
    return true;
}

} // namespace microcode
