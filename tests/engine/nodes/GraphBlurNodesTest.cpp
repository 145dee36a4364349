/*
 * Runs the blur nodes on small generated pictures and compares their bytes with the input, or with
 * the same kernel called directly on a copy. The direct calls pin how a node turns its settings
 * and the view scale into kernel arguments, while the kernels' own arithmetic is taken as given.
 * Settings and scale have to be in place before Process, which leaves the result in m_output. The
 * last test changes the thread count of the shared worker pool and sets it to 0 at its end.
 */
#include "engine/nodes/GraphBlurNodes.h"

#include "engine/imaging/GaussianRecBlur.h"
#include "engine/nodes/NodePictures.h"
#include "platform/framework/WorkerPool.h"
#include "platform/imaging/KitOperations.h"

#include <gtest/gtest.h>

#include <memory>

namespace graph_blur_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

// Keeps the other view arguments constant, so that the scale is the one thing that varies between
// cases.
void SetScale(CGraphNode& node, double scale)
{
    node.SetViewContext(1000, 1000, 1000, 1000, 0, 0, 1, 1, scale);
}


TEST(GraphBlurNodes, SettingsBelowTheirThresholdsGiveAnExactCopy)
{
    CQuickBitmap in;
    FillPicture(in, 31, 23);
    // Value times scale is at most 1 in each row, for example 0.8 * 0.25 = 0.2 for the Gaussian
    // and 3 * 0.25 = 0.75 for the mean, and settings that small must hand back the input
    // unchanged.
    struct Case {
        std::unique_ptr<CGraphNode> node;
        int param;
        double value;
        double scale;
    } cases[] = {
        {std::make_unique<CGraphGaussianBlur>(), CGraphGaussianBlur::kRadius, 0.8, 0.25}, // R = 1
        {std::make_unique<CGraphGausianRecBlur>(), CGraphGausianRecBlur::kRadius, 0.6, 1},
        {std::make_unique<CGraphStackBlur>(), CGraphStackBlur::kBlurX, 0, 1},
        {std::make_unique<CGraphMean>(), CGraphMean::kSize, 3, 0.25},   // window 1
        {std::make_unique<CGraphMedian>(), CGraphMedian::kSize, 1, 1},
        {std::make_unique<CGraphMotionBlur>(), CGraphMotionBlur::kRadius, 0.7, 0.25},
        {std::make_unique<CGraphThresholdBlur>(), CGraphThresholdBlur::kRadius, 3, 0.25},
        {std::make_unique<CGraphFastBilateral>(), CGraphFastBilateral::kStrength, 0, 1},
    };
    for (Case& c : cases) {
        // Preserve Transparency off where the node has it, so alpha is tested too.
        if (auto* gaussian = dynamic_cast<CGraphGaussianBlur*>(c.node.get()))
            gaussian->SetParamValue(CGraphGaussianBlur::kPreserveAlpha, 0);
        c.node->SetParamValue(c.param, c.value);
        SetScale(*c.node, c.scale);
        ASSERT_EQ(c.node->Process(&in), 1) << c.node->m_name.ToUtf8();
        EXPECT_EQ(Bytes(c.node->m_output), Bytes(in)) << c.node->m_name.ToUtf8();
    }
    // An image that was never created is refused: Process returns 0 and leaves the reason in
    // m_status.
    CQuickBitmap empty;
    CGraphMedian median;
    EXPECT_EQ(median.Process(&empty), 0);
    EXPECT_EQ(median.m_status, CString(u"No Valid Input"));
}

TEST(GraphBlurNodes, GaussianBlursAlphaOnlyWithoutPreserveTransparency)
{
    CQuickBitmap in;
    FillPicture(in, 40, 30);
    CGraphGaussianBlur node;
    ASSERT_EQ(node.Process(&in), 1);
    std::vector<BYTE> expected = Bytes(in);
    // Blurs all four channels in place, with the 12.5 that the node's default radius comes to. The
    // colours must match this in both runs; the alpha, at i % 4 == 3, has to equal the input while
    // transparency is preserved and this result once it is not.
    CGaussianRecBlur::BlurInterleaved(expected.data(), 40, 30, 12.5, 12.5, 4);
    std::vector<BYTE> out = Bytes(node.m_output);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], i % 4 == 3 ? Bytes(in)[i] : expected[i]) << i;
    node.SetParamValue(CGraphGaussianBlur::kPreserveAlpha, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), expected);
}

