// Rectangles, hit tests, moving, target rectangles, rotation, flips and
// lights of a drawing object.

#include "objects/DrawObject.h"
#include "tests/objects/DrawObjectFixtures.h"

#include <gtest/gtest.h>

#include <climits>

namespace draw_object_placement_test {
// Checks placement by building objects with known boxes and comparing results with literal numbers
// worked out by hand. The fixture takes an outer left, top, width and height plus a border, so a
// box of 104 with border 2 has an inner side of 100. The tests share no object, but inside one
// test the calls build on each other: a move, rotation or flip starts from the state the previous
// call left. IsTransparentAt returns 0 for a hit and 1 for a miss, while HitTestOutline returns 1
// for a hit.
struct MarginCase {
    int type;
    int open;
    bool warp;
    int innerWidth;
    int margin;
    int trim;
};

// The two outline kinds store the switch with opposite meaning, so the Bezier flag is negated
// here. Objects of other types are left as they are.
void MakeOpen(CDrawObject& o, int open)
{
    if (o.Type == OBJ_BEZIER) o.Bezier.Closed = !open;
    if (o.Type == OBJ_POLYNOME) o.Polynome.open = open;
}

// An outer box of w x h with an opaque 1-pixel vertical line at column lineX.
std::unique_ptr<CDrawObject> ObjectWithLine(int w, int h, int lineX)
{
    // The object sits at the origin and its image has the size of the outer box, so a hit-test
    // point is also an image column and row.
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, w, h, 2);
    o->RenderedImage.Create(w, h);
    o->RenderedImage.FillAlpha(0);
    BYTE* bits = o->RenderedImage.GetBits();
    // A pixel takes 4 bytes with alpha last. For w 40 and lineX 20, row 1 writes byte (40 + 20) *
    // 4 + 3 = 243.
    for (int y = 0; y < h; ++y) bits[(size_t(y) * w + lineX) * 4 + 3] = 255;
    return o;
}

TEST(DrawObjectPlacement, MarginAndTrimAllowance)
{
    const MarginCase cases[] = {
        {OBJ_BITMAPC, 0, false, 100, 0, 0},
        {OBJ_BEZIER, 0, false, 100, 2, 2},
        {OBJ_BEZIER, 1, false, 100, 12, 4},
        {OBJ_POLYNOME, 1, false, 100, 12, 4},
        {OBJ_POLYNOME, 0, true, 100, 22, 2},
    };
    for (const MarginCase& c : cases) {
        // The extra 4 is the border of 2 on both sides, which leaves exactly innerWidth inside.
        auto o = PlacedObject(c.type, 0, 0, c.innerWidth + 4, 50, 2);
        MakeOpen(*o, c.open);
        if (c.warp) {
            // A grid point holds two floats, so 1 column by 2 rows needs these four values.
            const float grid[4] = {};
            o->SetWarpGrid(grid, 1, 2);
        }
        EXPECT_EQ(o->GetOutlineMargin(), c.margin) << c.type << " open " << c.open;
        const CRect outer = o->GetOuterRect();
        // The trim is measured inwards from the left edge of the outer rectangle.
        EXPECT_EQ(o->GetTrimRect().left - outer.left, c.trim) << c.type << " open " << c.open;
    }
}

TEST(DrawObjectPlacement, Rectangles)
{
    auto o = PlacedObject(OBJ_BEZIER, 10, 20, 100, 60, 5);
    o->RenderScale = 2;
    EXPECT_EQ(o->GetOuterRect(), CRect(10, 20, 110, 80));
    EXPECT_EQ(o->GetBoxRect(), CRect(15, 25, 105, 75));
    // The redraw rectangle reaches 6 beyond the outer one on all four sides: 10 - 6 = 4 and 110 +
    // 6 = 116.
    EXPECT_EQ(o->GetRedrawRect(), CRect(4, 14, 116, 86));
    EXPECT_EQ(o->GetCenter(), CPoint(60, 50));
}

