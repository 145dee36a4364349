// The light editor driven directly, press, move and release, with its
// handles where the view's light overlay would lay them.

#include "view/ViewFixture.h"

#include "document/DrawingFixture.h"
#include "view/ToolModeTable.h"
#include "view/ViewTestAccess.h"
#include "view/tools/LightTool.h"
#include "view/tools/ToolDrive.h"

namespace light_tool_test {

// Checks the two ways a press can go in the light editor. A drag that starts on a handle moves a
// light, carries the change to the other selected object and leaves one undo step; a press away
// from the handles only makes the object under it current. Each shape is 200 x 100 with one light
// at a quarter of its width and half its height, so distances turn easily into fractions.
class LightToolTest : public viewtest::ViewFixture {
protected:
    CDrawObject* AddLitShape(int x)
    {
        CDrawObject* object = Add(drawingtest::Shape(x, 100, 200, 100, 0x3060C0));
        object->Lights.lights.push_back(CSurfaceLightItem());
        object->Lights.lights[0].x = 0.25;
        object->Lights.lights[0].y = 0.5;
        return object;
    }
};

TEST_F(LightToolTest, ThePositionHandleMovesTheLightOfTheFirstSelectedObjectAndEveryOtherFollows)
{
    CDrawObject* a = AddLitShape(100);
    CDrawObject* b = AddLitShape(350);
    // The lights must differ at the start, or the comparison at the end would hold even if b were
    // never updated.
    b->Lights.lights[0].x = 0.9;
    view->SetCurrentObject(nullptr);
    view->SelectObjects({a, b});
    ViewTestAccess(*view).SetToolMode(27);
    ViewTestAccess(*view).SetLightIndex(0);
    const CPoint light = a->GetOuterRect().TopLeft() + a->GetLightPosition(0);
    // The right and bottom edges are exclusive, so +6 gives an 11 x 11 box centred on the light.
    ViewTestAccess(*view).SetHandleRect(1, CRect(light.x - 5, light.y - 5, light.x + 6, light.y + 6));
    LightTool tool(*view, GetToolModeRow(27).traits);
    const size_t snapshots = doc->UndoList.size();
    tooldrive::Drag(tool, light, {light + CSize(20, 10), light + CSize(40, 20)});
    EXPECT_EQ(view->Drag().dragging, 0);
    // 40 of 200 pixels adds 0.2 to x and 20 of 100 adds 0.2 to y. The second move counts from the
    // press, not on top of the first.
    EXPECT_NEAR(a->Lights.lights[0].x, 0.45, 0.01);
    EXPECT_NEAR(a->Lights.lights[0].y, 0.7, 0.01);
    EXPECT_TRUE(b->Lights.IsEqual(&a->Lights));
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
}

TEST_F(LightToolTest, APressBesideTheHandlesPicksTheObjectAndMovesNoLight)
{
    CDrawObject* a = AddLitShape(100);
    CDrawObject* b = AddLitShape(350);
    view->SetCurrentObject(a);
    ViewTestAccess(*view).SetToolMode(27);
    LightTool tool(*view, GetToolModeRow(27).traits);
    const size_t snapshots = doc->UndoList.size();
    tooldrive::Drag(tool, CPoint(450, 150), {CPoint(470, 160)});
    EXPECT_EQ(view->CurrentObject(), b);
    EXPECT_DOUBLE_EQ(b->Lights.lights[0].x, 0.25);
    EXPECT_EQ(doc->UndoList.size(), snapshots);
    EXPECT_EQ(view->ToolMode(), 27);
}

}  // namespace light_tool_test
