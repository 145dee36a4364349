// Figures, flattening, and drawing them with the pen and the brush.

#include "platform/gdi/GdiGeometry.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace vsgdi {

void Figure::MoveTo(PtD p)
{
    points.push_back(p);
    types.push_back(PT_MOVETO);
}

void Figure::LineTo(PtD p)
{
    if (points.empty()) {
        MoveTo(p);
        return;
    }
    points.push_back(p);
    types.push_back(PT_LINETO);
}

void Figure::BezierTo(PtD c1, PtD c2, PtD end)
{
    for (const PtD& p : {c1, c2, end}) {
        points.push_back(p);
        types.push_back(PT_BEZIERTO);
    }
}

void AddEllipticArc(Figure& f, PtD c, double rx, double ry, double a0, double a1)
{
    const auto at = [&](double a) { return PtD{c.x + rx * std::cos(a), c.y - ry * std::sin(a)}; };
    const auto tangent = [&](double a) { return PtD{-rx * std::sin(a), -ry * std::cos(a)}; };
    if (f.points.empty()) {
        f.MoveTo(at(a0));
    } else {
        f.LineTo(at(a0));
    }
    const double sweep = a1 - a0;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (M_PI / 2) - 1e-9)));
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
    AddEllipticArc(f, PtD{(left + right) / 2, (top + bottom) / 2}, (right - left) / 2, (bottom - top) / 2, 0,
                   2 * M_PI);
    f.closed = true;
    return f;
}

namespace {

double Distance(PtD a, PtD b) { return std::hypot(b.x - a.x, b.y - a.y); }

void FlattenBezier(PtD p0, PtD p1, PtD p2, PtD p3, Poly& out)
{
    const double length = Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3);
    const int n = std::isfinite(length) ? std::clamp(static_cast<int>(length / 3) + 1, 1, 1024) : 1;
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        const double u = 1 - t;
        const double a = u * u * u;
        const double b = 3 * u * u * t;
        const double c = 3 * u * t * t;
        const double d = t * t * t;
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
        if (f.types[i] == PT_BEZIERTO && i + 2 < n && !out.empty()) {
            FlattenBezier(out.back(), f.points[i], f.points[i + 1], f.points[i + 2], out);
            i += 2;
        } else {
            out.push_back(f.points[i]);
        }
    }
    if (f.closed && out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y) out.pop_back();
    return out;
}

// ------------------------------------------------------------------------ pen

