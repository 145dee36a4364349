// Supersampling factors, the box filter and the sub-path combine of masks.

#include "objects/ObjectMask.h"

#include "raster/DIBSection.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
enum class Test { SmallBoth, AboveEither, AboveBoth, LineAbove, Always };
enum class Effect { EdgePlus, Set, Cap };

// Rules apply in order, each overriding what the earlier ones gave.
struct Rule {
    Test test;
    int width;   // or the line height for LineAbove
    int height;
    Effect effect;
    int value;
};

constexpr Rule kBezierRules[] = {
    {Test::Always, 0, 0, Effect::EdgePlus, 0},
    {Test::SmallBoth, 10, 10, Effect::EdgePlus, 1},
    {Test::AboveEither, 1200, 1200, Effect::Set, 2},
    {Test::AboveEither, 2000, 2000, Effect::Set, 1},
    // Both sides above 1200 drop to single sampling, as for the ellipse.
    {Test::AboveBoth, 1200, 1200, Effect::Set, 1},
};
constexpr Rule kBallRules[] = {
    {Test::Always, 0, 0, Effect::EdgePlus, 0},
    {Test::SmallBoth, 10, 10, Effect::EdgePlus, 1},
    {Test::AboveEither, 1200, 1200, Effect::Set, 2},
    {Test::AboveEither, 1500, 1500, Effect::Set, 1},
    {Test::AboveBoth, 1200, 1200, Effect::Set, 1},
};
// Small paths and glyphs get many samples; large ones few, so the
// supersampled bitmap stays bounded.
constexpr Rule kNodePathRules[] = {
    {Test::Always, 0, 0, Effect::EdgePlus, 7},
    {Test::AboveEither, 200, 200, Effect::EdgePlus, 5},
    {Test::AboveEither, 300, 300, Effect::EdgePlus, 2},
    {Test::AboveEither, 1200, 1200, Effect::Set, 2},
    {Test::AboveEither, 1500, 1500, Effect::Set, 1},
    {Test::AboveBoth, 1200, 1200, Effect::Set, 1},
};
// No edge mode, however damaged, takes more samples than this.
constexpr int kLargestSupersampling = 16;
constexpr Rule kTextRules[] = {
    {Test::LineAbove, 300, 0, Effect::Cap, 3},
    {Test::LineAbove, 500, 0, Effect::Cap, 2},
    {Test::LineAbove, 1500, 0, Effect::Cap, 1},
    {Test::AboveEither, 2200, 1200, Effect::Cap, 2},
    {Test::AboveEither, 3500, 2500, Effect::Set, 1},
};

template <size_t N>
int ApplyRules(const Rule (&rules)[N], int factor, int w, int h, int e, int lineHeight)
{
    for (const Rule& r : rules) {
        bool hit = false;
        switch (r.test) {
        case Test::Always: hit = true; break;
        case Test::SmallBoth: hit = w < r.width && h < r.height; break;
        case Test::AboveEither: hit = w > r.width || h > r.height; break;
        case Test::AboveBoth: hit = w > r.width && h > r.height; break;
        case Test::LineAbove: hit = lineHeight > r.width; break;
        }
        if (!hit) continue;
        switch (r.effect) {
        // A damaged record's edge mode can be any int: added without overflow, clamped by the caller.
        case Effect::EdgePlus: factor = int(std::min<long long>(static_cast<long long>(e) + r.value, INT_MAX)); break;
        case Effect::Set: factor = r.value; break;
        case Effect::Cap: factor = std::min(factor, r.value); break;
        }
    }
    return factor;
}

BYTE Combine(int a, int b, int mode)
{
    const bool aIn = a > 128;
    const bool bIn = b > 128;
    switch (mode) {
    case 0:
    case 2:
        if (aIn && bIn) return 0;
        if (a >= 128) return BYTE(a);
        return bIn ? 255 : BYTE(a);
    case 1:
    case 3: return bIn ? 255 : BYTE(a);
    case 4: return aIn && bIn ? 255 : 0;
    case 5: return aIn && bIn ? 0 : BYTE(a);
    default: return BYTE(a);
    }
}
} // namespace

