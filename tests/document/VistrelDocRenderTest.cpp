// Rendering the drawing into bitmaps: the stop, inclusive and from flags,
// the blueprint under the transparent flag, the fixed frame, where drop
// images fall, the Push-Back layer and the repaint rectangle.

#include "DrawingFixture.h"

#include <array>
#include <cstring>

namespace vistrel_doc_render_test {

using namespace drawingtest;

// B, G, R, A of the pixel at (x, y) counted from the top-left.
std::array<int, 4> PixelAt(const CDIBSection& image, int x, int y)
{
    // The rows are stored bottom-up: in an image 300 high, y = 0 reads row 299. Nothing checks the
    // coordinates, so the tests assert the image size before they sample where it could be wrong.
    const BYTE* p = image.GetBits() + (size_t(image.GetHeight() - 1 - y) * image.GetWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Swaps the stored blue, green, red order into a COLORREF and drops the alpha, which the tests
// check through PixelAt.
COLORREF ColourAt(const CDIBSection& image, int x, int y)
{
    const auto p = PixelAt(image, x, y);
    return RGB(p[2], p[1], p[0]);
}

// Objects are drawn in the order they were added, so a later one lies above an earlier one. The
// tests place them by canvas coordinates and then sample single pixels of the result.
class RenderTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        doc->CanvasSize = CSize(400, 300);
        doc->CanvasColor = RGB(255, 255, 255);
    }

    // An object whose own image is fully transparent and whose drop image is
    // a black block of its size: what lands on the canvas is the drop alone.
    CDrawObject* AddDropOnly(int x, int y, int dropType)
    {
        CDrawObject* o = Add(Shape(x, y, 20, 20, RGB(255, 0, 0)), u"drop");
        o->RenderedImage.Create(o->GetOuterWidth(), o->GetOuterHeight());
        o->DropImage.Create(o->GetOuterWidth(), o->GetOuterHeight());
        o->DropImage.FillOpaque(RGB(0, 0, 0));
        // Without a margin the black block starts exactly at the object's outer corner, so its
        // shift can be read from its edges.
        o->DropImageMargin = 0;
        o->DropType = dropType;
        o->DropOffset = 10;
        o->DropAngle = 0;
        return o;
    }
};

TEST_F(RenderTest, TheStopObjectAndTheInclusiveAndFromFlagsChooseWhatIsDrawn)
{
    // The shapes stand 100 pixels apart, so each sample point can show one of them only. The
    // middle one, b, is the stop object in every case.
    CDrawObject* a = Add(Shape(10, 10, 40, 40, RGB(255, 0, 0)), u"a");
    CDrawObject* b = Add(Shape(110, 10, 40, 40, RGB(0, 255, 0)), u"b");
    CDrawObject* c = Add(Shape(210, 10, 40, 40, RGB(0, 0, 255)), u"c");
    (void)a, (void)c;
    struct Case {
        BOOL inclusive, from;
        bool a, b, c;
    };
    // Without from, drawing runs from the bottom up to the stop; with from, it runs from the stop
    // to the top. Inclusive decides whether the stop itself is drawn.
    const Case cases[] = {
        {FALSE, FALSE, true, false, false},
        {TRUE, FALSE, true, true, false},
        {FALSE, TRUE, false, false, true},
        {TRUE, TRUE, false, true, true},
    };
    for (const Case& t : cases) {
        CDIBSection image;
        doc->RenderToBitmap(image, FALSE, RGB(255, 255, 255), b, FALSE, t.inclusive, t.from);
        ASSERT_EQ(image.GetWidth(), 400);
        // Comparing with == lets one line check both outcomes: the colour must be there when t.a
        // is true and missing when it is false.
        EXPECT_EQ(ColourAt(image, 30, 30) == RGB(255, 0, 0), t.a) << t.inclusive << t.from;
        EXPECT_EQ(ColourAt(image, 130, 30) == RGB(0, 255, 0), t.b) << t.inclusive << t.from;
        EXPECT_EQ(ColourAt(image, 230, 30) == RGB(0, 0, 255), t.c) << t.inclusive << t.from;
    }
    EXPECT_FALSE(shell.statusTexts.empty());
    EXPECT_EQ(shell.statusTexts.back(), CString(u"Working: 100%"));
}

TEST_F(RenderTest, TheTransparentFlagKeepsTheBlueprintsColoursButNotItsAlpha)
{
    doc->Blueprint.Create(50, 40);
    doc->Blueprint.FillOpaque(RGB(10, 20, 30));
    doc->BlueprintShown = 1;
    // The blueprint covers columns 100 to 149 and rows 60 to 99, so (120, 80) lies inside it and
    // (99, 80) one pixel to its left.
    doc->BlueprintOffset = CPoint(100, 60);
    for (BOOL transparent : {FALSE, TRUE}) {
        CDIBSection image;
        doc->RenderToBitmap(image, transparent, RGB(255, 255, 255));
        EXPECT_EQ(ColourAt(image, 120, 80), RGB(10, 20, 30));
        EXPECT_EQ(PixelAt(image, 120, 80)[3], transparent ? 0 : 255);
        EXPECT_EQ(ColourAt(image, 99, 80), RGB(255, 255, 255));
    }
}

TEST_F(RenderTest, AFixedFrameRendersOnlyTheFrameFromItsCorner)
{
    // The frame is 200 x 200, and canvas point (100, 50) becomes pixel (0, 0). Pixel (12, 12) is
    // canvas (112, 62), just outside the 10 x 10 shape.
    doc->FixedFrame = CRect(100, 50, 300, 250);
    doc->FixedFrameOn = 1;
    Add(Shape(100, 50, 10, 10, RGB(255, 0, 0)), u"corner");
    CDIBSection image;
    doc->RenderToBitmap(image, FALSE, RGB(255, 255, 255));
    ASSERT_EQ(image.GetWidth(), 200);
    ASSERT_EQ(image.GetHeight(), 200);
    EXPECT_EQ(ColourAt(image, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(ColourAt(image, 12, 12), RGB(255, 255, 255));
}

TEST_F(RenderTest, DropImagesFallByTheirKind)
{
    struct Case {
        int dropType;
        bool drawn;
        // The expected shift of the drop from the object's outer corner; it also places the sample
        // points when nothing is drawn.
        int dx, dy;
    };
    // With an offset of 10 at angle 0, a normal drop moves 10 to the right, and a sun shadow also
    // moves down by half of that. An inset cutout stays on the object, and a plain cutout draws no
    // drop here.
    const Case cases[] = {
        {EFF_NORMALDROP, true, 10, 0},
        {EFF_CUTOUT, false, 0, 0},
        {EFF_INSETCUTOUT, true, 0, 0},
        {EFF_SUNSHADOW, true, 10, 5},
    };
    for (const Case& t : cases) {
        // The previous case's object has to go, or its drop could colour the sample points.
        doc->Objects.clear();
        CDrawObject* o = AddDropOnly(100, 100, t.dropType);
        const CRect outer = o->GetOuterRect();
        CDIBSection image;
        std::vector<CDrawObject*> list{o};
        CRect rect;
        doc->RenderObjectsToDib(rect, image, list, 0, RGB(255, 255, 255), TRUE, TRUE);
        // One point just inside the block's top-left corner, one to its left and one above it
        // together fix the corner to within a pixel.
        const COLORREF inside = ColourAt(image, outer.left + t.dx + 1, outer.top + t.dy + 1);
        const COLORREF before = ColourAt(image, outer.left + t.dx - 1, outer.top + t.dy + 1);
        const COLORREF above = ColourAt(image, outer.left + t.dx + 1, outer.top + t.dy - 1);
        EXPECT_EQ(inside == RGB(0, 0, 0), t.drawn) << t.dropType;
        EXPECT_EQ(before, RGB(255, 255, 255)) << t.dropType;
        EXPECT_EQ(above, RGB(255, 255, 255)) << t.dropType;
    }
}

TEST_F(RenderTest, APushBackLayerShowsTheObjectBelowPushedBackByItsOffset)
{
    // c3 lies directly below the Push-Back object and covers it all; c0, c1
    // and c2 each cover one stripe of ten columns.
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(90, 90, 90)};
    Add(Shape(100, 100, 10, 40, colours[0]), u"c0");
    Add(Shape(110, 100, 10, 40, colours[1]), u"c1");
    Add(Shape(120, 100, 10, 40, colours[2]), u"c2");
    Add(Shape(100, 100, 40, 40, colours[3]), u"c3");
    CDrawObject* pushBack = Add(Shape(100, 100, 40, 40, RGB(1, 2, 3)), u"pb");
    // EFF_XRAY is the drop type that makes an object a Push-Back layer.
    pushBack->DropType = EFF_XRAY;
    struct Case {
        int offset;
        int stripes[4];  // index of the colour each stripe shows, -1 nothing
    };
    // The offset says how many objects c3 is moved down past. At 1 it sinks below c2 only, so
    // stripe 2 shows c2 and the others c3; at 2 it is also below c1; at 3 it is below all three. A
    // larger offset such as 9 changes nothing more, and 0 leaves the layer transparent. No other
    // object covers stripe 3, so it shows c3 at every offset above 0.
    const Case cases[] = {
        {1, {3, 3, 2, 3}},
        {2, {3, 1, 2, 3}},
        {3, {0, 1, 2, 3}},
        {9, {0, 1, 2, 3}},
        {0, {-1, -1, -1, -1}},
    };
    for (const Case& t : cases) {
        pushBack->DropOffset = t.offset;
        // The layer is stored in the object's Bitmap, so it must be rendered again after each
        // change of the offset.
        doc->RerenderPushBackObjects();
        const CDIBSection& layer = pushBack->Bitmap;
        ASSERT_EQ(layer.GetWidth(), pushBack->GetOuterWidth());
        EXPECT_EQ(pushBack->BitmapWidth, layer.GetWidth());
        // The layer starts at the object's outer corner, not at the canvas origin. These two turn
        // canvas point (100, 100) into layer coordinates, and the samples then take the middle of
        // each stripe.
        const int dx = 100 - pushBack->GetOuterRect().left, dy = 100 - pushBack->GetOuterRect().top;
        for (int stripe = 0; stripe < 4; ++stripe) {
            const int x = dx + stripe * 10 + 5, y = dy + 20;
            if (t.stripes[stripe] < 0)
                EXPECT_EQ(PixelAt(layer, x, y)[3], 0) << t.offset << " " << stripe;
            else
                EXPECT_EQ(ColourAt(layer, x, y), colours[t.stripes[stripe]]) << t.offset << " " << stripe;
        }
    }
}

TEST_F(RenderTest, AnEmptyListLeavesTheTargetAlone)
{
    CDIBSection image;
    image.Create(3, 2);
    image.FillOpaque(RGB(7, 8, 9));
    // Starts out non-empty, so the check below proves that the call empties it.
    CRect result(1, 1, 2, 2);
    const CRect answer = doc->RenderObjectsToDib(result, image, {}, 4, -1, FALSE, TRUE);
    EXPECT_TRUE(answer.IsRectEmpty());
    EXPECT_TRUE(result.IsRectEmpty());
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(ColourAt(image, 0, 0), RGB(7, 8, 9));
}

TEST_F(RenderTest, ListedObjectsAreCroppedToTheirUnionOnTheCanvasColour)
{
    doc->CanvasColor = RGB(0, 0, 200);
    CDrawObject* a = Add(Shape(20, 30, 10, 10, RGB(255, 0, 0)), u"a");
    CDrawObject* b = Add(Shape(60, 80, 10, 10, RGB(0, 255, 0)), u"b");
    CDIBSection image;
    CRect result;
    // The 2 is the margin around the union, and -1 in place of a colour selects the canvas colour
    // as background.
    doc->RenderObjectsToDib(result, image, {a, b}, 2, -1, FALSE, FALSE);
    CRect united = a->GetFullBoundRectFrom(a->GetRedrawRect());
    const CRect second = b->GetFullBoundRectFrom(b->GetRedrawRect());
    united.UnionRect(&united, &second);
    united.InflateRect(2, 2);
    EXPECT_EQ(result, united);
    ASSERT_EQ(image.GetWidth(), united.Width());
    // Canvas points need the union's corner subtracted, because the image begins there.
    EXPECT_EQ(ColourAt(image, 25 - united.left, 35 - united.top), RGB(255, 0, 0));
    EXPECT_EQ(ColourAt(image, 65 - united.left, 85 - united.top), RGB(0, 255, 0));
    // The corner lies in the margin, where no object reaches. RGB(0, 0, 200) reads as 200, 0, 0 in
    // stored order, and the background's alpha is 0.
    EXPECT_EQ(PixelAt(image, 0, 0), (std::array<int, 4>{200, 0, 0, 0}));
}

TEST_F(RenderTest, TheRepaintRectangleTakesInTheLensesItMeets)
{
    CDrawObject* plain = Add(Shape(0, 0, 50, 50, RGB(255, 0, 0)), u"plain");
    CDrawObject* lens = Add(Shape(40, 40, 100, 100, RGB(0, 0, 0)), u"lens");
    lens->DropType = EFF_MAGNIF;
    // This lens does not meet the rectangle and must not widen it.
    Add(Shape(300, 200, 50, 50, RGB(0, 0, 0)), u"far")->DropType = EFF_RIPPLE;
    CRect result;
    doc->GetRepaintRect(result, nullptr, CRect(0, 0, 50, 50));
    CRect expected = lens->GetRedrawRect();
    expected.UnionRect(&expected, CRect(0, 0, 50, 50));
    // The result is widened by 5 on each side after the lens has been added.
    expected.InflateRect(5, 5);
    EXPECT_EQ(result, expected);
    // From an object above the lens on, the lens is left out.
    doc->GetRepaintRect(result, doc->Objects.back().get(), CRect(0, 0, 50, 50));
    EXPECT_EQ(result, CRect(-5, -5, 55, 55));
    (void)plain;
}

TEST_F(RenderTest, OnATransparentRenderALensIsSeenOnlyWhereSomethingLiesBelowIt)
{
    // The red shape covers only the left half of the lens: (125, 150) has something below it,
    // while (175, 150) has nothing but the empty canvas.
    Add(Shape(100, 100, 50, 100, RGB(255, 0, 0)), u"below");
    CDrawObject* lens = Add(Shape(100, 100, 100, 100, RGB(0, 0, 0)), u"lens");
    lens->DropType = EFF_MAGNIF;
    lens->DropOffset = 1;
    CDIBSection image;
    doc->RenderToBitmap(image, TRUE, RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(image, 125, 150)[3], 255);
    EXPECT_GT(PixelAt(image, 125, 150)[2], 150);  // the red below, as the lens shows it
    EXPECT_EQ(PixelAt(image, 125, 150)[1], 0);
    EXPECT_EQ(PixelAt(image, 175, 150)[3], 0);
    // The view's composite keeps the lens's own alpha.
    CDIBSection view;
    view.Create(400, 300);
    view.FillOpaque(RGB(255, 255, 255));
    // With the alpha cleared first, the 255 found at (175, 150) can only have come from the lens.
    view.FillAlpha(0);
    doc->CompositeObject(view, lens, 0, 0, 400, 300, 0);
    EXPECT_EQ(PixelAt(view, 175, 150)[3], 255);
}

TEST_F(RenderTest, ThePlainImageIsWhiteWithShapesAndWithoutBitmaps)
{
    Add(HalfTransparentBitmap(10, 10, 30, 30), u"bitmap");
    Add(Shape(100, 100, 30, 30, RGB(0, 255, 0)), u"shape");
    CDIBSection image;
    doc->RenderPlainImage(image);
    ASSERT_EQ(image.GetWidth(), 400);
    // This point is inside the bitmap object, so white here means the bitmap was left out.
    EXPECT_EQ(ColourAt(image, 12, 20), RGB(255, 255, 255));
    EXPECT_EQ(ColourAt(image, 115, 115), RGB(0, 255, 0));
}

TEST_F(RenderTest, TheViewsCompositeDrawsLikeTheDocumentForPlainObjects)
{
    CDrawObject* o = Add(Shape(10, 20, 30, 30, RGB(200, 100, 50)), u"o");
    o->MixingMode = MODE_NORMAL;
    CDIBSection exact, fast;
    // Both targets start from the same white, so a difference can only come from the two ways of
    // drawing.
    for (CDIBSection* image : {&exact, &fast}) {
        image->Create(400, 300);
        image->FillOpaque(RGB(255, 255, 255));
    }
    doc->RenderObjectInto(exact, o, 0, 0, 400, 300, TRUE);
    doc->CompositeObject(fast, o, 0, 0, 400, 300, 0);
    // The sample lies inside the shape; its edges are not compared.
    EXPECT_EQ(ColourAt(exact, 20, 30), RGB(200, 100, 50));
    EXPECT_EQ(ColourAt(fast, 20, 30), RGB(200, 100, 50));
}



// A target that already has the canvas's size keeps its memory and whatever
// it held is overwritten: it ends as a fresh target would, opaque or
// transparent, with and without the blueprint.
TEST_F(RenderTest, ATargetOfTheSizeKeepsItsMemoryAndEndsAsAFreshOne)
{
    Add(Shape(30, 20, 60, 40, RGB(200, 40, 10)), u"shape");
    // The blueprint stays on once set, so the case without it has to come first.
    for (bool blueprint : {false, true}) {
        if (blueprint) {
            doc->Blueprint.Create(50, 40);
            doc->Blueprint.FillOpaque(RGB(10, 20, 30));
            doc->BlueprintShown = 1;
            doc->BlueprintOffset = CPoint(100, 60);
        }
        for (BOOL transparent : {FALSE, TRUE}) {
            CDIBSection fresh, reused;
            doc->RenderToBitmap(fresh, transparent, RGB(90, 120, 150));
            reused.Create(400, 300);
            // The odd colour and alpha make any byte that the render fails to overwrite show up in
            // the comparison.
            reused.Fill(RGB(1, 2, 3), 77);
            // An unchanged address afterwards shows that the target was not allocated anew.
            const BYTE* memory = reused.GetBits();
            doc->RenderToBitmap(reused, transparent, RGB(90, 120, 150));
            EXPECT_EQ(reused.GetBits(), memory) << blueprint << transparent;
            // Must hold before memcmp, which would otherwise read past the end of the shorter
            // buffer.
            ASSERT_EQ(reused.ByteCount(), fresh.ByteCount());
            EXPECT_EQ(std::memcmp(reused.GetBits(), fresh.GetBits(), fresh.ByteCount()), 0) << blueprint << transparent;
        }
    }
}

}  // namespace vistrel_doc_render_test
