/*
 * Checks regions, path brackets and mapping modes, mostly by painting black on a white canvas and
 * comparing the result with a picture of '#' and '.'. Regions are combined and queried first, then
 * used for filling and clipping. Paths are recorded between BeginPath and EndPath, where drawing
 * calls add points instead of pixels, and are then read back or used up by one call. Two kinds of
 * coordinates run through the tests: drawing and path points are logical, clip regions are in
 * device units, and the mapping tests check the conversion between them.
 */
#include "GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace gdi_regions_paths_test {

constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(GdiRegions, CombineModesOfTwoOverlappingRectangles)
{
    struct Case {
        int mode;
        int type;
        const char* picture;
    };
    // Region a covers columns 0 to 2 of row 0 and columns 1 to 2 of row 1; b covers columns 2 to 4
    // of rows 1 and 2. They share pixel (2, 1) alone, so RGN_AND gives a single rectangle and the
    // other modes need several. RGN_COPY ignores b.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, "......\n..#...\n......\n"},
        {RGN_OR, COMPLEXREGION, "###...\n.####.\n..###.\n"},
        {RGN_XOR, COMPLEXREGION, "###...\n.#.##.\n..###.\n"},
        {RGN_DIFF, COMPLEXREGION, "###...\n.#....\n......\n"},
        {RGN_COPY, COMPLEXREGION, "###...\n.##...\n......\n"},
    };
    for (const Case& k : cases) {
        HRGN a = CreateRectRgn(0, 0, 0, 0);
        SetRectRgn(a, 1, 0, 3, 2);
        HRGN column = CreateRectRgn(0, 0, 1, 1);
        // The target may be one of the operands; a is read and replaced in the same call.
        CombineRgn(a, a, column, RGN_OR);  // an L: three pixels above, two below
        HRGN b = CreateRectRgn(2, 1, 5, 3);
        // CombineRgn writes into an existing region, so an empty one is made first.
        HRGN out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, k.mode), k.type) << k.mode;
        GdiTestCanvas c(6, 3);
        FillRgn(c.dc, out, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EXPECT_EQ(c.Picture(kBlack), k.picture) << k.mode;
        for (HRGN r : {a, column, b, out}) DeleteObject(r);
    }
}

TEST(GdiRegions, ShapesQueriesAndEllipseMatchesTheEllipseCall)
{
    HRGN e = CreateEllipticRgn(0, 0, 9, 7);
    RECT box{};
    EXPECT_EQ(GetRgnBox(e, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 9);
    EXPECT_EQ(box.bottom, 7);
    EXPECT_TRUE(PtInRegion(e, 4, 3));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    const RECT corner{0, 0, 1, 1};
    // The corner pixel lies within the bounding box but outside the curve, so the test must look
    // at the shape and not at the box.
    EXPECT_FALSE(RectInRegion(e, &corner));

    GdiTestCanvas viaRegion(9, 7);
    FillRgn(viaRegion.dc, e, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    GdiTestCanvas viaEllipse(9, 7);
    // The default black pen stays selected, so outline and inside are both black and the picture
    // shows the full extent of the ellipse, as the region does.
    SelectObject(viaEllipse.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(viaEllipse.dc, 0, 0, 9, 7);
    EXPECT_EQ(viaRegion.Picture(kBlack), viaEllipse.Picture(kBlack));

    const POINT tri[] = {{0, 0}, {4, 0}, {0, 4}};
    HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(t, 0, 0));
    // The slanted side runs along x + y = 4, and (3, 3) has a sum of 6.
    EXPECT_FALSE(PtInRegion(t, 3, 3));
    OffsetRgn(t, 10, 0);
    EXPECT_TRUE(PtInRegion(t, 10, 0));
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, t, nullptr, RGN_COPY);
    EXPECT_TRUE(EqualRgn(copy, t));
    for (HRGN r : {e, t, copy}) DeleteObject(r);
}

TEST(GdiRegions, ClipRegionsAreDeviceUnitsAndCombine)
{
    GdiTestCanvas c(6, 2);
    SetWindowOrgEx(c.dc, 100, 0, nullptr);  // logical 100 is device 0
    HRGN left = CreateRectRgn(0, 0, 2, 2);
    // The region is taken as device columns 0 and 1 in spite of the window origin, so logical 100
    // and 101 are visible and 102 falls in the gap before column 4.
    EXPECT_EQ(SelectClipRgn(c.dc, left), SIMPLEREGION);
    HRGN right = CreateRectRgn(4, 0, 6, 2);
    EXPECT_EQ(ExtSelectClipRgn(c.dc, right, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtVisible(c.dc, 101, 0));
    EXPECT_FALSE(PtVisible(c.dc, 102, 0));
    const RECT all{100, 0, 106, 2};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.Picture(kBlack), "##..##\n##..##\n");
    HRGN now = CreateRectRgn(0, 0, 0, 0);
    // The answer is 1 when a clip region is set and 0 when there is none.
    EXPECT_EQ(GetClipRgn(c.dc, now), 1);
    SelectClipRgn(c.dc, nullptr);
    EXPECT_EQ(GetClipRgn(c.dc, now), 0);
    // Unlike a region, this rectangle is logical: 101 to 105 is device 1 to 5, which leaves
    // columns 0 and 5 as two separate parts.
    EXPECT_EQ(ExcludeClipRect(c.dc, 101, 0, 105, 2), COMPLEXREGION);
    for (HRGN r : {left, right, now}) DeleteObject(r);
}

TEST(GdiPaths, GetPathReportsFiguresInLogicalUnits)
{
    GdiTestCanvas c(20, 20);
    // Moves device positions by 5, yet the points read back below are 10 and not 15, because
    // GetPath converts them to logical units.
    SetViewportOrgEx(c.dc, 5, 5, nullptr);
    EXPECT_EQ(GetPath(c.dc, nullptr, nullptr, 0), -1);  // no bracket yet
    BeginPath(c.dc);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 10, 0);
    const POINT curve[] = {{12, 2}, {12, 8}, {10, 10}};
    PolyBezierTo(c.dc, curve, 3);
    CloseFigure(c.dc);
    Rectangle(c.dc, 0, 12, 4, 14);
    EndPath(c.dc);
    POINT pts[16];
    BYTE types[16];
    const int n = GetPath(c.dc, pts, types, 16);
    // The first figure has one start, one line end and three curve points, the rectangle four
    // corners: 5 + 4 = 9. The check has to stop the test, as the loop below indexes an array of
    // nine types by n.
    ASSERT_EQ(n, 9);
    // Closing a figure adds no point; it sets a flag on the last one.
    const BYTE expected[] = {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE,
                             PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE};
    for (int i = 0; i < n; ++i) EXPECT_EQ(types[i], expected[i]) << i;
    EXPECT_EQ(pts[1].x, 10);
    EXPECT_EQ(pts[4].y, 10);
    EXPECT_EQ(pts[5].y, 12);  // the rectangle's corners, right and bottom moved in
    EXPECT_EQ(pts[7].x, 3);
    EXPECT_EQ(c.Picture(kBlack).find('#'), std::string::npos);  // recorded, not drawn
}

