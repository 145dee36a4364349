// CVistrelView: the drawing and editing tools driven by the mouse through
// the platform's input, and the commands that choose them through the
// frame's routing.

#include "MouseFixture.h"
#include "ViewTestAccess.h"

#include "document/DrawingFixture.h"
#include "view/ToolCommands.h"
#include "view/ToolModeTable.h"
#include "view/tools/ArrowLineTool.h"
#include "view/tools/CanvasTool.h"
#include "view/tools/CurveTool.h"
#include "view/tools/EditorHandles.h"
#include "view/tools/PencilTool.h"
#include "view/tools/RectHandleEditor.h"
#include "view/tools/RotateTool.h"
#include "view/tools/ShapeDragTool.h"
#include "view/tools/ToolBox.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace vistrel_view_tools_test {

using doctest::Shape;

// Drives the tools through window messages, so a test passes through the frame's command routing
// and the view's mouse handling. Tests either choose a tool by its command or set the mode
// directly through ViewTestAccess, then press, move and release at canvas points and read the
// result from the document and from view->Drag().
class ToolsTest : public viewtest::MouseFixture {
protected:
    // Chooses a tool as the user does: its command through the frame.
    void Choose(UINT command) { frame->SendMessage(WM_COMMAND, command, 0); }
    // A move without a button held.
    void Hover(CPoint canvas, UINT keys = 0) { Send(WM_MOUSEMOVE, Client(canvas), keys); }
    // Sends no move between the press and the release. A test that needs the pointer to arrive
    // first, so that a rubber point is up to date, calls Hover before this.
    void Click(CPoint canvas, UINT keys = 0)
    {
        Press(canvas, keys);
        Release(canvas, keys);
    }
    // Sends the second half of a real double click, the double-click message and its release.
    // Tests that want the whole sequence send a Click at the same point first.
    void DoubleClick(CPoint canvas)
    {
        Send(WM_LBUTTONDBLCLK, Client(canvas), MK_LBUTTON);
        Release(canvas);
    }
    size_t Count() const { return doc->Objects.size(); }
    // Needs a non-empty document, since back() on an empty container is undefined. The document
    // keeps ownership, so the pointer must not be used after Objects is cleared.
    CDrawObject* Last() const { return doc->Objects.back().get(); }
    // Gives the point stored last in the path being drawn. The list must not be empty, and the
    // casts cut off fractions, so compare it with whole coordinates.
    CPoint StrokeTail() const
    {
        const auto* item = static_cast<const CBezierItem*>(view->Drag().strokePoints.GetTail());
        return CPoint(static_cast<int>(item->X), static_cast<int>(item->Y));
    }
};

// ---- creation tools ----------------------------------------------------------------------

TEST_F(ToolsTest, EachCreationToolMakesOneObjectAndReturnsToTheSelector)
{
    struct Case {
        UINT command;
        int mode;
    };
    // Pairs the command with the mode it must enter. The same drag serves the seven tools, so a
    // new box tool with a command needs one more row here.
    const Case cases[] = {{32771, 2}, {32808, 3}, {32780, 6}, {32793, 10}, {33047, 34}, {33048, 35}, {33049, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Choose(c.command);
        // Stops the test on a wrong mode, because a drag with another tool would make the later
        // checks meaningless.
        ASSERT_EQ(view->ToolMode(), c.mode);
        // Objects from earlier passes stay in the document, so the count is taken afresh for each
        // tool.
        const size_t before = Count();
        Drag(CPoint(100, 100), CPoint(180, 160));
        EXPECT_EQ(Count(), before + 1);
        EXPECT_EQ(view->ToolMode(), 0);
        // The new object is appended at the end of the list and is also left as the current one.
        EXPECT_EQ(view->CurrentObject(), Last());
    }
}

TEST_F(ToolsTest, TheCanvasOriginCatchesThePressAndTheFarEdgeTheRelease)
{
    struct Case {
        CPoint press;
        CPoint release;
        CRect box;
    };
    // Canvas 640 x 480: 2 from the origin lands on it; 3 inside the far edge
    // lands on it, 4 inside does not.
    const Case cases[] = {
        {{2, 2}, {300, 200}, {0, 0, 300, 200}},
        {{100, 100}, {637, 477}, {100, 100, 640, 480}},
        {{100, 100}, {636, 476}, {100, 100, 636, 476}},
    };
    // The catch differs at the two ends. A press at (2, 2) becomes (0, 0), and a release at (637,
    // 477) becomes (640, 480), but (636, 476) stays where it is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release.x);
        // The mode is set again in each pass, because a creation tool falls back to the selector
        // after its drag.
        ViewTestAccess(*view).SetToolMode(2);
        Drag(c.press, c.release);
        EXPECT_EQ(Last()->GetBoxRect(), c.box);
    }
}

