#pragma once

#include <QPointF>
#include <utility>
#include <vector>

// One cubic Bezier curve through a run of outline points: it starts at the first point, ends
// at the last, and its two inner control points are chosen by a least-squares search so that
// the curve passes close to the points in between.
class BezierFit
{
public:
    struct Controls
    {
        QPointF c1, c2;
    };

    // points = P0 ... Pm with m >= 2 (fewer points give the straight-line controls).
    static Controls Fit(const std::vector<QPointF>& points);
    // Sum over the interior points of the squared distance to the nearest point of the curve
    // P0, c1, c2, Pm (searched on a grid, then refined by the secant method).
    static double Error(const std::vector<QPointF>& points, const QPointF& c1, const QPointF& c2);
    // The curve at t in [0, 1].
    static QPointF At(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3, double t);
};
