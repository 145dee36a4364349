/*
 * Tests three nodes that combine pictures A and B through ProcessPair: one takes its alpha from B,
 * one blends along a gradient mask, and one blends band by band in a pyramid. Inputs are chosen so
 * that the output shows which picture a pixel came from. Bad input has to end in a return of 0
 * with a status text; otherwise the result lands in m_output. Settings stay on a node between
 * runs, and the gradient node also keeps a thumbnail with a stale flag, so several checks depend
 * on what earlier steps left behind.
 */
#include "engine/nodes/GraphCompositeNodes.h"
#include "engine/nodes/GraphPyramidBlend.h"

#include "engine/GraphParamKinds.h"
#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace graph_composite_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

// One colour throughout lets the mix of A and B be read off a single pixel. Alpha is opaque unless
// given.
void Solid(CQuickBitmap& image, int w, int h, COLORREF colour, int alpha = 255)
{
    image.Create(w, h);
    image.Fill(colour, static_cast<BYTE>(alpha));
}


TEST(GraphCompositeNodes, TwoInputFramesCheckBothInputsAndTheirSizes)
{
    CGraphAlphaMerge merge;
    CGraphGradientBlend gradient;
    CGraphPyramidBlend harmonic;
    CGraphNode* nodes[] = {&merge, &gradient, &harmonic};
    CQuickBitmap a, b, empty;
    Solid(a, 8, 8, 0);
    Solid(b, 8, 9, 0);
    // b is one row taller than a, and that mismatch is reported like an empty bitmap, while null
    // on either side has its own status. No call gets past the checks, so m_output is still
    // invalid at the end.
    for (CGraphNode* node : nodes) {
        EXPECT_EQ(node->ProcessPair(nullptr, &a), 0);
        EXPECT_EQ(node->m_status, CString(u"Serious Error"));
        EXPECT_EQ(node->ProcessPair(&a, nullptr), 0);
        EXPECT_EQ(node->m_status, CString(u"Serious Error"));
        EXPECT_EQ(node->ProcessPair(&a, &empty), 0);
        EXPECT_EQ(node->m_status, CString(u"No Valid Input"));
        EXPECT_EQ(node->ProcessPair(&a, &b), 0);
        EXPECT_EQ(node->m_status, CString(u"No Valid Input"));
        EXPECT_FALSE(node->m_output.IsValid());
    }
}

