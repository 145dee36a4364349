/*
 * Checks the tone nodes that change pixels one by one: invert, brightness and contrast, exposure,
 * hard clip, threshold and the non-linear contrast. Expected bytes come from a formula, from the
 * imaging kit called directly, or from the input itself. Process reports success with 1 and
 * failure with 0 plus a text in m_status, and the results are read from m_output. The last test
 * changes the thread count of the shared worker pool, which is state beyond its own nodes, and
 * sets it again at the end.
 */
#include "engine/nodes/GraphToneNodes.h"

#include "engine/nodes/NodePictures.h"
#include "platform/framework/WorkerPool.h"
#include "platform/imaging/KitOperations.h"

#include <gtest/gtest.h>

#include <memory>

namespace graph_tone_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

// The nodes are driven through their common base class, so the same failure handling is expected
// of all six. No bitmap and a bitmap without pixels are told apart by their texts, and the second
// call must replace the text of the first.
TEST(GraphToneNodes, FrameFailuresAndTheirStatusTexts)
{
    std::unique_ptr<CGraphNode> nodes[] = {std::make_unique<CGraphInvert>(), std::make_unique<CGraphContrast>(),
                                           std::make_unique<CGraphExposure>(), std::make_unique<CGraphHardClip>(),
                                           std::make_unique<CGraphThreshold>(), std::make_unique<CGraphSigmoid>()};
    CQuickBitmap empty;
    for (auto& node : nodes) {
        EXPECT_EQ(node->Process(nullptr), 0);
        EXPECT_EQ(node->m_status, CString(u"Serious Error"));
        EXPECT_EQ(node->Process(&empty), 0);
        EXPECT_EQ(node->m_status, CString(u"No Valid Input"));
    }
}

// 255 - (255 - v) = v without any loss, so two runs must give the exact input. Alpha is left out
// of the inversion.
TEST(GraphToneNodes, InvertTwiceGivesTheInputAndKeepsAlpha)
{
    CQuickBitmap in;
    FillPicture(in, 33, 17);
    CGraphInvert first, second;
    ASSERT_EQ(first.Process(&in), 1);
    EXPECT_EQ(PixelAt(first.m_output, 3, 4)[0], 255 - PixelAt(in, 3, 4)[0]);
    EXPECT_EQ(PixelAt(first.m_output, 3, 4)[3], PixelAt(in, 3, 4)[3]);
    // The second node reads the first one's m_output directly, so the first must stay alive and
    // unchanged during this call.
    ASSERT_EQ(second.Process(&first.m_output), 1);
    EXPECT_EQ(Bytes(second.m_output), Bytes(in));
}

// With both settings at 0 the node has to copy, so a pass through the curve can't shift a value by
// rounding.
TEST(GraphToneNodes, BrightnessContrastIsTheKitCurveAndACopyAtZero)
{
    CQuickBitmap in;
    FillPicture(in, 40, 30);
    CGraphContrast node;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));
    node.SetParamValue(CGraphContrast::kBrightness, 30);
    node.SetParamValue(CGraphContrast::kContrast, -20);
    ASSERT_EQ(node.Process(&in), 1);
    std::vector<BYTE> expected = Bytes(in);
    // The kit works in place on the copy of the input. The row length is 40 x 4 = 160 bytes, and
    // the node's 30 and -20 are percentages, passed as 0.3 and -0.2.
    is6_AdjustBrightnessContrast(expected.data(), 40, 30, 4, 160, 0.3, -0.2, 0.5, 0, 9);
    EXPECT_EQ(Bytes(node.m_output), expected);
    EXPECT_EQ(node.OnButton(CGraphContrast::kReset, 1), 1);
    EXPECT_EQ(node.GetParamValue(CGraphContrast::kBrightness), 0);
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Bright/Contrast"));
}

TEST(GraphToneNodes, ExposureCurvesAndTheLinkedChannels)
{
    // Identity at 0; the family of squared curves at the stops.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(CGraphExposure::Curve(0, i), i);
    // 128 x 128 / 255 = 64.25 gives 64, and 255 - 127 x 127 / 255 = 191.75 gives 191: fractions
    // are cut off. White stays 255 at both ends of the range.
    EXPECT_EQ(CGraphExposure::Curve(-2, 128), 64);    // i² / 255
    EXPECT_EQ(CGraphExposure::Curve(2, 128), 191);    // 255 - (255 - i)² / 255
    EXPECT_EQ(CGraphExposure::Curve(4, 255), 255);
    EXPECT_EQ(CGraphExposure::Curve(-4, 255), 255);
    CQuickBitmap in;
    FillPicture(in, 20, 10);
    CGraphExposure node;
    EXPECT_EQ(node.GetParamText(0), CString(u"Exposure RGB"));
    // Red alone is set. While the channels are linked, Process copies its value to green and blue,
    // which the two reads after the run confirm.
    node.SetParamValue(CGraphExposure::kRed, 1.5);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetParamValue(CGraphExposure::kGreen), 1.5);
    EXPECT_EQ(node.GetParamValue(CGraphExposure::kBlue), 1.5);
    const BYTE* p = PixelAt(in, 5, 5);
    const BYTE* q = PixelAt(node.m_output, 5, 5);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(q[k], CGraphExposure::Curve(1.5, p[k]));
    EXPECT_EQ(q[3], p[3]);
    node.SetParamValue(CGraphExposure::kLinked, 0);
    // The caption of the first slider changes from RGB to Red once the node is told that the link
    // is off.
    node.OnParamChanged(CGraphExposure::kLinked);
    EXPECT_EQ(node.GetParamText(0), CString(u"Exposure Red"));
}

