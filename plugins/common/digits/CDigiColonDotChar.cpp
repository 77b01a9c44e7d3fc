/*
 * Makes the narrow colon/dot character, whose outlines do not depend on the style.
 */
#include "CDigiColonDotChar.h"

#include "DigitOutlines.h"

CDigiColonDotChar::CDigiColonDotChar() : CDigiChar(DigitOutlines::kColonDotWidth) {}

void CDigiColonDotChar::SetSegmentMask(std::uint16_t mask, int style)
{
    m_segments = DigitOutlines::ColonDot();
    CDigiChar::SetSegmentMask(mask, style);
}
