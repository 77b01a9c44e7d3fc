/*
 * Builds the secured SPE_MODE answer word.
 */
#include "DorrinWord.h"

namespace dorrin {

std::uint32_t SecureModeWord(std::uint8_t replyLow8, SpeMode mode, bool keepBits67)
{
    const std::uint32_t inverted = std::uint8_t(~replyLow8);
    // E.g. 0xA5 gives 0x5A, or 0x9A with keepBits67.
    const std::uint32_t code = keepBits67 ? ((replyLow8 & 0xC0u) | (inverted & 0x3Fu)) : inverted;
    return WriteWord(kSpeModeRegister, (std::uint32_t(mode) & 7u) << 8 | code);
}

} // namespace dorrin
