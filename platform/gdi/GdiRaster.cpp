// Scan conversion, clipping, raster operations and the span painter.

#include "platform/gdi/GdiRaster.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vsgdi {

// ------------------------------------------------------------ scan conversion

void ScanPolygons(const std::vector<Poly>& polygons, bool winding, const QRect& limit, Spans& out)
{
    // An edge always points down the page, so yTop < yBottom; dir keeps the way the outline ran, 1
    // for down and -1 for up, for the winding count.
    struct Edge {
        double yTop;
        double yBottom;
        double xTop;
        double slope;
        int dir;
    };
    std::vector<Edge> edges;
    double yMin = HUGE_VAL;
    double yMax = -HUGE_VAL;
    if (limit.isEmpty()) return;
    // An edge that ends above the first sampled row or starts below the last
    // one never crosses a row; huge outlines mostly lie outside the limit.
    const double rowsTop = limit.top() + 0.5;
    const double rowsBottom = limit.bottom() + 0.5;
    for (const Poly& poly : polygons) {
        const size_t n = poly.size();
        if (n < 3) continue;
        // One infinite or NaN coordinate drops its whole polygon, since such a value would upset
        // the sort and the casts to int further down.
        bool finite = true;
        for (const PtD& p : poly) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        if (!finite) continue;
        for (size_t i = 0; i < n; ++i) {
            const PtD& a = poly[i];
            const PtD& b = poly[(i + 1) % n];
            // A horizontal edge crosses no row centre, and its slope would divide by zero.
            if (a.y == b.y) continue;
            const PtD& top = a.y < b.y ? a : b;
            const PtD& bottom = a.y < b.y ? b : a;
            // An edge covers the row centres with yTop <= yc < yBottom, hence <= on one side and >
            // on the other.
            if (bottom.y <= rowsTop || top.y > rowsBottom) continue;
            edges.push_back({top.y, bottom.y, top.x, (bottom.x - top.x) / (bottom.y - top.y), a.y < b.y ? 1 : -1});
            yMin = std::min(yMin, top.y);
            yMax = std::max(yMax, bottom.y);
        }
    }
    if (edges.empty()) return;
    // Row y is sampled at y + 0.5.
    const double firstRow = std::max<double>(limit.top(), std::ceil(yMin - 0.5));
    // The same half-open rule from the other end: yMin 0 and yMax 3 give rows 0 to 2, while yMax
    // 2.5 gives ceil(2.0) - 1 = 1, as the centre of row 2 lies on the bottom edge and is out. Both
    // values stay double until the limit has bounded them, so the casts below fit an int.
    const double lastRow = std::min<double>(limit.bottom(), std::ceil(yMax - 0.5) - 1);
    if (firstRow > lastRow) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });

    // These point into edges, which must not grow or be sorted again from here on.
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
    size_t next = 0;
    const double left = limit.left();
    const double right = limit.right() + 1.0;
    for (int y = static_cast<int>(firstRow); y <= static_cast<int>(lastRow); ++y) {
        const double yc = y + 0.5;
        while (next < edges.size() && edges[next].yTop <= yc) active.push_back(&edges[next++]);
        // Dropping an edge that ends exactly on the centre, while one starting there was just
        // added, makes a vertex shared by an upper and a lower edge count once.
        active.erase(std::remove_if(active.begin(), active.end(), [yc](const Edge* e) { return e->yBottom <= yc; }),
                     active.end());
        crossings.clear();
        for (const Edge* e : active) {
            // x is worked out from the top of the edge on each row, so rounding errors do not add
            // up down a long edge.
            if (e->yTop <= yc) crossings.emplace_back(e->xTop + (yc - e->yTop) * e->slope, e->dir);
        }
        std::sort(crossings.begin(), crossings.end());
        int count = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            // For two nested squares drawn the same way round the directions read 1, 1, -1, -1.
            // Winding counts 1, 2, 1 and fills all three gaps; the alternate rule counts 1, 2, 3
            // and leaves the middle one empty.
            count += winding ? crossings[i].second : 1;
            const bool inside = winding ? count != 0 : (count & 1) != 0;
            if (!inside) continue;
            // Pixels whose centre lies in [xa, xb).
            const double xa = std::clamp(std::ceil(crossings[i].first - 0.5), left, right);
            // Crossings at 1.5 and 4.2 give ceil(1.0) = 1 and ceil(3.7) = 4, so pixels 1, 2 and 3.
            // Clamping comes before the cast because a double outside the range of int has no
            // defined conversion.
            const double xb = std::clamp(std::ceil(crossings[i + 1].first - 0.5), left, right);
            if (xa >= xb) continue;
            const int a = static_cast<int>(xa);
            const int b = static_cast<int>(xb);
            // Gaps that touch on a row become one span. out is added to and not cleared, so the
            // caller hands in an empty list.
            if (!out.empty() && out.back().y == y && out.back().x1 >= a) {
                out.back().x1 = std::max(out.back().x1, b);
            } else {
                out.push_back({y, a, b});
            }
        }
    }
}

