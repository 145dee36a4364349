/*
 * Blends one pixel with a painterly paper. MixPaperPixel gathers the pixel, the paper value and
 * its strength-scaled form into a MixInput, and the mode then picks one kernel from a table.
 * Kernels that treat B, G and R apart are plain formulas wrapped by PerChannel; the two that need
 * the whole pixel, for its chroma or its hue, are written out. No state is kept here between
 * calls.
 */
#include "objects/PaperMix.h"

#include "objects/CurveMath.h"
#include "objects/DrawObject.h"
#include "objects/RgbHsv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {
constexpr int kWhite = 255;
// Below this the coloured ink would lose the pixel's hue in the HSV step.
constexpr int kInkFloor = 24;
// A strength beyond this comes only from a damaged file; it is held here so
// that every product below stays defined.
constexpr double kStrengthLimit = 16.0;

int Trunc(double v) { return TruncWithin(v, 1e9); }
int Clamp(int64_t v) { return int(std::clamp<int64_t>(v, 0, 255)); }
int Clamp(double v) { return Clamp(int64_t(Trunc(v))); }

// What every formula reads: the pixel's channels X (B, G, R), the paper
// value P of each, Q = trunc(P × s), and the pixel's channel sum.
struct MixInput {
    int x[3];
    int p[3];
    int q[3];
    double s;
    int sum;
};
using Kernel = void (*)(const MixInput&, int out[3]);

template <int (*Formula)(int x, int p, int q, const MixInput&)>
void PerChannel(const MixInput& in, int out[3])
{
    for (int c = 0; c < 3; ++c) out[c] = Formula(in.x[c], in.p[c], in.q[c], in);
}

// Share of paper the pencils lay: more where the pixel is darker.
int PencilShare(double mean)
{
    // The fourth power keeps the share low until the pixel is quite dark: mean 0 gives 255, but
    // mean 128 gives t = 127 / 255 and a share of 15.
    const double t = Trunc(255 - mean) / 255.0;
    return Trunc(t * t * t * t * 255);
}

int ColorWash(int x, int p, int, const MixInput& in)
{
    const int64_t k = Trunc(in.s * 128);
    return Clamp((int64_t(x) * (255 - k) + int64_t(p) * k) >> 8);
}
int Tempera(int x, int p, int, const MixInput& in) { return Clamp(((255 - p * in.s) * x + p * p * in.s * in.s) / 255); }
int Watercolor(int x, int p, int, const MixInput& in) { return Clamp(((255 - x) * p * in.s + double(x) * x) / 255); }
int Chalk(int x, int p, int, const MixInput& in) { return Clamp(255 - (255 - p * in.s) * (255 - x) / 255); }
int Oil(int x, int p, int, const MixInput& in) { return Clamp(p * in.s * x / 255); }
int Gouache(int x, int p, int, const MixInput& in) { return Clamp(int64_t(x) + Trunc(p * in.s - 128)); }
int PencilOn(int share, int paper) { return Clamp((int64_t(share) * paper + int64_t(255 - share) * 255) >> 8); }
// Strength scales the pixel's brightness here, and so the share; SmearPencil uses the plain
// brightness and lets strength scale the paper through q.
int Pencil(int, int p, int, const MixInput& in) { return PencilOn(PencilShare(in.sum * in.s / 3.0), p); }
int SmearPencil(int, int, int q, const MixInput& in) { return PencilOn(PencilShare(in.sum / 3.0), q); }
int ColouredPencil(int x, int p, double mean, const MixInput& in)
{
    const int q = Clamp(255 - (255 - p * in.s) * (255 - x) / 255);
    return PencilOn(PencilShare(mean), q);
}
int PencilCol(int x, int p, int, const MixInput& in) { return ColouredPencil(x, p, in.sum * in.s / 3.0, in); }
int SmearPencilCol(int x, int p, int, const MixInput& in) { return ColouredPencil(x, p, in.sum / 3.0, in); }
int Darken(int x, int p, int, const MixInput& in) { return Clamp(std::min(p * in.s, double(x))); }
// high takes the screen form, otherwise the doubled product is used. HardLight keys on the pixel,
// Overlay on the scaled paper: x = 100 and q = 200 give 156 in the first and 189 in the second.
int LightKeyed(bool high, int x, int q)
{
    if (high) return Clamp(255 + (2 * int64_t(q - 255) * (255 - x)) / 255);
    return Clamp((2 * int64_t(q) * x) / 255);
}
int HardLight(int x, int, int q, const MixInput&) { return LightKeyed(x >= 128, x, q); }
int SoftLight(int x, int, int q, const MixInput&)
{
    if (x < 129) return Clamp(255 - (2 * int64_t(255 - x) * (255 - q)) / 255);
    return Clamp((2 * int64_t(x) * q) / 255);
}
int Overlay(int x, int, int q, const MixInput&) { return LightKeyed(q >= 128, x, q); }
int Desaturate(int, int, int q, const MixInput& in)
{
    const int g = Trunc(in.sum / 3.0);
    if (q >= 128) return Clamp(255 + (2 * int64_t(255 - g) * (q - 255)) / 255);
    return Clamp((2 * int64_t(q) * g) / 255);
}