TEST_F(ToolsTest, AShiftSquareDraggedUpOrLeftDiffersFromItsPreview)
{
    struct Case {
        CPoint to;
        CRect preview;
        CRect made;
    };
    // The rows fit two different rules. For (60, 70) the travel is -40 and -30: the preview adds
    // the larger signed value, -30, to both axes and reaches (70, 70), while the object starts at
    // (60, 70) with the longer side, 40, and so ends at (100, 110).
    const Case cases[] = {
        {{50, 150}, {100, 100, 150, 150}, {50, 100, 100, 150}},
        {{60, 70}, {70, 70, 100, 100}, {60, 70, 100, 110}},
        {{160, 130}, {100, 100, 160, 160}, {100, 100, 160, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.x);
        ViewTestAccess(*view).SetToolMode(2);
        Press(CPoint(100, 100), MK_SHIFT);
        Move(c.to, MK_SHIFT);
        // Read while the button is still down, since this is the rectangle shown during the drag.
        // It is a copy, so normalizing it leaves the view's own state alone.
        CRect preview = view->Drag().rubberRect;
        preview.NormalizeRect();
        EXPECT_EQ(preview, c.preview);
        Release(c.to, MK_SHIFT);
        // With the pointer at (50, 150) the made square lies left of the press point although the
        // preview lay right of it. The difference is expected here, so a change that makes the two
        // agree has to change this table too.
        EXPECT_EQ(Last()->GetBoxRect(), c.made);
    }
}

TEST_F(ToolsTest, AZoomDragNeedsMoreThanOneUnitEachWay)
{
    struct Case {
        CPoint to;
        bool zooms;
    };
    // A zoom past the view's limit (a 2-unit square asks for 200 times) is
    // refused by the view itself, so the zooming cases stay within it.
    const Case cases[] = {{{101, 150}, false}, {{150, 101}, false}, {{130, 128}, true}, {{300, 250}, true}};
    for (const Case& c : cases) {
        // Packs both coordinates into one number for the failure trace, so (101, 150) shows as
        // 101150.
        SCOPED_TRACE(c.to.x * 1000 + c.to.y);
        // Starts from 1.0 in each pass, because the check below takes any other scale as proof of
        // a zoom. A scale left by an earlier drag would count as one.
        view->SetZoomScale(1.0f);
        ViewTestAccess(*view).SetToolMode(1);
        Drag(CPoint(100, 100), c.to);
        EXPECT_EQ(view->GetZoomScale() != 1.0f, c.zooms);
        // The tool gives way to the selector even when the drag was too small to zoom, as with
        // (101, 150), which is one unit wide.
        EXPECT_EQ(view->ToolMode(), 0);
    }
}

TEST_F(ToolsTest, AnExportCropClickRemovesTheFrameOrInAnimationMakesItTheCanvas)
{
    // The same click has two outcomes. Outside animation mode the frame is emptied and switched
    // off; in animation mode it becomes the whole 640 by 480 canvas and stays on.
    for (const int animation : {0, 1}) {
        SCOPED_TRACE(animation);
        doc->AnimationMode = animation;
        // Begins with a frame that is on and matches neither outcome, so both results show up as a
        // change.
        doc->FixedFrameOn = 1;
        doc->FixedFrame = CRect(10, 10, 200, 200);
        ViewTestAccess(*view).SetToolMode(18);
        Click(CPoint(300, 300));
        EXPECT_EQ(doc->FixedFrame, animation ? CRect(0, 0, 640, 480) : CRect(0, 0, 0, 0));
        // The flag must end equal to the mode value: 0 when the frame was removed, 1 when it
        // became the canvas.
        EXPECT_EQ(doc->FixedFrameOn, animation);
        EXPECT_EQ(view->ToolMode(), 0);
    }
    ViewTestAccess(*view).SetToolMode(18);
    // A real drag replaces the frame with the dragged box. Animation mode is still on from the
    // last pass, so this also shows that the canvas rule belongs to the click.
    Drag(CPoint(20, 30), CPoint(220, 130));
    EXPECT_EQ(doc->FixedFrame, CRect(20, 30, 220, 130));
}

TEST_F(ToolsTest, BetweenTheTorroidsStepsThePointerSizesTheInnerEllipseWithoutAButton)
{
    struct Case {
        UINT keys;
        CRect inner;
    };
    // Outer (100, 100)-(200, 180), centre (150, 140); the pointer at (130, 140).
    const Case cases[] = {{0, {130, 130, 170, 150}}, {MK_CONTROL, {130, 140, 170, 140}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ViewTestAccess(*view).SetToolMode(30);
        const size_t before = Count();
        Drag(CPoint(100, 100), CPoint(200, 180));
        // The release ends the outer step but not the drag state, which stays 1 while the tool
        // waits for the inner size.
        EXPECT_EQ(view->Drag().dragging, 1);
        Hover(CPoint(130, 140), c.keys);
        EXPECT_EQ(view->Drag().rubberRect, c.inner);
        // This click completes the shape. Together the two steps must add one object, not two.
        Click(CPoint(130, 140), c.keys);
        EXPECT_EQ(Count(), before + 1);
        EXPECT_EQ(view->ToolMode(), 0);
    }
}

TEST_F(ToolsTest, AWaitingInnerStepSaysSoAndEndsWithoutAShapeOnEscALeaveOrAMenu)
{
    CRect client;
    view->GetClientRect(&client);
    // A point in client coordinates, 30 pixels beyond the right edge, so it is sent as it is and
    // not converted from the canvas.
    const CPoint outside(client.right + 30, client.top + 10);
    struct Case {
        const char* way;
        std::function<void()> leave;
    };
    // Four ways out of the wait: a command, a move outside, a press outside, and loss of the mouse
    // capture. Windows reports the last to the window by a message, so the view must also cope
    // with a capture it did not give up itself.
    const Case cases[] = {
        {"Esc", [&] { frame->SendMessage(WM_COMMAND, 32906, 0); }},
        {"pointer off the canvas", [&] { Send(WM_MOUSEMOVE, outside); }},
        // The view holds the mouse: a press on a menu reaches it at a point off its window.
        {"click off the canvas",
         [&] { view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(outside.x, outside.y)); }},
        {"a menu takes the mouse", [&] { ::ReleaseCapture(); }},
    };
    // Runs the four ways for both two-step tools. The same state must follow whichever way was
    // used: no drag, no capture, a cancelled message and no new object.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        for (const UINT tool : {33021u, 33024u}) {
            Choose(tool);
            const size_t before = Count();
            Drag(CPoint(100, 100), CPoint(200, 180));
            // Without a waiting inner step there is nothing to leave, so the test stops here if
            // the drag did not reach it.
            ASSERT_EQ(view->Drag().dragging, 1);
            // Find returns -1 when the text is missing. The pane's text is added to the message so
            // that a failure shows what was there.
            EXPECT_NE(panes.panes[0].Find(u"click to finish"), -1) << panes.panes[0].ToUtf8();
            c.leave();
            EXPECT_EQ(view->Drag().dragging, 0);
            // A capture kept after the cancel would go on sending the mouse to the view, and menus
            // and other windows would not get their clicks.
            EXPECT_EQ(view->GetCapture(), nullptr);
            EXPECT_NE(panes.panes[0].Find(u"cancelled"), -1) << panes.panes[0].ToUtf8();
            // The next press begins a new outer shape; nothing was made.
            Hover(CPoint(130, 140));
            // If the wait had survived, this click would have finished the inner shape and added
            // an object. An unchanged count shows that it began a new outer shape, which has no
            // size.
            Click(CPoint(130, 140));
            EXPECT_EQ(Count(), before);
            // Leaving the inner step does not leave the tool: 33021 must still be in mode 30 and
            // 33024 in mode 31.
            EXPECT_EQ(view->ToolMode(), tool == 33021u ? 30 : 31);
            view->ResetTool();
        }
    }
}

