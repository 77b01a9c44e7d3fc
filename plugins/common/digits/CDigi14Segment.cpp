/*
 * Makes a fourteen-segment character whose outline set, rounded or not, follows the style given
 * with each new mask.
 */
#include "CDigi14Segment.h"

#include "DigitOutlines.h"

CDigi14Segment::CDigi14Segment() : CDigiChar(DigitOutlines::kDigitWidth) {}

void CDigi14Segment::SetSegmentMask(std::uint16_t mask, int style)
{
    // The outlines are replaced before the base class stores the mask.
    m_segments = DigitOutlines::FourteenSegment((style & Rounded) != 0);
    CDigiChar::SetSegmentMask(mask, style);
}
