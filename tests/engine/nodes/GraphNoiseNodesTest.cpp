/*
 * Checks the noise reduction, mean shift and smoothing nodes on pictures with known content: lone
 * dots, flat fields and seeded noise. Exact bytes are compared where the result can be worked out;
 * elsewhere only limits are checked, such as a smaller spread of values. Stopping is tested with
 * Process on a second thread while the first keeps calling Abort. The smoothing node keeps its
 * last result, so its tests count computations and depend on the order of their steps.
 */
#include "engine/nodes/GraphNoiseNodes.h"

#include "engine/imaging/NoiseReduction.h"
#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace graph_noise_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

TEST(GraphNoiseNodes, SaltAndPepperMovesALoneDotTwoPerNeighbourPair)
{
    CQuickBitmap in;
    FillFlat(in, 7, 5, 0, 0, 0, 90);
    SetGrey(in, 3, 2, 255); // inner: four pairs
    SetGrey(in, 3, 0, 255); // first row: the horizontal pair alone
    SetGrey(in, 0, 4, 255); // corner: no pair
    CGraphDespeckle node;
    node.SetParamValue(CGraphDespeckle::kMethod, CGraphDespeckle::kSaltAndPepper);
    ASSERT_EQ(node.Process(&in), 1);
    // Each pair of neighbours takes 2 off the dot: 255 - 4 * 2 = 247 for the inner one and 255 - 2
    // = 253 on the first row. The corner has no pair and keeps 255.
    EXPECT_EQ(PixelAt(node.m_output, 3, 2)[0], 247);
    EXPECT_EQ(PixelAt(node.m_output, 3, 0)[1], 253);
    EXPECT_EQ(PixelAt(node.m_output, 0, 4)[2], 255);
    // A neighbour of the dot steps up and back down again.
    EXPECT_EQ(PixelAt(node.m_output, 3, 1)[0], 0);
    EXPECT_EQ(PixelAt(node.m_output, 2, 2)[3], 90);
}

TEST(GraphNoiseNodes, DespeckleLowersTheBorderAndIsolatedPeaksButNotAlpha)
{
    CQuickBitmap in;
    FillFlat(in, 15, 15, 200, 200, 200, 33);
    SetGrey(in, 4, 4, 250);
    CGraphDespeckle node; // Despeckle is the default method
    ASSERT_EQ(node.Process(&in), 1);
    // The outside counts as 0, so the bright border comes down.
    EXPECT_LT(PixelAt(node.m_output, 0, 4)[0], 200);
    // The last row comes down just as the first column does.
    EXPECT_LT(PixelAt(node.m_output, 4, 14)[2], 200);
    EXPECT_LT(PixelAt(node.m_output, 4, 4)[1], 250);
    // Far from both the peak and the border, a flat area must keep its exact value.
    EXPECT_EQ(PixelAt(node.m_output, 10, 10)[0], 200);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_EQ(PixelAt(node.m_output, x, y)[3], 33);
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Noise Reduction"));
    EXPECT_EQ(node.m_showCaption, 1);
}

