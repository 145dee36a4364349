// The envelope: a top and a bottom cubic edge that bend everything drawn or
// measured through them. A point's horizontal position picks a column across
// both edges, its vertical position blends between them in that column.
#include "objects/Polynome.h"
#include "objects/PolynomeWalk.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>

namespace {

// Both edges are sampled with the same steps, so equal indices form one column from top to bottom.
struct EnvelopeEdges {
    std::vector<POINT> top;
    std::vector<POINT> bottom;
};

// Samples one edge at t = 0, 1/n, 2/n ... while t < 1. The parameter is
// accumulated, so the list may hold one entry more than n.
std::vector<POINT> SampleEdge(const POINT (&p)[4], int columns)
{
    std::vector<POINT> samples;
    samples.reserve(static_cast<size_t>(columns) + 1);
    // The column count must be at least 1; callers ensure this. Four columns give t = 0, 0.25, 0.5
    // and 0.75, while ten give 11 samples, because ten additions of 0.1 stay just below 1. There
    // are at least as many samples as columns, so indices up to columns - 1 are valid.
    const double step = 1.0 / columns;
    for (double t = 0; t < 1; t += step) {
        samples.push_back({RoundSample(BezierValue(p[0].x, p[1].x, p[2].x, p[3].x, t)),
                           RoundSample(BezierValue(p[0].y, p[1].y, p[2].y, p[3].y, t))});
    }
    return samples;
}

// Both edges placed in a box at truncated integer positions, then sampled.
EnvelopeEdges SampleEdges(const CPolynome::EnvelopePoint (&envelope)[8], int left, int top,
                          int width, int height, int columns)
{
    POINT topEdge[4];
    POINT bottomEdge[4];
    // Envelope points are fractions of the box: 0 to 3 form the top edge and 4 to 7 the bottom
    // edge, with the corners at 0, 3, 4 and 7.
    for (int i = 0; i < 4; ++i) {
        topEdge[i] = {left + TruncToInt(width * envelope[i].x), top + TruncToInt(height * envelope[i].y)};
        bottomEdge[i] = {left + TruncToInt(width * envelope[i + 4].x), top + TruncToInt(height * envelope[i + 4].y)};
    }
    return {SampleEdge(topEdge, columns), SampleEdge(bottomEdge, columns)};
}

// Which envelope points a dragged handle carries: a corner takes its control
// point along.
constexpr int kHandleCarries[CPolynome::kEnvelopePoints][2] = {
    {0, 1}, {1, -1}, {2, -1}, {3, 2}, {4, 5}, {5, -1}, {6, -1}, {7, 6},
};

}  // namespace

// Bends the points in place. The edges are sampled once per call with one column per pixel of
// width, so mapping many points in one call is much cheaper than mapping them singly.
void CPolynome::MapPointsThroughEnvelope(POINT* points, int count, int left, int top, int width,
                                         int height) const
{
    if (points == nullptr || count <= 0) {
        return;
    }
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    const EnvelopeEdges edges = SampleEdges(envelope, left, top, w, h, w);
    for (int k = 0; k < count; ++k) {
        POINT& p = points[k];
        // Scales the box width onto columns 0 to w - 1, so a point on the right edge still has a
        // column. For w = 200, offset 200 gives 199, while offset 202 gives 200 and the point is
        // left alone. Points left of the box use column 0.
        const double u = (std::max<double>(p.x, left) - left) / w * (w - 1);
        const int column = static_cast<int>(std::min(u, static_cast<double>(w)));
        // A point whose column reaches w lies right of the envelope and stays.
        if (column >= w) {
            continue;
        }
        // Not limited below the box: points there extrapolate past the bottom edge.
        const double v = (std::max<double>(p.y, top) - top) / h;
        const POINT& a = edges.top[column];
        const POINT& b = edges.bottom[column];
        // Column and v were both computed before p is overwritten, since p refers to the caller's
        // point. With v = 0.25, a top y of 0 and a bottom y of 100 give 25.
        p.x = TruncToInt(a.x * (1 - v) + b.x * v);
        p.y = TruncToInt(a.y * (1 - v) + b.y * v);
    }
}

