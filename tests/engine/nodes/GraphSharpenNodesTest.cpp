/*
 * Runs the sharpening and high-pass nodes on small made-up pictures and checks the bytes they
 * leave in m_output. A test sets parameters, sometimes a view scale, calls Process on a bitmap and
 * then compares m_output with the input, with a worked value or with the output of a second node.
 * Many tests keep one node for several runs, so parameters set earlier still apply further down.
 * The preview tests rest on one idea: a setting at a reduced scale must equal a smaller setting at
 * full scale.
 */
#include "engine/nodes/GraphSharpenNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace graph_sharpen_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

// A soft vertical edge: 0 on the left, 255 on the right, a ramp between.
void SoftEdge(CQuickBitmap& bitmap, int w, int h)
{
    // This gives the bitmap its size and alpha 255; the loop then replaces the greys and leaves
    // the alpha alone.
    FillFlat(bitmap, w, h, 0, 0, 0, 255);
    // The ramp climbs 40 per column around the middle, where the grey is 128. With w = 16, column
    // 4 clamps to 0, column 5 is 8, column 8 is 128, column 11 is 248 and column 12 clamps to 255.
    // Tests that read single columns depend on this layout.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetGrey(bitmap, x, y, static_cast<BYTE>(std::clamp((x - w / 2) * 40 + 128, 0, 255)));
}


// Radius 4 at view scale 0.25 comes to 4 x 0.25 = 1 preview pixel, and at that size the output
// must be a plain copy of the input. The second half runs at the default scale with radius 3,
// where the ramp must change.
TEST(GraphSharpenNodes, UnsharpMaskCopiesBelowOnePixelAndHonoursTheThreshold)
{
    CQuickBitmap in;
    FillPicture(in, 30, 20);
    CGraphUnsharpMask node;
    node.SetParamValue(CGraphUnsharpMask::kRadius, 4);
    SetViewScale(node, 0.25);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));

    CQuickBitmap edge;
    SoftEdge(edge, 30, 10);
    CGraphUnsharpMask sharp;
    sharp.SetParamValue(CGraphUnsharpMask::kRadius, 3);
    ASSERT_EQ(sharp.Process(&edge), 1);
    EXPECT_NE(Bytes(sharp.m_output), Bytes(edge));
    // Uniform alpha stays as it is.
    for (int x = 0; x < 30; ++x)
        ASSERT_EQ(PixelAt(sharp.m_output, x, 5)[3], 255);
    // Differences to the blur stay below 128 here: threshold 255 keeps them all.
    sharp.SetParamValue(CGraphUnsharpMask::kThreshold, 255);
    // Same node, same input and radius 3 still set, so the threshold alone accounts for the return
    // to the input bytes.
    ASSERT_EQ(sharp.Process(&edge), 1);
    EXPECT_EQ(Bytes(sharp.m_output), Bytes(edge));
}

TEST(GraphSharpenNodes, SharpenFollowsItsFormulaAndHalvesAtHalfScale)
{
    // A single grey 100 in a field of 50 makes each 3 x 3 sum easy to work out by hand. The three
    // colour checks read channels 0, 1 and 2 in turn, so all of them are covered.
    CQuickBitmap in;
    FillFlat(in, 5, 5, 50, 50, 50, 77);
    SetGrey(in, 2, 2, 100);
    CGraphSharpenSimple node;
    node.SetParamValue(CGraphSharpenSimple::kAmount, 20);
    ASSERT_EQ(node.Process(&in), 1);
    // 100 + 0.2 x (9 x 100 - (100 + 8 x 50)) = 180; a neighbour 50 + 0.2 x (450 - 500) = 40.
    EXPECT_EQ(PixelAt(node.m_output, 2, 2)[0], 180);
    EXPECT_EQ(PixelAt(node.m_output, 2, 1)[1], 40);
    // A corner repeats its edges: 50 + 0.2 x (450 - 450).
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[2], 50);
    EXPECT_EQ(PixelAt(node.m_output, 2, 2)[3], 77);

    CQuickBitmap picture;
    FillPicture(picture, 30, 20);
    // The amount is scaled with the view: 40 at scale 0.5 acts as 40 x 0.5 = 20, which is what the
    // full-scale node uses. Amount 0 has to be an exact copy, without rounding.
    CGraphSharpenSimple full, half, none;
    full.SetParamValue(CGraphSharpenSimple::kAmount, 20);
    half.SetParamValue(CGraphSharpenSimple::kAmount, 40);
    SetViewScale(half, 0.5);
    none.SetParamValue(CGraphSharpenSimple::kAmount, 0);
    ASSERT_EQ(full.Process(&picture), 1);
    ASSERT_EQ(half.Process(&picture), 1);
    ASSERT_EQ(none.Process(&picture), 1);
    EXPECT_EQ(Bytes(half.m_output), Bytes(full.m_output));
    EXPECT_EQ(Bytes(none.m_output), Bytes(picture));
}