TEST(GraphNoiseNodes, WaveletsKeepFlatImagesAndStayInsideSmallOnes)
{
    // Both strengths go through the flat fields and the narrow pictures.
    for (int method : {CGraphDespeckle::kWaveletMedium, CGraphDespeckle::kWaveletStrong}) {
        for (BYTE v : {0, 1, 100, 128, 254, 255}) {
            CQuickBitmap in;
            FillFlat(in, 40, 33, v, v, v, 7);
            CGraphDespeckle node;
            node.SetParamValue(CGraphDespeckle::kMethod, method);
            ASSERT_EQ(node.Process(&in), 1);
            // The expected value takes the same route through float, division by 255,
            // multiplication and truncation, so any rounding loss is part of the comparison.
            const BYTE expected = static_cast<BYTE>(static_cast<float>(v / 255.0f) * 255.0f);
            // The steps reach both borders: rows 0 to 32 and columns 0 to 39 include the first and
            // the last line of the 40 x 33 picture.
            for (int y = 0; y < 33; y += 8)
                for (int x = 0; x < 40; x += 13)
                    ASSERT_EQ(PixelAt(node.m_output, x, y)[0], expected) << int(v);
            EXPECT_EQ(PixelAt(node.m_output, 5, 5)[3], 7);
        }
        // Lines shorter than the coarsest tap distance (32): the sanitizers watch the reads.
        for (auto size : {std::pair{16, 16}, std::pair{1, 40}, std::pair{40, 1}, std::pair{1, 1}, std::pair{3, 70}}) {
            CQuickBitmap in;
            FillPicture(in, size.first, size.second);
            CGraphDespeckle node;
            node.SetParamValue(CGraphDespeckle::kMethod, method);
            ASSERT_EQ(node.Process(&in), 1);
            // The pixel values do not matter here; what counts is that the run finishes on such
            // sizes and keeps the width.
            EXPECT_EQ(node.m_output.GetWidth(), size.first);
        }
    }
    // Noise goes down: a noisy flat field comes out flatter.
    CQuickBitmap noisy;
    FillFlat(noisy, 64, 64, 128, 128, 128, 255);
    // A fixed seed gives the same noise on each run. The multiplication is meant to overflow,
    // which is well defined for unsigned numbers.
    unsigned seed = 5;
    for (int i = 0; i < 64 * 64; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Values from 118 to 138 around the flat 128, in the blue byte alone.
        noisy.GetBits()[i * 4] = static_cast<BYTE>(118 + (seed >> 16) % 21);
    }
    CGraphDespeckle node;
    node.SetParamValue(CGraphDespeckle::kMethod, CGraphDespeckle::kWaveletStrong);
    ASSERT_EQ(node.Process(&noisy), 1);
    // Difference between the brightest and darkest blue, leaving out a border of 8 pixels so that
    // edge effects do not count.
    auto spread = [](const CQuickBitmap& b) {
        int lo = 255, hi = 0;
        for (int y = 8; y < 56; ++y)
            for (int x = 8; x < 56; ++x) {
                lo = std::min<int>(lo, PixelAt(b, x, y)[0]);
                hi = std::max<int>(hi, PixelAt(b, x, y)[0]);
            }
        return hi - lo;
    };
    EXPECT_LT(spread(node.m_output), spread(noisy));
}

TEST(GraphNoiseNodes, MeanShiftBelowOnePixelReturnsTheYiqRoundTrip)
{
    CQuickBitmap in;
    FillPicture(in, 23, 17);
    CGraphMeanShift node;
    node.SetParamValue(CGraphMeanShift::kRadius, 50); // 5 pixels at 1:1, 0.5 at a tenth
    SetViewScale(node, 0.1);
    ASSERT_EQ(node.Process(&in), 1);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            for (int k = 0; k < 4; ++k) {
                // Input and output are compared byte by byte: with a radius of half a pixel there
                // are no neighbours to average, so only the colour conversion remains.
                const int was = PixelAt(in, x, y)[k], now = PixelAt(node.m_output, x, y)[k];
                // The truncation can take one off a channel; alpha is the input's.
                ASSERT_TRUE(now == was || (k < 3 && now == was - 1)) << x << "," << y << "," << k;
            }
    node.ResetParams();
    // Both values are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(node.GetParamValue(CGraphMeanShift::kRadius), 3.125);
    EXPECT_EQ(node.GetParamValue(CGraphMeanShift::kPixelDistance), 28.125);
    EXPECT_EQ(node.m_isSlow, 1);
}

TEST(GraphNoiseNodes, MeanShiftMergesNearColoursAndKeepsFarOnes)
{
    // Two flat halves far apart in colour, with slight noise on each.
    CQuickBitmap in;
    FillFlat(in, 30, 12, 0, 0, 0, 255);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x) {
            const BYTE base = x < 15 ? 40 : 200;
            // Adds 0 to 4, so the left half lies in 40..44 and the right half in 200..204.
            SetGrey(in, x, y, static_cast<BYTE>(base + (x * 7 + y * 3) % 5));
        }
    CGraphMeanShift node;
    node.SetParamValue(CGraphMeanShift::kRadius, 30);
    node.SetParamValue(CGraphMeanShift::kPixelDistance, 20);
    ASSERT_EQ(node.Process(&in), 1);
    int leftLo = 255, leftHi = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 15; ++x) {
            leftLo = std::min<int>(leftLo, PixelAt(node.m_output, x, y)[1]);
            leftHi = std::max<int>(leftHi, PixelAt(node.m_output, x, y)[1]);
        }
    // The spread of 4 must at least halve. The limits below show that neither half has drifted
    // towards the other.
    EXPECT_LE(leftHi - leftLo, 2);
    EXPECT_LT(leftHi, 50);
    EXPECT_GT(PixelAt(node.m_output, 20, 6)[1], 190);
}

// Three nodes, each on a worker thread, are stopped while they compute.
TEST(GraphNoiseNodes, AStopEndsThePooledRunsWithinABand)
{
    CQuickBitmap in;
    // A large picture and heavy settings keep each run going long enough for a stop to arrive
    // before it ends.
    FillPicture(in, 600, 480);
    auto meanShift = std::make_unique<CGraphMeanShift>();
    meanShift->SetParamValue(CGraphMeanShift::kRadius, 100);
    meanShift->SetParamValue(CGraphMeanShift::kPixelDistance, 100);
    auto wavelets = std::make_unique<CGraphDespeckle>();
    wavelets->SetParamValue(CGraphDespeckle::kMethod, CGraphDespeckle::kWaveletStrong);
    auto smoothing = std::make_unique<CGraphSmooth>();
    smoothing->SetParamValue(CGraphSmooth::kQuality, 0);
    std::unique_ptr<CGraphNode> nodes[] = {std::move(meanShift), std::move(wavelets), std::move(smoothing)};
    for (auto& node : nodes) {
        int result = -1;
        std::atomic<bool> finished{false};
        // The lambda captures locals by reference, so nothing may leave the loop body before join.
        // A thread destroyed while still joinable would also end the program.
        std::thread run([&] {
            result = node->Process(&in);
            finished = true;
        });
        // A stop before the run began belongs to an earlier run: keep asking.
        while (!finished) {
            node->Abort();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        run.join();
        // A stopped run returns 0 and leaves no half-finished picture behind. The result is read
        // after join, when the worker has finished writing it.
        EXPECT_EQ(result, 0) << node->m_name.ToUtf8();
        EXPECT_FALSE(node->m_output.IsValid()) << node->m_name.ToUtf8();
        // The next run starts afresh.
        CQuickBitmap small;
        FillPicture(small, 8, 8);
        // The loop may call Abort once more just as the run ends. Such a late stop must not cancel
        // the next run.
        EXPECT_EQ(node->Process(&small), 1) << node->m_name.ToUtf8();
    }
}

// The compute counter tells a repeated result from a new one, so each step states the total
// expected up to that point.
TEST(GraphNoiseNodes, ShockSmoothingComputesOnlyWhenSomethingChanged)
{
    CQuickBitmap in;
    FillPicture(in, 24, 16);
    CGraphSmooth node;
    EXPECT_EQ(node.m_isSlow, 1);
    ASSERT_EQ(node.Process(&in), 1);
    ASSERT_EQ(node.Process(&in), 1);
    // Two runs with the same input and settings, but a single computation.
    EXPECT_EQ(node.GetComputeCount(), 1);
    node.SetParamValue(CGraphSmooth::kStrength, 40);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetComputeCount(), 2);
    // A bypass makes the kept result stale although neither input nor parameters changed. The next
    // Process computes once and clears the flag, so the run after it is free again.
    node.OnBypassed();
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetComputeCount(), 3);
    EXPECT_EQ(node.m_wasBypassed, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetComputeCount(), 3);
    // A changed input, a freed output, or the option off: computed again.
    CQuickBitmap other;
    // The same size with other content, so comparing the dimensions alone would not notice the
    // change.
    FillPicture(other, 24, 16, 9);
    ASSERT_EQ(node.Process(&other), 1);
    EXPECT_EQ(node.GetComputeCount(), 4);
    node.m_output.Free();
    ASSERT_EQ(node.Process(&other), 1);
    EXPECT_EQ(node.GetComputeCount(), 5);
    node.SetParamValue(CGraphSmooth::kRecalcWhenNeeded, 0);
    ASSERT_EQ(node.Process(&other), 1);
    ASSERT_EQ(node.Process(&other), 1);
    // With the option off both runs compute: 5 + 2 = 7.
    EXPECT_EQ(node.GetComputeCount(), 7);

    // The result is stretched over 0..255; alpha stays.
    int lo = 255, hi = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            for (int k = 0; k < 3; ++k) {
                lo = std::min<int>(lo, PixelAt(node.m_output, x, y)[k]);
                hi = std::max<int>(hi, PixelAt(node.m_output, x, y)[k]);
            }
    // The range is taken over the three colour channels together, so one of them reaches 0 and one
    // 255, not necessarily the same.
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 255);
    EXPECT_EQ(PixelAt(node.m_output, 3, 4)[3], PixelAt(other, 3, 4)[3]);
    CQuickBitmap flat;
    FillFlat(flat, 10, 10, 90, 90, 90, 255);
    ASSERT_EQ(node.Process(&flat), 1);
    // A flat picture has no range to stretch, and the result is 0 rather than the input's 90.
    EXPECT_EQ(PixelAt(node.m_output, 5, 5)[0], 0);
}

