// Lines, curves, closed shapes and rectangle fills.
//
// Pixel rules the drawings were made with: a line leaves out its end point;
// Rectangle, Ellipse and their kin draw their outline through the pixels
// from (left, top) to (right - 1, bottom - 1) and fill inside it; without a
// pen the fill covers (left, top) up to but not including (right - 1,
// bottom - 1), one pixel less each way.

#include "platform/framework/Constants.h"
#include "platform/gdi/GdiGeometry.h"
#include "platform/gdi/GdiPath.h"

#include <algorithm>
#include <cmath>

using namespace vsgdi;

namespace {

// Turns drawing calls in logical coordinates into figures or pixel spans in device units. Lines,
// curves and closed shapes build a Geometry and hand it to DrawOpen or DrawClosed, which record it
// when a path bracket takes it and otherwise paint it. Box shapes first pass through PixelBox,
// which settles the edge pixels according to the pen. The rectangle fills at the end bypass
// figures and paths and send spans or single pixels straight to the painter. The current position
// stays in logical units and is converted each time it is used.
PtD Dev(const DcState& s, int x, int y)
{
    const POINT p = ToDevice(s, x, y);
    return PtD{double(p.x), double(p.y)};
}

// Strokes open figures, or records them in a path bracket.
void DrawOpen(DcObj& d, const Geometry& g, bool continues)
{
    // The continues flag is true for calls that start at the current position, so that a recorded
    // path can carry on its open figure instead of beginning another.
    if (RecordFigures(d, g, continues)) return;
    StrokeGeometry(d, g);
}

// Fills then outlines closed figures, or records them.
void DrawClosed(DcObj& d, const Geometry& g, bool boxShape, bool winding)
{
    // Closed shapes are recorded as figures of their own, hence the false.
    if (RecordFigures(d, g, false)) return;
    PaintClosed(d, g, boxShape, winding);
}

// The pixel box of a logical rectangle, normalised; false when it has no
// pixels. With an inside-frame geometric pen the box shrinks so the pen
// stays within the rectangle.
bool PixelBox(const DcObj& d, int left, int top, int right, int bottom, double box[4])
{
    POINT a = ToDevice(d.state, left, top);
    POINT b = ToDevice(d.state, right, bottom);
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    // A box without width or height reports false, and the shape functions answer that with TRUE:
    // nothing to draw is not a failure.
    if (a.x == b.x || a.y == b.y) return false;
    const PenDraw pen = PenOf(d);
    // A one-pixel outline runs through the outermost pixels; otherwise the
    // far corner is the last device unit, as the pen's centre line and the
    // fill without a pen take it.
    const int last = pen.visible && pen.cosmetic ? 1 : std::min({d.state.scale, b.x - a.x, b.y - a.y});
    box[0] = a.x;
    box[1] = a.y;
    box[2] = b.x - last;
    box[3] = b.y - last;
    if (pen.visible && !pen.cosmetic && (pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME) {
        // The centre line moves inwards by half of what the pen has beyond one unit: a pen 5 wide
        // at scale 1 insets by 2, turning 0..9 into 2..7. Limiting it to half the box stops a
        // thick pen from turning a small box inside out.
        const double inset = std::min({(pen.width - d.state.scale) / 2, (box[2] - box[0]) / 2, (box[3] - box[1]) / 2});
        box[0] += inset;
        box[1] += inset;
        box[2] -= inset;
        box[3] -= inset;
    }
    return true;
}

// Device y grows downwards, so its difference is negated to make angles grow counter-clockwise on
// screen; a point straight above the centre gives a quarter turn, kPi / 2.
double AngleOf(PtD centre, PtD p) { return std::atan2(-(p.y - centre.y), p.x - centre.x); }

enum class ArcKind { Open, Pie, Chord };

// Shared by Arc, Pie and Chord. The two given points need not lie on the ellipse, since only their
// direction from its centre is used.
BOOL DrawArc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, ArcKind kind)
{
    DcObj* d = LookupDc(dc);
    double box[4];
    if (!d) return FALSE;
    if (!PixelBox(*d, left, top, right, bottom, box)) return TRUE;
    const PtD c{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    const double a0 = AngleOf(c, Dev(d->state, xs, ys));
    // The end angle is raised by full turns until it exceeds the start, so the sweep runs
    // counter-clockwise. From the top (kPi / 2) to the right (0) the end becomes 2 kPi, three
    // quarters of the ellipse; equal angles give the whole of it.
    double a1 = AngleOf(c, Dev(d->state, xe, ye));
    while (a1 <= a0) a1 += 2 * kPi;
    Figure f;
    AddEllipticArc(f, c, (box[2] - box[0]) / 2, (box[3] - box[1]) / 2, a0, a1);
    if (kind == ArcKind::Open) {
        DrawOpen(*d, Geometry{f}, false);
        return TRUE;
    }
    // A pie adds a line to the centre and lets closing supply the other radius; a chord only
    // closes, which joins the arc's two ends directly.
    if (kind == ArcKind::Pie) f.LineTo(c);
    f.closed = true;
    DrawClosed(*d, Geometry{f}, true, false);
    return TRUE;
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    DcObj* d = LookupDc(dc);
    if (!d) return FALSE;
    // The old position is handed out before it is overwritten.
    if (previous) *previous = d->state.current;
    d->state.current = POINT{x, y};
    // PathMoveTo is given only the context, so the new position has to be stored before this call.
    PathMoveTo(*d);
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) { return ReadFieldEx(dc, &DcState::current, position); }

BOOL LineTo(HDC dc, int x, int y)
{
    DcObj* d = LookupDc(dc);
    if (!d) return FALSE;
    Figure f;
    // The start must be taken from the current position before that is moved to the end point
    // below.
    f.MoveTo(Dev(d->state, d->state.current.x, d->state.current.y));
    f.LineTo(Dev(d->state, x, y));
    d->state.current = POINT{x, y};
    DrawOpen(*d, Geometry{f}, true);
    return TRUE;
}

// Draws through the given points alone; the current position is neither used nor changed.
BOOL Polyline(HDC dc, const POINT* points, int count)
{
    DcObj* d = LookupDc(dc);
    if (!d || !points || count < 2) return FALSE;
    Figure f;
    for (int i = 0; i < count; ++i) f.LineTo(Dev(d->state, points[i].x, points[i].y));
    DrawOpen(*d, Geometry{f}, false);
    return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count)
{
    DcObj* d = LookupDc(dc);
    if (!d || !points || count == 0) return FALSE;
    Figure f;
    f.MoveTo(Dev(d->state, d->state.current.x, d->state.current.y));
    for (DWORD i = 0; i < count; ++i) f.LineTo(Dev(d->state, points[i].x, points[i].y));
    // The last point becomes the new current position. The index is valid because a count of zero
    // was refused above.
    d->state.current = points[count - 1];
    DrawOpen(*d, Geometry{f}, true);
    return TRUE;
}

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count)
{
    DcObj* d = LookupDc(dc);
    // One start point plus three points per curve: 4, 7, 10 and so on are accepted, other counts
    // are refused before anything is drawn.
    if (!d || !points || count < 4 || (count - 1) % 3 != 0) return FALSE;
    Figure f;
    f.MoveTo(Dev(d->state, points[0].x, points[0].y));
    for (DWORD i = 1; i + 2 < count; i += 3) {
        f.BezierTo(Dev(d->state, points[i].x, points[i].y), Dev(d->state, points[i + 1].x, points[i + 1].y),
                   Dev(d->state, points[i + 2].x, points[i + 2].y));
    }
    DrawOpen(*d, Geometry{f}, false);
    return TRUE;
}

BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count)
{
    DcObj* d = LookupDc(dc);
    // The start is the current position, so the array holds whole triples only: two control points
    // and an end point for each curve.
    if (!d || !points || count < 3 || count % 3 != 0) return FALSE;
    Figure f;
    f.MoveTo(Dev(d->state, d->state.current.x, d->state.current.y));
    for (DWORD i = 0; i + 2 < count; i += 3) {
        f.BezierTo(Dev(d->state, points[i].x, points[i].y), Dev(d->state, points[i + 1].x, points[i + 1].y),
                   Dev(d->state, points[i + 2].x, points[i + 2].y));
    }
    d->state.current = points[count - 1];
    DrawOpen(*d, Geometry{f}, true);
    return TRUE;
}