void Acrylic(const MixInput& in, int out[3])
{
    // The casts lose nothing, as x was read from bytes; the paper's mean may lie outside 0..255,
    // and LumaWithChroma clamps after adding the chroma.
    const BYTE pixel[3] = {BYTE(in.x[0]), BYTE(in.x[1]), BYTE(in.x[2])};
    LumaWithChroma((in.q[0] + in.q[1] + in.q[2]) / 3, pixel, out);
}

void ColouredInk(const MixInput& in, int out[3])
{
    int h, s, v;
    RgbToHsv(std::max(in.x[2], kInkFloor), std::max(in.x[1], kInkFloor), std::max(in.x[0], kInkFloor), h, s, v);
    int r, g, b;
    HsvToRgb(h, s, (in.q[0] + in.q[1] + in.q[2]) / 3, r, g, b);
    out[0] = Clamp(int64_t(b));
    out[1] = Clamp(int64_t(g));
    out[2] = Clamp(int64_t(r));
}

// Indexed by NPRPaperMode, COLORWASH to COLOREDINK.
const Kernel kKernels[] = {
    PerChannel<ColorWash>,   PerChannel<Tempera>,   PerChannel<Watercolor>,     Acrylic,
    PerChannel<Chalk>,       PerChannel<Oil>,       PerChannel<Gouache>,        PerChannel<Pencil>,
    PerChannel<SmearPencil>, PerChannel<PencilCol>, PerChannel<SmearPencilCol>, PerChannel<Darken>,
    PerChannel<HardLight>,   PerChannel<SoftLight>, PerChannel<Overlay>,        PerChannel<Desaturate>,
    ColouredInk,
};
static_assert(std::size(kKernels) == COLOREDINK + 1, "one kernel a paper mode");

// The tone level of a pixel of channel sum `sum`: levels dark to light are
// the blue, green and red channels of each paper in turn, then white; the
// bands are narrower the more papers there are.
int TonalValue(int sum, int offset, const BYTE* paper1, const BYTE* paper2, const BYTE* paper3)
{
    const bool second = paper2 != nullptr;
    const bool third = second && paper3 != nullptr;
    const int step = third ? 28 : second ? 42 : 64;
    const int half = step >> 1;
    int levels[10];
    // Entries that no paper fills stay white, so the tone above the last paper's red fades to
    // white.
    std::fill(std::begin(levels), std::end(levels), kWhite);
    const BYTE* papers[3] = {paper1, second ? paper2 : nullptr, third ? paper3 : nullptr};
    for (int k = 0; k < 3; ++k) {
        if (!papers[k]) break;
        for (int c = 0; c < 3; ++c) levels[3 * k + c] = papers[k][2 - c];
    }
    const int b = Trunc(std::clamp(sum / 3.0 + offset, 0.0, 255.0));
    // With one paper (step 64, half 32) a mean of 100 stops at j = 2 and gives levels[1], the
    // green channel; 144 is half way up the ramp and gives the average of levels[1] and levels[2].
    // At the latest j ends at 9, the last entry of levels.
    int j = 1;
    while (j <= 8 && !(b < half + j * step)) ++j;
    const double f = std::clamp((b - j * step) / double(half), 0.0, 1.0);
    return Trunc(levels[j - 1] * (1 - f) + levels[j] * f);
}
} // namespace

// A grey pixel has no chroma and becomes luma in all three channels, while pure red with luma 100
// has cr = 127.5 and gives R = 278, clamped to 255, and G and B = 24.
void LumaWithChroma(int luma, const BYTE* pixel, int bgr[3])
{
    const double b = pixel[0], g = pixel[1], r = pixel[2];
    const float cb = float(0.5 * b - 0.33126 * g - 0.16874 * r);
    const float cr = float(0.5 * r - 0.41869 * g - 0.08131 * b);
    bgr[2] = Clamp(int64_t(luma) + Trunc(1.402 * cr));
    bgr[1] = Clamp(int64_t(luma) - Trunc(0.34414 * cb + 0.71414 * cr));
    bgr[0] = Clamp(int64_t(luma) + Trunc(1.772 * cb));
}

void MixPaperPixel(BYTE* pixel, const BYTE* paper1, const BYTE* paper2, const BYTE* paper3, const CPaperMix& mix)
{
    if (!paper1 || mix.mode < 0 || mix.mode > COLOREDINK) return;
    MixInput in;
    // NaN and infinity count as 0; clamp alone would let NaN through.
    in.s = std::isfinite(mix.strength) ? std::clamp(mix.strength, -kStrengthLimit, kStrengthLimit) : 0.0;
    for (int c = 0; c < 3; ++c) in.x[c] = pixel[c];
    in.sum = in.x[0] + in.x[1] + in.x[2];
    if (mix.tonal) {
        // offset moves the pixel's brightness along the tone scale here, but the paper's own value
        // in the branch below.
        const int level = TonalValue(in.sum, mix.offset, paper1, paper2, paper3);
        for (int c = 0; c < 3; ++c) in.p[c] = level;
    } else {
        for (int c = 0; c < 3; ++c) in.p[c] = Clamp(int64_t(paper1[2 - c]) + mix.offset);
    }
    // q is not clamped: paper 255 at strength 16 gives 4080, and a negative strength gives
    // negative values, which is why the formulas clamp at the end.
    for (int c = 0; c < 3; ++c) in.q[c] = Trunc(in.p[c] * in.s);
    int out[3];
    kKernels[mix.mode](in, out);
    for (int c = 0; c < 3; ++c) pixel[c] = BYTE(out[c]);
}
