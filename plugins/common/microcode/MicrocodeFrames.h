#pragma once

#include "PluginInterface.h"

#include <cstdint>

namespace microcode {

// The chip's SPI frames. A 16-bit command word: bit 15 read, bits 14..5 the register address,
// bits 4..0 the number of 16-bit data words that follow (0 = an open-ended RAM stream). A
// single register is accessed with one 32-bit frame, command word in the high half.
class MicrocodeFrames
{
public:
    static constexpr int kMaxAddress = 0x3FF;
    // Channel 1's register block; channel n's lies (n - 1) strides further on.
    static constexpr int kChannelBase = 0x100;
    static constexpr int kChannelStride = 0x20;
    // Channel 1's code width register.
    static constexpr int kCodeWidthRegister = 0x107;
    // What the chip answers in every 16-bit half of a frame that is not an awaited read.
    static constexpr std::uint32_t kReplyPattern = 0xAAA8AAA8;

    // 0 for an address above 0x3FF.
    static std::uint16_t Command(bool read, int address, int count);
    static std::uint32_t WriteFrame(int address, std::uint16_t value);
    static std::uint32_t ReadFrame(int address);
    // The command word that writes the selection register (the last address) as a one-word
    // burst; the selection follows it.
    static std::uint16_t SelectionCommand() { return Command(false, kMaxAddress, 1); }

    // True when the first `count` entries of a reply equal the reply pattern (at most 32).
    static bool MatchesPattern(const std::uint8_t* reply, int count);
};

} // namespace microcode
