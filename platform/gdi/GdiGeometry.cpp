// Figures, flattening, and drawing them with the pen and the brush.

#include "platform/gdi/GdiGeometry.h"
#include "platform/framework/Constants.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vsgdi {

void Figure::MoveTo(PtD p)
{
    points.push_back(p);
    // Points and types grow together, one type per point; Flatten and the shape cache index both
    // lists with the same counter.
    types.push_back(PT_MOVETO);
}

void Figure::LineTo(PtD p)
{
    // The first point of a figure has to be a PT_MOVETO, so a line into an empty figure only sets
    // its start.
    if (points.empty()) {
        MoveTo(p);
        return;
    }
    points.push_back(p);
    types.push_back(PT_LINETO);
}

// Adds three points, all marked PT_BEZIERTO; the curve starts at the point already last in the
// figure, so one must be there before the call.
void Figure::BezierTo(PtD c1, PtD c2, PtD end)
{
    for (const PtD& p : {c1, c2, end}) {
        points.push_back(p);
        types.push_back(PT_BEZIERTO);
    }
}

void AddEllipticArc(Figure& f, PtD c, double rx, double ry, double a0, double a1)
{
    // Device y grows downwards, so the sine is subtracted: at angle pi/2 the point is at c.y - ry,
    // above the centre, and growing angles turn counter-clockwise on the screen.
    const auto at = [&](double a) { return PtD{c.x + rx * std::cos(a), c.y - ry * std::sin(a)}; };
    // Derivative of the point by its angle, which points the way of growing angles; its length
    // carries the radii, so one factor k serves both axes.
    const auto tangent = [&](double a) { return PtD{-rx * std::sin(a), -ry * std::cos(a)}; };
    if (f.points.empty()) {
        f.MoveTo(at(a0));
    } else {
        f.LineTo(at(a0));
    }
    const double sweep = a1 - a0;
    // Each piece spans at most a quarter turn. The small subtraction keeps rounding in the sweep
    // from adding a piece: 2 pi gives 4, not 5. A sweep of zero still gives one piece.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
    const double step = sweep / pieces;
    // Control distance of a cubic that matches a circular arc of this angle.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double s = a0 + i * step;
        const double e = s + step;
        const PtD p0 = at(s);
        const PtD p3 = at(e);
        const PtD t0 = tangent(s);
        const PtD t3 = tangent(e);
        f.BezierTo(PtD{p0.x + k * t0.x, p0.y + k * t0.y}, PtD{p3.x - k * t3.x, p3.y - k * t3.y}, p3);
    }
}

Figure EllipseFigure(double left, double top, double right, double bottom)
{
    Figure f;
    // A full turn makes four quarter pieces: one start point and twelve curve points, 13 in all.
    AddEllipticArc(f, PtD{(left + right) / 2, (top + bottom) / 2}, (right - left) / 2, (bottom - top) / 2, 0, 2 * kPi);
    f.closed = true;
    return f;
}

