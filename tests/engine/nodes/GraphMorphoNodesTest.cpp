/*
 * Runs the morphology nodes on small drawn shapes whose results can be worked out by hand: dots, a
 * bar, a line, a half plane and a disc. A test fills a bitmap, sets parameters, calls Process and
 * reads single pixels of m_output. Nodes are often reused with further settings, so later blocks
 * depend on the parameters set earlier. The captions are checked after Draw, which puts them in
 * m_name. Unusual alpha values such as 60 or 44 show whether alpha is carried through.
 */
#include "engine/nodes/GraphMorphoNodes.h"

#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace graph_morpho_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

TEST(GraphMorphoNodes, MorphoBelowTwoPixelsCopiesAndItsEvenWindowsLeanApart)
{
    CQuickBitmap in;
    FillPicture(in, 20, 15);
    // Size times view scale stays below 2 in each pair: 1.5, then 4 * 0.25 = 1, then 0. The output
    // must equal the input byte for byte.
    for (auto c : {std::pair{1.5, 1.0}, std::pair{4.0, 0.25}, std::pair{0.0, 1.0}}) {
        CGraphMorpho node;
        node.SetParamValue(CGraphMorpho::kSize, c.first);
        SetViewScale(node, c.second);
        ASSERT_EQ(node.Process(&in), 1);
        EXPECT_EQ(Bytes(node.m_output), Bytes(in)) << c.first;
    }
    // A white dot on black at (5, 5): Dilate 2 covers offsets 0..1, so the
    // dot grows towards lower columns and rows; Erode 3 of its negative
    // gives a 3 x 3 black square.
    CQuickBitmap dot;
    FillFlat(dot, 11, 11, 0, 0, 0, 60);
    SetGrey(dot, 5, 5, 255);
    CGraphMorpho dilate;
    dilate.SetParamValue(CGraphMorpho::kMode, CGraphMorpho::kDilate);
    dilate.SetParamValue(CGraphMorpho::kSize, 2);
    ASSERT_EQ(dilate.Process(&dot), 1);
    EXPECT_EQ(PixelAt(dilate.m_output, 4, 4)[0], 255);
    // The other half of the lean: the even window has nothing on this side, so the diagonal
    // neighbour stays black.
    EXPECT_EQ(PixelAt(dilate.m_output, 6, 6)[0], 0);
    EXPECT_EQ(PixelAt(dilate.m_output, 4, 4)[3], 60);
    CQuickBitmap hole;
    FillFlat(hole, 11, 11, 255, 255, 255, 60);
    SetGrey(hole, 5, 5, 0);
    CGraphMorpho erode;
    // Only the size is set, since eroding is the mode a new node starts with.
    erode.SetParamValue(CGraphMorpho::kSize, 3);
    ASSERT_EQ(erode.Process(&hole), 1);
    // Scans one pixel beyond the expected square on each side: 9 black pixels inside a white ring
    // of 16.
    for (int y = 3; y <= 7; ++y)
        for (int x = 3; x <= 7; ++x)
            ASSERT_EQ(PixelAt(erode.m_output, x, y)[1], std::abs(x - 5) <= 1 && std::abs(y - 5) <= 1 ? 0 : 255);
    erode.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(erode.m_name, CString(u"Basic Morphological Functions"));
}

