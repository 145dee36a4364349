/*
 * Draws small CBezier paths into in-memory GDI canvases and checks the resulting pixels. DrawMask
 * is tested in white, filling a closed path and stroking an open one. DrawRotated is tested for
 * its outline, its returned start point and its rubber-band mode. Several tests also check that
 * the device context gets its pen or raster mode back, since later drawing on it depends on that.
 */
#include "objects/Bezier.h"

#include "BezierTestPaths.h"
#include "platform/GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace bezier_draw_test {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kOutline = RGB(0, 128, 0);

// One straight open segment across the middle of the box.
void MakeMiddleLine(CBezier& path)
{
    // Clearing first lets a test reuse a path that already holds a shape, as the outline test does
    // after its ellipse.
    path.RemoveAll();
    path.Closed = 0;
    AppendPoints(path, {{0, 0.5}, {0, 0.5}, {1, 0.5}, {1, 0.5}});
}


TEST(CBezierDrawTest, MaskFillsAClosedPath)
{
    GdiTestCanvas canvas(12, 10, 0);
    CDC* dc = CDC::FromHandle(canvas.dc);
    CBezier path;
    path.MakeRectangle();
    // The box is left, top, width, height: columns 2 to 7 and rows 2 to 5 turn white.
    path.DrawMask(dc, 2, 2, 6, 4, 0);
    EXPECT_EQ(canvas.Picture(kWhite),
              "............\n"
              "............\n"
              "..######....\n"
              "..######....\n"
              "..######....\n"
              "..######....\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n");

    // Inset 10 in a 100 x 100 box: 10 % plus 20 pixels, half on each side.
    GdiTestCanvas big(100, 100, 0);
    path.DrawMask(CDC::FromHandle(big.dc), 0, 0, 100, 100, 10);
    // 10 + 20 = 30 pixels, so 15 go on each side: the fill covers 15 to 84, with the far edge at
    // 85 excluded.
    EXPECT_EQ(big.ColorAt(14, 50), 0u);
    EXPECT_EQ(big.ColorAt(15, 50), kWhite);
    EXPECT_EQ(big.ColorAt(84, 84), kWhite);
    EXPECT_EQ(big.ColorAt(85, 50), 0u);

    CBezier empty;
    // Wipes the rectangle drawn above, so any white found afterwards could only come from the
    // empty path.
    canvas.Fill(0);
    empty.DrawMask(dc, 0, 0, 12, 10, 0);
    EXPECT_EQ(canvas.Picture(kWhite).find('#'), std::string::npos);
}

TEST(CBezierDrawTest, MaskStrokesAnOpenPathWithItsLineWidth)
{
    GdiTestCanvas canvas(24, 20, 0);
    CDC* dc = CDC::FromHandle(canvas.dc);
    const HGDIOBJ penBefore = GetCurrentObject(canvas.dc, OBJ_PEN);
    CBezier path;
    MakeMiddleLine(path);
    path.SetLineWidth(3);
    path.DrawMask(dc, 2, 5, 20, 10, 0);
    // The line lies at y = 5 + 0.5 x 10 = 10, and a width of 3 adds one row on either side.
    for (int y : {9, 10, 11}) {
        EXPECT_EQ(canvas.ColorAt(12, y), kWhite) << y;
    }
    EXPECT_EQ(canvas.ColorAt(12, 8), 0u);
    EXPECT_EQ(canvas.ColorAt(12, 12), 0u);
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), penBefore);
}

TEST(CBezierDrawTest, OutlineOfAClosedPathEndsOnItsFirstPoint)
{
    GdiTestCanvas canvas(12, 10, 0);
    CDC* dc = CDC::FromHandle(canvas.dc);
    CBezier path;
    // A path without points has no start to return, so the result is this fixed marker.
    EXPECT_EQ(path.DrawRotated(dc, 1, 1, 10, 8, 0, 0, 0, 0), CPoint(-1000, -1000));

    // Twelve ellipse points plus the closing one: a poly-Bezier of 12 points
    // would draw nothing.
    path.MakeEllipse();
    // Point 0 is (0, 0.5), which maps to x = 1 + 0 and y = 1 + 0.5 x 8 = 5.
    EXPECT_EQ(path.DrawRotated(dc, 1, 1, 10, 8, 0, 0, 0, 0), CPoint(1, 5));
    EXPECT_EQ(canvas.Picture(kOutline),
              "............\n"
              ".....###....\n"
              "...##...##..\n"
              "..#.......#.\n"
              "..#........#\n"
              ".#.........#\n"
              ".#........#.\n"
              "..#.......#.\n"
              "...##...##..\n"
              ".....###....\n");
    EXPECT_EQ(GetROP2(canvas.dc), R2_COPYPEN);

    // A quarter turn about the box centre: the first point goes from the
    // middle of the left side to the middle of the bottom.
    MakeMiddleLine(path);
    const CPoint first = path.DrawRotated(dc, 0, 0, 20, 20, 90, 10, 10, 0);
    EXPECT_NEAR(first.x, 10, 1);
    EXPECT_NEAR(first.y, 20, 1);
}

TEST(CBezierDrawTest, RubberBandTwiceRestoresThePixels)
{
    GdiTestCanvas canvas(16, 16, 0);
    for (int i = 0; i < 16 * 16; ++i) {
        // RGB keeps only the low byte of each channel, so the products wrap and give a varied
        // background.
        canvas.Bits()[i] = GdiTestCanvas::Word(RGB(i * 7, 255 - i, i * 3));
    }
    const std::vector<uint32_t> before(canvas.Bits(), canvas.Bits() + 16 * 16);
    CDC* dc = CDC::FromHandle(canvas.dc);
    CBezier path;
    path.MakeEllipse();
    path.DrawRotated(dc, 1, 1, 14, 14, 30, 8, 8, 1);
    // Without this check, a call that draws nothing would also pass the final comparison.
    EXPECT_NE(std::vector<uint32_t>(canvas.Bits(), canvas.Bits() + 16 * 16), before);
    EXPECT_EQ(GetROP2(canvas.dc), R2_COPYPEN);
    // The arguments must match the first call exactly, because only pixels touched twice return to
    // their old value.
    path.DrawRotated(dc, 1, 1, 14, 14, 30, 8, 8, 1);
    EXPECT_EQ(std::vector<uint32_t>(canvas.Bits(), canvas.Bits() + 16 * 16), before);
}

}  // namespace bezier_draw_test
