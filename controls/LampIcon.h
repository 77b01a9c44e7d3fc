#pragma once

#include "FrameworkApi.h"

#include <QIcon>
#include <cstdint>

// Round indicator lamps for LED buttons, drawn here rather than loaded: a shaded disc of one
// colour with a dark rim and a small highlight.
class TAMBOR_API LampIcon
{
public:
    static constexpr std::uint32_t kGrey = 0x808080; // 0x00BBGGRR
    static constexpr std::uint32_t kRed = 0x0000FF;
    static constexpr std::uint32_t kGreen = 0x00C000;

    // A lamp of `size` x `size` pixels in the colour given as 0x00BBGGRR.
    static QIcon Make(std::uint32_t colorRef, int size = 16);
};
