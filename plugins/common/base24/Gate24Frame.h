#pragma once

#include "PluginInterface.h"

#include <cstdint>
#include <vector>

// The 24-bit gate-driver frame: bit 23 write, bits 22..18 register address, bits 17..8 ten
// data bits, bits 7..0 a CRC-8 over bits 23..8.
namespace gate24 {

constexpr std::uint32_t kWriteFlag = 0x800000;
constexpr int kFrameBits = 24;

// Register address as it stands in the frame.
constexpr std::uint32_t ReadWord(int address) { return std::uint32_t(address & 0x1F) << 18; }
constexpr std::uint32_t WriteWord(int address, std::uint32_t data)
{
    return kWriteFlag | ReadWord(address) | ((data & 0x3FF) << 8);
}
// Ten data bits of a frame (bits 17..8).
constexpr std::uint32_t DataOf(std::uint32_t frame) { return (frame >> 8) & 0x3FF; }

// CRC-8 of bits 23..16 then 15..8: polynomial 0x2F, most significant bit first, start value
// 0x42, no final XOR.
std::uint8_t Crc8(std::uint32_t word);
// The word's bits 23..8 with their CRC in bits 7..0 (the word's own low byte is replaced).
std::uint32_t WithCrc(std::uint32_t word);

// One frame as the host takes it: 32 entries, entry i = bit i of the frame with its CRC
// (entries 24..31 are 0); sent with code 24.
BitVector FrameBits(std::uint32_t word);
// A daisy chain, the first word's frame in entries 0..23, the next in 24..47 and so on, each
// with its own CRC. With `zeroSecondCrc` the second frame goes out with CRC byte 0 (a chain of
// three only, as the caller decides). Sent with code 24 x frames.
BitVector ChainBits(const std::vector<std::uint32_t>& words, bool zeroSecondCrc = false);
// The 24-bit frame at entries 24k..24k+23 of `bits` (0 where the vector is shorter).
std::uint32_t FrameAt(const BitVector& bits, int k);

} // namespace gate24
