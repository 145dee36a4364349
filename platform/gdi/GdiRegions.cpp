// Regions and the clip region of a context.
//
// Regions made from shapes take the same pixels the shapes fill: an
// elliptic region is what Ellipse covers, a polygon region what Polygon
// fills without a pen.

#include "platform/framework/Constants.h"
#include "platform/gdi/GdiPath.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace vsgdi;

namespace {

int TypeOf(const QRegion& r)
{
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The object belongs to the handle table from here on, and DeleteObject on the handle ends its
// life.
HRGN NewRegion(const QRegion& region)
{
    auto* r = new RegionObj;
    r->region = region;
    return static_cast<HRGN>(Register(r));
}

// Edges may come in either order, and right and bottom are exclusive: 10 and 4 give the columns 4
// to 9. Equal edges give an empty rectangle.
QRect NormalRect(int left, int top, int right, int bottom)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

// Stands in for a limit where no surface is involved. At 2^28 either way, adding one or taking
// differences stays well inside an int.
const QRect kEverywhere(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);

QRegion RegionOf(const Geometry& g, double shift, bool winding)
{
    Spans spans;
    GeometrySpans(g, shift, winding, kEverywhere, spans);
    return RegionOfSpans(spans);
}

// The pixels a shape of the rectangle family covers when drawn with a
// one-pixel pen: its outline and what lies inside.
QRegion BoxShapeRegion(const Figure& f)
{
    std::vector<POINT> outline;
    OutlinePixels(Geometry{f}, kEverywhere, outline);
    Spans spans;
    for (const POINT& p : outline) spans.push_back({p.y, p.x, p.x + 1});
    // The painter's own spans run by row and then left to right; the outline pixels are put in
    // that order before they become a region.
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    // The union counts a pixel once even when it is both on the outline and inside.
    return RegionOf(Geometry{f}, 0.5, false).united(RegionOfSpans(spans));
}

// A region given in logical units, in device units of the context.
QRegion ToDeviceRegion(const DcState& s, const QRegion& region)
{
    // In MM_TEXT the whole region moves and scales exactly, with no rounding.
    if (s.mapMode == MM_TEXT) {
        return ScaleUp(region.translated(s.viewportOrg.x - s.windowOrg.x, s.viewportOrg.y - s.windowOrg.y), s.scale);
    }
    QRegion out;
    for (const QRect& r : region) {
        // The + 1 turns the last pixel into an exclusive edge before mapping. Rectangles ending at
        // 4 and starting at 5 then both map the edge 5, so rounding cannot open a seam between
        // them.
        const QRect d = DeviceRect(s, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        out += d;
    }
    return out;
}

QRect SurfaceRect(const DcObj& d)
{
    const Surface s = d.GetSurface();
    return QRect(0, 0, s.width, s.height);
}

// No clip means the whole surface, which gives the combining calls a real region to start from.
QRegion CurrentClip(const DcObj& d) { return d.state.hasClip ? d.state.clip : QRegion(SurfaceRect(d)); }

int SetClip(DcObj& d, const QRegion& clip)
{
    // Set even for an empty region: an empty clip hides everything, while no clip hides nothing.
    d.state.hasClip = true;
    d.state.clip = clip;
    return TypeOf(clip);
}

BOOL PaintRegion(HDC dc, HRGN region, const BrushObj* brush, int rop2)
{
    DcObj* d = LookupDc(dc);
    RegionObj* r = LookupRegion(region);
    Paint paint;
    if (!d || !r || !BrushPaint(*d, brush, rop2, paint)) return FALSE;
    const QRegion device = ToDeviceRegion(d->state, r->region);
    Spans spans;
    for (const QRect& rect : device) {
        // The rectangles of a region do not overlap, so each pixel is painted once, as mix modes
        // that read the destination need. Clipping is left to PaintSpans.
        for (int y = rect.top(); y <= rect.bottom(); ++y) spans.push_back({y, rect.left(), rect.right() + 1});
    }
    PaintSpans(*d, spans, paint);
    return TRUE;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return NewRegion(QRegion(NormalRect(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    const QRect r = NormalRect(left, top, right, bottom);
    // An empty box is no failure; the caller gets a valid handle to an empty region.
    if (r.isEmpty()) return NewRegion(QRegion());
    // QRect's right() and bottom() are the last pixels inside, so a box of 0 to 10 yields an
    // ellipse from 0 to 9 with its outline on those pixels.
    return NewRegion(BoxShapeRegion(EllipseFigure(r.left(), r.top(), r.right(), r.bottom())));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    const QRect r = NormalRect(left, top, right, bottom);
    if (r.isEmpty()) return NewRegion(QRegion());
    const double b[4] = {double(r.left()), double(r.top()), double(r.right()), double(r.bottom())};
    // width and height are full axes of the corner ellipse, so they are halved, then held to half
    // the box to keep opposite corners from overlapping. A box of 0 to 20 with width 40 has b[2] =
    // 19 and gets rx = min(20, 9.5) = 9.5.
    const double rx = std::min(std::abs(width) / 2.0, (b[2] - b[0]) / 2);
    const double ry = std::min(std::abs(height) / 2.0, (b[3] - b[1]) / 2);
    Figure f;
    // The corners go top right, bottom right, bottom left, top left. Each arc starts in the
    // direction where the last one stopped, so only the straight sides lie between them; changing
    // the order would cross the outline.
    AddEllipticArc(f, PtD{b[2] - rx, b[1] + ry}, rx, ry, kPi / 2, 0);
    AddEllipticArc(f, PtD{b[2] - rx, b[3] - ry}, rx, ry, 0, -kPi / 2);
    AddEllipticArc(f, PtD{b[0] + rx, b[3] - ry}, rx, ry, -kPi / 2, -kPi);
    AddEllipticArc(f, PtD{b[0] + rx, b[1] + ry}, rx, ry, kPi, kPi / 2);
    f.closed = true;
    return NewRegion(BoxShapeRegion(f));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int mode)
{
    if (!points || !counts || polygons <= 0) return nullptr;
    Geometry g;
    const POINT* p = points;
    for (int k = 0; k < polygons; ++k) {
        // The points of all polygons lie in one run that p steps through, so a negative count
        // would spoil every later position. The call gives up with null and registers nothing.
        if (counts[k] < 0) return nullptr;
        Figure f;
        for (int i = 0; i < counts[k]; ++i) f.LineTo(PtD{double(p[i].x), double(p[i].y)});
        f.closed = true;
        g.push_back(std::move(f));
        p += counts[k];
    }
    // All polygons go into one geometry so that the fill rule sees their overlaps. Any mode but
    // WINDING means the alternate rule.
    return NewRegion(RegionOf(g, 0, mode == WINDING));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int mode)
{
    return CreatePolyPolygonRgn(points, &count, 1, mode);
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    RegionObj* d = LookupRegion(dest);
    RegionObj* ra = LookupRegion(a);
    if (!d || !ra) return ERROR;
    // A copy never looks at b, so that handle may be null or stale here.
    if (mode == RGN_COPY) {
        d->region = ra->region;
        return TypeOf(d->region);
    }
    RegionObj* rb = LookupRegion(b);
    if (!rb) return ERROR;
    // Each result is complete before it is assigned, so dest may be the same region as a or b. An
    // unknown mode leaves dest as it was.
    switch (mode) {
    case RGN_AND: d->region = ra->region.intersected(rb->region); break;
    case RGN_OR: d->region = ra->region.united(rb->region); break;
    case RGN_XOR: d->region = ra->region.xored(rb->region); break;
    case RGN_DIFF: d->region = ra->region.subtracted(rb->region); break;
    default: return ERROR;
    }
    return TypeOf(d->region);
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    RegionObj* ra = LookupRegion(a);
    RegionObj* rb = LookupRegion(b);
    return ra && rb && ra->region == rb->region;
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    RegionObj* r = LookupRegion(region);
    if (!r) return ERROR;
    r->region.translate(dx, dy);
    return TypeOf(r->region);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    RegionObj* r = LookupRegion(region);
    if (!r) return FALSE;
    // Only the contents change; the handle stays valid and now names the new rectangle.
    r->region = QRegion(NormalRect(left, top, right, bottom));
    return TRUE;
}

int GetRgnBox(HRGN region, LPRECT box)
{
    RegionObj* r = LookupRegion(region);
    if (!r || !box) return ERROR;
    // RECT has exclusive right and bottom edges, QRect inclusive ones: columns 0 to 9 are reported
    // as 0 and 10. An empty region reports all zeros.
    const QRect b = r->region.boundingRect();
    *box = r->region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return TypeOf(r->region);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    RegionObj* r = LookupRegion(region);
    return r && r->region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    RegionObj* r = LookupRegion(region);
    if (!r || !rect) return FALSE;
    // One shared pixel is enough. The right and bottom edges are exclusive, so a rectangle that
    // only touches the region does not count.
    return r->region.intersects(NormalRect(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    DcObj* d = LookupDc(dc);
    return d ? PaintRegion(dc, region, LookupBrush(brush), d->state.rop2) : FALSE;
}

BOOL PaintRgn(HDC dc, HRGN region)
{
    DcObj* d = LookupDc(dc);
    return d ? PaintRegion(dc, region, d->state.brush, d->state.rop2) : FALSE;
}

BOOL InvertRgn(HDC dc, HRGN region)
{
    DcObj* d = LookupDc(dc);
    RegionObj* r = LookupRegion(region);
    if (!d || !r) return FALSE;
    Spans spans;
    for (const QRect& rect : ToDeviceRegion(d->state, r->region)) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) spans.push_back({y, rect.left(), rect.right() + 1});
    }
    // R2_NOT looks only at the destination, so the colour 0 has no effect, and the brush of the
    // context plays no part.
    PaintSpans(*d, spans, ColorPaint(*d, 0, R2_NOT));
    return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height)
{
    RegionObj* r = LookupRegion(region);
    if (!r || width < 0 || height < 0) return FALSE;
    // The frame is the region less what stays inside after moving it by up
    // to width pixels sideways and height pixels up and down.
    QRegion inner = r->region;
    // A pixel stays in inner only if every neighbour up to width away is in the region too.
    // Columns 0 to 9 with width 2 leave 2 to 7, so the frame is 0, 1, 8 and 9. Going step by step
    // keeps a narrow gap from being jumped over; beyond 64 a frame gets no thicker.
    for (int i = 1; i <= std::min(width, 64); ++i) {
        inner &= r->region.translated(i, 0);
        inner &= r->region.translated(-i, 0);
    }
    for (int j = 1; j <= std::min(height, 64); ++j) {
        inner &= r->region.translated(0, j);
        inner &= r->region.translated(0, -j);
    }
    // The frame gets a handle for a moment so that FillRgn can do the lookups and painting. It is
    // deleted whether or not that worked.
    HRGN frame = NewRegion(r->region.subtracted(inner));
    const BOOL ok = FillRgn(dc, frame, brush);
    DeleteObject(frame);
    return ok;
}

// ------------------------------------------------------------------- clipping

int vsgdi::CombineClip(DcObj& d, const QRegion& pixels, int mode)
{
    // pixels is in device pixels, like the stored clip. Replacing needs no current clip; an
    // unknown mode changes nothing.
    if (mode == RGN_COPY) return SetClip(d, pixels);
    const QRegion current = CurrentClip(d);
    switch (mode) {
    case RGN_AND: return SetClip(d, current.intersected(pixels));
    case RGN_OR: return SetClip(d, current.united(pixels));
    case RGN_XOR: return SetClip(d, current.xored(pixels));
    case RGN_DIFF: return SetClip(d, current.subtracted(pixels));
    default: return ERROR;
    }
}

int ExtSelectClipRgn(HDC dc, HRGN region, int mode)
{
    DcObj* d = LookupDc(dc);
    if (!d) return ERROR;
    // Copying a null region removes the clip. The answer is SIMPLEREGION because the whole surface
    // is a single rectangle.
    if (mode == RGN_COPY && !region) {
        d->state.hasClip = false;
        d->state.clip = QRegion();
        return SIMPLEREGION;
    }
    RegionObj* r = LookupRegion(region);
    if (!r) return ERROR;
    // Regions the program selects are in device units.
    return CombineClip(*d, ScaleUp(r->region, d->state.scale), mode);
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int GetClipRgn(HDC dc, HRGN region)
{
    DcObj* d = LookupDc(dc);
    RegionObj* r = LookupRegion(region);
    if (!d || !r) return -1;
    // 0 means no clip is set, and the caller's region keeps its contents; -1 is a bad handle and 1
    // a copied clip.
    if (!d->state.hasClip) return 0;
    // The caller gets its own copy in unscaled device units, so changing it later does not move
    // the clip.
    r->region = ScaleDown(d->state.clip, d->state.scale);
    return 1;
}

int GetClipBox(HDC dc, LPRECT box)
{
    DcObj* d = LookupDc(dc);
    if (!d || !box) return ERROR;
    // A clip may reach past the surface, so it is cut down before it is measured and classified.
    const QRegion clip = CurrentClip(*d).intersected(SurfaceRect(*d));
    if (clip.isEmpty()) {
        *box = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    const QRect b = clip.boundingRect();
    POINT a = ToLogical(d->state, b.left(), b.top());
    // The exclusive corner is converted, not the last pixel, so the box keeps its full size. A
    // mirrored axis swaps the corners, which the next lines undo.
    POINT c = ToLogical(d->state, b.right() + 1, b.bottom() + 1);
    if (a.x > c.x) std::swap(a.x, c.x);
    if (a.y > c.y) std::swap(a.y, c.y);
    *box = RECT{a.x, a.y, c.x, c.y};
    return TypeOf(clip);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DcObj* d = LookupDc(dc);
    if (!d) return ERROR;
    // Without a clip this starts from the whole surface, and the context has one afterwards, even
    // if nothing is left of it.
    return SetClip(*d, CurrentClip(*d).intersected(DeviceRect(d->state, left, top, right, bottom)));
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DcObj* d = LookupDc(dc);
    if (!d) return ERROR;
    return SetClip(*d, CurrentClip(*d).subtracted(DeviceRect(d->state, left, top, right, bottom)));
}

int OffsetClipRgn(HDC dc, int dx, int dy)
{
    DcObj* d = LookupDc(dc);
    if (!d) return ERROR;
    if (!d->state.hasClip) return SIMPLEREGION;
    // An offset uses the factors alone, as the origins cancel out. With an extent ratio of 0.5 and
    // scale 2, dx = 10 moves the clip 10 pixels; a mirrored axis moves it the other way.
    const int ddx = static_cast<int>(std::lround(dx * DeviceScaleX(d->state)));
    const int ddy = static_cast<int>(std::lround(dy * DeviceScaleY(d->state)));
    d->state.clip.translate(ddx, ddy);
    return TypeOf(d->state.clip);
}

BOOL PtVisible(HDC dc, int x, int y)
{
    DcObj* d = LookupDc(dc);
    if (!d) return FALSE;
    const POINT p = ToDevice(d->state, x, y);
    // The clipper joins surface and clip, so a point outside the surface is not visible even when
    // no clip is set.
    return Clipper(*d).Visible(p.x, p.y);
}

BOOL RectVisible(HDC dc, const RECT* rect)
{
    DcObj* d = LookupDc(dc);
    if (!d || !rect) return FALSE;
    const QRect r = DeviceRect(d->state, rect->left, rect->top, rect->right, rect->bottom);
    // One visible pixel is enough, and a rectangle that maps to no pixels is not visible.
    return CurrentClip(*d).intersected(SurfaceRect(*d)).intersects(r);
}