namespace {

double Distance(PtD a, PtD b) { return std::hypot(b.x - a.x, b.y - a.y); }

void FlattenBezier(PtD p0, PtD p1, PtD p2, PtD p3, Poly& out)
{
    // The control polygon is at least as long as the curve, so dividing it by 3 keeps the pieces
    // near three pixels or shorter until the cap of 1024 is reached. A length of 30 gives 11
    // pieces; one that is not finite gives a single straight piece.
    const double length = Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3);
    const int n = std::isfinite(length) ? std::clamp(static_cast<int>(length / 3) + 1, 1, 1024) : 1;
    // Starts at 1 because the caller's output already ends with p0.
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        const double u = 1 - t;
        const double a = u * u * u;
        const double b = 3 * u * u * t;
        const double c = 3 * u * t * t;
        const double d = t * t * t;
        // The last point is p3 itself rather than the computed sum, so the next curve starts
        // exactly there and the closing test in Flatten can compare without a tolerance.
        out.push_back(i == n ? p3
                             : PtD{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

}  // namespace

Poly Flatten(const Figure& f)
{
    Poly out;
    const size_t n = f.points.size();
    for (size_t i = 0; i < n; ++i) {
        // A curve needs a point to start from and all three of its own points; an entry short of
        // either is kept as a plain vertex. The loop's own step together with the two added here
        // passes the whole triple.
        if (f.types[i] == PT_BEZIERTO && i + 2 < n && !out.empty()) {
            FlattenBezier(out.back(), f.points[i], f.points[i + 1], f.points[i + 2], out);
            i += 2;
        } else {
            out.push_back(f.points[i]);
        }
    }
    // Drops the repeated start point only on exact equality. The closing edge is put back by the
    // users of the polyline: StrokeCosmetic appends the first point and GeometricSpans closes the
    // subpath.
    if (f.closed && out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y) out.pop_back();
    return out;
}

// ------------------------------------------------------------------------ pen

namespace {

// Lengths alternate on and off, starting with on.
struct DashSpec {
    UINT kind;
    std::vector<int> dashes;
};

// Cosmetic styles in pixels; geometric styles in pen widths.
const DashSpec kCosmeticDashes[] = {
    {PS_DASH, {18, 6}}, {PS_DOT, {3, 3}}, {PS_DASHDOT, {9, 6, 3, 6}}, {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}},
    {PS_ALTERNATE, {1, 1}},
};
const DashSpec kGeometricDashes[] = {
    {PS_DASH, {3, 1}}, {PS_DOT, {1, 1}}, {PS_DASHDOT, {3, 1, 1, 1}}, {PS_DASHDOTDOT, {3, 1, 1, 1, 1, 1}},
};

// A kind that is not in the table, such as PS_SOLID, gives an empty list, which the rest of the
// code reads as a solid line.
template <size_t N>
std::vector<int> DashesOf(const DashSpec (&table)[N], UINT kind)
{
    for (const DashSpec& d : table) {
        if (d.kind == kind) return d.dashes;
    }
    return {};
}

// Halves go up for negative values too: -0.5 gives 0 and -1.5 gives -1, where std::round would
// give -1 and -2. Moving a shape by whole pixels therefore does not change how its points round.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

PenDraw PenOf(const DcObj& dc)
{
    PenDraw p;
    const PenObj* pen = dc.state.pen;
    // The default PenDraw has visible set to false, so no pen and a null pen look the same to
    // callers.
    if (!pen || pen->Kind() == PS_NULL) return p;
    p.visible = true;
    p.style = pen->style;
    const bool geometricType = (pen->style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // A pen one device unit wide stays one pixel wide at any scale, so thin
    // lines stay hairlines; wider pens grow with the scale.
    const int k = dc.state.scale;
    // The width is rounded in device units first and turned into pixels at the end. With
    // DeviceScaleX at 3 and k at 2 the scale is 1.5, so a pen of width 3 becomes 5 units and then
    // 10 pixels.
    const double scale = std::abs(DeviceScaleX(dc.state)) / k;
    // An extended pen that is not geometric is cosmetic whatever its width says; p.width keeps its
    // default of 1.
    if (pen->extended && !geometricType) {
        p.cosmetic = true;
    } else {
        p.width = std::max(1.0, std::floor(pen->width * scale + 0.5));
        // Has to be decided before the width is multiplied by k: a pen of one unit at k = 2 is
        // still cosmetic although its width then reads 2. A geometric pen goes through the stroker
        // even at width 1.
        p.cosmetic = p.width <= 1 && !geometricType;
        p.width *= k;
    }
    const UINT kind = pen->Kind();
    if (kind == PS_USERSTYLE) {
        // The cap of 65536 keeps a large DWORD from turning negative when it becomes an int.
        for (DWORD v : pen->userStyle) p.dashes.push_back(static_cast<int>(std::min<DWORD>(v, 1u << 16)));
    } else {
        p.dashes = p.cosmetic ? DashesOf(kCosmeticDashes, kind) : DashesOf(kGeometricDashes, kind);
    }
    // Cosmetic dashes keep their length in device units.
    if (p.cosmetic && k > 1) {
        for (int& v : p.dashes) v *= k;
    }
    int total = 0;
    for (int v : p.dashes) total += v;
    // Lengths that add up to zero would make DashOn divide by zero, so such a pattern becomes a
    // solid line.
    if (total <= 0) p.dashes.clear();
    p.paint = ColorPaint(dc, PenColor(dc, pen), dc.state.rop2);
    // Gaps are painted only for dashed cosmetic pens; the stroker path paints marks alone.
    if (!p.dashes.empty() && p.cosmetic && dc.state.bkMode == OPAQUE) {
        p.gaps = ColorPaint(dc, dc.state.bkColor, dc.state.rop2);
        p.paintGaps = true;
    }
    return p;
}

namespace {

// Tells whether the pixel at this distance along the outline is a mark. With dashes 18, 6 the
// index 20 lies past the first 18 and 2 into the gap, so it is off; index 24 wraps to 0 and is on.
// The lengths must not add up to zero, which PenOf sees to.
bool DashOn(const std::vector<int>& dashes, int64_t index)
{
    if (dashes.empty()) return true;
    int64_t total = 0;
    for (int v : dashes) total += v;
    int64_t pos = index % total;
    for (size_t i = 0; i < dashes.size(); ++i) {
        if (pos < dashes[i]) return i % 2 == 0;
        pos -= dashes[i];
    }
    return true;
}

// Appends one figure's pixels to both lists and leaves what earlier figures put there. Of the pen
// it reads only the dashes.
void StrokeCosmetic(const PenDraw& pen, const Figure& f, const QRect& limit, std::vector<POINT>& on,
                    std::vector<POINT>& off)
{
    const Poly poly = Flatten(f);
    if (poly.empty()) return;
    std::vector<POINT> pts;
    pts.reserve(poly.size() + 1);
    // Vertices are rounded before the walk, so neighbouring segments meet in the same pixel.
    for (const PtD& p : poly) pts.push_back(POINT{Round(p.x), Round(p.y)});
    if (f.closed) pts.push_back(pts.front());
    const size_t onStart = on.size();
    const size_t offStart = off.size();
    int64_t position = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const POINT a = pts[i];
        const POINT b = pts[i + 1];
        ForLinePixels(a, b, limit, [&](int x, int y, int64_t k) {
            (DashOn(pen.dashes, position + k) ? on : off).push_back(POINT{x, y});
        });
        // Advances by the longer of the two distances, the number of steps in the segment: (0,0)
        // to (10,4) adds 10. The dash pattern thus runs on round corners instead of starting anew
        // at each vertex.
        position += std::max(std::llabs(int64_t(b.x) - a.x), std::llabs(int64_t(b.y) - a.y));
    }
    if (f.closed && pts.size() == 2) on.push_back(pts.front());  // a closed figure of one pixel
    if (!f.closed) return;
    // A closed outline passes each pixel once.
    std::unordered_set<uint64_t> seen;
    // The cast to 32 bits stops a negative x from spreading its sign into the half that holds y.
    const auto key = [](const POINT& p) { return (uint64_t(uint32_t(p.y)) << 32) | uint32_t(p.x); };
    // Compacts the list in place from this figure's first entry on, keeping the first of equal
    // pixels and their order.
    const auto dedupe = [&](std::vector<POINT>& v, size_t from) {
        size_t keep = from;
        for (size_t i = from; i < v.size(); ++i) {
            if (seen.insert(key(v[i])).second) v[keep++] = v[i];
        }
        v.resize(keep);
    };
    // Marks go first and share the seen set with the gaps, so a pixel that is both a mark and a
    // gap stays a mark.
    dedupe(on, onStart);
    dedupe(off, offStart);
}

// The spans a wide pen covers; `scale` is the context's device units per
// unit, through whose centre the pen runs.
void GeometricSpans(int scale, const PenDraw& pen, const Geometry& g, const QRect& limit, Spans& spans)
{
    QPainterPath path;
    for (const Figure& f : g) {
        const Poly poly = Flatten(f);
        if (poly.empty()) continue;
        // A position names the device unit whose first pixel it is; the
        // pen runs through the unit's centre.
        const double c = 0.5 * scale;
        path.moveTo(poly[0].x + c, poly[0].y + c);
        for (size_t i = 1; i < poly.size(); ++i) path.lineTo(poly[i].x + c, poly[i].y + c);
        if (poly.size() == 1) path.lineTo(poly[0].x + c, poly[0].y + c);
        // Closing the subpath makes the stroker join the last edge to the first instead of putting
        // a cap on each end.
        if (f.closed) path.closeSubpath();
    }
    QPainterPathStroker stroker;
    stroker.setWidth(pen.width);
    const UINT cap = pen.style & PS_ENDCAP_MASK;
    stroker.setCapStyle(cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap);
    const UINT join = pen.style & PS_JOIN_MASK;
    stroker.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
    if (!pen.dashes.empty()) {
        QVector<qreal> pattern;
        // Qt measures dash patterns in pen widths, the unit of the geometric table, so the values
        // pass unchanged except that lengths below 1 are raised to 1.
        for (int v : pen.dashes) pattern.push_back(std::max(v, 1));
        stroker.setDashPattern(pattern);
    }
    const QPainterPath outline = stroker.createStroke(path);
    std::vector<Poly> polys;
    for (const QPolygonF& poly : outline.toSubpathPolygons()) {
        Poly p;
        p.reserve(static_cast<size_t>(poly.size()));
        for (const QPointF& q : poly) p.push_back(PtD{q.x(), q.y()});
        polys.push_back(std::move(p));
    }
    // The winding rule fills places where the stroke overlaps itself; under the alternate rule
    // they could cancel out and leave holes.
    ScanPolygons(polys, true, limit, spans);
}

void StrokeGeometric(const DcObj& dc, const PenDraw& pen, const Geometry& g, const QRect& limit)
{
    Spans spans;
    GeometricSpans(dc.state.scale, pen, g, limit, spans);
    PaintSpans(dc, spans, pen.paint);
}

}  // namespace

void CosmeticPixels(const DcObj& dc, const PenDraw& pen, const Geometry& g, std::vector<POINT>& on,
                    std::vector<POINT>& off)
{
    const QRect limit = Clipper(dc).Bounds();
    for (const Figure& f : g) StrokeCosmetic(pen, f, limit, on, off);
}

void OutlinePixels(const Geometry& g, const QRect& limit, std::vector<POINT>& out)
{
    // A default PenDraw has no dashes, so each pixel counts as a mark and the second list stays
    // empty.
    PenDraw solid;
    std::vector<POINT> none;
    for (const Figure& f : g) StrokeCosmetic(solid, f, limit, out, none);
}

void PaintPen(const DcObj& dc, const PenDraw& pen, const std::vector<POINT>& on, const std::vector<POINT>& off)
{
    // Gaps are painted first: where an open line crosses itself, a pixel can be in both lists, and
    // the mark must end on top.
    if (pen.paintGaps) PaintPixels(dc, off, pen.gaps);
    PaintPixels(dc, on, pen.paint);
}

void StrokeGeometry(const DcObj& dc, const Geometry& g)
{
    const PenDraw pen = PenOf(dc);
    if (!pen.visible) return;
    if (!pen.cosmetic) {
        StrokeGeometric(dc, pen, g, Clipper(dc).Bounds());
        return;
    }
    // A solid horizontal line (rules, grids, underlines) is one span: the
    // pixels from its start up to, not including, its end.
    if (pen.dashes.empty() && g.size() == 1 && !g[0].closed && g[0].points.size() == 2 && g[0].types[1] == PT_LINETO) {
        const PtD& a = g[0].points[0];
        const PtD& b = g[0].points[1];
        const double ax = std::floor(a.x + 0.5), bx = std::floor(b.x + 0.5), ay = std::floor(a.y + 0.5);
        // Both ends must round to the same row. A line of no length takes the general way below,
        // and the bounds keep the casts and the added 1 within an int.
        if (ay == std::floor(b.y + 0.5) && ax != bx && std::abs(ax) < 1e9 && std::abs(bx) < 1e9 && std::abs(ay) < 1e9) {
            // Spans exclude their right end. Going right from 4 to 10 covers 4 to 9; going left
            // from 10 to 4 covers 10 down to 5, so the span is 5 to 11.
            const int x0 = static_cast<int>(bx > ax ? ax : bx + 1);
            const int x1 = static_cast<int>(bx > ax ? bx : ax + 1);
            PaintSpans(dc, Spans{{static_cast<int>(ay), x0, x1}}, pen.paint);
            return;
        }
    }
    std::vector<POINT> on;
    std::vector<POINT> off;
    CosmeticPixels(dc, pen, g, on, off);
    PaintPen(dc, pen, on, off);
}

void GeometrySpans(const Geometry& g, double shift, bool winding, const QRect& limit, Spans& out)
{
    std::vector<Poly> polys;
    for (const Figure& f : g) {
        Poly p = Flatten(f);
        // A shift of 0.5 carries a pixel's position to the centre of that pixel.
        for (PtD& q : p) {
            q.x += shift;
            q.y += shift;
        }
        polys.push_back(std::move(p));
    }
    ScanPolygons(polys, winding, limit, out);
}

namespace {

// Leaves the listed pixels out of row-ordered spans.
void CutPixels(Spans& spans, const std::vector<POINT>& pixels)
{
    if (pixels.empty()) return;
    // Row-major keys sort as plain integers: the outline of a shape comes
    // round in a cycle, an order that comparison sorts of points handle badly.
    std::vector<uint64_t> holes;
    holes.reserve(pixels.size());
    // Flipping the sign bit makes negative coordinates sort below positive ones as unsigned
    // numbers: -1 becomes 0x7FFFFFFF and 0 becomes 0x80000000. yOf and xOf flip it back.
    for (const POINT& p : pixels)
        holes.push_back((uint64_t(uint32_t(p.y) ^ 0x80000000u) << 32) | (uint32_t(p.x) ^ 0x80000000u));
    std::sort(holes.begin(), holes.end());
    const auto yOf = [](uint64_t k) { return int(uint32_t(k >> 32) ^ 0x80000000u); };
    const auto xOf = [](uint64_t k) { return int(uint32_t(k) ^ 0x80000000u); };
    Spans cut;
    cut.reserve(spans.size() + holes.size());
    // This index only moves forward, over both lists in one pass, which is why the spans must come
    // by row and from left to right.
    size_t h = 0;
    for (const Span& s : spans) {
        while (h < holes.size() && (yOf(holes[h]) < s.y || (yOf(holes[h]) == s.y && xOf(holes[h]) < s.x0))) ++h;
        int x = s.x0;
        size_t k = h;
        while (k < holes.size() && yOf(holes[k]) == s.y && xOf(holes[k]) < s.x1) {
            // Emits the piece before each hole. A span from 2 to 10 with holes 5, 5 and 6 gives 2
            // to 5 and 7 to 10; the repeated hole adds nothing, and neighbouring holes leave no
            // empty span between them.
            if (xOf(holes[k]) > x) cut.push_back({s.y, x, xOf(holes[k])});
            x = std::max(x, xOf(holes[k]) + 1);
            ++k;
        }
        if (x < s.x1) cut.push_back({s.y, x, s.x1});
    }
    spans.swap(cut);
}

// What a closed shape paints: the brush's spans and the pen's spans or
// pixels, in device pixels.
struct ShapePixels {
    Spans fill;
    Spans stroke;                // a wide pen
    std::vector<POINT> on, off;  // a one-pixel pen, its marks and gaps
    // Feeds the memory budget of ShapeCache.
    size_t Bytes() const
    {
        return (fill.size() + stroke.size()) * sizeof(Span) + (on.size() + off.size()) * sizeof(POINT);
    }
};

void ComputeShape(int scale, const PenDraw& pen, const Geometry& g, double shift, bool winding, const QRect& limit,
                  ShapePixels& out)
{
    GeometrySpans(g, shift, winding, limit, out.fill);
    if (!pen.visible) return;
    if (!pen.cosmetic) {
        // The fill is not cut under a wide pen; PaintClosed paints the stroke over it afterwards.
        GeometricSpans(scale, pen, g, limit, out.stroke);
        return;
    }
    // With a one-pixel pen the fill leaves the outline's pixels alone, so
    // mix modes touch every pixel once.
    for (const Figure& f : g) StrokeCosmetic(pen, f, limit, out.on, out.off);
    // Marks and gaps are both cut from the fill, as either may be painted by the pen.
    std::vector<POINT> outline(out.on);
    outline.insert(outline.end(), out.off.begin(), out.off.end());
    CutPixels(out.fill, outline);
}

// Workspaces and panels draw the same boxes, discs and frames at many
// places; their pixels are worked out once relative to the shape's corner and
// kept per thread. Positions are keyed at 1/4096 pixel, so a shape whose
// corner moves by whole pixels finds its pixels whatever rounding the caller's
// arithmetic left in the last bits.
class ShapeCache {
public:
    // Null when the shape is too large or too complex to keep.
    const ShapePixels* Find(int scale, const PenDraw& pen, const Geometry& g, double shift, bool winding,
                            POINT& origin)
    {
        double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
        size_t count = 0;
        for (const Figure& f : g) {
            count += f.points.size();
            for (const PtD& p : f.points) {
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x);
                maxY = std::max(maxY, p.y);
            }
        }
        // A wide pen reaches beyond the figure's points, so its width counts towards the size
        // limit and the margin below.
        const double reach = pen.visible && !pen.cosmetic ? pen.width : 0;
        if (count == 0 || count > kMostPoints || !(minX > -kFar && minY > -kFar && maxX < kFar && maxY < kFar) ||
            maxX - minX + reach > kMostSide || maxY - minY + reach > kMostSide)
            return nullptr;
        // The corner is rounded down to a whole pixel and the fraction stays in the local
        // coordinates: a left edge at 10.25 gives origin 10 and local 0.25, the same as one at
        // 50.25.
        origin = POINT{static_cast<LONG>(std::floor(minX)), static_cast<LONG>(std::floor(minY))};
        // The key must hold everything that ComputeShape reads from its arguments, apart from the
        // limit, which follows from the same data. Colours and mix mode are left out because only
        // pixel positions are kept; a new input to ComputeShape has to be added here.
        key_.clear();
        const auto put = [this](const auto& v) { key_.append(reinterpret_cast<const char*>(&v), sizeof v); };
        put(scale);
        put(shift);
        put(winding);
        put(pen.visible);
        put(pen.cosmetic);
        put(pen.width);
        put(pen.style);
        // List lengths go in ahead of the lists, so that different lists cannot run together into
        // the same bytes.
        put(pen.dashes.size());
        for (int v : pen.dashes) put(v);
        Geometry local;
        local.reserve(g.size());
        for (const Figure& f : g) {
            put(f.closed);
            put(f.points.size());
            Figure& l = local.emplace_back();
            l.closed = f.closed;
            l.types = f.types;
            l.points.reserve(f.points.size());
            for (size_t i = 0; i < f.points.size(); ++i) {
                const int64_t qx = std::llround((f.points[i].x - origin.x) * kSteps);
                const int64_t qy = std::llround((f.points[i].y - origin.y) * kSteps);
                put(f.types[i]);
                put(qx);
                put(qy);
                // The shape is computed from the rounded coordinates, not the caller's, so the
                // result depends on the key alone and not on which caller came first. An offset of
                // 0.25 is stored as 1024 steps.
                l.points.push_back(PtD{double(qx) / kSteps, double(qy) / kSteps});
            }
        }
        const auto it = map_.find(key_);
        if (it != map_.end()) return &it->second;
        // The whole cache is emptied before the new entry goes in, so the pointer returned is
        // good, but one from an earlier call may dangle. Callers must finish with a result before
        // calling Find again on the same thread.
        if (map_.size() >= kMostShapes || bytes_ > kMostBytes) {
            map_.clear();
            bytes_ = 0;
        }
        const int margin = static_cast<int>(std::ceil(reach)) + 2;
        // The limit comes from the shape and not from the context's clip, because the kept pixels
        // are painted again later under other clips.
        const QRect limit(QPoint(-margin, -margin),
                          QPoint(static_cast<int>(std::ceil(maxX - origin.x)) + margin,
                                 static_cast<int>(std::ceil(maxY - origin.y)) + margin));
        ShapePixels& made = map_[key_];
        ComputeShape(scale, pen, local, shift, winding, limit, made);
        bytes_ += made.Bytes() + key_.size();
        return &made;
    }

private:
    static constexpr size_t kMostPoints = 512;
    static constexpr double kMostSide = 4096;
    // Keeps the corner well within the range of LONG.
    static constexpr double kFar = 1 << 28;
    static constexpr double kSteps = 4096;
    static constexpr size_t kMostShapes = 1024;
    static constexpr size_t kMostBytes = size_t(16) << 20;
    std::unordered_map<std::string, ShapePixels> map_;
    // A member so that successive lookups can reuse its storage.
    std::string key_;
    size_t bytes_ = 0;
};

// Shifts kept spans from the shape's corner to their place on the device; the list is per thread
// and reused between calls.
void PaintMoved(const DcObj& dc, const Spans& spans, POINT by, const Paint& paint)
{
    thread_local Spans moved;
    moved.clear();
    for (const Span& s : spans) moved.push_back({s.y + by.y, s.x0 + by.x, s.x1 + by.x});
    PaintSpans(dc, moved, paint);
}

void PaintMoved(const DcObj& dc, const std::vector<POINT>& pixels, POINT by, const Paint& paint)
{
    thread_local std::vector<POINT> moved;
    moved.clear();
    for (const POINT& p : pixels) moved.push_back(POINT{p.x + by.x, p.y + by.y});
    PaintPixels(dc, moved, paint);
}

}  // namespace

void FillGeometry(const DcObj& dc, const Geometry& g, double shift, bool winding, const std::vector<POINT>* except)
{
    Paint paint;
    if (!BrushPaint(dc, dc.state.brush, dc.state.rop2, paint)) return;
    Spans spans;
    GeometrySpans(g, shift, winding, Clipper(dc).Bounds(), spans);
    // Cutting the listed pixels before painting keeps mix modes from touching them here.
    if (except) CutPixels(spans, *except);
    PaintSpans(dc, spans, paint);
}

void PaintClosed(const DcObj& dc, const Geometry& g, bool boxShape, bool winding)
{
    const PenDraw pen = PenOf(dc);
    Paint brush;
    const bool filled = BrushPaint(dc, dc.state.brush, dc.state.rop2, brush);
    if (!pen.visible && !filled) return;
    // Box shapes (the rectangle family) fill the pixels inside their outline;
    // polygons and shapes without a pen fill up to their right and bottom edges.
    const double shift = pen.visible && boxShape ? 0.5 : 0;
    // One cache per thread needs no lock, and the pointer from Find is used up within this call.
    thread_local ShapeCache cache;
    POINT at{0, 0};
    const ShapePixels* kept = cache.Find(dc.state.scale, pen, g, shift, winding, at);
    ShapePixels direct;
    // Find leaves the origin at (0, 0) when it refuses a shape, so pixels computed directly in
    // device coordinates go through the same painting code unmoved. They are used once, so the
    // clip bounds can limit the work.
    if (!kept) {
        ComputeShape(dc.state.scale, pen, g, shift, winding, Clipper(dc).Bounds(), direct);
        kept = &direct;
    }
    // The fill goes first, so that a wide pen covers the part of it that lies under the stroke.
    if (filled) PaintMoved(dc, kept->fill, at, brush);
    if (!pen.visible) return;
    if (!pen.cosmetic) {
        PaintMoved(dc, kept->stroke, at, pen.paint);
        return;
    }
    // Gaps before marks, as in PaintPen: pixels are made unique only within one figure, and marks
    // must win where figures overlap.
    if (pen.paintGaps) PaintMoved(dc, kept->off, at, pen.gaps);
    PaintMoved(dc, kept->on, at, pen.paint);
}

}  // namespace vsgdi