// -------------------------------------------------------------------- mapping

PtD ToDeviceD(const DcState& s, double x, double y)
{
    // The origins are device units and the scale comes last. With a window extent of 1000, a
    // viewport extent of 500, zero origins and scale 2, x = 100 becomes 50 units and then pixel
    // 100. The window extents are divisors and must not be zero.
    return PtD{((x - s.windowOrg.x) * s.viewportExt.cx / s.windowExt.cx + s.viewportOrg.x) * s.scale,
               ((y - s.windowOrg.y) * s.viewportExt.cy / s.windowExt.cy + s.viewportOrg.y) * s.scale};
}

namespace {

// Halves go up for both signs: 2.5 gives 3 and -2.5 gives -2. The clamp to about 2^30 either way
// means the difference of two results still fits an int.
int RoundToInt(double v)
{
    v = std::floor(v + 0.5);
    return static_cast<int>(std::clamp(v, -1073741824.0, 1073741823.0));
}

// Plain division rounds towards zero, which would make the units on both sides of the origin share
// a result. FloorDiv(-3, 2) is -(4 / 2) = -2, and CeilDiv(5, 2) is 3; n must be positive.
int FloorDiv(int v, int n) { return v >= 0 ? v / n : -((-v + n - 1) / n); }
int CeilDiv(int v, int n) { return -FloorDiv(-v, n); }

}  // namespace

// MM_TEXT ignores the extents and stays in integers, so it is exact; the other modes go through
// ToDeviceD and are rounded.
POINT ToDevice(const DcState& s, int x, int y)
{
    if (s.mapMode == MM_TEXT) {
        const int k = s.scale;
        return POINT{(x - s.windowOrg.x + s.viewportOrg.x) * k, (y - s.windowOrg.y + s.viewportOrg.y) * k};
    }
    const PtD d = ToDeviceD(s, x, y);
    return POINT{RoundToInt(d.x), RoundToInt(d.y)};
}

// A device pixel names the unit it lies in.
POINT ToLogical(const DcState& s, int x, int y)
{
    // The scale is undone first and by floor, so at scale 2 pixel -1 lies in unit -1 and not in
    // unit 0.
    x = FloorDiv(x, s.scale);
    y = FloorDiv(y, s.scale);
    if (s.mapMode == MM_TEXT) return POINT{x - s.viewportOrg.x + s.windowOrg.x, y - s.viewportOrg.y + s.windowOrg.y};
    // The cast to double keeps the product from overflowing an int and the quotient from being cut
    // off before it is rounded. Here the viewport extents are the divisors.
    const double lx = double(x - s.viewportOrg.x) * s.windowExt.cx / s.viewportExt.cx + s.windowOrg.x;
    const double ly = double(y - s.viewportOrg.y) * s.windowExt.cy / s.viewportExt.cy + s.windowOrg.y;
    return POINT{RoundToInt(lx), RoundToInt(ly)};
}

// Factors for lengths and offsets, where the origins cancel out. They are negative when an axis is
// mirrored.
double DeviceScaleX(const DcState& s) { return double(s.viewportExt.cx) / s.windowExt.cx * s.scale; }
double DeviceScaleY(const DcState& s) { return double(s.viewportExt.cy) / s.windowExt.cy * s.scale; }

