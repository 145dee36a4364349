// Colours of the multi-point gradient: every stop weighs by an inverse power
// of its distance to the pixel, a pixel on a stop takes that stop's colour.
#include "objects/MultiGradient.h"

#include "engine/imaging/GaussianRecBlur.h"
#include "objects/PixelRows.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// Stop positions come from files and may be anything. Clamping a pixel
// position to ±2^29 keeps every distance and its square within 64 bits; a
// stop that far off weighs next to nothing on any real image, like the
// unclamped one would. A position that is not a number is taken as far off.
const double kFarthestStopPixel = 536870912.0;

int64_t StopPixel(int size, double fraction)
{
    double p = size * fraction;
    if (!(p >= -kFarthestStopPixel)) p = -kFarthestStopPixel;
    if (p > kFarthestStopPixel) p = kFarthestStopPixel;
    return static_cast<int64_t>(p);  // truncation toward zero
}

// A stop placed on an image of a given size, ready for the pixel loop.
struct PlacedStop {
    int64_t x, y;
    double red, green, blue;
    COLORREF color;
};

std::vector<PlacedStop> PlaceStops(const std::vector<CMultiGradientItem>& stops, int width, int height)
{
    std::vector<PlacedStop> placed;
    placed.reserve(stops.size());
    for (const CMultiGradientItem& s : stops)
        placed.push_back({StopPixel(width, s.x), StopPixel(height, s.y), double(s.red), double(s.green),
                          double(s.blue), RGB(s.red, s.green, s.blue)});
    return placed;
}

// The single-step approximation of 1/sqrt(x) in single precision. Its
// weights differ from the exact ones by up to about 0.2 %; drawings made
// with this falloff keep the colours they were made with.
float FastReciprocalSqrt(float x)
{
    int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5F3759DF - (bits >> 1);
    float r;
    std::memcpy(&r, &bits, sizeof r);
    const float half = 0.5f * x;
    return r * (1.5f - half * r * r);
}

template <int Mode>
double Weight(uint64_t squaredDistance)
{
    if constexpr (Mode == CMultiGradient::FALLOFF_FAST_INVERSE) {
        const float d2 = static_cast<float>(squaredDistance);
        const float d = d2 * FastReciprocalSqrt(d2);
        return 1.0 / d;
    } else if constexpr (Mode == CMultiGradient::FALLOFF_INVERSE_4) {
        const double d2 = static_cast<double>(squaredDistance);
        return 1.0 / (d2 * d2);
    } else if constexpr (Mode == CMultiGradient::FALLOFF_INVERSE_6) {
        const double d2 = static_cast<double>(squaredDistance);
        return 1.0 / (d2 * d2 * d2);
    } else if constexpr (Mode == CMultiGradient::FALLOFF_INVERSE_18) {
        const double w = 1.0 / static_cast<double>(squaredDistance);
        const double w2 = w * w, w4 = w2 * w2, w8 = w4 * w4;
        return w8 * w;
    } else {
        return 1.0 / static_cast<double>(squaredDistance);
    }
}

// Calls call with the falloff as a compile-time constant, so the choice is
// made once per call and not per stop and pixel. Unknown modes weigh 1/d².
template <class Call>
auto WithFalloff(int mode, Call&& call)
{
    switch (mode) {
    case CMultiGradient::FALLOFF_FAST_INVERSE:
        return call(std::integral_constant<int, CMultiGradient::FALLOFF_FAST_INVERSE>());
    case CMultiGradient::FALLOFF_INVERSE_4:
        return call(std::integral_constant<int, CMultiGradient::FALLOFF_INVERSE_4>());
    case CMultiGradient::FALLOFF_INVERSE_6:
        return call(std::integral_constant<int, CMultiGradient::FALLOFF_INVERSE_6>());
    case CMultiGradient::FALLOFF_INVERSE_18:
        return call(std::integral_constant<int, CMultiGradient::FALLOFF_INVERSE_18>());
    default:
        return call(std::integral_constant<int, CMultiGradient::FALLOFF_INVERSE_SQUARE>());
    }
}

BYTE WeightedChannel(double weightedSum, double weightSum)
{
    const double v = weightedSum / weightSum;
    if (!(v >= 0)) return 0;  // no weight at all: nothing to average
    if (v >= 255) return 255;
    return static_cast<BYTE>(v);
}

template <int Mode>
COLORREF ColorAt(const std::vector<PlacedStop>& stops, int64_t px, int64_t py)
{
    double sum = 0, red = 0, green = 0, blue = 0;
    for (const PlacedStop& s : stops) {
        const int64_t dx = px - s.x, dy = py - s.y;
        if (dx == 0 && dy == 0) return s.color;
        // |dx|, |dy| < 2^31 + 2^29: the sum of their squares fits unsigned 64 bits.
        const uint64_t d2 = uint64_t(dx * dx) + uint64_t(dy * dy);
        const double w = Weight<Mode>(d2);
        sum += w;
        red += w * s.red;
        green += w * s.green;
        blue += w * s.blue;
    }
    return RGB(WeightedChannel(red, sum), WeightedChannel(green, sum), WeightedChannel(blue, sum));
}

// The low 8 bits of the truncated value, as stored for strengths outside
// 0..1. Past 2^62 a double is a multiple of 512, whose low 8 bits are 0;
// that keeps the conversion defined for any strength.
BYTE LowByteOfTruncated(double v)
{
    if (!(std::fabs(v) < 4611686018427387904.0)) return 0;
    return static_cast<BYTE>(static_cast<int64_t>(v));
}

// Blends the gradient's colour over every pixel of a bottom-up BGRA image.
template <int Mode>
void BlendGradientOverBgra(const std::vector<PlacedStop>& stops, double strength, BYTE* pixels, int width, int height)
{
    const double keep = 1 - strength;
    for (int y = 0; y < height; ++y) {
        BYTE* p = BgraRowFromTop(pixels, width, height, y);
        for (int x = 0; x < width; ++x, p += 4) {
            const COLORREF c = ColorAt<Mode>(stops, x, y);
            p[0] = LowByteOfTruncated(GetBValue(c) * strength + p[0] * keep);
            p[1] = LowByteOfTruncated(GetGValue(c) * strength + p[1] * keep);
            p[2] = LowByteOfTruncated(GetRValue(c) * strength + p[2] * keep);
        }
    }
}

} // namespace

COLORREF CMultiGradient::GetColorAt(int px, int py, int width, int height, COLORREF fallback) const
{
    if (stops.empty()) return fallback;
    const std::vector<PlacedStop> placed = PlaceStops(stops, width, height);
    return WithFalloff(falloffMode, [&](auto mode) { return ColorAt<decltype(mode)::value>(placed, px, py); });
}

void CMultiGradient::Apply(BYTE* pixels, int width, int height) const
{
    if (stops.empty() || !pixels || width <= 0 || height <= 0) return;
    const std::vector<PlacedStop> placed = PlaceStops(stops, width, height);
    WithFalloff(falloffMode, [&](auto mode) {
        BlendGradientOverBgra<decltype(mode)::value>(placed, strength, pixels, width, height);
    });
    if (falloffMode == FALLOFF_BLURRED) {
        // A sixth of the diagonal; the blur itself caps the radius at 254.
        const int64_t squaredDiagonal = int64_t(width) * width + int64_t(height) * height;
        const auto radius = static_cast<unsigned>(std::sqrt(static_cast<double>(squaredDiagonal)) / 6);
        CGaussianRecBlur().StackBlurBGRA(pixels, unsigned(width), unsigned(height), radius, radius);
    }
}
