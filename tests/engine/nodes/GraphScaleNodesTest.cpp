/*
 * These tests resize, flip, frame and combine small pictures through the nodes and check sizes and
 * chosen pixels of the result. Each one fills a bitmap, sets parameters, gives the node a view
 * context where its sizes need one, then runs Process or ProcessPair and reads m_output. A run
 * must return 1 before the output is looked at. Stored rows run bottom-up, so row 0 of a bitmap is
 * the lowest one displayed. Computed sizes are cut to whole pixels, not rounded.
 */
#include "engine/nodes/GraphMargin.h"
#include "engine/nodes/GraphScaleNodes.h"
#include "engine/nodes/GraphWriteFile.h"
#include "engine/nodes/NodeResize.h"

#include "engine/nodes/NodePictures.h"
#include "platform/imaging/KitOperations.h"

#include <gtest/gtest.h>

namespace graph_scale_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

TEST(NodeResize, TheFilterTableAndItsFallbackBelowAFiltersSupport)
{
    // Labels sit one place off the filters they run; item 17 wraps to item 0.
    const int expected[18] = {17, 16, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17};
    for (int item = 0; item < 18; ++item)
        EXPECT_EQ(KitFilterForItem(item), expected[item]) << item;
    CQuickBitmap in;
    FillPicture(in, 40, 30);
    // Sinc needs 4 pixels: a 3 x 3 target gets the bilinear resize instead.
    CQuickBitmap small;
    // The resize works in place, so each filter starts from its own copy of the 40 x 30 picture.
    // Running both on one bitmap would make the second start from 3 x 3 pixels.
    small.CopyFrom(in);
    ResizeBitmapWithFilter(nullptr, &small, 3, 3, IS6_RESIZE_SINC);
    CQuickBitmap bilinear;
    bilinear.CopyFrom(in);
    ResizeBitmapWithFilter(nullptr, &bilinear, 3, 3, IS6_RESIZE_BILINEAR);
    EXPECT_EQ(Bytes(small), Bytes(bilinear));
    // Nothing for a zero side or the same size; MakeResizedCopy copies at the same size.
    ResizeBitmapWithFilter(nullptr, &small, 0, 5, IS6_RESIZE_BICUBIC);
    // The width is still 3 from the sinc call, so the zero-width request left the bitmap as it
    // was.
    EXPECT_EQ(small.GetWidth(), 3);
    CQuickBitmap copy;
    MakeResizedCopy(nullptr, &copy, &in, 40, 30);
    EXPECT_EQ(Bytes(copy), Bytes(in));
    MakeResizedCopy(nullptr, &copy, &in, 0, 30);
    // Asking for a zero width must not leave an empty copy: it is 40 wide, as the source is.
    EXPECT_EQ(copy.GetWidth(), 40);
}

