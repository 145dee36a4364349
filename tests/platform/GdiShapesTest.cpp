/*
 * Draws lines, outlines, fills and curves on small 32-bit canvases and compares the result with
 * pictures or single pixels worked out by hand. A test sets up a GdiTestCanvas, selects pen and
 * brush into its context, draws through the GDI calls, then reads the pixels from the bitmap's
 * memory, without going through GDI again. The canvas restores its bitmap alone, so pens and
 * brushes a test creates are taken out of the context before they are deleted. What the tests pin
 * down is mostly edges: which last row, column or end point stays unpainted.
 */
#include "GdiTestCanvas.h"

#include <gtest/gtest.h>

namespace gdi_shapes_test {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The box 1, 1, 6, 5 covers columns 1 to 5 and rows 1 to 4. The outline lies on its outermost
// pixels and the brush gets the 3 x 2 left inside.
TEST(GdiShapes, RectangleLeavesOutRightAndBottomEdges)
{
    GdiTestCanvas c(7, 6);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(c.dc, red);
    Rectangle(c.dc, 1, 1, 6, 5);
    EXPECT_EQ(c.Picture(kBlack),
              ".......\n"
              ".#####.\n"
              ".#...#.\n"
              ".#...#.\n"
              ".#####.\n"
              ".......\n");
    EXPECT_EQ(c.Picture(kRed),
              ".......\n"
              ".......\n"
              "..###..\n"
              "..###..\n"
              ".......\n"
              ".......\n");
    SelectObject(c.dc, old);
    DeleteObject(red);
}

// The box reaches from column -3 to 5 and from row -2 to 2, so just the right and bottom edges
// show. Moving the box to the canvas's border instead of clipping it would draw a left or top edge
// as well.
TEST(GdiShapes, AnOutlineAboveAndLeftOfTheCanvasDrawsItsVisibleEdges)
{
    GdiTestCanvas c(7, 6);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    Rectangle(c.dc, -3, -2, 6, 3);
    EXPECT_EQ(c.Picture(kBlack),
              ".....#.\n"
              ".....#.\n"
              "######.\n"
              ".......\n"
              ".......\n"
              ".......\n");
}

// The same box with a pen would cover 4 x 3 pixels. With NULL_PEN one more column and row fall
// away on the right and at the bottom, leaving 3 x 2.
TEST(GdiShapes, WithoutPenTheFillIsOnePixelSmaller)
{
    GdiTestCanvas c(6, 5);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(c.dc, 1, 1, 5, 4);
    EXPECT_EQ(c.Picture(kBlack),
              "......\n"
              ".###..\n"
              ".###..\n"
              "......\n"
              "......\n");
}

TEST(GdiShapes, EllipseStaysInsideItsBoxAndTouchesEverySide)
{
    GdiTestCanvas c(14, 12);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(c.dc, 2, 1, 12, 10);
    // Started beyond the canvas on the wrong sides, so the first black pixel sets all four and an
    // empty picture fails the checks.
    int left = 99, right = -1, top = 99, bottom = -1;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 14; ++x) {
            if (c.ColorAt(x, y) != kBlack) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 11);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 9);
    EXPECT_EQ(c.ColorAt(2, 1), RGB(255, 255, 255));  // corners stay outside
    EXPECT_EQ(c.ColorAt(7, 5), kBlack);
}

TEST(GdiShapes, LineLeavesOutItsEndPoint)
{
    struct Case {
        POINT from, to;
    };
    // Level, upright, diagonal, and one running up and to the left, since leaving out the end must
    // depend on the direction drawn and not on the larger coordinate.
    const Case cases[] = {{{0, 2}, {5, 2}}, {{5, 0}, {5, 4}}, {{0, 0}, {4, 4}}, {{6, 4}, {1, 1}}};
    for (const Case& k : cases) {
        GdiTestCanvas c(8, 6);
        MoveToEx(c.dc, k.from.x, k.from.y, nullptr);
        LineTo(c.dc, k.to.x, k.to.y);
        EXPECT_EQ(c.ColorAt(k.from.x, k.from.y), kBlack);
        EXPECT_NE(c.ColorAt(k.to.x, k.to.y), kBlack);
        POINT p{};
        // The position moves to the full end point although that pixel is unpainted, so a
        // following LineTo starts there and closes the gap.
        GetCurrentPositionEx(c.dc, &p);
        EXPECT_EQ(p.x, k.to.x);
        EXPECT_EQ(p.y, k.to.y);
    }
}

