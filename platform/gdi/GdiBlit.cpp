// Pixel transfer: bit-block transfers with ternary raster operations,
// stretching (nearest pixel or area average), DIB transfers and single
// pixels.

#include "platform/gdi/GdiDib.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/GdiRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace vsgdi;

namespace {

using Rop3Fn = uint32_t (*)(uint32_t p, uint32_t s, uint32_t d);

struct Rop3Entry {
    uint8_t code;
    Rop3Fn fn;
};

// The codes the program uses, spelled out; any other code goes through the
// general truth-table evaluation.
const Rop3Entry kRop3[] = {
    {0x00, [](uint32_t, uint32_t, uint32_t) -> uint32_t { return 0; }},
    {0x33, [](uint32_t, uint32_t s, uint32_t) -> uint32_t { return ~s; }},
    {0x55, [](uint32_t, uint32_t, uint32_t d) -> uint32_t { return ~d; }},
    {0x5A, [](uint32_t p, uint32_t, uint32_t d) -> uint32_t { return p ^ d; }},
    {0x66, [](uint32_t, uint32_t s, uint32_t d) -> uint32_t { return s ^ d; }},
    {0x88, [](uint32_t, uint32_t s, uint32_t d) -> uint32_t { return s & d; }},
    {0xA0, [](uint32_t p, uint32_t, uint32_t d) -> uint32_t { return p & d; }},
    {0xC0, [](uint32_t p, uint32_t s, uint32_t) -> uint32_t { return p & s; }},
    {0xCC, [](uint32_t, uint32_t s, uint32_t) -> uint32_t { return s; }},
    {0xEE, [](uint32_t, uint32_t s, uint32_t d) -> uint32_t { return s | d; }},
    {0xF0, [](uint32_t p, uint32_t, uint32_t) -> uint32_t { return p; }},
    {0xFA, [](uint32_t p, uint32_t, uint32_t d) -> uint32_t { return p | d; }},
    {0xFF, [](uint32_t, uint32_t, uint32_t) -> uint32_t { return 0xFFFFFFFFu; }},
};

Rop3Fn FindRop3(uint8_t code)
{
    for (const Rop3Entry& e : kRop3) {
        if (e.code == code) return e.fn;
    }
    return nullptr;
}

bool UsesSource(uint8_t rop) { return ((rop >> 2) ^ rop) & 0x33; }
bool UsesPattern(uint8_t rop) { return ((rop >> 4) ^ rop) & 0x0F; }

struct Source {
    Surface surface;
    COLORREF bkColor = 0xFFFFFF;  // of the source context: decides white on a one-bit target
};

// Source words in the target's format: one-bit sources take the target's
// text colour for black and its background colour for white; colour sources
// become white on a one-bit target where they equal the source background.
struct Converter {
    enum class Kind { None, MonoToColor, ColorToMono } kind = Kind::None;
    uint32_t text = 0;
    uint32_t bk = 0;
    uint32_t sourceBk = 0;
    uint32_t operator()(uint32_t v) const
    {
        switch (kind) {
        case Kind::None: return v;
        case Kind::MonoToColor: return (v & 0xFFFFFF) ? bk : text;
        case Kind::ColorToMono: return (v & 0xFFFFFF) == sourceBk ? 0xFFFFFFu : 0u;
        }
        return v;
    }
};

Converter MakeConverter(const DcObj& d, const Surface& target, const Source& src)
{
    Converter c;
    if (src.surface.mono && !target.mono) {
        c.kind = Converter::Kind::MonoToColor;
        c.text = ColorWord(d.state.textColor);
        c.bk = ColorWord(d.state.bkColor);
    } else if (!src.surface.mono && target.mono) {
        c.kind = Converter::Kind::ColorToMono;
        c.sourceBk = ColorWord(src.bkColor) & 0xFFFFFF;
    }
    return c;
}

// Maps target offsets 0 .. n - 1 of a stretched axis to source indices
// (nearest pixel); -1 where the source has no pixel.
std::vector<int> NearestIndices(int n, int srcStart, int srcLength, bool mirror, int srcLimit)
{
    std::vector<int> index(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int k = mirror ? n - 1 - i : i;
        const int64_t s = srcStart + (int64_t(2) * k + 1) * srcLength / (int64_t(2) * n);
        index[static_cast<size_t>(i)] = s >= 0 && s < srcLimit ? static_cast<int>(s) : -1;
    }
    return index;
}

struct Weight {
    int index;
    double weight;
};

// Area-average weights: target pixel i covers the source interval it maps
// onto; every source pixel inside counts with the length it shares.
std::vector<std::vector<Weight>> AreaWeights(int n, int srcStart, int srcLength, bool mirror, int srcLimit)
{
    std::vector<std::vector<Weight>> weights(static_cast<size_t>(n));
    const double scale = double(srcLength) / n;
    for (int i = 0; i < n; ++i) {
        const int k = mirror ? n - 1 - i : i;
        const double u0 = std::max(0.0, srcStart + k * scale);
        const double u1 = std::min(double(srcLimit), srcStart + (k + 1) * scale);
        for (int s = static_cast<int>(std::floor(u0)); s < u1; ++s) {
            const double w = std::min(u1, s + 1.0) - std::max(u0, double(s));
            if (w > 1e-12) weights[static_cast<size_t>(i)].push_back({s, w});
        }
    }
    return weights;
}

// A block of source words in the target's format for the visible part of a
// target rectangle, with the pixels that have a source.
struct Block {
    QRect area;  // device rectangle of the target it covers
    std::vector<uint32_t> words;
    std::vector<uint8_t> valid;
    uint32_t At(int x, int y, bool& ok) const
    {
        const size_t i = size_t(y - area.top()) * area.width() + (x - area.left());
        ok = valid[i] != 0;
        return words[i];
    }
};

void FillBlockNearest(Block& b, const Source& src, const Converter& conv, const QRect& target, int sx, int sy, int sw,
                      int sh, bool mirrorX, bool mirrorY)
{
    const std::vector<int> cols = NearestIndices(target.width(), sx, sw, mirrorX, src.surface.width);
    const std::vector<int> rows = NearestIndices(target.height(), sy, sh, mirrorY, src.surface.height);
    for (int y = b.area.top(); y <= b.area.bottom(); ++y) {
        const int sr = rows[static_cast<size_t>(y - target.top())];
        const uint32_t* srcRow = sr >= 0 ? src.surface.Row(sr) : nullptr;
        for (int x = b.area.left(); x <= b.area.right(); ++x) {
            const int sc = cols[static_cast<size_t>(x - target.left())];
            const size_t i = size_t(y - b.area.top()) * b.area.width() + (x - b.area.left());
            if (srcRow && sc >= 0) {
                b.words[i] = conv(srcRow[sc]);
                b.valid[i] = 1;
            }
        }
    }
}

void FillBlockAverage(Block& b, const Source& src, const Converter& conv, const QRect& target, int sx, int sy, int sw,
                      int sh, bool mirrorX, bool mirrorY)
{
    const auto cols = AreaWeights(target.width(), sx, sw, mirrorX, src.surface.width);
    const auto rows = AreaWeights(target.height(), sy, sh, mirrorY, src.surface.height);
    int c0 = src.surface.width;
    int c1 = -1;
    for (int x = b.area.left(); x <= b.area.right(); ++x) {
        for (const Weight& w : cols[static_cast<size_t>(x - target.left())]) {
            c0 = std::min(c0, w.index);
            c1 = std::max(c1, w.index);
        }
    }
    if (c1 < c0) return;
    std::vector<double> sums(size_t(c1 - c0 + 1) * 4);
    for (int y = b.area.top(); y <= b.area.bottom(); ++y) {
        const auto& rw = rows[static_cast<size_t>(y - target.top())];
        if (rw.empty()) continue;
        std::fill(sums.begin(), sums.end(), 0.0);
        double rowTotal = 0;
        for (const Weight& r : rw) {
            const uint32_t* srcRow = src.surface.Row(r.index);
            for (int c = c0; c <= c1; ++c) {
                const uint32_t v = conv(srcRow[c]);
                double* s = &sums[size_t(c - c0) * 4];
                for (int ch = 0; ch < 4; ++ch) s[ch] += r.weight * ((v >> (8 * ch)) & 0xFF);
            }
            rowTotal += r.weight;
        }
        for (int x = b.area.left(); x <= b.area.right(); ++x) {
            const auto& cw = cols[static_cast<size_t>(x - target.left())];
            if (cw.empty()) continue;
            double acc[4] = {0, 0, 0, 0};
            double total = 0;
            for (const Weight& c : cw) {
                const double* s = &sums[size_t(c.index - c0) * 4];
                for (int ch = 0; ch < 4; ++ch) acc[ch] += c.weight * s[ch];
                total += c.weight;
            }
            total *= rowTotal;
            uint32_t word = 0;
            for (int ch = 0; ch < 4; ++ch) {
                const int v = std::clamp(static_cast<int>(std::floor(acc[ch] / total + 0.5)), 0, 255);
                word |= uint32_t(v) << (8 * ch);
            }
            const size_t i = size_t(y - b.area.top()) * b.area.width() + (x - b.area.left());
            b.words[i] = word;
            b.valid[i] = 1;
        }
    }
}

bool Overlaps(const Surface& a, const Surface& b)
{
    const auto span = [](const Surface& s) {
        const uint8_t* first = s.row0;
        const uint8_t* last = s.row0 + ptrdiff_t(s.height - 1) * s.pitch;
        return std::make_pair(std::min(first, last), std::max(first, last) + ptrdiff_t(s.width) * 4);
    };
    const auto sa = span(a);
    const auto sb = span(b);
    return sa.first < sb.second && sb.first < sa.second;
}

// Unstretched copy straight from the source rows.
void CopyDirect(const DcObj& d, const Surface& target, const Clipper& clip, const QRect& area, const Source& src,
                int dx, int dy)
{
    const bool upward = Overlaps(target, src.surface) && dy > 0;
    for (int k = 0; k < area.height(); ++k) {
        const int y = upward ? area.bottom() - k : area.top() + k;
        const int sr = y - dy;
        if (sr < 0 || sr >= src.surface.height) continue;
        const uint32_t* srcRow = src.surface.Row(sr);
        uint32_t* row = target.Row(y);
        clip.ForEach(y, area.left(), area.right() + 1, [&](int a, int b) {
            a = std::max(a, dx);
            b = std::min(b, dx + src.surface.width);
            if (a < b) std::memmove(row + a, srcRow + (a - dx), size_t(b - a) * 4);
        });
    }
    (void)d;
}

// Target pixels a .. b - 1 of a row that shows each source word twice
// across, target pixel `first` being the first copy of in[0]. Four source
// words become eight target words at a time; `stream` stores them past the
// cache, for a target too large to stay in it.
void WidenTwice(uint32_t* row, int a, int b, int first, const uint32_t* in, uint32_t keep, bool stream)
{
    if (a >= b) return;
    if ((a - first) & 1) {
        row[a] = in[(a - first) >> 1] & keep;
        ++a;
    }
    const uint32_t* s = in + ((a - first) >> 1);
    uint32_t* d = row + a;
    int pairs = (b - a) >> 1;
#if defined(__SSE2__)
    // One pair first where that aligns the target to 16 bytes.
    if (pairs > 0 && (reinterpret_cast<uintptr_t>(d) & 15) == 8) {
        d[0] = d[1] = *s++ & keep;
        d += 2;
        --pairs;
    }
    const bool aligned = (reinterpret_cast<uintptr_t>(d) & 15) == 0;
    const __m128i mask = _mm_set1_epi32(static_cast<int>(keep));
    for (; pairs >= 4; pairs -= 4, s += 4, d += 8) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), mask);
        const __m128i low = _mm_unpacklo_epi32(v, v);
        const __m128i high = _mm_unpackhi_epi32(v, v);
        if (stream && aligned) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(d), low);
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + 4), high);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), high);
        }
    }
