#pragma once

#include "CDSegment.h"

#include <vector>

// The segment outlines of the three kinds of display character, in segment order. Only some
// outlines are written down; the others are mirror (x -> 48 - x) and flip (y -> 82 - y)
// images of them.
class DigitOutlines
{
public:
    static constexpr int kDigitWidth = 49;
    static constexpr int kColonDotWidth = 18;

    // 0 top, 1 upper left, 2 upper right, 3 middle, 4 lower left, 5 lower right, 6 bottom.
    static std::vector<CDSegment> SevenSegment(bool rounded);
    // 0 upper centre vertical, 1 upper-left diagonal, 2 upper-right diagonal, 3 lower-left
    // diagonal, 4 lower-right diagonal, 5 lower centre vertical, 6 middle left, 7 middle right,
    // 8 upper left vertical, 9 lower left vertical, 10 bottom, 11 lower right vertical,
    // 12 upper right vertical, 13 top.
    static std::vector<CDSegment> FourteenSegment(bool rounded);
    // 0 upper square, 1 lower square (the colon), 2 bottom square (the dot).
    static std::vector<CDSegment> ColonDot();
};