// R2_NOTXORPEN sets a pixel to NOT (pen XOR pixel), which is its own inverse: pen 0x80 turns 0x0F
// into 0x70 and that back into 0x0F. Shapes that overlap may be repeated in any order, but both
// passes must touch exactly the same pixels the same number of times.
TEST(GdiShapes, NotXorDrawnTwiceRestoresThePixels)
{
    GdiTestCanvas c(20, 16);
    for (int y = 0; y < 16; ++y) {
        // Differing colours and top bytes, so a pixel restored to a neighbour's value, or a
        // changed alpha byte, shows up in the comparison of whole words.
        for (int x = 0; x < 20; ++x) c.At(x, y) = GdiTestCanvas::Word(RGB(x * 12, y * 15, 77), BYTE(x + y));
    }
    std::vector<uint32_t> before(c.Bits(), c.Bits() + 20 * 16);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 128, 255));
    SelectObject(c.dc, pen);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    SetROP2(c.dc, R2_NOTXORPEN);
    const POINT star[] = {{2, 2}, {17, 13}, {10, 1}, {3, 14}, {18, 3}};
    for (int pass = 0; pass < 2; ++pass) {
        Polyline(c.dc, star, 5);
        Ellipse(c.dc, 1, 1, 15, 12);
        Rectangle(c.dc, 4, 3, 19, 15);
        RoundRect(c.dc, 0, 0, 12, 10, 6, 6);
        Polygon(c.dc, star, 5);
        if (pass == 0) {
            // Makes sure the first pass drew something, as otherwise the final comparison would
            // hold for calls that do nothing.
            EXPECT_NE(std::vector<uint32_t>(c.Bits(), c.Bits() + 20 * 16), before);
        }
    }
    EXPECT_EQ(std::vector<uint32_t>(c.Bits(), c.Bits() + 20 * 16), before);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(GdiShapes, AlternateAndWindingFillsDifferInTheCentreOfAStar)
{
    // The points visit every second tip, so the edges cross and go round the centre twice.
    // ALTERNATE leaves areas with an even count open, while WINDING fills whatever has a nonzero
    // count. The tips are enclosed once and filled by both.
    const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (int mode : {ALTERNATE, WINDING}) {
        GdiTestCanvas c(21, 21);
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(c.dc, mode);
        Polygon(c.dc, star, 5);
        EXPECT_EQ(c.ColorAt(10, 10) == kBlack, mode == WINDING);
        EXPECT_EQ(c.ColorAt(10, 3), kBlack);  // a point of the star
    }
}

TEST(GdiShapes, EdgesFarOutsideTheCanvasStillBoundTheFill)
{
    // A band whose sides reach far above and below the canvas, and a
    // triangle whose lower edges end exactly on the first row's boundary:
    // only the band may be painted.
    GdiTestCanvas c(6, 4);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // The sides are 4,000,000 rows long and four of them are visible. Columns 1 to 3 are filled,
    // the right edge at 4 being exclusive.
    const POINT band[] = {{1, -2000000}, {4, -2000000}, {4, 2000000}, {1, 2000000}};
    Polygon(c.dc, band, 4);
    const POINT above[] = {{0, -50}, {6, 0}, {0, 0}};
    Polygon(c.dc, above, 3);
    EXPECT_EQ(c.Picture(kBlack),
              ".###..\n"
              ".###..\n"
              ".###..\n"
              ".###..\n");
}

