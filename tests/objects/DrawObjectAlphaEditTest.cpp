/*
 * Exercises the edits that change an object's transparency: by brightness, brush, flood fill,
 * colour key, another object's shape, and growing or shrinking. Each test builds objects of one
 * flat colour and alpha at a known canvas position, runs one edit and reads single pixels back,
 * counted from the top left. Canvas points become bitmap pixels by taking off the object's
 * position and, where the bitmap is smaller than its box, scaling. Several tests also count
 * renders, or compare untouched pixels, to show that a refused edit does nothing.
 */
#include "objects/DrawObject.h"

#include "CanvasDC.h"
#include "DrawObjectFixtures.h"
#include "platform/framework/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace draw_object_alpha_edit_test {

// A bitmap object whose bitmap covers its outer box at (x, y).
std::unique_ptr<CDrawObject> BitmapObject(int x, int y, int w, int h, COLORREF colour, BYTE alpha)
{
    // BitmapWidth and BitmapHeight are set to the box size along with the pixels, because edits
    // such as the brush leave a bitmap alone when it does not cover its box.
    auto o = PlacedObject(OBJ_BITMAPC, x, y, w, h, 0);
    FillImage(o->Bitmap, w, h, colour, alpha);
    o->BitmapWidth = w;
    o->BitmapHeight = h;
    return o;
}

BYTE AlphaAt(CDrawObject& o, int x, int y) { return TopDownPixel(o.Bitmap, x, y)[3]; }

TEST(DrawObjectAlphaEdit, TransparencyFromIntensity)
{
    // The expected values fit 2 × (765 − (R + G + B)), limited by the alpha already there. Grey
    // 230 gives 2 × 75 = 150, or 90 where the alpha was 90; (255, 255, 200) gives 2 × 55 = 110;
    // grey 200 gives 330, so 255 stays.
    struct Case {
        COLORREF colour;
        BYTE alpha, expected;
    } cases[] = {
        {RGB(255, 255, 255), 255, 0},   {RGB(200, 200, 200), 255, 255}, {RGB(230, 230, 230), 255, 150},
        {RGB(230, 230, 230), 90, 90},   {RGB(0, 0, 0), 17, 17},         {RGB(255, 255, 200), 255, 110},
    };
    for (const Case& c : cases) {
        auto o = BitmapObject(0, 0, 2, 2, c.colour, c.alpha);
        o->TransparencyFromIntensity(0);
        EXPECT_EQ(AlphaAt(*o, 1, 1), c.expected) << std::hex << c.colour;
    }
    RenderCounter renders;
    auto o = BitmapObject(0, 0, 2, 2, RGB(9, 9, 9), 255);
    // The argument 1 asks for a render afterwards. The shape further down is refused before that,
    // so the count stays at 1.
    o->TransparencyFromIntensity(1);
    EXPECT_EQ(renders.calls, 1);
    auto shape = PlacedObject(OBJ_BEZIER, 0, 0, 2, 2, 0);
    FillImage(shape->Bitmap, 2, 2, RGB(255, 255, 255), 255);
    shape->TransparencyFromIntensity(1);
    EXPECT_EQ(AlphaAt(*shape, 0, 0), 255) << "bitmap objects only";
    EXPECT_EQ(renders.calls, 1);
}

TEST(DrawObjectAlphaEdit, TransparencyFromFaceAnyType)
{
    RenderCounter renders;
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 3, 2, 0);
    FillImage(o->RenderedImage, 3, 2, RGB(90, 60, 31), 200);
    o->TransparencyFromFace();
    ASSERT_FALSE(o->TranspMaskImage.IsEmpty());
    // The mean brightness lands in the mask's alpha, rounded down from 60.33; the rendered alpha
    // of 200 plays no part.
    EXPECT_EQ(TopDownPixel(o->TranspMaskImage, 2, 1)[3], 60);  // (31 + 60 + 90) / 3
    EXPECT_EQ(TopDownPixel(o->TranspMaskImage, 2, 1)[2], 90);
    EXPECT_EQ(renders.calls, 1);
}

