/*
 * Draws a link of the node workspace, either as a curve with an arrow head or as two numbered
 * stubs joined by a dashed line. Both ways take their ends in view units, scale them to pixels and
 * give up when the ends nearly meet. The curve is sampled into a polyline, and the head is then
 * fitted onto those samples, so its direction follows the bend near the tip. Pen and fill are
 * chosen in one shared step, which keeps both kinds of link alike.
 */
#include "engine/BezierArrow.h"

#include "engine/GraphNode.h"
#include "engine/WorkspacePaint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace torvane {

namespace {

int PenStyle(int style)
{
    return style == 1 ? PS_DASH : style == 2 ? PS_DOT : PS_SOLID;
}

double Distance(POINT a, POINT b)
{
    return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
}

// Ends closer than 2 pixels both ways make no link.
bool TooShort(int x1, int y1, int x2, int y2)
{
    return std::abs(x2 - x1) < 2 && std::abs(y2 - y1) < 2;
}

void Disc(CDC* dc, int x, int y, int radius)
{
    dc->Ellipse(x - radius, y - radius, x + radius, y + radius);
}

} // namespace

void BezierArrow::ControlPoints(int x1, int y1, int x2, int y2, int verticalEnd, POINT* c1, POINT* c2)
{
    // A forward link from (0, 0) to (100, 40) gets (50, 0) and (50, 40), which makes it leave and
    // arrive level. A backward one from (100, 0) to (0, 40) has m = 40 and gets (120, 40) and
    // (-20, 0).
    if (x1 <= x2) {
        const int mx = x1 + (x2 - x1) / 2;
        *c1 = POINT{mx, y1};
        *c2 = POINT{mx, y2};
    } else {
        const int m = std::min(std::abs(x2 - x1), std::abs(y2 - y1));
        *c1 = POINT{x1 + m / 2, y2};
        *c2 = POINT{x2 - m / 2, y1};
    }
    // This replaces the second control point of either case; the first one stays.
    if (verticalEnd)
        *c2 = POINT{x2, y2 + std::abs(y2 - y1)};
}

void BezierArrow::ComputePoints(POINT* points, int x1, int y1, int x2, int y2, int c1x, int c1y, int c2x, int c2y,
                                int count)
{
    // count must be at least 2, or the division has no valid result.
    const float step = static_cast<float>(1.0 / (count - 1));
    float t = 0;
    for (int i = 0; i < count; ++i, t += step) {
        const float u = 1 - t;
        points[i].x = static_cast<int>(3 * t * u * u * c1x + u * u * u * x1 + 3 * t * t * u * c2x + t * t * t * x2);
        points[i].y = static_cast<int>(3 * t * u * u * c1y + u * u * u * y1 + 3 * t * t * u * c2y + t * t * t * y2);
    }
}

COLORREF BezierArrow::GetLinkColour(int number)
{
    // The modulo repeats the colours: links 1 and 15 both take entry 0.
    const COLORREF c = CGraphNode::GetPaletteColor(number < 1 ? 0 : (number - 1) % 14);
    // Integer rounding at 80 %: 255 gives 204500 / 1000 = 204.
    auto dim = [](int v) { return (800 * v + 500) / 1000; };
    return RGB(dim(GetRValue(c)), dim(GetGValue(c)), dim(GetBValue(c)));
}

void BezierArrow::SelectLinkPaint(WorkspacePainter& paint, int style, float zoom, float width, COLORREF colour) const
{
    const int penWidth = static_cast<int>(zoom * width);
    paint.Pen(PenStyle(style), penWidth ? penWidth : 1, colour);
    if (m_filledHead == 1)
        paint.Brush(colour);
    else
        paint.NoBrush();
}

float BezierArrow::HeadDepth(float zoom) const
{
    // m_headLength is the width of the head's base and m_headAngle the full angle at its tip, in
    // radians. The defaults 10 and 0.7 give 10 / (2 * tan 0.35), about 13.7 pixels at zoom 1.
    const float length = zoom * m_headLength;
    return static_cast<float>(length / (2 * std::tan(m_headAngle / 2)));
}