TEST(GdiShapes, DottedPenFillsGapsOnlyOverAnOpaqueBackground)
{
    for (int mode : {TRANSPARENT, OPAQUE}) {
        GdiTestCanvas c(12, 1, kRed);
        HPEN pen = CreatePen(PS_DOT, 0, kBlack);
        SelectObject(c.dc, pen);
        SetBkMode(c.dc, mode);
        SetBkColor(c.dc, RGB(0, 0, 255));
        MoveToEx(c.dc, 0, 0, nullptr);
        // Runs to x = 12, one past the canvas, so that all 12 pixels are covered: three set, three
        // open, twice. Pixel 4 lies in the first gap and shows the red canvas or the blue
        // background colour.
        LineTo(c.dc, 12, 0);
        EXPECT_EQ(c.Picture(kBlack), "###...###...\n");
        EXPECT_EQ(c.ColorAt(4, 0), mode == OPAQUE ? RGB(0, 0, 255) : kRed);
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(GdiShapes, AlternatePenSetsEveryOtherPixel)
{
    GdiTestCanvas c(8, 1);
    LOGBRUSH lb{BS_SOLID, kBlack, 0};
    // A cosmetic pen has a width of 1, and the brush structure supplies its colour.
    HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
    ASSERT_NE(pen, nullptr);
    SelectObject(c.dc, pen);
    SetBkMode(c.dc, TRANSPARENT);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 8, 0);
    EXPECT_EQ(c.Picture(kBlack), "#.#.#.#.\n");
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(GdiShapes, WidePenCoversItsWidthAcrossTheLine)
{
    GdiTestCanvas c(12, 9);
    HPEN pen = CreatePen(PS_SOLID, 5, kBlack);
    SelectObject(c.dc, pen);
    MoveToEx(c.dc, 3, 4, nullptr);
    LineTo(c.dc, 8, 4);
    // Five rows centred on row 4 are rows 2 to 6. Column 5 lies between the ends at 3 and 8, clear
    // of the pen's caps.
    for (int y = 0; y < 9; ++y) EXPECT_EQ(c.ColorAt(5, y) == kBlack, y >= 2 && y <= 6) << y;
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(GdiShapes, RectangleFillsAndFrames)
{
    GdiTestCanvas c(6, 5);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT r{1, 1, 5, 4};
    // Stays set for the whole test. Were it obeyed, the fill would invert the white canvas to
    // black instead of painting red.
    SetROP2(c.dc, R2_NOT);  // rectangle fills ignore the mix mode
    FillRect(c.dc, &r, red);
    EXPECT_EQ(c.Picture(kRed),
              "......\n"
              ".####.\n"
              ".####.\n"
              ".####.\n"
              "......\n");
    // The frame is one pixel wide and lies inside the rectangle, so 2 x 1 of the 4 x 3 red pixels
    // remain.
    FrameRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.Picture(kRed),
              "......\n"
              "......\n"
              "..##..\n"
              "......\n"
              "......\n");
    std::vector<uint32_t> before(c.Bits(), c.Bits() + 30);
    // Drawn by XOR, so the second call removes it. InvertRect undoes itself in the same way, and
    // the whole bitmap of 6 x 5 = 30 words must be back.
    DrawFocusRect(c.dc, &r);
    EXPECT_NE(std::vector<uint32_t>(c.Bits(), c.Bits() + 30), before);
    DrawFocusRect(c.dc, &r);
    InvertRect(c.dc, &r);
    InvertRect(c.dc, &r);
    EXPECT_EQ(std::vector<uint32_t>(c.Bits(), c.Bits() + 30), before);
    DeleteObject(red);
}

TEST(GdiShapes, HatchBackgroundFollowsTheBackgroundMode)
{
    for (int mode : {TRANSPARENT, OPAQUE}) {
        GdiTestCanvas c(8, 8, kRed);
        HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlack);
        SetBkMode(c.dc, mode);
        SetBkColor(c.dc, RGB(255, 255, 255));
        SelectObject(c.dc, hatch);
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        // Without a pen the fill ends one pixel early, so 9 is needed to cover columns and rows 0
        // to 7.
        Rectangle(c.dc, 0, 0, 9, 9);
        int black = 0, red = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                black += c.ColorAt(x, y) == kBlack;
                red += c.ColorAt(x, y) == kRed;
            }
        }
        // The cross hatch has one row and one column in 8 x 8 pixels: 8 + 8 - 1 = 15 black, which
        // leaves 64 - 15 = 49 for the gaps.
        EXPECT_EQ(black, 15);
        EXPECT_EQ(red, mode == TRANSPARENT ? 49 : 0);
        SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(hatch);
    }
}

