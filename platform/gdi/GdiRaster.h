#pragma once
// The pixel core of the drawing layer: scan conversion into spans, the
// clip of a context, raster operations and the span painter. Everything is
// in device pixels.

#include "platform/gdi/GdiInternal.h"

#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace vsgdi {

struct Span {
    int y;
    int x0;  // first pixel
    int x1;  // one past the last pixel
};
using Spans = std::vector<Span>;

struct PtD {
    double x;
    double y;
};
using Poly = std::vector<PtD>;

// Scan conversion: pixel (x, y) belongs to the area when its centre
// (x + 0.5, y + 0.5) lies inside, so integer corners fill up to but not
// including the right and bottom edges. Spans come out row by row, left to
// right, limited to the given rectangle.
void ScanPolygons(const std::vector<Poly>& polygons, bool winding, const QRect& limit, Spans& out);

// Calls f(x, y, i) for the pixels of a one-pixel line from a to b without b,
// i counting pixels from a. Only pixels within the limit (grown by one) are
// visited, so a line of any length costs at most the limit's size.
template <class F>
void ForLinePixels(POINT a, POINT b, const QRect& limit, F&& f)
{
    const int64_t dx = std::llabs(int64_t(b.x) - a.x);
    const int64_t dy = std::llabs(int64_t(b.y) - a.y);
    const int sx = b.x >= a.x ? 1 : -1;
    const int sy = b.y >= a.y ? 1 : -1;
    const int64_t n = std::max(dx, dy);
    if (n == 0) return;
    // Along the major axis the index range that stays near the limit.
    const bool xMajor = dx >= dy;
    const int64_t start = xMajor ? a.x : a.y;
    const int step = xMajor ? sx : sy;
    const int64_t lo = (xMajor ? limit.left() : limit.top()) - 1;
    const int64_t hi = (xMajor ? limit.right() : limit.bottom()) + 1;
    int64_t i0 = step > 0 ? lo - start : start - hi;
    int64_t i1 = step > 0 ? hi - start : start - lo;
    i0 = std::max<int64_t>(i0, 0);
    i1 = std::min<int64_t>(i1, n - 1);
    if (i0 > i1) return;
    // The minor coordinate rounded half away from the start, which is what
    // the midpoint rule of an integer line gives: (2 i d + n) / 2n, kept as
    // quotient and remainder from pixel to pixel instead of divided anew.
    const int64_t d = xMajor ? dy : dx;
    const __int128 twoN = __int128(2) * n;
    const __int128 start0 = __int128(2) * i0 * d + n;
    int64_t minor = static_cast<int64_t>(start0 / twoN);
    __int128 rest = start0 % twoN;
    for (int64_t i = i0; i <= i1; ++i) {
        const int64_t x = xMajor ? a.x + sx * i : a.x + sx * minor;
        const int64_t y = xMajor ? a.y + sy * minor : a.y + sy * i;
        f(static_cast<int>(x), static_cast<int>(y), i);
        rest += 2 * d;  // d <= n, so at most one carry
        if (rest >= twoN) {
            rest -= twoN;
            ++minor;
        }
    }
}

// Mapping between logical units and device pixels (device units times the
// context's scale).
PtD ToDeviceD(const DcState& s, double x, double y);
POINT ToDevice(const DcState& s, int x, int y);
POINT ToLogical(const DcState& s, int x, int y);
double DeviceScaleX(const DcState& s);
double DeviceScaleY(const DcState& s);
// A logical rectangle in device units, normalised.
QRect DeviceRect(const DcState& s, int left, int top, int right, int bottom);

// The drawable area of a context: its surface clipped by the clip region.
class Clipper {
public:
    explicit Clipper(const DcObj& dc);
    const QRect& Bounds() const { return bounds_; }
    bool Visible(int x, int y) const;
    template <class F>
    void ForEach(int y, int x0, int x1, F&& f) const
    {
        if (y < bounds_.top() || y > bounds_.bottom()) return;
        x0 = std::max(x0, bounds_.left());
        x1 = std::min(x1, bounds_.right() + 1);
        if (x0 >= x1) return;
        if (!useBands_) {
            f(x0, x1);
            return;
        }
        const Band* band = FindBand(y);
        if (!band) return;
        for (int i = band->first; i < band->first + band->count; ++i) {
            const int a = std::max(x0, xs_[i].first);
            const int b = std::min(x1, xs_[i].second);
            if (a < b) f(a, b);
        }
    }

private:
    struct Band {
        int top;
        int bottom;  // exclusive
        int first;
        int count;
    };
    const Band* FindBand(int y) const;
    QRect bounds_;
    bool useBands_ = false;
    std::vector<Band> bands_;
    std::vector<std::pair<int, int>> xs_;
};

// Raster operations. A mix mode (R2_...) is a truth table over pen and
// destination; a ternary code over pattern, source and destination.
using Rop2Fn = uint32_t (*)(uint32_t pen, uint32_t dest);
Rop2Fn Rop2Function(int mode);
uint32_t Rop3(uint8_t code, uint32_t pattern, uint32_t source, uint32_t dest);

// What spans are painted with: a solid colour or a brush, through a mix mode.
struct Paint {
    const BrushObj* brush = nullptr;  // null: the solid colour below
    uint32_t color = 0;
    uint32_t text = 0;  // words for the bits of one-bit patterns
    uint32_t bk = 0;    // and for the background of hatches
    bool opaqueBk = true;
    POINT origin{0, 0};
    int rop2 = R2_COPYPEN;
    bool mono = false;
    // The word at device pixel (x, y); false where a transparent hatch
    // background leaves the pixel alone.
    bool Sample(int x, int y, uint32_t& word) const;
};

Paint ColorPaint(const DcObj& dc, COLORREF color, int rop2);
// A brush as the context paints it (the context brush resolves its colour).
// Answers false for a null brush.
bool BrushPaint(const DcObj& dc, const BrushObj* brush, int rop2, Paint& out);
// The colour a pen draws with (the context pen resolves its colour).
COLORREF PenColor(const DcObj& dc, const PenObj* pen);

void PaintSpans(const DcObj& dc, const Spans& spans, const Paint& paint);
void PaintPixels(const DcObj& dc, const std::vector<POINT>& pixels, const Paint& paint);

}  // namespace vsgdi
