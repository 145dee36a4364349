#include "raster/LUTfunc.h"

#include "platform/framework/WorkerPool.h"
#ifndef TORVANE_BUILD
#include "platform/windowing/WaitCursor.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

constexpr int kBgraBytes = 4;
constexpr int kRgbBytes = 3;

// Table entries round by adding one half and truncating, then keep to
// 0..255; a NaN (a zero gamma's 0 × infinity) gives 0.
template <class Real>
int RoundToByte(Real value)
{
    const Real rounded = value + Real(0.5);
    if (!(rounded > 0)) return 0;
    if (rounded >= 255) return 255;
    return static_cast<int>(rounded);
}

int LimitToByte(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, 0, 255));
}

bool HasPixels(const void* pixels, int width, int height)
{
    return pixels && width >= 1 && height >= 1;
}

// Calls visit(pixel) for each packed pixel; nothing for no pixels.
template <class Byte, class Visit>
void ForEachPixel(Byte* pixels, int width, int height, int pixelBytes, Visit visit)
{
    if (!HasPixels(pixels, width, height)) return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) visit(pixels + i * pixelBytes);
}

// The same for passes whose pixels do not depend on each other: runs of
// pixels on the worker pool, the pixel size fixed so the loops vectorise.
template <int PixelBytes, class Visit>
void MapPixels(BYTE* pixels, int width, int height, Visit visit)
{
    if (!HasPixels(pixels, width, height)) return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    CWorkerPool::Shared().ForBands(count, CWorkerPool::RowsPerBand(PixelBytes), [&](size_t first, size_t last) {
        BYTE* p = pixels + first * PixelBytes;
        for (size_t i = first; i < last; ++i, p += PixelBytes) visit(p);
    });
}

#ifndef TORVANE_BUILD
// The first and last histogram entry above a twentieth of the largest one;
// 0 and 255 when none is.
void HistogramBounds(const int* histogram, int& low, int& high)
{
    const int threshold = *std::max_element(histogram, histogram + 256) / 20;
    low = 0;
    for (int i = 0; i < 256; ++i)
        if (histogram[i] > threshold) {
            low = i;
            break;
        }
    high = 255;
    for (int i = 255; i >= 0; --i)
        if (histogram[i] > threshold) {
            high = i;
            break;
        }
}

// Pushes a channel away from the mean of the other two, in single precision
// as the tuned factors were found.
BYTE BoostChannel(int own, int others)
{
    const float sum = static_cast<float>(2 * own) * 1.2142857f + static_cast<float>(others) * -0.21428572f;
    const int value = static_cast<int>(sum) / 2;
    return static_cast<BYTE>(value < 1 ? 0 : std::min(value, 255));
}

BYTE Luminance(int red, int green, int blue)
{
    const double luma = 0.3 * red + 0.59 * green + 0.11 * blue + 0.001;
    return static_cast<BYTE>(std::min(static_cast<int>(luma), 255));
}
#endif

// One colour channel of an HSL colour on the 0..255 scale (42.5 a sextant).
BYTE HslChannel(double hue, double m1, double m2)
{
    if (hue < 0)
        hue += 255;
    else if (hue > 255)
        hue -= 255;
    double value = m1;
    if (hue < 42.5)
        value = m1 + (m2 - m1) * hue / 42.5;
    else if (hue < 127.5)
        value = m2;
    else if (hue < 170)
        value = m1 + (m2 - m1) * (170 - hue) / 42.5;
    const double scaled = value * 255;
    return static_cast<BYTE>(scaled < 0 ? 0 : scaled >= 255 ? 255 : static_cast<int>(scaled));
}

