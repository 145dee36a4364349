// Drawing of CBezier: the mapping the brush-stroke painter walks.

#include "objects/Bezier.h"
#include "objects/BezierSampling.h"

std::vector<POINT> CBezier::MapInset(int x0, int y0, int w, int h, int inset) const
{
    const double fx = inset == 0 ? 0.0 : inset / 100.0 + 20.0 / w;
    const double fy = inset == 0 ? 0.0 : inset / 100.0 + 20.0 / h;
    // A box thinner than 2 units puts the whole path on its middle line.
    auto map = [inset](double u, double f, int size, int origin) {
        if (size < 2) {
            u = 0.5;
        }
        if (inset > 0) {
            u = (1 - f) * u + f * 0.5;
        }
        return TruncToInt(u * size + 0.5) + origin;
    };
    std::vector<POINT> pts;
    pts.reserve(Points.size() + 1);
    for (const auto& p : Points) {
        pts.push_back({map(p->X, fx, w, x0), map(p->Y, fy, h, y0)});
    }
    if (Closed && !pts.empty()) {
        pts.push_back(pts[0]);
    }
    return pts;
}

std::vector<POINT> CBezier::MapForPenStroke(int x, int y, int w, int h, int inset) const
{
    return MapInset(TruncToInt(100.0 * x), TruncToInt(100.0 * y), std::max(TruncToInt(100.0 * w), 1),
                    std::max(TruncToInt(100.0 * h), 1), inset);
}
