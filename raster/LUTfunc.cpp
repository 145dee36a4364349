#include "raster/LUTfunc.h"

#include "raster/HslArithmetic.h"
#include "raster/HslLanes.h"

#include "platform/framework/PixelMemory.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"
#ifndef TORVANE_BUILD
#include "platform/windowing/WaitCursor.h"
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <immintrin.h>
#include <new>
#include <vector>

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

using vshsl::HslChannel;
using vshsl::HslLevels;
using vshsl::HueIndexOf;
using vshsl::SaturationOf;

// What every hue/saturation pass shares, made once: the saturation by sum
// and spread (sum * 256 + spread), and the hue index by sextant, spread and
// difference (sextant * 65536 + spread * spread + spread + difference, as
// the difference lies within plus or minus the spread). Three spare bytes
// after each let vector code read any entry as the low byte of a word.
struct HslIndexTables {
    std::vector<BYTE> saturation = std::vector<BYTE>(511 * 256 + 3, 0);
    std::vector<BYTE> hue = std::vector<BYTE>(3 * 65536 + 3, 0);
    HslIndexTables()
    {
        for (int sum = 1; sum < 511; ++sum)
            for (int delta = 1; delta <= std::min(sum, 511 - sum) && delta < 256; ++delta)
                saturation[sum * 256 + delta] = static_cast<BYTE>(SaturationOf(sum, delta));
        for (int sextant = 0; sextant < 3; ++sextant)
            for (int delta = 1; delta < 256; ++delta)
                for (int difference = -delta; difference <= delta; ++difference)
                    hue[vshsl::HueSlot(sextant, difference, delta)] =
                        static_cast<BYTE>(HueIndexOf(sextant, difference, delta));
    }
    static const HslIndexTables& Get()
    {
        static const HslIndexTables tables;
        return tables;
    }
};

// Every channel byte a pass can write, per lightness and saturation: a row of
// 44 bytes, entry t (0..42) the rising edge at hue t (entry 0 being the
// lower level m1), entry 43 the upper level m2. A channel whose hue falls on
// the falling edge at 170 - t reads entry t. Each entry is HslChannel's own
// result, so a pixel costs lookups only.
using vshsl::EntryOfHue;
using vshsl::kEdgeSteps;
using vshsl::WrapHue;
constexpr int kRowBytes = kEdgeSteps + 1;

// What the vector passes look up, made for the settings of one pass.
// By sum * 256 + spread, a colour's levels: the lower level (entry 0) in byte
// 0, the upper (entry 43) in byte 1, the new saturation in byte 2 and in byte
// 3 a 1 when the pair of new lightness and saturation has exceptions at all;
// a grey (new saturation 0) has its new lightness as both levels. By hue slot
// (see HslIndexTables) the entry of the channel on an edge (0 for none) and,
// two bits a byte of the pixel from bit 6, bytes 0, 1 and 2, whether its
// channel takes the lower level (0), the upper (1) or the edge (2). A spare entry
// after the slots lets vector code read any as the low half of a word.
struct EightsTables {
    std::vector<uint32_t> levelsOf = std::vector<uint32_t>(511 * 256, 0);
    std::vector<uint16_t> hueKinds = std::vector<uint16_t>(3 * 65536 + 1, 0);
    int lightK = 0;   // lightness factor -255..255
    int redByte = 2;  // byte of red in a pixel word: 0 or 2
    // The settings the tables hold: the levels depend on the lightness and
    // saturation factors only, the kinds on the hue shift and byte order.
    int levelsLightK = INT_MIN, levelsSatK = INT_MIN;
    int64_t kindsHueShift = INT64_MIN;
    int kindsRedByte = -1;
};