TEST(GdiShapes, PolyBezierRunsThroughItsEndPoints)
{
    GdiTestCanvas c(20, 12);
    const POINT pts[] = {{1, 10}, {5, 0}, {14, 0}, {18, 10}};
    // A curve takes one starting point and then three points for each segment, so 3 points are
    // refused and 4 make one segment.
    EXPECT_FALSE(PolyBezier(c.dc, pts, 3));
    EXPECT_TRUE(PolyBezier(c.dc, pts, 4));
    EXPECT_EQ(c.ColorAt(1, 10), kBlack);
    EXPECT_NE(c.ColorAt(18, 10), kBlack);  // the end point is left out like a line's
    EXPECT_EQ(c.ColorAt(9, 0), RGB(255, 255, 255));  // above the top of the curve, y = 2.5
    EXPECT_EQ(c.ColorAt(9, 6), RGB(255, 255, 255));  // below it
    bool top = false;
    // The top is at x = (1 + 3 * 5 + 3 * 14 + 18) / 8 = 9.5. Its height of 2.5 lies between two
    // rows, so either one will do, in any of the columns around it.
    for (int x = 8; x <= 11; ++x) top = top || c.ColorAt(x, 2) == kBlack || c.ColorAt(x, 3) == kBlack;
    EXPECT_TRUE(top);
}

TEST(GdiShapes, PieAndArcRunCounterClockwiseFromStartToEnd)
{
    GdiTestCanvas c(21, 21);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // The two points just give directions from the centre (10, 10). Counter-clockwise from right
    // to top is the upper right quarter, so the pixels probed in the upper left and lower right
    // must stay clear.
    Pie(c.dc, 0, 0, 21, 21, 20, 10, 10, 0);  // from the right round to the top
    EXPECT_EQ(c.ColorAt(14, 6), kBlack);
    EXPECT_NE(c.ColorAt(6, 6), kBlack);
    EXPECT_NE(c.ColorAt(14, 14), kBlack);
    c.Fill(RGB(255, 255, 255));
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    Arc(c.dc, 0, 0, 21, 21, 10, 0, 20, 10);  // from the top round the left and bottom
    EXPECT_EQ(c.ColorAt(0, 10), kBlack);
    EXPECT_EQ(c.ColorAt(10, 20), kBlack);
    // Swapping the two directions draws the other three quarters. (17, 3) is about 9.9 from the
    // centre, on the circle itself, so it would be black if the missing quarter were drawn.
    EXPECT_NE(c.ColorAt(17, 3), kBlack);
}

TEST(GdiShapes, ClippingLimitsDrawing)
{
    GdiTestCanvas c(6, 4);
    EXPECT_EQ(IntersectClipRect(c.dc, 2, 0, 4, 4), SIMPLEREGION);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // Without a pen this would fill the whole 6 x 4 canvas, so the columns left white are the work
    // of the clip alone.
    Rectangle(c.dc, 0, 0, 7, 5);
    EXPECT_EQ(c.Picture(kBlack),
              "..##..\n"
              "..##..\n"
              "..##..\n"
              "..##..\n");
    RECT box{};
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 4);
}

}  // namespace gdi_shapes_test
