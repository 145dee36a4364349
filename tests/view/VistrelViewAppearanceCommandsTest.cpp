// CVistrelView: the appearance commands through the frame's routing, with
// the colour and outline dialogs answered by hooks.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "controls/OutlineProperties.h"
#include "platform/windowing/FileDialog.h"

#include <functional>

namespace vistrel_view_appearance_commands_test {

using doctest::NodePath;
using doctest::Shape;
using viewtest::ViewFixture;

// Every command is sent to the frame as WM_COMMAND, so the routing from frame to view is tested
// along with the handler. The tests then read the object fields, the undo list and the status
// panes directly. Dialog hooks and the render observer capture locals by reference, so each test
// takes its own away again before those locals go out of scope.
class AppearanceCommandsTest : public ViewFixture {
protected:
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    // The colour stands in the text as well as in FillColor, and ChangeColor has to keep both in
    // step. The spacing inside the parentheses is part of the format that the test compares.
    CDrawObject* Swatch(int x, int y)
    {
        CDrawObject* swatch = Add(NodePath(x, y, 40, 20));
        swatch->SubType = OBJ_POLYNOME_TEXT;
        swatch->Text = u"#SW#RGB( 0, 0, 0 )";
        return swatch;
    }
};

TEST_F(AppearanceCommandsTest, ChangeColorOnAMixedSelectionRewritesOnlyTheSwatchText)
{
    CDrawObject* swatch = Swatch(10, 10);
    CDrawObject* shape = Add(Shape(100, 10, 40, 40, RGB(9, 9, 9)));
    view->SelectObjects({swatch, shape});
    // Starts at a value that the expected colour cannot equal, so a hook that is never called
    // fails the check. The shape is RGB(9, 9, 9), which also shows that the offered colour did not
    // come from the second object.
    COLORREF offered = 1;
    // Returning true with chosen filled in stands for a user who accepts the dialog.
    const VsColorDialogHook saved = VsSetColorDialogHook([&](COLORREF initial, COLORREF& chosen) {
        offered = initial;
        chosen = RGB(1, 2, 3);
        return true;
    });
    const size_t before = doc->UndoList.size();
    Command(33143);
    VsSetColorDialogHook(saved);
    // Without a current object the dialog starts from the first selected object.
    EXPECT_EQ(offered, RGB(200, 30, 30));
    EXPECT_EQ(swatch->FillColor, RGB(1, 2, 3));
    EXPECT_EQ(shape->FillColor, RGB(1, 2, 3));
    EXPECT_EQ(swatch->Text, CString(u"#SW#RGB( 1, 2, 3 )"));
    EXPECT_TRUE(shape->Text.IsEmpty());
    // Two objects change, yet the command is one undo step.
    EXPECT_EQ(doc->UndoList.size(), before + 1);
    // The pane writes the colour without inner spaces, unlike the swatch text with its RGB( 1, 2,
    // 3 ).
    EXPECT_EQ(panes.panes[1], CString(u"RGB (1,2,3)"));
}

TEST_F(AppearanceCommandsTest, TheOutlineDialogStartsFromTheFirstSelectedAndAppliesToAll)
{
    CDrawObject* first = Add(Shape(10, 10, 40, 40, 0));
    CDrawObject* second = Add(Shape(100, 10, 40, 40, 0));
    // Only the first object gets these values, so reading them back from the dialog shows which
    // object it was filled from.
    first->OutlineType = 2;
    first->OutlineColor1 = RGB(5, 6, 7);
    first->OutlineSize = 33;
    view->SelectObjects({first, second});
    int startKind = -1, startWidth = -1;
    COLORREF startColor = 0;
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        // A cast to a reference throws if the command opens some other dialog, so the test cannot
        // pass on the wrong one.
        auto& outline = dynamic_cast<COutlineProperties&>(d);
        startKind = outline.m_kind, startWidth = outline.m_width, startColor = outline.m_color;
        // The new values go into the members before the dialog ends with IDOK, because the command
        // reads them once the dialog has returned.
        outline.m_kind = 3, outline.m_width = 70, outline.m_color = RGB(200, 0, 0);
        d.EndDialog(IDOK);
    });
    Command(33312);
    VsSetDialogHook(saved);
    EXPECT_EQ(startKind, 2);
    EXPECT_EQ(startWidth, 33);
    EXPECT_EQ(startColor, RGB(5, 6, 7));
    for (const CDrawObject* o : {first, second}) {
        EXPECT_EQ(o->OutlineType, 3);
        EXPECT_EQ(o->OutlineSize, 70);
        EXPECT_EQ(o->OutlineColor1, RGB(200, 0, 0));
    }
}