TEST(DrawObjectAlphaEdit, BrushDabs)
{
    auto o = BitmapObject(100, 50, 40, 40, RGB(10, 20, 30), 200);
    FillImage(o->RenderedImage, 40, 40, RGB(100, 100, 100), 255);
    RenderCounter renders;
    // The dab's centre falls on bitmap pixel (20, 20). The expected values fit a strength of 100 ×
    // (200 − d²) / 200, where 200 is twice the radius squared, so the dab reaches about 14 pixels
    // rather than 10.
    o->BrushTransparencyOut(CPoint(120, 70), 10, 100);
    EXPECT_EQ(AlphaAt(*o, 20, 20), 100) << "the full strength at the centre";
    EXPECT_EQ(AlphaAt(*o, 34, 20), 198) << "14 right: 196 < 200 takes 2";
    EXPECT_EQ(AlphaAt(*o, 20, 6), 198) << "14 up";
    EXPECT_EQ(AlphaAt(*o, 30, 30), 200) << "(10, 10): 200 is not below 200";
    EXPECT_EQ(AlphaAt(*o, 35, 20), 200);
    // Feedback: blue up by v, green by v / 2, red by v / 2 less 50.
    const BYTE* shown = TopDownPixel(o->RenderedImage, 20, 20);
    EXPECT_EQ(shown[0], 200);
    EXPECT_EQ(shown[1], 150);
    EXPECT_EQ(shown[2], 100);
    EXPECT_EQ(TopDownPixel(o->Bitmap, 20, 20)[0], 30) << "the bitmap's colour stays";

    // The pointer into the rendered image stays good because dabs paint their feedback there
    // without rendering anew. Blue and green return to 100, but red drops by 50 and a further 50,
    // from 100 to 0.
    o->BrushTransparencyIn(CPoint(120, 70), 10, 100);
    EXPECT_EQ(AlphaAt(*o, 20, 20), 200);
    EXPECT_EQ(AlphaAt(*o, 34, 20), 200);
    EXPECT_EQ(shown[0], 100);
    EXPECT_EQ(shown[1], 100);
    EXPECT_EQ(shown[2], 0);
    // 200 + 100 stops at 255 instead of wrapping round.
    o->BrushTransparencyIn(CPoint(120, 70), 10, 100);
    EXPECT_EQ(AlphaAt(*o, 20, 20), 255);
    EXPECT_EQ(renders.calls, 0);

    // A dab across the corner touches only what lies inside.
    o->BrushTransparencyOut(CPoint(100, 50), 3, 255);
    EXPECT_EQ(AlphaAt(*o, 0, 0), 0);
    // A bitmap that does not cover the outer box is left alone.
    auto other = BitmapObject(0, 0, 10, 10, RGB(0, 0, 0), 255);
    // The box is still 10 wide, so a BitmapWidth of 9 no longer covers it.
    other->BitmapWidth = 9;
    other->BrushTransparencyOut(CPoint(5, 5), 3, 255);
    EXPECT_EQ(AlphaAt(*other, 5, 5), 255);
}

TEST(DrawObjectAlphaEdit, FloodFillHalvesTheTolerance)
{
    // Left half grey 100, right half grey 104, bitmap at half the outer size.
    auto make = [] {
        auto o = PlacedObject(OBJ_BITMAPC, 10, 10, 40, 20, 0);
        FillImage(o->Bitmap, 20, 10, RGB(100, 100, 100), 255);
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x) TopDownPixel(o->Bitmap, x, y)[0] = 104;
        return o;
    };
    // The halves differ by 4 in blue. Tolerance 7 halves to 3 and stops at the border, while 8
    // halves to 4 and crosses it. The point (12, 29) is 2 right and 19 down in the box, which at
    // half scale is bitmap pixel (1, 9).
    for (int tolerance : {7, 8}) {
        auto o = make();
        o->FloodFillTransparency(CPoint(12, 29), tolerance, 0);
        EXPECT_EQ(AlphaAt(*o, 0, 9), 0);
        EXPECT_EQ(AlphaAt(*o, 8, 0), 0);
        EXPECT_EQ(AlphaAt(*o, 18, 5), tolerance == 8 ? 0 : 255) << tolerance;
    }
    auto outside = make();
    // The box covers x from 10 to 49, so 50 and 9 both miss it by one, and even tolerance 255
    // fills nothing.
    outside->FloodFillTransparency(CPoint(50, 29), 255, 0);
    outside->FloodFillTransparency(CPoint(9, 10), 255, 0);
    EXPECT_EQ(AlphaAt(*outside, 0, 0), 255);

    // By colour the seed's colour goes everywhere, not only where connected:
    // the seed is the pixel the point covers at the bitmap's scale.
    auto o = make();
    TopDownPixel(o->Bitmap, 19, 0)[1] = 50;
    TopDownPixel(o->Bitmap, 3, 3)[1] = 50;
    TopDownPixel(o->Bitmap, 3, 3)[0] = 104;
    // The point is 39 right of the box's left edge, so the seed is pixel (19, 0). Pixel (3, 3) was
    // given the same blue 104, green 50 and red 100, far from the seed. Filling by colour also
    // lowers the kept pixels to 254, which the connected fill above does not.
    o->FloodFillTransparency(CPoint(49, 10), 0, 1);
    EXPECT_EQ(AlphaAt(*o, 19, 0), 0);
    EXPECT_EQ(AlphaAt(*o, 3, 3), 0);
    EXPECT_EQ(AlphaAt(*o, 15, 5), 254);
}

