// The Tweak art filters.

#include "effects/FilterKernels.h"
#include "platform/framework/Constants.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using F = CFilterPixel;

// Adds P0 modulo the grey to all three channels alike: with P0 = 200 and grey 150 each rises by
// 50. A grey of 0 divides by 1 instead, so the level is 0.
void PastelPop(F& f)
{
    const int grey = f.Grey();
    const int level = f.GetParam(0) % (grey ? grey : 1);
    for (int c = 0; c < 3; ++c) f.PutChannel(c, f.Src(c) + level);
}

void PosterArt(F& f)
{
    const int r = f.Src(F::kRed), b = f.Src(F::kBlue);
    for (int c = 0; c < 3; ++c) {
        // The sum is negative when the parameter is under 128 - b, and stays so after the OR;
        // PutChannel's clamp catches it. With parameter 128, b = 64 and r = 15 this is 64 | 15 =
        // 79.
        const int v = (f.GetParam(RgbOrder(c)) - 128 + b) | r;
        f.PutChannel(c, int(float(v) * 0.75f + float(f.Src(c)) * 0.25f));
    }
}

void Colored(F& f)
{
    const int grey = f.Grey();
    // For parameters in 0..255 both operands fit in a byte, so the XOR does too: grey 100,
    // parameter 130 and channel 20 give 30 ^ 20 = 10.
    for (int c = 0; c < 3; ++c) f.PutChannel(c, std::abs(grey - f.GetParam(RgbOrder(c))) ^ f.Src(c));
}

// Folds the stretched value into 0..255 with a period of 512.
void Melter(F& f)
{
    const int effect = f.GetParam(0);
    for (int c = 0; c < 3; ++c) {
        const int offset = f.GetParam(1 + RgbOrder(c));
        const int d = (f.Src(c) * 255) / 32 - offset;
        const int v = int(d / 256.0 * effect + offset);
        // Bit 8 picks the falling half of the period, so 300 becomes 211; the masks fold negative
        // values the same way.
        f.PutChannel(c, (v & 256) ? 511 - (v & 511) : (v & 255));
    }
}

void PopColors(F& f)
{
    const int a = (f.Src(0) + f.Src(1) + f.Src(2)) / 3;
    for (int c = 0; c < 3; ++c) {
        const int centre = f.GetParam(2 * RgbOrder(c)), range = f.GetParam(2 * RgbOrder(c) + 1);
        // A range of 0 never passes the test, so it never divides.
        const bool inside = centre - range < a && a < centre + range;
        // Brightest at the centre, falling linearly to the range's edge: centre 100, range 50 and
        // a = 120 give 255 - 102 = 153.
        f.PutChannel(c, inside ? 255 - (std::abs(a - centre) * 255) / range : 0);
    }
}

void ThreeColors(F& f)
{
    const int grey = f.Grey();
    // Each channel is fully on or off, so at most eight colours remain.
    for (int c = 0; c < 3; ++c) f.PutChannel(c, grey <= f.GetParam(RgbOrder(c)) ? 255 : 0);
}

// Mixes the pixel with its mirror image and two transposed samples.
void UrbanArt(F& f)
{
    const int x = f.X(), y = f.Y(), W = f.Width(), H = f.Height();
    for (int c = 0; c < 3; ++c) {
        const int A = f.GetParam(2 * RgbOrder(c)), B = f.GetParam(2 * RgbOrder(c) + 1);
        // W - x is W in column 0 and is clamped to W - 1, so columns 0 and 1 read the same
        // mirrored column.
        const int m1 = f.GetClampedChannel(W - x, H - y, c);
        const int m2 = f.GetClampedChannel(H - y, W - x, c);
        const int m3 = f.GetClampedChannel(y, x, c);
        const int v = f.Src(c);
        // Used when B is 0 and nothing can be divided; equals the blend's result for A = B.
        int out = v - m3;
        if (B != 0)
            out = int(float(B - A) / float(B) * float(m1 - m2) + float(A) / float(B) * float(v - m3));
        f.PutChannel(c, out);
    }
}

