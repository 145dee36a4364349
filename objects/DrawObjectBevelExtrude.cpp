// The extruding bevels: a shrunken copy of the object stamped again and again
// along the bevel angle, its stamps building a height plane and an alpha,
// then shaded. Extrude, extrude bar and motions differ in how the height is
// smoothed and where the alpha comes from.

#include "objects/DrawObject.h"

#include "objects/BevelShading.h"
#include "objects/PixelRows.h"
#include "objects/ShrunkImage.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"
#include "raster/GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
enum ExtrudeMode { EXTRUDE = 0, EXTRUDE_BAR = 1, MOTIONS = 2 };

// A length read from a file is held here; stamps past the image's size land
// nowhere, so the loop below ends long before.
constexpr long long kLongestExtrusion = 1 << 24;

// A run of source columns whose alpha is all 255 (opaque) or all between 1
// and 254; columns of alpha 0 change nothing and belong to no run.
struct AlphaRun {
    int start, end;
    bool opaque;
};

// Per row j0 .. j1 − 1 of the image, the runs of the copy's row j + oy over
// columns i0 .. i1 − 1 (the copy's columns i + ox).
std::vector<std::vector<AlphaRun>> AlphaRunsOf(const CShrunkImage& copy, int ox, int oy, int i0, int i1, int j0, int j1)
{
    std::vector<std::vector<AlphaRun>> runs(size_t(std::max(j1 - j0, 0)));
    for (int j = j0; j < j1; ++j) {
        std::vector<AlphaRun>& row = runs[size_t(j - j0)];
        for (int i = i0; i < i1;) {
            const int a = copy.FromTop(i + ox, j + oy)[3];
            int end = i + 1;
            while (end < i1) {
                const int next = copy.FromTop(end + ox, j + oy)[3];
                if ((next == 255) != (a == 255) || (next == 0) != (a == 0)) break;
                ++end;
            }
            if (a != 0) row.push_back({i, end, a == 255});
            i = end;
        }
    }
    return runs;
}

// Source columns start .. end − 1 of one stamp that land on the image at
// firstTarget, firstTarget + 1, …: the target column is the truncated
// i + stepX, so neighbouring sources land on neighbouring targets except
// where the sum crosses 0 or its rounding carries into the next integer.
struct ColumnSegment {
    int start, end, firstTarget;
};

std::vector<ColumnSegment> ColumnSegments(int i0, int i1, float stepX, int W)
{
    std::vector<ColumnSegment> segments;
    int previous = 0;
    for (int i = i0; i < i1; ++i) {
        const float fx = i + stepX;
        if (!(fx > -1.0f)) continue;
        const int tx = int(std::trunc(fx));
        if (tx >= W) continue;
        if (!segments.empty() && segments.back().end == i && tx == previous + 1)
            segments.back().end = i + 1;
        else
            segments.push_back({i, i + 1, tx});
        previous = tx;
    }
    return segments;
}

// One target row of one stamp: its pixels, mask and coverage, the copy's
// source row (column i of the image reads the copy's column i + ox) and the
// stamp's level.
struct StampRow {
    BYTE* pixels;
    BYTE* mask;
    BYTE* acc;
    const BYTE* source;
    int ox;
    float level;

    // An opaque source replaces the colour and raises the level; coverage
    // becomes full. Columns from .. to − 1 land at column + shift.
    void StampOpaque(int from, int to, int shift) const
    {
        const BYTE lvl = BYTE(level);  // a whole number 0 .. 255
        BYTE* m = mask + (from + shift);
        BYTE* a = acc + (from + shift);
        const int count = to - from;
        for (int q = 0; q < count; ++q) {
            m[q] = std::max(m[q], lvl);
            a[q] = 255;
        }
        BYTE* target = pixels + size_t(from + shift) * 4;
        const BYTE* colours = source + size_t(from + ox) * 4;
        for (int q = 0; q < count; ++q) {
            uint32_t to32, from32;
            std::memcpy(&to32, target + size_t(q) * 4, 4);
            std::memcpy(&from32, colours + size_t(q) * 4, 4);
            to32 = (to32 & 0xFF000000u) | (from32 & 0x00FFFFFFu);
            std::memcpy(target + size_t(q) * 4, &to32, 4);
        }
    }

