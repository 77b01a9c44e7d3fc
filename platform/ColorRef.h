#pragma once

#include "FrameworkApi.h"

#include <QColor>
#include <cstdint>

// Colours are written as 0x00BBGGRR values (blue in the high byte): 0xFAC896 is light blue
// RGB(150, 200, 250). Convert only through these two.
TAMBOR_API QColor fromColorRef(std::uint32_t colorRef);
TAMBOR_API std::uint32_t toColorRef(const QColor& color);
