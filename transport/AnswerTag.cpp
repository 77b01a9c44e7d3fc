/*
 * Makes the next answer tag: a nonzero 24-bit serial with the capped length above it.
 */
#include "AnswerTag.h"

#include <algorithm>

std::uint32_t AnswerTag::Next(std::uint32_t previous, std::uint32_t length)
{
    constexpr std::uint32_t serialMask = (1u << kSerialBits) - 1;
    std::uint32_t serial = ((previous & serialMask) + 1) & serialMask;
    // After 0xFFFFFF the serial wraps to 0, which is skipped, so it restarts at 1.
    if (serial == 0)
        serial = 1;
    return (std::min<std::uint32_t>(length, 255) << kSerialBits) | serial;
}
