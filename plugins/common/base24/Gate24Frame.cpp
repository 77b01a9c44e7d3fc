/*
 * Builds the 24-bit frame CRC and turns frames and chains into the host's bit vectors, one entry
 * per bit; FrameAt reads a frame back out of a reply.
 */
#include "Gate24Frame.h"

#include "WordBits.h"

#include <array>

namespace gate24 {

namespace {
// Entry i is byte i shifted through eight steps of polynomial 0x2F, so Crc8 needs one lookup per
// byte.
constexpr std::array<std::uint8_t, 256> MakeTable()
{
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        std::uint8_t v = std::uint8_t(i);
        for (int step = 0; step < 8; ++step)
            v = std::uint8_t((v & 0x80) ? ((v << 1) ^ 0x2F) : (v << 1));
        table[std::size_t(i)] = v;
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> kTable = MakeTable();
} // namespace

std::uint8_t Crc8(std::uint32_t word)
{
    std::uint8_t crc = 0x42;
    // Bits 23..16 first, then 15..8; the casts keep one byte, so the word's low byte never counts.
    crc = kTable[std::uint8_t((word >> 16) ^ crc)];
    crc = kTable[std::uint8_t((word >> 8) ^ crc)];
    return crc;
}

std::uint32_t WithCrc(std::uint32_t word)
{
    // Any CRC byte already in the word is dropped before the new one is added.
    const std::uint32_t body = word & 0xFFFF00;
    return body | Crc8(body);
}

BitVector FrameBits(std::uint32_t word)
{
    return WordBits::Of(WithCrc(word), 32); // a frame with its CRC has 24 bits
}

BitVector ChainBits(const std::vector<std::uint32_t>& words, bool zeroSecondCrc)
{
    BitVector bits;
    bits.reserve(words.size() * kFrameBits);
    for (std::size_t k = 0; k < words.size(); ++k) {
        std::uint32_t frame = WithCrc(words[k]);
        // Only the frame at index 1 loses its CRC byte.
        if (k == 1 && zeroSecondCrc)
            frame &= 0xFFFF00;
        const BitVector one = WordBits::Of(frame, kFrameBits);
        bits.insert(bits.end(), one.begin(), one.end());
    }
    return bits;
}

std::uint32_t FrameAt(const BitVector& bits, int k)
{
    return WordBits::Word(bits, (long long)k * kFrameBits, kFrameBits);
}

} // namespace gate24
