#pragma once

#include "FrameworkApi.h"

#include <QIcon>
#include <cstdint>

// The icons of indicator lamps (CLedButton states): a round lamp in one colour.
class TAMBOR_API LampIcon
{
public:
    static constexpr std::uint32_t kGrey = 0x808080;
    static constexpr std::uint32_t kRed = 0x0000FF;   // 0x00BBGGRR
    static constexpr std::uint32_t kGreen = 0x00C000;

    // A lamp of `colorRef` (0x00BBGGRR), `size` pixels square, lit from the upper left.
    static QIcon Make(std::uint32_t colorRef, int size = 16);
};
