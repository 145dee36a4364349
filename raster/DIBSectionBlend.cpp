// Combining two pictures: blend modes with the over operator or a plain
// alpha mix, screen blends, alpha subtraction, and the same arithmetic
// against what a device context already shows.

#include "platform/framework/WorkerPool.h"
#include "platform/gdi/GdiSurface.h"
#include "raster/AlphaMix.h"
#include "raster/BlendModes.h"
#include "raster/DIBSection.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr int kPixelBytes = 4;
constexpr int kAlpha = 3;
// Pixels fainter than this stay out of half-transparent drags.
constexpr int kHalfBlendMinAlpha = 40;

struct Span {
    int x0, x1, y0, y1; // ends exclusive
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The part of a target of width × height that a source of sourceWidth ×
// sourceHeight placed at (x, y) covers. 64-bit so that far placements
// cannot wrap.
Span Covered(int width, int height, int sourceWidth, int sourceHeight, int64_t x, int64_t y)
{
    Span s;
    s.x0 = static_cast<int>(std::clamp<int64_t>(x, 0, width));
    s.x1 = static_cast<int>(std::clamp<int64_t>(x + sourceWidth, 0, width));
    s.y0 = static_cast<int>(std::clamp<int64_t>(y, 0, height));
    s.y1 = static_cast<int>(std::clamp<int64_t>(y + sourceHeight, 0, height));
    return s;
}

// Calls row(targetPixels, sourcePixels, count) for each row of the overlap
// of a source placed at (x, y) on the target: in bands on the worker pool
// when the two images are apart (each row then depends on its own pixels
// alone), in order when they are one.
template <class RowFunction>
void ForEachOverlapRow(CDIBSection& target, const CDIBSection& source, int64_t x, int64_t y, RowFunction row)
{
    const int width = target.GetWidth(), sourceWidth = source.GetWidth();
    const Span s = Covered(width, target.GetHeight(), sourceWidth, source.GetHeight(), x, y);
    if (s.Empty()) return;
    auto rows = [&](size_t first, size_t last) {
        for (int j = s.y0 + int(first); j < s.y0 + int(last); ++j) {
            BYTE* t = target.GetBits() + (static_cast<size_t>(j) * width + s.x0) * kPixelBytes;
            const size_t sourceRow = static_cast<size_t>(j - y), sourceColumn = static_cast<size_t>(s.x0 - x);
            const BYTE* from = source.GetBits() + (sourceRow * sourceWidth + sourceColumn) * kPixelBytes;
            row(t, from, s.x1 - s.x0);
        }
    };
    const size_t count = size_t(s.y1 - s.y0);
    if (&target == &source || target.GetBits() == source.GetBits()) {
        rows(0, count);
        return;
    }
    CWorkerPool::Shared().ForBands(count, CWorkerPool::RowsPerBand(size_t(s.x1 - s.x0) * kPixelBytes), rows);
}

// The three colour bytes of one pixel. Spelt out: std::copy of three bytes
// became a call to memmove per pixel, which cost more than the blending.
inline void CopyColour(const BYTE* from, BYTE* to)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// Puts the mode colours of a source placed at (x, y) into the overlap: a
// transparent source pixel leaves the target's, an opaque one replaces it
// (alpha 255), and every other one goes to partial(target, modeColour, alpha).
template <class Partial>
void BlendByMode(CDIBSection& target, const CDIBSection& source, int x, int y, int mode, Partial partial)
{
    ForEachOverlapRow(target, source, x, y, [&](BYTE* d, const BYTE* s, int count) {
        thread_local std::vector<BYTE> modeColours;  // each thread its own row of them
        SizeWorkBuffer(modeColours, static_cast<size_t>(count) * kPixelBytes);
        BYTE* r = modeColours.data();
        BlendModeColours(mode, s, d, r, count);
        for (int i = 0; i < count; ++i, d += kPixelBytes, s += kPixelBytes, r += kPixelBytes) {
            const int a = s[kAlpha];
            if (a == 0) continue;
            if (a == 255) {
                CopyColour(r, d);
                d[kAlpha] = 255;
                continue;
            }
            partial(d, r, a);
        }
    });
}

// The part of a picture of width x height at (x, y) that the dc can show:
// within its clip box where logical units are its pixels one for one, the
// whole picture otherwise. Far placements are clamped, never wrapped.
CRect ShownPart(CDC& dc, int x, int y, int width, int height)
{
    const auto clamped = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
    CRect part(x, y, clamped(int64_t(x) + width), clamped(int64_t(y) + height));
    CRect box;
    if (dc.GetMapMode() != MM_TEXT || VsGetDCScale(dc.GetSafeHdc()) != 1 || dc.GetClipBox(&box) == ERROR) return part;
    CRect shown;
    shown.IntersectRect(&part, &box);
    return shown;
}

bool HasPixels(const CDIBSection* image)
{
    return image && !image->IsEmpty();
}

// Source bytes weakened by a screen factor below 1.
void ScreenWeights(double factor, BYTE weights[256])
{
    for (int s = 0; s < 256; ++s) {
        const double weak = s * factor;
        weights[s] = static_cast<BYTE>(!(factor < 1.0) ? s : weak <= 0 ? 0 : static_cast<int>(weak));
    }
}

BYTE Screen(int destination, int source)
{
    return static_cast<BYTE>(255 - (255 - destination) * (255 - source) / 255);
}

// A picture blended onto a dc at (x, y) in a mixing mode.
struct BlendedPicture {
    const BYTE* pixels;  // bottom row first
    int width, height;
    int x, y;
    int mode;
};

// Mixes the picture into the pixels under the part of the dc it covers: row
// j of the part, counted from its bottom, lies at bottomRow + j * step. Only
// the colour bytes change.
void BlendRowsOnto(const BlendedPicture& p, const CRect& part, BYTE* bottomRow, std::ptrdiff_t step)
{
    const size_t width = static_cast<size_t>(part.Width());
    const size_t rowBytes = width * kPixelBytes;
    const size_t column = static_cast<size_t>(part.left - p.x);
    // The part's bottom row is this row of the picture.
    const size_t firstRow = static_cast<size_t>(p.height - (part.bottom - p.y));
    // Normal mixing takes the source colours as they are: no copy of them.
    const bool plain = p.mode < MODE_MULTIPLY || p.mode > MODE_COLORIZE;
    auto rows = [&](size_t first, size_t last) {
        thread_local std::vector<BYTE> modeColours;  // each thread its own row of them
        if (!plain) SizeWorkBuffer(modeColours, rowBytes);
        for (size_t j = first; j < last; ++j) {
            const BYTE* s = p.pixels + ((firstRow + j) * static_cast<size_t>(p.width) + column) * kPixelBytes;
            BYTE* d = bottomRow + std::ptrdiff_t(j) * step;
            const BYTE* r = s;
            if (!plain) {
                BlendModeColours(p.mode, s, d, modeColours.data(), static_cast<int>(width));
                r = modeColours.data();
            }
            MixByAlpha(s, r, d, width);
        }
    };
    // A plain mix runs at vector speed: a band smaller than this takes less
    // time than waking a pool thread for it, so a shape of a few hundred
    // pixels blends on the calling thread alone.
    constexpr size_t kPlainBandBytes = size_t(1) << 20;
    const size_t band = plain ? std::max<size_t>(1, kPlainBandBytes / rowBytes) : CWorkerPool::RowsPerBand(rowBytes);
    CWorkerPool::Shared().ForBands(static_cast<size_t>(part.Height()), band, rows);
}

// Whether rows laid out as BlendRowsOnto reads them share bytes with a picture.
bool SharesMemory(const BYTE* bottomRow, std::ptrdiff_t step, const CRect& part, const BYTE* pixels, size_t bytes)
{
    const BYTE* last = bottomRow + std::ptrdiff_t(part.Height() - 1) * step;
    const auto low = reinterpret_cast<std::uintptr_t>(std::min(bottomRow, last));
    const auto high = reinterpret_cast<std::uintptr_t>(std::max(bottomRow, last)) + size_t(part.Width()) * kPixelBytes;
    const auto begin = reinterpret_cast<std::uintptr_t>(pixels);
    return low < begin + bytes && begin < high;
}

} // namespace

