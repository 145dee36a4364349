// The rotate tool driven directly, press, move and release, on the view's
// document: one object, or the group under the pointer as a selection.

#include "view/ViewFixture.h"

#include "document/DrawingFixture.h"
#include "view/ToolModeTable.h"
#include "view/ViewTestAccess.h"
#include "view/tools/RotateTool.h"
#include "view/tools/ToolDrive.h"

namespace rotate_tool_test {

class RotateToolTest : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        viewtest::ViewFixture::SetUp();
        ViewTestAccess(*view).SetToolMode(9);
    }
    // A quarter turn counter-clockwise about c, from above it to its left.
    static void QuarterTurn(RotateTool& tool, CPoint c, int reach)
    {
        const CPoint from(c.x, c.y - reach), to(c.x - reach, c.y);
        tool.Press(tooldrive::At(from));
        tool.Move(tooldrive::At(to));
        EXPECT_EQ(tool.Angle(), 90);
        tool.Release(tooldrive::At(to, 0));
        EXPECT_EQ(tool.Angle(), 0);
    }
};

TEST_F(RotateToolTest, ADragTurnsTheObjectUnderThePressByTheAngleShown)
{
    CDrawObject* object = Add(drawingtest::Shape(100, 100, 100, 60, 0x3060C0));
    RotateTool tool(*view, GetToolModeRow(9).traits);
    const size_t snapshots = doc->UndoList.size();
    QuarterTurn(tool, object->GetCenter(), 20);
    EXPECT_EQ(object->RotationAngle, 90);
    EXPECT_EQ(view->Drag().dragging, 0);
    EXPECT_EQ(view->CurrentObject(), nullptr);
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
    EXPECT_EQ(view->ToolMode(), 9);
}

TEST_F(RotateToolTest, APressOnAGroupBesideItsObjectsTurnsTheGroupAboutItsCentre)
{
    CDrawObject* a = Add(drawingtest::Shape(100, 100, 40, 40, 0x3060C0));
    CDrawObject* b = Add(drawingtest::Shape(220, 100, 40, 40, 0x3060C0));
    ASSERT_NE(doc->GroupSelection({a, b}), nullptr);
    RotateTool tool(*view, GetToolModeRow(9).traits);
    const size_t snapshots = doc->UndoList.size();
    // The gap between the two lies in the group, on neither object.
    QuarterTurn(tool, CPoint(180, 120), 15);
    // Side by side before, one above the other after.
    EXPECT_NEAR(a->GetCenter().x, 180, 2);
    EXPECT_NEAR(b->GetCenter().x, 180, 2);
    EXPECT_NEAR(std::abs(a->GetCenter().y - b->GetCenter().y), 120, 2);
    EXPECT_TRUE(view->SelectedObjects().empty());
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
}

TEST_F(RotateToolTest, APressOnNothingTurnsNothing)
{
    CDrawObject* object = Add(drawingtest::Shape(100, 100, 100, 60, 0x3060C0));
    view->SetCurrentObject(object);
    RotateTool tool(*view, GetToolModeRow(9).traits);
    const size_t snapshots = doc->UndoList.size();
    tooldrive::Drag(tool, CPoint(400, 300), {CPoint(380, 320)});
    EXPECT_EQ(view->CurrentObject(), nullptr);
    EXPECT_EQ(object->RotationAngle, 0);
    EXPECT_EQ(doc->UndoList.size(), snapshots);
}

}  // namespace rotate_tool_test
