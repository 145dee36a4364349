// FFT Convolution and its kernel generators.

#include "engine/nodes/GraphFFTNodes.h"

#include "engine/nodes/NodePictures.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace graph_fft_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

// A node whose kernel is `kernel` pixels wide on a picture `width` wide.
void SetKernelSize(CGraphFFT& node, int width, int radius)
{
    // The kernel side comes from the full width, the scale and the radius in percent: 64 wide at
    // radius 100 gives 64 × 1 × 0.1 = 6.4, so 6 pixels. Both arguments therefore decide how large
    // a kernel a test gets.
    node.SetViewContext(width, width, width, width, 0, 0, 1, 1, 1.0);
    node.SetParamValue(CGraphFFT::kRadius, radius);
}

// Returns the largest gap between bytes at the same position, alpha included. The loop runs over
// the bytes of the first picture, so the second must be at least as large.
int MaxDifference(const CQuickBitmap& a, const CQuickBitmap& b)
{
    const std::vector<BYTE> x = Bytes(a), y = Bytes(b);
    int most = 0;
    for (size_t i = 0; i < x.size(); ++i)
        most = std::max(most, std::abs(x[i] - y[i]));
    return most;
}


TEST(GraphFFT, SizesFollowTheFullWidthScaleAndRadius)
{
    // 5% of the width at "Radius" 50 in a final run.
    EXPECT_EQ(CGraphFFT::KernelSize(4000, 1, 0.5), 200);
    // The scale shrinks the kernel with the preview: 4000 × 0.25 × 0.5 × 0.1 = 50.
    EXPECT_EQ(CGraphFFT::KernelSize(4000, 0.25, 0.5), 50);
    // 10 × 0.5 × 0.1 is 0.5 and must become 0, which is the case of no kernel at all.
    EXPECT_EQ(CGraphFFT::KernelSize(10, 1, 0.5), 0);
    // Blocks are powers of two with ample room around the kernel. Four sides of 200 are 800, which
    // goes up to 1024, while four sides of 256 are exactly 1024 and must not go up to 2048.
    EXPECT_EQ(CGraphFFT::BlockSize(200), 1024);
    EXPECT_EQ(CGraphFFT::BlockSize(256), 1024);
    EXPECT_EQ(CGraphFFT::BlockSize(0), 1);
}

TEST(GraphFFT, ADotShowsTheKernelAveragedWithItsMirrorImages)
{
    // Convolving a single bright pixel draws the weights themselves around it, so the output can
    // be checked against known places.
    CQuickBitmap in, kernel;
    FillFlat(in, 64, 64, 0, 0, 0, 77);
    SetGrey(in, 30, 30, 255);
    // A 6 × 6 kernel (64 × 100% × 0.1) with one pixel two off its centre each way.
    FillFlat(kernel, 6, 6, 0, 0, 0, 255);
    SetGrey(kernel, 1, 1, 255);
    CGraphFFT node;
    SetKernelSize(node, 64, 100);
    ASSERT_EQ(node.ProcessPair(&in, &kernel), 1);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The white kernel pixel lies at 1 and the centre at 3, an offset of -2. Mirroring
            // adds +2 on each axis, so the dot at 30 appears at 28 and 32. Each copy gets 255 / 4
            // = 63.75.
            const bool mirror = (x == 28 || x == 32) && (y == 28 || y == 32);
            const BYTE* p = PixelAt(node.m_output, x, y);
            // A quarter of the dot in each of the four places.
            EXPECT_NEAR(p[0], mirror ? 63 : 0, 1) << x << "," << y;
            // Alpha takes no part in the convolution and keeps the input's 77.
            EXPECT_EQ(p[3], 77);
        }
}

TEST(GraphFFT, WithoutBloomingAFlatPictureStaysFlatAndBloomingBrightens)
{
    CQuickBitmap in, kernel;
    FillFlat(in, 50, 40, 200, 100, 60, 255);
    // The kernel picture is 9 × 9 while the node's kernel side is 50 × 0.1 = 5, so the two sizes
    // need not agree.
    FillFlat(kernel, 9, 9, 255, 255, 255, 255);
    CGraphFFT node;
    SetKernelSize(node, 50, 100);
    // Only the channel of 200 lies above this threshold. The channel of 100 must come through
    // unchanged, which shows that blooming is decided for each channel.
    node.SetParamValue(CGraphFFT::kBloomThreshold, 150);
    ASSERT_EQ(node.ProcessPair(&in, &kernel), 1);
    EXPECT_NEAR(PixelAt(node.m_output, 20, 20)[0], 255, 1); // 200 × 2, limited
    EXPECT_NEAR(PixelAt(node.m_output, 20, 20)[1], 100, 1);

    // The button moves the threshold to 255, which no byte can exceed, so nothing is brightened
    // any more.
    node.OnButton(CGraphFFT::kNoBlooming, 1);
    EXPECT_EQ(node.GetParamValue(CGraphFFT::kBloomThreshold), 255);
    ASSERT_EQ(node.ProcessPair(&in, &kernel), 1);
    // This covers the borders too: a flat picture must not darken where the kernel reaches over
    // the edge.
    EXPECT_LE(MaxDifference(node.m_output, in), 1);
}

