// Hit tests, node access and the bounds of the drawn path.

#include "objects/DrawObject.h"
#include "objects/PolynomeWalk.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr int kShapeBoundGrowth = 3;
// Added on top of kShapeBoundGrowth, so an open path grows by 15 pixels on each side.
constexpr int kOpenShapeBoundGrowth = 12;
// Alpha samples around a point: a pointer near a thin line still hits it.
struct AlphaSample {
    int dx;
    int dy;
};
constexpr AlphaSample kAlphaSamples[] = {
    {-5, -4}, {-4, -4}, {0, -4}, {4, -4}, {5, -4},
    {-5, 0},  {-4, 0},  {0, 0},  {4, 0},  {5, 0},
    {-4, 4},  {0, 4},   {4, 4},
};

using OutlinePoints = std::vector<POINT>;

// Projects p onto the line through a and b and holds the foot between the two ends. For a = (0,0),
// b = (10,0), p = (13,4), t is 1.3, held to 1, and the distance is 5.
double SegmentDistance(POINT p, POINT a, POINT b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // When both ends coincide there is no direction to project on; t = 0 then measures to the
    // point itself and avoids a division by zero.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool NearPolyline(POINT p, const OutlinePoints& line, int tolerance)
{
    // A lone point has no segment for the loop below, so it is tested as a segment of zero length.
    if (line.size() == 1) return SegmentDistance(p, line[0], line[0]) <= tolerance;
    for (size_t i = 1; i < line.size(); ++i) {
        if (SegmentDistance(p, line[i - 1], line[i]) <= tolerance) return true;
    }
    return false;
}

// Appends the flattened form of one cubic curve. The callers put the figure's start point into the
// line beforehand.
void AppendCurve(OutlinePoints& line, POINT p0, POINT c1, POINT c2, POINT end)
{
    const POINT chain[4] = {p0, c1, c2, end};
    const std::vector<POINT> flat = CBezier::Flatten(chain, 4);
    line.insert(line.end(), flat.begin(), flat.end());
}

// The outline of a node path in its box, figure by figure.
std::vector<OutlinePoints> NodePathOutline(const CPolynome& path, int left, int top, int width, int height)
{
    std::vector<POINT> points(size_t(path.GetCount()));
    // All nodes are mapped before the walk, because a curve step also reads the two points after
    // its index.
    for (int i = 0; i < path.GetCount(); ++i) points[size_t(i)] = path.GetNodePoint(i, left, top, width, height);
    std::vector<OutlinePoints> lines(1);
    CPolynomeWalker walk(path);
    while (walk.Next()) {
        OutlinePoints& line = lines.back();
        const int i = walk.index;
        switch (walk.kind) {
        case CPolynomeWalker::Start:
        case CPolynomeWalker::Marker:
            // An empty figure is reused instead of being followed by another. A marker opens a
            // figure without a point, a start opens one with its point.
            if (!line.empty()) lines.emplace_back();
            // Goes through lines.back() because emplace_back may have moved the storage, which
            // leaves the reference line unusable.
            if (walk.kind == CPolynomeWalker::Start) lines.back().push_back(points[size_t(i)]);
            break;
        case CPolynomeWalker::Line:
            line.push_back(points[size_t(i)]);
            break;
        case CPolynomeWalker::Curve:
            // A curve that opens a figure has no previous point, so its first control point also
            // serves as its start.
            if (line.empty()) line.push_back(points[size_t(i)]);
            AppendCurve(line, line.back(), points[size_t(i)], points[size_t(i) + 1], points[size_t(i) + 2]);
            break;
        }
    }
    return lines;
}

// Returns the whole chain as one polyline. Curves share end nodes, so an open chain has 3n + 1
// points; a closed one with 6 points gets its first node appended and becomes 7, two full curves.
std::vector<OutlinePoints> BezierOutline(const CBezier& path, int left, int top, int width, int height)
{
    std::vector<POINT> points(size_t(path.GetCount()));
    if (points.empty()) return {};
    path.MapToPoints(points.data(), left, top, width, height);
    // A closed chain ends on its last control point; its closing curve
    // returns to the first node.
    if (points.size() % 3 == 0) points.push_back(points.front());
    std::vector<POINT> flat = CBezier::Flatten(points.data(), static_cast<int>(points.size()));
    // If flattening yields nothing, the mapped points themselves serve as the polyline.
    if (flat.empty()) flat = points;
    return {flat};
}

// The envelope's frame: top edge, right side, bottom edge back, left side.
std::vector<OutlinePoints> EnvelopeOutline(const CPolynome& path, int left, int top, int width, int height)
{
    POINT e[CPolynome::kEnvelopePoints];
    for (int i = 0; i < CPolynome::kEnvelopePoints; ++i) {
        // Envelope points are fractions of the box; the cast drops the part of a pixel.
        e[i] = {static_cast<LONG>(left + path.envelope[i].x * width),
                static_cast<LONG>(top + path.envelope[i].y * height)};
    }
    OutlinePoints line{e[0]};
    AppendCurve(line, e[0], e[1], e[2], e[3]);
    // The bottom edge is stored in the same direction as the top, from e[4] to e[7]. It is
    // flattened apart and added in reverse so that the frame forms one loop, with straight sides
    // from e[3] to e[7] and from e[4] back to e[0].
    OutlinePoints bottom{e[4]};
    AppendCurve(bottom, e[4], e[5], e[6], e[7]);
    line.insert(line.end(), bottom.rbegin(), bottom.rend());
    line.push_back(e[0]);
    return {line};
}
} // namespace