// Hue, saturation and lightness on a 0..255 scale (hue 255 units around the
// circle), on pixels step bytes apart; see ApplyHueSaturation.
void AdjustHueSaturation(BYTE* pixels, const BYTE* mask, int width, int height, int step, int hue, int lightness,
                         int saturation, bool colorize, bool bgrOrder)
{
    if (!HasPixels(pixels, width, height) || step < 3) return;

    int hueTable[256], lightTable[256], satTable[256];
    const int64_t hueShift = static_cast<int64_t>(hue) * 255 / 360;
    const int lightK = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(lightness) * 127 / 100, -255, 255));
    const int satK = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(saturation) * 255 / 100, -255, 255));
    for (int i = 0; i < 256; ++i) {
        int64_t h = i + hueShift;
        if (h < 0)
            h += 255;
        else if (h > 255)
            h -= 255;
        hueTable[i] = static_cast<int>(std::clamp<int64_t>(h, 0, 255));
        lightTable[i] = lightK < 0 ? i * (lightK + 255) / 255 : i + (255 - i) * lightK / 255;
        satTable[i] = LimitToByte((satK + 255) * i / 255);
    }
    const int colorizeHue = static_cast<int>((hue + 180.0) * 255 / 360);
    const int redByte = bgrOrder ? 2 : 0, blueByte = bgrOrder ? 0 : 2;

    // Pixels do not depend on each other: runs of them on the worker pool.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t pixelsPerBand = CWorkerPool::RowsPerBand(static_cast<size_t>(step));
    CWorkerPool::Shared().ForBands(count, pixelsPerBand, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            BYTE* p = pixels + i * static_cast<size_t>(step);
            const int r = p[redByte], g = p[1], b = p[blueByte];
            int newHue, newLight, newSat;
            if (colorize) {
                newHue = colorizeHue;
                newLight = lightTable[(b + g + r) / 3];
                newSat = satTable[128];
            } else {
                const int mn = std::min({b, g, r}), mx = std::max({b, g, r});
                const int l = static_cast<int>((mn + mx) * 0.5);
                int s = 0;
                double h = 0;
                if (mx != mn) {
                    const double delta = mx - mn;
                    s = static_cast<int>((mn + mx) * 0.5 < 128 ? delta * 255 / (mn + mx)
                                                               : delta * 255 / (511 - mn - mx));
                    if (r == mx)
                        h = (g - b) / delta;
                    else if (g == mx)
                        h = (b - r) / delta + 2;
                    else
                        h = (r - g) / delta + 4;
                    h *= 42.5;
                    if (h < 0) h += 255;
                }
                newHue = hueTable[static_cast<int>(h)];
                newLight = lightTable[l];
                newSat = satTable[s];
            }
            int outR = newLight, outG = newLight, outB = newLight;
            if (newSat != 0) {
                const double light = newLight, sat = newSat;
                const double m2 = light < 128 ? (sat + 255) * light / 65025 : (sat + light - sat * light / 255) / 255;
                const double m1 = light / 127.5 - m2;
                outR = HslChannel(newHue + 85.0, m1, m2);
                outG = HslChannel(newHue, m1, m2);
                outB = HslChannel(newHue - 85.0, m1, m2);
            }
            if (mask && bgrOrder) {
                const int a = mask[i * 4 + 3];
                outR = (outR * a + r * (255 - a)) >> 8;
                outG = (outG * a + g * (255 - a)) >> 8;
                outB = (outB * a + b * (255 - a)) >> 8;
            }
            p[redByte] = static_cast<BYTE>(outR);
            p[1] = static_cast<BYTE>(outG);
            p[blueByte] = static_cast<BYTE>(outB);
        }
    });
}

} // namespace

CLUTfunc::CLUTfunc()
{
    SetIdentity();
}

void CLUTfunc::SetIdentity()
{
    for (auto& table : m_tables)
        for (int i = 0; i < kEntries; ++i) table[i] = i;
}

void CLUTfunc::FillLevels(int table, int inLow, int inHigh, int outLow, int outHigh, double gamma)
{
    for (int i = 0; i < kEntries; ++i) {
        double x = static_cast<double>(i) - inLow;
        if (inHigh != inLow) x /= static_cast<double>(inHigh) - inLow;
        if (gamma != 0) x = x >= 0 ? std::pow(x, 1 / gamma) : -std::pow(-x, 1 / gamma);
        m_tables[table][i] = RoundToByte(outLow + (static_cast<double>(outHigh) - outLow) * x);
    }
}

void CLUTfunc::ApplyChannelsToBGRA(BYTE* pixels, int width, int height) const
{
    MapPixels<kBgraBytes>(pixels, width, height, [this](BYTE* p) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(m_tables[2 - c][p[c]]);
    });
}

