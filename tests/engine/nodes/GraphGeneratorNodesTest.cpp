// The generators and pattern nodes: the test signals and solid pictures of
// the Generator, the kit's noise behind the Noise node, the fractal noise's
// limits, the turbulence displacements and the cellular network.

#include "engine/nodes/GraphFur.h"
#include "engine/nodes/GraphGenerator.h"
#include "engine/nodes/GraphNoise.h"
#include "engine/nodes/GraphTurbulenceNodes.h"

#include "engine/nodes/NodePictures.h"
#include "platform/framework/Random.h"

#include <gtest/gtest.h>

namespace graph_generator_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

void SetScale(CGraphNode& node, double scale)
{
    node.SetViewContext(1000, 1000, 1000, 1000, 0, 0, 1, 1, scale);
}

// A picture whose blue byte is the column and green byte the row.
void FillRamps(CQuickBitmap& bitmap, int width, int height)
{
    bitmap.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = bitmap.GetBits() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = static_cast<BYTE>(x);
            p[1] = static_cast<BYTE>(y);
            p[2] = 77;
            p[3] = static_cast<BYTE>(x + y);
        }
}


TEST(GraphGenerator, TestBarsSpectrumAndTheCopyingModes)
{
    CQuickBitmap in;
    FillPicture(in, 100, 60);
    CGraphGenerator node;
    ASSERT_EQ(node.Process(&in), 1); // test bars by default
    // a = 11: column 99 (9a) lies in no bar and stays black, opaque.
    for (int y = 0; y < 60; ++y) {
        EXPECT_EQ(PixelAt(node.m_output, 99, y)[0] + PixelAt(node.m_output, 99, y)[1] +
                      PixelAt(node.m_output, 99, y)[2], 0);
        EXPECT_EQ(PixelAt(node.m_output, 99, y)[3], 255);
    }
    // The top-left bar (stored row 59 is the top) is grey 0x66, the white bar of
    // the middle band white, the ramp starts black.
    EXPECT_EQ(PixelAt(node.m_output, 5, 59)[2], 0x66);
    const int b = static_cast<int>(60 * 0.5833), g = 6;
    EXPECT_EQ(PixelAt(node.m_output, 15, 59 - b)[1], 255); // bar 10 (a .. 2a, b .. b + g)
    EXPECT_EQ(PixelAt(node.m_output, 22, 59 - (b + g))[0], 0);   // ramp at its left end
    EXPECT_GT(PixelAt(node.m_output, 80, 59 - (b + g))[0], 200); // and near its right end

    node.SetParamValue(CGraphGenerator::kMode, CGraphGenerator::kSpectrum);
    ASSERT_EQ(node.Process(&in), 1);
    for (int x = 0; x < 100; ++x) {
        const BYTE* p = PixelAt(node.m_output, x, 0);
        EXPECT_EQ(p[0] + p[1] + p[2], 0);
        EXPECT_EQ(p[3], 255);
    }
    const BYTE* red = PixelAt(node.m_output, 0, 59);
    EXPECT_GT(red[2], 240);
    EXPECT_EQ(red[1], 0);

    node.SetParamValue(CGraphGenerator::kMode, CGraphGenerator::kInputImage);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));

    node.SetParamValue(CGraphGenerator::kMode, CGraphGenerator::kTransparent);
    node.SetParamValue(CGraphGenerator::kSetColour, 0x123456);
    ASSERT_EQ(node.Process(&in), 1);
    const BYTE* t = PixelAt(node.m_output, 50, 30);
    EXPECT_EQ(t[0], 0x12);
    EXPECT_EQ(t[2], 0x56);
    EXPECT_EQ(t[3], 0);

    node.SetParamValue(CGraphGenerator::kMode, CGraphGenerator::kGreenChannel);
    ASSERT_EQ(node.Process(&in), 1);
    const BYTE* source = PixelAt(in, 7, 9);
    const BYTE* green = PixelAt(node.m_output, 7, 9);
    EXPECT_EQ(green[0], source[1]);
    EXPECT_EQ(green[2], source[1]);
    EXPECT_EQ(green[3], source[3]);

    // Checkerboards paint nothing narrower than 15 pixels, leaving the copy opaque.
    CQuickBitmap narrow;
    FillPicture(narrow, 14, 5);
    node.SetParamValue(CGraphGenerator::kMode, CGraphGenerator::kCheckerBlackWhite);
    ASSERT_EQ(node.Process(&narrow), 1);
    EXPECT_EQ(PixelAt(node.m_output, 3, 3)[0], PixelAt(narrow, 3, 3)[0]);
    EXPECT_EQ(PixelAt(node.m_output, 3, 3)[3], 255);

    CGraphGenerator failing;
    EXPECT_EQ(failing.Process(nullptr), 0);
    EXPECT_EQ(failing.m_status, CString(u"Serious Error"));
}