TEST(DrawObjectAlphaEdit, ColourKeyCapsKeptAlphaAt254)
{
    auto o = BitmapObject(0, 0, 30, 30, RGB(255, 255, 255), 255);
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            BYTE* p = TopDownPixel(o->Bitmap, x, y);
            p[0] = p[1] = p[2] = 20;
        }
    TopDownPixel(o->Bitmap, 1, 1)[0] = 251;  // within 4 of white
    // An alpha already below 254 is kept, since the cap only lowers.
    TopDownPixel(o->Bitmap, 2, 15)[3] = 99;
    o->WhiteToTransparency(RGB(255, 255, 255), 4);
    EXPECT_EQ(AlphaAt(*o, 0, 0), 0);
    EXPECT_EQ(AlphaAt(*o, 1, 1), 0);
    EXPECT_EQ(AlphaAt(*o, 5, 10), 254) << "kept pixels keep at most 254, also next to the key";
    EXPECT_EQ(AlphaAt(*o, 2, 15), 99);

    // Past tolerance 4 the mask is softened: the edge fades, the middle stays 254.
    auto soft = BitmapObject(0, 0, 30, 50, RGB(255, 255, 255), 255);
    // The band is 30 rows deep, so row 25 lies far enough from both edges to escape the softening,
    // while row 10 is the band's first row.
    for (int y = 10; y < 40; ++y)
        for (int x = 0; x < 30; ++x) TopDownPixel(soft->Bitmap, x, y)[1] = 0;
    soft->WhiteToTransparency(RGB(255, 255, 255), 60);
    EXPECT_EQ(AlphaAt(*soft, 15, 5), 0);
    EXPECT_EQ(AlphaAt(*soft, 15, 25), 254);
    EXPECT_LT(AlphaAt(*soft, 15, 10), 254);
}

TEST(DrawObjectAlphaEdit, CutWithAnotherBitmap)
{
    // The result is 0 when nothing is cut, 1 when part of the bitmap stays visible and 2 when it
    // ends fully transparent. The probes (3, 3) and (9, 9) lie at canvas (13, 13) and (19, 19).
    // Removing under alpha 55 leaves 255 − 55 = 200. Boxes that merely touch, such as one starting
    // at x = 20 beside a box ending at 19, do not overlap.
    struct Case {
        const char* what;
        int otherX, otherY, otherW, otherH;
        BYTE otherAlpha;
        int remove, result;
        BYTE inside, outside;  // this bitmap's alpha under the other and beside it
    } cases[] = {
        {"keep the common part", 12, 10, 6, 10, 128, 0, 1, 128, 0},
        {"keep where the other is transparent", 12, 10, 6, 10, 0, 0, 2, 0, 0},
        {"remove", 12, 10, 6, 10, 55, 1, 1, 200, 255},
        {"remove by a cover", 5, 5, 30, 30, 255, 1, 2, 0, 0},
        {"beside on the right", 20, 10, 6, 10, 255, 1, 0, 255, 255},
        {"above", 10, 0, 6, 10, 255, 1, 0, 255, 255},
        {"ending on the left", 4, 10, 6, 10, 255, 1, 0, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto o = BitmapObject(10, 10, 10, 10, RGB(0, 0, 0), 255);
        auto other = BitmapObject(c.otherX, c.otherY, c.otherW, c.otherH, RGB(0, 0, 0), c.otherAlpha);
        EXPECT_EQ(o->CutBitmapWith(other.get(), c.remove), c.result);
        EXPECT_EQ(AlphaAt(*o, 3, 3), c.inside);
        EXPECT_EQ(AlphaAt(*o, 9, 9), c.outside);
    }
    auto o = BitmapObject(10, 10, 10, 10, RGB(0, 0, 0), 255);
    auto shape = PlacedObject(OBJ_BEZIER, 10, 10, 10, 10, 0);
    FillImage(shape->Bitmap, 10, 10, RGB(0, 0, 0), 255);
    EXPECT_EQ(o->CutBitmapWith(shape.get(), 1), 0);
    EXPECT_EQ(o->CutBitmapWith(nullptr, 1), 0);
    auto small = BitmapObject(10, 10, 10, 10, RGB(0, 0, 0), 255);
    FillImage(small->Bitmap, 5, 10, RGB(0, 0, 0), 255);
    EXPECT_EQ(small->CutBitmapWith(o.get(), 1), 0) << "the bitmap must fill its box";
}

// Filled by the handler below, which is a plain function and so has to share its record through a
// global. Returning IDOK lets the calling code go on without a dialog.
std::vector<std::string> g_messages;
int RecordBox(const CString& text, const CString&, UINT)
{
    g_messages.push_back(text.ToUtf8());
    return IDOK;
}

TEST(DrawObjectAlphaEdit, MaskWithAnotherObject)
{
    g_messages.clear();
    const VsMessageBoxHandler saved = VsSetMessageBoxHandler(&RecordBox);
    // The shape starts at x = 14, so bitmap column 4 meets its column 0. The smaller alpha wins:
    // plain, min(200, 40) = 40; inverted, min(200, 255 − 40) = 200.
    for (int inverted : {0, 1}) {
        auto o = BitmapObject(10, 10, 10, 10, RGB(0, 0, 0), 200);
        auto shape = PlacedObject(OBJ_BEZIER, 14, 10, 10, 10, 0);
        FillImage(shape->RenderedImage, 10, 10, RGB(0, 0, 0), 255);
        TopDownPixel(shape->RenderedImage, 0, 5)[3] = 40;
        o->MaskBitmapWithObject(shape.get(), inverted);
        EXPECT_EQ(AlphaAt(*o, 2, 2), inverted ? 200 : 0) << "beside the shape";
        EXPECT_EQ(AlphaAt(*o, 6, 2), inverted ? 0 : 200) << "under it";
        EXPECT_EQ(AlphaAt(*o, 4, 5), inverted ? 200 : 40);
    }
    EXPECT_TRUE(g_messages.empty());

    auto o = BitmapObject(10, 10, 10, 10, RGB(0, 0, 0), 200);
    auto far = PlacedObject(OBJ_BEZIER, 40, 10, 10, 10, 0);
    FillImage(far->RenderedImage, 10, 10, RGB(0, 0, 0), 255);
    RenderCounter renders;
    // Without overlap the edit reports and leaves the bitmap as it was, even when inverted.
    o->MaskBitmapWithObject(far.get(), 1);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "The Bitmap and the Object don't overlap.\n(The result would be fully transparent)");
    EXPECT_EQ(AlphaAt(*o, 0, 0), 200);
    EXPECT_EQ(renders.calls, 0);
    VsSetMessageBoxHandler(saved);
}