TEST(GraphScaleNodes, ScaleModesOnFinalAndPreviewRuns)
{
    // In the first row the width leads: 2000 * 1000 / 3000 = 666.67, cut to 666, and the 800 is
    // ignored. The second row is its preview: scale 0.1 turns 1000 into 100, and 200 * 100 / 300
    // gives 66. With constant height, 300 * 80 / 200 = 120. Exact sides of 0 are raised to 1, so a
    // bitmap can still be made.
    struct Case {
        int mode, inW, inH, fullW, fullH;
        double scale;
        int width, height, outW, outH;
    } cases[] = {
        {CGraphRescale::kConstantWidth, 3000, 2000, 3000, 2000, 1.0, 1000, 800, 1000, 666},
        {CGraphRescale::kConstantWidth, 300, 200, 3000, 2000, 0.1, 1000, 800, 100, 66},
        {CGraphRescale::kConstantHeight, 300, 200, 300, 200, 1.0, 100, 80, 120, 80},
        {CGraphRescale::kExact, 300, 200, 300, 200, 1.0, 64, 48, 64, 48},
        {CGraphRescale::kExact, 300, 200, 3000, 2000, 0.1, 0, 0, 1, 1},
        {CGraphRescale::kCropInto, 300, 200, 300, 200, 1.0, 100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        CQuickBitmap in;
        in.Create(c.inW, c.inH);
        in.Fill(RGB(10, 20, 30), 255);
        CGraphRescale node;
        // Nearest neighbour keeps the large cases quick; sizes do not depend on the filter.
        node.SetParamValue(CGraphRescale::kFilter, 2);
        // The full size comes first, then the size of the input at hand, and last the scale
        // between them, which brings widths and heights set for the full picture down to the
        // preview.
        node.SetViewContext(c.fullW, c.fullH, c.inW, c.inH, 0, 0, 1, 1, c.scale);
        node.SetParamValue(CGraphRescale::kMode, c.mode);
        node.SetParamValue(CGraphRescale::kWidth, c.width);
        node.SetParamValue(CGraphRescale::kHeight, c.height);
        ASSERT_EQ(node.Process(&in), 1);
        EXPECT_EQ(node.m_output.GetWidth(), c.outW) << c.mode << " " << c.scale;
        EXPECT_EQ(node.m_output.GetHeight(), c.outH) << c.mode << " " << c.scale;
    }
    // Fit Inside: the fitted size when transparent, else the canvas with the
    // background above and below.
    CQuickBitmap in;
    FillPicture(in, 400, 200);
    // Mode and filter keep their starting values here. 400 x 200 fits into 300 x 300 at the
    // smaller factor, 300 / 400 = 0.75, which gives 300 x 150.
    CGraphRescale fit;
    fit.SetViewContext(400, 200, 400, 200, 0, 0, 1, 1, 1.0);
    fit.SetParamValue(CGraphRescale::kWidth, 300);
    fit.SetParamValue(CGraphRescale::kHeight, 300);
    ASSERT_EQ(fit.Process(&in), 1);
    EXPECT_EQ(fit.m_output.GetWidth(), 300);
    EXPECT_EQ(fit.m_output.GetHeight(), 150);
    // The 150 spare rows are split evenly, so the picture covers stored rows 75 to 224. Row 74 is
    // the last background row below it, where an error of one row would show.
    fit.SetParamValue(CGraphRescale::kTransparent, 0);
    ASSERT_EQ(fit.Process(&in), 1);
    ASSERT_EQ(fit.m_output.GetHeight(), 300);
    EXPECT_EQ(PixelAt(fit.m_output, 10, 74)[2], 255); // "BG color" red
    EXPECT_EQ(PixelAt(fit.m_output, 10, 74)[3], 255);
    // The button replaces the 300 set above with the current picture's width.
    EXPECT_EQ(fit.OnButton(CGraphRescale::kSetCurrent, 1), 1);
    EXPECT_EQ(fit.GetParamValue(CGraphRescale::kWidth), 400);
}

TEST(GraphScaleNodes, ResizeFollowsTheMainImageNotTheInput)
{
    // The input is 64 x 48 while the main image is 1001 x 801, so a node that measured its input
    // would fail. Half of the main image is 500.5 x 400.5, cut to 500 x 400.
    CQuickBitmap in;
    FillPicture(in, 64, 48);
    CGraphResize node;
    node.SetViewContext(1001, 801, 1001, 801, 0, 0, 1, 1, 1.0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.m_output.GetWidth(), 500);
    EXPECT_EQ(node.m_output.GetHeight(), 400);
    // 10 % of 5 pixels is 0.5, which would be cut to 0; the node must keep at least one pixel a
    // side.
    node.SetViewContext(5, 5, 5, 5, 0, 0, 1, 1, 1.0);
    node.SetParamValue(CGraphResize::kPercent, 10);
    node.SetParamValue(CGraphResize::kFilter, CGraphResize::kTwoPassItem);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.m_output.GetWidth(), 1);
    EXPECT_EQ(node.m_output.GetHeight(), 1);
    // Changing the range gives the preset button a new text and puts the percentage, 10 until now,
    // to 100. The test passes the change on itself through OnParamChanged before it reads either.
    node.SetParamValue(CGraphResize::kRange, 2);
    node.OnParamChanged(CGraphResize::kRange);
    EXPECT_EQ(node.GetParamText(CGraphResize::kHalf), CString(u"400% of Main Image"));
    EXPECT_EQ(node.GetParamValue(CGraphResize::kPercent), 100);
    // The button must set the percentage its new text names, not the one it stood for before.
    node.OnButton(CGraphResize::kHalf, 1);
    EXPECT_EQ(node.GetParamValue(CGraphResize::kPercent), 400);
}