// The tables of the last pass, kept for the next: made afresh, their
// megabyte costs a pass of page faults (about a sixth of the pass itself on
// a large picture), and a pass with the same settings as the last (a final
// run after its preview, a node run again) finds them made. One is kept;
// passes running side by side make their own.
class EightsTablesSpare {
public:
    static std::unique_ptr<EightsTables> Take()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        std::unique_ptr<EightsTables> tables = std::move(Spare());
        return tables ? std::move(tables) : std::make_unique<EightsTables>();
    }
    static void Keep(std::unique_ptr<EightsTables> tables)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Spare() = std::move(tables);
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::unique_ptr<EightsTables>& Spare()
    {
        static std::unique_ptr<EightsTables> spare;
        return spare;
    }
};

constexpr int kKindShift = 6;

#define VS_HSL_LANES vshsl::Avx2Lanes
#define VS_HSL_PASS AdjustEightsAvx2
#define VS_HSL_PASS_TARGET __attribute__((target("avx2")))
#include "raster/HslLanesPass.inc"
#undef VS_HSL_LANES
#undef VS_HSL_PASS
#undef VS_HSL_PASS_TARGET

// g++ 12 takes the deliberately undefined vector that its AVX-512 shifts,
// minimum and maximum start from for a use of an uninitialised value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define VS_HSL_LANES vshsl::Avx512Lanes
#define VS_HSL_PASS AdjustSixteensAvx512
#define VS_HSL_PASS_TARGET __attribute__((target("avx2,avx512f,avx512bw")))
#include "raster/HslLanesPass.inc"
#undef VS_HSL_LANES
#undef VS_HSL_PASS
#undef VS_HSL_PASS_TARGET
#pragma GCC diagnostic pop