void CDIBSection::BlendFrom(const CDIBSection* source, int x, int y, int mode)
{
    if (m_empty || !HasPixels(source)) return;
    BlendByMode(*this, *source, x, y, mode, [](BYTE* d, const BYTE* r, int a) {
        const double as = a / 255.0, ad = d[kAlpha] / 255.0;
        const double ao = (1 - as) * ad + as;
        if (!(ao > 0)) return;
        for (int c = 0; c < 3; ++c) d[c] = static_cast<BYTE>((d[c] * ad * (1 - as) + r[c] * as) / ao);
        d[kAlpha] = static_cast<BYTE>(std::min(ao * 255.0, 255.0));
    });
}

void CDIBSection::BlendFromFast(const CDIBSection* source, int x, int y, int mode)
{
    if (m_empty || !HasPixels(source)) return;
    BlendByMode(*this, *source, x, y, mode, [](BYTE* d, const BYTE* r, int a) {
        // Everything scaled by 255 × 255: the result alpha and the two weights.
        const int ad = d[kAlpha];
        const int below = ad * (255 - a);
        const int total = a * 255 + below;
        if (total == 0) return;
        for (int c = 0; c < 3; ++c) d[c] = static_cast<BYTE>((d[c] * below + r[c] * a * 255) / total);
        d[kAlpha] = static_cast<BYTE>(std::min(total / 255, 255));
    });
}

