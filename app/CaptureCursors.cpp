// The pointers of the capture overlay, drawn here from
// strokes and outlines at the scale asked for, so they stay sharp at a device
// pixel ratio of 2: black strokes with a white rim, readable over any screen.

#include "app/CaptureDlg.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSide = 32;

struct Segment {
    float x0, y0, x1, y1;
};

struct CursorShape {
    UINT id;
    CPoint hot;
    std::vector<Segment> strokes;
    // A closed outline filled black (the arrow, the dropper's bulb); may be empty.
    std::vector<CPoint> fill;
};

const std::vector<CursorShape>& Shapes()
{
    static const std::vector<CursorShape> shapes = {
        // Cross-hair at (10, 10), tail to the lower right: placing the first corner.
        {CCaptureDlg::IDC_CROSS_FIRST, {10, 10}, {{10, 0, 10, 20}, {0, 10, 20, 10}, {15, 15, 28, 28}, {28, 22, 28, 28}, {22, 28, 28, 28}}, {}},
        // Cross-hair at (21, 21), tail to the upper left: placing the second corner.
        {CCaptureDlg::IDC_CROSS_SECOND, {21, 21}, {{21, 11, 21, 31}, {11, 21, 31, 21}, {16, 16, 3, 3}, {3, 3, 3, 9}, {3, 3, 9, 3}}, {}},
        // The loupe's plain cross-hair.
        {CCaptureDlg::IDC_CROSS_ZOOM, {15, 15}, {{15, 2, 15, 28}, {2, 15, 28, 15}}, {}},
    };
    return shapes;
}

float DistanceToSegment(float px, float py, const Segment& s)
{
    const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = s.x0 + t * dx - px, ey = s.y0 + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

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
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Segment s{float(outline[j].x), float(outline[j].y), float(outline[i].x), float(outline[i].y)};
        best = std::min(best, DistanceToSegment(px, py, s));
    }
    return best;
}

}  // namespace

bool CaptureCursorPicture(UINT id, int scale, std::vector<BYTE>& bgra, int& side, CPoint& hotSpot)
{
    const auto& shapes = Shapes();
    const auto it = std::find_if(shapes.begin(), shapes.end(), [id](const CursorShape& s) { return s.id == id; });
    if (it == shapes.end() || scale < 1 || scale > 4)
        return false;
    side = kSide * scale;
    hotSpot = CPoint(it->hot.x * scale, it->hot.y * scale);
    bgra.assign(size_t(side) * side * 4, 0);
    // Strokes one unit wide with a rim of one unit, in units of the 1x picture.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float px = (x + 0.5f) / scale - 0.5f, py = (y + 0.5f) / scale - 0.5f;
            float d = 1e9f;
            for (const Segment& s : it->strokes)
                d = std::min(d, DistanceToSegment(px, py, s));
            bool black = d <= 0.5f;
            bool rim = d <= 1.5f;
            if (!it->fill.empty()) {
                const float edge = DistanceToOutline(px, py, it->fill);
                if (InsideOutline(px, py, it->fill))
                    black = black || edge > 0.5f, rim = true;
                else
                    rim = rim || edge <= 1.0f;
                // The outline itself is white, the inside black.
                if (InsideOutline(px, py, it->fill) && edge <= 0.5f && d > 0.5f)
                    black = false;
            }
            BYTE* p = &bgra[(size_t(y) * side + x) * 4];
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

void RegisterCaptureCursors()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    for (const CursorShape& shape : Shapes()) {
        std::vector<BYTE> one, two;
        int side1 = 0, side2 = 0;
        CPoint hot1, hot2;
        if (CaptureCursorPicture(shape.id, 1, one, side1, hot1) && CaptureCursorPicture(shape.id, 2, two, side2, hot2))
            VsRegisterCursor2x(shape.id, one.data(), side1, side1, two.data(), hot1.x, hot1.y);
    }
}