namespace {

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

template <size_t N>
std::vector<int> DashesOf(const DashSpec (&table)[N], UINT kind)
{
    for (const DashSpec& d : table) {
        if (d.kind == kind) return d.dashes;
    }
    return {};
}

int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

PenDraw PenOf(const DcObj& dc)
{
    PenDraw p;
    const PenObj* pen = dc.state.pen;
    if (!pen || pen->Kind() == PS_NULL) return p;
    p.visible = true;
    p.style = pen->style;
    const bool geometricType = (pen->style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // A pen one device unit wide stays one pixel wide at any scale, so thin
    // lines stay hairlines; wider pens grow with the scale.
    const int k = dc.state.scale;
    const double scale = std::abs(DeviceScaleX(dc.state)) / k;
    if (pen->extended && !geometricType) {
        p.cosmetic = true;
    } else {
        p.width = std::max(1.0, std::floor(pen->width * scale + 0.5));
        p.cosmetic = p.width <= 1 && !geometricType;
        p.width *= k;
    }
    const UINT kind = pen->Kind();
    if (kind == PS_USERSTYLE) {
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
    if (total <= 0) p.dashes.clear();
    p.paint = ColorPaint(dc, PenColor(dc, pen), dc.state.rop2);
    if (!p.dashes.empty() && p.cosmetic && dc.state.bkMode == OPAQUE) {
        p.gaps = ColorPaint(dc, dc.state.bkColor, dc.state.rop2);
        p.paintGaps = true;
    }
    return p;
}

namespace {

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

void StrokeCosmetic(const PenDraw& pen, const Figure& f, const QRect& limit, std::vector<POINT>& on,
                    std::vector<POINT>& off)
{
    const Poly poly = Flatten(f);
    if (poly.empty()) return;
    std::vector<POINT> pts;
    pts.reserve(poly.size() + 1);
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
        position += std::max(std::llabs(int64_t(b.x) - a.x), std::llabs(int64_t(b.y) - a.y));
    }
    if (f.closed && pts.size() == 2) on.push_back(pts.front());  // a closed figure of one pixel
    if (!f.closed) return;
    // A closed outline passes each pixel once.
    std::unordered_set<uint64_t> seen;
    const auto key = [](const POINT& p) { return (uint64_t(uint32_t(p.y)) << 32) | uint32_t(p.x); };
    const auto dedupe = [&](std::vector<POINT>& v, size_t from) {
        size_t keep = from;
        for (size_t i = from; i < v.size(); ++i) {
            if (seen.insert(key(v[i])).second) v[keep++] = v[i];
        }
        v.resize(keep);
    };
    dedupe(on, onStart);
    dedupe(off, offStart);
}

void StrokeGeometric(const DcObj& dc, const PenDraw& pen, const Geometry& g, const QRect& limit)
{
    QPainterPath path;
    for (const Figure& f : g) {
        const Poly poly = Flatten(f);
        if (poly.empty()) continue;
        // A position names the device unit whose first pixel it is; the
        // pen runs through the unit's centre.
        const double c = 0.5 * dc.state.scale;
        path.moveTo(poly[0].x + c, poly[0].y + c);
        for (size_t i = 1; i < poly.size(); ++i) path.lineTo(poly[i].x + c, poly[i].y + c);
        if (poly.size() == 1) path.lineTo(poly[0].x + c, poly[0].y + c);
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
    Spans spans;
    ScanPolygons(polys, true, limit, spans);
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
    PenDraw solid;
    std::vector<POINT> none;
    for (const Figure& f : g) StrokeCosmetic(solid, f, limit, out, none);
}

void PaintPen(const DcObj& dc, const PenDraw& pen, const std::vector<POINT>& on, const std::vector<POINT>& off)
{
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
        if (ay == std::floor(b.y + 0.5) && ax != bx && std::abs(ax) < 1e9 && std::abs(bx) < 1e9 && std::abs(ay) < 1e9) {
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
        for (PtD& q : p) {
            q.x += shift;
            q.y += shift;
        }
        polys.push_back(std::move(p));
    }
    ScanPolygons(polys, winding, limit, out);
}

void FillGeometry(const DcObj& dc, const Geometry& g, double shift, bool winding, const std::vector<POINT>* except)
{
    Paint paint;
    if (!BrushPaint(dc, dc.state.brush, dc.state.rop2, paint)) return;
    Spans spans;
    GeometrySpans(g, shift, winding, Clipper(dc).Bounds(), spans);
    if (except && !except->empty()) {
        std::vector<POINT> holes(*except);
        std::sort(holes.begin(), holes.end(),
                  [](const POINT& a, const POINT& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        Spans cut;
        size_t h = 0;
        for (const Span& s : spans) {
            while (h < holes.size() && (holes[h].y < s.y || (holes[h].y == s.y && holes[h].x < s.x0))) ++h;
            int x = s.x0;
            size_t k = h;
            while (k < holes.size() && holes[k].y == s.y && holes[k].x < s.x1) {
                if (holes[k].x > x) cut.push_back({s.y, x, holes[k].x});
                x = std::max(x, holes[k].x + 1);
                ++k;
            }
            if (x < s.x1) cut.push_back({s.y, x, s.x1});
        }
        spans.swap(cut);
    }
    PaintSpans(dc, spans, paint);
}

}  // namespace vsgdi