TEST(GraphScaleNodes, FlipAndTurnAsDisplayed)
{
    CQuickBitmap in;
    // Unequal sides make a quarter turn visible in the size alone: 5 x 3 becomes 3 x 5.
    FillPicture(in, 5, 3);
    CGraphFlip node;
    node.SetParamValue(CGraphFlip::kFlip, 1);
    node.SetParamValue(CGraphFlip::kRotate, 1);
    ASSERT_EQ(node.Process(&in), 1);
    ASSERT_EQ(node.m_output.GetWidth(), 3);
    ASSERT_EQ(node.m_output.GetHeight(), 5);
    // Stored rows run bottom-up. Mirrored, the displayed top-left pixel is the
    // top-right one; turned clockwise, the displayed top-left corner shows
    // what was displayed bottom-left: input column 4, bottom row.
    EXPECT_EQ(std::memcmp(PixelAt(node.m_output, 0, 4), PixelAt(in, 4, 0), 4), 0);
    // The displayed top-right corner after the turn was the top-left one of the mirrored picture,
    // so it comes from the input's top right: column 4, row 2. Together with the check above this
    // fixes the order, flip first and then turn.
    EXPECT_EQ(std::memcmp(PixelAt(node.m_output, 2, 4), PixelAt(in, 4, 2), 4), 0);
    node.SetParamValue(CGraphFlip::kFlip, 0);
    // Here the displayed bottom-left pixel comes from the input's top right, as in a half turn.
    node.SetParamValue(CGraphFlip::kRotate, 3);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(std::memcmp(PixelAt(node.m_output, 0, 0), PixelAt(in, 4, 2), 4), 0);
}

TEST(GraphScaleNodes, MarginsInsideAroundAndOverASecondImage)
{
    CQuickBitmap in;
    FillPicture(in, 60, 40);
    CGraphMargin node;
    // One value serves all four sides, so enlarging by 10 gives 60 + 20 = 80 by 40 + 20 = 60.
    node.SetParamValue(CGraphMargin::kSame, 1);
    node.SetParamValue(CGraphMargin::kLeft, 10);
    node.SetParamValue(CGraphMargin::kHow, CGraphMargin::kEnlarge);
    node.SetParamValue(CGraphMargin::kSolid, 0);
    node.SetParamValue(CGraphMargin::kColour, RGB(1, 2, 3));
    ASSERT_EQ(node.Process(&in), 1);
    ASSERT_EQ(node.m_output.GetWidth(), 80);
    ASSERT_EQ(node.m_output.GetHeight(), 60);
    // Bytes are stored blue first, so RGB(1, 2, 3) has its 3 in byte 0. With kSolid off the margin
    // keeps this colour but has alpha 0.
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[0], 3);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[3], 0);
    EXPECT_EQ(std::memcmp(PixelAt(node.m_output, 10, 10), PixelAt(in, 0, 0), 4), 0);
    // Inside, with margins wider than the image: the filled canvas alone.
    node.SetParamValue(CGraphMargin::kHow, CGraphMargin::kInside);
    // Two margins of 40 leave 60 - 80 = -20 columns and 40 - 80 = -40 rows for the inner image.
    // The centre must then match the corner.
    node.SetParamValue(CGraphMargin::kLeft, 40);
    ASSERT_EQ(node.Process(&in), 1);
    ASSERT_EQ(node.m_output.GetWidth(), 60);
    EXPECT_EQ(std::memcmp(PixelAt(node.m_output, 30, 20), PixelAt(node.m_output, 0, 0), 4), 0);
    // A background of another size is brought to the image's size before
    // the inner image is pasted in.
    CQuickBitmap background;
    FillPicture(background, 7, 5, 9);
    node.SetParamValue(CGraphMargin::kLeft, 5);
    node.SetParamValue(CGraphMargin::kSecondInput, 1);
    node.OnParamChanged(CGraphMargin::kSecondInput);
    EXPECT_EQ(node.GetNumInputs(), 2);
    ASSERT_EQ(node.ProcessPair(&in, &background), 1);
    EXPECT_EQ(node.m_output.GetWidth(), 60);
    EXPECT_EQ(node.m_output.GetHeight(), 40);
    // With the second input switched on, a null background fails the run and sets the status text.
    EXPECT_EQ(node.ProcessPair(&in, nullptr), 0);
    EXPECT_EQ(node.m_status, CString(u"Serious Error"));
}