// Hue, saturation and lightness on a 0..255 scale (hue 255 units around the
// circle), on pixels step bytes apart; see ApplyHueSaturation. With a source
// (of the same layout) the pixels are read from it; else changed in place.
void AdjustHueSaturation(BYTE* pixels, const BYTE* source, const BYTE* mask, int width, int height, int step, int hue,
                         int lightness, int saturation, bool colorize, bool bgrOrder)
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

    // The channel bytes of every lightness and saturation the tables give,
    // when the picture has more pixels than the table has entries; a small
    // picture computes its pixels directly (the same arithmetic).
    bool lightUsed[256] = {}, satUsed[256] = {};
    for (int i = 0; i < 256; ++i) {
        lightUsed[lightTable[i]] = true;
        satUsed[satTable[i]] = true;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t lights = static_cast<size_t>(std::count(lightUsed, lightUsed + 256, true));
    const size_t sats = static_cast<size_t>(std::count(satUsed + 1, satUsed + 256, true));
    // Packed pixels without a mask or Colorize go eight at a time where the
    // processor has AVX2, without the table of every channel byte.
    const bool eights = step == kBgraBytes && !mask && !colorize && vsvector::UseAvx2();
    const bool sixteens = eights && vsvector::UseAvx512();
    const vshsl::HslExceptions* exceptions = eights ? &vshsl::HslExceptions::Get() : nullptr;
    const bool byTable = !eights && lights * sats * kRowBytes <= count;
    VsPixelBuffer levels;
    if (byTable) {
        levels = VsPixelBuffer(size_t(256) * 256 * kRowBytes);
        if (!levels) throw std::bad_alloc();
    }
    BYTE* const rows = levels.Data();
    if (byTable) CWorkerPool::Shared().ForBands(256, 16, [&](size_t first, size_t last) {
        for (size_t light = first; light < last; ++light) {
            if (!lightUsed[light]) continue;
            for (int sat = 1; sat < 256; ++sat) {
                if (!satUsed[sat]) continue;
                double m1, m2;
                HslLevels(static_cast<int>(light), sat, m1, m2);
                BYTE* row = rows + (light * 256 + size_t(sat)) * kRowBytes;
                for (int t = 0; t < kEdgeSteps; ++t) row[t] = HslChannel(t, m1, m2);
                row[kEdgeSteps] = HslChannel(kEdgeSteps, m1, m2);
            }
        }
    });
    // Per hue index 0..255: the row entry of each channel, red, green, blue.
    BYTE entryOf[256][3];
    for (int h = 0; h < 256; ++h) {
        entryOf[h][0] = static_cast<BYTE>(EntryOfHue(WrapHue(h + 85)));
        entryOf[h][1] = static_cast<BYTE>(EntryOfHue(h));
        entryOf[h][2] = static_cast<BYTE>(EntryOfHue(WrapHue(h - 85)));
    }
    const HslIndexTables& index = HslIndexTables::Get();
    const BYTE* const saturationOf = index.saturation.data();
    const BYTE* const hueOf = index.hue.data();
    std::unique_ptr<EightsTables> eightsTables;
    if (eights) {
        eightsTables = EightsTablesSpare::Take();
        EightsTables& t = *eightsTables;
        t.redByte = redByte;
        t.lightK = lightK;
        if (t.levelsLightK != lightK || t.levelsSatK != satK) {
            CWorkerPool::Shared().ForBands(511, 64, [&](size_t firstSum, size_t lastSum) {
                for (int sum = static_cast<int>(firstSum); sum < static_cast<int>(lastSum); ++sum) {
                    const int light = lightTable[sum >> 1];
                    for (int delta = 0; delta <= std::min(sum, 511 - sum) && delta < 256; ++delta) {
                        const int sat = satTable[saturationOf[sum * 256 + delta]];
                        uint32_t levels = static_cast<uint32_t>(light * 0x101);
                        if (sat != 0) {
                            const uint32_t lower = exceptions->lower[static_cast<size_t>(light) * 256 + sat];
                            levels = (lower & 0xFF) | static_cast<uint32_t>(vshsl::UpperLevel(light, sat)) << 8 |
                                     static_cast<uint32_t>(sat) << 16 | (lower >> 8) << 24;
                        }
                        t.levelsOf[static_cast<size_t>(sum) * 256 + delta] = levels;
                    }
                }
            });
            t.levelsLightK = lightK;
            t.levelsSatK = satK;
        }
        uint16_t kindsOf[256];
        for (int h = 0; h < 256; ++h) {
            const int hue = hueTable[h];
            kindsOf[h] = 0;
            for (int c = 0; c < 3; ++c) {
                const int entry = entryOf[hue][c];
                const int kind = entry == 0 ? 0 : entry == kEdgeSteps ? 1 : 2;
                const int place = c == 0 ? redByte : c == 1 ? 1 : blueByte;
                kindsOf[h] =
                    static_cast<uint16_t>(kindsOf[h] | kind << (kKindShift + 2 * place) | (kind == 2 ? entry : 0));
            }
        }
        if (t.kindsHueShift != hueShift || t.kindsRedByte != redByte)
            CWorkerPool::Shared().ForBands(size_t(3) * 65536, 16384, [&](size_t firstSlot, size_t lastSlot) {
                for (size_t slot = firstSlot; slot < lastSlot; ++slot)
                    t.hueKinds[slot] = kindsOf[hueOf[slot]];
            });
        t.kindsHueShift = hueShift;
        t.kindsRedByte = redByte;
    }
    // Colorize gives every pixel one hue; one outside the circle takes
    // HslChannel's own path.
    const bool colorizeInRange = colorizeHue >= 0 && colorizeHue <= 255;

    // Pixels do not depend on each other: runs of them on the worker pool.
    const size_t pixelsPerBand = CWorkerPool::RowsPerBand(static_cast<size_t>(step));
    CWorkerPool::Shared().ForBands(count, pixelsPerBand, [&](size_t first, size_t last) {
        // Locals, so that the byte stores cannot be taken to change them.
        const int* const lightOf = lightTable;
        const int* const satOf = satTable;
        const int* const hueAt = hueTable;
        const BYTE* const levelRows = rows;
        const BYTE* const saturationIndex = saturationOf;
        const BYTE* const hueIndex = hueOf;
        BYTE* const bytes = pixels;
        const BYTE* const maskBytes = bgrOrder ? mask : nullptr;
        const size_t stride = static_cast<size_t>(step);
        const size_t red = static_cast<size_t>(redByte), blue = static_cast<size_t>(blueByte);
        const bool oneHue = colorize, tableHues = byTable && (colorizeInRange || !colorize);
        const int oneHueIndex = colorizeHue, oneSat = satTable[128];
        size_t i = first;
        if (eights) {
            const int lanes = sixteens ? 16 : 8;
            i = first + (last - first) / lanes * lanes;
            (sixteens ? AdjustSixteensAvx512 : AdjustEightsAvx2)(source ? source : bytes, bytes, first, i,
                                                               *eightsTables, *exceptions);
        }
        // What the pass does not read from the source it changes in place.
        if (source && i < last) std::memcpy(bytes + i * stride, source + i * stride, (last - i) * stride);
        for (; i < last; ++i) {
            BYTE* p = bytes + i * stride;
            const int r = p[red], g = p[1], b = p[blue];
            int newHue, newLight, newSat;
            if (oneHue) {
                newHue = oneHueIndex;
                newLight = lightOf[(b + g + r) / 3];
                newSat = oneSat;
            } else {
                const int mn = std::min({b, g, r}), mx = std::max({b, g, r});
                const int sum = mn + mx, delta = mx - mn;
                newLight = lightOf[sum >> 1];
                newSat = satOf[saturationIndex[sum * 256 + delta]];
                newHue = 0;
                if (newSat != 0) {
                    const int sextant = r == mx ? 0 : g == mx ? 1 : 2;
                    const int difference = r == mx ? g - b : g == mx ? b - r : r - g;
                    newHue = hueAt[hueIndex[sextant * 65536 + delta * delta + delta + difference]];
                }
            }
            int outR = newLight, outG = newLight, outB = newLight;
            if (newSat != 0) {
                if (tableHues) {
                    const BYTE* row = levelRows + (size_t(newLight) * 256 + size_t(newSat)) * kRowBytes;
                    outR = row[entryOf[newHue][0]];
                    outG = row[entryOf[newHue][1]];
                    outB = row[entryOf[newHue][2]];
                } else {
                    double m1, m2;
                    HslLevels(newLight, newSat, m1, m2);
                    outR = HslChannel(newHue + 85.0, m1, m2);
                    outG = HslChannel(newHue, m1, m2);
                    outB = HslChannel(newHue - 85.0, m1, m2);
                }
            }
            if (maskBytes) {
                const int a = maskBytes[i * 4 + 3];
                outR = (outR * a + r * (255 - a)) >> 8;
                outG = (outG * a + g * (255 - a)) >> 8;
                outB = (outB * a + b * (255 - a)) >> 8;
            }
            p[red] = static_cast<BYTE>(outR);
            p[1] = static_cast<BYTE>(outG);
            p[blue] = static_cast<BYTE>(outB);
        }
    });
    if (eightsTables) EightsTablesSpare::Keep(std::move(eightsTables));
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
    AdjustHueSaturation(pixels, nullptr, nullptr, width, height, kBgraBytes, hue, lightness, saturation,
                        colorize != FALSE, true);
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
    AdjustHueSaturation(pixels, nullptr, mask, width, height, step, hue, lightness, saturation, colorize != FALSE,
                        bgrOrder != FALSE);
}

void CLUTfunc::ApplyHueSaturationFrom(const BYTE* source, BYTE* pixels, int width, int height, int hue,
                                      int lightness, int saturation, BOOL colorize)
{
    if (!source) return;
    AdjustHueSaturation(pixels, source, nullptr, width, height, kBgraBytes, hue, lightness, saturation,
                        colorize != FALSE, true);
}
#endif

#ifdef TORVANE_BUILD
} // namespace torvane
#endif
