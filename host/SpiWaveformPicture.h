#pragma once

#include "SpiSheetData.h"

#include <QImage>

// Draws the chip-select, clock and data waveforms of an SPI type: clock idle level, the edge
// on which data are valid (dotted markers) and the edge on which they change.
class SpiWaveformPicture
{
public:
    static constexpr int Width = 213;
    static constexpr int Height = 125;
    // Geometry, so that tests can look at the drawn levels.
    static constexpr int IdleX = 45;          // a point on every trace before the transfer
    static constexpr int ClockHighY = 52;
    static constexpr int ClockLowY = 72;

    static QImage render(const SpiSheetData::TypeInfo& type);
};
