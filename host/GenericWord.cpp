/*
 * Static conversions between the forty bit buttons, the 64-bit value and the bit vector that is
 * sent. Bit i maps to position i in every form, so a value and its buttons agree on their shared
 * low bits.
 */
#include "GenericWord.h"

#include <algorithm>

int GenericWord::visibleBitCount(int length)
{
    // For example, 24 shows 24 buttons, while 12 or 144 fall back to 8.
    return isRadioLength(length) ? length : 8;
}

bool GenericWord::isRadioLength(int length)
{
    return length == 8 || length == 16 || length == 24 || length == 32 || length == 40;
}

QString GenericWord::keepRight(const QString& text, int n)
{
    if (n < 0)
        n = 0;
    return text.size() > n ? text.right(n) : text;
}

QString GenericWord::hexText(std::uint64_t value)
{
    return QString::number(value, 16).toUpper();
}

std::uint64_t GenericWord::valueFromBits(const Bits& bits, int length)
{
    std::uint64_t value = 0;
    // The clamp keeps the loop inside the 40-element array for long lengths and gives 0 for a
    // negative length.
    const int n = std::clamp(length, 0, kButtonCount);
    for (int i = 0; i < n; ++i)
        if (bits[i])
            value |= std::uint64_t(1) << i;
    return value;
}

void GenericWord::setBitsFromValue(Bits& bits, std::uint64_t value, int length)
{
    const int n = std::clamp(length, 0, kButtonCount);
    for (int i = 0; i < n; ++i)
        bits[i] = (value >> i) & 1u;
}

std::uint64_t GenericWord::valueFromVector(const BitVector& vector)
{
    std::uint64_t value = 0;
    // This is capped at 64 because a shift of 64 or more on a 64-bit value is undefined.
    const int n = std::min<int>(int(vector.size()), kValueBits);
    for (int i = 0; i < n; ++i)
        if (vector[i])
            value |= std::uint64_t(1) << i;
    return value;
}

BitVector GenericWord::composeVector(bool binary, const Bits& bits, std::uint64_t value, int length)
{
    // Every element starts at 0, so in binary mode with length 48, elements 40..47 stay 0. A
    // negative length gives an empty vector.
    BitVector vector(std::size_t(std::max(length, 0)), 0);
    // Binary mode reads up to the 40 buttons; otherwise it reads up to the 64 value bits.
    const int n = std::min<int>(int(vector.size()), binary ? kButtonCount : kValueBits);
    for (int i = 0; i < n; ++i)
        vector[i] = binary ? (bits[i] ? 1 : 0) : std::uint8_t((value >> i) & 1u);
    return vector;
}
