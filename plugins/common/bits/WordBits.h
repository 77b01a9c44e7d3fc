#pragma once

#include "PluginInterface.h"

#include <cstddef>
#include <cstdint>

// Words and the host's bit vectors (one byte a bit, least significant bit first) in both
// directions.
class WordBits
{
public:
    // `count` entries, entry i = bit i of `word`; entries past bit 31 are 0.
    static BitVector Of(std::uint32_t word, int count);
    // The number whose bit i is entry first + i of the `size` entries at `bits`, for i below
    // `count` (at most 32). An entry other than 0 is a set bit; entries outside the store are 0.
    static std::uint32_t Word(const std::uint8_t* bits, std::size_t size, long long first, int count);
    static std::uint32_t Word(const BitVector& bits, long long first = 0, int count = 32)
    {
        return Word(bits.data(), bits.size(), first, count);
    }
};