TEST_F(ToolsTest, TheLensToolsGiveTheirObjectsTheirKindsAndMagnifications)
{
    struct Case {
        int mode;
        int dropType;
        double magnification;
        const char16_t* name;
    };
    // The two tools differ in kind, name and magnification but share the angle 45 and the
    // intensity 200, which are checked in the loop as fixed values.
    const Case cases[] = {{34, EFF_SPARKLE, 1.5, u"Sparkle"}, {35, EFF_LENSFLARE, 2.0, u"Lens Flare"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ViewTestAccess(*view).SetToolMode(c.mode);
        Drag(CPoint(100, 100), CPoint(200, 200));
        EXPECT_EQ(Last()->DropType, c.dropType);
        EXPECT_DOUBLE_EQ(Last()->DropWidthD, c.magnification);
        EXPECT_EQ(Last()->ObjectName, CString(c.name));
        EXPECT_EQ(Last()->DropAngle, 45);
        EXPECT_EQ(Last()->DropIntensity, 200);
    }
    // This mode is tested apart from the table because it is known by its kind and an offset of 1
    // rather than by a magnification.
    ViewTestAccess(*view).SetToolMode(36);
    Drag(CPoint(100, 100), CPoint(200, 200));
    EXPECT_EQ(Last()->DropType, EFF_XRAY);
    EXPECT_EQ(Last()->DropOffset, 1);
}

TEST_F(ToolsTest, TheArrowLineTakesThreeClicksOrEndsStraightOnADoubleClick)
{
    Choose(32855);
    const size_t before = Count();
    Click(CPoint(100, 100));
    Click(CPoint(200, 150));
    // Two points are not enough, so nothing may be in the document until the third click.
    EXPECT_EQ(Count(), before);
    Click(CPoint(300, 300));
    EXPECT_EQ(Count(), before + 1);
    EXPECT_EQ(view->ToolMode(), 0);

    Choose(32855);
    Click(CPoint(100, 100));
    Click(CPoint(250, 100));
    DoubleClick(CPoint(250, 100));
    // The double click fills the third point with a copy of the second, (250, 100), which leaves
    // no bend. The points can still be read after the tool has finished.
    EXPECT_EQ(view->Drag().linePoints[2], view->Drag().linePoints[1]);
    // Counts from the same start as the first half, so 2 stands for one object from the three
    // clicks and one from the double click.
    EXPECT_EQ(Count(), before + 2);
    EXPECT_EQ(view->ToolMode(), 0);
}

// ---- path tools --------------------------------------------------------------------------

TEST_F(ToolsTest, ACurveClosesOnAPressWithinThreeUnitsOfItsStart)
{
    struct Case {
        CPoint last;
        bool closes;
    };
    // The three-unit limit works on each axis by itself. (103, 103) closes although it is about
    // 4.2 away in a straight line, while (104, 100) does not close at a distance of 4.
    const Case cases[] = {{{103, 103}, true}, {{97, 97}, true}, {{104, 100}, false}, {{100, 96}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last.x * 1000 + c.last.y);
        Choose(32795);
        const size_t before = Count();
        Click(CPoint(100, 100));
        Click(CPoint(200, 100));
        Click(CPoint(200, 200));
        Hover(c.last);
        Click(c.last);
        EXPECT_EQ(Count(), before + (c.closes ? 1 : 0));
        // A press that misses the start adds another point, so the tool stays in mode 8 with the
        // path unfinished.
        EXPECT_EQ(view->ToolMode(), c.closes ? 0 : 8);
        // A missed close leaves a path still being drawn, so it is cancelled before the next pass
        // begins its own.
        if (c.closes)
            EXPECT_TRUE(Last()->IsClosedShape());
        else
            view->CancelTool();
    }
}

TEST_F(ToolsTest, ADoubleClickEndsAnOpenCurve)
{
    Choose(32795);
    const size_t before = Count();
    Click(CPoint(100, 100));
    Click(CPoint(200, 100));
    Click(CPoint(250, 200));
    // Repeats the point of the last click, as a real double click does. It is far from (100, 100),
    // so the path ends open and the closing rule plays no part.
    DoubleClick(CPoint(250, 200));
    ASSERT_EQ(Count(), before + 1);
    EXPECT_FALSE(Last()->IsClosedShape());
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(ToolsTest, ThePolylineRepeatsTheLastRubberPoint)
{
    // Shift holds the rubber point level with the last one; the press takes
    // the rubber point, not its own.
    Choose(33025);
    Click(CPoint(100, 100));
    // The pointer is at (150, 120), but Shift puts the rubber point at y 100, the height of the
    // first point.
    Hover(CPoint(150, 120), MK_SHIFT);
    Click(CPoint(150, 120), MK_SHIFT);
    EXPECT_EQ(StrokeTail(), CPoint(150, 100));
    // Nothing moves between these clicks, so the rubber point is still (150, 100) and the press
    // stores that position once more.
    Click(CPoint(150, 120), MK_SHIFT);
    EXPECT_EQ(StrokeTail(), CPoint(150, 100));
    // The tail looks the same whether the press was stored or ignored. The count tells the two
    // apart.
    EXPECT_EQ(view->Drag().strokePoints.GetCount(), 9);
}

TEST_F(ToolsTest, APencilStrokeReleasedNearItsStartIsClosedEvenWithTwoPoints)
{
    struct Case {
        CPoint release;
        bool closed;
    };
    // The first release is 2 and 1 units from the start and closes the stroke. The second is 4
    // units away on one axis, which is already too far.
    const Case cases[] = {{{102, 101}, true}, {{104, 100}, false}, {{300, 200}, false}};
    Choose(32799);
    const size_t first = Count();
    // A press and a release with no move between them must still make one object.
    Press(CPoint(300, 300));
    Release(CPoint(302, 301));
    EXPECT_EQ(Count(), first + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release.x);
        Choose(32799);
        const size_t before = Count();
        Press(CPoint(100, 100));
        Move(CPoint(160, 180));
        Release(c.release);
        ASSERT_EQ(Count(), before + 1);
        EXPECT_EQ(Last()->IsClosedShape(), c.closed);
        // Unlike the box tools, the pencil stays chosen, so the user can draw stroke after stroke.
        EXPECT_EQ(view->ToolMode(), 14);
    }
}

TEST_F(ToolsTest, ThePencilsNearStartMarkWaitsForMoreThanFivePoints)
{
    ViewTestAccess(*view).SetToolMode(14);
    Press(CPoint(100, 100));
    Move(CPoint(101, 101));
    // The pointer is one unit from the start, yet the mark is off because the stroke has hardly
    // begun. Without that wait the mark would show at the start of every stroke.
    EXPECT_EQ(view->Drag().nodeState, 0);
    // With the press and the first move these four make six points, and the last one is back
    // beside the start, so both conditions for the mark are met.
    for (const CPoint p : {CPoint(150, 100), CPoint(150, 150), CPoint(100, 150), CPoint(101, 102)})
        Move(p);
    EXPECT_EQ(view->Drag().nodeState, 1);
    Release(CPoint(101, 102));
}

TEST_F(ToolsTest, AddingAPointDragsItAndHandsOverToTheShapeTool)
{
    CDrawObject* square = Add(Shape(100, 100, 100, 100, 0x3060C0));
    view->SetCurrentObject(square);
    Choose(32787);
    const int nodes = square->GetBezierPointCount();
    const size_t snapshots = Snapshots();
    // Presses halfway along the top edge, at the height of node 0, so the point lands on the
    // outline between two corners, and pulls it up to y 60.
    Drag(CPoint(150, square->GetNodePoint(0).y), CPoint(150, 60));
    // Checks growth and not an exact number, so the test does not depend on how many entries one
    // added point takes.
    EXPECT_GT(square->GetBezierPointCount(), nodes);
    EXPECT_EQ(view->ToolMode(), 5);
    // Adding the point and dragging it count as one step: a single snapshot covers both, though
    // the tool changes on the way.
    EXPECT_EQ(Snapshots(), snapshots + 1);
}

TEST_F(ToolsTest, TheShapeToolSelectsTheDraggedNodeWithShiftAndAddPointWithout)
{
    // Collects the index of every entry with the flag, so the comparison below also fails when an
    // extra node is marked.
    const auto selectedNodes = [](const CDrawObject& o) {
        std::vector<int> marked;
        for (int i = 0; i < o.Bezier.GetCount(); ++i)
            if (o.Bezier.GetItem(i)->Flag & CDrawObject::kSelectedNodeFlag)
                marked.push_back(i);
        return marked;
    };
    struct Case {
        int mode;
        UINT keys;
        bool selected;
    };
    // Shift has opposite meanings in the two modes. In mode 5 it makes the drag select the node,
    // and in mode 7 it prevents that.
    const Case cases[] = {{5, MK_SHIFT, true}, {5, 0, false}, {7, 0, true}, {7, MK_SHIFT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + (c.keys ? 1 : 0));
        // Each pass needs an untouched square without marks. The old one goes with the list, so
        // the pointer and the view's current object are set again right after this.
        doc->Objects.clear();
        CDrawObject* square = Add(Shape(100, 100, 100, 100, 0x3060C0));
        ASSERT_TRUE(square->IsBezier());
        view->SetCurrentObject(square);
        ViewTestAccess(*view).SetToolMode(c.mode);
        // The shape tool grabs a corner; add point inserts one on the top edge.
        const CPoint from = c.mode == 5 ? square->GetNodePoint(0) : CPoint(150, square->GetNodePoint(0).y);
        Press(from, c.keys);
        // The node index is known only after the press has hit something. A negative one would be
        // no use as the expected value below.
        ASSERT_GE(view->Drag().hitNode, 0);
        // Kept in a local before the release, so the expected value does not depend on what the
        // end of the drag does to the state.
        const int node = view->Drag().hitNode;
        Move(from + CPoint(7, -9), c.keys);
        Release(from + CPoint(7, -9), c.keys);
        EXPECT_EQ(selectedNodes(*square), c.selected ? std::vector<int>{node} : std::vector<int>{});
    }
}

TEST_F(ToolsTest, TwentyUnitsOfDragTurnA3DBallsLightOneRadian)
{
    CDrawObject* ball = Add(Shape(100, 100, 100, 100, 0x3060C0));
    ball->BevelType = BEVEL_3DBALL;
    // The light starts straight along the third axis, so a turn about one axis gives a plain sine
    // and cosine.
    ball->LightDirection[0] = 0;
    ball->LightDirection[1] = 0;
    ball->LightDirection[2] = 1;
    view->SetCurrentObject(ball);
    ViewTestAccess(*view).SetToolMode(5);
    // 20 units to the right is one radian: (0, 0, 1) becomes (sin 1, 0, cos 1), about (0.84, 0,
    // 0.54). The second part stays 0 because the drag is level.
    Drag(CPoint(150, 150), CPoint(170, 150));
    EXPECT_NEAR(ball->LightDirection[0], std::sin(1.0), 1e-9);
    EXPECT_NEAR(ball->LightDirection[1], 0.0, 1e-9);
    EXPECT_NEAR(ball->LightDirection[2], std::cos(1.0), 1e-9);
}

// ---- transform tools and editors ---------------------------------------------------------

TEST_F(ToolsTest, TheDialAndDistanceMappings)
{
    const CPoint c(100, 100);
    struct Dial {
        CPoint p;
        double most;
        int offset;
        int range;
        double value;
    };
    // The angle runs from 0 at the left through the bottom and 180 at the right to 270 at the top.
    // The offset is taken off first: at the right with offset 90 and range 90, 180 - 90 = 90 is
    // the full range and gives 90.
    const Dial dials[] = {
        {{100, 0}, 360, 0, 360, 270}, {{200, 100}, 360, 0, 360, 180}, {{100, 200}, 360, 0, 360, 89},
        {{0, 100}, 360, 0, 360, 0},   {{200, 100}, 90, 90, 90, 90},   {{0, 100}, 90, 135, 90, 0},
        // Past the range the value goes to the nearer end.
        {{200, 100}, 90, 0, 90, 90},  {{100, 0}, 90, 0, 90, 0},
    };
    // The last two rows show the nearer end. 180 is 90 past the range but 180 short of a full
    // turn, so it gives 90; 270 is 180 past and only 90 short, so it gives 0.
    for (const Dial& d : dials)
        EXPECT_DOUBLE_EQ(CVistrelView::AngleToValue(c, d.p, d.most, d.offset, d.range), d.value)
            << d.p.x << "," << d.p.y << " offset " << d.offset;

    struct Distance {
        CPoint p;
        double value;
    };
    // Vertical only: offset 10, scale 40, most 255.
    const Distance distances[] = {{{100, 50}, 255.0}, {{100, 70}, 127.5}, {{100, 95}, 0.0}, {{100, 150}, 0.0}};
    // Traces as (distance up - 10) / 40 * 255. At y 70 that is (30 - 10) / 40 = 0.5, hence 127.5.
    // At y 95 the distance 5 lies within the offset and gives 0, and a point below the centre
    // gives 0 as well.
    for (const Distance& d : distances)
        EXPECT_DOUBLE_EQ(CVistrelView::DistanceToValue(c, d.p, 255, 0, 0, 10, 40), d.value) << d.p.y;
    // With both scales set the two parts combine as a length: 15 / 30 = 0.5 and 20 / 40 = 0.5 give
    // the square root of 0.5, times 200, about 141.4.
    EXPECT_DOUBLE_EQ(CVistrelView::DistanceToValue(c, CPoint(85, 80), 200, 0, 30, 0, 40), std::sqrt(2.0) * 100);
}

TEST_F(ToolsTest, TheSqueezeSliderStopsShortOfNothingAndOfEverything)
{
    struct Case {
        int x;
        double amount;
    };
    // The amount is the distance from the left end divided by 200, held between 0.02 and 0.48. 50
    // gives 0.25, while 100 would give 0.5 and is cut to 0.48.
    const Case cases[] = {{-40, 0.02}, {0, 0.02}, {50, 0.25}, {100, 0.48}, {160, 0.48}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(SqueezeEditor::AmountAt(300 + c.x, 300), c.amount) << c.x;

    CDrawObject* object = Add(Shape(100, 100, 100, 100, 0x3060C0));
    object->SliceRect[0] = object->SliceRect[1] = 0.25;
    object->SliceRect[2] = object->SliceRect[3] = 0.75;
    object->SliceScale = 0.2;
    view->SetCurrentObject(object);
    Choose(33190);
    Paint();
    // Read after a paint, so that the rectangle matches the object's present state and the press
    // lands on the knob.
    const CPoint knob = view->Drag().handleRects[6].CenterPoint();
    Drag(knob, CPoint(knob.x + 400, knob.y));
    EXPECT_DOUBLE_EQ(object->SliceScale, 0.48);
    Paint();
    // The knob has moved with the amount, so its centre is read again after the second paint. The
    // target is far left of the object and must stop at the lower limit.
    Drag(view->Drag().handleRects[6].CenterPoint(), CPoint(object->GetOuterRect().left - 300, knob.y));
    EXPECT_DOUBLE_EQ(object->SliceScale, 0.02);
}

TEST_F(ToolsTest, ACropEdgeDraggedPastTheOppositeOneSwapsAtTheRelease)
{
    CDrawObject* object = Add(Shape(100, 100, 200, 100, 0x3060C0));
    object->BitmapCrop[0] = 0.1;
    object->BitmapCrop[1] = 0.1;
    object->BitmapCrop[2] = 0.5;
    object->BitmapCrop[3] = 0.9;
    view->SetCurrentObject(object);
    Choose(33185);
    Paint();
    const CPoint left = view->Drag().handleRects[1].CenterPoint();
    const size_t snapshots = Snapshots();
    Press(left);
    // Three quarters of the width is beyond the right edge at 0.5, so the left edge passes it.
    Move(CPoint(object->GetOuterRect().left + object->GetOuterRect().Width() * 3 / 4, left.y));
    // During the drag the edges may be out of order. Code that reads the crop before the release
    // cannot count on the left one being smaller.
    EXPECT_GT(object->BitmapCrop[0], object->BitmapCrop[2]);
    Release(CPoint(object->GetOuterRect().left + object->GetOuterRect().Width() * 3 / 4, left.y));
    EXPECT_NEAR(object->BitmapCrop[0], 0.5, 1e-9);
    // The edge that was dragged becomes the right one. Its position comes from a whole pixel,
    // hence the wide tolerance, while the other edge only changed places and must be exactly 0.5.
    EXPECT_NEAR(object->BitmapCrop[2], 0.75, 0.01);
    EXPECT_EQ(Snapshots(), snapshots + 1);
    EXPECT_EQ(view->ToolMode(), 39);
}

TEST_F(ToolsTest, RotatingOneObjectLeavesNoCurrentObjectAndKeepsTheTool)
{
    CDrawObject* object = Add(Shape(100, 100, 100, 60, 0x3060C0));
    Choose(32792);
    const size_t snapshots = Snapshots();
    const CPoint c = object->GetCenter();
    // From 20 units above the centre to 20 units left of it is a quarter turn against the clock on
    // the screen, which counts as plus 90.
    Press(CPoint(c.x, c.y - 20));
    Move(CPoint(c.x - 20, c.y));
    // The cast is unchecked and holds only while the rotate tool is the chosen one. The angle is
    // read before the release, while the turn is still going on.
    EXPECT_EQ(static_cast<RotateTool&>(view->CurrentTool()).Angle(), 90);
    Release(CPoint(c.x - 20, c.y));
    EXPECT_EQ(view->CurrentObject(), nullptr);
    EXPECT_EQ(view->ToolMode(), 9);
    EXPECT_EQ(Snapshots(), snapshots + 1);
}

TEST_F(ToolsTest, ARejectedPerspectiveIsPutBackYetSnapshotted)
{
    CDrawObject* object = Add(Shape(100, 100, 200, 200, 0x3060C0));
    // The perspective tool is enabled for pictures and packages.
    const BYTE block[4] = {1, 2, 3, 4};
    object->SetPackageData(block, sizeof block);
    const float unit[8] = {0, 1, 0, 1, 0, 0, 1, 1};
    std::copy(std::begin(unit), std::end(unit), object->PerspectiveCorners);
    view->SetCurrentObject(object);
    Choose(32997);
    // Stops here if the command was refused, since the drag below would then work on another
    // tool's handles.
    ASSERT_EQ(view->ToolMode(), 29);
    Paint();
    const size_t snapshots = Snapshots();
    // The top-left corner dragged past the bottom-right one turns the picture over.
    Drag(view->Drag().handleRects[1].CenterPoint(), CPoint(295, 295));
    // The corners must come back as the same values, not merely close ones, so they are compared
    // exactly.
    EXPECT_TRUE(std::equal(std::begin(unit), std::end(unit), object->PerspectiveCorners));
    // The snapshot is expected even though the corners end as they began, so an undo after a
    // rejected drag has a step that shows no change.
    EXPECT_EQ(Snapshots(), snapshots + 1);
}

TEST_F(ToolsTest, AFlareDraggedByItsSizeHandleStaysAtLeastEightyWide)
{
    ViewTestAccess(*view).SetToolMode(35);
    Drag(CPoint(100, 100), CPoint(300, 300));
    CDrawObject* flare = Last();
    ViewTestAccess(*view).SetToolMode(0);
    Paint();
    // An empty rectangle would mean that the handle was not laid out, and the drag would then
    // start at a meaningless point.
    ASSERT_FALSE(view->Drag().handleRects[8].IsRectEmpty());
    // Pulls the handle to 5 units from the centre, which would leave almost nothing of a flare 200
    // wide without the lower limit.
    Drag(view->Drag().handleRects[8].CenterPoint(), flare->GetOuterRect().CenterPoint() + CPoint(5, 5));
    EXPECT_GE(flare->GetOuterRect().Width(), 80);
    EXPECT_GE(flare->GetOuterRect().Height(), 80);
}

TEST_F(ToolsTest, ALightDragOnASelectionGivesEveryObjectTheFirstOnesLights)
{
    CDrawObject* a = Add(Shape(100, 100, 200, 200, 0x3060C0));
    CDrawObject* b = Add(Shape(350, 100, 150, 150, 0x3060C0));
    a->Lights.lights.push_back(CSurfaceLightItem());
    b->Lights.lights.push_back(CSurfaceLightItem());
    // Makes the two light lists differ before the drag. Otherwise the equality check at the end
    // would pass without anything being copied.
    b->Lights.lights[0].x = 0.9;
    view->SetCurrentObject(nullptr);
    view->SelectObjects({a, b});
    ViewTestAccess(*view).SetToolMode(27);
    ViewTestAccess(*view).SetLightIndex(0);
    Paint();
    ASSERT_FALSE(view->Drag().handleRects[1].IsRectEmpty());
    const size_t snapshots = Snapshots();
    const CPoint grab = view->Drag().handleRects[1].CenterPoint();
    // On a box of 200 by 200 the drag adds 20 / 200 = 0.1 and 10 / 200 = 0.05, which fits the
    // expected 0.6 and 0.55 from a start at 0.5.
    Drag(grab, grab + CPoint(20, 10));
    // The light's target moved by the drag on the first object, and the other follows it.
    EXPECT_NEAR(a->Lights.lights[0].x, 0.6, 0.01);
    EXPECT_NEAR(a->Lights.lights[0].y, 0.55, 0.01);
    EXPECT_TRUE(b->Lights.IsEqual(&a->Lights));
    // The drag changes two objects but takes one snapshot, so a single undo covers both.
    EXPECT_EQ(Snapshots(), snapshots + 1);
}

TEST_F(ToolsTest, TextureHandlesTurnAndSizeTheTextureShiftForAngleOnlyCtrlForSizeOnly)
{
    // A gradient-textured shape without a bitmap: the layer option is off.
    CDrawObject* object = Add(Shape(100, 100, 200, 200, 0x3060C0));
    object->sTextureName = u"Linear Gradient.tmb";
    ASSERT_NE(object->GetGradientTextureKind(), 0);
    struct Case {
        UINT keys;
        bool turns, sizes;
    };
    const Case cases[] = {{0, true, true}, {MK_SHIFT, true, false}, {MK_CONTROL, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The values are put back in each pass, because the expected results are absolute and the
        // first pass leaves the texture turned and resized.
        object->TextureShiftX = object->TextureShiftY = 0;
        object->TextureScaleX = object->TextureScaleY = 0.5;
        object->TextureAngleX = object->TextureAngleY = 0;
        view->SetCurrentObject(object);
        Choose(32798);
        ASSERT_EQ(view->ToolMode(), 13);
        Paint();
        // Handle 2 sits 50 units below the origin at angle 0 and size 0.5.
        const CPoint origin = object->GetRedrawRect().CenterPoint();
        // 50 units at size 0.5 means that 100 units stand for size 1, which is why a drag to 80
        // units gives 0.8.
        EXPECT_EQ(view->Drag().handleRects[2].CenterPoint(), origin + CPoint(0, 50));
        const size_t snapshots = Snapshots();
        // To 80 units right of the origin: angle 90, size 0.8.
        Drag(view->Drag().handleRects[2].CenterPoint(), origin + CPoint(80, 0), c.keys);
        // The handle goes from below the origin to its right, a quarter turn. The two angles take
        // it with opposite signs, 90 and -90.
        EXPECT_DOUBLE_EQ(object->TextureAngleX, c.turns ? 90.0 : 0.0);
        EXPECT_DOUBLE_EQ(object->TextureAngleY, c.turns ? -90.0 : 0.0);
        EXPECT_DOUBLE_EQ(object->TextureScaleX, c.sizes ? 0.8 : 0.5);
        EXPECT_DOUBLE_EQ(object->TextureScaleY, c.sizes ? 0.8 : 0.5);
        EXPECT_EQ(Snapshots(), snapshots + 1);
        EXPECT_EQ(view->ToolMode(), 13);
    }
    // The origin handle moves the texture offset by the drag.
    Paint();
    // The last pass left the offset at 0, so after this drag the offset equals the drag itself.
    const CPoint origin = view->Drag().handleRects[1].CenterPoint();
    Drag(origin, origin + CPoint(-12, 30));
    EXPECT_EQ(object->TextureShiftX, -12);
    EXPECT_EQ(object->TextureShiftY, 30);
}

TEST_F(ToolsTest, PlaceInsideDrawsTheObjectIntoTheOneItIsDroppedOnAndReturnsToTheSelector)
{
    CDrawObject* target = Add(Shape(300, 100, 150, 150, 0x3060C0));
    CDrawObject* source = Add(Shape(60, 100, 80, 80, 0x2020E0));
    struct Case {
        CPoint release;
        bool placed;
    };
    // Released on nothing, then on the target.
    const Case cases[] = {{CPoint(200, 350), false}, {CPoint(370, 170), true}};
    // The order matters. The miss comes first and must leave the source where it was, because the
    // second pass presses at the same point, (100, 140), to pick it up again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        view->SetCurrentObject(nullptr);
        view->ClearSelection();
        Choose(33144);
        ASSERT_EQ(view->ToolMode(), 38);
        EXPECT_EQ(panes.panes[0], CString(u"Move Bitmap inside object"));
        const size_t snapshots = Snapshots();
        Press(CPoint(100, 140));
        EXPECT_EQ(view->CurrentObject(), source);
        Move(c.release);
        // The target is known while the pointer is over it, before the release, and must be
        // cleared afterwards so that no pointer to the object stays behind.
        EXPECT_EQ(view->Drag().placeTarget, c.placed ? target : nullptr);
        Release(c.release);
        EXPECT_EQ(target->HasPaintLayer(), c.placed);
        // After a hit the current object changes from the dragged one to the one that received it.
        // After a miss it stays the source.
        EXPECT_EQ(view->CurrentObject(), c.placed ? target : source);
        EXPECT_EQ(Snapshots(), snapshots + (c.placed ? 1 : 0));
        EXPECT_EQ(view->ToolMode(), 0);
        EXPECT_EQ(view->Drag().placeTarget, nullptr);
    }
    // Placing copies the picture and does not use up the source, which is still in the document
    // beside the target.
    EXPECT_EQ(doc->Objects.size(), 2u);
}

TEST_F(ToolsTest, ADoubleClickInAnEditingToolPicksTheObjectAndReturnsToTheSelector)
{
    CDrawObject* object = Add(Shape(100, 100, 100, 100, 0x3060C0));
    for (const int mode : {5, 7, 9, 13, 15, 27, 28, 29, 39, 40}) {
        SCOPED_TRACE(mode);
        // Cleared in each pass, so the current object found below can only come from the double
        // click.
        view->SetCurrentObject(nullptr);
        ViewTestAccess(*view).SetToolMode(mode);
        DoubleClick(CPoint(150, 150));
        EXPECT_EQ(view->CurrentObject(), object);
        EXPECT_EQ(view->ToolMode(), 0);
    }
}

// ---- paint tools, wheel and small commands -----------------------------------------------

TEST_F(ToolsTest, TheLineWidthOfAnOpenPathStaysWithinOneAndSixty)
{
    ViewTestAccess(*view).SetToolMode(8);
    Click(CPoint(100, 100));
    Click(CPoint(200, 150));
    DoubleClick(CPoint(300, 100));
    CDrawObject* line = view->CurrentObject();
    ASSERT_NE(line, nullptr);
    // The width limits tested here are those of an open path, so a closed one would make the rest
    // pointless.
    ASSERT_FALSE(line->IsClosedShape());
    struct Case {
        int from;
        UINT command;
        int to;
    };
    // 33140 narrows and 33141 widens, by one unit. At 1 and at 60 the command still runs but
    // leaves the width as it is.
    const Case cases[] = {{2, 33140, 1}, {1, 33140, 1}, {59, 33141, 60}, {60, 33141, 60}, {6, 33141, 7}};
    for (const Case& c : cases) {
        line->SetOpenLineSize(c.from);
        Choose(c.command);
        EXPECT_EQ(line->GetOpenLineSize(), c.to) << c.from;
        // The width for new shapes follows the line's width, also when the limit kept it from
        // changing.
        EXPECT_EQ(ViewTestAccess(*view).NewShapeWidth(), c.to);
    }
    line->SetOpenLineSize(10);
    // 120 is one notch in Windows, and its sign gives the direction. The width is read after the
    // messages have been pumped, so that the wheel has been handled by then.
    VsTestWheel(view->m_hWnd, Client(CPoint(200, 200)), 120);
    VsTestPumpMessages();
    EXPECT_EQ(line->GetOpenLineSize(), 11);
    VsTestWheel(view->m_hWnd, Client(CPoint(200, 200)), -120);
    VsTestPumpMessages();
    EXPECT_EQ(line->GetOpenLineSize(), 10);
}

TEST_F(ToolsTest, AWheelNotchStepsTheTextSizeWithinTenAndAHundred)
{
    struct Case {
        double size;
        int delta;
        double stepped;
    };
    // The lower limit acts on the way down only. From 5 a notch down gives 10, but a notch up
    // gives 6 and not 10. Fractions are cut at the limits too: 99.5 + 1 gives 100, and 10.5 - 1
    // gives 10.
    const Case cases[] = {{5, -120, 10}, {5, 120, 6}, {100, 120, 100}, {99.5, 120, 100}, {10.5, -120, 10}, {30, -120, 29}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CVistrelView::SteppedTextSize(c.size, c.delta), c.stepped) << c.size;
}

TEST_F(ToolsTest, CapturePercentagesStepByTwoOrByTenWithCtrlWithinTenAndAHundred)
{
    doc->EditMode = 0;
    doc->CaptureResize = 1;
    // Sets up one step that is a percentage, one that is switched on but is a size, and one that
    // is off, so only ResizePercent may change.
    doc->ResizeType = 0;
    doc->Resize2On = 1;
    doc->Resize2Type = 1;  // a size, not a percentage: left alone
    doc->Resize3On = 0;
    struct Case {
        int from;
        int delta;
        bool control;
        int to;
    };
    // A step past a limit stops at it: 11 - 2 and 15 - 10 both give 10, and 99 + 2 and 95 + 10
    // both give 100.
    const Case cases[] = {{50, 120, false, 52}, {50, -120, true, 40}, {11, -120, false, 10},
                          {99, 120, false, 100}, {95, 120, true, 100}, {15, -120, true, 10}};
    for (const Case& c : cases) {
        doc->ResizePercent = c.from;
        // 33 is well inside the limits, so a wrongly applied step of 2 or 10 would show and not be
        // hidden by a limit.
        doc->Resize2Percent = 33;
        view->StepCapturePercentages(c.delta, c.control);
        EXPECT_EQ(doc->ResizePercent, c.to) << c.from;
        EXPECT_EQ(doc->Resize2Percent, 33);
    }
}

TEST_F(ToolsTest, TheLensKindCommandsSetTheKindOfTheCurrentObject)
{
    CDrawObject* lens = Add(Shape(100, 100, 100, 100, 0x3060C0));
    view->SetCurrentObject(lens);
    struct Case {
        UINT command;
        int kind;
    };
    const Case cases[] = {{33319, EFF_MAGNIF},     {33320, EFF_MAGNIFCON},     {33321, EFF_MAGNIFREV},
                          {33322, EFF_RIPPLE},     {33323, EFF_MINIFYING},     {33324, EFF_SPECIALLENS},
                          {33325, EFF_BORDERLENS}, {33326, EFF_BORDERLENSREV}, {33327, EFF_DEFOCUS},
                          {33328, EFF_LENSFLARE},  {33329, EFF_SPARKLE}};
    // The commands run one after another on the same object, so each must replace the kind that
    // the one before it set.
    for (const Case& c : cases) {
        Choose(c.command);
        EXPECT_EQ(lens->DropType, c.kind) << c.command;
    }
}

// ---- tool commands -------------------------------------------------------------------------

TEST_F(ToolsTest, EveryToolCommandEntersItsModeThroughTheFrame)
{
    // A package with a gradient texture: every tool's command is enabled for it.
    CDrawObject* shape = Add(Shape(100, 100, 100, 100, 0x3060C0));
    shape->sTextureName = u"Linear Gradient.tmb";
    const BYTE block[4] = {1, 2, 3, 4};
    shape->SetPackageData(block, sizeof block);
    int count = 0;
    // The table is walked whole, with its length coming back through count, so a row added to it
    // is tested here without a change to this test.
    const ToolCommandRow* rows = ToolCommandRows(count);
    for (int n = 0; n < count; ++n) {
        const ToolCommandRow& row = rows[n];
        SCOPED_TRACE(row.id);
        // Rows with TOOL_NO_CURRENT clear the current object, and some commands are refused
        // without one, so it is put back before every row.
        view->SetCurrentObject(doc->Objects.front().get());
        ViewTestAccess(*view).SetToolMode(5);
        ViewTestAccess(*view).SetToolStep(1);
        Choose(row.id);
        // Rows with TOOL_KEEP_MODE must leave the view in mode 5, where the pass began. The others
        // must reach the mode named in their own row.
        EXPECT_EQ(view->ToolMode(), (row.effects & TOOL_KEEP_MODE) ? 5 : row.mode);
        if (row.effects & TOOL_NO_CURRENT) {
            EXPECT_EQ(view->CurrentObject(), nullptr);
        }
        // A row without a status text makes no promise about the pane, so the pane is not checked
        // for it.
        if (row.status) {
            EXPECT_EQ(panes.panes[0], CString(row.status));
        }
    }
    // Perspective needs an object to work on.
    view->SetCurrentObject(nullptr);
    ViewTestAccess(*view).SetToolMode(0);
    Choose(32997);
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(ToolsTest, EveryToolModeButThoseWithoutMouseWorkHasItsHandlers)
{
    const ToolBox tools(*view);
    // Starts after the selector, mode 0, and follows kToolModeCount, so a new mode must either
    // handle a press or be added to the exceptions here.
    for (int mode = 1; mode < kToolModeCount; ++mode) {
        if (mode == 16 || mode == 19 || mode == 20 || mode == 24 || mode == 25 || mode == 26 || mode == 37)
            continue;
        EXPECT_TRUE(tools.ForMode(mode).Handles(ToolEvent::Press)) << mode;
    }
}

TEST_F(ToolsTest, ATwoStepToolWaitsForItsInnerShapeUntilItsCancelEndsTheWait)
{
    for (const int mode : {30, 31}) {
        SCOPED_TRACE(mode);
        ViewTestAccess(*view).SetToolMode(mode);
        CanvasTool& tool = view->CurrentTool();
        const size_t objects = doc->Objects.size();
        // The result of Cancel tells whether there was a step to end. It is false before the outer
        // drag and again after a first cancel, so calling it twice does no harm.
        EXPECT_FALSE(tool.Cancel());
        Drag(CPoint(100, 100), CPoint(200, 180));
        // One finished outer shape is recorded as a count of 1 with the drag state still set, and
        // Cancel has to clear both.
        EXPECT_EQ(view->Drag().linePointCount, 1);
        EXPECT_EQ(view->Drag().dragging, 1);
        EXPECT_TRUE(tool.Cancel());
        EXPECT_EQ(view->Drag().linePointCount, 0);
        EXPECT_EQ(view->Drag().dragging, 0);
        EXPECT_FALSE(tool.Cancel());
        // The tool stays chosen for a new outer drag, and nothing was made.
        EXPECT_EQ(view->ToolMode(), mode);
        EXPECT_EQ(doc->Objects.size(), objects);
    }
}

// The squeeze and crop editors driven directly, press, move and release,
// on an object of the view's document.
class RectHandleEditorTest : public viewtest::ViewFixture {};

TEST_F(RectHandleEditorTest, EachHandleMovesItsEdgeAndTheReleaseLeavesThemInOrder)
{
    struct Case {
        bool squeeze;
        int handle;
        // The pointer's release point as fractions of the outer box.
        double toX, toY;
        double quad[4];
    };
    // Both start at 0.25, 0.25 to 0.75, 0.75.
    const Case cases[] = {
        {true, 1, 0.1, 0.5, {0.1, 0.25, 0.75, 0.75}},
        {true, 4, 0.5, 0.9, {0.25, 0.25, 0.75, 0.9}},
        // The right edge dragged past the left one: the two swap.
        {true, 3, 0.1, 0.5, {0.1, 0.25, 0.25, 0.75}},
        // The centre keeps the size and stays inside the box.
        {true, 5, 0.95, 0.5, {0.5, 0.25, 1.0, 0.75}},
        {false, 2, 0.5, 0.3, {0.25, 0.3, 0.75, 0.75}},
        {false, 1, 0.9, 0.5, {0.75, 0.25, 0.9, 0.75}},
        // Beyond the box the edge stops at it.
        {false, 4, 0.5, 1.5, {0.25, 0.25, 0.75, 1.0}},
    };
    // The expected edges are those after the release. For the centre handle taken to 0.95, a width
    // of 0.5 would reach 1.2, so the box is pushed back to 0.5 and 1.0. For the crop's left edge
    // taken to 0.9, the swap leaves 0.75 and 0.9.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.squeeze ? "squeeze " : "crop ") << c.handle);
        doc->Objects.clear();
        CDrawObject* object = Add(Shape(100, 100, 200, 100, 0x3060C0));
        // Points into the object, so it shows the editor's changes directly and is valid only
        // until the list is cleared in the next pass.
        double* quad = c.squeeze ? object->SliceRect : object->BitmapCrop;
        quad[0] = quad[1] = 0.25;
        quad[2] = quad[3] = 0.75;
        view->SetCurrentObject(object);
        std::unique_ptr<RectHandleEditor> editor;
        if (c.squeeze)
            editor = std::make_unique<SqueezeEditor>(*view, ToolTraits{});
        else
            editor = std::make_unique<CropEditor>(*view, ToolTraits{});
        // Called without a device, for the handle rectangles it leaves in view->Drag(). The press
        // below is aimed at them, so this has to come first.
        editor->DrawOverlay(nullptr, object);
        // Handle numbers are not indexes into handleRects; HandleEntry turns one into the other.
        const CPoint from = view->Drag().handleRects[HandleEntry(c.handle)].CenterPoint();
        const CRect outer = object->GetOuterRect();
        const CPoint to(outer.left + static_cast<int>(outer.Width() * c.toX),
                        outer.top + static_cast<int>(outer.Height() * c.toY));
        const size_t snapshots = doc->UndoList.size();
        editor->Press(ToolInput{MK_LBUTTON, from, from});
        EXPECT_EQ(view->Drag().dragging, 1);
        editor->Move(ToolInput{MK_LBUTTON, to, to});
        editor->Release(ToolInput{0, to, to});
        EXPECT_EQ(view->Drag().dragging, 0);
        // The box is about 100 units high, so cutting the pointer to a whole unit can cost about
        // 0.01. The tolerance is just above that.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(quad[k], c.quad[k], 0.011) << k;
        EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
    }
}

TEST_F(RectHandleEditorTest, APressBesideEveryHandleStartsNoDragAndChangesNothing)
{
    CDrawObject* object = Add(Shape(100, 100, 200, 100, 0x3060C0));
    view->SetCurrentObject(object);
    CropEditor editor(*view, ToolTraits{});
    editor.DrawOverlay(nullptr, object);
    const size_t snapshots = doc->UndoList.size();
    // Lies 80 units left of and above the object, clear of its handles.
    const CPoint outside(20, 20);
    editor.Press(ToolInput{MK_LBUTTON, outside, outside});
    EXPECT_EQ(view->Drag().dragging, 0);
    // Moves across the object with the button flag set. Since no handle was grabbed, neither this
    // nor the release may change the crop or take a snapshot.
    editor.Move(ToolInput{MK_LBUTTON, CPoint(150, 150), CPoint(150, 150)});
    editor.Release(ToolInput{0, CPoint(150, 150), CPoint(150, 150)});
    EXPECT_EQ(object->BitmapCrop[0], 0.0);
    EXPECT_EQ(doc->UndoList.size(), snapshots);
}

// The creation tools driven directly, without the view's mouse messages,
// each with its mode's snapping.
class CreationToolTest : public viewtest::ViewFixture {};

TEST_F(CreationToolTest, EachBoxToolMakesOneObjectOverTheDraggedBoxAndEndsInTheSelector)
{
    const CRect box(100, 120, 260, 220);
    for (const int mode : {2, 3, 6, 10, 34, 35, 36}) {
        SCOPED_TRACE(mode);
        // One tool class serves these modes and gets only the view and the traits, so the mode
        // must be set in the view and the traits must come from the same mode's row.
        ViewTestAccess(*view).SetToolMode(mode);
        ShapeDragTool tool(*view, GetToolModeRow(mode).traits);
        const size_t objects = doc->Objects.size();
        tool.Press(ToolInput{MK_LBUTTON, box.TopLeft(), box.TopLeft()});
        EXPECT_EQ(view->Drag().dragging, 1);
        tool.Move(ToolInput{MK_LBUTTON, box.BottomRight(), box.BottomRight()});
        tool.Release(ToolInput{0, box.BottomRight(), box.BottomRight()});
        EXPECT_EQ(view->Drag().dragging, 0);
        EXPECT_EQ(view->ToolMode(), 0);
        ASSERT_EQ(doc->Objects.size(), objects + 1);
        // Only the centre is compared, within 2 units, because the outer rectangle may be larger
        // than the dragged box.
        const CRect outer = doc->Objects.back()->GetOuterRect();
        EXPECT_NEAR(outer.CenterPoint().x, box.CenterPoint().x, 2);
        EXPECT_NEAR(outer.CenterPoint().y, box.CenterPoint().y, 2);
    }
    // Export crop: the frame is the box; nothing is made.
    ViewTestAccess(*view).SetToolMode(18);
    ShapeDragTool crop(*view, GetToolModeRow(18).traits);
    const size_t objects = doc->Objects.size();
    crop.Press(ToolInput{MK_LBUTTON, box.TopLeft(), box.TopLeft()});
    crop.Move(ToolInput{MK_LBUTTON, box.BottomRight(), box.BottomRight()});
    crop.Release(ToolInput{0, box.BottomRight(), box.BottomRight()});
    // The crop frame is compared exactly, unlike the objects above, since it is the dragged box
    // itself and has no outline around it.
    EXPECT_EQ(doc->FixedFrame, box);
    EXPECT_EQ(doc->Objects.size(), objects);
    EXPECT_EQ(view->ToolMode(), 0);
}

// The click-by-click path tools: each makes one object from its clicks and
// ends in the selector with nothing left behind.
TEST_F(CreationToolTest, TheArrowLineAndThePolyLineMakeTheirObjectFromTheirClicks)
{
    // Moves to the point with no button before pressing, as a real mouse does, because path tools
    // may take the rubber point set by the move and not the point of the press.
    const auto click = [](CanvasTool& tool, CPoint p) {
        tool.Move(ToolInput{0, p, p});
        tool.Press(ToolInput{MK_LBUTTON, p, p});
        tool.Release(ToolInput{0, p, p});
    };
    const size_t objects = doc->Objects.size();
    ViewTestAccess(*view).SetToolMode(23);
    ArrowLineTool arrow(*view, GetToolModeRow(23).traits);
    for (const CPoint p : {CPoint(100, 100), CPoint(200, 150), CPoint(300, 170)}) click(arrow, p);
    EXPECT_EQ(doc->Objects.size(), objects + 1);
    // The count goes back to 0 with the finished line, so the next one starts at its first point.
    EXPECT_EQ(view->Drag().linePointCount, 0);
    EXPECT_EQ(view->ToolMode(), 0);

    ViewTestAccess(*view).SetToolMode(32);
    CurveTool poly(*view, GetToolModeRow(32).traits);
    // The last click, near the first, closes the path.
    for (const CPoint p : {CPoint(100, 100), CPoint(200, 110), CPoint(150, 200), CPoint(101, 101)}) click(poly, p);
    // Both tools work on the same document, so the count includes the arrow line made above.
    ASSERT_EQ(doc->Objects.size(), objects + 2);
    // A point left in the list would become part of the next path drawn.
    EXPECT_TRUE(view->Drag().strokePoints.IsEmpty());
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(CreationToolTest, APencilStrokeBecomesOnePathAtTheRelease)
{
    ViewTestAccess(*view).SetToolMode(14);
    PencilTool pencil(*view, GetToolModeRow(14).traits);
    const size_t objects = doc->Objects.size();
    pencil.Press(ToolInput{MK_LBUTTON, CPoint(100, 100), CPoint(100, 100)});
    EXPECT_EQ(view->Drag().dragging, 1);
    // The stroke grows with the moves alone, and the count at the end shows that they make one
    // object together and not one each.
    for (const CPoint p : {CPoint(150, 110), CPoint(180, 160), CPoint(120, 170)})
        pencil.Move(ToolInput{MK_LBUTTON, p, p});
    // Releases 1 and 2 units from the start, after a stroke that went well away from it.
    pencil.Release(ToolInput{0, CPoint(101, 102), CPoint(101, 102)});
    EXPECT_EQ(view->Drag().dragging, 0);
    EXPECT_EQ(doc->Objects.size(), objects + 1);
}

}  // namespace vistrel_view_tools_test
