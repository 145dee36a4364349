/*
 * Runs the local contrast filter on small made-up pictures and compares its floating-point working
 * image with values worked out by hand or with the filter's own envelope functions. BGRA bytes go
 * in through SetImage, the setters choose the settings, Process leaves its result in the working
 * image, and GetImage writes that back to bytes. A test that needs the input values therefore
 * copies them before the run. Another follows the rebuild counters to see which intermediate
 * images a further run computes again.
 */
#include "engine/imaging/LocalContrast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace local_contrast_test {

using torvane::CLocalContrast;
using torvane::CPlanarBitmap;

// Bottom-up BGRA pixels of a smooth picture with an edge down the middle.
std::vector<BYTE> EdgedPicture(int width, int height)
{
    std::vector<BYTE> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &pixels[(size_t(y) * width + x) * 4];
            // Left values end at 40 + 69 = 109 and right ones start at 160, so the edge shows in
            // each colour channel, and the highest value, 229, still fits a byte. A width of 1
            // gives only the bright side, since 1 / 2 is 0.
            const int edge = x < width / 2 ? 40 : 160;
            p[0] = BYTE(edge + (x * 37 + y * 11) % 60);
            p[1] = BYTE(edge + (x * 13 + y * 29) % 50);
            p[2] = BYTE(edge + (x * 7 + y * 5) % 70);
            p[3] = BYTE(x + y);
        }
    return pixels;
}

void ExpectAllFinite(const CPlanarBitmap& image, const char* what)
{
    ASSERT_TRUE(image.GetData()) << what;
    for (int i = 0; i < image.GetCount(); ++i)
        ASSERT_TRUE(std::isfinite(image.GetData()[i])) << what << " value " << i;
}


// A uniform grey: the envelopes meet at its value and the smallest span is
// placed around it so that the value maps to itself.
TEST(EngineLocalContrast, UniformImageStaysAsItIsWithoutRecovery)
{
    std::vector<BYTE> pixels(12 * 9 * 4, 130);
    for (int mode : {0, 1, 2})
        for (float strength : {0.0f, 0.3f, 0.6f, 0.99f, 1.0f})
            for (float halo : {0.0f, 2.0f}) {
                CLocalContrast filter;
                filter.SetImage(pixels.data(), 12, 9);
                filter.SetMode(mode);
                filter.SetStrength(strength);
                filter.SetHaloReduction(halo);
                filter.Process();
                const float* v = filter.GetWorkingImage().GetData();
                for (int i = 0; i < 12 * 9 * 3; ++i)
                    ASSERT_NEAR(v[i], 130 / 255.0f, 1e-5f) << mode << " " << strength << " " << halo;
            }
}

TEST(EngineLocalContrast, LuminanceModeStretchesBetweenTheLuminanceEnvelopes)
{
    const int width = 24, height = 16;
    std::vector<BYTE> pixels = EdgedPicture(width, height);
    CLocalContrast filter;
    filter.SetImage(pixels.data(), width, height);
    filter.SetMode(0);
    filter.SetStrength(1.0f);
    filter.SetRadius(12.0f);
    CPlanarBitmap rgb, lower, upper;
    // The input has to be copied before Process replaces it, since the expected values are
    // computed from it.
    rgb.CopyFrom(&filter.GetWorkingImage());
    lower.FromLuminance(rgb);
    upper.FromLuminance(rgb);
    // Mode 0 is expected to use half of the set radius, 12 / 2 = 6, for its envelopes.
    CLocalContrast::MinEnvelope(lower, 6.0f, nullptr);
    CLocalContrast::MaxEnvelope(upper, 6.0f, nullptr);

    filter.Process();
    const float* out = filter.GetWorkingImage().GetData();
    CPlanarBitmap luminance;
    luminance.FromLuminance(rgb);
    for (int i = 0; i < width * height; ++i) {
        const float lo = lower.GetData()[i], hi = upper.GetData()[i];
        ASSERT_LE(lo, luminance.GetData()[i]);
        ASSERT_GE(hi, luminance.GetData()[i]);
        // A span this wide keeps the smallest-span rule out of play, so the plain stretch below
        // applies.
        ASSERT_GT(hi - lo, 0.01f);
        // One pair of luminance envelopes serves all three channels, so a value can leave the
        // range 0 to 1: 0.7 between 0.2 and 0.6 gives 1.25.
        for (int c = 0; c < 3; ++c)
            ASSERT_FLOAT_EQ(out[i * 3 + c], (rgb.GetData()[i * 3 + c] - lo) / (hi - lo)) << i;
    }
    // Alpha is never written.
    std::vector<BYTE> back = pixels;
    filter.GetImage(back.data(), width, height);
    for (size_t i = 3; i < back.size(); i += 4)
        ASSERT_EQ(back[i], pixels[i]);
}