QRegion ScaleUp(const QRegion& region, int scale)
{
    if (scale == 1) return region;
    QRegion out;
    for (const QRect& r : region) out += QRect(r.left() * scale, r.top() * scale, r.width() * scale, r.height() * scale);
    return out;
}

// Rounds outwards, so a unit counts as soon as one of its pixels is in the region. Pixels 3 to 4
// at scale 2 give units 1 to 2, and a region made by ScaleUp comes back unchanged.
QRegion ScaleDown(const QRegion& region, int scale)
{
    if (scale == 1) return region;
    QRegion out;
    for (const QRect& r : region) {
        const int left = FloorDiv(r.left(), scale);
        const int top = FloorDiv(r.top(), scale);
        out += QRect(QPoint(left, top), QPoint(CeilDiv(r.right() + 1, scale) - 1, CeilDiv(r.bottom() + 1, scale) - 1));
    }
    return out;
}

QRect DeviceRect(const DcState& s, int left, int top, int right, int bottom)
{
    POINT a = ToDevice(s, left, top);
    POINT b = ToDevice(s, right, bottom);
    // A mirrored axis or reversed arguments swap the corners. The right and bottom edges are
    // exclusive while QRect stores the last pixel, hence the - 1; equal edges give an empty
    // rectangle.
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    return QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1));
}

// -------------------------------------------------------------------- clipper

Clipper::Clipper(const DcObj& dc)
{
    const Surface s = dc.GetSurface();
    bounds_ = QRect(0, 0, s.width, s.height);
    if (!dc.state.hasClip) return;
    // The clip is already in device pixels. Cutting it to the surface here means that ForEach
    // reports only pixels that exist.
    const QRegion region = dc.state.clip.intersected(bounds_);
    bounds_ = region.boundingRect();
    // With one rectangle the bounds are the exact clip. With none they are empty, and the range
    // tests in ForEach turn everything away.
    if (region.rectCount() <= 1) return;
    useBands_ = true;
    for (const QRect& r : region) {
        const int bottom = r.bottom() + 1;
        // QRegion lists its rectangles by top and then left, and those side by side share top and
        // bottom. A band can therefore be a slice of xs_, given by its first index and a count.
        if (bands_.empty() || bands_.back().top != r.top() || bands_.back().bottom != bottom) {
            bands_.push_back({r.top(), bottom, static_cast<int>(xs_.size()), 0});
        }
        xs_.emplace_back(r.left(), r.right() + 1);
        ++bands_.back().count;
    }
}

const Clipper::Band* Clipper::FindBand(int y) const
{
    // This finds the first band starting below y; the one before it is the only candidate. Between
    // bands 0 to 10 and 20 to 30, row 15 finds the first, fails y < bottom and answers null.
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.top; });
    if (it == bands_.begin()) return nullptr;
    --it;
    return y < it->bottom ? &*it : nullptr;
}

bool Clipper::Visible(int x, int y) const
{
    bool visible = false;
    ForEach(y, x, x + 1, [&](int, int) { visible = true; });
    return visible;
}

// ----------------------------------------------------------- raster operations

namespace {

// Indexed by mix mode - 1.
const Rop2Fn kRop2[16] = {
    [](uint32_t, uint32_t) -> uint32_t { return 0; },                  // R2_BLACK
    [](uint32_t p, uint32_t d) -> uint32_t { return ~(p | d); },        // R2_NOTMERGEPEN
    [](uint32_t p, uint32_t d) -> uint32_t { return ~p & d; },          // R2_MASKNOTPEN
    [](uint32_t p, uint32_t) -> uint32_t { return ~p; },                // R2_NOTCOPYPEN
    [](uint32_t p, uint32_t d) -> uint32_t { return p & ~d; },          // R2_MASKPENNOT
    [](uint32_t, uint32_t d) -> uint32_t { return ~d; },                // R2_NOT
    [](uint32_t p, uint32_t d) -> uint32_t { return p ^ d; },           // R2_XORPEN
    [](uint32_t p, uint32_t d) -> uint32_t { return ~(p & d); },        // R2_NOTMASKPEN
    [](uint32_t p, uint32_t d) -> uint32_t { return p & d; },           // R2_MASKPEN
    [](uint32_t p, uint32_t d) -> uint32_t { return ~(p ^ d); },        // R2_NOTXORPEN
    [](uint32_t, uint32_t d) -> uint32_t { return d; },                 // R2_NOP
    [](uint32_t p, uint32_t d) -> uint32_t { return ~p | d; },          // R2_MERGENOTPEN
    [](uint32_t p, uint32_t) -> uint32_t { return p; },                 // R2_COPYPEN
    [](uint32_t p, uint32_t d) -> uint32_t { return p | ~d; },          // R2_MERGEPENNOT
    [](uint32_t p, uint32_t d) -> uint32_t { return p | d; },           // R2_MERGEPEN
    [](uint32_t, uint32_t) -> uint32_t { return 0xFFFFFFFFu; },         // R2_WHITE
};

}  // namespace