// The bounds are first measured from a zero origin at the outer size, then moved to the outer
// corner and grown. Text and bitmaps use their envelope, as in HitTestOutline.
CRect CDrawObject::GetShapeBoundRect() const
{
    const int w = GetOuterWidth();
    const int h = GetOuterHeight();
    CRect rect;
    if (IsBezier()) {
        rect = Bezier.GetPixelBounds(w, h);
    } else if (IsPolynomeText() || IsBitmap()) {
        rect = Polynome.GetEnvelopeBounds(w, h);
    } else {
        rect = Polynome.GetNodeBounds(w, h);
    }
    rect.OffsetRect(Box.Left - Box.Border, Box.Top - Box.Border);
    int growth = kShapeBoundGrowth;
    if ((IsBezier() || IsPolynome()) && !IsClosedShape()) growth += kOpenShapeBoundGrowth;
    rect.InflateRect(growth, growth);
    return rect;
}

// Unlike GetShapeBoundRect, this adds no growth, and the outer corner is passed in, so no offset
// follows.
CRect CDrawObject::GetPathRect() const
{
    const CRect outer = GetOuterRect();
    if (IsBezier()) return Bezier.GetCurveBounds(outer.left, outer.top, GetOuterWidth(), GetOuterHeight());
    if (IsPolynome()) return Polynome.GetDeviceBounds(outer.left, outer.top, GetOuterWidth(), GetOuterHeight());
    return outer;
}

// Tests nearness to the line only; a point deep inside a closed shape is no hit. Node paths are
// laid out in the inner box, envelopes in the outer one, and an object with neither returns 0.
int CDrawObject::HitTestOutline(POINT point, int tolerance) const
{
    std::vector<OutlinePoints> lines;
    if (IsBezier()) {
        lines = BezierOutline(Bezier, Box.Left, Box.Top, Box.Width, Box.Height);
    } else if (IsPolynomeText() || IsBitmap()) {
        const CRect outer = GetOuterRect();
        lines = EnvelopeOutline(Polynome, outer.left, outer.top, GetOuterWidth(), GetOuterHeight());
    } else if (IsPolynome()) {
        lines = NodePathOutline(Polynome, Box.Left, Box.Top, Box.Width, Box.Height);
    }
    for (const OutlinePoints& line : lines) {
        if (!line.empty() && NearPolyline(point, line, tolerance)) return 1;
    }
    return 0;
}

// Returns 1 when a click should pass through the object, 0 when it hits.
int CDrawObject::IsTransparentAt(POINT point) const
{
    const CRect outer = GetOuterRect();
    // The right and bottom edges still count as inside here, so px or py can equal the image's
    // size; the check before the pixel loop catches that.
    if (point.x < outer.left || point.x > outer.right || point.y < outer.top || point.y > outer.bottom) return 1;
    if (IsPolynome()) {
        // A path without nodes has nothing drawn to aim at, so its whole box is a hit; the same
        // goes for text that begins with a space.
        if (Polynome.GetCount() == 0) return 0;
        if (IsPolynomeText() && !Text.IsEmpty() && Text[0] == _T(' ')) return 0;
    }
    const int px = point.x - outer.left;
    const int py = point.y - outer.top;
    const int width = RenderedImage.GetWidth();
    const int height = RenderedImage.GetHeight();
    if (RenderedImage.IsEmpty() || px >= width || py >= height) return 1;
    const BYTE* bits = RenderedImage.GetBits();
    for (const AlphaSample& s : kAlphaSamples) {
        // Samples beyond the border read the nearest edge pixel: with px = 2, the offset -5 reads
        // column 0.
        const int x = std::clamp(px + s.dx, 0, width - 1);
        const int y = std::clamp(py + s.dy, 0, height - 1);
        // The store keeps the bottom row first.
        const size_t row = size_t(height - 1 - y);
        // Even an alpha of 1 counts as a hit, which is the value CreateDropMask fills in for a
        // knocked-out object.
        if (bits[(row * size_t(width) + size_t(x)) * 4 + 3] != 0) return 0;
    }
    return 1;
}

// Bitmaps and text take no new nodes and give -1. newFigure matters only to node paths; a Bezier
// ignores it.
int CDrawObject::InsertNodeAt(POINT point, BOOL newFigure)
{
    if (IsBezier()) return Bezier.InsertNodeAtPoint(point, Box.Left, Box.Top, Box.Width, Box.Height);
    if (IsPolynome() && !IsPolynomeText()) {
        return Polynome.InsertPointAt(point, Box.Left, Box.Top, Box.Width, Box.Height, newFigure);
    }
    return -1;
}

CPoint CDrawObject::GetNodePoint(int index) const
{
    if (IsBezier()) {
        CPoint p = Bezier.GetPointPixel(index, Box.Width, Box.Height);
        // The Bezier point comes relative to its box, while the polynome call below takes the box
        // position itself.
        p.Offset(Box.Left, Box.Top);
        return p;
    }
    if (IsPolynome()) {
        return Polynome.GetNodePoint(index, Box.Left, Box.Top, Box.Width, Box.Height);
    }
    // Objects without nodes answer with their outer top-left corner, whatever the index.
    return CPoint(Box.Left - Box.Border, Box.Top - Box.Border);
}