// The automatic window is written back into the start and width parameters, where it can be read
// after Process. The second half sets the window by hand.
TEST(GraphToneNodes, HardClipAutomaticWindowAndExclusion)
{
    // At least 20 samples, all in one bin.
    struct Case {
        BYTE value;
        // All 2500 pixels of a picture fall into one bin. Value 77 gives a window of width 1 at
        // 77, while 255, the top of the scale, ends up with start 0 and width 10.
        int start, width;
    } cases[] = {{77, 77, 1}, {255, 0, 10}};
    for (const Case& c : cases) {
        CQuickBitmap in;
        in.Create(50, 50);
        in.Fill(RGB(c.value, c.value, c.value), 255);
        CGraphHardClip node;
        node.SetParamValue(CGraphHardClip::kAuto, 1);
        ASSERT_EQ(node.Process(&in), 1);
        EXPECT_EQ(node.GetParamValue(CGraphHardClip::kStart), c.start) << int(c.value);
        EXPECT_EQ(node.GetParamValue(CGraphHardClip::kWidth), c.width) << int(c.value);
    }
    CQuickBitmap in;
    in.Create(3, 1);
    // The window runs from 50 to 50 + 100 = 150, so 40 lies below it, 100 inside and 250 above.
    // With exclusion on, both outer values become 255 and the inner one is kept.
    const BYTE values[3] = {40, 100, 250};
    for (int x = 0; x < 3; ++x) {
        BYTE* p = in.GetBits() + x * 4;
        p[0] = p[1] = p[2] = p[3] = values[x];
    }
    CGraphHardClip node;
    // Smoothing is switched off so that the edges of the window are hard and the results exact.
    node.SetParamValue(CGraphHardClip::kSmooth, 0);
    node.SetParamValue(CGraphHardClip::kExclusion, 1);
    node.SetParamValue(CGraphHardClip::kStart, 50);
    node.SetParamValue(CGraphHardClip::kWidth, 100);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[0], 255); // at or below the start: the exclusion value
    EXPECT_EQ(PixelAt(node.m_output, 1, 0)[0], 100);
    EXPECT_EQ(PixelAt(node.m_output, 2, 0)[0], 255);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[3], 40); // alpha only with its own selector item
    EXPECT_EQ(node.GetParamText(0), CString(u"RGB|Red Channel|Green Channel|Blue Channel|Alpha Channel"));
}

// The first half compares each pixel with a rule written out in the test. The second checks where
// the contrast curve must leave values alone.
TEST(GraphToneNodes, ThresholdAndNonLinearContrast)
{
    CQuickBitmap in;
    FillPicture(in, 30, 20);
    CGraphThreshold threshold;
    threshold.SetParamValue(CGraphThreshold::kIntensity, 1);
    ASSERT_EQ(threshold.Process(&in), 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const BYTE* p = PixelAt(threshold.m_output, x, y);
            const BYTE* s = PixelAt(in, x, y);
            // The mean is an integer division, so a sum of 383 gives 127 and black, while 384
            // gives 128 and white.
            const BYTE expected = (s[0] + s[1] + s[2]) / 3 >= 128 ? 255 : 0;
            ASSERT_EQ(p[0], expected);
            ASSERT_EQ(p[1], expected);
            ASSERT_EQ(p[2], expected);
            ASSERT_EQ(p[3], s[3]);
        }
    CGraphSigmoid sigmoid;
    // A contrast this small counts as none, and the input comes back byte for byte.
    sigmoid.SetParamValue(CGraphSigmoid::kContrast, 0.05);
    ASSERT_EQ(sigmoid.Process(&in), 1);
    EXPECT_EQ(Bytes(sigmoid.m_output), Bytes(in));
    CQuickBitmap ends;
    ends.Create(2, 1);
    // Pixel 1 starts at byte 4 and becomes white, pixel 0 black. Both ends of the scale must stay
    // fixed in either direction of the curve.
    std::memset(ends.GetBits() + 4, 255, 4);
    std::memset(ends.GetBits(), 0, 4);
    for (int direction : {0, 1}) {
        sigmoid.SetParamValue(CGraphSigmoid::kDirection, direction);
        sigmoid.SetParamValue(CGraphSigmoid::kContrast, 6);
        ASSERT_EQ(sigmoid.Process(&ends), 1);
        EXPECT_EQ(PixelAt(sigmoid.m_output, 0, 0)[1], 0);
        EXPECT_EQ(PixelAt(sigmoid.m_output, 1, 0)[1], 255);
    }
    sigmoid.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(sigmoid.m_name, CString(u"Non-Linear Contrast"));
}

// Splitting the rows among threads must not alter a byte. The clipped picture feeds the second
// node, so one comparison at the end covers both.
TEST(GraphToneNodes, TheSameBytesOnOneThreadAndOnEight)
{
    CQuickBitmap in;
    FillPicture(in, 700, 300);
    std::vector<BYTE> out[2];
    for (int i = 0; i < 2; ++i) {
        CWorkerPool::Shared().SetThreadCount(i == 0 ? 1 : 8);
        CGraphHardClip clip;
        clip.SetParamValue(CGraphHardClip::kDesaturate, 1);
        ASSERT_EQ(clip.Process(&in), 1);
        CGraphSigmoid sigmoid;
        ASSERT_EQ(sigmoid.Process(&clip.m_output), 1);
        out[i] = Bytes(sigmoid.m_output);
    }
    // The pool is shared by the whole program, so the eight threads must not carry over into later
    // tests.
    CWorkerPool::Shared().SetThreadCount(0);
    EXPECT_TRUE(out[0] == out[1]);
}

}  // namespace graph_tone_nodes_test
