#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

// One segment outline of a display character, in design units of the character's cell (83
// units high, y 0 at the top). Each point has a type: move-to, line-to or curve point; a run
// of curve points is drawn as one cubic Bezier curve fitted to it.
class CDSegment
{
public:
    enum PointType : std::uint8_t { MoveTo = 6, LineTo = 2, CurvePoint = 4 };
    static constexpr int kCellHeight = 83;

    CDSegment() = default;
    CDSegment(std::vector<QPoint> points, std::vector<std::uint8_t> types);

    // An outline written the way the tables are: "m(6,4) c(5,5) l(12,11)" with a letter per
    // point, or "(5,4) (12,11) (36,11)" with none (first point move-to, the rest line-to).
    // An empty segment when the text does not parse.
    static CDSegment FromText(const QString& text);

    int PointCount() const { return int(m_points.size()); }
    const std::vector<QPoint>& Points() const { return m_points; }
    const std::vector<std::uint8_t>& Types() const { return m_types; }

    // x -> (cellWidth - 1) - x, the outline seen in a mirror.
    CDSegment Mirrored(int cellWidth) const;
    // y -> 82 - y, the outline upside down.
    CDSegment Flipped() const;

    // The outline as a closed path in `rect`, which holds the whole character cell
    // `cellWidth` units wide.
    QPainterPath Path(const QRectF& rect, int cellWidth) const;

    bool operator==(const CDSegment& other) const = default;

private:
    std::vector<QPoint> m_points;
    std::vector<std::uint8_t> m_types;
};