TEST(GraphNoise, KeepsItsPictureUntilASettingOrTheSizeChanges)
{
    CQuickBitmap in;
    FillPicture(in, 64, 48);
    CGraphNoise node;
    VsSrand(5);
    ASSERT_EQ(node.Process(&in), 1);
    const auto first = Bytes(node.m_output);
    // White base colour: grey noise around 128, opaque.
    long sum = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const BYTE* p = PixelAt(node.m_output, x, y);
            EXPECT_EQ(p[0], p[1]);
            EXPECT_EQ(p[1], p[2]);
            EXPECT_EQ(p[3], 255);
            sum += p[0];
        }
    EXPECT_NEAR(sum / (64.0 * 48), 128, 6);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), first); // reused
    node.SetParamValue(CGraphNoise::kSize, 21);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_NE(Bytes(node.m_output), first);
    // A red base colour tints the grain red.
    node.SetParamValue(CGraphNoise::kBaseColour, 0x0000FF);
    ASSERT_EQ(node.Process(&in), 1);
    const BYTE* p = PixelAt(node.m_output, 10, 10);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
}

TEST(GraphFractalNoise, ScaleAndLacunarityFloors)
{
    CQuickBitmap in;
    FillPicture(in, 80, 40);
    VsSrand(11);
    CGraphFractalNoise node;
    auto run = [&](double scaleParam, double view, double variant) {
        node.SetParamValue(CGraphFractalNoise::kScale, scaleParam);
        node.SetParamValue(CGraphFractalNoise::kFractalVariant, variant);
        SetScale(node, view);
        EXPECT_EQ(node.Process(&in), 1);
        return Bytes(node.m_output);
    };
    // Scale 1 at view scale 0.25 uses 1.5, as Scale 1.5 at view scale 1 does.
    EXPECT_EQ(run(1, 0.25, 200), run(1.5, 1, 200));
    // Below 25 the lacunarity is 0.25.
    EXPECT_EQ(run(100, 1, 10), run(100, 1, 25));
    EXPECT_NE(run(100, 1, 25), run(100, 1, 50));
    // Alpha stays the input's; the noise is grey.
    const BYTE* p = PixelAt(node.m_output, 3, 4);
    EXPECT_EQ(p[3], PixelAt(in, 3, 4)[3]);
    EXPECT_EQ(p[0], p[2]);
    // The gain curve: a contrast of 0.5 is the identity, and the ends stay put.
    for (float t : {0.f, 0.25f, 0.5f, 0.75f, 1.f})
        EXPECT_FLOAT_EQ(CGraphFractalNoise::GainCurve(t, 0.5f), t);
    // Every variant, the marble included, varies across the picture.
    for (int v = 0; v < 4; ++v) {
        node.SetParamValue(CGraphFractalNoise::kVariant, v);
        node.SetParamValue(CGraphFractalNoise::kScale, 20);
        ASSERT_EQ(node.Process(&in), 1);
        int lo = 255, hi = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) {
                lo = std::min<int>(lo, PixelAt(node.m_output, x, y)[0]);
                hi = std::max<int>(hi, PixelAt(node.m_output, x, y)[0]);
            }
        EXPECT_GT(hi - lo, 10) << v;
    }
    node.SetParamValue(CGraphFractalNoise::kScale, 7);
    node.OnButton(CGraphFractalNoise::kReset, 1);
    EXPECT_EQ(node.GetParamValue(CGraphFractalNoise::kScale), 100);
    EXPECT_EQ(node.GetParamValue(CGraphFractalNoise::kVariant), 0);
}