TEST(GraphNoiseNodes, ShockSmoothingButtonsNamesAndZoomedTensors)
{
    CGraphSmooth node;
    node.SetParamValue(CGraphSmooth::kTensorLength, 7);
    node.SetParamValue(CGraphSmooth::kQuality, 5);
    // The reset button puts back both values changed above, and OnButton reports 1. It does the
    // same for the strength control below.
    EXPECT_EQ(node.OnButton(CGraphSmooth::kReset, 1), 1);
    EXPECT_EQ(node.GetParamValue(CGraphSmooth::kTensorLength), 2.9);
    EXPECT_EQ(node.GetParamValue(CGraphSmooth::kQuality), 80);
    EXPECT_EQ(node.OnButton(CGraphSmooth::kStrength, 1), 1);
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Shock Smooth"));

    // At half size with "Scale with zoom" the tensors shrink to 0.35 of
    // their values: the same as unscaled values of 0.35 times as much.
    CQuickBitmap in;
    FillPicture(in, 20, 14);
    CGraphSmooth zoomed, plain;
    zoomed.SetParamValue(CGraphSmooth::kTensorScale, 2);
    zoomed.SetParamValue(CGraphSmooth::kTensorLength, 4);
    SetViewScale(zoomed, 0.5);
    // The option is off here and left as it starts in the other node, so these values are used as
    // they stand: 2 * 0.35 = 0.7 and 4 * 0.35 = 1.4.
    plain.SetParamValue(CGraphSmooth::kScaleWithZoom, 0);
    plain.SetParamValue(CGraphSmooth::kTensorScale, 0.7);
    plain.SetParamValue(CGraphSmooth::kTensorLength, 1.4);
    // Both nodes get the same view scale, so the option and the tensor values are the only
    // differences between them.
    SetViewScale(plain, 0.5);
    ASSERT_EQ(zoomed.Process(&in), 1);
    ASSERT_EQ(plain.Process(&in), 1);
    EXPECT_EQ(Bytes(zoomed.m_output), Bytes(plain.m_output));
}

}  // namespace graph_noise_nodes_test
