// The Tweak colour filters: per-pixel colour changes, plus Sharpen and
// Antialias, which read the pixel's neighbours. Single-precision steps are
// written with float literals on purpose; the rest is double.

#include "effects/FilterKernels.h"

#include <cstdlib>
#include <vector>

namespace {

using F = CFilterPixel;

// Boost: k = 255 - P0 * 127 / 128 (1..255); each channel moves away from the
// two others, and P0 = 0 keeps the pixel.
void Boost(F& f)
{
    const int k = int(255.0 - f.GetParam(0) * 127 / 128.0);
    const float away = float(k - 255) / float(k);
    const float keep = 255.0f / float(k);
    const int b = f.Src(F::kBlue), g = f.Src(F::kGreen), r = f.Src(F::kRed);
    const int channels[3] = {b, g, r};
    const int others[3] = {g + r, b + r, b + g};
    for (int c = 0; c < 3; ++c) {
        const int v = int(away * float(others[c]) + keep * float(2 * channels[c]));
        f.PutChannel(c, v / 2);
    }
}

// Saturation leaves a pixel with two equal channels as it is.
bool KeepsItsColour(F& f)
{
    const int b = f.Src(F::kBlue), g = f.Src(F::kGreen), r = f.Src(F::kRed);
    if (r != g && g != b && r != b) return false;
    for (int c = 0; c < 3; ++c) f.PutChannel(c, f.Src(c));
    return true;
}

// Below the midpoint each channel moves towards the pixel's grey. Above it
// the shift t and the stretch depend on the pixel only through its extremes:
// t on d = min(255 - max, min), at most 127, the stretch on t and the span
// max - min. Both are looked up in tables made once per run with the
// expressions a pixel would use, so no pixel divides.
void RunSaturation(CFilterFactory& factory)
{
    const int p = factory.GetParam(0);
    if (p < 128) {
        const int k = int(255.0 - p * 255 / 128.0);
        const float keep = float(255 - k) / 255.0f, toGrey = float(k) / 255.0f;
        return RunPixelKernelPooled(factory, [keep, toGrey](F& f) {
            if (KeepsItsColour(f)) return;
            const int grey = f.Grey();
            for (int c = 0; c < 3; ++c) f.PutChannel(c, int(keep * float(f.Src(c)) + toGrey * float(grey)));
        });
    }
    int shift[128];
    for (int d = 0; d < 128; ++d) shift[d] = int(2.0 * d / 256.0 * p - d);
    std::vector<double> stretch(256 * 128);
    for (int span = 1; span < 256; ++span)
        for (int d = 0; d < 128; ++d) {
            const int t = shift[d], mn = 0, mx = span;
            stretch[size_t(span) * 128 + size_t(d)] = double((mx + t) - (mn - t)) / double(mx - mn);
        }
    RunPixelKernelPooled(factory, [&](F& f) {
        if (KeepsItsColour(f)) return;
        const int b = f.Src(F::kBlue), g = f.Src(F::kGreen), r = f.Src(F::kRed);
        const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
        const int d = std::min(255 - mx, mn);
        const int t = shift[d];
        const double s = stretch[size_t(mx - mn) * 128 + size_t(d)];
        for (int c = 0; c < 3; ++c) f.PutChannel(c, int(s * (f.Src(c) - mn) + (mn - t)));
    });
}

void Balance(F& f)
{
    for (int c = 0; c < 3; ++c) f.PutChannel(c, 2 * f.GetParam(RgbOrder(c)) * f.Src(c) / 256);
}

void Contrast(F& f)
{
    const int light = f.GetParam(0), dark = f.GetParam(1);
    for (int c = 0; c < 3; ++c) {
        const int v = f.Src(c);
        const int a = v - int(float(128 - dark) / 128.0f * float(v) + float(dark) / 128.0f * 255.0f);
        const int b = v - int(float(128 - light) / 128.0f * float(v));
        f.PutChannel(c, v + std::abs(b) - std::abs(a));
    }
}

void Sharpen(F& f)
{
    static const int kSharpen[9] = {0, -1, 0, -1, 5, -1, 0, -1, 0};
    for (int c = 0; c < 3; ++c) {
        const int p = f.GetParam(RgbOrder(c));
        const int s = f.Convolve3x3(c, kSharpen, 1);
        f.PutChannel(c, int(float(s) * (float(p) / 255.0f) + float(255 - p) / 255.0f * float(f.Src(c))));
    }
}

void Antialias(F& f)
{
    const int x = f.X(), y = f.Y();
    for (int c = 0; c < 3; ++c) {
        const int v = f.Src(c);
        const int limit = 255 - f.GetParam(RgbOrder(c));
        const int n[4] = {f.GetClampedChannel(x - 1, y, c), f.GetClampedChannel(x + 1, y, c),
                          f.GetClampedChannel(x, y - 1, c), f.GetClampedChannel(x, y + 1, c)};
        bool near = true;
        for (int i = 0; i < 4; ++i) near = near && std::abs(n[i] - v) <= limit;
        f.PutChannel(c, near ? v : (v + n[0] + n[1] + n[2] + n[3]) / 5);
    }
}

void Colorize(F& f)
{
    const int grey = f.Grey();
    for (int c = 0; c < 3; ++c) f.PutChannel(c, int(2 * f.GetParam(RgbOrder(c)) / 255.0 * grey));
}

// Each channel is replaced by the given amount of a mix of the two others;
// every "/ 255" divides the integer product before it.
void Shift(F& f)
{
    const int b = f.Src(F::kBlue), g = f.Src(F::kGreen), r = f.Src(F::kRed);
    const int p0 = f.GetParam(0), p1 = f.GetParam(1), p2 = f.GetParam(2), p3 = f.GetParam(3), p4 = f.GetParam(4),
              p5 = f.GetParam(5);
    const int outR = (255 - p0) * r / 255 + p0 * (p1 * g / 255 + (255 - p1) * b / 255) / 255;
    const int outG = (255 - p2) * g / 255 + p2 * (p3 * r / 255 + (255 - p3) * b / 255) / 255;
    const int outB = (255 - p4) * b / 255 + p4 * (p5 * r / 255 + (255 - p5) * g / 255) / 255;
    f.PutChannel(F::kBlue, outB);
    f.PutChannel(F::kGreen, outG);
    f.PutChannel(F::kRed, outR);
}

// With parameters in 0..255 every product of Shift has one byte, or a sum
// of two products that stays in 0..510, as its variable: the run looks them
// up in tables made once, with the same integer results.
struct ShiftTables {
    int keep[3][256];    // (255 - amount) × own / 255
    int first[3][256];   // shift × the first other channel / 255
    int second[3][256];  // (255 - shift) × the second other channel / 255
    int mix[3][511];     // amount × (first + second) / 255

