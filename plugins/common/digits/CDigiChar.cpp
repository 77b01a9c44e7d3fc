/*
 * Stores the lit mask and takes the lit-only bit from the style.
 */
#include "CDigiChar.h"

void CDigiChar::SetSegmentMask(std::uint16_t mask, int style)
{
    m_mask = mask;
    m_litOnly = (style & LitOnly) != 0;
}