#ifndef TORVANE_BUILD
void CLUTfunc::SetBrightnessContrast(int brightness, int contrast)
{
    // Single precision throughout except the exponent, which the curve's
    // known values were made with.
    const float b = static_cast<float>(brightness) / 255.0f;
    const float c = static_cast<float>(contrast) / 127.0f;
    const double exponent = c < 0 ? c + 1.0 : c > 0.9 ? 10.0 : 1.0 / (1.0 - c);
    for (int i = 0; i < kEntries; ++i) {
        const float x = static_cast<float>(i) / 255.0f;
        const float y = b < 0 ? x * (b + 1.0f) : x + (1.0f - x) * b;
        float t = y > 0.5f ? 1.0f - y : y;
        if (t < 0) t = 0;
        const float r = static_cast<float>(std::pow(static_cast<double>(2.0f * t), exponent) * 0.5);
        m_tables[0][i] = RoundToByte((y > 0.5f ? 1.0f - r : r) * 255.0f);
    }
}

void CLUTfunc::SetGamma(double gamma0, double gamma1, double gamma2)
{
    const double gammas[3] = {gamma0, gamma1, gamma2};
    for (int k = 0; k < 3; ++k) {
        const double g = gammas[k];
        for (int i = 0; i < kEntries; ++i) {
            const double x = i / 255.0;
            const double value = g > 1 ? 1 - std::pow(1 - x, g) : std::pow(x, 1 / g);
            m_tables[k][i] = RoundToByte(value * 255);
        }
    }
}

void CLUTfunc::SetLevels(int inLow, int inHigh, int outLow, int outHigh, double gamma)
{
    FillLevels(0, inLow, inHigh, outLow, outHigh, gamma);
}

void CLUTfunc::SetLevelsTable1(int inLow, int inHigh, int outLow, int outHigh, double gamma)
{
    FillLevels(1, inLow, inHigh, outLow, outHigh, gamma);
}

void CLUTfunc::SetLevelsTable2(int inLow, int inHigh, int outLow, int outHigh, double gamma)
{
    FillLevels(2, inLow, inHigh, outLow, outHigh, gamma);
}

void CLUTfunc::ApplyToRGB24(BYTE* pixels, int width, int height) const
{
    MapPixels<kRgbBytes>(pixels, width, height, [this](BYTE* p) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(m_tables[0][p[c]]);
    });
}

void CLUTfunc::ApplyToBGRA(BYTE* pixels, int width, int height) const
{
    MapPixels<kBgraBytes>(pixels, width, height, [this](BYTE* p) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(m_tables[0][p[c]]);
    });
}

void CLUTfunc::ApplyChannelsToRGB24(BYTE* pixels, int width, int height) const
{
    MapPixels<kRgbBytes>(pixels, width, height, [this](BYTE* p) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(m_tables[c][p[c]]);
    });
}

void CLUTfunc::Histogram(const BYTE* pixels, int width, int height, int pixelBytes)
{
    if (!pixels) return;
    std::fill(&m_tables[0][0], &m_tables[0][0] + kTableCount * kEntries, 0);
    ForEachPixel(pixels, width, height, pixelBytes, [this](const BYTE* p) {
        ++m_tables[0][p[0]];
        ++m_tables[1][p[1]];
        ++m_tables[2][p[2]];
        ++m_tables[3][std::max({p[0], p[1], p[2]})];
    });
}

void CLUTfunc::HistogramRGB24(const BYTE* pixels, int width, int height)
{
    Histogram(pixels, width, height, kRgbBytes);
}

void CLUTfunc::HistogramBGRA(const BYTE* pixels, int width, int height)
{
    Histogram(pixels, width, height, kBgraBytes);
}

int CLUTfunc::GetTableMax(int table) const
{
    if (table < 0 || table >= kTableCount) return 0;
    return *std::max_element(m_tables[table], m_tables[table] + kEntries);
}

void CLUTfunc::AutoLevels(BYTE* pixels, int width, int height, double gamma)
{
    if (!HasPixels(pixels, width, height)) return;
    CWaitCursor wait;
    HistogramBGRA(pixels, width, height);
    int low[3], high[3];
    for (int c = 0; c < 3; ++c) HistogramBounds(m_tables[c], low[c], high[c]);
    for (int c = 0; c < 3; ++c) FillLevels(c, low[c], high[c], 0, 255, gamma);

    MapPixels<kBgraBytes>(pixels, width, height, [this, gamma](BYTE* p) {
        const int b = m_tables[0][p[0]], g = m_tables[1][p[1]], r = m_tables[2][p[2]];
        if (gamma != 0) {
            p[0] = BoostChannel(b, r + g);
            p[1] = BoostChannel(g, r + b);
            p[2] = BoostChannel(r, g + b);
        } else {
            p[0] = static_cast<BYTE>(b);
            p[1] = static_cast<BYTE>(g);
            p[2] = static_cast<BYTE>(r);
        }
    });
}