// Collects all polygons into one geometry, so the fill mode is applied to them together and one
// polygon can cut a hole in another.
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons)
{
    DcObj* d = LookupDc(dc);
    if (!d || !points || !counts || polygons <= 0) return FALSE;
    Geometry g;
    const POINT* p = points;
    for (int k = 0; k < polygons; ++k) {
        // Drawing happens after the loop, so a bad count anywhere leaves the surface and the path
        // untouched.
        if (counts[k] < 2) return FALSE;
        Figure f;
        for (int i = 0; i < counts[k]; ++i) f.LineTo(Dev(d->state, p[i].x, p[i].y));
        f.closed = true;
        g.push_back(std::move(f));
        // The points lie end to end in one array: with counts 3 and 4 the first polygon reads
        // points 0 to 2 and the second 3 to 6.
        p += counts[k];
    }
    DrawClosed(*d, g, false, d->state.polyFillMode == WINDING);
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) { return PolyPolygon(dc, points, &count, 1); }

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    DcObj* d = LookupDc(dc);
    double b[4];
    if (!d) return FALSE;
    if (!PixelBox(*d, left, top, right, bottom, b)) return TRUE;
    Figure f;
    f.MoveTo(PtD{b[0], b[1]});
    f.LineTo(PtD{b[2], b[1]});
    f.LineTo(PtD{b[2], b[3]});
    f.LineTo(PtD{b[0], b[3]});
    // Three lines are enough, as closing the figure supplies the left side.
    f.closed = true;
    DrawClosed(*d, Geometry{f}, true, false);
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    DcObj* d = LookupDc(dc);
    double b[4];
    if (!d) return FALSE;
    if (!PixelBox(*d, left, top, right, bottom, b)) return TRUE;
    DrawClosed(*d, Geometry{EllipseFigure(b[0], b[1], b[2], b[3])}, true, false);
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    DcObj* d = LookupDc(dc);
    double b[4];
    if (!d) return FALSE;
    if (!PixelBox(*d, left, top, right, bottom, b)) return TRUE;
    // The arguments are full corner diameters in logical units, so they are scaled to device units
    // and halved. Capping them at half the box keeps opposite corners from overlapping; at the cap
    // the straight side between them shrinks to nothing.
    const double rx = std::min(std::abs(width * DeviceScaleX(d->state)) / 2, (b[2] - b[0]) / 2);
    const double ry = std::min(std::abs(height * DeviceScaleY(d->state)) / 2, (b[3] - b[1]) / 2);
    Figure f;
    f.MoveTo(PtD{b[0] + rx, b[1]});
    f.LineTo(PtD{b[2] - rx, b[1]});
    // The outline runs clockwise on screen from the top edge, so each corner arc goes through a
    // falling quarter turn, and each line ends where the next arc begins.
    AddEllipticArc(f, PtD{b[2] - rx, b[1] + ry}, rx, ry, kPi / 2, 0);
    f.LineTo(PtD{b[2], b[3] - ry});
    AddEllipticArc(f, PtD{b[2] - rx, b[3] - ry}, rx, ry, 0, -kPi / 2);
    f.LineTo(PtD{b[0] + rx, b[3]});
    AddEllipticArc(f, PtD{b[0] + rx, b[3] - ry}, rx, ry, -kPi / 2, -kPi);
    f.LineTo(PtD{b[0], b[1] + ry});
    AddEllipticArc(f, PtD{b[0] + rx, b[1] + ry}, rx, ry, kPi, kPi / 2);
    f.closed = true;
    DrawClosed(*d, Geometry{f}, true, false);
    return TRUE;
}

BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return DrawArc(dc, l, t, r, b, xs, ys, xe, ye, ArcKind::Open);
}

BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return DrawArc(dc, l, t, r, b, xs, ys, xe, ye, ArcKind::Pie);
}

BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return DrawArc(dc, l, t, r, b, xs, ys, xe, ye, ArcKind::Chord);
}

// --------------------------------------------------------- rectangle fills

namespace {

void RectSpans(const QRect& r, Spans& out)
{
    // QRect's right and bottom are the last pixels inside, while a span's end is one past its last
    // pixel, hence the + 1. An empty QRect has its bottom above its top, so the loop adds nothing.
    for (int y = r.top(); y <= r.bottom(); ++y) out.push_back({y, r.left(), r.right() + 1});
}

// A logical rectangle in device pixels without normalising: an inverted
// rectangle covers nothing.
QRect PlainDeviceRect(const DcState& s, const RECT* rect)
{
    const POINT a = ToDevice(s, rect->left, rect->top);
    const POINT b = ToDevice(s, rect->right, rect->bottom);
    if (b.x <= a.x || b.y <= a.y) return QRect();
    // This QRect constructor takes both corners as included, so one is subtracted: device edges 2
    // and 5 cover pixels 2, 3 and 4.
    return QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1));
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    DcObj* d = LookupDc(dc);
    Paint paint;
    if (!d || !rect || !BrushPaint(*d, LookupBrush(brush), R2_COPYPEN, paint)) return FALSE;
    // Cutting the rectangle to the clip's bounds first matters because one span is stored per row;
    // a huge rectangle costs no more than the visible part.
    const QRect r = PlainDeviceRect(d->state, rect).intersected(Clipper(*d).Bounds());
    Spans spans;
    RectSpans(r, spans);
    PaintSpans(*d, spans, paint);
    return TRUE;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    DcObj* d = LookupDc(dc);
    Paint paint;
    if (!d || !rect || !BrushPaint(*d, LookupBrush(brush), R2_COPYPEN, paint)) return FALSE;
    const QRect r = PlainDeviceRect(d->state, rect);
    if (r.isEmpty()) return TRUE;
    Spans spans;
    RectSpans(QRect(r.left(), r.top(), r.width(), 1), spans);
    // The frame is one pixel thick. Its full top and bottom rows already hold the corners, so the
    // loop below adds only the sides between them. The size tests avoid listing the same pixels
    // twice when the rectangle is a single row or column.
    if (r.height() > 1) RectSpans(QRect(r.left(), r.bottom(), r.width(), 1), spans);
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        spans.push_back({y, r.left(), r.left() + 1});
        if (r.width() > 1) spans.push_back({y, r.right(), r.right() + 1});
    }
    PaintSpans(*d, spans, paint);
    return TRUE;
}