// Flat areas turn grey; edges keep and amplify their colour.
void NeonArt(F& f)
{
    const int x = f.X(), y = f.Y();
    const int grey = f.Grey();
    for (int c = 0; c < 3; ++c) {
        const int v = f.Src(c);
        int e = 0;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                if (i || j) e += std::abs(f.GetClampedChannel(x + i, y + j, c) - v);
        // With e = 0 only the grey is left. For e = 256, v - grey = 40 and parameter 16 the
        // channel gets grey + 80.
        f.PutChannel(c, grey + (e * ((v - grey) * f.GetParam(RgbOrder(c)))) / 2048);
    }
}

void GlowingEdge(F& f)
{
    const int x = f.X(), y = f.Y();
    for (int c = 0; c < 3; ++c) {
        const int from = f.GetParam(2 * RgbOrder(c)), to = f.GetParam(2 * RgbOrder(c) + 1);
        const int n = f.GetClampedChannel(x + 1, y + 1, c);
        const int v = f.Src(c);
        // Equal parameters keep the pixel, from = 0 takes the neighbour, and from > to weights the
        // neighbour negatively, which exaggerates the difference: 200 and 100 give 2v - n.
        const int out =
            to != 0 ? int(float(to - from) / float(to) * float(n) + float(from) / float(to) * float(v)) : v;
        f.PutChannel(c, out);
    }
}

// Waves whose pattern comes from the product x · y · sx · sy. The product
// wraps at 32 bits as the filter always did; it is taken unsigned so the
// wrap is defined, then read as signed.
void Oceanic(F& f)
{
    const int x = f.X(), y = f.Y(), W = f.Width(), H = f.Height();
    const int size = f.GetParam(0);
    const int sx = int((W - 1) / 256.0 * size + 1), sy = int((H - 1) / 256.0 * size + 1);
    const int32_t p = int32_t(uint32_t(sy) * uint32_t(sx) * uint32_t(y) * uint32_t(x));
    const int p2 = p / 2;
    // Maps the cosine to 0..255. Row 0 and column 0 have a product of 0, hence w = 255, the
    // strongest darkening.
    const int w = (511 + int(512 * std::cos(p2 * kPi / 512))) * 255 / 1023;
    const int brightness = f.GetParam(4) - 128;
    for (int c = 0; c < 3; ++c)
        f.PutChannel(c, brightness + 2 * f.Src(c) - w + (f.GetParam(1 + RgbOrder(c)) - 128));
}

void GradientPoster(F& f)
{
    const int x = f.X(), W = f.Width();
    const int grey = f.Grey();
    // Runs from 255 down to 1 for parameters 0..255, so the modulo below never divides by 0.
    const int k = int(255.0 - f.GetParam(1) * 127 / 128.0);
    const int q = grey - grey % k;
    const int64_t e = int64_t(f.GetParam(2)) * W * 4 / 255;
    const int64_t shift = int64_t(q * (double(e) / 255.0));
    const int64_t o = int64_t(f.GetParam(0) * double(W) / 256.0);
    // The three channels run a third of the width apart: red, green, blue.
    const int64_t phase[3] = {2 * int64_t(W) / 3, W / 3, 0};
    for (int c = 0; c < 3; ++c) {
        // Wraps the position into 0..W - 1, so the sine below covers half a period: 0 at the
        // start, 255 in the middle.
        const int64_t p = (o + x + shift + phase[c] + W) % W;
        const int64_t a = p * 512 / W;
        const int s = int(std::sin(a * kPi / 512) * 512);
        f.PutChannel(c, s * 255 / 512);
    }
}

} // namespace

FilterImageRunner ArtFilterRunner(int index)
{
    // The order is the filter index, starting at 13; moving an entry changes which filter an index
    // runs.
    static const FilterImageRunner kRunners[] = {
        RunFilterKernel<PastelPop>, RunFilterKernel<PosterArt>,   RunFilterKernel<Colored>,
        RunFilterKernel<Melter>,    RunFilterKernel<PopColors>,   RunFilterKernel<ThreeColors>,
        RunFilterKernel<UrbanArt>,  RunFilterKernel<NeonArt>,     RunFilterKernel<GlowingEdge>,
        RunFilterKernel<Oceanic>,   RunFilterKernel<GradientPoster>,
    };
    const int i = index - 13;
    return i >= 0 && i < int(std::size(kRunners)) ? kRunners[i] : nullptr;
}
