/*
 * Checks what an object draws on the canvas as a quick outline: the wireframe, the rubber bands
 * and node handles that undo themselves, and the places of the transparency gradient handles. The
 * canvas tests draw to a memory surface and then read single pixels or compare whole snapshots.
 * Wireframe cases refill the canvas in between, whereas the rubber band test depends on its
 * pattern staying put, since each shape is removed by drawing it again with the same arguments.
 */
#include "objects/DrawObject.h"

#include "CanvasDC.h"
#include "DrawObjectFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace draw_object_outlines_test {

constexpr COLORREF kFrame = RGB(128, 0, 0);
// The image is half blended over the frame drawn before it.
constexpr COLORREF kFrameUnderImage = RGB(64, 0, 100);

class DrawObjectOutlines : public CanvasDC {
protected:
    // GDI may still hold drawing calls in its batch, so they are flushed before the bits are read
    // directly; otherwise the copy could miss the latest lines.
    std::vector<uint32_t> Snapshot()
    {
        GdiFlush();
        return std::vector<uint32_t>(surface->Bits(), surface->Bits() + width * height);
    }
};

TEST_F(DrawObjectOutlines, WireframeOfABitmapIsAFrameAndTheImageHalfBlended)
{
    auto o = PlacedObject(OBJ_BITMAPC, 4, 3, 10, 8, 0);
    FillImage(o->RenderedImage, 10, 8, RGB(0, 0, 200), 255);
    // Image pixel (5, 4) lands on canvas (9, 7), and its alpha of 39 is too faint to be drawn.
    // Pixel (0, 0) lands on the frame's corner and is fully transparent, so the plain frame colour
    // shows at (4, 3).
    TopDownPixel(o->RenderedImage, 5, 4)[3] = 39;
    TopDownPixel(o->RenderedImage, 0, 0)[3] = 0;
    o->DropType = EFF_NORMALDROP;
    FillImage(o->DropImage, 30, 28, RGB(255, 0, 0), 255);
    o->DrawFast(dc);
    EXPECT_EQ(Pixel(4, 3), kFrame);
    EXPECT_EQ(Pixel(13, 10), kFrameUnderImage);
    EXPECT_EQ(Pixel(8, 3), kFrameUnderImage);
    EXPECT_EQ(Pixel(8, 6), RGB(50, 50, 150)) << "inside: averaged with the canvas";
    EXPECT_EQ(Pixel(9, 7), kGrey) << "faint pixels are left out";
    EXPECT_EQ(Pixel(3, 3), kGrey) << "no drop image";
    EXPECT_EQ(Pixel(6, 5), RGB(50, 50, 150)) << "a plain object has one frame";

    FillCanvas(kGrey);
    const BYTE package[4] = {1, 2, 3, 4};
    // Package data adds a second frame from (6, 5) to (11, 8); at (5, 4), between the two frames,
    // only the blended image shows.
    o->SetPackageData(package, 4);
    o->DrawFast(dc);
    EXPECT_EQ(Pixel(6, 5), kFrameUnderImage) << "a package's second frame, 2 pixels inside";
    EXPECT_EQ(Pixel(11, 8), kFrameUnderImage);
    EXPECT_EQ(Pixel(5, 4), RGB(50, 50, 150));

    FillCanvas(kGrey);
    o->Hidden = 1;
    o->DrawFast(dc);
    EXPECT_TRUE(CanvasIs(kGrey));
}

TEST_F(DrawObjectOutlines, WireframeOfPathsIsTheirOutline)
{
    auto bezier = PlacedObject(OBJ_BEZIER, 10, 10, 20, 16, 3);
    bezier->DrawFast(dc);
    EXPECT_EQ(Pixel(13, 20), RGB(0, 128, 0)) << "the inner box's left edge";
    EXPECT_EQ(Pixel(10, 20), kGrey);

    FillCanvas(kGrey);
    auto path = PlacedObject(OBJ_POLYNOME, 10, 10, 20, 16, 2);
    // The line runs from the inner corner (12, 12) to (28, 24), so its midpoint is the (20, 18)
    // probed below.
    path->Polynome.AddNode(0, 0, 6);
    path->Polynome.AddNode(1000, 1000, 2);
    path->DrawFast(dc);
    EXPECT_EQ(Pixel(12, 12), RGB(0, 0, 128)) << "from the inner top-left";
    EXPECT_EQ(Pixel(20, 18), RGB(0, 0, 128));

    FillCanvas(kGrey);
    auto square = PlacedObject(OBJ_SQUARE, 10, 10, 20, 16, 0);
    square->DrawFast(dc);
    EXPECT_TRUE(CanvasIs(kGrey));
}