BOOL InvertRect(HDC dc, const RECT* rect)
{
    DcObj* d = LookupDc(dc);
    if (!d || !rect) return FALSE;
    Spans spans;
    RectSpans(PlainDeviceRect(d->state, rect).intersected(Clipper(*d).Bounds()), spans);
    // R2_NOT flips what is on the surface whatever the colour, so the 0 passed here has no effect.
    PaintSpans(*d, spans, ColorPaint(*d, 0, R2_NOT));
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    DcObj* d = LookupDc(dc);
    if (!d || !rect) return FALSE;
    const QRect r = PlainDeviceRect(d->state, rect);
    if (r.isEmpty()) return TRUE;
    // Every other pixel of the frame inverted, so a second call restores it.
    std::vector<POINT> pixels;
    const auto add = [&](int x, int y) {
        // The pattern hangs on device coordinates rather than on the rectangle's corner, so the
        // same rectangle picks the same pixels on each call.
        if (((x + y) & 1) == 0) pixels.push_back(POINT{x, y});
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        add(x, r.top());
        // Each pixel may be listed only once: with XOR a second visit would undo the first, which
        // is what would happen in a rectangle one pixel high or wide without these tests.
        if (r.height() > 1) add(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        add(r.left(), y);
        if (r.width() > 1) add(r.right(), y);
    }
    PaintPixels(*d, pixels, ColorPaint(*d, 0xFFFFFF, R2_XORPEN));
    return TRUE;
}
