// Shock Smudge, Paintery Effect and Pixel Disperse.

#include "engine/nodes/GraphPainterlyNodes.h"

#include "engine/nodes/NodePictures.h"
#include "platform/framework/Random.h"

#include <gtest/gtest.h>

namespace graph_painterly_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

TEST(GraphSmudge, BestSplitFindsTheBoundaryOfTwoFlatHalves)
{
    // The cut at 4 leaves 150s on one side and 600s on the other, so neither side has any spread
    // left. A cut at 3 or 5 would mix the two values in one half.
    const int halves[] = {150, 150, 150, 150, 600, 600, 600};
    EXPECT_EQ(CGraphSmudge::BestSplit(halves, 7), 4);
    // Every cut of a flat run costs 0: the first stays.
    const int flat[] = {9, 9, 9, 9};
    EXPECT_EQ(CGraphSmudge::BestSplit(flat, 4), 1);
    // A run of one value has no inner cut, yet the answer is still 1, so the returned cut can
    // equal the run's length.
    EXPECT_EQ(CGraphSmudge::BestSplit(flat, 1), 1);
}

TEST(GraphSmudge, Detail0CopiesAndTwoFlatHalvesKeepTheirColours)
{
    CQuickBitmap in;
    FillPicture(in, 12, 9);
    CGraphSmudge node;
    node.SetParamValue(CGraphSmudge::kDetailsReduction, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));

    // Columns 0 to 9 hold one colour and 10 to 19 another. A split at column 10 makes both
    // segments flat, and the mean of a flat segment is its own colour, so smudging changes no
    // byte.
    CQuickBitmap halves;
    FillFlat(halves, 20, 6, 10, 20, 30, 77);
    for (int y = 0; y < 6; ++y)
        for (int x = 10; x < 20; ++x)
            SetGrey(halves, x, y, 200);
    node.SetParamValue(CGraphSmudge::kDetailsReduction, 1);
    ASSERT_EQ(node.Process(&halves), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(halves));
}

TEST(GraphSmudge, TheLastColumnAndRowFollowTheirPasses)
{
    CQuickBitmap in;
    FillPicture(in, 16, 12);
    CGraphSmudge horizontal, square;
    horizontal.SetParamValue(CGraphSmudge::kDirection, CGraphSmudge::kHorizontalOnly);
    horizontal.SetParamValue(CGraphSmudge::kDetailsReduction, 5);
    // The direction stays at its default here, which runs the column pass after the row pass.
    square.SetParamValue(CGraphSmudge::kDetailsReduction, 5);
    ASSERT_EQ(horizontal.Process(&in), 1);
    ASSERT_EQ(square.Process(&in), 1);
    // Guards the checks below: a node that merely copied its input would also keep the last
    // column.
    EXPECT_NE(Bytes(horizontal.m_output), Bytes(in));
    // Rows never reach their end point: the last column is the input's.
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(PixelOf(horizontal.m_output, 15, y), PixelOf(in, 15, y));
    // Columns never reach theirs: the last row keeps the row pass's values.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(PixelOf(square.m_output, x, 11), PixelOf(horizontal.m_output, x, 11)) << x;
}

TEST(GraphSmudge, After30SplitsTheRestOfARowIsOneSegment)
{
    // Equal intensities in alternating colours: every split cuts one pixel off.
    CQuickBitmap in;
    in.Create(100, 1);
    for (int x = 0; x < 100; ++x) {
        // With a single row, x * 4 finds the pixel whichever way up the rows are stored.
        BYTE* p = in.GetBits() + x * 4;
        p[0] = x % 2 ? 255 : 0;
        p[1] = x % 2 ? 0 : 255;
        p[2] = 0;
        p[3] = 255;
    }
    CGraphSmudge node;
    node.SetParamValue(CGraphSmudge::kDirection, CGraphSmudge::kHorizontalOnly);
    node.SetParamValue(CGraphSmudge::kDetailsReduction, 1);
    ASSERT_EQ(node.Process(&in), 1);
    // Since all cuts cost the same, each split takes the first one and peels off a single pixel,
    // whose mean is itself. Thirty splits use up columns 0 to 29.
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(PixelOf(node.m_output, x), PixelOf(in, x)) << x;
    // Pixels 30..98: 35 of one colour, 34 of the other.
    const std::array<BYTE, 4> mean{static_cast<BYTE>(34 * 255 / 69), static_cast<BYTE>(35 * 255 / 69), 0, 255};
    // Even columns are green and odd ones blue, so the 69 pixels average to 34 * 255 / 69 = 125
    // blue and 35 * 255 / 69 = 129 green, both rounded down.
    for (int x = 30; x < 99; ++x)
        EXPECT_EQ(PixelOf(node.m_output, x), mean) << x;
    EXPECT_EQ(PixelOf(node.m_output, 99), PixelOf(in, 99));
}

TEST(GraphScribble, SmallBrushesUseA3x3WindowAndAlphaIsKept)
{
    CQuickBitmap in;
    FillFlat(in, 9, 9, 40, 80, 120, 33);
    SetGrey(in, 4, 4, 250);
    // Byte 151 is the alpha of pixel (1, 4). Its neighbours hold 33, so a 200 in the output must
    // come from the pixel itself and not from the window's vote.
    in.GetBits()[(4 * 9 + 1) * 4 + 3] = 200;
    CGraphScribble node;
    SetViewScale(node, 0.01); // 29 × 0.01 below 1: radius 1
    node.SetParamValue(CGraphScribble::kBlendEdges, 0);
    ASSERT_EQ(node.Process(&in), 1);
    // The odd pixel is outvoted in every window that holds it.
    EXPECT_EQ(PixelOf(node.m_output, 4, 4), (std::array<BYTE, 4>{40, 80, 120, 33}));
    EXPECT_EQ(PixelOf(node.m_output, 1, 4)[3], 200);
}

TEST(GraphDiffuse, Radius0CopiesAndDrawsTwoNumbersPerPixel)
{
    CQuickBitmap in;
    FillPicture(in, 7, 5);
    CGraphDiffuse node;
    SetViewScale(node, 1.0);
    node.SetParamValue(CGraphDiffuse::kRadius, 0);
    VsSrand(5);
    ASSERT_EQ(node.Process(&in), 1);
    // The number drawn next marks how far Process moved the generator. Reseeding and discarding 70
    // numbers, two for each of the 35 pixels, must arrive at the same one.
    const int next = VsRand();
    VsSrand(5);
    for (int i = 0; i < 2 * 7 * 5; ++i)
        VsRand();
    EXPECT_EQ(next, VsRand());
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));

    CGraphDiffuse fresh; // no view context yet: scale 0
    ASSERT_EQ(fresh.Process(&in), 1);
    EXPECT_EQ(Bytes(fresh.m_output), Bytes(in));
}

TEST(GraphDiffuse, LargeRadiiSampleOnlyInsideThePicture)
{
    CQuickBitmap in;
    // In a flat picture every inside sample returns the same bytes, so a reach of 100 on 6 × 4
    // pixels shows up only if a sample falls outside.
    FillFlat(in, 6, 4, 10, 20, 30, 40);
    CGraphDiffuse node;
    SetViewScale(node, 1.0);
    node.SetParamValue(CGraphDiffuse::kRadius, 100);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));
}

}  // namespace graph_painterly_nodes_test
