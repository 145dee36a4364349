/*
 * Checks how a keyframe changes a drawing object and when that costs a render. Capture first
 * copies the object's present values into a keyframe, so that a test can alter a few of them and
 * know that the rest bring no change. ApplyKeyframe then takes the values of the lanes that are
 * switched on, and a render counter shows whether a new picture was made. Its second argument
 * forbids rendering, and its third asks the flare layer to skip its next rebuild. The counter is
 * created after the setup, so renders made while preparing an object are not counted.
 */
#include "objects/DrawObject.h"

#include "objects/DrawObjectFixtures.h"
#include "objects/KeyFR.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace draw_object_keyframe_test {

// A keyframe with the object's present position and size and only `lane` on.
void Capture(CKeyFR& k, const CDrawObject& o, int lane)
{
    // The box stores the inner edge, so the border is taken off to get the outer position. With
    // the outer width and height below, the keyframe describes the outer box.
    k.x = o.Box.Left - o.Box.Border;
    k.y = o.Box.Top - o.Box.Border;
    k.width = o.GetOuterWidth();
    k.height = o.GetOuterHeight();
    k.fillColor = static_cast<int>(o.FillColor);
    k.backColor = static_cast<int>(o.BackColor);
    k.colorFill = o.ColorFill;
    k.globalOpacity = o.GlobalOpacity;
    k.transparency = o.TransparencyValue;
    // A lane of -1 switches none on.
    if (lane >= 0) k.laneOn[lane] = 1;
}

// The outer box is (10, 20) with 100 x 50, so with the border of 2 the inner left edge is 12.
std::unique_ptr<CDrawObject> Shape() { return PlacedObject(OBJ_BEZIER, 10, 20, 100, 50, 2); }

TEST(DrawObjectKeyframe, FadeAloneDoesNotRender)
{
    auto o = Shape();
    CKeyFR k;
    Capture(k, *o, -1);
    // The fade is taken without a lane and kept apart from the picture, so no render is needed.
    k.visibilityAlpha = 0.4;
    RenderCounter renders;
    o->ApplyKeyframe(&k, 0, 0);
    EXPECT_EQ(o->FadeFactor, 0.4);
    EXPECT_EQ(renders.calls, 0);
    for (int lane : {LANE_MOTION, LANE_SIZE, LANE_COLOR, LANE_OPACITY}) k.laneOn[lane] = 1;
    o->ApplyKeyframe(&k, 0, 1);  // every lane at the present values
    EXPECT_EQ(renders.calls, 0);
    EXPECT_EQ(o->FlareSkipOnce, 1);
}

TEST(DrawObjectKeyframe, SizeWithinOnePixelChangesNothing)
{
    auto o = Shape();
    CKeyFR k;
    Capture(k, *o, LANE_SIZE);
    // Width 101 and height 49 are both within one pixel of the present size and are ignored.
    k.width += 1;
    k.height -= 1;
    RenderCounter renders;
    o->ApplyKeyframe(&k, 0, 0);
    EXPECT_EQ(o->GetOuterWidth(), 100);
    EXPECT_EQ(o->GetOuterHeight(), 50);
    EXPECT_EQ(renders.calls, 0);

    // The height is now 48, two off. That one side is enough for both to be taken, so the width
    // becomes 101 too.
    k.height -= 1;  // two pixels off
    o->ApplyKeyframe(&k, 0, 0);
    EXPECT_EQ(o->GetOuterWidth(), 101);
    EXPECT_EQ(o->GetOuterHeight(), 48);
    EXPECT_EQ(o->Box.Left, 12);
    EXPECT_EQ(o->RenderedImage.GetWidth(), 101);
    EXPECT_EQ(renders.calls, 1);

    // The zero width also differs by far more than one pixel, but is refused.
    k.width = 0;  // an empty size is never taken
    o->ApplyKeyframe(&k, 0, 0);
    EXPECT_EQ(o->GetOuterWidth(), 101);
}

