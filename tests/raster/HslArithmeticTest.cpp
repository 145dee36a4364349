// The exact forms of the hue/saturation arithmetic against the double
// precision rules over every input they can meet, and the eight-pixel pass
// against the pixel-by-pixel one on every colour.

#include "raster/HslArithmetic.h"
#include "raster/LUTfunc.h"

#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace hsl_arithmetic_test {

using namespace vshsl;

// The truncated single precision quotient, as the eight-pixel pass divides.
int FloatQuotient(int n, int d)
{
    return static_cast<int>(static_cast<float>(n) / static_cast<float>(d));
}

TEST(HslArithmetic, ChannelsMatchTheRuleForEveryLightnessSaturationAndEntry)
{
    const HslExceptions& exceptions = HslExceptions::Get();
    int mismatches = 0, corrected = 0;
    for (int light = 0; light < 256; ++light)
        for (int sat = 1; sat < 256; ++sat) {
            double m1, m2;
            HslLevels(light, sat, m1, m2);
            for (int entry = 0; entry <= kEdgeSteps; ++entry) {
                const int rule = HslChannel(entry, m1, m2);
                const int n = ChannelNumerator(light, sat, entry);
                ASSERT_LT(n, 1 << 23);
                mismatches += ExactChannel(light, sat, entry, exceptions) != rule;
                mismatches += FloatQuotient(n, kChannelDivisor) != n / kChannelDivisor;
                corrected += exceptions.ChannelBelow(light, sat, entry);
            }
            const int lower = exceptions.lower[light * 256 + sat];
            mismatches += (lower & 255) != HslChannel(0, m1, m2);
            mismatches += (lower >> 8) != (exceptions.channel[light * 256 + sat] != 0);
            mismatches += UpperLevel(light, sat) != HslChannel(kEdgeSteps, m1, m2);
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(corrected, 0) << "the doubles land below some whole ratios";
}

TEST(HslArithmetic, HueAndSaturationIndexesMatchTheRuleForEveryColourShape)
{
    const HslExceptions& exceptions = HslExceptions::Get();
    int mismatches = 0;
    for (int sextant = 0; sextant < 3; ++sextant)
        for (int delta = 1; delta < 256; ++delta)
            for (int difference = -delta; difference <= delta; ++difference) {
                const int n = HueNumerator(sextant, difference, delta);
                mismatches += ExactHueIndex(sextant, difference, delta, exceptions) !=
                              HueIndexOf(sextant, difference, delta);
                mismatches += FloatQuotient(n, 2 * delta) != n / (2 * delta);
            }
    for (int sum = 1; sum < 511; ++sum)
        for (int delta = 0; delta <= std::min(sum, 511 - sum) && delta < 256; ++delta)
            mismatches += FloatQuotient(255 * delta, sum < 256 ? sum : 511 - sum) !=
                          (delta ? SaturationOf(sum, delta) : 0);
    for (int x = 0; x <= 510 * 255; ++x)
        mismatches += Divide255(x) != x / 255;
    // Up to 255 × 255 the multiply alone is exact, as the vector code takes it.
    for (int x = 0; x <= 255 * 255; ++x)
        mismatches += static_cast<int>((static_cast<uint32_t>(x) * 32897u) >> 23) != x / 255;
    // Every lightness factor the settings give, against the table's rule.
    for (int k = -255; k <= 255; ++k)
        for (int sum = 0; sum < 511; ++sum) {
            const int i = sum >> 1;
            mismatches += NewLightness(sum, k) != (k < 0 ? i * (k + 255) / 255 : i + (255 - i) * k / 255);
        }
    EXPECT_EQ(mismatches, 0);
}

// Every colour once, through the vector pass (sixteen pixels at a time where
// the processor has AVX-512, and eight), and pixel by pixel (the baseline
// path), on one thread and on eight, for settings that between
// them reach both lightness formulas, both saturation directions, both hue
// wraps and the ends of the lightness and saturation ranges.
TEST(HslArithmetic, EightPixelPassGivesThePixelByPixelBytesOnEveryColour)
{
    const int w = 4096, h = 4096;
    std::vector<BYTE> every(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        every[i * 4] = static_cast<BYTE>(i);
        every[i * 4 + 1] = static_cast<BYTE>(i >> 8);
        every[i * 4 + 2] = static_cast<BYTE>(i >> 16);
        every[i * 4 + 3] = static_cast<BYTE>(i * 7);
    }
    const struct {
        int hue, lightness, saturation;
    } settings[] = {{150, -60, 20}, {-180, 45, -70}, {75, 100, 100}, {-30, -100, -100}};
    for (const auto& s : settings) {
        std::vector<BYTE> out[4];
        for (int run = 0; run < 4; ++run) {
            CWorkerPool::Shared().SetThreadCount(run == 0 ? 1 : 8);
            vsvector::g_forceBaseline = run == 2;
            vsvector::g_forceAvx2 = run == 3;
            out[run] = every;
            CLUTfunc().ApplyHueSaturation(out[run].data(), w, h, s.hue, s.lightness, s.saturation, FALSE);
        }
        vsvector::g_forceBaseline = false;
        vsvector::g_forceAvx2 = false;
        CWorkerPool::Shared().SetThreadCount(0);
        EXPECT_TRUE(out[0] == out[1]) << s.hue << " on eight threads";
        for (int run : {0, 3}) {
            size_t first = 0;
            while (first < out[run].size() && out[run][first] == out[2][first])
                ++first;
            EXPECT_EQ(first, out[run].size()) << s.hue << " " << s.lightness << " " << s.saturation
                                              << (run == 3 ? " (AVX2)" : "") << ": the passes part at byte " << first;
        }
    }
}

// Passes one after another keep the tables their settings share: each of a
// run of settings that changes the hue, the lightness or the saturation
// alone gives the pixel-by-pixel bytes.
TEST(HslArithmetic, PassesOneAfterAnotherGiveThePixelByPixelBytes)
{
    const int w = 512, h = 128;
    std::vector<BYTE> picture(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<BYTE>((i * 2654435761u) >> 13);
    const struct {
        int hue, lightness, saturation;
    } settings[] = {{30, 20, 0}, {30, 20, 50}, {30, -20, 50}, {-90, -20, 50}, {-90, -20, 50}, {-90, 60, -30}};
    for (const auto& s : settings) {
        std::vector<BYTE> out[2];
        for (int run = 0; run < 2; ++run) {
            vsvector::g_forceBaseline = run == 1;
            out[run] = picture;
            CLUTfunc().ApplyHueSaturation(out[run].data(), w, h, s.hue, s.lightness, s.saturation, FALSE);
        }
        vsvector::g_forceBaseline = false;
        EXPECT_TRUE(out[0] == out[1]) << s.hue << " " << s.lightness << " " << s.saturation;
    }
}

}  // namespace hsl_arithmetic_test
