// Path brackets: recording figures, reading them back, and filling,
// stroking or clipping with them.

#include "platform/gdi/GdiPath.h"

#include <cmath>

namespace vsgdi {

namespace {

// Records shape figures into a context's path and later hands them to filling, stroking, clipping
// or region building. BeginPath empties and opens the path, RecordFigures appends device pixels to
// it, and EndPath marks it ready. Points and types are parallel arrays, and figureStart is the
// index where the open figure began, or -1 when none is open. GetPath and FlattenPath leave a
// ready path in place, while the calls that draw, clip or make a region use it up.
POINT RoundPoint(PtD p)
{
    const auto r = [](double v) {
        // Halves round upward: 2.5 gives 3 and -2.5 gives -2. The clamp to -2^30 .. 2^30 - 1 comes
        // before the cast, so huge coordinates cannot overflow a LONG.
        return static_cast<LONG>(std::clamp(std::floor(v + 0.5), -1073741824.0, 1073741823.0));
    };
    return POINT{r(p.x), r(p.y)};
}

}  // namespace

bool RecordFigures(DcObj& dc, const Geometry& g, bool continues)
{
    PathData& path = dc.path;
    if (!path.recording) return false;
    for (size_t k = 0; k < g.size(); ++k) {
        const Figure& f = g[k];
        if (f.points.empty()) continue;
        size_t first = 0;
        // After (0,0), (10,0) a LineTo to (10,10) brings the figure (10,0), (10,10); its first
        // point is already recorded, so only the second is added. With no open figure both are
        // stored.
        if (k == 0 && continues && path.figureStart >= 0) {
            first = 1;  // the figure goes on from the current position
        } else {
            path.figureStart = static_cast<int>(path.points.size());
        }
        for (size_t i = first; i < f.points.size(); ++i) {
            path.points.push_back(RoundPoint(f.points[i]));
            path.types.push_back(f.types[i]);
        }
        if (f.closed) {
            path.types.back() |= PT_CLOSEFIGURE;
            // A later continuing shape then starts a new figure instead of extending the closed
            // one.
            path.figureStart = -1;
        }
    }
    return true;
}

void PathMoveTo(DcObj& dc)
{
    // No point is stored here. The next shape records its own starting point, so a move with
    // nothing after it leaves no trace.
    if (dc.path.recording) dc.path.figureStart = -1;
}

Geometry PathGeometry(const PathData& path)
{
    Geometry g;
    for (size_t i = 0; i < path.points.size(); ++i) {
        const BYTE type = path.types[i];
        const PtD p{double(path.points[i].x), double(path.points[i].y)};
        // The close flag is masked off because it shares the byte with the point type. A point
        // after a closed figure starts a new one even without a move type.
        if ((type & ~PT_CLOSEFIGURE) == PT_MOVETO || g.empty() || g.back().closed) {
            g.emplace_back();
            g.back().MoveTo(p);
        } else {
            g.back().points.push_back(p);
            g.back().types.push_back(static_cast<BYTE>(type & ~PT_CLOSEFIGURE));
        }
        if (type & PT_CLOSEFIGURE) g.back().closed = true;
    }
    return g;
}

QRegion RegionOfSpans(const Spans& spans)
{
    std::vector<QRect> rects;
    rects.reserve(spans.size());
    // x1 is exclusive: a span from 3 to 7 becomes a rectangle 4 wide and 1 high, covering pixels 3
    // to 6.
    for (const Span& s : spans) rects.emplace_back(s.x0, s.y, s.x1 - s.x0, 1);
    QRegion region;
    // QRegion::setRects expects rectangles sorted by y, then x, without overlaps, so the spans
    // must come in that order.
    if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

}  // namespace vsgdi

using namespace vsgdi;

namespace {

// The finished path of a context, or nullptr when there is none.
DcObj* ReadyPath(HDC dc)
{
    DcObj* d = LookupDc(dc);
    return d && d->path.ready ? d : nullptr;
}

void Discard(DcObj& d) { d.path = PathData(); }

QRegion PathRegion(const DcObj& d)
{
    Spans spans;
    // Reaches from -2^28 to 2^28 on both axes, so the region is not limited to the drawing
    // surface.
    const QRect all(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);
    GeometrySpans(PathGeometry(d.path), 0, d.state.polyFillMode == WINDING, all, spans);
    return RegionOfSpans(spans);
}

}  // namespace

BOOL BeginPath(HDC dc)
{
    DcObj* d = LookupDc(dc);
    if (!d) return FALSE;
    // Any earlier path is lost, whether finished or still open.
    Discard(*d);
    d->path.recording = true;
    return TRUE;
}

BOOL EndPath(HDC dc)
{
    DcObj* d = LookupDc(dc);
    if (!d || !d->path.recording) return FALSE;
    d->path.recording = false;
    d->path.ready = true;
    d->path.figureStart = -1;
    return TRUE;
}

BOOL AbortPath(HDC dc)
{
    DcObj* d = LookupDc(dc);
    if (!d) return FALSE;
    Discard(*d);
    return TRUE;
}

BOOL CloseFigure(HDC dc)
{
    DcObj* d = LookupDc(dc);
    if (!d || !d->path.recording) return FALSE;
    // With no open figure there is nothing to mark, and the call still succeeds.
    if (d->path.figureStart >= 0 && !d->path.types.empty()) {
        d->path.types.back() |= PT_CLOSEFIGURE;
        d->path.figureStart = -1;
    }
    return TRUE;
}

int GetPath(HDC dc, LPPOINT points, LPBYTE types, int count)
{
    DcObj* d = LookupDc(dc);
    if (!d || !d->path.ready) return -1;
    const int n = static_cast<int>(d->path.points.size());
    // A count of zero asks for the number of points, so callers can size their buffers first.
    if (count == 0 || !points || !types) return n;
    if (count < n) return -1;
    for (int i = 0; i < n; ++i) {
        const POINT p = d->path.points[static_cast<size_t>(i)];
        // Points are stored in device pixels and converted with the mapping in force now, not the
        // one used while recording.
        points[i] = ToLogical(d->state, p.x, p.y);
        types[i] = d->path.types[static_cast<size_t>(i)];
    }
    return n;
}

BOOL FlattenPath(HDC dc)
{
    DcObj* d = ReadyPath(dc);
    if (!d) return FALSE;
    PathData flat;
    // The new path replaces the old one whole, so without this flag the following calls would find
    // no finished path.
    flat.ready = true;
    for (const Figure& f : PathGeometry(d->path)) {
        const Poly poly = Flatten(f);
        for (size_t i = 0; i < poly.size(); ++i) {
            flat.points.push_back(POINT{static_cast<LONG>(std::lround(poly[i].x)), static_cast<LONG>(std::lround(poly[i].y))});
            flat.types.push_back(i == 0 ? PT_MOVETO : PT_LINETO);
        }
        if (f.closed && !flat.types.empty()) flat.types.back() |= PT_CLOSEFIGURE;
    }
    d->path = std::move(flat);
    return TRUE;
}

BOOL FillPath(HDC dc)
{
    DcObj* d = ReadyPath(dc);
    if (!d) return FALSE;
    FillGeometry(*d, PathGeometry(d->path), 0, d->state.polyFillMode == WINDING);
    Discard(*d);
    return TRUE;
}

BOOL StrokePath(HDC dc)
{
    DcObj* d = ReadyPath(dc);
    if (!d) return FALSE;
    StrokeGeometry(*d, PathGeometry(d->path));
    Discard(*d);
    return TRUE;
}

BOOL StrokeAndFillPath(HDC dc)
{
    DcObj* d = ReadyPath(dc);
    if (!d) return FALSE;
    const Geometry g = PathGeometry(d->path);
    // Filling comes first so that the outline stays on top.
    FillGeometry(*d, g, 0, d->state.polyFillMode == WINDING);
    StrokeGeometry(*d, g);
    Discard(*d);
    return TRUE;
}

// The path's own pixels: at a scale above one it clips finer than a region
// of device units could.
BOOL SelectClipPath(HDC dc, int mode)
{
    DcObj* d = ReadyPath(dc);
    // A bad mode returns before Discard and keeps the path.
    if (!d || mode < RGN_AND || mode > RGN_COPY) return FALSE;
    // The region must be built before Discard empties the path.
    const QRegion pixels = PathRegion(*d);
    Discard(*d);
    return CombineClip(*d, pixels, mode) != ERROR;
}

HRGN PathToRegion(HDC dc)
{
    DcObj* d = ReadyPath(dc);
    if (!d) return nullptr;
    auto* r = new RegionObj;
    // The path is in device pixels, so the region is scaled down by the context's scale before it
    // is registered.
    r->region = ScaleDown(PathRegion(*d), d->state.scale);
    Discard(*d);
    return static_cast<HRGN>(Register(r));
}