TEST(DrawObjectKeyframe, SizeWithAWarpGridResetsTheBorder)
{
    auto o = Shape();
    // One cell without any displacement: having a grid is what matters, not its values.
    const float grid[2] = {0, 0};
    o->SetWarpGrid(grid, 1, 1);
    CKeyFR k;
    Capture(k, *o, LANE_SIZE);
    // The inner width becomes 204 - 2 x 2 = 200, and a fifth of it, 40, is added to the border of
    // 2.
    k.width = 204;
    o->ApplyKeyframe(&k, 1, 0);
    // The border is the margin of the grown inner width, the outer size stays.
    EXPECT_EQ(o->Box.Border, 2 + 200 / 5);
    EXPECT_EQ(o->Box.BorderTwice, 2 * o->Box.Border);
    EXPECT_EQ(o->GetOuterWidth(), 204);
    // Rendering was forbidden, yet the rendered image has the new width.
    EXPECT_EQ(o->RenderedImage.GetWidth(), 204);
}

TEST(DrawObjectKeyframe, AMoveAloneRendersOnlyWhatReadsItsPlace)
{
    struct Case {
        const char* what;
        // A plain function pointer, which the lambdas can turn into because they capture nothing.
        void (*prepare)(CDrawObject&);
        int renders;
    };
    const Case cases[] = {
        {"a plain shape keeps its picture", [](CDrawObject& o) { o.Render(); }, 0},
        {"a shape never rendered", [](CDrawObject&) {}, 1},
        {"a painterly fill lays its paper from the canvas origin",
         [](CDrawObject& o) {
             o.NPR_Fill_on = 1;
             o.Render();
         },
         1},
        {"a lens shows what lies beneath it",
         [](CDrawObject& o) {
             o.DropType = EFF_MAGNIF;
             o.Render();
         },
         1},
    };
    for (const Case& c : cases) {
        auto o = Shape();
        c.prepare(*o);
        CKeyFR k;
        Capture(k, *o, LANE_MOTION);
        k.x += 37;
        k.y -= 5;
        // Made after the preparation, which renders in three of the four cases.
        RenderCounter renders;
        o->ApplyKeyframe(&k, 0, 0);
        EXPECT_EQ(o->Box.Left - o->Box.Border, k.x) << c.what;
        EXPECT_EQ(renders.calls, c.renders) << c.what;
    }

    // The picture kept is the one a render at the new place makes.
    auto moved = Shape();
    // An ellipse has curved edges, so a picture that depended on the position would be likely to
    // differ in some pixels.
    moved->Bezier.MakeEllipse();
    moved->FillColor = RGB(200, 60, 20);
    moved->Render();
    CKeyFR k;
    Capture(k, *moved, LANE_MOTION);
    k.x += 250;
    k.y += 40;
    moved->ApplyKeyframe(&k, 0, 0);
    // Built directly at the place the keyframe moved the other one to, (10 + 250, 20 + 40), and
    // rendered there for comparison.
    auto placed = PlacedObject(OBJ_BEZIER, k.x, k.y, 100, 50, 2);
    placed->Bezier.MakeEllipse();
    placed->FillColor = RGB(200, 60, 20);
    placed->Render();
    const CDIBSection& a = moved->RenderedImage;
    const CDIBSection& b = placed->RenderedImage;
    // The comparison below reads as many bytes from the second image as the first one has, so the
    // sizes must agree first.
    ASSERT_EQ(a.ByteCount(), b.ByteCount());
    EXPECT_TRUE(std::equal(a.GetBits(), a.GetBits() + a.ByteCount(), b.GetBits()));
}

TEST(DrawObjectKeyframe, HiddenObjectsNeverRender)
{
    auto o = Shape();
    CKeyFR k;
    Capture(k, *o, LANE_COLOR);
    k.fillColor = RGB(1, 2, 3);
    k.visible = 0;
    k.visibilityAlpha = 0.3;
    RenderCounter renders;
    o->ApplyKeyframe(&k, 0, 0);
    EXPECT_EQ(o->Hidden, 1);
    // A hidden object does not take the fade of 0.3, while the colour is stored for when it is
    // shown again.
    EXPECT_EQ(o->FadeFactor, 1.0);
    EXPECT_EQ(o->FillColor, RGB(1, 2, 3));
    EXPECT_EQ(renders.calls, 0);

    // Becoming visible again is a change of its own.
    CKeyFR shown;
    // This keyframe has no lane switched on, so the one render comes from the return to view. It
    // also brings the picture up to date with the colour set while hidden.
    o->ApplyKeyframe(&shown, 0, 0);
    EXPECT_EQ(o->Hidden, 0);
    EXPECT_EQ(renders.calls, 1);
}