#endif
    for (; pairs > 0; --pairs, ++s, d += 2) d[0] = d[1] = *s & keep;
    if ((b - a) & 1) *d = *s & keep;
}

// Targets of more pixels than this are written past the cache when a
// picture is enlarged twice: a window's back image at a device pixel ratio
// of 2 is tens of megabytes, and reading each line of it into the cache
// before overwriting it doubled the memory traffic of the copy.
constexpr int64_t kStreamedPixels = int64_t(1) << 20;

// Stretched copy of the nearest source pixels straight into the target rows:
// no block of the whole target in between, which at a device pixel ratio of
// 2 is four times the source's size. A picture of one pixel per unit shown
// on a window of two pixels per unit (each source pixel twice across, all of
// them inside the source) skips the index table across.
void StretchNearestDirect(const Surface& target, const Clipper& clip, const QRect& area, const QRect& targetRect,
                          const Source& src, int sx, int sy, int sw, int sh, bool mirrorX, bool mirrorY)
{
    const std::vector<int> cols = NearestIndices(targetRect.width(), sx, sw, mirrorX, src.surface.width);
    const std::vector<int> rows = NearestIndices(targetRect.height(), sy, sh, mirrorY, src.surface.height);
    const uint32_t keep = target.mono ? 0x00FFFFFFu : 0xFFFFFFFFu;
    // A damaged metafile may ask for any source width: compare without overflow.
    const bool twiceAcross = !mirrorX && int64_t(targetRect.width()) == 2 * int64_t(sw) && sx >= 0 &&
                             int64_t(sx) + sw <= src.surface.width;
    const bool stream = twiceAcross && int64_t(area.width()) * area.height() >= kStreamedPixels;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int sr = rows[static_cast<size_t>(y - targetRect.top())];
        if (sr < 0) continue;
        const uint32_t* srcRow = src.surface.Row(sr);
        uint32_t* row = target.Row(y);
        const int* col = cols.data() - targetRect.left();
        clip.ForEach(y, area.left(), area.right() + 1, [&](int a, int b) {
            if (twiceAcross) {
                WidenTwice(row, a, b, targetRect.left(), srcRow + sx, keep, stream);
                return;
            }
            for (int px = a; px < b; ++px) {
                if (col[px] >= 0) row[px] = srcRow[col[px]] & keep;
            }
        });
    }
