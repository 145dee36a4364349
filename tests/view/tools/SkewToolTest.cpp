// The skew tool driven directly, press, move and release, on a shape of the
// view's document.

#include "view/ViewFixture.h"

#include "document/DrawingFixture.h"
#include "view/ToolModeTable.h"
#include "view/ViewTestAccess.h"
#include "view/tools/EditorHandles.h"
#include "view/tools/SkewTool.h"
#include "view/tools/ToolDrive.h"

namespace skew_tool_test {

// Needs nothing beyond the view fixture; the tests set mode 15 themselves and find the handles
// through the view's drag state.
class SkewToolTest : public viewtest::ViewFixture {};

TEST_F(SkewToolTest, EachEdgeHandleShiftsItsEdgeAlongItselfByTheDrag)
{
    struct Case {
        int handle;
        // The drag; only its part along the handle's edge counts.
        CSize drag;
        // Expected growth of the outer rectangle, not a signed shift: handle 3 dragged by -30
        // still widens it by 30, from 200 to 230.
        CSize grown;
    };
    const Case cases[] = {
        {1, CSize(30, 15), CSize(30, 0)},
        {2, CSize(15, 20), CSize(0, 20)},
        {3, CSize(-30, 15), CSize(30, 0)},
        {4, CSize(15, -20), CSize(0, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        // Leaves each case with one fresh, unskewed shape, so that no growth carries over from the
        // case before.
        doc->Objects.clear();
        CDrawObject* object = Add(drawingtest::Shape(100, 100, 200, 100, 0x3060C0));
        view->SetCurrentObject(object);
        ViewTestAccess(*view).SetToolMode(15);
        SkewTool tool(*view, GetToolModeRow(15).traits);
        // Drawing the overlay fills in the handle rectangles read on the next line, so it has to
        // come first; no drawing target is needed for that.
        tool.DrawOverlay(nullptr, object);
        const CPoint from = view->Drag().handleRects[c.handle].CenterPoint();
        const CPoint to = from + c.drag;
        const CRect before = object->GetOuterRect();
        // Counted before the hover as well, so the single extra snapshot at the end also shows
        // that hovering records none.
        const size_t snapshots = doc->UndoList.size();
        // Resting on the handle without a button shows its zone.
        tool.Move(tooldrive::At(from, 0));
        EXPECT_EQ(view->Drag().hoverZone, c.handle);
        tooldrive::Drag(tool, from, {to});
        EXPECT_EQ(view->Drag().dragging, 0);
        EXPECT_NEAR(object->GetOuterRect().Width(), before.Width() + c.grown.cx, 1);
        EXPECT_NEAR(object->GetOuterRect().Height(), before.Height() + c.grown.cy, 1);
        EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
    }
}

TEST_F(SkewToolTest, APressOffTheHandlesPicksTheObjectAndSkewsNothing)
{
    CDrawObject* a = Add(drawingtest::Shape(100, 100, 100, 100, 0x3060C0));
    CDrawObject* b = Add(drawingtest::Shape(300, 100, 100, 100, 0x3060C0));
    view->SetCurrentObject(a);
    ViewTestAccess(*view).SetToolMode(15);
    SkewTool tool(*view, GetToolModeRow(15).traits);
    const CRect outer = b->GetOuterRect();
    const size_t snapshots = doc->UndoList.size();
    // (350, 150) is the middle of b and well away from a, whose handles are the ones in play. The
    // press makes b current, and the rest of the drag must leave its rectangle alone.
    tooldrive::Drag(tool, CPoint(350, 150), {CPoint(380, 170)});
    EXPECT_EQ(view->CurrentObject(), b);
    EXPECT_EQ(b->GetOuterRect(), outer);
    EXPECT_EQ(doc->UndoList.size(), snapshots);
}

}  // namespace skew_tool_test
