/*
 * Checks the colour and tone correction nodes against exact bytes where the result can be worked
 * out, and within one level where rounding through another colour space gets in the way. Pictures
 * are built by the shared helpers or written straight into the bitmap, passed to Process or
 * ProcessPair, and read back from m_output. Pixels are stored blue, green, red, alpha, so index 2
 * is red and index 3 alpha. Colour correction and the SMH node get OnCreate before their first
 * Process, and later steps in a test reuse the node with its earlier settings.
 */
#include "engine/nodes/GraphDramaticTone.h"
#include "engine/nodes/GraphLocalTone.h"
#include "engine/nodes/GraphToneCorrection.h"

#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace graph_tone_correction_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;
using Pixel = std::array<BYTE, 4>;

// Every colour byte within one level of the other image's.
void ExpectWithinOneLevel(const CQuickBitmap& a, const CQuickBitmap& b)
{
    // Works on copies of both images. The size check comes first and leaves the function on a
    // mismatch, so the loop can't run past the shorter vector. Bytes are promoted to int before
    // subtracting, so negative differences are fine, and each fourth byte, the alpha, must match
    // exactly.
    const std::vector<BYTE> x = Bytes(a), y = Bytes(b);
    ASSERT_EQ(x.size(), y.size());
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_LE(std::abs(x[i] - y[i]), i % 4 == 3 ? 0 : 1) << i;
}


TEST(GraphColorCorr, DefaultsRoundTripAndShadowsTintOnlyRedAndBlue)
{
    CQuickBitmap in;
    FillPicture(in, 30, 20);
    CGraphColorCorr node;
    node.OnCreate();
    ASSERT_EQ(node.Process(&in), 1);
    ExpectWithinOneLevel(node.m_output, in);

    FillRow(in, {{20, 20, 20, 1}, {235, 235, 235, 2}});
    // A parameter index is the start of the band plus the offset of the setting inside it.
    node.SetParamValue(CGraphColorCorr::kShadows + CGraphColorCorr::kHueAngle, 0);
    node.SetParamValue(CGraphColorCorr::kShadows + CGraphColorCorr::kMagnitude, 1);
    ASSERT_EQ(node.Process(&in), 1);
    const Pixel dark = PixelOf(node.m_output, 0);
    // Weight (1 − x)² of luminance 19: red pulled toward 255, blue toward 0.
    EXPECT_GT(dark[2], 200);
    EXPECT_LT(dark[0], 5);
    EXPECT_LE(std::abs(dark[1] - 20), 1) << "green is never tinted";
    const Pixel light = PixelOf(node.m_output, 1);
    EXPECT_LE(std::abs(light[2] - 235), 2) << "highlights barely move";

    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"3-Way Color Correction"));
    EXPECT_EQ(node.OnButton(CGraphColorCorr::kReset, 1), 1);
    // Reset puts the angle back to 180, not to the 0 set above.
    EXPECT_EQ(node.GetParamValue(CGraphColorCorr::kShadows + CGraphColorCorr::kHueAngle), 180);
}