TEST(GraphFFT, GreyModeGivesGreyAndTheSameBytesAtAnyThreadCount)
{
    CQuickBitmap in, kernel;
    FillPicture(in, 90, 70);
    FillPicture(kernel, 13, 11, 5);
    std::vector<BYTE> results[2];
    for (int pass = 0; pass < 2; ++pass) {
        CWorkerPool::Shared().SetThreadCount(pass == 0 ? 1 : 4);
        // Each pass needs a new node. One that had already run would find its inputs unchanged and
        // hand back the first result, and the comparison would prove nothing.
        CGraphFFT node;
        SetKernelSize(node, 90, 60);
        ASSERT_EQ(node.ProcessPair(&in, &kernel), 1);
        results[pass] = Bytes(node.m_output);
    }
    // The pool is shared by the whole process, so the thread count is set back for the tests that
    // follow.
    CWorkerPool::Shared().SetThreadCount(0);
    EXPECT_EQ(results[0], results[1]);

    // Switching the earlier kind of node to grey would not make it recalculate, so the grey run
    // starts with a node of its own.
    CGraphFFT grey;
    SetKernelSize(grey, 90, 60);
    grey.SetParamValue(CGraphFFT::kSingleChannel, 1);
    ASSERT_EQ(grey.ProcessPair(&in, &kernel), 1);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x) {
            const BYTE* p = PixelAt(grey.m_output, x, y);
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
        }
}

TEST(GraphFFT, RecalculatesOnlyWhenInputsOrTheCheckedParametersChange)
{
    CQuickBitmap in, kernel;
    FillPicture(in, 40, 30);
    FillFlat(kernel, 5, 5, 255, 255, 255, 255);
    CGraphFFT node;
    SetKernelSize(node, 40, 100);
    ASSERT_EQ(node.ProcessPair(&in, &kernel), 1);
    const std::vector<BYTE> first = Bytes(node.m_output);
    // The grey switch is not part of the check.
    node.SetParamValue(CGraphFFT::kSingleChannel, 1);
    ASSERT_EQ(node.ProcessPair(&in, &kernel), 1);
    EXPECT_EQ(node.GetComputeCount(), 1);
    EXPECT_EQ(Bytes(node.m_output), first);

    // The same bitmap object is changed in place, so the check has to notice its contents and not
    // just its address.
    SetGrey(kernel, 0, 0, 0);
    ASSERT_EQ(node.ProcessPair(&in, &kernel), 1);
    EXPECT_EQ(node.GetComputeCount(), 2);
    // Bypassing drops the kept result: the next call computes again although inputs and parameters
    // are the same.
    node.OnBypassed();
    ASSERT_EQ(node.ProcessPair(&in, &kernel), 1);
    EXPECT_EQ(node.GetComputeCount(), 3);
    // With the check switched off, unchanged inputs no longer save the calculation.
    node.SetParamValue(CGraphFFT::kRecalcWhenNeeded, 0);
    ASSERT_EQ(node.ProcessPair(&in, &kernel), 1);
    EXPECT_EQ(node.GetComputeCount(), 4);
}

TEST(GraphFFT, KernelsThatCannotBeNormalisedAndHugeBlocksGiveTheCopyOfA)
{
    CQuickBitmap in, white, black;
    FillPicture(in, 30, 20);
    FillFlat(white, 4, 4, 255, 255, 255, 255);
    FillFlat(black, 4, 4, 0, 0, 0, 255);
    {
        CGraphFFT node; // G = 30 × 1% × 0.1 = 0: no kernel pixel
        SetKernelSize(node, 30, 1);
        ASSERT_EQ(node.ProcessPair(&in, &white), 1);
        EXPECT_EQ(Bytes(node.m_output), Bytes(in));
    }
    {
        // The black kernel has pixels here (30 × 0.1 = 3 a side), but their sum is 0 and cannot
        // serve as a divisor.
        CGraphFFT node;
        SetKernelSize(node, 30, 100);
        ASSERT_EQ(node.ProcessPair(&in, &black), 1);
        EXPECT_EQ(Bytes(node.m_output), Bytes(in));
    }
    {
        // A full width of 50000 at radius 100 asks for blocks of 32768²: refused.
        CGraphFFT node;
        // The full width sets the kernel size, not the 30 × 20 picture: 50000 × 0.1 = 5000 a side.
        // The refusal still returns 1 and passes on the copy, with the reason in the status.
        node.SetViewContext(50000, 50000, 30, 20, 0, 0, 1, 1, 1.0);
        node.SetParamValue(CGraphFFT::kRadius, 100);
        ASSERT_EQ(node.ProcessPair(&in, &white), 1);
        EXPECT_EQ(node.m_status, CString(u"Out of memory."));
        EXPECT_EQ(Bytes(node.m_output), Bytes(in));
    }
    CGraphFFT node;
    // A missing second input is a failure with result 0, unlike the cases above.
    EXPECT_EQ(node.ProcessPair(&in, nullptr), 0);
    EXPECT_EQ(node.m_status, CString(u"Serious Error"));
}

