#pragma once

#include "CDigiChar.h"

// A fourteen-segment character: letters, signs, and digits when the style asks for them.
class CDigi14Segment : public CDigiChar
{
public:
    CDigi14Segment();
    void SetSegmentMask(std::uint16_t mask, int style) override;
};