#if defined(__SSE2__)
    if (stream) _mm_sfence();
#endif
}

// The one transfer behind every blit. Rectangles are device units; negative
// sizes mirror.
bool Transfer(const DcObj& d, int x, int y, int w, int h, const Source* src, int sx, int sy, int sw, int sh,
              uint8_t rop)
{
    const Surface target = d.GetSurface();
    if (!target.Valid()) return false;
    const bool needSource = UsesSource(rop);
    if (needSource && (!src || !src->surface.Valid())) return false;
    const bool mirrorX = (w < 0) != (sw < 0);
    const bool mirrorY = (h < 0) != (sh < 0);
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    if (sw < 0) { sx += sw; sw = -sw; }
    if (sh < 0) { sy += sh; sh = -sh; }
    if (w == 0 || h == 0) return true;
    const QRect targetRect(x, y, w, h);
    const Clipper clip(d);
    const QRect area = targetRect.intersected(clip.Bounds());
    if (area.isEmpty()) return true;

    Paint pattern;
    const bool needPattern = UsesPattern(rop);
    if (needPattern && !BrushPaint(d, d.state.brush, R2_COPYPEN, pattern)) return true;
    pattern.opaqueBk = true;

    const bool stretched = needSource && (sw != w || sh != h || mirrorX || mirrorY);
    Converter conv;
    if (needSource) conv = MakeConverter(d, target, *src);

    if (needSource && !stretched && rop == 0xCC && conv.kind == Converter::Kind::None) {
        CopyDirect(d, target, clip, area, *src, x - sx, y - sy);
        return true;
    }

    if (needSource && stretched && rop == 0xCC && conv.kind == Converter::Kind::None &&
        d.state.stretchMode != HALFTONE && !Overlaps(target, src->surface)) {
        StretchNearestDirect(target, clip, area, targetRect, *src, sx, sy, sw, sh, mirrorX, mirrorY);
        return true;
    }

    Block block;
    if (needSource) {
        if (sw == 0 || sh == 0) return true;
        block.area = area;
        block.words.assign(size_t(area.width()) * area.height(), 0);
        block.valid.assign(block.words.size(), 0);
        const bool average = stretched && d.state.stretchMode == HALFTONE;
        if (average) {
            FillBlockAverage(block, *src, conv, targetRect, sx, sy, sw, sh, mirrorX, mirrorY);
        } else {
            FillBlockNearest(block, *src, conv, targetRect, sx, sy, sw, sh, mirrorX, mirrorY);
        }
    }

    const Rop3Fn fast = FindRop3(rop);
    const uint32_t keep = target.mono ? 0x00FFFFFFu : 0xFFFFFFFFu;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        uint32_t* line = target.Row(row);
        clip.ForEach(row, area.left(), area.right() + 1, [&](int a, int b) {
            for (int px = a; px < b; ++px) {
                uint32_t s = 0;
                if (needSource) {
                    bool ok;
                    s = block.At(px, row, ok);
                    if (!ok) continue;
                }
                uint32_t p = 0;
                if (needPattern) pattern.Sample(px, row, p);
                const uint32_t dv = line[px];
                line[px] = (fast ? fast(p, s, dv) : Rop3(rop, p, s, dv)) & keep;
            }
        });
    }
    return true;
}

