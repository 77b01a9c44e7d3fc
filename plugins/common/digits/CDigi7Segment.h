#pragma once

#include "CDigiChar.h"

// A seven-segment digit, "-" or blank.
class CDigi7Segment : public CDigiChar
{
public:
    CDigi7Segment();
    void SetSegmentMask(std::uint16_t mask, int style) override;
};