// Source 0 turns B's colour into a luminance: full red gives 0.2126 · 255 = 54.2, green 182.4 and
// blue 18.4, stored as 54, 182 and 18. Sources 1 to 4 take B's red, green, blue or alpha byte as
// it is.
TEST(GraphCompositeNodes, MergeAlphaTakesItsAlphaFromB)
{
    CGraphAlphaMerge merge;
    CQuickBitmap a, b;
    FillPicture(a, 5, 1, 1);
    b.Create(5, 1);
    const COLORREF colours[] = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                RGB(128, 128, 128)};
    // Written by hand because each pixel needs its own colour and alpha. The alphas 0 to 40 make
    // source 4 recognisable.
    for (int i = 0; i < 5; ++i) {
        BYTE* p = b.GetBits() + i * 4;
        p[0] = GetBValue(colours[i]);
        p[1] = GetGValue(colours[i]);
        p[2] = GetRValue(colours[i]);
        p[3] = static_cast<BYTE>(10 * i);
    }
    struct Case {
        int source;
        int alpha[5];
    } cases[] = {
        {0, {254, 54, 182, 18, 128}}, // white falls just below 255
        {1, {255, 255, 0, 0, 128}},
        {2, {255, 0, 255, 0, 128}},
        {3, {255, 0, 0, 255, 128}},
        {4, {0, 10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        merge.SetParamValue(CGraphAlphaMerge::kSource, c.source);
        ASSERT_EQ(merge.ProcessPair(&a, &b), 1);
        for (int i = 0; i < 5; ++i) {
            const BYTE* o = merge.m_output.GetBits() + i * 4;
            const BYTE* p = a.GetBits() + i * 4;
            EXPECT_EQ(o[3], c.alpha[i]) << c.source << " " << i;
            EXPECT_TRUE(o[0] == p[0] && o[1] == p[1] && o[2] == p[2]);
        }
    }
    // "Alpha + Alpha" lies past the range: choosing it stores "Alpha Channel".
    merge.SetParamValue(CGraphAlphaMerge::kSource, 5);
    EXPECT_EQ(merge.GetParamValue(CGraphAlphaMerge::kSource), 4);
    // A stored value outside keeps A's alpha.
    merge.GetParams().GetEntry(CGraphAlphaMerge::kSource)->value = 5;
    ASSERT_EQ(merge.ProcessPair(&a, &b), 1);
    EXPECT_EQ(Bytes(merge.m_output), Bytes(a));
}

TEST(GraphCompositeNodes, GradientBlendAlongALinearGradient)
{
    CGraphGradientBlend node;
    CQuickBitmap a, b;
    Solid(a, 100, 4, RGB(0, 0, 0));
    Solid(b, 100, 4, RGB(255, 255, 255), 200);
    // Centre in the middle, length 50: A up to the centre, B at the right edge.
    struct Case {
        double nonLinearity;
        int swap;
        int at75;
    } cases[] = {{0, 0, 127}, {0.5, 0, 63}, {-0.5, 0, 191}, {0, 1, 127}, {0.5, 1, 191}};
    // Column 75 is halfway from the centre at 50 to the right edge, so B's share is 0.5 · 255 =
    // 127.5, stored as 127. Non-linearity 0.5 cuts that share to a quarter (63.75) and −0.5 lifts
    // it to three quarters (191.25). Swapped, the quarter belongs to A, which leaves 191 for B.
    for (const Case& c : cases) {
        node.SetParamValue(CGraphGradientBlend::kNonLinearity, c.nonLinearity);
        node.SetParamValue(CGraphGradientBlend::kSwap, c.swap);
        ASSERT_EQ(node.ProcessPair(&a, &b), 1);
        const BYTE* row = node.m_output.GetBits();
        EXPECT_EQ(row[75 * 4], c.at75) << c.nonLinearity;
        // Column 10 lies before the centre, where the ramp has not begun, so one picture shows
        // unmixed.
        EXPECT_EQ(row[10 * 4], c.swap ? 255 : 0);
        EXPECT_EQ(row[75 * 4 + 3], 255); // A's alpha
    }
    // "Opacity" takes no part.
    node.SetParamValue(CGraphGradientBlend::kNonLinearity, 0);
    node.SetParamValue(CGraphGradientBlend::kSwap, 0);
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    // Kept as a copy, since the next run rewrites m_output.
    const std::vector<BYTE> before = Bytes(node.m_output);
    node.SetParamValue(CGraphGradientBlend::kOpacity, 80);
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    EXPECT_EQ(Bytes(node.m_output), before);
    // The thumbnail is the mask reduced into 40 × 1, dark where A shows.
    EXPECT_EQ(node.m_thumbnailStale, 0);
    ASSERT_TRUE(node.m_preview.IsValid());
    // Scaling 100 × 4 to a width of 40 gives 1.6 rows, cut to 1.
    EXPECT_EQ(node.m_preview.GetWidth(), 40);
    EXPECT_EQ(node.m_preview.GetHeight(), 1);
    // The left end, A's side, is the brighter one; the mask falls off towards B on the right.
    EXPECT_GT(node.m_preview.GetBits()[0], node.m_preview.GetBits()[39 * 4]);
}

TEST(GraphCompositeNodes, GradientBlendShapesAndTheZeroLength)
{
    CGraphGradientBlend node;
    CQuickBitmap a, b;
    Solid(a, 60, 40, RGB(0, 0, 0));
    Solid(b, 60, 40, RGB(255, 255, 255));
    // Bi-Linear is symmetric about the centre line.
    node.SetParamValue(CGraphGradientBlend::kGradient, CGraphGradientBlend::kBiLinear);
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    // Columns 30 − x and 30 + x mirror each other in a width of 60. Column 0 has no partner, so x
    // stops at 29.
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(PixelAt(node.m_output, 30 - x, 7)[0], PixelAt(node.m_output, 30 + x, 7)[0]) << x;
    // Radial ignores the angle.
    node.SetParamValue(CGraphGradientBlend::kGradient, CGraphGradientBlend::kRadial);
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    const std::vector<BYTE> radial = Bytes(node.m_output);
    node.SetParamValue(CGraphGradientBlend::kAngle, 123);
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    EXPECT_EQ(Bytes(node.m_output), radial);

    // Length 0: B, black thumbnail; swapped: A, white thumbnail.
    node.SetParamValue(CGraphGradientBlend::kLength, 0);
    // A ramp of length 0 has no slope to compute, so one picture has to come out whole, byte for
    // byte.
    for (int swap : {0, 1}) {
        node.SetParamValue(CGraphGradientBlend::kSwap, swap);
        // Marked stale by hand, so that the check below proves this path also refreshes the
        // thumbnail and clears the flag.
        node.m_thumbnailStale = 1;
        ASSERT_EQ(node.ProcessPair(&a, &b), 1);
        EXPECT_EQ(Bytes(node.m_output), Bytes(swap ? a : b));
        EXPECT_EQ(node.m_thumbnailStale, 0);
        ASSERT_EQ(node.m_preview.GetWidth(), 40);
        // 60 × 40 scaled to a width of 40 gives 26.67 rows, cut to 26.
        EXPECT_EQ(node.m_preview.GetHeight(), 26);
        EXPECT_EQ(node.m_preview.GetBits()[0], swap ? 255 : 0);
        EXPECT_EQ(node.m_preview.GetBits()[3], 255);
    }
    // A stored type outside the list: A, and a thumbnail of nothing (black).
    node.SetParamValue(CGraphGradientBlend::kLength, 50);
    node.GetParams().GetEntry(CGraphGradientBlend::kGradient)->value = 7;
    // Swap is still 1 from the loop and the length is back at 50, so it is the unknown type that
    // decides here.
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(a));
    EXPECT_EQ(node.m_preview.GetBits()[0], 0);

    // Gradient stands at 7 and swap at 1, so the zeros below can only come from the reset.
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphGradientBlend::kLength), 50);
    EXPECT_EQ(node.GetParamValue(CGraphGradientBlend::kGradient), 0);
    EXPECT_EQ(node.GetParamValue(CGraphGradientBlend::kSwap), 0);
    // A zero size is refused with 0; the same call with 10 in its place is accepted.
    EXPECT_EQ(node.SetViewContext(0, 10, 10, 10, 0, 0, 1, 1, 1), 0);
    EXPECT_EQ(node.SetViewContext(10, 10, 10, 10, 0, 0, 1, 1, 1), 1);
}

