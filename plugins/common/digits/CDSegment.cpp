/*
 * Parses, transforms and draws one segment outline. FromText builds the point and type lists;
 * Mirrored and Flipped return reflected copies. Path scales the design units into a rectangle and
 * turns each run of curve points into one cubic from BezierFit.
 */
#include "CDSegment.h"

#include "BezierFit.h"

#include <QRegularExpression>
#include <cmath>

CDSegment::CDSegment(std::vector<QPoint> points, std::vector<std::uint8_t> types)
    : m_points(std::move(points)), m_types(std::move(types))
{
    // Pads missing types with LineTo and drops any extra ones, so the two lists always have the
    // same length.
    m_types.resize(m_points.size(), LineTo);
}

CDSegment CDSegment::FromText(const QString& text)
{
    // Only unsigned decimal coordinates match; whitespace may surround each point.
    static const QRegularExpression point(QStringLiteral(R"(\s*([mlc]?)\((\d+),(\d+)\)\s*)"));
    std::vector<QPoint> points;
    std::vector<std::uint8_t> types;
    int at = 0;
    while (at < text.size()) {
        // The match is anchored at `at`, so any stray text between points makes the whole parse
        // fail.
        const QRegularExpressionMatch m = point.match(text, at, QRegularExpression::NormalMatch,
                                                      QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return {};
        const QString kind = m.captured(1);
        // A point with no letter is a move-to if it comes first and a line-to otherwise, so "(5,4)
        // (12,11)" gives MoveTo, LineTo.
        std::uint8_t type = points.empty() ? MoveTo : LineTo;
        if (kind == QLatin1String("m"))
            type = MoveTo;
        else if (kind == QLatin1String("c"))
            type = CurvePoint;
        else if (kind == QLatin1String("l"))
            type = LineTo;
        points.emplace_back(m.captured(2).toInt(), m.captured(3).toInt());
        types.push_back(type);
        at = int(m.capturedEnd());
    }
    return CDSegment(std::move(points), std::move(types));
}

CDSegment CDSegment::Mirrored(int cellWidth) const
{
    CDSegment s = *this;
    for (QPoint& p : s.m_points)
        p.setX(cellWidth - 1 - p.x());
    return s;
}

CDSegment CDSegment::Flipped() const
{
    CDSegment s = *this;
    for (QPoint& p : s.m_points)
        p.setY(kCellHeight - 1 - p.y());
    return s;
}

QPainterPath CDSegment::Path(const QRectF& rect, int cellWidth) const
{
    QPainterPath path;
    if (m_points.empty() || cellWidth <= 0)
        return path;
    // A 100-unit-wide rect over a 50-unit cell gives sx 2.
    const double sx = rect.width() / cellWidth;
    const double sy = rect.height() / kCellHeight;
    // `exact` keeps fractions for the curve fit, while `pixel` truncates to whole device pixels
    // for the drawn vertices.
    auto exact = [&](const QPoint& p) { return QPointF(p.x() * sx + rect.left() + 0.5, p.y() * sy + rect.top() + 0.5); };
    auto pixel = [&](const QPoint& p) {
        const QPointF e = exact(p);
        return QPointF(std::trunc(e.x()), std::trunc(e.y()));
    };
    const std::size_t n = m_points.size();
    for (std::size_t i = 0; i < n;) {
        const std::uint8_t type = m_types[i];
        if (type != CurvePoint) {
            // A line-to that opens an empty path starts it with a move instead.
            if (type == MoveTo || path.elementCount() == 0)
                path.moveTo(pixel(m_points[i]));
            else
                path.lineTo(pixel(m_points[i]));
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && m_types[end] == CurvePoint)
            ++end;
        // A run that starts at the first point or runs to the end lacks a neighbour on one side.
        if (i == 0 || end == n) {
            // A run without a point on both sides has nothing to join: straight lines.
            for (; i < end; ++i) {
                if (path.elementCount() == 0)
                    path.moveTo(pixel(m_points[i]));
                else
                    path.lineTo(pixel(m_points[i]));
            }
            continue;
        }
        std::vector<QPointF> run;
        // The fit takes the point before the run as its start and the point after it as its end.
        for (std::size_t k = i - 1; k <= end; ++k)
            run.push_back(exact(m_points[k]));
        const BezierFit::Controls c = BezierFit::Fit(run);
        // The fitted control points are rounded, while the end point is truncated like other
        // vertices.
        path.cubicTo(QPointF(std::round(c.c1.x()), std::round(c.c1.y())),
                     QPointF(std::round(c.c2.x()), std::round(c.c2.y())), pixel(m_points[end]));
        // The point after the run was used as the curve's end, so it is skipped whatever its own
        // type.
        i = end + 1;
    }
    path.closeSubpath();
    return path;
}