TEST(GraphScaleNodes, PictureInPictureInsetAndSizeZero)
{
    CQuickBitmap main, inset;
    FillPicture(main, 100, 80);
    inset.Create(10, 10);
    inset.Fill(RGB(9, 9, 9), 255);
    CGraphPip node;
    node.SetViewContext(100, 80, 100, 80, 0, 0, 1, 1, 1.0);
    // At size 0 the inset vanishes and the main picture must come through byte for byte.
    node.SetParamValue(CGraphPip::kSize, 0);
    ASSERT_EQ(node.ProcessPair(&main, &inset), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(main));
    node.SetParamValue(CGraphPip::kSize, 30);
    node.SetParamValue(CGraphPip::kShadow, 1);
    ASSERT_EQ(node.ProcessPair(&main, &inset), 1);
    // Centre at 80 % across and 80 % down (stored row 16), 30 % of the size.
    EXPECT_EQ(PixelAt(node.m_output, 80, 16)[0], 9);
    EXPECT_EQ(PixelAt(node.m_output, 80, 16)[3], 255);
    // Column 5, row 70 lies near the displayed top left, far from the inset and its shadow, so the
    // main picture must show unchanged.
    EXPECT_EQ(PixelAt(node.m_output, 5, 70)[0], PixelAt(main, 5, 70)[0]);
}

TEST(GraphScaleNodes, ScaleIfShrinksPastTheLimit)
{
    // Side 0 measures the longer side and side 1 the shorter. 4000 x 3000 goes to 1080 and 3000 *
    // 1080 / 4000 = 810; 1000 x 800 is within the limit and stays. For the last row, 300 shrinks
    // to 50 and 400 * 50 / 300 = 66.67 is cut to 66.
    struct Case {
        int side, limit, inW, inH, outW, outH;
    } cases[] = {
        {0, 1080, 4000, 3000, 1080, 810},
        {0, 1080, 1000, 800, 1000, 800},
        {1, 50, 400, 300, 66, 50},
    };
    for (const Case& c : cases) {
        CQuickBitmap in;
        in.Create(c.inW, c.inH);
        in.Fill(RGB(10, 20, 30), 255);
        CGraphScaleIf node;
        node.SetParamValue(CGraphScaleIf::kFilter, 2);
        node.SetParamValue(CGraphScaleIf::kSide, c.side);
        node.SetParamValue(CGraphScaleIf::kLimit, c.limit);
        ASSERT_EQ(node.Process(&in), 1);
        EXPECT_EQ(node.m_output.GetWidth(), c.outW);
        EXPECT_EQ(node.m_output.GetHeight(), c.outH);
        // The button copies the measured side of the input just processed into the limit, 4000 for
        // the first case. No view context is set, so Process has to run first.
        node.OnButton(CGraphScaleIf::kSetPreview, 1);
        EXPECT_EQ(node.GetParamValue(CGraphScaleIf::kLimit), c.side ? std::min(c.inW, c.inH) : std::max(c.inW, c.inH));
    }
}

}  // namespace graph_scale_nodes_test