TEST(DrawObjectPlacement, FullBoundsFollowTheDropImage)
{
    auto o = PlacedObject(OBJ_BEZIER, 100, 100, 50, 50, 2);
    // An arbitrary non-empty rectangle, so that any write by GetFullBoundRect on the fresh object
    // would show.
    CRect none(0, 0, 1, 1);
    o->GetFullBoundRect(none);
    EXPECT_EQ(none, CRect(0, 0, 1, 1));

    o->DropType = EFF_SUNSHADOW;
    o->DropOffset = 3;
    // At 45 degrees the offset of 3 gives 3 * 0.707 = 2.12 on both axes, cut to 2.
    o->DropAngle = 45;
    o->DropImageMargin = 10;
    // Offset (2, 2 + 5), margin 10, then grown by 2.
    const CRect expected(100 - 10 + 2 - 2, 100 - 10 + 7 - 2, 150 + 10 + 2 + 2, 150 + 10 + 7 + 2);
    // The sum comes to (90, 95, 164, 169) around an outer rectangle of (100, 100, 150, 150).
    EXPECT_EQ(o->GetFullBoundRectFrom(o->GetOuterRect()), expected);

    // A damaged record's offset and margin: the bounds still hold the object
    // and have a size the integers can express.
    for (int value : {INT_MAX, INT_MIN}) {
        o->DropOffset = value;
        o->DropImageMargin = value;
        // Sine and cosine are both negative at 225 degrees, so the two extreme offsets push the
        // drop in opposite directions.
        o->DropAngle = 225;
        o->RenderScale = 4;
        const CRect bounds = o->GetFullBoundRectFrom(o->GetOuterRect());
        EXPECT_LE(bounds.left, 100);
        EXPECT_GE(bounds.right, 150);
        // Width is right minus left in int, so edges too far apart would wrap to a negative size.
        EXPECT_GT(bounds.Width(), 0);
        EXPECT_GT(bounds.Height(), 0);
    }
}

TEST(DrawObjectPlacement, TransparencySamplesAroundThePoint)
{
    // The samples lie at separate offsets and do not fill an area: 16 + 4 and 25 - 5 both land on
    // column 20, while 17 misses although it is nearer.
    auto o = ObjectWithLine(40, 30, 20);
    EXPECT_EQ(o->IsTransparentAt({16, 15}), 0);  // 4 to the left of the line
    EXPECT_EQ(o->IsTransparentAt({17, 15}), 1);  // 3 to the left
    EXPECT_EQ(o->IsTransparentAt({25, 15}), 0);  // 5 to the right
    EXPECT_EQ(o->IsTransparentAt({41, 15}), 1);  // outside the outer box
    // Near the corner the samples clamp to the image.
    auto edge = ObjectWithLine(40, 30, 0);
    EXPECT_EQ(edge->IsTransparentAt({0, 0}), 0);
    EXPECT_EQ(edge->IsTransparentAt({40, 30}), 1);  // on the edge, beyond the image
}

TEST(DrawObjectPlacement, EmptyPathsAndTextsWithALeadingBlankHitEverywhere)
{
    // With no nodes there is no outline to test, and the point counts as a hit without an image
    // having been made.
    auto path = PlacedObject(OBJ_POLYNOME, 0, 0, 40, 30, 2);
    EXPECT_EQ(path->IsTransparentAt({5, 5}), 0);

    auto text = PlacedObject(OBJ_POLYNOME, 0, 0, 40, 30, 2);
    text->SubType = OBJ_POLYNOME_TEXT;
    // One node keeps the text out of the empty-path case, and the cleared image gives no hit of
    // its own. The leading blank alone then changes the answer from 1 to 0.
    text->Polynome.AddNode(0, 0, NODE_START);
    text->RenderedImage.Create(40, 30);
    text->RenderedImage.FillAlpha(0);
    text->Text = _T("x");
    EXPECT_EQ(text->IsTransparentAt({5, 5}), 1);
    text->Text = _T(" x");
    EXPECT_EQ(text->IsTransparentAt({5, 5}), 0);
}

TEST(DrawObjectPlacement, OutlineHitTest)
{
    // Node coordinates run from 0 to 1000 across the inner box, so 0 maps to 2 and 1000 maps to
    // 102.
    auto o = PlacedObject(OBJ_POLYNOME, 0, 0, 104, 104, 2);  // inner box 2..102
    o->Polynome.AddNode(0, 0, NODE_START);
    o->Polynome.AddNode(1000, 0, NODE_LINE);
    o->Polynome.AddNode(1000, 1000, NODE_LINE);
    // The top edge lies at y 2: y 5 is 3 away and within the tolerance, y 6 is 4 away and outside
    // it. The right edge at x 102 is 2 away from x 104.
    EXPECT_EQ(o->HitTestOutline({50, 5}, 3), 1);
    EXPECT_EQ(o->HitTestOutline({50, 6}, 3), 0);
    EXPECT_EQ(o->HitTestOutline({104, 50}, 3), 1);
    // An unfinished curve is left out rather than read past the end.
    o->Polynome.AddNode(0, 1000, NODE_CURVE);
    // The curve's node (0, 1000) maps to exactly (2, 102), so the miss shows that the node adds
    // nothing to the outline.
    EXPECT_EQ(o->HitTestOutline({2, 102}, 1), 0);
}