// Copies pixels of four bytes from source to destination, bent by the envelope. Destination pixels
// that no source pixel reaches keep their content, so the caller decides what the background is.
// Where several source pixels meet, the last one copied stays.
void CPolynome::WarpBitmapThroughEnvelope(BYTE* destination, const BYTE* source,
                                          int destinationWidth, int destinationHeight,
                                          int sourceWidth, int sourceHeight) const
{
    if (destination == nullptr || source == nullptr || destinationWidth <= 0 ||
        destinationHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        return;
    }
    const EnvelopeEdges edges =
        SampleEdges(envelope, 0, 0, destinationWidth, destinationHeight, sourceWidth);
    const size_t sourceStride = static_cast<size_t>(sourceWidth) * 4;
    const size_t destinationStride = static_cast<size_t>(destinationWidth) * 4;
    // Forward mapping, one destination pixel per source pixel. Rows are
    // counted from the top; both buffers keep the bottom row first.
    for (int r = 0; r < sourceHeight; ++r) {
        const double v = static_cast<double>(r) / sourceHeight;
        const BYTE* sourceRow = source + static_cast<size_t>(sourceHeight - 1 - r) * sourceStride;
        for (int c = 0; c < sourceWidth; ++c) {
            // Stays below sourceWidth and so within the samples: for a width of 100, column 99
            // gives 98. The product is formed in long long because two large int values could
            // overflow.
            const int i = static_cast<int>(static_cast<long long>(sourceWidth - 1) * c / sourceWidth);
            const POINT& a = edges.top[i];
            const POINT& b = edges.bottom[i];
            const int x = static_cast<int>(b.x * v + a.x * (1 - v));
            const int y = static_cast<int>(a.y * (1 - v) + b.y * v);
            // Envelope points may lie outside the box, so targets beyond the buffer are skipped.
            if (x < 0 || x >= destinationWidth || y < 0 || y >= destinationHeight) {
                continue;
            }
            BYTE* target = destination + static_cast<size_t>(destinationHeight - 1 - y) * destinationStride +
                           static_cast<size_t>(x) * 4;
            std::copy_n(sourceRow + static_cast<size_t>(c) * 4, 4, target);
        }
    }
}

// Writes the bent positions into the nodes and resets the envelope, so that the shape is not bent
// a second time.
void CPolynome::ApplyEnvelope()
{
    if (nodes.empty()) {
        return;
    }
    // Baking works on whole units, so even with the envelope off every node
    // is rounded down.
    std::vector<POINT> points(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        points[i] = {TruncToInt(nodes[i]->x), TruncToInt(nodes[i]->y)};
    }
    if (envelopeOn) {
        // A box of 1000 by 1000 at the origin makes one path unit count as one pixel. This must
        // run before ResetEnvelope, because the mapping reads the envelope points.
        MapPointsThroughEnvelope(points.data(), GetCount(), 0, 0, 1000, 1000);
    }
    ResetEnvelope();
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->x = points[i].x;
        nodes[i]->y = points[i].y;
    }
}

// Moves an envelope point by a pixel distance, stored as a fraction of the box: 20 pixels in a
// width of 200 add 0.1. A zero move returns early, so a mere click does not switch the envelope
// on.
void CPolynome::MoveEnvelopePoint(int handle, int dx, int dy, int width, int height)
{
    if (dx == 0 && dy == 0) {
        return;
    }
    envelopeOn = 1;
    modified = 1;
    if (handle < 0 || handle >= kEnvelopePoints) {
        return;
    }
    const double ox = static_cast<double>(dx) / std::max(width, 1);
    const double oy = static_cast<double>(dy) / std::max(height, 1);
    // An entry of -1 is an empty slot. Dragging corner 3 also moves control point 2, while
    // dragging 2 leaves the corner in place.
    for (int point : kHandleCarries[handle]) {
        if (point >= 0) {
            envelope[point].x += ox;
            envelope[point].y += oy;
        }
    }
}

// Returns the first envelope point whose square holds the position, or -1. The order matters when
// points overlap: each corner is tested before its own control point, unless controlsFirst puts
// all four control points ahead.
int CPolynome::HitTestEnvelopeHandle(POINT point, int left, int top, int width, int height,
                                     BOOL controlsFirst) const
{
    static const int kControls[] = {1, 2, 6, 5};
    static const int kAll[] = {0, 3, 1, 2, 4, 7, 6, 5};
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    auto hits = [&](int i) {
        const LONG x = left + TruncToInt(w * envelope[i].x);
        const LONG y = top + TruncToInt(h * envelope[i].y);
        return CRect(x - 4, y - 4, x + 4, y + 4).PtInRect(point);
    };
    if (controlsFirst) {
        for (int i : kControls) {
            if (hits(i)) {
                return i;
            }
        }
    }
    for (int i : kAll) {
        if (hits(i)) {
            return i;
        }
    }
    return -1;
}

// Bounds of all eight points relative to the box origin. A cubic curve stays within the hull of
// its four points, so this encloses both edges but may be larger than the curves, unlike the
// result of FitEnvelopeToBounds.
CRect CPolynome::GetEnvelopeBounds(int width, int height) const
{
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    auto place = [&](int i) {
        return POINT{TruncToInt(w * envelope[i].x), TruncToInt(h * envelope[i].y)};
    };
    const POINT first = place(0);
    Bounds<LONG> bounds(first.x, first.y);
    for (int i = 1; i < kEnvelopePoints; ++i) {
        const POINT p = place(i);
        bounds.Add(p.x, p.y);
    }
    return CRect(bounds.minX, bounds.minY, bounds.maxX, bounds.maxY);
}