TEST(GraphMorphoNodes, ExpandBlackDrawsTheDiscOfItsRadiusFromTheBlueByte)
{
    CQuickBitmap in;
    FillFlat(in, 9, 9, 255, 255, 255, 44);
    // Only blue counts: green and red differ everywhere.
    for (int i = 0; i < 81; ++i)
        in.GetBits()[i * 4 + 1] = 10;
    // Clears only the blue byte of the centre pixel (4, 4), which leaves it at blue 0, green 10,
    // red 255. The node must still treat it as black.
    in.GetBits()[(4 * 9 + 4) * 4] = 0;
    CGraphThinExpand node;
    // Runs with the settings of a new node: expanding black with a radius of 2 pixels.
    ASSERT_EQ(node.Process(&in), 1);
    // Half-widths of the radius-2 disc: 2, 2, 2 in the middle rows, 1 at ±2.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const int dx = std::abs(x - 4), dy = std::abs(y - 4);
            // Rows of 3, 5, 5, 5 and 3 pixels, 21 in all: the corners of the 5 x 5 square stay
            // white.
            const bool inside = dy <= 2 && dx <= (dy == 2 ? 1 : 2);
            const BYTE* p = PixelAt(node.m_output, x, y);
            ASSERT_EQ(p[0], inside ? 0 : 255) << x << "," << y;
            // The output is grey although the input was coloured, because the blue result is
            // written to all three channels.
            ASSERT_EQ(p[1], p[0]);
            ASSERT_EQ(p[2], p[0]);
            ASSERT_EQ(p[3], 44);
        }
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Expand"));
    // Shrink Black lets the white win back: the dot disappears.
    node.SetParamValue(CGraphThinExpand::kMode, CGraphThinExpand::kShrinkBlack);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 4, 4)[0], 255);
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Shrink"));
    // No pixels at this scale: the copy.
    SetViewScale(node, 0.4);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));
}

// Covers a large picture that is thinned at a reduced size and enlarged again, then a small one
// thinned at its own size.
TEST(GraphMorphoNodes, SkeletonThinsAtItsCalcSizeAndKeepsAThinLine)
{
    CQuickBitmap big;
    FillFlat(big, 1200, 800, 255, 255, 255, 255);
    for (int y = 300; y < 500; ++y)
        for (int x = 200; x < 1000; ++x)
            SetGrey(big, x, y, 0);
    CGraphThining node;
    EXPECT_EQ(node.m_isSlow, 1);
    ASSERT_EQ(node.Process(&big), 1);
    // The longer side is brought down to 600 and the other follows in proportion, 800 / 2 = 400.
    // The output still has the input's size.
    EXPECT_EQ(node.GetWorkingSize().cx, 600);
    EXPECT_EQ(node.GetWorkingSize().cy, 400);
    EXPECT_EQ(node.m_output.GetWidth(), 1200);
    EXPECT_EQ(node.m_output.GetHeight(), 800);
    // The skeleton of the bar runs along its middle, white on black.
    int middle = 0;
    // The bar covers rows 300 to 499. A band around its middle is searched for the brightest
    // pixel, because reducing and enlarging can shift and soften the line.
    for (int y = 390; y <= 410; ++y)
        middle = std::max<int>(middle, PixelAt(node.m_output, 600, y)[0]);
    EXPECT_GT(middle, 128);
    // Row 320 lies inside the bar but far from its middle, so the thinning must have removed it.
    EXPECT_EQ(PixelAt(node.m_output, 600, 320)[0], 0);

    CQuickBitmap line;
    FillFlat(line, 30, 20, 255, 255, 255, 70);
    for (int x = 5; x < 25; ++x)
        SetGrey(line, x, 10, 0);
    // 0 lifts the size limit, so the line is worked on at its full 30 x 20 and can be compared
    // exactly.
    node.SetParamValue(CGraphThining::kMaxSize, 0);
    ASSERT_EQ(node.Process(&line), 1);
    EXPECT_EQ(node.GetWorkingSize().cx, 30);
    // A line one pixel thick has nothing to lose: all 20 pixels must survive, the ends included.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(PixelAt(node.m_output, x, y)[0], y == 10 && x >= 5 && x < 25 ? 255 : 0) << x << "," << y;
    EXPECT_EQ(PixelAt(node.m_output, 3, 3)[3], 70);
    // White patterns: the same line in the other tone.
    CQuickBitmap white;
    FillFlat(white, 30, 20, 0, 0, 0, 255);
    for (int x = 5; x < 25; ++x)
        SetGrey(white, x, 10, 255);
    node.SetParamValue(CGraphThining::kPattern, CGraphThining::kThinWhite);
    ASSERT_EQ(node.Process(&white), 1);
    // The tones are turned round as well: the skeleton is now black on a white ground.
    EXPECT_EQ(PixelAt(node.m_output, 12, 10)[0], 0);
    EXPECT_EQ(PixelAt(node.m_output, 12, 12)[0], 255);
}