TEST(GdiPaths, FillStrokeAndClipWithAPath)
{
    const char* inside =
        "........\n"
        ".####...\n"
        ".####...\n"
        ".####...\n"
        "........\n"
        "........\n";
    const char* outline =
        "........\n"
        ".#####..\n"
        ".#...#..\n"
        ".#...#..\n"
        ".#####..\n"
        "........\n";
    // Covers the whole canvas, so in the clip case the path alone decides what turns black.
    const RECT all{0, 0, 8, 6};
    struct Case {
        const char* name;
        void (*use)(HDC, const RECT&);
        const char* picture;
    };
    // The same square gives two sizes. Filling leaves out the right and bottom edges, covering
    // columns 1 to 4 and rows 1 to 3, while the pen runs on the edges themselves and reaches
    // column 5 and row 4.
    const Case cases[] = {
        {"fill", [](HDC dc, const RECT&) { EXPECT_TRUE(FillPath(dc)); }, inside},
        {"stroke", [](HDC dc, const RECT&) { EXPECT_TRUE(StrokePath(dc)); }, outline},
        {"clip",
         [](HDC dc, const RECT& r) {
             EXPECT_TRUE(SelectClipPath(dc, RGN_COPY));
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         },
         inside},
    };
    const POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    for (const Case& k : cases) {
        GdiTestCanvas c(8, 6);
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        BeginPath(c.dc);
        Polygon(c.dc, square, 4);
        EndPath(c.dc);
        k.use(c.dc, all);
        EXPECT_EQ(c.Picture(kBlack), k.picture) << k.name;
        EXPECT_FALSE(FillPath(c.dc)) << k.name;  // the path is used up
    }
}

TEST(GdiMapping, AnisotropicRoundTripAndScaledDrawing)
{
    GdiTestCanvas c(20, 20);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 100, 100, nullptr);
    // The negative y extent turns the axis over. With the origin at 20, logical (50, 25) goes to x
    // = 50 * 20 / 100 = 10 and y = 20 - 25 * 20 / 100 = 15.
    SetViewportExtEx(c.dc, 20, -20, nullptr);
    SetViewportOrgEx(c.dc, 0, 20, nullptr);
    POINT p[2] = {{50, 25}, {0, 0}};
    LPtoDP(c.dc, p, 2);
    EXPECT_EQ(p[0].x, 10);
    EXPECT_EQ(p[0].y, 15);  // y runs upward
    EXPECT_EQ(p[1].y, 20);
    DPtoLP(c.dc, p, 2);
    EXPECT_EQ(p[0].x, 50);
    EXPECT_EQ(p[0].y, 25);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // Logical y of 100 and 50 become device 0 and 10, so the corner given first is the upper one.
    Rectangle(c.dc, 0, 100, 50, 50);  // device (0, 0) - (10, 10), one less without a pen
    EXPECT_EQ(c.ColorAt(0, 0), kBlack);
    EXPECT_EQ(c.ColorAt(8, 8), kBlack);
    EXPECT_NE(c.ColorAt(9, 9), kBlack);

    SetMapMode(c.dc, MM_ISOTROPIC);
    SetWindowExtEx(c.dc, 100, 100, nullptr);
    // The window extents come first, because the viewport is fitted to them. 40 / 100 and 20 / 100
    // differ, so the width shrinks to 20 to make the scales equal.
    SetViewportExtEx(c.dc, 40, 20, nullptr);
    SIZE ext{};
    GetViewportExtEx(c.dc, &ext);
    EXPECT_EQ(ext.cx, 20);  // the larger scale gives way
    EXPECT_EQ(ext.cy, 20);

    SetMapMode(c.dc, MM_TEXT);
    SetWindowExtEx(c.dc, 5, 5, nullptr);  // no effect in text mode
    GetWindowExtEx(c.dc, &ext);
    EXPECT_EQ(ext.cx, 1);
    CDC* dc = CDC::FromHandle(c.dc);
    // Clears the (0, 20) set at the start, which would otherwise still be added to y.
    dc->SetViewportOrg(0, 0);
    dc->SetWindowOrg(3, 4);
    // Taking the window origin (3, 4) from both corners gives (0, 0) and (10, 10).
    CRect r(3, 4, 13, 14);
    dc->LPtoDP(&r);
    EXPECT_EQ(r, CRect(0, 0, 10, 10));
}

}  // namespace gdi_regions_paths_test