void CDIBSection::MixFrom(const CDIBSection* source, int x, int y, int mode)
{
    if (m_empty || !HasPixels(source)) return;
    BlendByMode(*this, *source, x, y, mode, [](BYTE* d, const BYTE* r, int a) {
        for (int c = 0; c < 3; ++c) d[c] = static_cast<BYTE>(((255 - a) * d[c] + a * r[c]) >> 8);
        d[kAlpha] = static_cast<BYTE>(std::min(255, d[kAlpha] + a));
    });
}

void CDIBSection::SubtractAlpha(const CDIBSection* source, int x, int y)
{
    if (m_empty || !HasPixels(source)) return;
    ForEachOverlapRow(*this, *source, x, y, [](BYTE* d, const BYTE* s, int count) {
        for (int i = 0; i < count; ++i, d += kPixelBytes, s += kPixelBytes)
            d[kAlpha] = static_cast<BYTE>(std::max(d[kAlpha] - s[kAlpha], 0));
    });
}

void CDIBSection::ScreenFrom(const CDIBSection* source, int x, int y, double factor)
{
    if (m_empty || !HasPixels(source)) return;
    BYTE weights[256];
    ScreenWeights(factor, weights);
    // This image's pixel (i, j) meets source pixel (i + x, j + y): the
    // source lies at (-x, -y) over this image.
    ForEachOverlapRow(*this, *source, -int64_t(x), -int64_t(y), [&](BYTE* d, const BYTE* s, int count) {
        for (int i = 0; i < count; ++i, d += kPixelBytes, s += kPixelBytes)
            for (int c = 0; c < 3; ++c) d[c] = Screen(d[c], weights[s[c]]);
    });
}