TEST(GraphCompositeNodes, HarmonicBlendBandSkipAndGreyedHarmonics)
{
    // The skip is the number of halvings needed to get down to the scale, rounded up: 0.3 lies
    // between 1/2 and 1/4 and gives 2. Scales of 1 and above skip nothing. 0.001 would need ten
    // halvings and falls back to 0, as do 0 and NaN.
    struct Case {
        double scale;
        int skip;
    } cases[] = {{1, 0}, {2, 0}, {0.5, 1}, {0.3, 2}, {0.25, 2}, {0.2, 3}, {1.0 / 512, 9}, {0.001, 0}, {0, 0},
                 {NAN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CGraphPyramidBlend::BandSkip(c.scale), c.skip) << c.scale;

    CGraphPyramidBlend node;
    // A refused view must not leave its 0.25 behind, so the scale is still 1.
    EXPECT_EQ(node.SetViewContext(100, 100, 0, 25, 0, 0, 1, 1, 0.25), 0);
    EXPECT_EQ(node.m_scale, 1.0);
    EXPECT_EQ(node.SetViewContext(100, 100, 25, 25, 0, 0, 1, 1, 0.25), 1);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(node.GetParamKind(j), j < 2 ? kParamSlider + kParamHiddenOffset : kParamSlider) << j;
    EXPECT_EQ(node.SetViewContext(100, 100, 100, 100, 0, 0, 1, 1, 1), 1);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(node.GetParamKind(j), kParamSlider);
}

TEST(GraphCompositeNodes, HarmonicBlendTakesEachBandFromAOrB)
{
    CQuickBitmap a, b;
    FillPicture(a, 97, 61, 3);
    FillPicture(b, 97, 61, 4);
    // A's alpha takes part in the blend, as the cut-out further down shows, so it has to be opaque
    // before "A" can mean A everywhere.
    a.SetAlpha(255);
    CGraphPyramidBlend node;
    // "A": every band from A, which the pyramid gives back within its rounding.
    EXPECT_EQ(node.OnButton(CGraphPyramidBlend::kPresets, 1), 1);
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    int worst = 0;
    // The odd sizes 97 and 61 do not halve evenly, which makes rebuilding the picture from its
    // pyramid a harder test.
    for (int i = 0; i < 97 * 61; ++i)
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(node.m_output.GetBits()[i * 4 + c] - a.GetBits()[i * 4 + c]));
    EXPECT_LE(worst, 1);
    // "B": B's colours, opaque.
    EXPECT_EQ(node.OnButton(CGraphPyramidBlend::kPresets, 2), 1);
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    for (int i = 0; i < 97 * 61; ++i) {
        const BYTE* o = node.m_output.GetBits() + i * 4;
        const BYTE* p = b.GetBits() + i * 4;
        ASSERT_TRUE(std::abs(o[0] - p[0]) <= 1 && std::abs(o[1] - p[1]) <= 1 && std::abs(o[2] - p[2]) <= 1 &&
                    o[3] == 255)
            << i;
    }
    // "A" with a cut-out A: B where A is transparent, A where it is opaque;
    // the coarsest bands span the whole picture, so both sides take a little
    // of the other.
    EXPECT_EQ(node.OnButton(CGraphPyramidBlend::kPresets, 1), 1);
    Solid(a, 128, 64, RGB(200, 100, 50));
    Solid(b, 128, 64, RGB(10, 20, 30));
    // Clears A's alpha in the right half, columns 64 to 127, and leaves its colours in place.
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 128; ++x)
            a.GetBits()[(y * 128 + x) * 4 + 3] = 0;
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    // Both samples lie near the outer edges, 60 columns from the seam at 64, and compare red: 200
    // from A, 10 from B.
    EXPECT_NEAR(PixelAt(node.m_output, 4, 32)[2], 200, 8);
    EXPECT_NEAR(PixelAt(node.m_output, 124, 32)[2], 10, 8);

    // The third preset gives the bands different weights, so the reset that follows has real
    // changes to undo in bringing all eight back to 50.
    EXPECT_EQ(node.OnButton(CGraphPyramidBlend::kPresets, 3), 1);
    EXPECT_EQ(node.GetParamValue(1), 12);
    EXPECT_EQ(node.GetParamValue(7), 100);
    EXPECT_EQ(node.OnButton(CGraphPyramidBlend::kReset, 1), 1);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(node.GetParamValue(j), 50);
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Harmonic Blend"));
}

}  // namespace graph_composite_nodes_test