TEST(GraphMorphoNodes, DistanceFieldPlainAndSigned)
{
    CQuickBitmap black;
    FillFlat(black, 12, 10, 0, 0, 0, 150);
    CGraphDistance node;
    ASSERT_EQ(node.Process(&black), 1);
    // Black pixels are the seeds from which distances are measured, so an all-black picture is 0
    // throughout.
    EXPECT_EQ(PixelAt(node.m_output, 5, 5)[0], 0);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[3], 150);
    CQuickBitmap white;
    FillFlat(white, 12, 10, 255, 255, 255, 150);
    ASSERT_EQ(node.Process(&white), 1);
    EXPECT_EQ(PixelAt(node.m_output, 5, 5)[0], 0);
    EXPECT_EQ(PixelAt(node.m_output, 5, 5)[3], 0) << "no seed clears everything";
    // Inverse makes white the seed. The same picture now has seeds everywhere and keeps its alpha.
    node.SetParamValue(CGraphDistance::kInverse, 1);
    ASSERT_EQ(node.Process(&white), 1);
    EXPECT_EQ(PixelAt(node.m_output, 5, 5)[3], 150);

    // Left half black, right half white: 128 on both sides of the edge,
    // rising inside the white, falling away from it.
    CQuickBitmap half;
    FillFlat(half, 400, 5, 0, 0, 0, 255);
    for (int y = 0; y < 5; ++y)
        for (int x = 200; x < 400; ++x)
            SetGrey(half, x, y, 255);
    CGraphDistance field;
    field.SetParamValue(CGraphDistance::kSigned, 1);
    ASSERT_EQ(field.Process(&half), 1);
    // 199 is the last black column and 200 the first white one. Both sit at the middle value, so
    // the field has no jump at the edge.
    EXPECT_EQ(PixelAt(field.m_output, 199, 2)[0], 128);
    EXPECT_EQ(PixelAt(field.m_output, 200, 2)[0], 128);
    EXPECT_GT(PixelAt(field.m_output, 300, 2)[0], 170);
    // Far enough from the edge the field reaches its limits, 255 inside the white and 0 in the
    // black.
    EXPECT_EQ(PixelAt(field.m_output, 398, 2)[0], 255);
    EXPECT_LT(PixelAt(field.m_output, 100, 2)[0], 90);
    EXPECT_EQ(PixelAt(field.m_output, 1, 2)[0], 0);
    EXPECT_EQ(PixelAt(field.m_output, 0, 2)[0], 0) << "the border repeats its neighbour";
    field.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(field.m_name, CString(u"Distance"));
}

TEST(GraphMorphoNodes, ShapeBurstBevelsWhiteShapesFromTheirEdge)
{
    CQuickBitmap black;
    FillFlat(black, 16, 16, 0, 0, 0, 99);
    CGraphShapeBurst node;
    ASSERT_EQ(node.Process(&black), 1);
    // Without any white there is no shape to bevel, and the picture comes back unchanged, alpha
    // included.
    EXPECT_EQ(Bytes(node.m_output), Bytes(black));

    CQuickBitmap disc;
    FillFlat(disc, 41, 41, 0, 0, 0, 255);
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            if ((x - 20) * (x - 20) + (y - 20) * (y - 20) <= 15 * 15)
                SetGrey(disc, x, y, 255);
    ASSERT_EQ(node.Process(&disc), 1);
    // From the edge to the centre the bevel rises.
    int previous = -1;
    // Walks along the middle row from just inside the disc, whose edge is at x = 5, to its centre.
    // Equal neighbours are allowed; a drop is not.
    for (int x = 6; x <= 20; ++x) {
        const int v = PixelAt(node.m_output, x, 20)[0];
        ASSERT_GE(v, previous) << x;
        previous = v;
    }
    EXPECT_GT(PixelAt(node.m_output, 20, 20)[0], 200);
    EXPECT_LT(PixelAt(node.m_output, 6, 20)[0], 60);
    EXPECT_EQ(PixelAt(node.m_output, 2, 2)[0], 0);
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Shape Burst"));
}

}  // namespace graph_morpho_nodes_test