// Three greys pin down the midtone band: the middle one nearly doubles while black and white stay
// put. Distinct alphas 1, 2 and 3 show that each pixel keeps its own.
TEST(GraphSMH, GaussianMidtonesLiftMidGreyAndSwitchingBackRefills)
{
    CQuickBitmap in;
    FillRow(in, {{128, 128, 128, 1}, {0, 0, 0, 2}, {255, 255, 255, 3}});
    CGraphSMH node;
    node.OnCreate();
    node.SetParamValue(CGraphSMH::kTransfer, 1);
    node.SetParamValue(CGraphSMH::kMidtones, 100);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{254, 254, 254, 1}));
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{0, 0, 0, 2}));
    EXPECT_EQ(PixelOf(node.m_output, 2), (Pixel{255, 255, 255, 3}));
    EXPECT_EQ(node.GetWeights().mode, ToneBandWeights::kGaussian);
    // This is exp(-6 / 65025), about 0.99991, so level 127 gets practically the full midtone gain.
    EXPECT_DOUBLE_EQ(node.GetWeights().band[1][127], std::exp(-6.0 / (255.0 * 255.0)));

    // The weights are kept in the node and tagged with their mode. Changing the transfer must
    // rebuild them, and the fresh node, which never held Gaussian weights, shows whether any were
    // left behind.
    node.SetParamValue(CGraphSMH::kTransfer, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetWeights().mode, ToneBandWeights::kBernstein);
    CGraphSMH fresh;
    fresh.OnCreate();
    fresh.SetParamValue(CGraphSMH::kMidtones, 100);
    ASSERT_EQ(fresh.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(fresh.m_output));

    // All gains 0: the HSL round trip only.
    CQuickBitmap picture;
    FillPicture(picture, 25, 10);
    node.ResetParams();
    ASSERT_EQ(node.Process(&picture), 1);
    ExpectWithinOneLevel(node.m_output, picture);
}

// A flat image has no range to spread and turns black, with its alpha of 9 kept. At strength 0 the
// colours are scaled by 499/501, so 200 becomes 199 and 255 becomes 253, while the darkest pixels
// drop to 0.
TEST(GraphDramaticTone, FlatImagesTurnBlackAndStrengthZeroScalesBy499Over501)
{
    CQuickBitmap in;
    in.Create(40, 30);
    in.Fill(0x808080, 9);
    CGraphDramaticTone node;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelOf(node.m_output, 5, 5), (Pixel{0, 0, 0, 9}));

    FillPicture(in, 64, 48);
    node.SetParamValue(CGraphDramaticTone::kStrength, 0);
    ASSERT_EQ(node.Process(&in), 1);
    auto luminance = [](const BYTE* p) {
        return 0.299f * (p[2] / 255.0f) + 0.587f * (p[1] / 255.0f) + 0.114f * (p[0] / 255.0f);
    };
    // Luminance can't exceed 1 by more than rounding, so 1 is a suitable start for the minimum.
    float darkest = 1;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            darkest = std::min(darkest, luminance(PixelAt(in, x, y)));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const BYTE* p = PixelAt(in, x, y);
            const BYTE* q = PixelAt(node.m_output, x, y);
            for (int c = 0; c < 3; ++c) {
                // Comparing floats with == works because both values come from the same function
                // on the same bytes. Several pixels may share the minimum, and all of them are
                // expected to be black.
                const int expected = luminance(p) == darkest ? 0 : p[c] * 499 / 501;
                ASSERT_LE(std::abs(q[c] - expected), 1) << x << ", " << y;
            }
            ASSERT_EQ(q[3], p[3]);
        }

    // At full strength the tiles equalise: the picture gains contrast.
    node.SetParamValue(CGraphDramaticTone::kStrength, 100);
    node.SetParamValue(CGraphDramaticTone::kTiles, 3);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_NE(Bytes(node.m_output), Bytes(in));
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphDramaticTone::kTiles), 4.719);
}

TEST(GraphDramaticTone, TinyImagesAreCoveredToTheirLastRow)
{
    // Three rows in three tiles: truncated half blocks leave the last row
    // past the last block unless it reaches to the end.
    CQuickBitmap in;
    in.Create(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            BYTE* p = in.GetBits() + (y * 3 + x) * 4;
            // The greys run from 40 to 200 without repeats, so they fit a byte and the top left
            // pixel is the one darkest.
            p[0] = p[1] = p[2] = static_cast<BYTE>(40 + 70 * x + 10 * y);
            p[3] = 255;
        }
    CGraphDramaticTone node;
    node.SetParamValue(CGraphDramaticTone::kTiles, 3);
    node.SetParamValue(CGraphDramaticTone::kStrength, 0);
    ASSERT_EQ(node.Process(&in), 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // The third column of the last row holds 200 and must come out near 199; a pixel that
            // no block covers would miss its value.
            const int expected = PixelAt(in, x, y)[0] * 499 / 501;
            if (x == 0 && y == 0)
                continue; // the darkest pixel becomes black
            EXPECT_LE(std::abs(PixelAt(node.m_output, x, y)[0] - expected), 1) << x << ", " << y;
        }
}