TEST(GraphTurbulence, SmallScalesCopyAndTheSeedChoosesTheDirections)
{
    CQuickBitmap in;
    FillRamps(in, 200, 120);
    CGraphTurbulence turbulence;
    turbulence.SetParamValue(CGraphTurbulence::kMicro, 1);
    turbulence.SetParamValue(CGraphTurbulence::kScale, 0.45); // b = 0.09
    ASSERT_EQ(turbulence.Process(&in), 1);
    EXPECT_EQ(Bytes(turbulence.m_output), Bytes(in));
    turbulence.SetParamValue(CGraphTurbulence::kScale, 30);
    ASSERT_EQ(turbulence.Process(&in), 1);
    EXPECT_NE(Bytes(turbulence.m_output), Bytes(in));
    for (int y = 0; y < 120; y += 7)
        EXPECT_EQ(PixelAt(turbulence.m_output, 13, y)[3], PixelAt(in, 13, y)[3]);

    // Seed 0: the signed noise displaces both ways; any other seed only
    // towards larger columns and rows, so no pixel takes a smaller ramp value.
    CGraphTurbulence2 turbulence2;
    for (double seed : {0.0, 30.0}) {
        turbulence2.SetParamValue(CGraphTurbulence2::kSeed, seed);
        ASSERT_EQ(turbulence2.Process(&in), 1);
        int lower = 0, higher = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) {
                const int moved = PixelAt(turbulence2.m_output, x, y)[0] - x;
                lower += moved < 0;
                higher += moved > 0;
            }
        EXPECT_GT(higher, 0) << seed;
        if (seed == 0)
            EXPECT_GT(lower, 0);
        else
            EXPECT_EQ(lower, 0);
    }
    turbulence2.SetParamValue(CGraphTurbulence2::kScale, 0.001);
    ASSERT_EQ(turbulence2.Process(&in), 1);
    EXPECT_EQ(Bytes(turbulence2.m_output), Bytes(in));
}

TEST(GraphFur, OneIterationThresholdsAndTheRingsWrap)
{
    CQuickBitmap in;
    FillPicture(in, 21, 13);
    CGraphFur node;
    node.SetParamValue(CGraphFur::kIterations, 1);
    ASSERT_EQ(node.Process(&in), 1);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 21; ++x) {
            const BYTE* p = PixelAt(in, x, y);
            const BYTE expected = (p[0] + p[1] + p[2]) / 3 > 128 ? 255 : 0;
            EXPECT_EQ(PixelAt(node.m_output, x, y)[0], expected);
        }
    // Everything above the threshold: a uniform result, black.
    node.SetParamValue(CGraphFur::kThreshold, 0);
    CQuickBitmap white;
    white.Create(9, 9);
    white.Fill(0xFFFFFF, 255);
    ASSERT_EQ(node.Process(&white), 1);
    EXPECT_EQ(PixelAt(node.m_output, 4, 4)[0], 0);

    // Rings of up to 64 pixels on a 21 x 13 picture wrap around it: the
    // pattern is the picture's period, so on the picture tiled 2 x 2 it repeats.
    node.SetParamValue(CGraphFur::kThreshold, 128);
    node.SetParamValue(CGraphFur::kIterations, 3);
    node.SetParamValue(CGraphFur::kPattern, 1); // Leopard Spots
    ASSERT_EQ(node.Process(&in), 1);
    CQuickBitmap small;
    small.CopyFrom(node.m_output);
    CQuickBitmap tiled;
    tiled.Create(42, 26);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 42; ++x)
            std::memcpy(tiled.GetBits() + (static_cast<size_t>(y) * 42 + x) * 4, PixelAt(in, x % 21, y % 13), 4);
    ASSERT_EQ(node.Process(&tiled), 1);
    int differing = 0;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 42; ++x)
            differing += PixelAt(node.m_output, x, y)[0] != PixelAt(small, x % 21, y % 13)[0];
    EXPECT_EQ(differing, 0);
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphFur::kIterations), 1);
}

}  // namespace graph_generator_nodes_test
