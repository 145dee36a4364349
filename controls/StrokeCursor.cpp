/*
 * Rasterises pointer shapes given in a 32-unit square into BGRA pictures. DrawStrokeCursor
 * measures each pixel's distance to the strokes and the optional outline and picks black, white or
 * transparent from it. RegisterStrokeCursors calls it at scales 1 and 2 and registers both
 * pictures, while AddArc and Magnifier build stroke lists for it.
 */
#include "controls/StrokeCursor.h"

#include "platform/framework/Constants.h"
#include "platform/windowing/Input.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSide = 32;

// Projects the point onto the line and clamps to the segment, which rounds the stroke ends. For
// (0,0)-(10,0) and point (13,4), t is cut from 1.3 to 1 and the distance is 5. A stroke of zero
// length acts as a dot.
float DistanceToSegment(float px, float py, const CursorStroke& s)
{
    const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = s.x0 + t * dx - px, ey = s.y0 + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// Even-odd test: each edge crossed to the right of the point flips the answer. Comparing both ends
// with the same > counts a shared corner once and skips horizontal edges, so the division never
// meets yj == yi.
bool InsideOutline(float px, float py, const std::vector<CPoint>& outline)
{
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const float xi = float(outline[i].x), yi = float(outline[i].y);
        const float xj = float(outline[j].x), yj = float(outline[j].y);
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

float DistanceToOutline(float px, float py, const std::vector<CPoint>& outline)
{
    float best = 1e9f;
    // Starting j at the last point includes the closing edge. For an empty outline the index
    // wraps, but the loop body does not run.
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const CursorStroke s{float(outline[j].x), float(outline[j].y), float(outline[i].x), float(outline[i].y)};
        best = std::min(best, DistanceToSegment(px, py, s));
    }
    return best;
}

}  // namespace

bool DrawStrokeCursor(const StrokeCursorShape& shape, int scale, std::vector<BYTE>& bgra, int& side, CPoint& hotSpot)
{
    // A refused scale leaves all three outputs untouched.
    if (scale < 1 || scale > 4)
        return false;
    side = kSide * scale;
    hotSpot = CPoint(shape.hot.x * scale, shape.hot.y * scale);
    bgra.assign(size_t(side) * side * 4, 0);
    // Strokes one unit wide with a rim of one unit, in units of the 1x picture.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Maps the pixel's centre back to shape units. At scale 1 pixel 12 is 12; at scale 2
            // pixels 24 and 25 are 11.75 and 12.25, evenly around it.
            const float px = (x + 0.5f) / scale - 0.5f, py = (y + 0.5f) / scale - 0.5f;
            float d = 1e9f;
            for (const CursorStroke& s : shape.strokes)
                d = std::min(d, DistanceToSegment(px, py, s));
            // At scale 1 a horizontal stroke at y = 12 makes row 12 black and rows 11 and 13
            // white; row 10, at distance 2, stays clear.
            bool black = d <= 0.5f;
            bool rim = d <= 1.5f;
            // The filled area is opaque throughout, with a white band reaching half a unit inwards
            // and one unit outwards. A stroke crossing that band stays black.
            if (!shape.fill.empty()) {
                const float edge = DistanceToOutline(px, py, shape.fill);
                if (InsideOutline(px, py, shape.fill))
                    black = black || edge > 0.5f, rim = true;
                else
                    rim = rim || edge <= 1.0f;
                // The outline itself is white, the inside black.
                if (InsideOutline(px, py, shape.fill) && edge <= 0.5f && d > 0.5f)
                    black = false;
            }
            BYTE* p = &bgra[(size_t(y) * side + x) * 4];
            // Black is tested first because black pixels also count as rim. Pixels in neither
            // group keep the zero alpha from assign.
            if (black) {
                p[0] = p[1] = p[2] = 0;
                p[3] = 255;
            } else if (rim) {
                p[0] = p[1] = p[2] = 255;
                p[3] = 255;
            }
        }
    return true;
}

void RegisterStrokeCursors(const std::vector<StrokeCursorShape>& shapes)
{
    for (const StrokeCursorShape& shape : shapes) {
        std::vector<BYTE> one, two;
        int side1 = 0, side2 = 0;
        CPoint hot1, hot2;
        if (DrawStrokeCursor(shape, 1, one, side1, hot1) && DrawStrokeCursor(shape, 2, two, side2, hot2))
            VsRegisterCursor2x(shape.id, one.data(), side1, side1, two.data(), hot1.x, hot1.y);
    }
}

void AddArc(std::vector<CursorStroke>& strokes, float cx, float cy, float r, float from, float to)
{
    // A full circle becomes 24 chords of 15 degrees. Each chord's end uses the same formula as the
    // next one's start, so the arc has no gaps.
    constexpr int kSteps = 24;
    constexpr float kRadians = static_cast<float>(kDegreesToRadians);
    for (int i = 0; i < kSteps; ++i) {
        const float a = (from + (to - from) * i / kSteps) * kRadians;
        const float b = (from + (to - from) * (i + 1) / kSteps) * kRadians;
        strokes.push_back({cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b), cy + r * std::sin(b)});
    }
}

StrokeCursorShape Magnifier(UINT id, int sign)
{
    // Two parallel strokes make a thicker handle. It starts at (18,18), about 8.5 units from the
    // lens centre, just outside the ring of radius 8.
    StrokeCursorShape shape{id, {12, 12}, {{18, 18, 28, 28}, {19, 17, 29, 27}}, {}};
    AddArc(shape.strokes, 12, 12, 8, 0, 360);
    // Plus and minus share the horizontal bar; only the plus adds the vertical one.
    if (sign != 0)
        shape.strokes.push_back({8, 12, 16, 12});
    if (sign > 0)
        shape.strokes.push_back({12, 8, 12, 16});
    return shape;
}