int MaskSupersampling(MaskBuilder builder, int width, int height, int edgeMode, double textLineHeight)
{
    if (edgeMode == 1) return 1;
    int f = 1;
    switch (builder) {
    case MaskBuilder::Bezier: f = ApplyRules(kBezierRules, f, width, height, edgeMode, 0); break;
    case MaskBuilder::Ball: f = ApplyRules(kBallRules, f, width, height, edgeMode, 0); break;
    case MaskBuilder::NodePath:
        f = ApplyRules(kNodePathRules, f, width, height, edgeMode, 0);
        if (textLineHeight >= 0) f = ApplyRules(kTextRules, f, width, height, edgeMode, int(textLineHeight));
        break;
    }
    // The edge mode comes from the object record: a damaged one must not
    // make the supersampled canvas grow without bound.
    return std::clamp(f, 1, kLargestSupersampling);
}

namespace {
// F > 0 fixes the factor at compile time so the block sums unroll; F = 0
// takes it from factor. With clear (the same pixels, writable), each row is
// zeroed once read, while it is still in the cache. The f rows of a block
// are first summed column by column, a loop over whole pixels the compiler
// turns into vector steps, then each f columns of those sums make a pixel.
template <int F>
void DownsampleRows(BYTE* mask, const BYTE* bits, int bw, int bh, int factor, BYTE* clear)
{
    const int f = F > 0 ? F : factor;
    const int w = bw / f;
    const int h = bh / f;
    const int area = f * f;
    const size_t rowBytes = size_t(bw) * 4;
    const size_t columns = size_t(w) * size_t(f);
    std::vector<uint32_t> sums(columns);
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int sy = 0; sy < f; ++sy) {
            // Image row y*f + sy lives at storage row bh - 1 - (y*f + sy).
            const size_t at = size_t(bh - 1 - (y * f + sy)) * rowBytes;
            const BYTE* row = bits + at;
            for (size_t x = 0; x < columns; ++x) {
                uint32_t pixel;
                std::memcpy(&pixel, row + x * 4, 4);
                sums[x] += pixel & 0xFFu;
            }
            if (clear) std::memset(clear + at, 0, rowBytes);
        }
        BYTE* out = mask + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const uint32_t* block = sums.data() + size_t(x) * size_t(f);
            uint32_t s = 0;
            for (int sx = 0; sx < f; ++sx) s += block[sx];
            out[x] = BYTE(s / uint32_t(area));
        }
    }
    // Image rows past the last whole block sit at the bottom of storage.
    if (clear && bh > h * f) std::memset(clear, 0, size_t(bh - h * f) * rowBytes);
}

void DownsampleBits(BYTE* mask, const BYTE* bits, int bw, int bh, int factor, BYTE* clear)
{
    if (!bits) return;
    if (!mask) {
        if (clear) std::memset(clear, 0, size_t(std::max(bw, 0)) * size_t(std::max(bh, 0)) * 4);
        return;
    }
    const int f = std::max(factor, 1);
    switch (f) {
    case 1: DownsampleRows<1>(mask, bits, bw, bh, f, clear); break;
    case 2: DownsampleRows<2>(mask, bits, bw, bh, f, clear); break;
    case 3: DownsampleRows<3>(mask, bits, bw, bh, f, clear); break;
    case 4: DownsampleRows<4>(mask, bits, bw, bh, f, clear); break;
    case 5: DownsampleRows<5>(mask, bits, bw, bh, f, clear); break;
    default: DownsampleRows<0>(mask, bits, bw, bh, f, clear); break;
    }
}
} // namespace

void DownsampleMask(BYTE* mask, const CDIBSection& bitmap, int factor)
{
    DownsampleBits(mask, bitmap.GetBits(), bitmap.GetWidth(), bitmap.GetHeight(), factor, nullptr);
}

void DownsampleAndClear(BYTE* mask, BYTE* bits, int width, int height, int factor)
{
    DownsampleBits(mask, bits, width, height, factor, bits);
}

void CombineMasks(CDIBSection& accumulator, const CDIBSection& part, int mode)
{
    if (accumulator.GetWidth() != part.GetWidth() || accumulator.GetHeight() != part.GetHeight()) return;
    BYTE* a = accumulator.GetBits();
    const BYTE* b = part.GetBits();
    if (!a || !b) return;
    const size_t pixels = size_t(part.GetWidth()) * size_t(part.GetHeight());
    for (size_t i = 0; i < pixels; ++i) {
        const BYTE v = Combine(a[i * 4], b[i * 4], mode);
        a[i * 4] = a[i * 4 + 1] = a[i * 4 + 2] = v;
    }
}
