/*
 * Turns a full-size frame into the small R, G, B picture a preview shows, and passes the newest
 * such picture between threads. MakeAnimPreview picks a whole-number factor, ReducedRgb averages
 * blocks of that size, and an area resize covers what remains. CAnimPreviewHandOver numbers frames
 * with NextOrder, tells a maker through IsDue whether the work is worth doing, and holds one
 * picture from Offer until Take or Drop. One mutex guards its counters and pixels.
 */
#include "animation/AnimPreviewHandOver.h"

#include "platform/framework/WorkerPool.h"
#include "platform/imaging/ImagingKit.h"
#include "raster/DIBSection.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr BYTE kCheckerLight = 0xFF, kCheckerDark = 0xCC;

// Opaque rows y = first .. last - 1 of the reduction by F: each output pixel
// the rounded mean of its F × F block. The block's rows are summed first, a
// whole row at a time, which the compiler turns into vector adds.
template <int F>
void ReduceOpaqueRows(const CDIBSection& frame, int outW, size_t first, size_t last, BYTE* rgb)
{
    const int h = frame.GetHeight();
    const size_t stride = size_t(frame.GetWidth()) * 4;
    const size_t used = size_t(outW) * F * 4;
    constexpr unsigned a = 255u * F * F;
    // 16 bits are enough: at the largest factor, 8 rows of 255 make 2040. Each call has sums of
    // its own, so bands running at once do not share them.
    std::vector<uint16_t> sums(used);
    for (size_t y = first; y < last; ++y) {
        // The bits are bottom-up: output row 0 starts at source row h - 1, and the further rows of
        // its block lie at lower addresses.
        const BYTE* top = frame.GetBits() + size_t(h - 1 - int(y) * F) * stride;
        for (size_t i = 0; i < used; ++i) sums[i] = top[i];
        for (int dy = 1; dy < F; ++dy) {
            const BYTE* row = top - size_t(dy) * stride;
            for (size_t i = 0; i < used; ++i) sums[i] = uint16_t(sums[i] + row[i]);
        }
        BYTE* out = rgb + y * size_t(outW) * 3;
        const uint16_t* in = sums.data();
        for (int x = 0; x < outW; ++x, out += 3) {
            unsigned b = 0, g = 0, r = 0;
            for (int dx = 0; dx < F; ++dx, in += 4) b += in[0], g += in[1], r += in[2];
            // This is sum / F² rounded to nearest, the same result as the plain loop in
            // ReducedRgb: at F = 2 a sum of 42 gives (10710 + 510) / 1020 = 11.
            out[0] = BYTE((r * 255u + a / 2) / a), out[1] = BYTE((g * 255u + a / 2) / a);
            out[2] = BYTE((b * 255u + a / 2) / a);
        }
    }
}

using OpaqueRows = void (*)(const CDIBSection&, int, size_t, size_t, BYTE*);

OpaqueRows OpaqueRowsOf(int factor)
{
    // As a template argument the factor fixes the loop lengths at compile time. Factor 1 and
    // factors above 8 get nullptr and go through the general loop of ReducedRgb.
    switch (factor) {
    case 2: return ReduceOpaqueRows<2>;
    case 3: return ReduceOpaqueRows<3>;
    case 4: return ReduceOpaqueRows<4>;
    case 5: return ReduceOpaqueRows<5>;
    case 6: return ReduceOpaqueRows<6>;
    case 7: return ReduceOpaqueRows<7>;
    case 8: return ReduceOpaqueRows<8>;
    default: return nullptr;
    }
}

