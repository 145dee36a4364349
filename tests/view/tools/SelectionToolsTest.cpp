// The object selector and the drags it hands on (rubber band, selection
// frame, fixed-frame handle, guideline), Place Inside and the single-click
// tools, each driven directly: press, move and release without the view's
// mouse messages.

#include "../PlacementDoubles.h"
#include "../ViewFixture.h"
#include "../ViewTestAccess.h"

#include "document/DrawingFixture.h"
#include "view/ToolModeTable.h"
#include "view/tools/FrameHandleTool.h"
#include "view/tools/GuideTool.h"
#include "view/tools/PlaceInsideTool.h"
#include "view/tools/RubberBandTool.h"
#include "view/tools/SelectionDragTool.h"
#include "view/tools/SelectorTool.h"
#include "view/tools/SingleClickTool.h"

namespace selection_tools_test {
namespace selection_tools_test {

using doctest::Shape;

// A point of a press, move or release, the same in the window and on the canvas.
ToolInput At(CPoint p, UINT flags = 0) { return ToolInput{flags, p, p}; }

// The tests call a tool's press or start, move and release themselves and read the outcome from
// the view and the document. The tools share their drag through the view, so one tool can finish
// what another began.
class SelectionToolsTest : public viewtest::ViewFixture {
protected:
    // Sets the view's mode before building the tool, so that both agree on it and a later check
    // for mode 0 shows that the tool switched back.
    template <class Tool>
    Tool Make(int mode)
    {
        ViewTestAccess(*view).SetToolMode(mode);
        return Tool(*view, GetToolModeRow(mode).traits);
    }
};

TEST_F(SelectionToolsTest, TheSelectorMovesThePressedObjectAsOneUndoStep)
{
    CDrawObject* object = Add(Shape(100, 100, 200, 100, 0x3060C0));
    SelectorTool selector(*view, GetToolModeRow(0).traits);
    const CRect before = object->GetOuterRect();
    const size_t snapshots = doc->UndoList.size();
    // The press lands inside the shape, which spans 100 to 300 across and 100 to 200 down; the
    // drag to (190, 170) gives the offset (40, 20).
    selector.Press(At(CPoint(150, 150), MK_LBUTTON));
    EXPECT_EQ(view->CurrentObject(), object);
    EXPECT_EQ(view->Drag().dragging, 1);
    selector.Move(At(CPoint(190, 170), MK_LBUTTON));
    selector.Release(At(CPoint(190, 170)));
    EXPECT_EQ(view->Drag().dragging, 0);
    EXPECT_EQ(object->GetOuterRect().TopLeft(), before.TopLeft() + CPoint(40, 20));
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(SelectionToolsTest, APressOnNothingOpensTheRubberBandWhichSelectsWhatItEncloses)
{
    Add(Shape(100, 100, 80, 60, 0x3060C0));
    Add(Shape(250, 150, 80, 60, 0x2020E0));
    Add(Shape(450, 300, 80, 60, 0x20E020));
    SelectorTool selector(*view, GetToolModeRow(0).traits);
    selector.Press(At(CPoint(60, 60), MK_LBUTTON));
    ASSERT_EQ(view->ToolMode(), 16);
    // A band built after the press has to find its start point (60, 60) in what the selector left
    // behind in the view. The rectangle to (360, 240) encloses the shapes at x 100 and 250 but not
    // the one at 450.
    RubberBandTool band(*view, GetToolModeRow(16).traits);
    band.Move(At(CPoint(200, 150), MK_LBUTTON));
    band.Release(At(CPoint(360, 240)));
    EXPECT_EQ(view->GetSelectedCount(), 2);
    EXPECT_EQ(view->Drag().dragging, 0);
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(SelectionToolsTest, TheSelectionFrameCarriesEverySelectedObjectByTheDrag)
{
    CDrawObject* first = Add(Shape(100, 100, 80, 60, 0x3060C0));
    CDrawObject* second = Add(Shape(250, 150, 80, 60, 0x2020E0));
    view->SelectObjects({first, second});
    const CPoint a = first->GetOuterRect().TopLeft();
    const CPoint b = second->GetOuterRect().TopLeft();
    auto drag = Make<SelectionDragTool>(20);
    // The start point lies on neither object: the first ends at x 180, the second begins at 250.
    // Both still move by (30, 20), as the drag works on the selection.
    drag.Start(At(CPoint(200, 160), MK_LBUTTON));
    EXPECT_EQ(view->Drag().dragging, 1);
    drag.Move(At(CPoint(230, 180), MK_LBUTTON));
    drag.Release(At(CPoint(230, 180)));
    EXPECT_EQ(first->GetOuterRect().TopLeft(), a + CPoint(30, 20));
    EXPECT_EQ(second->GetOuterRect().TopLeft(), b + CPoint(30, 20));
    EXPECT_EQ(view->GetSelectedCount(), 2);
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(SelectionToolsTest, AFrameHandleMovesItsCornerAndAFrameTurnedInsideOutGoes)
{
    doc->FixedFrame = CRect(100, 100, 300, 250);
    doc->FixedFrameOn = 1;
    auto corner = Make<FrameHandleTool>(19);
    // Handle 2 is the bottom-right corner, so left and top stay at 100.
    corner.Start(2, CPoint(0, 0));
    corner.Move(At(CPoint(350, 300), MK_LBUTTON));
    corner.Release(At(CPoint(350, 300)));
    EXPECT_EQ(doc->FixedFrame, CRect(100, 100, 350, 300));
    EXPECT_EQ(view->ToolMode(), 0);

    // The top-left corner past the bottom-right one.
    ViewTestAccess(*view).SetToolMode(19);
    // Left goes to 400, past the right side at 350, while top 120 is still above bottom 300:
    // crossing on one axis is enough to switch the frame off and empty it.
    corner.Start(1, CPoint(0, 0));
    corner.Move(At(CPoint(400, 120), MK_LBUTTON));
    corner.Release(At(CPoint(400, 120)));
    EXPECT_EQ(doc->FixedFrameOn, 0);
    EXPECT_EQ(doc->FixedFrame, CRect(0, 0, 0, 0));
}

TEST_F(SelectionToolsTest, AGuidelineFollowsTheDragAndGoesWhenReleasedOutsideTheWindow)
{
    doc->VerticalGuides.Add(200);
    SelectorTool selector(*view, GetToolModeRow(0).traits);
    selector.Press(At(CPoint(200, 150), MK_LBUTTON));
    ASSERT_EQ(view->ToolMode(), 25);
    // Fetched after the press, because pressing on the guide at x 200 changed the mode and with it
    // the view's current tool.
    CanvasTool& guide = view->CurrentTool();
    guide.Move(At(CPoint(260, 150), MK_LBUTTON));
    guide.Release(At(CPoint(260, 150)));
    ASSERT_EQ(doc->VerticalGuides.GetSize(), 1);
    EXPECT_EQ(doc->GetVerticalGuide(0), 260);
    EXPECT_EQ(view->ToolMode(), 0);

    // Picks up vertical guide 0 again without a selector press. The release at x -10, left of the
    // window, removes it instead of moving it.
    BeginGuideDrag(*view, true, 0, CPoint(260, 150));
    view->CurrentTool().Move(At(CPoint(-10, 150), MK_LBUTTON));
    view->CurrentTool().Release(At(CPoint(-10, 150)));
    EXPECT_EQ(doc->VerticalGuides.GetSize(), 0);
    EXPECT_EQ(view->Drag().dragging, 0);
}

TEST_F(SelectionToolsTest, PlaceInsideDrawsTheObjectIntoTheOneReleasedOn)
{
    CDrawObject* target = Add(Shape(300, 100, 150, 150, 0x3060C0));
    CDrawObject* source = Add(Shape(60, 100, 80, 80, 0x2020E0));
    auto place = Make<PlaceInsideTool>(38);
    // The press is inside the source, the later point (370, 170) inside the target. The drag state
    // names the target from the move until the release, which clears it.
    place.Press(At(CPoint(100, 140), MK_LBUTTON));
    EXPECT_EQ(view->CurrentObject(), source);
    place.Move(At(CPoint(370, 170), MK_LBUTTON));
    EXPECT_EQ(view->Drag().placeTarget, target);
    place.Release(At(CPoint(370, 170)));
    EXPECT_TRUE(target->HasPaintLayer());
    EXPECT_EQ(view->CurrentObject(), target);
    EXPECT_EQ(view->Drag().placeTarget, nullptr);
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(SelectionToolsTest, ASingleClickToolPlacesItsObjectAndEndsInTheSelector)
{
    // Records the point of each placed object, so it has to exist before the first click.
    viewtest::FakePlacementServices services;
    // The plain tool places nothing; the mouse-cursor tool the library's
    // arrow, below and right of the click.
    for (const int mode : {4, 33}) {
        SCOPED_TRACE(mode);
        auto click = Make<SingleClickTool>(mode);
        click.Press(At(CPoint(120, 90), MK_LBUTTON));
        EXPECT_EQ(view->ToolMode(), 0);
    }
    // Two clicks but one point: mode 4 adds none, and mode 33 places at (120 + 7, 90 + 10).
    ASSERT_EQ(services.objectPoints.size(), 1u);
    EXPECT_EQ(services.objectPoints[0], CPoint(127, 100));
}

}  // namespace selection_tools_test
}  // namespace selection_tools_test