// A flat image has no curvature, so even a huge amplitude must give it back byte for byte, its
// alpha of 20 included. The same settings are then used on the ramp.
TEST(GraphSharpenNodes, MatrixSharpenKeepsFlatImagesAndTheFormerRange)
{
    CQuickBitmap flat;
    FillFlat(flat, 12, 9, 140, 140, 140, 20);
    CGraphSharpenInv node;
    node.SetParamValue(CGraphSharpenInv::kAmplitude, 100);
    node.SetParamValue(CGraphSharpenInv::kMultiplier, 2);
    ASSERT_EQ(node.Process(&flat), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(flat));

    CQuickBitmap edge;
    SoftEdge(edge, 16, 6);
    ASSERT_EQ(node.Process(&edge), 1);
    // Amplitude 10000 pushes the bends of the ramp to the image's former
    // extremes; its straight part has no curvature and stays.
    EXPECT_EQ(PixelAt(node.m_output, 5, 3)[0], 0);
    // Column 5 holds 8 between 0 and 48, a bend of 0 + 48 - 16 = 32 that drives it down. Column 11
    // holds 248 between 208 and 255, a bend of 208 + 255 - 496 = -33 that drives it up. Column 8
    // has 88 + 168 - 256 = 0.
    EXPECT_EQ(PixelAt(node.m_output, 11, 3)[0], 255);
    EXPECT_EQ(PixelAt(node.m_output, 8, 3)[0], 128);
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Diffusion Matrix Sharpen"));
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphSharpenInv::kAmplitude), 0);
}

// The compute count tells a real calculation from a reused result. The steps build on each other,
// so the expected count rises by one at each event that must force a new run, and inserting a
// Process call shifts the later numbers.
TEST(GraphSharpenNodes, ShockSharpenComputesOnlyWhenItsInputChanged)
{
    CQuickBitmap in;
    FillPicture(in, 20, 14);
    CGraphShockSharp node;
    EXPECT_EQ(node.m_isSlow, 1);
    ASSERT_EQ(node.Process(&in), 1);
    // Same picture and same parameters: the call succeeds with the stored result and the count
    // stays at 1.
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetComputeCount(), 1);
    EXPECT_NE(Bytes(node.m_output), Bytes(in));
    EXPECT_EQ(PixelAt(node.m_output, 4, 4)[3], PixelAt(in, 4, 4)[3]);
    // Being bypassed drops the stored result, so the next run computes again although the picture
    // is unchanged.
    node.OnBypassed();
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetComputeCount(), 2);
    // Flipping the lowest bit of one byte is the smallest possible change, and it must still be
    // noticed.
    in.GetBits()[0] ^= 1;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetComputeCount(), 3);
    // With this switch off, an unchanged input no longer saves the work.
    node.SetParamValue(CGraphShockSharp::kRecalcWhenNeeded, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetComputeCount(), 4);
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Shock Sharp"));
}

TEST(GraphSharpenNodes, HarmonicsAtFactorOneGiveTheColoursBackWithOpaqueAlpha)
{
    // Odd sides, a two-pixel side and a single pixel exercise the splitting into levels at its
    // limits. With default parameters the levels must add up to the exact colours again, while the
    // alpha is replaced by 255 whatever the input held.
    for (auto size : {std::pair{37, 29}, std::pair{2, 9}, std::pair{1, 1}}) {
        CQuickBitmap in;
        FillPicture(in, size.first, size.second);
        CGraphHarmonicSharp node;
        ASSERT_EQ(node.Process(&in), 1);
        ASSERT_EQ(node.m_output.GetWidth(), size.first);
        for (int y = 0; y < size.second; ++y)
            for (int x = 0; x < size.first; ++x)
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(PixelAt(node.m_output, x, y)[k], k == 3 ? 255 : PixelAt(in, x, y)[k]);
        // A two-pixel side gives one level, the coarsest: no factor applies.
        if (size.first == 2) {
            node.SetParamValue(CGraphHarmonicSharp::kFirstHarmonic, 100);
            ASSERT_EQ(node.Process(&in), 1);
            EXPECT_EQ(PixelAt(node.m_output, 1, 4)[0], PixelAt(in, 1, 4)[0]);
        }
    }
    CQuickBitmap picture;
    FillPicture(picture, 37, 29);
    CGraphHarmonicSharp boosted;
    // The same setting that had no effect on the two-pixel side must show here, where there are
    // finer levels to act on.
    boosted.SetParamValue(CGraphHarmonicSharp::kFirstHarmonic, 100);
    ASSERT_EQ(boosted.Process(&picture), 1);
    EXPECT_NE(PixelAt(boosted.m_output, 10, 10)[0], PixelAt(picture, 10, 10)[0]);
    EXPECT_EQ(boosted.OnButton(CGraphHarmonicSharp::kResetAll, 1), 1);
    EXPECT_EQ(boosted.GetParamValue(CGraphHarmonicSharp::kFirstHarmonic), 0);
    boosted.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(boosted.m_name, CString(u"Adjust Harmonics"));
}