// The frame as top-down R, G, B over the checkerboard (cell 0: opaque),
// reduced by a whole factor: each output pixel is the mean of a factor ×
// factor block, its colour weighted by alpha.
std::vector<BYTE> ReducedRgb(const CDIBSection& frame, int factor, int cell, bool parallel, int& outW, int& outH)
{
    const int w = frame.GetWidth(), h = frame.GetHeight();
    outW = w / factor, outH = h / factor;
    std::vector<BYTE> rgb(size_t(outW) * size_t(outH) * 3);
    const size_t stride = size_t(w) * 4;
    const unsigned blockSize = unsigned(factor * factor);
    const OpaqueRows opaqueRows = cell == 0 ? OpaqueRowsOf(factor) : nullptr;
    const auto rows = [&](size_t first, size_t last) {
        if (opaqueRows) return opaqueRows(frame, outW, first, last, rgb.data());
        for (size_t y = first; y < last; ++y) {
            BYTE* out = rgb.data() + y * size_t(outW) * 3;
            const BYTE* top = frame.GetBits() + size_t(h - 1 - int(y) * factor) * stride;
            for (int x = 0; x < outW; ++x, out += 3) {
                if (factor == 1) {
                    const BYTE* in = top + size_t(x) * 4;
                    if (cell > 0) OverCheckerPixel(out, in[2], in[1], in[0], in[3], x, int(y), cell);
                    else out[0] = in[2], out[1] = in[1], out[2] = in[0];
                    continue;
                }
                if (cell == 0) {
                    // Opaque: every pixel of the block weighs 255, so the sums are taken plain.
                    unsigned b = 0, g = 0, r = 0;
                    for (int dy = 0; dy < factor; ++dy) {
                        const BYTE* in = top - size_t(dy) * stride + size_t(x) * factor * 4;
                        for (int dx = 0; dx < factor; ++dx, in += 4) b += in[0], g += in[1], r += in[2];
                    }
                    const unsigned a = 255u * blockSize;
                    const auto mean = [&](unsigned sum) { return BYTE((sum * 255u + a / 2) / a); };
                    out[0] = mean(r), out[1] = mean(g), out[2] = mean(b);
                    continue;
                }
                unsigned b = 0, g = 0, r = 0, a = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    const BYTE* in = top - size_t(dy) * stride + size_t(x) * factor * 4;
                    for (int dx = 0; dx < factor; ++dx, in += 4) {
                        const unsigned weight = in[3];
                        b += in[0] * weight, g += in[1] * weight, r += in[2] * weight, a += weight;
                    }
                }
                // A block without any alpha has no colour to average, and mean would divide by
                // zero.
                if (a == 0) {
                    OverCheckerPixel(out, 0, 0, 0, 0, x, int(y), cell);
                    continue;
                }
                const auto mean = [&](unsigned sum) { return BYTE((sum + a / 2) / a); };
                // Colour is divided by the sum of alpha but alpha by the pixel count, so clear
                // pixels do not darken an edge: one opaque red pixel among three clear ones stays
                // at red 255 with alpha (255 + 2) / 4 = 64.
                const BYTE alpha = BYTE((a + blockSize / 2) / blockSize);
                OverCheckerPixel(out, mean(r), mean(g), mean(b), alpha, x, int(y), cell);
            }
        }
    };
    if (parallel)
        CWorkerPool::Shared().ForBands(size_t(outH), CWorkerPool::RowsPerBand(stride * size_t(factor)), rows);
    else
        rows(0, size_t(outH));
    return rgb;
}

} // namespace

void OverCheckerPixel(BYTE* out, BYTE r, BYTE g, BYTE b, BYTE a, int x, int y, int cell)
{
    // With cell 8 the pixel (8, 0) is dark, as 1 + 0 is odd. The cell is tested first because 0
    // would divide by zero.
    const BYTE back = cell > 0 && ((x / cell + y / cell) & 1) ? kCheckerDark : kCheckerLight;
    const auto mix = [&](BYTE c) { return BYTE((c * a + back * (255 - a) + 127) / 255); };
    out[0] = mix(r), out[1] = mix(g), out[2] = mix(b);
}

