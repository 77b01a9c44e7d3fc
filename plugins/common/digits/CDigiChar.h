#pragma once

#include "CDSegment.h"

#include <cstdint>
#include <vector>

// One character of the digit display: its width in design units, which segments are lit, and
// the outlines of all its segments.
class CDigiChar
{
public:
    // Style bits of the display, as the characters and the display read them.
    enum Style : int {
        Rounded = 0x01,        // rounded outlines
        FourteenDigits = 0x02, // digits, "-" and blank as fourteen-segment characters
        KeepAspect = 0x04,     // keep the design's aspect ratio and centre the text
        LitOnly = 0x08,        // draw lit segments only
        BlendedPens = 0x10,    // outline pens blended toward the background
    };

    virtual ~CDigiChar() = default;

    int Width() const { return m_width; }
    std::uint16_t SegmentMask() const { return m_mask; }
    bool IsLit(int segment) const { return (m_mask >> segment) & 1u; }
    bool IsLitOnly() const { return m_litOnly; }
    int SegmentCount() const { return int(m_segments.size()); }
    const std::vector<CDSegment>& Segments() const { return m_segments; }

    // Lights the segments of `mask` and takes the style's outline set and lit-only flag.
    virtual void SetSegmentMask(std::uint16_t mask, int style);

protected:
    explicit CDigiChar(int width) : m_width(width) {}
    std::vector<CDSegment> m_segments;

private:
    int m_width;
    std::uint16_t m_mask = 0;
    bool m_litOnly = false;
};