    explicit ShiftTables(const CFilterFactory& f)
    {
        for (int k = 0; k < 3; ++k) {
            const int amount = f.GetParam(2 * k), shift = f.GetParam(2 * k + 1);
            for (int v = 0; v < 256; ++v) {
                keep[k][v] = (255 - amount) * v / 255;
                first[k][v] = shift * v / 255;
                second[k][v] = (255 - shift) * v / 255;
            }
            for (int v = 0; v < 511; ++v) mix[k][v] = amount * v / 255;
        }
    }
    // Channel k (0 red, 1 green, 2 blue) from its own value and the two others.
    int Out(int k, int own, int a, int b) const { return keep[k][own] + mix[k][first[k][a] + second[k][b]]; }
};

void RunShift(CFilterFactory& factory)
{
    for (int i = 0; i < 6; ++i) {
        if (factory.GetParam(i) < 0 || factory.GetParam(i) > 255) return RunFilterKernel<Shift>(factory);
    }
    const ShiftTables t(factory);
    RunFilterKernelWith(factory, [&t](F& f) {
        const int b = f.Src(F::kBlue), g = f.Src(F::kGreen), r = f.Src(F::kRed);
        f.PutChannel(F::kBlue, t.Out(2, b, r, g));
        f.PutChannel(F::kGreen, t.Out(1, g, r, b));
        f.PutChannel(F::kRed, t.Out(0, r, g, b));
    });
}

void Solarize(F& f)
{
    const int sum = f.Src(0) + f.Src(1) + f.Src(2);
    for (int c = 0; c < 3; ++c) {
        const int limit = 3 * f.GetParam(RgbOrder(c));
        f.PutChannel(c, sum <= limit ? f.Src(c) + std::abs(limit - sum) : f.Src(c));
    }
}

// Keeps the top 8 - n bits, n = P * 7 / 256 (0..6).
void Quantize(F& f)
{
    for (int c = 0; c < 3; ++c) {
        // Parameters stay in 0..255; the bound keeps the shift defined for any value.
        const int mask = (255 << std::clamp(f.GetParam(RgbOrder(c)) * 7 / 256, 0, 8)) & 0xFF;
        f.PutChannel(c, f.Src(c) & mask);
    }
}

} // namespace

FilterImageRunner ColorFilterRunner(int index)
{
    static const FilterImageRunner kRunners[] = {
        RunFilterKernel<Boost>,     RunSaturation,               RunFilterKernel<Balance>,
        RunFilterKernel<Contrast>,  RunFilterKernel<Sharpen>,    RunFilterKernel<Antialias>,
        RunFilterKernel<Colorize>,  RunShift,      RunFilterKernel<Solarize>,
        RunFilterKernel<Quantize>,
    };
    return index >= 0 && index < int(std::size(kRunners)) ? kRunners[index] : nullptr;
}