// The same command switches the mode on and off: the first sends it to 22, the second back to 0.
// The last command then enters mode 12 from the selector.
TEST_F(AppearanceCommandsTest, PaintOpaqueTwiceReturnsToTheSelector)
{
    view->SetCurrentObject(Add(doctest::BitmapObject(10, 10, 40, 40)));
    Command(32774);
    EXPECT_EQ(view->ToolMode(), 22);
    Command(32774);
    EXPECT_EQ(view->ToolMode(), 0);
    Command(32797);
    EXPECT_EQ(view->ToolMode(), 12);
}

TEST_F(AppearanceCommandsTest, EachTextureResetTouchesOnlyItsOwnFields)
{
    // Each flag names a group of fields that the command must reset. 32980 covers four groups but
    // leaves BitmapAngle, which only 32985 clears.
    struct Case {
        UINT id;
        bool size, angle, perspective, offset, bitmapAngle;
    };
    for (const Case c : {Case{32980, true, true, true, true, false}, Case{32981, true, false, false, false, false},
                         Case{32982, false, true, false, false, false}, Case{32983, false, false, true, false, false},
                         Case{32984, false, false, false, true, false}, Case{32985, false, false, false, false, true}}) {
        SCOPED_TRACE(c.id);
        // A new object for each round, so a reset done by an earlier command cannot hide a missing
        // one.
        CDrawObject* o = Add(Shape(10, 10, 40, 40, 0));
        // Every field starts away from its reset value: scales and depth go back to 1, the other
        // checked fields to 0. With 32981 the scales go from 2.0 to 1.0 while the angle stays at
        // 30.0.
        o->TextureScaleX = o->TextureScaleY = 2.0;
        o->TextureAngleX = o->TextureAngleY = 30.0;
        o->TextureMapInt3 = 4;
        o->TextureDepth = 0.5;
        o->TextureDepthAngle = 10.0;
        o->TextureShiftX = o->TextureShiftY = 7;
        o->BitmapAngle = 45;
        view->SetCurrentObject(o);
        Command(c.id);
        EXPECT_EQ(o->TextureScaleX, c.size ? 1.0 : 2.0);
        EXPECT_EQ(o->TextureScaleY, c.size ? 1.0 : 2.0);
        EXPECT_EQ(o->TextureAngleX, c.angle ? 0.0 : 30.0);
        EXPECT_EQ(o->TextureMapInt3, c.angle ? 0 : 4);
        EXPECT_EQ(o->TextureDepth, c.perspective ? 1.0 : 0.5);
        EXPECT_EQ(o->TextureDepthAngle, c.perspective ? 0.0 : 10.0);
        EXPECT_EQ(o->TextureShiftX, c.offset ? 0 : 7);
        EXPECT_EQ(o->BitmapAngle, c.bitmapAngle ? 0 : 45);
    }
}

TEST_F(AppearanceCommandsTest, EachEdgeCommandSetsItsModeOnTheCurrentObjectRendersAndTakesOneSnapshot)
{
    struct Case {
        UINT id;
        int mode;
    };
    CDrawObject* shape = Add(Shape(10, 10, 40, 40, 0));
    CDrawObject* other = Add(Shape(100, 10, 40, 40, 0));
    int renders = 0;
    // The comparison adds 1 for the tested shape and 0 for other objects, so drawing the neighbour
    // does not count.
    CDrawObject::SetRenderObserver([&](const CDrawObject& o, int) { renders += &o == shape; });
    for (const Case c : {Case{32856, 1}, Case{32857, 2}, Case{32858, 3}, Case{32859, 6}}) {
        SCOPED_TRACE(c.id);
        // Back to 0 in each round, so the mode left by the previous command cannot satisfy the
        // check.
        shape->EdgeMode = 0;
        view->SetCurrentObject(shape);
        // Cleared after the object is made current, so that only renders caused by the command are
        // counted.
        renders = 0;
        const size_t before = doc->UndoList.size();
        Command(c.id);
        EXPECT_EQ(shape->GetEdgeMode(), c.mode);
        EXPECT_GE(renders, 1);
        EXPECT_EQ(view->CurrentObject(), shape);
        EXPECT_EQ(doc->UndoList.size(), before + 1);
    }
    CDrawObject::SetRenderObserver(nullptr);
    // A selection without a current object is left alone.
    view->SetCurrentObject(nullptr);
    view->SelectObjects({other});
    // Mode 2 differs from the 1 that 32856 would set, so a wrongly applied command would show.
    other->EdgeMode = 2;
    const size_t before = doc->UndoList.size();
    Command(32856);
    EXPECT_EQ(other->GetEdgeMode(), 2);
    EXPECT_EQ(doc->UndoList.size(), before);
}

