/*
 * Exercises the hue/saturation node and the hue shift node by running Process on small pictures
 * and reading the bytes of m_output. Pixels are four bytes in the order blue, green, red, alpha.
 * Parameters are set before Process, and the reset button is then checked for what it clears and
 * what it leaves. The last test takes CLUTfunc::ApplyHueSaturation as its reference and changes
 * two settings shared by the whole process, the thread count and the baseline switch.
 */
#include "engine/nodes/GraphHueNodes.h"

#include "engine/nodes/NodePictures.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"
#include "raster/LUTfunc.h"

#include <gtest/gtest.h>

#include <vector>

namespace graph_hue_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;
using Pixel = std::array<BYTE, 4>;

TEST(GraphHueSat, TheIntegerRoundTripAndColorize)
{
    CQuickBitmap in;
    FillRow(in, {{0, 0, 255, 3}, {128, 128, 128, 4}});
    CGraphHueSat node;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{0, 0, 254, 3})) << "pure red loses one level";
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{128, 128, 128, 4}));
    EXPECT_EQ(node.GetParamExtra(CGraphHueSat::kHue), 0);

    // Colorize at zero: hue index 127, saturation 128, the mean as lightness.
    node.SetParamValue(CGraphHueSat::kColorize, 1);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{190, 191, 64, 4}));
    // Setting the value and running Process is enough to switch the hue slider to its strip;
    // OnParamChanged has not been called up to here.
    EXPECT_EQ(node.GetParamExtra(CGraphHueSat::kHue), CGraphHueSat::kHueStrip);

    node.SetParamValue(CGraphHueSat::kHue, 40);
    EXPECT_EQ(node.OnButton(CGraphHueSat::kReset, 1), 1);
    EXPECT_EQ(node.GetParamValue(CGraphHueSat::kHue), 0);
    EXPECT_EQ(node.GetParamValue(CGraphHueSat::kColorize), 0);
    node.OnParamChanged(CGraphHueSat::kColorize);
    EXPECT_EQ(node.GetParamExtra(CGraphHueSat::kHue), 0);
}

TEST(GraphHueShift, OnlyColoursInsideTheWrappingWindowMove)
{
    CQuickBitmap picture;
    FillPicture(picture, 30, 12);
    CGraphHueShift node;
    ASSERT_EQ(node.Process(&picture), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(picture)) << "all shifts 0";

    CQuickBitmap in;
    // Hue 4.9° (just above 0), hue 180° (cyan), and a grey.
    FillRow(in, {{0, 21, 255, 1}, {255, 255, 0, 2}, {90, 90, 90, 3}});
    // The first pixel's hue is 60 × 21 / 255 = 4.9°, which lies 14.9° from 350° across the wrap,
    // while cyan lies 170° away.
    node.SetParamValue(CGraphHueShift::kHue, 350);
    node.SetParamValue(CGraphHueShift::kTolerance, 0.25);
    node.SetParamValue(CGraphHueShift::kHueShift, 120);
    node.SetParamValue(CGraphHueShift::kLightnessShift, -50);
    ASSERT_EQ(node.Process(&in), 1);
    const Pixel moved = PixelOf(node.m_output, 0);
    EXPECT_NE(moved, PixelOf(in, 0)) << "the window around 350° reaches past 0°";
    // Green over red is compared with the input's 21 / 255 by cross-multiplying. Darkening alone
    // scales both channels alike and could not raise that ratio.
    EXPECT_GT(moved[1] * 255, 21 * moved[2]) << "turned toward green";
    EXPECT_LT(moved[2], 255) << "and darker";
    EXPECT_EQ(PixelOf(node.m_output, 1), PixelOf(in, 1));
    EXPECT_EQ(PixelOf(node.m_output, 2), PixelOf(in, 2));

    EXPECT_EQ(node.OnButton(CGraphHueShift::kReset, 1), 1);
    EXPECT_EQ(node.GetParamValue(CGraphHueShift::kHueShift), 0);
    // Reset zeroes the shift but keeps the hue that was picked.
    EXPECT_EQ(node.GetParamValue(CGraphHueShift::kHue), 350);
}

// The node reads its input and writes a fresh output: the bytes the pass
// gives on a copy, on one thread and on eight, by AVX2 and on the baseline,
// and its output keeps its block when the size stays.
TEST(GraphHueSat, ReadsItsInputIntoItsOutputAsThePassOnACopy)
{
    // Neither the width nor the 13601 pixels in total divide by eight, the number of pixels in an
    // AVX2 register, so leftover pixels are covered too.
    const int w = 203, h = 67;
    CQuickBitmap in;
    FillPicture(in, w, h);
    std::vector<BYTE> expected(in.GetBits(), in.GetBits() + size_t(w) * h * 4);
    CLUTfunc::ApplyHueSaturation(expected.data(), nullptr, w, h, 4, 75, -30, 40, FALSE, TRUE);
    for (int run = 0; run < 3; ++run) {
        // Run 0 is one thread with vector code, run 1 eight threads, run 2 one thread on the
        // baseline.
        CWorkerPool::Shared().SetThreadCount(run == 1 ? 8 : 1);
        vsvector::g_forceBaseline = run == 2;
        CGraphHueSat node;
        node.SetParamValue(CGraphHueSat::kHue, 75);
        node.SetParamValue(CGraphHueSat::kLightness, -30);
        node.SetParamValue(CGraphHueSat::kSaturation, 40);
        ASSERT_EQ(node.Process(&in), 1);
        const BYTE* block = node.m_output.GetBits();
        EXPECT_EQ(Bytes(node.m_output), expected) << run;
        ASSERT_EQ(node.Process(&in), 1);
        EXPECT_EQ(node.m_output.GetBits(), block) << "the same size keeps the block";
        EXPECT_EQ(Bytes(node.m_output), expected) << run;
    }
    // Both settings outlive the test, so later tests in this process would inherit them.
    vsvector::g_forceBaseline = false;
    CWorkerPool::Shared().SetThreadCount(0);
}

}  // namespace graph_hue_nodes_test