TEST(GraphSharpenNodes, HarmonicsFollowThePreviewLevel)
{
    // The offset is the base-2 logarithm of 1 / scale, rounded up: 0.3 gives 1.74 and so 2, 0.2
    // gives 2.32 and so 3. Scales of 1 and above give 0, and so do the extreme 1/600 and zero.
    const struct {
        double scale;
        int offset;
    } cases[] = {{1, 0}, {2, 0}, {0.5, 1}, {0.3, 2}, {0.25, 2}, {0.2, 3}, {1.0 / 600, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CGraphHarmonicSharp::LevelOffset(c.scale), c.offset) << c.scale;
    CGraphHarmonicSharp node;
    SetViewScale(node, 0.25);
    // Scale 0.25 has offset 2, so the first two harmonics are finer than the preview can show and
    // their sliders are hidden.
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(node.GetParamKind(j), j < 2 ? kParamSlider + kParamHiddenOffset : kParamSlider) << j;
    SetViewScale(node, 1);
    EXPECT_EQ(node.GetParamKind(0), kParamSlider);
    // A context with a zero size is refused with 0. Had its scale of 0.25 been taken over, slider
    // 0 would now be hidden.
    EXPECT_EQ(node.SetViewContext(0, 10, 10, 10, 0, 0, 1, 1, 0.25), 0);
    EXPECT_EQ(node.GetParamKind(0), kParamSlider);

    // At a quarter the 3rd harmonic works on the preview's finest level.
    CQuickBitmap in;
    FillPicture(in, 37, 29);
    CGraphHarmonicSharp quarter, full;
    SetViewScale(quarter, 0.25);
    // Index 2 less the offset 2 is level 0, the one that index 0 drives at full scale. Both nodes
    // get the same bitmap, so their outputs must match exactly.
    quarter.SetParamValue(2, 60);
    full.SetParamValue(0, 60);
    ASSERT_EQ(quarter.Process(&in), 1);
    ASSERT_EQ(full.Process(&in), 1);
    EXPECT_EQ(Bytes(quarter.m_output), Bytes(full.m_output));
}

// At radius 0 the blur equals the picture and the difference is zero everywhere. Without
// normalising, zero is shown as 127; with it, there is no range to stretch and the result is
// black. Alpha passes through both ways.
TEST(GraphSharpenNodes, HighPassOfRadiusZeroIsMiddleGreyOrBlack)
{
    CQuickBitmap in;
    FillPicture(in, 20, 12);
    CGraphHighPass node;
    node.SetParamValue(CGraphHighPass::kRadius, 0);
    node.SetParamValue(CGraphHighPass::kNormalize, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 3, 3)[0], 127);
    EXPECT_EQ(PixelAt(node.m_output, 19, 11)[2], 127);
    EXPECT_EQ(PixelAt(node.m_output, 7, 5)[3], PixelAt(in, 7, 5)[3]);
    node.SetParamValue(CGraphHighPass::kNormalize, 1);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 3, 3)[1], 0);
    EXPECT_EQ(PixelAt(node.m_output, 7, 5)[3], PixelAt(in, 7, 5)[3]);

    // A bright dot comes out darker than its grey surround; normalised, the range is full.
    CQuickBitmap dot;
    FillFlat(dot, 15, 15, 100, 100, 100, 255);
    SetGrey(dot, 7, 7, 200);
    node.SetParamValue(CGraphHighPass::kRadius, 1);
    // The node is reused and normalising was left on above, so it has to be switched off before
    // 127 can stand for no difference.
    node.SetParamValue(CGraphHighPass::kNormalize, 0);
    node.SetParamValue(CGraphHighPass::kDesaturate, 1);
    ASSERT_EQ(node.Process(&dot), 1);
    EXPECT_LT(PixelAt(node.m_output, 7, 7)[0], 127);
    // The corner is out of reach of a radius-1 blur of the dot, so it stays at the neutral 127.
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[0], 127);
    node.SetParamValue(CGraphHighPass::kNormalize, 1);
    ASSERT_EQ(node.Process(&dot), 1);
    int brightest = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            brightest = std::max<int>(brightest, PixelAt(node.m_output, x, y)[0]);
    // The dot has the lowest difference, so stretching takes it to 0. The pixels around it, where
    // the blur lies above the picture, supply the 255.
    EXPECT_EQ(PixelAt(node.m_output, 7, 7)[0], 0);
    EXPECT_EQ(brightest, 255);
}

}  // namespace graph_sharpen_nodes_test