// Flips the points within the unit box but keeps their indices. After a vertical flip the top edge
// lies at the bottom, so whatever is mapped through it comes out mirrored. A second flip undoes
// the first.
void CPolynome::MirrorEnvelope(BOOL vertical)
{
    for (EnvelopePoint& p : envelope) {
        if (vertical) {
            p.y = 1 - p.y;
        } else {
            p.x = 1 - p.x;
        }
    }
    envelopeOn = 1;
}

// Turns the eight points around the centre in the same direction as DrawOutlineRotated. The box
// then becomes their upright bounds, returned through the references, and the points are stored
// again as fractions of it.
void CPolynome::RotateEnvelope(double& x, double& y, double& width, double& height, double centerX,
                               double centerY, int angle)
{
    envelopeOn = 1;
    const double a = angle * kObjectAnglePi / 180;
    const double s = std::sin(a);
    const double c = std::cos(a);
    EnvelopePoint turned[kEnvelopePoints];
    for (int i = 0; i < kEnvelopePoints; ++i) {
        const double px = x + width * envelope[i].x;
        const double py = y + height * envelope[i].y;
        turned[i] = {px * c + py * s + (centerX - c * centerX - s * centerY),
                     -px * s + py * c + (s * centerX + centerY - c * centerY)};
    }
    Bounds<double> bounds(turned[0].x, turned[0].y);
    for (const EnvelopePoint& p : turned) {
        bounds.Add(p.x, p.y);
    }
    x = bounds.minX;
    y = bounds.minY;
    // A box without width or height can't serve as a divisor below.
    if (bounds.maxX == bounds.minX || bounds.maxY == bounds.minY) {
        return;
    }
    width = bounds.maxX - bounds.minX;
    height = bounds.maxY - bounds.minY;
    for (int i = 0; i < kEnvelopePoints; ++i) {
        // Uses the new box: a turned x of 150 within bounds 100 to 300 becomes 0.25.
        envelope[i] = {(turned[i].x - x) / width, (turned[i].y - y) / height};
    }
}

// Shifts the box's sides, with the shift fading towards the opposite side. With topDx = 20, a
// width of 200 and bottomDx = 0, a point at the top moves by 0.1, one halfway down by 0.05 and one
// at the bottom not at all.
void CPolynome::SkewEnvelope(int topDx, int rightDy, int bottomDx, int leftDy, int width, int height)
{
    envelopeOn = 1;
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    for (EnvelopePoint& p : envelope) {
        // Both results depend on the old pair, so it is copied before p.x changes.
        const double px = p.x;
        const double py = p.y;
        const double X = w * px;
        const double Y = h * py;
        p.x = ((topDx + X) * (1 - py) + (bottomDx + X) * py) / w;
        p.y = ((leftDy + Y) * (1 - px) + (rightDy + Y) * px) / h;
    }
}

// Shrinks or grows the box to the space the curves take up and rescales the envelope to match, so
// the points keep their absolute positions.
void CPolynome::FitEnvelopeToBounds(double& x, double& y, double& width, double& height)
{
    // The size is a divisor further down, so zero or negative values are raised first.
    width = std::max(width, 0.01);
    height = std::max(height, 0.01);
    EnvelopePoint placed[kEnvelopePoints];
    for (int i = 0; i < kEnvelopePoints; ++i) {
        placed[i] = {x + width * envelope[i].x, y + height * envelope[i].y};
    }
    Bounds<double> bounds(placed[0].x, placed[0].y);
    // The control points themselves do not count, only the corners and the
    // sampled edges.
    for (int corner : {3, 4, 7}) {
        // Sampling stops short of t = 1, so the right corners are added here along with 4; corner
        // 0 already seeded the bounds.
        bounds.Add(placed[corner].x, placed[corner].y);
    }
    for (int edge : {0, 4}) {
        const EnvelopePoint* e = placed + edge;
        for (double t = 0; t < 1; t += 0.02) {
            bounds.Add(BezierValue(e[0].x, e[1].x, e[2].x, e[3].x, t),
                       BezierValue(e[0].y, e[1].y, e[2].y, e[3].y, t));
        }
    }
    // The bounds in the envelope's own unit coordinates.
    const double u0 = (bounds.minX - x) / width;
    const double u1 = (bounds.maxX - x) / width;
    const double v0 = (bounds.minY - y) / height;
    const double v1 = (bounds.maxY - y) / height;
    for (EnvelopePoint& p : envelope) {
        // With x = 100 and width = 200, bounds from 100 to 200 give u0 = 0 and u1 = 0.5. A point
        // at 0.25 becomes 0.5 and stays at 150. If the bounds have no extent, 1 is stored instead
        // of dividing by zero.
        p.x = u1 == u0 ? 1 : (p.x - u0) / (u1 - u0);
        p.y = v1 == v0 ? 1 : (p.y - v0) / (v1 - v0);
    }
    // The box is replaced last, because the fractions above are measured against the old one.
    x = bounds.minX;
    y = bounds.minY;
    width = bounds.maxX - bounds.minX;
    height = bounds.maxY - bounds.minY;
}