TEST(DrawObjectAlphaEdit, SpreadAndShrinkAtTwiceTheSize)
{
    // An opaque 8 x 8 square in a transparent 20 x 20 bitmap of one colour;
    // the radius counts half pixels of the bitmap, the edges come out soft.
    auto make = [] {
        auto o = BitmapObject(0, 0, 20, 20, RGB(40, 80, 120), 0);
        for (int y = 6; y < 14; ++y)
            for (int x = 6; x < 14; ++x) TopDownPixel(o->Bitmap, x, y)[3] = 255;
        return o;
    };
    auto spread = make();
    // Radius 4 is two bitmap pixels, so the square's top edge moves from row 6 to row 4, where the
    // alpha is partial; row 2 is out of reach.
    spread->SpreadBitmapAlpha(4);
    EXPECT_EQ(AlphaAt(*spread, 10, 5), 255);
    EXPECT_GT(AlphaAt(*spread, 10, 4), 0);
    EXPECT_LT(AlphaAt(*spread, 10, 4), 255);
    EXPECT_EQ(AlphaAt(*spread, 10, 2), 0);
    EXPECT_EQ(TopDownPixel(spread->Bitmap, 10, 4)[0], 120) << "an even colour passes the resamplings";

    auto shrink = make();
    // The edge moves inwards by two pixels, so row 7 fades while the centre stays opaque.
    shrink->ShrinkBitmapAlpha(4);
    EXPECT_EQ(AlphaAt(*shrink, 10, 10), 255);
    EXPECT_LT(AlphaAt(*shrink, 10, 7), 255);
    EXPECT_EQ(AlphaAt(*shrink, 10, 5), 0);
    EXPECT_EQ(AlphaAt(*shrink, 5, 10), 0);

    auto same = make();
    const std::vector<BYTE> before(same->Bitmap.GetBits(), same->Bitmap.GetBits() + same->Bitmap.ByteCount());
    // A radius of zero or less must leave every byte alone, so the same object can serve the type
    // check that follows.
    same->SpreadBitmapAlpha(0);
    same->ShrinkBitmapAlpha(-2);
    EXPECT_EQ(std::vector<BYTE>(same->Bitmap.GetBits(), same->Bitmap.GetBits() + same->Bitmap.ByteCount()), before);
    same->Type = OBJ_POLYNOME;
    same->SpreadBitmapAlpha(4);
    EXPECT_EQ(std::vector<BYTE>(same->Bitmap.GetBits(), same->Bitmap.GetBits() + same->Bitmap.ByteCount()), before);
}

}  // namespace draw_object_alpha_edit_test
