/*
 * Makes a seven-segment character that reloads its outline set, rounded or not, from the style on
 * each new mask.
 */
#include "CDigi7Segment.h"

#include "DigitOutlines.h"

CDigi7Segment::CDigi7Segment() : CDigiChar(DigitOutlines::kDigitWidth) {}

void CDigi7Segment::SetSegmentMask(std::uint16_t mask, int style)
{
    m_segments = DigitOutlines::SevenSegment((style & Rounded) != 0);
    CDigiChar::SetSegmentMask(mask, style);
}