void CDIBSection::DrawBlended(CDC* dc, int x, int y, int mode) const
{
    if (m_empty || !dc) return;
    // Only the part the dc shows is blended: a large picture reaching far
    // past the canvas costs its visible pixels alone.
    const CRect part = ShownPart(*dc, x, y, m_width, m_height);
    if (part.IsRectEmpty()) return;
    const BlendedPicture picture{m_pixels, m_width, m_height, x, y, mode};
    // Straight onto the dc's own pixels where it has them: copying what lies
    // under the picture out and back in cost more than the blend itself.
    RECT reach = part;
    BYTE* topLeft = nullptr;
    std::ptrdiff_t pitch = 0;
    if (VsGetDCPixels(dc->GetSafeHdc(), &reach, &topLeft, &pitch)) {
        const CRect onto(reach);
        if (onto.IsRectEmpty()) return;
        BYTE* bottomRow = topLeft + std::ptrdiff_t(onto.Height() - 1) * pitch;
        if (!SharesMemory(bottomRow, -pitch, onto, m_pixels, ByteCount())) {
            BlendRowsOnto(picture, onto, bottomRow, -pitch);
            return;
        }
    }
    CDIBSection under;
    under.CaptureFromDC(dc, part.left, part.top, part.Width(), part.Height());
    if (under.IsEmpty()) return;
    // Bottom row first, as every picture keeps its rows.
    BlendRowsOnto(picture, part, under.GetBits(), std::ptrdiff_t(part.Width()) * kPixelBytes);
    under.Draw(dc, part.left, part.top);
}

void CDIBSection::DrawScreenBlended(CDC* dc, int x, int y, double factor) const
{
    if (m_empty || !dc) return;
    CDIBSection under;
    under.CaptureFromDC(dc, x, y, m_width, m_height);
    if (under.IsEmpty()) return;
    under.ScreenFrom(this, 0, 0, factor);
    under.Draw(dc, x, y);
}

void CDIBSection::DrawHalfBlended(CDC* dc, int x, int y) const
{
    if (m_empty || !dc) return;
    CDIBSection under;
    under.CaptureFromDC(dc, x, y, m_width, m_height);
    if (under.IsEmpty()) return;
    const size_t count = static_cast<size_t>(m_width) * m_height;
    BYTE* d = under.GetBits();
    const BYTE* s = m_pixels;
    for (size_t i = 0; i < count; ++i, d += kPixelBytes, s += kPixelBytes)
        if (s[kAlpha] >= kHalfBlendMinAlpha)
            for (int c = 0; c < 3; ++c) d[c] = static_cast<BYTE>((d[c] + s[c]) >> 1);
    under.Draw(dc, x, y);
}

void CDIBSection::DrawHalfBlendedClipped(CDC* dc, int x, int y, int w, int h, int imageX, int imageY) const
{
    if (m_empty || !dc) return;
    // In the dc's coordinates, rows counted downward.
    const int64_t left = std::max<int64_t>(imageX, x), right = std::min<int64_t>(int64_t(imageX) + m_width, int64_t(x) + w);
    const int64_t top = std::max<int64_t>(imageY, y), bottom = std::min<int64_t>(int64_t(imageY) + m_height, int64_t(y) + h);
    if (right - left < 1 || bottom - top < 1) return;
    CDIBSection under;
    under.CaptureFromDC(dc, x, y, w, h);
    if (under.IsEmpty()) return;
    for (int64_t py = top; py < bottom; ++py) {
        // Both images keep their bottom row first.
        const size_t underRow = static_cast<size_t>(h - 1 - (py - y));
        const size_t imageRow = static_cast<size_t>(m_height - 1 - (py - imageY));
        BYTE* d = under.GetBits() + (underRow * w + static_cast<size_t>(left - x)) * kPixelBytes;
        const BYTE* s = m_pixels + (imageRow * m_width + static_cast<size_t>(left - imageX)) * kPixelBytes;
        for (int64_t px = left; px < right; ++px, d += kPixelBytes, s += kPixelBytes)
            for (int c = 0; c < 3; ++c) d[c] = static_cast<BYTE>((d[c] + s[c]) >> 1);
    }
    under.Draw(dc, x, y);
}