uint8_t RopCode(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }

// A logical rectangle (x, y, w, h) of a context as device corner and size.
void DeviceBox(const DcState& s, int x, int y, int w, int h, int& dx, int& dy, int& dw, int& dh)
{
    const POINT a = ToDevice(s, x, y);
    const POINT b = ToDevice(s, x + w, y + h);
    dx = a.x;
    dy = a.y;
    dw = b.x - a.x;
    dh = b.y - a.y;
}

// A DIB's pixels as a top-down source. 32-bit layouts are read in place;
// others are converted row by row into the holder.
bool DibSource(const DibLayout& layout, const void* bits, std::vector<uint32_t>& holder, Source& out)
{
    const uint8_t* base = static_cast<const uint8_t*>(bits);
    Surface& s = out.surface;
    s.width = layout.width;
    s.height = layout.height;
    if (layout.bitCount == 32 && layout.masks[0] == 0xFF0000 && layout.masks[1] == 0xFF00 &&
        layout.masks[2] == 0xFF) {
        uint8_t* first = const_cast<uint8_t*>(base);  // only ever read
        s.row0 = layout.bottomUp ? first + ptrdiff_t(layout.stride) * (layout.height - 1) : first;
        s.pitch = layout.bottomUp ? -ptrdiff_t(layout.stride) : ptrdiff_t(layout.stride);
        return true;
    }
    holder.resize(size_t(layout.width) * layout.height);
    for (int y = 0; y < layout.height; ++y) {
        const int stored = layout.bottomUp ? layout.height - 1 - y : y;
        DecodeDibRow(layout, base + layout.stride * stored, 0, layout.width, &holder[size_t(y) * layout.width]);
    }
    s.row0 = reinterpret_cast<uint8_t*>(holder.data());
    s.pitch = ptrdiff_t(layout.width) * 4;
    return true;
}

}  // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop)
{
    DcObj* d = LookupDc(dest);
    if (!d) return FALSE;
    const uint8_t code = RopCode(rop);
    int dx, dy, dw, dh;
    DeviceBox(d->state, x, y, width, height, dx, dy, dw, dh);
    if (!UsesSource(code)) return Transfer(*d, dx, dy, dw, dh, nullptr, 0, 0, dw, dh, code) ? TRUE : FALSE;
    DcObj* s = LookupDc(source);
    if (!s) return FALSE;
    Source src{s->GetSurface(), s->state.bkColor};
    int ssx, ssy, ssw, ssh;
    const int ks = s->state.scale;
    const int kd = d->state.scale;
    if (ks <= kd || ks % kd != 0) {
        DeviceBox(s->state, sx, sy, sw, sh, ssx, ssy, ssw, ssh);
        return Transfer(*d, dx, dy, dw, dh, &src, ssx, ssy, ssw, ssh, code) ? TRUE : FALSE;
    }
    // A source of more pixels per unit (a window's back image into a bitmap)
    // is read at the target's scale, each unit by its first pixel, where a
    // one-pixel line lies; the copy then matches what the target would have
    // drawn itself.
    DcState coarse = s->state;
    coarse.scale = kd;
    DeviceBox(coarse, sx, sy, sw, sh, ssx, ssy, ssw, ssh);
    const int f = ks / kd;
    const QRect box = QRect(QPoint(std::min(ssx, ssx + ssw), std::min(ssy, ssy + ssh)), QSize(std::abs(ssw), std::abs(ssh)))
                          .intersected(QRect(0, 0, src.surface.width / f, src.surface.height / f));
    std::vector<uint32_t> holder(size_t(std::max(box.width(), 1)) * size_t(std::max(box.height(), 1)));
    for (int y = 0; y < box.height(); ++y) {
        const uint32_t* row = src.surface.Row((box.top() + y) * f);
        for (int x = 0; x < box.width(); ++x) holder[size_t(y) * box.width() + x] = row[(box.left() + x) * f];
    }
    Source coarseSrc{src.surface, src.bkColor};
    coarseSrc.surface.row0 = reinterpret_cast<uint8_t*>(holder.data());
    coarseSrc.surface.pitch = ptrdiff_t(std::max(box.width(), 1)) * 4;
    coarseSrc.surface.width = std::max(box.width(), 1);
    coarseSrc.surface.height = std::max(box.height(), 1);
    if (box.isEmpty()) coarseSrc.surface.row0 = nullptr;
    if (!coarseSrc.surface.row0) return Transfer(*d, dx, dy, dw, dh, nullptr, 0, 0, dw, dh, code) ? TRUE : FALSE;
    return Transfer(*d, dx, dy, dw, dh, &coarseSrc, ssx - box.left(), ssy - box.top(), ssw, ssh, code) ? TRUE : FALSE;
}