TEST_F(DrawObjectOutlines, RubberBandsDrawnTwiceRestoreTheCanvas)
{
    // An uneven pattern makes the comparison strict: wiping a band with a single background colour
    // would not bring these pixels back.
    for (int i = 0; i < width * height; i += 5) surface->Bits()[i] = 0x00C0FFEEu;
    const std::vector<uint32_t> before = Snapshot();

    auto bezier = PlacedObject(OBJ_BEZIER, 10, 8, 30, 20, 2);
    bezier->Bezier.MakeEllipse();
    // The mapping context shows the canvas shifted by (5, 4).
    CDC mapping;
    ASSERT_TRUE(mapping.CreateCompatibleDC(nullptr));
    mapping.SetViewportOrg(5, 4);
    CPoint first;
    // The start point is returned and also stored through the pointer, already shifted by the
    // mapping. Its y is 8 + 2 for the inner top plus half of the 16 pixel inner height, 18, and
    // then 4 for the shift.
    const CPoint answer = bezier->DrawBezierOutline(&first, dc, 0, 0, 0, &mapping);
    EXPECT_EQ(first, answer);
    EXPECT_EQ(answer, CPoint(12 + 5, 10 + 8 + 4)) << "the ellipse starts at the middle of the left side";
    EXPECT_NE(Snapshot(), before);
    bezier->DrawBezierOutline(nullptr, dc, 0, 0, 0, &mapping);
    EXPECT_EQ(Snapshot(), before);

    // Each variant is drawn as a pair; a changed argument in the second call would leave both
    // outlines on the canvas.
    bezier->DrawBezierOutline(nullptr, dc, 30, 2, 1, &mapping);
    bezier->DrawBezierOutline(nullptr, dc, 30, 2, 1, &mapping);
    bezier->DrawBezierOutlineRotated(nullptr, dc, 15, 1);
    bezier->DrawBezierOutlineRotated(nullptr, dc, 15, 1);
    bezier->DrawBezierOutlineRotated(nullptr, dc, 40, 5.5, 6.5, 1);
    bezier->DrawBezierOutlineRotated(nullptr, dc, 40, 5.5, 6.5, 1);
    EXPECT_EQ(Snapshot(), before);

    auto path = PlacedObject(OBJ_POLYNOME, 10, 8, 30, 20, 2);
    // Type 6 starts the figure, the three nodes of type 4 make one curve and type 2 a line, so
    // both kinds of segment are drawn and undone.
    path->Polynome.AddNode(0, 0, 6);
    path->Polynome.AddNode(300, 0, 4);
    path->Polynome.AddNode(700, 1000, 4);
    path->Polynome.AddNode(1000, 1000, 4);
    path->Polynome.AddNode(0, 1000, 2);
    for (int mode : {0, 1}) {
        path->DrawPathNodes(dc, &mapping, 3, mode);
        EXPECT_NE(Snapshot(), before);
        path->DrawPathNodes(dc, &mapping, 3, mode);
        EXPECT_EQ(Snapshot(), before);
    }
    path->DrawPolynomeOutlineRotated(dc, 25, 1);
    EXPECT_NE(Snapshot(), before);
    path->DrawPolynomeOutlineRotated(dc, 25, 1);
    path->DrawPolynomeOutlineRotated(dc, 25, 20.0, 18.0, 1);
    path->DrawPolynomeOutlineRotated(dc, 25, 20.0, 18.0, 1);
    EXPECT_EQ(Snapshot(), before);

    auto bitmap = PlacedObject(OBJ_BITMAPC, 10, 8, 30, 20, 0);
    bitmap->DrawPathNodes(dc, &mapping, -1, 0);
    EXPECT_NE(Snapshot(), before);
    bitmap->DrawPathNodes(dc, &mapping, -1, 0);
    EXPECT_EQ(Snapshot(), before);

    bezier->DrawPathNodes(dc, &mapping, 0, 0);
    EXPECT_EQ(Snapshot(), before) << "a Bezier object has no node handles here";
}

TEST_F(DrawObjectOutlines, EnvelopeHandlesSitOnTheMappedOuterBox)
{
    auto bitmap = PlacedObject(OBJ_BITMAPC, 10, 8, 30, 20, 0);
    CDC mapping;
    ASSERT_TRUE(mapping.CreateCompatibleDC(nullptr));
    mapping.SetViewportOrg(5, 4);
    // With no border the outer corner is (10, 8), which the viewport shift puts at (15, 12).
    bitmap->DrawPathNodes(dc, &mapping, -1, 0);
    // The top-left corner square spans the point plus and minus 3 pixels.
    EXPECT_NE(Pixel(15 - 3, 12 - 3), kGrey);
    EXPECT_EQ(Pixel(15 - 4, 12 - 4), kGrey);
}

TEST(DrawObjectTransparencyHandles, OnlyTheExactRampNamesHaveHandles)
{
    auto o = PlacedObject(OBJ_BITMAPC, 10, 20, 100, 50, 0);
    o->TranspStartX = 0.1;
    o->TranspEndX = 0.9;
    o->TranspStartY = 0.2;
    o->TranspEndY = 0.75;
    o->TranspMiddle = 0.25;
    struct Case {
        const char16_t* name;
        bool handles;
    } cases[] = {{u"Linear.tmb", true}, {u"Radial.tmb", true}, {u"Bilinear.tmb", true},
                 {u"linear.tmb", false}, {u"Flat.tmb", false},  {u"", false}};
    for (const Case& c : cases) {
        o->TranspType = c.name;
        // The rectangles start out non-null, so an unknown name shows that they are cleared and
        // not merely left alone.
        CRect start(1, 1, 2, 2), end(1, 1, 2, 2), middle(1, 1, 2, 2);
        o->GetTransparencyGradientHandles(start, end, middle);
        if (!c.handles) {
            EXPECT_TRUE(start.IsRectNull() && end.IsRectNull() && middle.IsRectNull());
            continue;
        }
        // start (20, 30), end (100, 57), middle (20 + 80 / 4, 30 + 27 / 4)
        EXPECT_EQ(start, CRect(16, 26, 24, 34));
        // The end's y is 20 + 0.75 * 50 = 57.5, cut to 57, and a handle reaches 4 pixels to either
        // side of its point.
        EXPECT_EQ(end, CRect(96, 53, 104, 61));
        EXPECT_EQ(middle, CRect(36, 32, 44, 40));
    }
}

}  // namespace draw_object_outlines_test
