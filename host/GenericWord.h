#pragma once

#include "PluginInterface.h"

#include <QString>
#include <array>
#include <cstdint>

// The word of the "Single Command" view as plain data: forty bit buttons or one hexadecimal
// value, and the conversions between them and the bit vector that is sent. Only forty bits
// have buttons, and only 64 fit the value, whatever length the application runs at (a
// daisy-chain view may leave 144): positions beyond either read as 0.
class GenericWord
{
public:
    static constexpr int kButtonCount = 40;
    static constexpr int kValueBits = 64;
    // The longest frame the program handles; reply and sent arrays never hold more.
    static constexpr int kMaxFrameBits = 144;
    using Bits = std::array<std::uint8_t, kButtonCount>;

    // Lengths with their own radio show that many buttons; any other length shows 8.
    static int visibleBitCount(int length);
    static bool isRadioLength(int length);
    // Characters the hexadecimal field may hold for n bits.
    static int hexLimit(int bits) { return bits / 4; }
    // The rightmost n characters of `text` (all of it when shorter).
    static QString keepRight(const QString& text, int n);

    // Upper-case digits, no prefix, no leading zeros ("0" for zero).
    static QString hexText(std::uint64_t value);

    // OR of bit i << i for i < min(length, 40).
    static std::uint64_t valueFromBits(const Bits& bits, int length);
    // Bits i < min(length, 40) from the value; the other buttons keep their state.
    static void setBitsFromValue(Bits& bits, std::uint64_t value, int length);
    // Bit i of a stored vector shifted to position i; bits at or above 64 add nothing.
    static std::uint64_t valueFromVector(const BitVector& vector);

    // The vector of `length` elements handed to the send path.
    static BitVector composeVector(bool binary, const Bits& bits, std::uint64_t value, int length);
};