// Equal sizes in logical units; with different mappings the contexts'
// device sizes differ and the copy stretches.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop)
{
    return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    DcObj* d = LookupDc(dc);
    const uint8_t code = RopCode(rop);
    if (!d || UsesSource(code)) return FALSE;
    int dx, dy, dw, dh;
    DeviceBox(d->state, x, y, width, height, dx, dy, dw, dh);
    return Transfer(*d, dx, dy, dw, dh, nullptr, 0, 0, dw, dh, code) ? TRUE : FALSE;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    DcObj* d = LookupDc(dc);
    DibLayout layout;
    if (!d || !bits || !ReadDibLayout(info, usage, layout)) return 0;
    if (width > UINT32_C(0x7FFFFFFF) || height > UINT32_C(0x7FFFFFFF)) return 0;
    // The caller's memory holds scan lines startScan .. startScan + scanLines - 1.
    const int first = static_cast<int>(std::min<UINT>(startScan, INT32_MAX));
    const int available = static_cast<int>(std::min<int64_t>(int64_t(scanLines), int64_t(layout.height) - first));
    if (available <= 0) return 0;
    DibLayout part = layout;
    part.height = available;
    std::vector<uint32_t> holder;
    Source src;
    DibSource(part, bits, holder, src);
    // Source rows counted in the part from the top.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int64_t top64 = layout.bottomUp ? int64_t(first) + available - (int64_t(sy) + h) : int64_t(sy) - first;
    if (top64 < INT32_MIN || top64 > INT32_MAX) return 0;
    const int top = static_cast<int>(top64);
    const POINT at = ToDevice(d->state, x, y);
    // One source pixel per device unit, whatever the target's scale.
    const int k = d->state.scale;
    if (int64_t(w) * k > INT32_MAX || int64_t(h) * k > INT32_MAX) return 0;
    if (!Transfer(*d, at.x, at.y, w * k, h * k, &src, sx, top, w, h, RopCode(SRCCOPY))) return 0;
    return available;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DcObj* d = LookupDc(dc);
    DibLayout layout;
    if (!d || !bits || !ReadDibLayout(info, usage, layout)) return 0;
    std::vector<uint32_t> holder;
    Source src;
    DibSource(layout, bits, holder, src);
    // For a bottom-up image the source y counts from the bottom row. A
    // metafile's source box can lie anywhere; one past int's range shows nothing.
    const int64_t top64 = layout.bottomUp ? int64_t(layout.height) - (int64_t(sy) + sh) : sy;
    if (top64 < INT32_MIN || top64 > INT32_MAX) return 0;
    const int top = static_cast<int>(top64);
    int dx, dy, dw, dh;
    DeviceBox(d->state, x, y, width, height, dx, dy, dw, dh);
    if (!Transfer(*d, dx, dy, dw, dh, &src, sx, top, sw, sh, RopCode(rop))) return 0;
    return std::abs(sh);
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    DcObj* d = LookupDc(dc);
    if (!d) return CLR_INVALID;
    const POINT p = ToDevice(d->state, x, y);
    const Surface s = d->GetSurface();
    if (!s.Valid() || !Clipper(*d).Visible(p.x, p.y)) return CLR_INVALID;
    return WordColor(s.Row(p.y)[p.x]) & 0xFFFFFF;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    DcObj* d = LookupDc(dc);
    if (!d) return CLR_INVALID;
    const POINT p = ToDevice(d->state, x, y);
    const Surface s = d->GetSurface();
    if (!s.Valid() || !Clipper(*d).Visible(p.x, p.y)) return CLR_INVALID;
    const uint32_t word = SurfaceColor(s, color);
    // The whole device unit: a point set at a scale of 2 is 2 x 2 pixels.
    const Clipper clip(*d);
    for (int y = p.y; y < p.y + d->state.scale && y < s.height; ++y) {
        clip.ForEach(y, p.x, p.x + d->state.scale, [&](int a, int b) { std::fill(s.Row(y) + a, s.Row(y) + b, word); });
    }
    return WordColor(word);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }
