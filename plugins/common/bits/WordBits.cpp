/*
 * Converts between a 32-bit word and a one-byte-per-bit vector in both directions, least
 * significant bit first.
 */
#include "WordBits.h"

BitVector WordBits::Of(std::uint32_t word, int count)
{
    BitVector bits(std::size_t(count > 0 ? count : 0), 0);
    // The cap at 32 keeps the shift within the word; a negative count yields an empty vector.
    for (int i = 0; i < count && i < 32; ++i)
        bits[std::size_t(i)] = (word >> i) & 1u;
    return bits;
}

std::uint32_t WordBits::Word(const std::uint8_t* bits, std::size_t size, long long first, int count)
{
    std::uint32_t word = 0;
    for (int i = 0; i < count && i < 32; ++i) {
        const long long at = first + i;
        // Indices before 0 or past the end count as 0, so bits {1,0,1} with first -1 and count 3
        // give 2.
        if (at >= 0 && at < (long long)size && bits[std::size_t(at)])
            word |= 1u << i;
    }
    return word;
}
