// Coloured noise: grey noise around mid-grey (or Perlin noise), tinted with
// the hue and saturation of a base colour.

#include "platform/framework/Constants.h"
#include "platform/imaging/KitCommon.h"
#include "platform/imaging/KitGenerators.h"
#include "platform/imaging/KitPerlin.h"

#include "platform/framework/PixelMemory.h"
#include "platform/framework/Random.h"

#include <algorithm>
#include <cmath>

using namespace kit;

namespace {

constexpr UINT kMaxStrength = 100;
// Keeps 1 - r / 32767.1 above zero for every draw, so the logarithms stay finite.
constexpr double kDrawSpan = 32767.1;

// The sum is clamped before the cast, since a double outside the integer range must not be
// converted; fractions are cut off, so 214.6 becomes 214.
BYTE AddClamped(double base, double noise)
{
    const double v = base + noise;
    return static_cast<BYTE>(v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v));
}

// The result is zero or negative, which keeps the square roots in RandomNoise real when it is
// multiplied by -2 and a variance.
double LogOfDraw() { return std::log(1.0 - VsRand() / kDrawSpan); }

// One noise value per draw order of its kind.
double RandomNoise(UINT type, double variance)
{
    // Each kind uses a fixed number of draws per value, two for the first two kinds and one for
    // the rest. Changing that count shifts the values of all later pixels. An unknown type falls
    // to the uniform case.
    switch (type) {
    case IS6_NOISE_GAUSSIAN: {
        // Box-Muller: the first draw gives the radius and the second an angle from -pi to about
        // pi. They are separate statements so that the order of the draws is fixed.
        const double radius = std::sqrt(-2.0 * variance * LogOfDraw());
        return radius * std::cos(VsRand() * 0.00019175345 - kPi);
    }
    case IS6_NOISE_NEGATIVE_EXPONENTIAL: {
        const double f = std::sqrt(0.5 * variance);
        const double l = std::sqrt(-2.0 * f * LogOfDraw());
        VsRand(); // the pair's second draw does not change the value
        // The square undoes the root, leaving -2 f log(draw). This is never negative, so this kind
        // only brightens the mid-grey; so does the Rayleigh kind.
        return l * l;
    }
    case IS6_NOISE_RAYLEIGH:
        return std::sqrt(-2.0 * 2.3299 * variance * LogOfDraw());
    default: {
        const double s = std::sqrt(variance);
        // Uniform between -√3 s and +√3 s, whose variance is s². Strength 25 gives variance 2500
        // and s = 50, so noise of about ±86.6 and greys from 41 to 214.
        return VsRand() * s * 0.0001057192 - s * 1.7320508;
    }
    }
}

// The colour's hue (degrees) and saturation, by the hexcone model.
void HueSaturation(COLORREF colour, double& hue, double& saturation)
{
    const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    saturation = mx > 0 ? (mx - mn) / mx : 0;
    hue = 0;
    // Greys, black included, have no hue; returning here also avoids dividing by a zero
    // difference.
    if (mx == mn)
        return;
    const double d = mx - mn;
    if (r == mx)
        hue = (g - b) / d;
    else if (g == mx)
        hue = 2 + (b - r) / d;
    else
        hue = 4 + (r - g) / d;
    hue *= 60;
    // Hues between magenta and red come out negative: R 255, G 0, B 128 gives about -30 and
    // becomes 330. The result stays below 360, so HsvToRgb sees sectors 0 to 5.
    if (hue < 0)
        hue += 360;
}

// R, G, B of hue, saturation and value v (0..255), each truncated.
void HsvToRgb(double hue, double saturation, double v, BYTE rgb[3])
{
    double r = v, g = v, b = v;
    if (saturation > 0) {
        const double h = hue / 60;
        const int sector = static_cast<int>(h);
        const double f = h - sector;
        // p is the weakest channel, q falls and t rises across the sector. Hue 30, saturation 0.5
        // and v 200 give f = 0.5, p = 100 and t = 150, so the colour is 200, 150, 100.
        const double p = v * (1 - saturation), q = v * (1 - saturation * f), t = v * (1 - saturation * (1 - f));
        switch (sector) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
        }
    }
    rgb[0] = static_cast<BYTE>(std::clamp(r, 0.0, 255.0));
    rgb[1] = static_cast<BYTE>(std::clamp(g, 0.0, 255.0));
    rgb[2] = static_cast<BYTE>(std::clamp(b, 0.0, 255.0));
}

} // namespace

// The noise replaces the picture: the old pixels are not read, and only the buffer's size and
// stride matter.
BOOL _is6_AddColoredNoise(BYTE* rgb, UINT width, UINT height, UINT rowBytes, COLORREF colour, UINT strength,
                          UINT type)
{
    if (!ValidBuffer(rgb, width, height, rowBytes, 24))
        return Fail(IS_ERR_BADPARAM);
    strength = std::min(strength, kMaxStrength);
    const size_t w = width;
    VsPixelBuffer greyBuffer(w * height);
    if (!greyBuffer)
        return Fail(IS_ERR_MEM);
    BYTE* const grey = greyBuffer.Data();

    if (type == IS6_NOISE_PERLIN) {
        PerlinNoiseTables tables;
        FillPerlinTables(tables, 1);
        // Strength sets the sampling distance here, not the amplitude: 0 steps by 1.0 and 100 by
        // 0.01, so a higher strength gives broader, smoother shapes.
        const double step = 1.0 - strength / 100.0 * 0.99;
        CWorkerPool::Shared().ForBands(height, CWorkerPool::RowsPerBand(w * 64), [&](size_t first, size_t last) {
            for (size_t y = first; y < last; ++y)
                for (size_t x = 0; x < w; ++x) {
                    const double p = PerlinGradientNoise3(tables, x * step, y * step, 0);
                    // Maps -1..1 to -1..255, so the low end needs the clamp.
                    grey[y * w + x] = ClampByte(static_cast<int>(p * 128 + 127));
                }
        });
    } else {
        // The draws follow the pixels in order, on this thread's generator.
        const double variance = strength * 100.0;
        // This loop is not split into bands like the others, because the order of the draws
        // decides which pixel gets which value.
        for (size_t i = 0; i < w * height; ++i)
            grey[i] = AddClamped(128, RandomNoise(type, variance));
    }

    double hue = 0, saturation = 0;
    HueSaturation(colour, hue, saturation);
    BYTE tint[256][3];
    // Hue and saturation are the same for the whole picture, so 256 entries cover every grey
    // value. The base colour's own brightness is not used: black, white and any grey all give
    // untinted noise.
    for (int v = 0; v < 256; ++v)
        HsvToRgb(hue, saturation, v, tint[v]);
    CWorkerPool::Shared().ForBands(height, CWorkerPool::RowsPerBand(w * 3), [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            // Rows start at the caller's stride, and bytes beyond width × 3 are left as they were.
            // Bands write separate rows and only read the table and grey plane.
            BYTE* out = rgb + y * rowBytes;
            const BYTE* in = grey + y * w;
            for (size_t x = 0; x < w; ++x, out += 3) {
                out[0] = tint[in[x]][0];
                out[1] = tint[in[x]][1];
                out[2] = tint[in[x]][2];
            }
        }
    });
    return Succeed();
}
