// The transparency gradient editor driven directly, press, move and
// release, with its handles where the view's gradient overlay would lay them.

#include "view/ViewFixture.h"

#include "document/DrawingFixture.h"
#include "view/ToolModeTable.h"
#include "view/ViewTestAccess.h"
#include "view/tools/EditorHandles.h"
#include "view/tools/GradientTool.h"
#include "view/tools/ToolDrive.h"

namespace gradient_tool_test {

class GradientToolTest : public viewtest::ViewFixture {
protected:
    // A 200 x 100 shape at (100, 100) whose gradient runs from its left middle to its right middle.
    CDrawObject* AddFadingShape(int x = 100)
    {
        CDrawObject* object = Add(drawingtest::Shape(x, 100, 200, 100, 0x3060C0));
        object->TranspStartX = 0.0;
        object->TranspStartY = 0.5;
        object->TranspEndX = 1.0;
        object->TranspEndY = 0.5;
        object->TranspMiddle = 0.5;
        return object;
    }
};

TEST_F(GradientToolTest, EachHandleFollowsTheDragAsOneUndoStep)
{
    struct Case {
        int handle;
        CPoint grab;
        CSize drag;
        double startX, endX, middle;
    };
    const Case cases[] = {
        {14, CPoint(100, 150), CSize(40, 0), 0.2, 1.0, 0.5},
        {15, CPoint(300, 150), CSize(-60, 0), 0.0, 0.7, 0.5},
        // The middle lies at its distance from the start over the span, within 0 to 1.
        {16, CPoint(200, 150), CSize(-50, 30), 0.0, 1.0, 0.2915},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        doc->Objects.clear();
        CDrawObject* object = AddFadingShape();
        view->SetCurrentObject(object);
        ViewTestAccess(*view).SetToolMode(28);
        ViewTestAccess(*view).SetHandleRect(HandleEntry(c.handle), HandleBox(c.grab.x, c.grab.y));
        GradientTool tool(*view, GetToolModeRow(28).traits);
        const size_t snapshots = doc->UndoList.size();
        tooldrive::Drag(tool, c.grab, {c.grab + c.drag});
        EXPECT_EQ(view->Drag().dragging, 0);
        EXPECT_NEAR(object->TranspStartX, c.startX, 0.01);
        EXPECT_NEAR(object->TranspEndX, c.endX, 0.01);
        EXPECT_NEAR(object->TranspMiddle, c.middle, 0.01);
        EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
        ViewTestAccess(*view).SetHandleRect(HandleEntry(c.handle), CRect());
    }
}

TEST_F(GradientToolTest, APressOnAnotherObjectMakesItCurrentAndGoesBackToTheSelector)
{
    CDrawObject* a = AddFadingShape(100);
    CDrawObject* b = AddFadingShape(350);
    view->SetCurrentObject(a);
    ViewTestAccess(*view).SetToolMode(28);
    GradientTool tool(*view, GetToolModeRow(28).traits);
    tool.Press(tooldrive::At(CPoint(450, 150)));
    EXPECT_EQ(view->CurrentObject(), b);
    EXPECT_EQ(view->Drag().dragging, 0);
    EXPECT_EQ(view->ToolMode(), 0);
}

}  // namespace gradient_tool_test