// Black has to stay black with its alpha. The number of inputs follows the parameter as soon as
// OnParamChanged is called, without a Process in between.
TEST(GraphToneMapBlender, BlackStaysBlackAndTheSecondInputSwitchesAtOnce)
{
    CQuickBitmap in;
    FillRow(in, {{0, 0, 0, 5}, {100, 150, 200, 6}});
    CGraphToneMapBlender node;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{0, 0, 0, 5}));
    EXPECT_EQ(PixelOf(node.m_output, 1)[3], 6);

    EXPECT_EQ(node.GetNumInputs(), 1);
    node.SetParamValue(CGraphToneMapBlender::kSecondInput, 1);
    node.OnParamChanged(CGraphToneMapBlender::kSecondInput);
    EXPECT_EQ(node.GetNumInputs(), 2);

    // A brighter base lowers the result against the picture's own base.
    CQuickBitmap picture, bright;
    FillPicture(picture, 30, 20);
    bright.Create(30, 20);
    bright.Fill(0xF0F0F0, 255);
    ASSERT_EQ(node.Process(&picture), 1);
    // Copied out here because the next call overwrites m_output.
    const std::vector<BYTE> own = Bytes(node.m_output);
    ASSERT_EQ(node.ProcessPair(&picture, &bright), 1);
    EXPECT_NE(Bytes(node.m_output), own);
    // A missing second picture and one of a different size, 3 x 3 against 30 x 20, are both
    // refused with 0.
    EXPECT_EQ(node.ProcessPair(&picture, nullptr), 0);
    EXPECT_EQ(node.m_status, CString(u"Serious Error"));
    CQuickBitmap small;
    FillPicture(small, 3, 3);
    EXPECT_EQ(node.ProcessPair(&picture, &small), 0);

    node.SetParamValue(CGraphToneMapBlender::kSecondInput, 0);
    node.OnParamChanged(CGraphToneMapBlender::kSecondInput);
    EXPECT_EQ(node.GetNumInputs(), 1);
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphToneMapBlender::kRadius), 0.1);
}

// Radius and halo reduction are both lengths in full-image pixels. At scale 0.5 the values 20 and
// 10 shrink to 10 and 5, the settings of the full-scale node, so the two outputs must be
// identical.
TEST(GraphLocal, PixelRadiusAndHaloFollowThePreviewScale)
{
    CQuickBitmap in;
    FillPicture(in, 48, 32);
    CGraphLocal half, full;
    half.SetViewContext(96, 64, 48, 32, 0, 0, 1, 1, 0.5);
    half.SetParamValue(CGraphLocal::kRadius, 20);
    half.SetParamValue(CGraphLocal::kHaloReduction, 10);
    full.SetParamValue(CGraphLocal::kRadius, 10);
    full.SetParamValue(CGraphLocal::kHaloReduction, 5);
    ASSERT_EQ(half.Process(&in), 1);
    ASSERT_EQ(full.Process(&in), 1);
    EXPECT_EQ(Bytes(half.m_output), Bytes(full.m_output));
    EXPECT_NE(Bytes(full.m_output), Bytes(in));
    for (int x = 0; x < 48; ++x)
        ASSERT_EQ(PixelAt(full.m_output, x, 7)[3], PixelAt(in, x, 7)[3]);
    full.OnButton(CGraphLocal::kReset, 1);
    // The button restores the defaults, a radius of 50 and no halo reduction.
    EXPECT_EQ(full.GetParamValue(CGraphLocal::kRadius), 50);
    EXPECT_EQ(full.GetParamValue(CGraphLocal::kHaloReduction), 0);
}

}  // namespace graph_tone_correction_test
