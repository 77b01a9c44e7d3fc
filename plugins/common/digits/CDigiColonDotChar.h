#pragma once

#include "CDigiChar.h"

// The narrow character of the colon and the decimal point: three squares.
class CDigiColonDotChar : public CDigiChar
{
public:
    CDigiColonDotChar();
    void SetSegmentMask(std::uint16_t mask, int style) override;
};