TEST(GraphBlurNodes, WindowsFollowTheViewScale)
{
    CQuickBitmap in;
    FillPicture(in, 30, 20);
    // Filter Size 4 at scale 1 runs a 5 x 5 window; at 0.5 a window of 2, raised to 3.
    struct Case {
        // The third row reaches its window without being raised: 12 * 0.25 = 3, already odd.
        double size, scale;
        UINT window;
    } cases[] = {{4, 1, 5}, {4, 0.5, 3}, {12, 0.25, 3}};
    for (const Case& c : cases) {
        CGraphMean mean;
        CGraphMedian median;
        for (CGraphNode* node : {static_cast<CGraphNode*>(&mean), static_cast<CGraphNode*>(&median)}) {
            node->SetParamValue(1, c.size);
            SetScale(*node, c.scale);
            ASSERT_EQ(node->Process(&in), 1);
        }
        // These start as copies of the input, so bytes that the filter calls do not write keep the
        // input's values. The 120 below is the length of a row in bytes, 30 * 4.
        std::vector<BYTE> expectedMean = Bytes(in), expectedMedian = Bytes(in);
        _is6_MeanFilter(in.GetBits(), 30, 20, 4, 120, expectedMean.data(), 120, c.window, 7);
        _is6_MedianFilter(in.GetBits(), 30, 20, 4, 120, expectedMedian.data(), 120, c.window, 7);
        EXPECT_EQ(Bytes(mean.m_output), expectedMean) << c.size << " " << c.scale;
        EXPECT_EQ(Bytes(median.m_output), expectedMedian) << c.size << " " << c.scale;
    }
    CGraphMedian median;
    median.SetParamValue(CGraphMedian::kAlpha, 1);
    ASSERT_EQ(median.Process(&in), 1);
    EXPECT_NE(PixelAt(median.m_output, 0, 0)[3], PixelAt(in, 0, 0)[3]);
    median.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(median.m_name, CString(u"Median"));
}

TEST(GraphBlurNodes, StackBlurIgnoresBlurInYUnlessTheAxesAreSeparate)
{
    CQuickBitmap in;
    FillPicture(in, 40, 30);
    CGraphStackBlur linked;
    linked.SetParamValue(CGraphStackBlur::kBlurX, 6);
    linked.SetParamValue(CGraphStackBlur::kBlurY, 2);
    ASSERT_EQ(linked.Process(&in), 1);
    std::vector<BYTE> expected = Bytes(in);
    // Both radii are 6, so equality shows that the Blur Y of 2 had no effect while the axes are
    // linked.
    CGaussianRecBlur().StackBlurBGRA(expected.data(), 40, 30, 6, 6);
    EXPECT_EQ(Bytes(linked.m_output), expected);
    CGraphStackBlur separate;
    separate.SetParamValue(CGraphStackBlur::kSeparate, 1);
    separate.SetParamValue(CGraphStackBlur::kBlurX, 6);
    separate.SetParamValue(CGraphStackBlur::kBlurY, 2);
    separate.SetParamValue(CGraphStackBlur::kPreserveAlpha, 0);
    ASSERT_EQ(separate.Process(&in), 1);
    EXPECT_NE(Bytes(separate.m_output), expected);
    EXPECT_NE(PixelAt(separate.m_output, 5, 5)[3], PixelAt(in, 5, 5)[3]);
}

