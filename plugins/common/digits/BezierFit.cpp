#include "BezierFit.h"

#include <algorithm>
#include <cmath>

namespace {
struct Curve
{
    QPointF p0, c1, c2, p3;

    // Position and derivative at the search parameter u in [-1, 1] (t = (u + 1) / 2).
    QPointF at(double u) const { return BezierFit::At(p0, c1, c2, p3, (u + 1) / 2); }
    QPointF slope(double u) const
    {
        const double t = (u + 1) / 2, s = 1 - t;
        return 3 * s * s * (c1 - p0) + 6 * s * t * (c2 - c1) + 3 * t * t * (p3 - c2);
    }
};

double squared(const QPointF& d) { return d.x() * d.x() + d.y() * d.y(); }

// g(u) = (x(u) - xi) x'(u) + (y(u) - yi) y'(u): zero where the curve is nearest the point.
double nearness(const Curve& c, const QPointF& p, double u)
{
    const QPointF d = c.at(u) - p;
    const QPointF s = c.slope(u);
    return d.x() * s.x() + d.y() * s.y();
}

double pointError(const Curve& c, const QPointF& p, int n)
{
    const double step = 2.0 / n;
    double best = -1, bestU = -1;
    for (int i = 0;; ++i) {
        const double u = -1 + i * step;
        if (u > 1.01)
            break;
        const double d = squared(c.at(u) - p);
        if (d == 0)
            return 0;
        if (best < 0 || d < best) {
            best = d;
            bestU = u;
        }
    }
    double a = bestU;
    double b = bestU + step;
    if (b > 1)
        b = 1 - step;
    double accepted = a;
    // The secant method settles in a few steps; the bound only guards against a curve on
    // which it keeps jumping.
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double ga = nearness(c, p, a), gb = nearness(c, p, b);
        double next = (gb == ga) ? (a + b) / 2 : (gb * a - b * ga) / (gb - ga);
        next = std::clamp(next, -1.0, 1.0);
        accepted = next;
        if (std::abs(next - b) < 0.001 || squared(c.at(next) - p) == 0 || nearness(c, p, next) == 0)
            break;
        a = b;
        b = next;
    }
    return squared(c.at(accepted) - p);
}
} // namespace

QPointF BezierFit::At(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3, double t)
{
    const double s = 1 - t;
    return s * s * s * p0 + 3 * s * s * t * c1 + 3 * s * t * t * c2 + t * t * t * p3;
}

double BezierFit::Error(const std::vector<QPointF>& points, const QPointF& c1, const QPointF& c2)
{
    if (points.size() < 3)
        return 0;
    const Curve curve{points.front(), c1, c2, points.back()};
    const int n = 2 * int(points.size()); // 2 (m + 1)
    double sum = 0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        sum += pointError(curve, points[i], n);
    return sum;
}

BezierFit::Controls BezierFit::Fit(const std::vector<QPointF>& points)
{
    if (points.size() < 2)
        return {};
    const std::size_t m = points.size() - 1;
    if (m < 2)
        return {points.front(), points.back()};
    Controls c{2 * points[1] - points[0], 2 * points[m - 1] - points[m]};
    double best = Error(points, c.c1, c.c2);
    struct Coordinate
    {
        double* value;
        double end;
    };
    const Coordinate coordinates[4] = {
        {&c.c1.rx(), points[0].x()},
        {&c.c1.ry(), points[0].y()},
        {&c.c2.rx(), points[m].x()},
        {&c.c2.ry(), points[m].y()},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const Coordinate& k : coordinates) {
            double r = 0.5;
            // Each try either stops, shrinks r threefold or lowers the error; the bound
            // only guards against an error that keeps falling by rounding noise.
            for (int tries = 0; tries < 1000; ++tries) {
                const double kept = *k.value;
                *k.value = kept + (kept - k.end) * r;
                const double error = Error(points, c.c1, c.c2);
                if (error == best)
                    break;
                if (error > best) {
                    *k.value = kept;
                    r /= -3;
                } else {
                    best = error;
                }
                if (std::abs(r) < 0.01)
                    break;
            }
        }
    }
    return c;
}