TEST(EngineLocalContrast, RecoveryAtOrBeyondAHalfIsHeldBelowIt)
{
    const int width = 16, height = 12;
    std::vector<BYTE> pixels = EdgedPicture(width, height);
    CLocalContrast filter;
    filter.SetImage(pixels.data(), width, height);
    filter.SetRecovery(0.7f, 0.6f);
    filter.Process();
    // SetRecovery takes the shadows first and the highlights second. The limit is read after
    // Process, so the test leaves open whether the setter or the run applies it.
    EXPECT_FLOAT_EQ(filter.GetHighlightRecovery(), 0.49f);
    EXPECT_FLOAT_EQ(filter.GetShadowRecovery(), 0.49f);
    ExpectAllFinite(filter.GetWorkingImage(), "recovery");

    CLocalContrast kept;
    kept.SetImage(pixels.data(), width, height);
    kept.SetRecovery(0.2f, 0.3f);
    kept.Process();
    EXPECT_FLOAT_EQ(kept.GetShadowRecovery(), 0.2f);
    EXPECT_FLOAT_EQ(kept.GetHighlightRecovery(), 0.3f);
}

// What each setter marks dirty decides what the next run rebuilds.
TEST(EngineLocalContrast, RunsRebuildOnlyWhatChanged)
{
    const int width = 20, height = 14;
    std::vector<BYTE> pixels = EdgedPicture(width, height);
    CLocalContrast filter;
    filter.SetImage(pixels.data(), width, height);
    filter.SetHaloReduction(3.0f);
    filter.SetRecovery(0.1f, 0.1f);
    filter.Process();
    // The counters run on over the life of the filter, also across SetImage, so the numbers are
    // totals; the difference from the step before is what a run rebuilt.
    auto expect = [&](int envelopes, int smoothed, int edge, const char* step) {
        EXPECT_EQ(filter.GetRebuilds().envelopes, envelopes) << step;
        EXPECT_EQ(filter.GetRebuilds().smoothedLuminance, smoothed) << step;
        EXPECT_EQ(filter.GetRebuilds().edgeWeight, edge) << step;
    };
    expect(1, 1, 1, "first run");

    filter.SetRecovery(0.2f, 0.1f);
    filter.Process();
    expect(1, 2, 1, "recovery");

    filter.SetRecovery(0.2f, 0.1f); // the same values mark nothing
    filter.SetStrength(0.6f);
    filter.Process();
    expect(1, 2, 1, "unchanged");

    filter.SetRadius(30.0f);
    filter.Process();
    // A new radius rebuilds the envelopes and the smoothed luminance but leaves the edge weight
    // alone.
    expect(2, 3, 1, "radius");

    filter.SetStrength(0.4f);
    filter.SetMode(0);
    filter.Process();
    // Two changes before one run cost a single envelope rebuild.
    expect(3, 3, 1, "strength and mode");

    filter.SetHaloReduction(5.0f);
    filter.Process();
    // Halo reduction renews the edge weight and the envelopes, while the smoothed luminance is
    // kept.
    expect(4, 3, 2, "halo");

    filter.SetImage(pixels.data(), width, height);
    filter.Process();
    // The same unchanged buffer is passed again, yet everything is rebuilt: SetImage marks all of
    // it dirty.
    expect(5, 4, 3, "new image");
}