TEST(DrawObjectPlacement, MovingCarriesTheHiddenStates)
{
    auto o = PlacedObject(OBJ_BEZIER, 10, 10, 50, 50, 2);
    o->SubpictureState1 = PlacedObject(OBJ_BEZIER, 10, 10, 50, 50, 2);
    o->SubpictureState2 = PlacedObject(OBJ_BEZIER, 10, 10, 50, 50, 2);
    o->State1On = 1;
    // The second snapshot exists but its switch is off, so it has to stay at (10, 10) while the
    // first one follows the object.
    o->State2On = 0;
    o->CurrentSubpicture = 0;
    o->MoveTo(30, 40);
    EXPECT_EQ(o->GetOuterRect().TopLeft(), CPoint(30, 40));
    EXPECT_EQ(o->SubpictureState1->GetOuterRect().TopLeft(), CPoint(30, 40));
    EXPECT_EQ(o->SubpictureState2->GetOuterRect().TopLeft(), CPoint(10, 10));
}

TEST(DrawObjectPlacement, Anchors)
{
    auto o = PlacedObject(OBJ_BEZIER, 10, 10, 50, 50, 2);
    // A new object has no anchor set, so this call leaves the position alone.
    o->MoveToAnchor();
    EXPECT_EQ(o->GetOuterRect().TopLeft(), CPoint(10, 10));
    // Once the other value is set, -1 is used as an ordinary coordinate.
    o->AnchorX = -1;
    o->AnchorY = 25;
    o->MoveToAnchor();  // one value set still moves
    EXPECT_EQ(o->GetOuterRect().TopLeft(), CPoint(-1, 25));

    o->MoveTo(10, 10);
    o->SetAnchor();
    // The origin has to be saved before the box shifts, because the anchor then moves by the
    // difference: 10 + 5 = 15 and 10 - 3 = 7.
    o->SaveReshapeOrigin();
    o->Box.Offset(5, -3);
    o->FollowAnchorAfterReshape();
    EXPECT_EQ(CPoint(o->AnchorX, o->AnchorY), CPoint(15, 7));
}

TEST(DrawObjectPlacement, TargetRectangle)
{
    RenderCounter renders;
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 50, 50, 2);
    EXPECT_EQ(o->ApplyTargetRect(), 0);
    // Negative sizes extend left and up from the given point. The stored form starts at 100 - 40 =
    // 60 and 100 - 30 = 70 with a positive size.
    o->SetTargetRect(100, 100, -40, -30);
    EXPECT_EQ(o->TargetRectPending, 1);
    // CRect only groups four numbers for the comparison here: the last two are width and height,
    // not right and bottom.
    EXPECT_EQ(CRect(o->TargetRect[0], o->TargetRect[1], o->TargetRect[2], o->TargetRect[3]), CRect(60, 70, 40, 30));
    // The pending rectangle, less the border of 2, is already visible through GetBox(TRUE) before
    // it is applied.
    EXPECT_EQ(o->GetBox(TRUE), CRect(62, 72, 98, 98));
    EXPECT_EQ(o->ApplyTargetRect(), 1);
    EXPECT_EQ(o->GetOuterRect(), CRect(60, 70, 100, 100));
    EXPECT_EQ(o->TargetRectPending, 0);

    // A zero width is not applied, yet the request is still cleared and does not stay pending.
    o->SetTargetRect(0, 0, 0, 10);
    EXPECT_EQ(o->ApplyTargetRect(), 0);
    EXPECT_EQ(o->TargetRectPending, 0);
}

TEST(DrawObjectPlacement, SetSizeKeepsTwiceTheMargin)
{
    RenderCounter renders;
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 50, 50, 2);
    o->SetSize(0, 50);
    // The requested width of 0 is raised to the border on both sides, 2 * 2 = 4.
    EXPECT_EQ(o->GetOuterWidth(), 4);
    EXPECT_EQ(o->GetOuterHeight(), 50);
}