Rop2Fn Rop2Function(int mode)
{
    // An unknown mode acts as R2_COPYPEN; plainCopy in PaintSpans makes the same choice and has to
    // change along with this.
    if (mode < R2_BLACK || mode > R2_WHITE) mode = R2_COPYPEN;
    return kRop2[mode - 1];
}

uint32_t Rop3(uint8_t code, uint32_t pattern, uint32_t source, uint32_t dest)
{
    // Bit i of the code is the result for pattern = bit 2 of i, source = bit 1,
    // destination = bit 0; evaluated for all 32 bits at once.
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        // Each set bit adds the positions where the three inputs have that combination. Code 0xCC
        // has bits 2, 3, 6 and 7, the ones with source set, so the result is the source itself.
        if (!((code >> i) & 1)) continue;
        result |= ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) & ((i & 1) ? dest : ~dest);
    }
    return result;
}

// ------------------------------------------------------------------- painting

namespace {

// x and y are positions in an 8 by 8 tile, already wrapped to 0..7. An unknown hatch sets no bit
// and shows background only.
bool HatchBit(ULONG_PTR hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x == 7 - y;
    default: return false;
    }
}

// The remainder of a negative value is negative, so n is added: Wrap(-1, 8) is (-1 + 8) % 8 = 7.
// Patterns thus tile evenly left of and above their origin.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

}  // namespace

bool Paint::Sample(int x, int y, uint32_t& word) const
{
    if (!brush || brush->style == BS_SOLID) {
        word = color;
        return true;
    }
    if (brush->style == BS_HATCHED) {
        if (HatchBit(brush->hatch, Wrap(x - origin.x, 8), Wrap(y - origin.y, 8))) {
            word = color;
            return true;
        }
        // word is left unset here, so the caller may use it only when the answer is true.
        if (!opaqueBk) return false;
        word = bk;
        return true;
    }
    const int px = Wrap(x - origin.x, brush->patternWidth);
    const int py = Wrap(y - origin.y, brush->patternHeight);
    const uint32_t v = brush->pattern[static_cast<size_t>(py) * brush->patternWidth + px];
    if (brush->monoPattern) {
        // In a one-bit pattern set bits take the background colour and clear bits the text colour.
        word = v ? bk : text;
    } else {
        // On a one-bit surface a coloured pattern turns white wherever it is not pure black; the
        // top byte does not count.
        word = mono ? ((v & 0xFFFFFF) ? 0xFFFFFFu : 0u) : v;
    }
    return true;
}

Paint ColorPaint(const DcObj& dc, COLORREF color, int rop2)
{
    const Surface s = dc.GetSurface();
    Paint p;
    p.color = SurfaceColor(s, color);
    p.rop2 = rop2;
    p.mono = s.mono;
    return p;
}