TEST(GraphFFTKernels, EllipseIsRoundWhenWidthEqualsLengthAndBlackAtOpacity0)
{
    CQuickBitmap in;
    // Only the size of the input matters to the generator. Its black, transparent pixels must not
    // show in the output, which is opaque at the centre. The odd side gives an exact middle pixel
    // at 20.
    FillFlat(in, 41, 41, 0, 0, 0, 0);
    CGraphEllipse node;
    node.SetParamValue(CGraphEllipse::kLength, 20);
    node.SetParamValue(CGraphEllipse::kWidth, 20);
    ASSERT_EQ(node.Process(&in), 1);
    ASSERT_EQ(node.m_output.GetWidth(), 41);
    EXPECT_EQ(PixelAt(node.m_output, 20, 20)[0], 255);
    EXPECT_EQ(PixelAt(node.m_output, 20, 20)[3], 255);
    // Walks outwards from the centre and compares each step along the row with the same step along
    // the column, to the right and down, then to the left and up.
    for (int d = 1; d < 20; ++d) {
        EXPECT_EQ(PixelAt(node.m_output, 20 + d, 20)[0], PixelAt(node.m_output, 20, 20 + d)[0]) << d;
        EXPECT_EQ(PixelAt(node.m_output, 20 - d, 20)[1], PixelAt(node.m_output, 20, 20 - d)[1]) << d;
    }
    EXPECT_TRUE(node.m_preview.IsValid());

    node.SetParamValue(CGraphEllipse::kOpacity, 0);
    ASSERT_EQ(node.Process(&in), 1);
    // A soft edge would leave values in between, so every byte has to be one of the two extremes.
    for (BYTE b : Bytes(node.m_output)) {
        ASSERT_TRUE(b == 255 || b == 0) << int(b);
    }
}

TEST(GraphFFTKernels, EllipseKeepsItsOutputWhileItsValuesStay)
{
    CQuickBitmap in;
    FillFlat(in, 30, 20, 0, 0, 0, 0);
    CGraphEllipse node;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.m_output.GetWidth(), 30);
    EXPECT_EQ(node.m_output.GetHeight(), 20);
    // The 17 is a marker written into the node's own output: it survives only if the next call
    // does not draw again. The changed angle further down must then wipe it out.
    SetGrey(node.m_output, 0, 0, 17);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[0], 17);
    node.SetParamValue(CGraphEllipse::kAngle, 10);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_NE(PixelAt(node.m_output, 0, 0)[0], 17);
}

TEST(GraphFFTKernels, HexagonCornersLieOnTheRadius)
{
    CQuickBitmap in;
    FillFlat(in, 400, 300, 9, 9, 9, 9);
    CGraphHexagon node;
    // Radius 100 means half the shorter side, 300 / 2 = 150, measured from the centre at (200,
    // 150).
    node.SetParamValue(CGraphHexagon::kRadius, 100);
    ASSERT_EQ(node.Process(&in), 1);
    // One corner points right, 150 pixels out; top and bottom edges are flat
    // at 150 × cos 30° = 129.9.
    EXPECT_EQ(PixelAt(node.m_output, 349, 150)[0], 255);
    EXPECT_EQ(PixelAt(node.m_output, 350, 150)[0], 0);
    EXPECT_EQ(PixelAt(node.m_output, 200, 150 + 129)[1], 255);
    EXPECT_EQ(PixelAt(node.m_output, 200, 150 + 130)[1], 0);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[3], 255);
    // The preview is square.
    EXPECT_EQ(node.m_preview.GetWidth(), node.m_preview.GetHeight());

    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphHexagon::kSides), 3);
}

}  // namespace graph_fft_nodes_test