TEST(DrawObjectPlacement, RotationAngleStaysInRange)
{
    RenderCounter renders;
    const int steps[][2] = {{-90, 270}, {720, 270}, {100, 10}, {0, 10}};
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 104, 54, 2);
    // The turns add up on one object: -90 wraps to 270, 270 + 720 comes back to 270, and 270 + 100
    // = 370 becomes 10.
    for (const auto& s : steps) {
        o->Rotate(s[0]);
        EXPECT_EQ(o->RotationAngle, s[1]) << s[0];
    }
    // A quarter turn of a 100 x 50 rectangle makes it 50 x 100 about its centre.
    auto r = PlacedObject(OBJ_BEZIER, 0, 0, 104, 54, 2);
    r->Rotate(90);
    EXPECT_NEAR(r->Box.WidthD, 50, 1);
    EXPECT_NEAR(r->Box.HeightD, 100, 1);
    EXPECT_NEAR(r->Box.LeftD + r->Box.WidthD / 2, 52, 1);
}

TEST(DrawObjectPlacement, BitmapRotationTurnsTheBoxNotThePixels)
{
    RenderCounter renders;
    auto o = PlacedObject(OBJ_BITMAPC, 0, 0, 100, 50, 0);
    o->Bitmap.Create(20, 10);
    o->Rotate(-90);
    EXPECT_EQ(o->BitmapAngle, 270);
    EXPECT_EQ(o->RotationAngle, 0);
    EXPECT_EQ(o->Bitmap.GetWidth(), 100);  // resampled to the box before the turn
    EXPECT_NEAR(o->Box.WidthD, 50, 1e-6);
    EXPECT_NEAR(o->Box.HeightD, 100, 1e-6);
    // The centre stays at x 50, so a box now 50 wide starts at 25.
    EXPECT_NEAR(o->Box.LeftD, 25, 1e-6);
    EXPECT_EQ(o->RenderedImage.GetWidth(), o->GetOuterWidth());
}

TEST(DrawObjectPlacement, FlipMirrorsTheBitmap)
{
    RenderCounter renders;
    auto o = PlacedObject(OBJ_BITMAPC, 0, 0, 2, 2, 0);
    o->Bitmap.Create(2, 2);
    // The pointer is read again after both flips, so this test needs Flip to keep the bitmap's
    // pixel buffer in place.
    auto* px = reinterpret_cast<DWORD*>(o->Bitmap.GetBits());
    px[0] = 1, px[1] = 2, px[2] = 3, px[3] = 4;
    // FALSE swaps the columns, turning rows 1 2 and 3 4 into 2 1 and 4 3. TRUE then swaps the
    // rows, giving 4 3 and 2 1.
    o->Flip(FALSE);
    EXPECT_EQ(px[0], 2u);
    EXPECT_EQ(px[2], 4u);
    o->Flip(TRUE);
    EXPECT_EQ(px[0], 4u);
    EXPECT_EQ(px[3], 1u);
    EXPECT_EQ(renders.calls, 2);
}

TEST(DrawObjectPlacement, PerspectiveClampAndLights)
{
    CDrawObject o;
    const float corners[8] = {-0.5f, 1.5f, 0.25f, 1, 0, 2, -1, 1};
    std::copy(corners, corners + 8, o.PerspectiveCorners);
    o.ClampPerspectiveCorners();
    const float clamped[8] = {0, 1, 0.25f, 1, 0, 1, 0, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(o.PerspectiveCorners[i], clamped[i]) << i;

    o.Box.Set(0, 0, 200, 100, 0);
    // The light count is one past the last valid index, which yields a fixed fallback point and,
    // below, a value of 0.
    EXPECT_EQ(o.GetLightPosition(o.GetLightCount()), CPoint(5000, 5000));
    EXPECT_EQ(o.GetLightValue(o.GetLightCount(), _T("AZIM")), 0.0);
    // The number of default lights is not assumed, so the checks on item 0 run only if it exists.
    if (o.GetLightCount() > 0) {
        const CSurfaceLightItem* light = o.Lights.GetItem(0);
        // Light positions are fractions of the box, scaled by its width and height and cut to
        // whole pixels. The distance scales with the width.
        EXPECT_EQ(o.GetLightPosition(0), CPoint(int(200 * light->x), int(100 * light->y)));
        EXPECT_EQ(o.GetLightValue(0, _T("dist")), 200 * light->distance);
        EXPECT_EQ(o.GetLightValue(0, _T("Type")), double(light->type));
        EXPECT_EQ(o.GetLightValue(0, _T("SPIN")), 0.0);
    }
}

}  // namespace draw_object_placement_test