void CLUTfunc::AutoLevelsRGB24(BYTE* pixels, int width, int height, double gamma)
{
    if (!HasPixels(pixels, width, height)) return;
    CWaitCursor wait;
    HistogramRGB24(pixels, width, height);
    int low, high;
    HistogramBounds(m_tables[3], low, high);
    FillLevels(0, low, high, 0, 255, gamma);
    ApplyToRGB24(pixels, width, height);
}

void CLUTfunc::AdjustSaturationRGB24(BYTE* pixels, int width, int height, int amount) const
{
    const int64_t divisor = (255 - static_cast<int64_t>(amount)) * 2;
    if (divisor == 0) return;
    MapPixels<kRgbBytes>(pixels, width, height, [amount, divisor](BYTE* p) {
        const int64_t a = p[0], b = p[1], c = p[2];
        p[0] = static_cast<BYTE>(LimitToByte((510 * a - (b + c) * amount) / divisor));
        p[1] = static_cast<BYTE>(LimitToByte((510 * b - (a + c) * amount) / divisor));
        p[2] = static_cast<BYTE>(LimitToByte((510 * c - (a + b) * amount) / divisor));
    });
}

void CLUTfunc::GreyRGB24(BYTE* pixels, int width, int height) const
{
    MapPixels<kRgbBytes>(pixels, width, height, [](BYTE* p) { p[0] = p[1] = p[2] = Luminance(p[0], p[1], p[2]); });
}

void CLUTfunc::GreyBGRA(BYTE* pixels, int width, int height) const
{
    MapPixels<kBgraBytes>(pixels, width, height, [](BYTE* p) { p[0] = p[1] = p[2] = Luminance(p[2], p[1], p[0]); });
}

void CLUTfunc::InvertBGRA(BYTE* pixels, int width, int height) const
{
    // 255 - v is v with every bit flipped: one exclusive-or per pixel word
    // (bytes B, G, R in its low three bytes), which vectorises.
    MapPixels<kBgraBytes>(pixels, width, height, [](BYTE* p) {
        uint32_t word;
        std::memcpy(&word, p, sizeof word);
        word ^= 0x00FFFFFFu;
        std::memcpy(p, &word, sizeof word);
    });
}

void CLUTfunc::ApplyHueSaturation(BYTE* pixels, int width, int height, int hue, int lightness, int saturation,
                                  BOOL colorize) const
{
    if (!HasPixels(pixels, width, height)) return;
    CWaitCursor wait;
    AdjustHueSaturation(pixels, nullptr, width, height, kBgraBytes, hue, lightness, saturation, colorize != FALSE,
                        true);
}
#else
void CLUTfunc::SetLevelsChannel(int table, int inLow, int inHigh, int outLow, int outHigh, double gamma)
{
    if (inLow == 0 && inHigh == 255 && outLow == 0 && outHigh == 255 && gamma == 1) return;
    FillLevels(table, inLow, inHigh, outLow, outHigh, gamma);
}

void CLUTfunc::SetLevelsRed(int inLow, int inHigh, int outLow, int outHigh, double gamma)
{
    SetLevelsChannel(0, inLow, inHigh, outLow, outHigh, gamma);
}

void CLUTfunc::SetLevelsGreen(int inLow, int inHigh, int outLow, int outHigh, double gamma)
{
    SetLevelsChannel(1, inLow, inHigh, outLow, outHigh, gamma);
}

void CLUTfunc::SetLevelsBlue(int inLow, int inHigh, int outLow, int outHigh, double gamma)
{
    SetLevelsChannel(2, inLow, inHigh, outLow, outHigh, gamma);
}

void CLUTfunc::ApplyHueSaturation(BYTE* pixels, const BYTE* mask, int width, int height, int step, int hue,
                                  int lightness, int saturation, BOOL colorize, BOOL bgrOrder)
{
    AdjustHueSaturation(pixels, mask, width, height, step, hue, lightness, saturation, colorize != FALSE,
                        bgrOrder != FALSE);
}
#endif

#ifdef TORVANE_BUILD
} // namespace torvane
#endif