TEST(DrawObjectKeyframe, OpacityIsClampedToAByte)
{
    struct Case {
        int in;
        int stored;
    };
    for (const Case c : {Case{300, 255}, Case{-5, 0}, Case{128, 128}}) {
        auto o = Shape();
        CKeyFR k;
        Capture(k, *o, LANE_OPACITY);
        k.transparency = c.in;
        k.globalOpacity = c.in;
        // Not an opacity: the value is taken as it is, beyond 255.
        k.reveal = 400;
        o->ApplyKeyframe(&k, 1, 0);
        EXPECT_EQ(o->TransparencyValue, c.stored) << c.in;
        EXPECT_EQ(o->GlobalOpacity, c.stored) << c.in;
        EXPECT_EQ(o->PathProgress, 400);
    }
}

TEST(DrawObjectKeyframe, LanesTakeTheirValues)
{
    auto o = Shape();
    // The drop, texture and frame values are taken by objects that use them, so this one is given
    // a drop effect, a texture and a frame file.
    o->DropType = EFF_NORMALDROP;
    o->GeneratedTexture = 2;
    o->FBFID = 5;
    CKeyFR k;
    Capture(k, *o, -1);
    for (int& on : k.laneOn) on = 1;
    k.x = 0;
    k.y = 7;
    k.fillColor = RGB(9, 8, 7);
    k.backColor = RGB(1, 1, 1);
    k.gradientAngle = 33;
    k.colorFill = 17;
    k.textureP1 = 11;
    k.textureP2 = 12;
    k.textureP3 = 13;
    k.dropOffset = 6;
    k.dropAngle = 90;
    k.dropSoftness = 4.5;
    k.dropIntensity = 99;
    k.dropColor = RGB(5, 5, 5);
    k.bevelWidth = 3;
    k.bevelIntensity = 4;
    k.bevelAngle = 5;
    k.focusLeft = 0.1;
    k.focusTop = 0.2;
    k.focusRight = 0.8;
    k.focusBottom = 0.9;
    k.focusFactor = 0.5;
    k.frameFileFrame = 14;
    RenderCounter renders;
    o->ApplyKeyframe(&k, 0, 0);
    // All lanes changed at once, and still one render covers them.
    EXPECT_EQ(renders.calls, 1);
    EXPECT_EQ(o->Box.Left - o->Box.Border, 0);
    EXPECT_EQ(o->Box.Top - o->Box.Border, 7);
    EXPECT_EQ(o->GetOuterWidth(), 100);
    EXPECT_EQ(o->FillColor, RGB(9, 8, 7));
    EXPECT_EQ(o->BackColor, RGB(1, 1, 1));
    EXPECT_EQ(o->GradientAngle, 33);
    EXPECT_EQ(o->ColorFill, 17);
    EXPECT_EQ(o->GeneratedTextureParams[2], 13);
    EXPECT_EQ(o->DropOffset, 6);
    EXPECT_EQ(o->DropAngle, 90);
    EXPECT_EQ(o->DropWidthD, 4.5);
    // The softness of 4.5 goes to the fractional width; the whole-number width does not follow it.
    EXPECT_EQ(o->DropWidth, 2);
    EXPECT_EQ(o->DropIntensity, 99);
    EXPECT_EQ(o->DropColor, RGB(5, 5, 5));
    EXPECT_EQ(o->BevelWidth, 3);
    EXPECT_EQ(o->BevelIntensity, 4);
    EXPECT_EQ(o->BevelAngle, 5);
    EXPECT_EQ(o->SliceRect[0], 0.1);
    EXPECT_EQ(o->SliceRect[3], 0.9);
    EXPECT_EQ(o->SliceScale, 0.5);
    EXPECT_EQ(o->FBFFrame, 14);

    // Without a drop effect the drop and bevel values stay; the focus is taken.
    auto plain = Shape();
    // The same keyframe on an object with neither a drop effect nor a frame file, whose frame
    // number therefore stays 0.
    plain->ApplyKeyframe(&k, 1, 0);
    EXPECT_EQ(plain->DropOffset, 3);
    EXPECT_EQ(plain->BevelWidth, 8);
    EXPECT_EQ(plain->SliceScale, 0.5);
    EXPECT_EQ(plain->FBFFrame, 0);
}