    // A partly covering source mixes in by its alpha.
    void StampPartial(int i, int tx) const
    {
        const BYTE* from = source + size_t(i + ox) * 4;
        BYTE* to = pixels + size_t(tx) * 4;
        const int a = from[3];
        acc[tx] = BYTE(std::min(255, acc[tx] + a));
        const float alpha = a / 255.0f;
        const float stamped = std::trunc(mask[tx] * (1 - alpha) + level * alpha);
        mask[tx] = BYTE(std::max(float(mask[tx]), stamped));
        for (int ch = 0; ch < 3; ++ch) to[ch] = BYTE(std::trunc(from[ch] * alpha + to[ch] * (1 - alpha)));
    }
};
} // namespace

// The alpha of a bevel that rebuilt it, with the object's transparency
// profile applied again over it.
void CDrawObject::ReapplyTransparency(CDIBSection& image, BYTE* alphaSource, bool textureTakesSource)
{
    if (TransparencyValue > 0) {
        if (TTLayerTransp) {
            if (textureTakesSource && UsesTranspTexture())
                image.SetAlphaFromMask(alphaSource);
            else
                ApplyTransparencyAlpha(image, alphaSource);
            return;
        }
        ApplyTransparencyWash(image, alphaSource);
    }
    image.SetAlphaFromMask(alphaSource);
}

void CDrawObject::BevelExtrude(BYTE* mask, CDIBSection& image, int mode)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    image.SetAlphaFromMask(mask);
    const float theta = float((540 - BevelAngle) * kObjectAnglePi / 180);
    const float c = std::cos(theta), s = std::sin(theta);
    // A width or scale of 0 (or below) gives no stamps: the object vanishes.
    const int L = int(std::clamp((long long)RenderScale * BevelWidth, 0LL, kLongestExtrusion));
    const size_t pixels = size_t(W) * size_t(H);
    VsPixelBuffer accumulation(pixels);
    if (!accumulation) AfxThrowMemoryException();
    BYTE* acc = accumulation.Data();
    std::memset(acc, 0, pixels);
    std::memset(mask, 0, pixels);

    if (L > 0) {
        const int ox = int(std::trunc((1 - c) * -(L / 2.0f)));
        const int oy = int(std::trunc((1 - s) * -(L / 2.0f)));
        const CShrunkImage copy = ShrinkImage(image, L, L);
        BYTE* bits = image.GetBits();
        const int i0 = std::max(0, -ox), i1 = std::min(W, copy.width - ox);
        const int j0 = std::max(0, -oy), j1 = std::min(H, copy.height - oy);
        const std::vector<std::vector<AlphaRun>> runs = AlphaRunsOf(copy, ox, oy, i0, i1, j0, j1);
        // Stamps go down in order, k after k; within one stamp every write
        // lands in the target row of its source row, so bands of target rows
        // keep the order of the writes to each pixel.
        for (int k = 1; k <= L; ++k) {
            const float stepX = (k - 1) * c, stepY = (k - 1) * s;
            if (std::fabs(stepX) >= W || std::fabs(stepY) >= H) break;  // this stamp and the rest miss the image
            const float level = std::trunc(float(k) / L * 255);
            const std::vector<ColumnSegment> segments = ColumnSegments(i0, i1, stepX, W);
            CWorkerPool::Shared().ForBands(size_t(H), CWorkerPool::RowsPerBand(size_t(W) * 4),
                                           [&](size_t first, size_t last) {
                for (int j = j0; j < j1; ++j) {
                    const float fy = j + stepY;
                    const int ty = int(std::trunc(fy));
                    if (!(fy > -1.0f) || ty < int(first) || ty >= int(last)) continue;
                    const StampRow row = {BgraRowFromTop(bits, W, H, ty), mask + size_t(ty) * W, acc + size_t(ty) * W,
                                          copy.FromTop(0, j + oy), ox, level};
                    for (const ColumnSegment& segment : segments)
                        for (const AlphaRun& run : runs[size_t(j - j0)]) {
                            const int from = std::max(run.start, segment.start), to = std::min(run.end, segment.end);
                            if (from >= to) continue;
                            const int shift = segment.firstTarget - segment.start;
                            if (run.opaque)
                                row.StampOpaque(from, to, shift);
                            else
                                for (int i = from; i < to; ++i) row.StampPartial(i, i + shift);
                        }
                }
            });
        }
    }

    const double softening = BevelWidth / 30.0;
    GaussianBlur blur;
    blur.SetProfile(0);
    if (mode == EXTRUDE_BAR)
        blur.Apply(mask, W, H, softening * 5.0 + 0.5, 0);
    else
        blur.Soften(mask, W, H, softening);

    ReapplyTransparency(image, mode == MOTIONS ? mask : acc, true);
    ShadeFromHeight(image, mask, W, H, 135.0, 30.0, 255, BevelIntensity, 0);
}