TEST(EngineLocalContrast, SingleRowsAndColumnsGiveFiniteValues)
{
    struct Size {
        int width, height;
    };
    // A side of 1 leaves no neighbours in that direction, and the radius of 40 reaches far past
    // the picture. A division by an empty span would show up as a value that is not finite.
    for (Size size : {Size{1, 1}, Size{17, 1}, Size{1, 13}, Size{2, 2}})
        for (int mode : {0, 1, 2, 3}) {
            std::vector<BYTE> pixels = EdgedPicture(size.width, size.height);
            CLocalContrast filter;
            filter.SetImage(pixels.data(), size.width, size.height);
            filter.SetMode(mode);
            filter.SetHaloReduction(2.0f);
            filter.SetRecovery(0.3f, 0.2f);
            filter.SetRadius(40.0f);
            filter.Process();
            ExpectAllFinite(filter.GetWorkingImage(), "image");
            // Exercises writing back at each size, also from the one-channel image of mode 3; the
            // bytes are not compared.
            filter.GetImage(pixels.data(), size.width, size.height);
        }
}

TEST(EngineLocalContrast, GradientModeRampsFromTheTopBandToTheBottomBand)
{
    // Rows from 50 at the top to 200 at the bottom (bottom-up buffer: row 0 is the bottom).
    const int width = 8, height = 11;
    std::vector<BYTE> pixels(size_t(width) * height * 4);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &pixels[(size_t(row) * width + x) * 4];
            const BYTE grey = BYTE(50 + 15 * (height - 1 - row));
            p[0] = p[1] = p[2] = grey;
            if (x == 0)
                p[2] = BYTE(grey + 20); // brighter red down the first column
        }
    CLocalContrast filter;
    filter.SetImage(pixels.data(), width, height);
    filter.SetMode(2);
    filter.SetPreSmooth(0.0f);
    filter.SetRadius(1.0f);
    filter.SetStrength(1.0f);
    filter.Process();
    // Lower ramp 50..200, upper ramp 70..220: each grey sits on the lower ramp.
    const float* v = filter.GetWorkingImage().GetData();
    for (int y = 0; y < height; ++y) {
        // Column 3 sits on the lower ramp and gives 0; column 0 is 20 above it, the whole span,
        // and gives 1. Channel 0 of the working image is red, although the bytes come in with blue
        // first.
        EXPECT_NEAR(v[(size_t(y) * width + 3) * 3], 0.0f, 1e-5f) << y;
        EXPECT_NEAR(v[(size_t(y) * width) * 3], 1.0f, 1e-5f) << y;
    }
}

TEST(EngineLocalContrast, EdgeWeightModeShowsTheWeight)
{
    const int width = 20, height = 10;
    std::vector<BYTE> pixels = EdgedPicture(width, height);
    CLocalContrast filter;
    filter.SetImage(pixels.data(), width, height);
    filter.SetMode(3);
    filter.Process();
    // With no halo reduction set there is no weight to show, and the run gives zeros.
    for (int i = 0; i < filter.GetWorkingImage().GetCount(); ++i)
        ASSERT_EQ(filter.GetWorkingImage().GetData()[i], 0.0f);

    filter.SetImage(pixels.data(), width, height);
    filter.SetHaloReduction(4.0f);
    filter.Process();
    const CPlanarBitmap& weight = filter.GetWorkingImage();
    ASSERT_EQ(weight.GetChannels(), 1);
    float nearEdge = 1, farFromEdge = 0;
    for (int y = 0; y < height; ++y) {
        // Column 10 is the first bright one, and column 2 lies well inside the dark half. The
        // weight has to drop at the edge, so the lowest value there is held against the highest
        // away from it.
        nearEdge = std::min(nearEdge, weight.GetData()[y * width + width / 2]);
        farFromEdge = std::max(farFromEdge, weight.GetData()[y * width + 2]);
    }
    EXPECT_LT(nearEdge, farFromEdge);
    for (int i = 0; i < weight.GetCount(); ++i) {
        ASSERT_GE(weight.GetData()[i], 0.001f);
        ASSERT_LE(weight.GetData()[i], 1.0f);
    }
}

}  // namespace local_contrast_test