TEST(GraphBlurNodes, MotionBlurTapsLeanForwardAtAngleZero)
{
    CQuickBitmap in;
    in.Create(21, 1);
    in.Fill(0, 255);
    // A single full green value at x = 10, byte 41 of the row, on opaque black.
    in.GetBits()[10 * 4 + 1] = 255;
    CGraphMotionBlur node;
    node.SetParamValue(CGraphMotionBlur::kRadius, 2);
    ASSERT_EQ(node.Process(&in), 1);
    // Offsets run t for t >= 0 and t + 1 below (tap -1 samples the pixel
    // itself), so the dot spreads further to the left than to the right.
    EXPECT_GT(PixelAt(node.m_output, 9, 0)[1], PixelAt(node.m_output, 11, 0)[1]);
    // Pixel 11 meets the dot at offset -1, which is tap -2, while pixel 9 meets it at offset 1,
    // tap 1. The farther tap has to add less, but not nothing.
    EXPECT_GT(PixelAt(node.m_output, 11, 0)[1], 0);
    EXPECT_EQ(PixelAt(node.m_output, 10, 0)[3], 255);
}

TEST(GraphBlurNodes, ThresholdBlurKeepsEdgesAndBilateralWindow)
{
    // Two flat halves 100 apart: a threshold below the step keeps them apart.
    CQuickBitmap in;
    in.Create(20, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            BYTE* p = in.GetBits() + (y * 20 + x) * 4;
            p[0] = p[1] = p[2] = x < 10 ? 50 : 150;
            p[3] = 255;
        }
    CGraphThresholdBlur threshold;
    // Radius 6 lets windows reach across the edge at x = 10, so it is the threshold of 40, below
    // the step of 100, that has to keep the two greys from mixing.
    threshold.SetParamValue(CGraphThresholdBlur::kRadius, 6);
    threshold.SetParamValue(CGraphThresholdBlur::kThreshold, 40);
    ASSERT_EQ(threshold.Process(&in), 1);
    EXPECT_EQ(Bytes(threshold.m_output), Bytes(in));
    CQuickBitmap noisy;
    FillPicture(noisy, 30, 20);
    // At threshold 0 no differing neighbour may contribute, so even a noisy picture comes back
    // exactly.
    threshold.SetParamValue(CGraphThresholdBlur::kThreshold, 0);
    ASSERT_EQ(threshold.Process(&noisy), 1);
    EXPECT_EQ(Bytes(threshold.m_output), Bytes(noisy));
    // Radius 80 at scale 1: a 9 x 9 window, so an image 8 wide stays as it is.
    CQuickBitmap narrow;
    FillPicture(narrow, 8, 20);
    CGraphFastBilateral bilateral;
    ASSERT_EQ(bilateral.Process(&narrow), 1);
    EXPECT_EQ(Bytes(bilateral.m_output), Bytes(narrow));
    // With one more column the window of 9 fits, so now the output has to differ.
    FillPicture(narrow, 9, 20);
    ASSERT_EQ(bilateral.Process(&narrow), 1);
    EXPECT_NE(Bytes(bilateral.m_output), Bytes(narrow));
}

TEST(GraphBlurNodes, TheSameBytesOnOneThreadAndOnEight)
{
    CQuickBitmap in;
    FillPicture(in, 400, 300);
    std::vector<BYTE> out[2];
    for (int i = 0; i < 2; ++i) {
        CWorkerPool::Shared().SetThreadCount(i == 0 ? 1 : 8);
        CGraphThresholdBlur threshold;
        threshold.SetParamValue(CGraphThresholdBlur::kRadius, 5);
        ASSERT_EQ(threshold.Process(&in), 1);
        CGraphFastBilateral bilateral;
        bilateral.SetParamValue(CGraphFastBilateral::kRadius, 30);
        // Fed with the threshold blur's output, so a byte that depends on the thread count in
        // either stage can reach the final comparison.
        ASSERT_EQ(bilateral.Process(&threshold.m_output), 1);
        out[i] = Bytes(bilateral.m_output);
    }
    CWorkerPool::Shared().SetThreadCount(0);
    EXPECT_TRUE(out[0] == out[1]);
}

}  // namespace graph_blur_nodes_test