TEST_F(AppearanceCommandsTest, RemoveBitmapLayerEmptiesAShapesPictureAndLayerAndLeavesABitmapObjectAlone)
{
    // Four bytes for each pixel: 8 x 8 x 4 = 256.
    const std::vector<BYTE> pixels(8 * 8 * 4, 0x80);
    CDrawObject* shape = Add(Shape(10, 10, 40, 40, 0));
    shape->Bitmap.CreateFromBGRA(pixels.data(), 8, 8);
    shape->TranspMaskImage.CreateFromBGRA(pixels.data(), 8, 8);
    view->SetCurrentObject(shape);
    Command(32907);
    EXPECT_TRUE(shape->Bitmap.IsEmpty());
    EXPECT_TRUE(shape->TranspMaskImage.IsEmpty());

    // For a bitmap object the same command must keep both the picture and the mask.
    CDrawObject* bitmap = Add(doctest::BitmapObject(100, 10, 8, 8));
    bitmap->TranspMaskImage.CreateFromBGRA(pixels.data(), 8, 8);
    view->SetCurrentObject(bitmap);
    Command(32907);
    EXPECT_FALSE(bitmap->Bitmap.IsEmpty());
    EXPECT_FALSE(bitmap->TranspMaskImage.IsEmpty());

    // An object the drawing does not hold is not touched either.
    auto outside = Shape(10, 10, 40, 40, 0);
    outside->Bitmap.CreateFromBGRA(pixels.data(), 8, 8);
    // Makes an object current that is not in doc->Objects, a state that Add would not give.
    ViewTestAccess(*view).SetCurrentObjectOnly(outside.get());
    Command(32907);
    // The view holds a plain pointer, so it must let go before outside is destroyed at the end of
    // the test.
    ViewTestAccess(*view).SetCurrentObjectOnly(nullptr);
    EXPECT_FALSE(outside->Bitmap.IsEmpty());
}

TEST_F(AppearanceCommandsTest, RemovePaintLayerClearsTheFlagThePictureAndItsSizeAndRenders)
{
    // Width and height differ, so mixing them up would not go unnoticed.
    const std::vector<BYTE> pixels(8 * 6 * 4, 0x80);
    CDrawObject* shape = Add(Shape(10, 10, 40, 40, 0));
    shape->Bitmap.CreateFromBGRA(pixels.data(), 8, 6);
    shape->BitmapWidth = 8;
    shape->BitmapHeight = 6;
    shape->PaintLayerOn = 1;
    shape->PaintLayerSharpen = 5;
    view->SetCurrentObject(shape);
    int renders = 0;
    // Installed after the object is made current, so renders from selecting it are not counted.
    CDrawObject::SetRenderObserver([&](const CDrawObject& o, int) { renders += &o == shape; });
    Command(33146);
    CDrawObject::SetRenderObserver(nullptr);
    EXPECT_EQ(shape->PaintLayerOn, 0);
    EXPECT_FALSE(shape->HasPaintLayer());
    EXPECT_TRUE(shape->Bitmap.IsEmpty());
    EXPECT_EQ(shape->BitmapWidth, 0);
    EXPECT_EQ(shape->BitmapHeight, 0);
    // Its sharpening stays for a layer painted later.
    EXPECT_EQ(shape->PaintLayerSharpen, 5);
    EXPECT_GE(renders, 1);
}

}  // namespace vistrel_view_appearance_commands_test