CAnimPreviewPixels MakeAnimPreview(const CDIBSection& frame, int checkerCell, const CAnimPreviewBox& box,
                                   bool parallel)
{
    CAnimPreviewPixels made;
    const int w = frame.GetWidth(), h = frame.GetHeight();
    if (frame.IsEmpty() || w < 1 || h < 1) return made;
    // A full-size frame is reduced to the screen pixels it is shown at, so
    // neither the conversion nor any later paint handles all its pixels.
    int factor = 1, shownW = w, shownH = h;
    if (box.maxW > 0 && box.maxH > 0) {
        int fitW = std::min(box.maxW, w);
        int fitH = int(double(fitW) * h / w);
        // When the height is the tighter limit it leads: 1920 × 1080 in a 400 × 200 box would be
        // 225 high at width 400, so it becomes 355 × 200.
        if (fitH > box.maxH) fitH = std::min(box.maxH, h), fitW = int(double(fitH) * w / h);
        const int scale = std::max(1, box.pixelScale);
        if (fitW * scale < w && fitH * scale < h) {
            // Rounding down and taking the smaller quotient keeps the reduced picture at least as
            // large as the shown one, so the resize below only shrinks: 1920 × 1080 shown at 400 ×
            // 225 gives factor 4 and 480 × 270.
            factor = std::max(1, std::min(w / std::max(1, fitW * scale), h / std::max(1, fitH * scale)));
            shownW = std::max(1, fitW * scale), shownH = std::max(1, fitH * scale);
        }
    }
    // The checkerboard is drawn on reduced pixels, so its cell shrinks with them: 16 at factor 3
    // gives (16 + 1) / 3 = 5. It stays at least 1, since 0 would mean an opaque frame.
    const int cell = checkerCell > 0 ? std::max(1, (checkerCell + factor / 2) / factor) : 0;
    int reducedW = 0, reducedH = 0;
    made.rgb = ReducedRgb(frame, factor, cell, parallel, reducedW, reducedH);
    made.width = shownW, made.height = shownH;
    if (reducedW != shownW || reducedH != shownH) {
        // The rest of the way, less than one more box step, by the area each
        // shown pixel covers: in fixed point it costs a fraction of the
        // reduction, where a floating-point filter cost as much again.
        std::vector<BYTE> shown(size_t(shownW) * size_t(shownH) * 3);
        // On failure the result is empty, because the reduced pixels do not match the width and
        // height already set.
        if (!_is6_ResizeImage(made.rgb.data(), UINT(reducedW), UINT(reducedH), UINT(reducedW) * 3, shown.data(),
                              UINT(shownW), UINT(shownH), UINT(shownW) * 3, 3, IS6_RESIZE_AREA, 0))
            return CAnimPreviewPixels();
        made.rgb.swap(shown);
    }
    return made;
}

size_t CAnimPreviewHandOver::NextOrder()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_next++;
}

bool CAnimPreviewHandOver::IsWanted(size_t order) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return order >= m_refused && order >= m_newest;
}

bool CAnimPreviewHandOver::IsDue(size_t order) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (order < m_refused || order < m_newest) return false;
    return order + 1 == m_next || std::chrono::steady_clock::now() - m_offered >= kAnimPreviewPeriod;
}

void CAnimPreviewHandOver::Offer(size_t order, CAnimPreviewPixels pixels)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Tested again under this lock: while the pixels were being made, another thread may have
    // offered a newer frame or called Drop.
    if (order < m_refused || order < m_newest) return;
    // After order 5 this is 6, so 5 and below stay refused even once the pixels are taken. Pixels
    // nobody took are replaced.
    m_newest = order + 1;
    m_offered = std::chrono::steady_clock::now();
    m_pixels = std::move(pixels);
    m_held = true;
}

bool CAnimPreviewHandOver::Take(CAnimPreviewPixels& pixels)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_held) return false;
    pixels = std::move(m_pixels);
    // A move leaves the old width and height behind, so the whole struct is reset.
    m_pixels = CAnimPreviewPixels();
    m_held = false;
    return true;
}

void CAnimPreviewHandOver::Drop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // With m_next at 3, orders 0 to 2 are refused, even those still being made, and order 3 is
    // accepted.
    m_refused = m_next;
    m_held = false;
    m_pixels = CAnimPreviewPixels();
}