void BezierArrow::Draw(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour, float zoom, float width, int style,
                       int verticalEnd)
{
    if (!dc)
        return;
    POINT c1, c2;
    ControlPoints(x1, y1, x2, y2, verticalEnd, &c1, &c2);
    auto px = [zoom](int v) { return static_cast<int>(v * zoom); };
    const int sx1 = px(x1), sy1 = px(y1), sx2 = px(x2), sy2 = px(y2);
    if (TooShort(sx1, sy1, sx2, sy2))
        return;
    // At least 4 points keep the indices n - 2 and n - 3 of the search below inside the curve.
    const int n = std::max(m_pointCount, 4);
    std::vector<POINT> points(static_cast<size_t>(n));
    ComputePoints(points.data(), sx1, sy1, sx2, sy2, px(c1.x), px(c1.y), px(c2.x), px(c2.y), n);

    // The head's base: the curve point nearest the depth J back from the tip.
    const POINT end = points[static_cast<size_t>(n - 1)];
    const double length = zoom * m_headLength;
    const double depth = HeadDepth(zoom);
    int base = n - 2;
    double previous = std::fabs(depth - Distance(points[static_cast<size_t>(base)], end));
    // The walk back from the tip goes on while the distance comes nearer to the depth and stops
    // once it moves away. If the sample next to the tip is already more than twice the depth away,
    // it stays the base.
    if (previous <= depth) {
        for (int i = n - 3; i >= 1; --i) {
            const double deviation = std::fabs(depth - Distance(points[static_cast<size_t>(i)], end));
            if (deviation > previous)
                break;
            previous = deviation;
            base = i;
        }
    }
    const POINT q = points[static_cast<size_t>(base)];

    WorkspacePainter paint(dc);
    SelectLinkPaint(paint, style, zoom, width, colour);
    dc->Polyline(points.data(), n);
    const double qd = Distance(q, end);
    // The corners lie square to the line from q to the tip, half the head's length to each side: 5
    // pixels for a length of 10. With q on the tip there is no direction, and the division would
    // be by zero.
    if (qd > 0) {
        const double s = length / (2 * qd);
        const POINT head[3] = {
            end,
            POINT{static_cast<LONG>(q.x + (q.y - end.y) * s), static_cast<LONG>(q.y + (end.x - q.x) * s)},
            POINT{static_cast<LONG>(q.x + (end.y - q.y) * s), static_cast<LONG>(q.y + (q.x - end.x) * s)}};
        dc->Polygon(head, 3);
    }
    Disc(dc, sx1, sy1, 5);
}

void BezierArrow::DrawNumbered(CDC* dc, int x1, int y1, int x2, int y2, float zoom, float width, int style,
                               int number, int verticalEnd, int current)
{
    if (!dc)
        return;
    auto px = [zoom](int v) { return static_cast<int>(v * zoom); };
    const int sx1 = px(x1), sy1 = px(y1), sx2 = px(x2), sy2 = px(y2);
    if (TooShort(sx1, sy1, sx2, sy2))
        return;
    const COLORREF colour = GetLinkColour(number);
    WorkspacePainter paint(dc);
    SelectLinkPaint(paint, style, zoom, width, colour);
    paint.Font(ZoomPx(-11, zoom), paint::kNormal);
    paint.TextColour(RGB(0, 0, 0));
    CString label;
    // The number is shown in hexadecimal, so link 10 reads A.
    label.Format(u"%0X", number);

    const int radius = ZoomPx(10, zoom);
    const POINT start{static_cast<LONG>(sx1 + 25 * zoom), sy1};
    paint.Line(sx1, sy1, start.x, start.y);
    Disc(dc, start.x, start.y, radius);
    POINT stub;
    if (verticalEnd) {
        stub = POINT{sx2, static_cast<LONG>(sy2 + 25 * zoom)};
        paint.Line(sx2, sy2, stub.x, stub.y);
    } else {
        stub = POINT{static_cast<LONG>(sx2 - 25 * zoom), sy2};
        paint.Line(stub.x, stub.y, sx2, sy2);
    }
    Disc(dc, stub.x, stub.y, radius);

    // The dashed line runs between the disc centres, so the labels are drawn after it to stay
    // readable.
    paint.Pen(PS_DASH, current ? static_cast<int>(zoom) : 1, colour);
    paint.Line(stub.x, stub.y, start.x, start.y);
    for (const POINT c : {stub, start})
        paint.Text(label, RECT{c.x - radius, c.y - radius, c.x + radius, c.y + radius},
                   DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The dashed pen is still selected here; the start disc needs the link's own style again.
    SelectLinkPaint(paint, style, zoom, width, colour);
    Disc(dc, sx1, sy1, 5);
}

} // namespace torvane