bool BrushPaint(const DcObj& dc, const BrushObj* brush, int rop2, Paint& out)
{
    if (!brush || brush->style == BS_NULL) return false;
    const Surface s = dc.GetSurface();
    COLORREF color = brush->color;
    // The stock brush is recognised by its address, as its colour lives in the context and not in
    // the brush.
    if (brush == Stock(DC_BRUSH)) color = dc.state.dcBrushColor;
    out = Paint();
    // Dropping a solid brush lets PaintSpans take its fast fill, which needs a null brush.
    out.brush = brush->style == BS_SOLID ? nullptr : brush;
    out.color = SurfaceColor(s, color);
    out.text = SurfaceColor(s, dc.state.textColor);
    out.bk = SurfaceColor(s, dc.state.bkColor);
    out.opaqueBk = dc.state.bkMode == OPAQUE;
    out.origin = dc.state.brushOrg;
    out.rop2 = rop2;
    out.mono = s.mono;
    // Sample wraps by these sizes, and zero would divide by zero. out has been written by now but
    // counts only when the answer is true.
    if (brush->style == BS_PATTERN && (brush->patternWidth <= 0 || brush->patternHeight <= 0)) return false;
    return true;
}

COLORREF PenColor(const DcObj& dc, const PenObj* pen)
{
    if (pen == Stock(DC_PEN)) return dc.state.dcPenColor;
    return pen ? pen->color : 0;
}

namespace {

// A long run of one word. Past a few kilobytes the words go straight to
// memory without first reading the lines they land in: a window's background
// at 4K is 33 MB that no cache holds, and reading it before writing it
// doubles what the fill moves.
void FillWords(uint32_t* p, int count, uint32_t word)
{
    if (count < 2048) {
        std::fill(p, p + count, word);
        return;
    }
    // The streaming store needs a 16-byte aligned address, so up to three single words go first.
    while (count > 0 && (reinterpret_cast<uintptr_t>(p) & 15) != 0) {
        *p++ = word;
        --count;
    }
    const __m128i v = _mm_set1_epi32(static_cast<int>(word));
    // Each turn writes 64 bytes. From an aligned start, 2050 words take 128 turns and leave 2 for
    // the plain fill below.
    for (; count >= 16; count -= 16, p += 16) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(p + 4), v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(p + 8), v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(p + 12), v);
    }
    std::fill(p, p + count, word);
    // Streaming stores are weakly ordered; the fence puts them ahead of any store that follows the
    // fill.
    _mm_sfence();
}

}  // namespace

void PaintSpans(const DcObj& dc, const Spans& spans, const Paint& paint)
{
    const Surface s = dc.GetSurface();
    if (!s.Valid() || spans.empty()) return;
    const Clipper clip(dc);
    const Rop2Fn fn = Rop2Function(paint.rop2);
    const bool plainCopy = !paint.brush && (paint.rop2 == R2_COPYPEN || paint.rop2 < R2_BLACK || paint.rop2 > R2_WHITE);
    // Inverting modes also flip the unused top byte. On a one-bit surface the mask clears it, so
    // white stays the single word 0x00FFFFFF.
    const uint32_t keep = s.mono ? 0x00FFFFFFu : 0xFFFFFFFFu;
    for (const Span& span : spans) {
        uint32_t* row = nullptr;
        clip.ForEach(span.y, span.x0, span.x1, [&](int a, int b) {
            // The row is fetched only once the clipper has accepted span.y, which until then may
            // lie outside the surface.
            if (!row) row = s.Row(span.y);
            if (plainCopy) {
                FillWords(row + a, b - a, paint.color);
                return;
            }
            for (int x = a; x < b; ++x) {
                uint32_t w;
                if (paint.Sample(x, span.y, w)) row[x] = fn(w, row[x]) & keep;
            }
        });
    }
}

void PaintPixels(const DcObj& dc, const std::vector<POINT>& pixels, const Paint& paint)
{
    // Neighbours along a row go as one span: a line across a window is one
    // fill, not thousands.
    Spans spans;
    spans.reserve(pixels.size());
    for (const POINT& p : pixels) {
        // Only pixels running left to right join up; others stay spans of one. A pixel listed
        // twice is painted twice, which shows under R2_XORPEN.
        if (!spans.empty() && spans.back().y == p.y && spans.back().x1 == p.x) {
            ++spans.back().x1;
        } else {
            spans.push_back({p.y, p.x, p.x + 1});
        }
    }
    PaintSpans(dc, spans, paint);
}

}  // namespace vsgdi