TEST(DrawObjectKeyframe, GeneratedTextureAlwaysRendersOnTheColourLane)
{
    auto o = Shape();
    o->GeneratedTexture = 1;
    CKeyFR k;
    Capture(k, *o, LANE_COLOR);
    // The keyframe repeats the present parameters, so a comparison of values would find no reason
    // to render.
    k.textureP1 = o->GeneratedTextureParams[0];
    k.textureP2 = o->GeneratedTextureParams[1];
    k.textureP3 = o->GeneratedTextureParams[2];
    RenderCounter renders;
    o->ApplyKeyframe(&k, 0, 0);
    EXPECT_EQ(renders.calls, 1);
    o->ApplyKeyframe(&k, 1, 0);  // noRender wins
    EXPECT_EQ(renders.calls, 1);
}

TEST(DrawObjectKeyframe, TransformLane)
{
    auto bitmap = PlacedObject(OBJ_BITMAPC, 0, 0, 20, 20, 0);
    CKeyFR k;
    Capture(k, *bitmap, LANE_TRANSFORM);
    // One keyframe carries both an angle and a path, and the type of the object decides which is
    // used. A bitmap takes the angle, a node path takes the nodes, and a text path takes no nodes,
    // although its type is the same.
    k.angle = 30;
    k.path.AddNode(0, 0, NODE_START);
    k.path.AddNode(1000, 1000, NODE_LINE);
    bitmap->ApplyKeyframe(&k, 1, 0);
    EXPECT_EQ(bitmap->BitmapAngle, 30);
    EXPECT_EQ(bitmap->Polynome.GetCount(), 0);

    auto path = PlacedObject(OBJ_POLYNOME, 0, 0, 20, 20, 2);
    path->ApplyKeyframe(&k, 1, 0);
    EXPECT_TRUE(path->Polynome.IsEqual(&k.path));
    EXPECT_EQ(path->BitmapAngle, 0);

    auto text = PlacedObject(OBJ_POLYNOME, 0, 0, 20, 20, 2);
    text->SubType = OBJ_POLYNOME_TEXT;
    text->ApplyKeyframe(&k, 1, 0);
    EXPECT_EQ(text->Polynome.GetCount(), 0);

    // An empty keyframe path leaves the nodes; a set envelope flag brings its envelope.
    CKeyFR envelope;
    Capture(envelope, *path, LANE_TRANSFORM);
    // The envelope is marked as set while the path has no nodes, so the two nodes from before must
    // survive. The changed envelope alone leads to a render.
    envelope.path.envelopeOn = 1;
    envelope.path.envelope[0].x = 0.25;
    RenderCounter renders;
    path->ApplyKeyframe(&envelope, 0, 0);
    EXPECT_EQ(path->Polynome.GetCount(), 2);
    EXPECT_EQ(path->Polynome.envelope[0].x, 0.25);
    EXPECT_EQ(renders.calls, 1);
}

TEST(DrawObjectKeyframe, WithoutAKeyframeOnlyTheFlareRequestIsHonoured)
{
    auto o = Shape();
    o->NPR_Fill_on = 1;
    o->NPRFrameSkip = 1;  // a shaking fill would render on every frame
    RenderCounter renders;
    // Without a keyframe the call ends after storing the flare request, before the shaking fill is
    // looked at.
    o->ApplyKeyframe(nullptr, 0, 1);
    EXPECT_EQ(o->FlareSkipOnce, 1);
    EXPECT_EQ(renders.calls, 0);

    CKeyFR k;
    Capture(k, *o, -1);
    // The same object with a keyframe that changes nothing does render, which shows that the
    // missing keyframe was what held the first call back.
    o->ApplyKeyframe(&k, 0, 0);
    EXPECT_EQ(renders.calls, 1);
}

}  // namespace draw_object_keyframe_test
