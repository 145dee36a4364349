// CVistrelView: the object selector driven by the mouse through the
// platform's input: moving and resizing one object, rubber bands, guideline
// and fixed-frame drags and multiple selections.

#include "MouseFixture.h"
#include "ViewTestAccess.h"

#include "animation/AnimTrack.h"
#include "controls/SliderControl.h"
#include "document/DrawingFixture.h"
#include "objects/KeyFR.h"
#include "platform/framework/Profile.h"
#include "view/ToolModeTable.h"
#include "view/tools/ToolBox.h"

#include <vector>

namespace vistrel_view_mouse_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Sends mouse input to the view and checks the tool mode, the drag state, the objects' rectangles
// and the number of undo snapshots. Press, Move, Release and Drag take canvas points, while Send
// takes window client points, which lets a test go outside the window. A press on empty canvas, an
// object, a handle, a guideline or the fixed frame decides what the following moves do, and the
// mode is back at 0 after the release. Tests with several cases empty the document between them,
// and snapshots are compared with a count taken just before the gesture.
class MouseTest : public viewtest::MouseFixture {};

TEST_F(MouseTest, EveryModeHasItsRowAndTheSelectorsRowsHaveHandlers)
{
    // The table is indexed by mode, so a row in the wrong place would give a mode the handlers of
    // another one.
    for (int mode = 0; mode < kToolModeCount; ++mode)
        EXPECT_EQ(GetToolModeRow(mode).mode, mode);
    // A mode past the table's end gets a row marked -1, and asking the tool box for mode -1 gives
    // an entry that handles no press instead of failing.
    EXPECT_EQ(GetToolModeRow(42).mode, -1);
    const ToolBox tools(*view);
    EXPECT_FALSE(tools.ForMode(-1).Handles(ToolEvent::Press));
    for (int mode : {16, 19, 20, 25, 26}) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(tools.ForMode(mode).Handles(ToolEvent::Move));
        EXPECT_TRUE(tools.ForMode(mode).Handles(ToolEvent::Release));
    }
}

TEST_F(MouseTest, AnObjectFollowsThePointerOnlyPastTheDeadZone)
{
    struct Case {
        CPoint step;
        CPoint topLeft;
    };
    // Five units along either axis are enough to start the move, and then both axes follow in
    // full. A step of (4, 4) leaves the object alone, but (4, 5) moves it by 4 as well as by 5.
    const Case cases[] = {
        {{5, 0}, {105, 100}},
        {{0, 5}, {100, 105}},
        {{4, 4}, {100, 100}},
        {{4, 5}, {104, 105}},
        {{-5, 0}, {95, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step.x << ", " << c.step.y);
        doc->Objects.clear();
        // The last round's object was current and has just been freed, so the views are told
        // before anything else happens.
        doc->UpdateAllViews(nullptr, 0, nullptr);
        CDrawObject* object = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
        const size_t before = Snapshots();
        Drag(CPoint(120, 120), CPoint(120 + c.step.x, 120 + c.step.y));
        EXPECT_EQ(view->CurrentObject(), object);
        EXPECT_EQ(object->GetOuterRect().TopLeft(), c.topLeft);
        const bool moved = c.topLeft != CPoint(100, 100);
        // A drag that stays in the dead zone must not leave an undo step that changes nothing.
        EXPECT_EQ(Snapshots(), before + (moved ? 1 : 0));
        EXPECT_EQ(view->Drag().dragging, 0);
        EXPECT_EQ(view->ToolMode(), 0);
    }
}

TEST_F(MouseTest, AClickOnAnObjectMakesItCurrentWithoutASnapshot)
{
    CDrawObject* object = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    const size_t before = Snapshots();
    Press(CPoint(120, 120));
    // The press alone already counts as dragging; whether a snapshot is taken depends on a real
    // move.
    EXPECT_EQ(view->Drag().dragging, 1);
    Release(CPoint(120, 120));
    EXPECT_EQ(view->CurrentObject(), object);
    EXPECT_EQ(Snapshots(), before);
    EXPECT_EQ(object->GetOuterRect(), CRect(100, 100, 150, 140));
    EXPECT_EQ(panes.panes[0], CString(u"Object: Closed Path"));
    EXPECT_EQ(panes.panes[1], CString(u"RGB (255,0,0)"));
}

TEST_F(MouseTest, TheStatusFollowsThePointerAndTheDraggedBox)
{
    Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    // No button is held here, so this is plain hovering, and the pane shows the canvas point and
    // not the client point.
    Send(WM_MOUSEMOVE, Client(CPoint(33, 44)));
    EXPECT_EQ(panes.panes[2], CString(u"33, 44"));
    Press(CPoint(120, 120));
    Move(CPoint(130, 120));
    // While dragging, the pane that showed the colour shows the box instead: left 100 + 10 = 110,
    // top unchanged, then the size. The release brings the colour back.
    EXPECT_EQ(panes.panes[1], CString(u"110, 100 => 50 x 40"));
    Release(CPoint(130, 120));
    EXPECT_EQ(panes.panes[1], CString(u"RGB (255,0,0)"));
}

TEST_F(MouseTest, AnObjectDraggedFarOutOfTheWindowGoesBack)
{
    CDrawObject* object = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    const size_t before = Snapshots();
    Press(CPoint(120, 120));
    Move(CPoint(160, 120));
    EXPECT_EQ(object->GetOuterRect().left, 140);
    // 100 pixels out is still inside the reach; 111 is not.
    Send(WM_MOUSEMOVE, CPoint(-100, 50), MK_LBUTTON);
    EXPECT_EQ(view->Drag().dragging, 1);
    Send(WM_MOUSEMOVE, CPoint(-111, 50), MK_LBUTTON);
    // The move itself ends the drag and puts the object back, without waiting for the button. The
    // release that still arrives must then find nothing to finish, so neither the position nor the
    // snapshots change.
    EXPECT_EQ(view->Drag().dragging, 0);
    EXPECT_EQ(object->GetOuterRect().TopLeft(), CPoint(100, 100));
    Send(WM_LBUTTONUP, CPoint(-111, 50));
    EXPECT_EQ(object->GetOuterRect().TopLeft(), CPoint(100, 100));
    EXPECT_EQ(Snapshots(), before);
}

TEST_F(MouseTest, TheBottomRightHandleKeepsTheAspectUnlessFreeformOrCtrl)
{
    struct Case {
        const char* name;
        int freeform;
        UINT keys;
        CRect expected;
    };
    // The pointer goes 50 to the right and 10 down. Freely resized, the 50 x 40 box becomes 100 x
    // 50. With the aspect kept the width leads: it doubles to 100, so the height doubles to 80 and
    // the bottom lands at 180.
    const Case cases[] = {
        {"aspect kept", 0, 0, CRect(100, 100, 200, 180)},
        {"freeform setting", 1, 0, CRect(100, 100, 200, 150)},
        {"ctrl held", 0, MK_CONTROL, CRect(100, 100, 200, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        // Set before the press so that the whole gesture runs under it. The last case writes 0
        // again.
        AfxGetAppProfile().WriteProfileInt(u"GSettings", u"Freeform", c.freeform);
        CDrawObject* object = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
        view->SetCurrentObject(object);
        Paint();
        ASSERT_EQ(view->HitTestHandles(CPoint(149, 139)), 3);
        const size_t before = Snapshots();
        Press(CPoint(149, 139));
        EXPECT_EQ(view->Drag().hitHandle, 3);
        Move(CPoint(199, 149), c.keys);
        Release(CPoint(199, 149), c.keys);
        EXPECT_EQ(object->GetOuterRect(), c.expected);
        EXPECT_EQ(Snapshots(), before + 1);
    }
}

TEST_F(MouseTest, ARubberBandSelectsOnlyWhenLargerThanTwoUnits)
{
    struct Case {
        CRect band;
        bool selects;
    };
    // The object's outer rectangle is 200..204 both ways.
    const Case cases[] = {
        {CRect(201, 201, 204, 204), true},
        {CRect(201, 201, 203, 203), false},
        {CRect(201, 201, 201, 201), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.band.Width() << " x " << c.band.Height());
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
        CDrawObject* small = Add(Shape(200, 200, 4, 4, RGB(0, 0, 255)));
        // Another object is current at the start, so a band that selects nothing is seen to clear
        // it.
        view->SetCurrentObject(doc->Objects.front().get());
        view->UpdateWindow();
        // The press lands beside the small object, in empty space.
        doc->Objects.back()->Hidden = 1;
        Press(c.band.TopLeft());
        doc->Objects.back()->Hidden = 0;
        EXPECT_EQ(view->ToolMode(), 16);
        Move(c.band.BottomRight());
        Release(c.band.BottomRight());
        EXPECT_EQ(view->ToolMode(), 0);
        EXPECT_EQ(view->Drag().dragging, 0);
        EXPECT_EQ(view->CurrentObject(), c.selects ? small : nullptr);
    }
}

TEST_F(MouseTest, AnObjectStickingOutOfTheBandByTwoIsTakenByThreeNot)
{
    struct Case {
        int overhang;
        bool taken;
    };
    // With an overhang of 2 the band starts at 102, and the first object, whose left edge is at
    // 100, is still taken. At 103 only the second one is left.
    for (const Case& c : {Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.overhang);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
        Add(Shape(200, 100, 50, 40, RGB(0, 255, 0)));
        // Outer rectangles 100..250 x 100..140; the band's left edge lies inside the first.
        CDrawObject* second = doc->Objects.back().get();
        // Above both objects, so the press meets empty canvas and starts a band.
        Press(CPoint(100 + c.overhang, 60));
        EXPECT_EQ(view->ToolMode(), 16);
        Move(CPoint(300, 200));
        EXPECT_EQ(view->Drag().rubberRect, CRect(100 + c.overhang, 60, 300, 200));
        Release(CPoint(300, 200));
        // One object alone in the band becomes the current object.
        EXPECT_EQ(view->GetSelectedCount(), c.taken ? 2 : 0);
        EXPECT_EQ(view->CurrentObject(), c.taken ? nullptr : second);
    }
}

TEST_F(MouseTest, AGuidelineIsPickedOnlyStrictlyWithinThreeUnits)
{
    doc->VerticalGuides.Add(300);
    doc->HorizontalGuides.Add(250);
    struct Case {
        CPoint press;
        int mode;
    };
    // The guides lie at 300 and 250. Two units off picks them, mode 25 for the vertical and 26 for
    // the horizontal one; exactly three units off starts a rubber band in mode 16.
    const Case cases[] = {
        {{302, 50}, 25}, {{298, 50}, 25}, {{303, 50}, 16}, {{50, 252}, 26}, {{50, 253}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.x << ", " << c.press.y);
        Press(c.press);
        EXPECT_EQ(view->ToolMode(), c.mode);
        // Released where it was pressed, so the guides stay put for the cases that follow.
        Release(c.press);
        EXPECT_EQ(view->ToolMode(), 0);
    }
    doc->LockGuidelines = 1;
    // Right on the guide, yet a locked one is passed over and the press starts a band.
    Press(CPoint(300, 50));
    EXPECT_EQ(view->ToolMode(), 16);
    Release(CPoint(300, 50));
}

TEST_F(MouseTest, AGuidelineReleasedOutsideTheWindowIsDeletedAtItsEdgeKept)
{
    doc->VerticalGuides.Add(300);
    Press(CPoint(300, 50));
    Move(CPoint(320, 50));
    EXPECT_EQ(doc->GetVerticalGuide(0), 320);
    // Client column 0 is the last one still inside the window, so the guide is kept there, at
    // whatever canvas position that column shows.
    const CPoint edge(0, Client(CPoint(0, 50)).y);
    Send(WM_MOUSEMOVE, edge, MK_LBUTTON);
    Send(WM_LBUTTONUP, edge);
    ASSERT_EQ(doc->VerticalGuides.GetSize(), 1);
    EXPECT_EQ(doc->GetVerticalGuide(0), view->ClientToCanvas(edge).x);

    // The guide has moved, so the second drag has to pick it up at its new place.
    const int at = doc->GetVerticalGuide(0);
    Press(CPoint(at, 50));
    EXPECT_EQ(view->ToolMode(), 25);
    // Five pixels left of the client area counts as outside, and the release there deletes the
    // guide.
    Send(WM_MOUSEMOVE, CPoint(-5, edge.y), MK_LBUTTON);
    Send(WM_LBUTTONUP, CPoint(-5, edge.y));
    EXPECT_EQ(doc->VerticalGuides.GetSize(), 0);
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(MouseTest, AFixedFrameDraggedInsideOutIsRemovedAndInAnimationBecomesTheCanvas)
{
    for (int animation : {0, 1}) {
        SCOPED_TRACE(animation);
        doc->AnimationMode = animation;
        // Set up again in each round, because the previous one ended by removing or replacing the
        // frame.
        doc->FixedFrame.SetRect(100, 100, 300, 250);
        doc->FixedFrameOn = 1;
        doc->AnimationFrameFlag = 1;
        Paint();
        ASSERT_EQ(view->Drag().frameHandlesShown, 1);
        // The press is 5 units beyond the corner at 300, 250, and that distance is kept during the
        // drag: moving to 320, 270 puts the corner at 315, 265. At 50, 50 it would be at 45, 45,
        // past the top-left corner, which turns the frame inside out.
        Press(CPoint(305, 255));
        EXPECT_EQ(view->ToolMode(), 19);
        Move(CPoint(320, 270));
        EXPECT_EQ(doc->FixedFrame, CRect(100, 100, 315, 265));
        Move(CPoint(50, 50));
        Release(CPoint(50, 50));
        EXPECT_EQ(view->ToolMode(), 0);
        EXPECT_EQ(view->Drag().frameHandlesShown, 0);
        if (animation) {
            // Animation needs a frame, so it falls back to the whole 640 x 480 canvas; otherwise
            // the frame is emptied and switched off.
            EXPECT_EQ(doc->FixedFrame, CRect(0, 0, 640, 480));
            EXPECT_EQ(doc->AnimationFrameFlag, 0);
        } else {
            EXPECT_EQ(doc->FixedFrame, CRect(0, 0, 0, 0));
            EXPECT_EQ(doc->FixedFrameOn, 0);
        }
    }
}

TEST_F(MouseTest, ASelectionMovedOnTheGridLandsEightUnitsOffWhileMovingAndNineAtTheRelease)
{
    CDrawObject* a = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(200, 100, 50, 40, RGB(0, 255, 0)));
    view->SelectObjects({a, b});
    ViewTestAccess(*view).SetSnapToGrid(1);
    doc->GridSize = 20;
    const CRect frame = view->GetSelectionRect(false);
    const CPoint grab(120, 120);
    // Gives the undo at the end a state to return to. It is taken before the count so that only
    // the move's own snapshot is counted.
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    const size_t before = Snapshots();
    Press(grab);
    EXPECT_EQ(view->ToolMode(), 20);
    // The frame's top-left would be at 47 + frame offset: the grid takes it to 40 or 60.
    const CPoint to(grab.x + 33, grab.y + 27);
    Move(to);
    // The frame's unsnapped target is rounded to the grid first and the offset is subtracted
    // afterwards. A snapped value of 120 would put the moving band at 112 and the released frame
    // at 111.
    const int gx = CVistrelView::SnapToGridValue(frame.left + 33, 20);
    const int gy = CVistrelView::SnapToGridValue(frame.top + 27, 20);
    EXPECT_EQ(view->Drag().rubberRect.TopLeft(), CPoint(gx - 8, gy - 8));
    Release(to);
    EXPECT_EQ(view->GetSelectionRect(false).TopLeft(), CPoint(gx - 9, gy - 9));
    // The objects move as one, so the distance between them stays the same.
    EXPECT_EQ(a->GetOuterRect().left - b->GetOuterRect().left, -100);
    EXPECT_EQ(view->ToolMode(), 0);
    EXPECT_EQ(Snapshots(), before + 1);
    // The step is one undo.
    doc->Undo();
    // The objects are looked up in the document again instead of through a and b, as undo may have
    // replaced them.
    ASSERT_EQ(doc->Objects.size(), 2u);
    EXPECT_EQ(doc->Objects[0]->GetOuterRect(), CRect(100, 100, 150, 140));
}

TEST_F(MouseTest, TheBottomRightHandleOfASelectionKeepsItsAspect)
{
    CDrawObject* a = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(200, 100, 50, 40, RGB(0, 255, 0)));
    view->SelectObjects({a, b});
    Paint();
    const CRect frame = view->GetSelectionRect(false);
    // Two units inside the handle's box, to be sure of hitting it.
    const CPoint corner(view->Drag().handleRects[3].left + 2, view->Drag().handleRects[3].top + 2);
    ASSERT_EQ(view->HitTestHandles(corner), 3);
    Press(corner);
    EXPECT_EQ(view->Drag().hitHandle, 3);
    // Only the width is dragged, by the frame's own width. The band doubles in both directions
    // although the pointer never moved down.
    Move(corner + CSize(frame.Width(), 0));
    EXPECT_EQ(view->Drag().rubberRect.Width(), 2 * frame.Width());
    EXPECT_EQ(view->Drag().rubberRect.Height(), 2 * frame.Height() - (frame.Height() * 0));
    Release(corner + CSize(frame.Width(), 0));
    EXPECT_GT(b->GetOuterRect().right, 300);
}

TEST_F(MouseTest, AShiftClickAddsToTheSelectionAndTheFrameMovesAllOfIt)
{
    CDrawObject* a = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(300, 100, 50, 40, RGB(0, 255, 0)));
    Press(CPoint(120, 120));
    Release(CPoint(120, 120));
    EXPECT_EQ(view->CurrentObject(), a);
    Press(CPoint(320, 120), MK_SHIFT);
    Release(CPoint(320, 120), MK_SHIFT);
    // The object that was current before the shift click becomes the first of the selection, and
    // the clicked one follows.
    EXPECT_EQ(view->SelectedObjects(), (std::vector<CDrawObject*>{a, b}));
    // The press is on the second object, inside the common frame, so both move by 20 and 10.
    Drag(CPoint(320, 120), CPoint(340, 130));
    EXPECT_EQ(a->GetOuterRect().TopLeft(), CPoint(120, 110));
    EXPECT_EQ(b->GetOuterRect().TopLeft(), CPoint(320, 110));
    // A press outside the frame empties the selection.
    Drag(CPoint(550, 350), CPoint(550, 350));
    EXPECT_FALSE(view->HasSelection());
}

TEST_F(MouseTest, EveryBandDrawnTwiceLeavesTheWindowAsItWas)
{
    CDrawObject* a = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(200, 100, 50, 40, RGB(0, 255, 0)));
    doc->VerticalGuides.Add(300);
    view->SelectObjects({a, b});
    Paint();
    std::vector<DWORD> before, drawn, after;
    int width = 0, height = 0;
    // The window as it is before any band; every case must bring it back to exactly these pixels.
    ASSERT_TRUE(VsTestGrabClient(view->m_hWnd, before, width, height));
    struct Band {
        const char* name;
        void (*draw)(CVistrelView&, CDrawObject*);
    };
    // A second identical call erases what the first one drew, so callers have to repeat a band
    // with the same arguments before drawing the next. The rectangle with swapped corners must
    // show and vanish like the normal one.
    const Band bands[] = {
        {"rubber rectangle", [](CVistrelView& v, CDrawObject*) { v.DrawRubberRect(CRect(20, 30, 220, 170)); }},
        {"inverted rubber rectangle", [](CVistrelView& v, CDrawObject*) { v.DrawRubberRect(CRect(220, 170, 20, 30)); }},
        {"guideline", [](CVistrelView& v, CDrawObject*) { v.DrawGuideBand(300, TRUE); }},
        {"horizontal guideline", [](CVistrelView& v, CDrawObject*) { v.DrawGuideBand(120, FALSE); }},
        {"move outline", [](CVistrelView& v, CDrawObject* o) { v.DrawMoveOutline(o, FALSE); }},
        {"selection move band",
         [](CVistrelView& v, CDrawObject*) {
             // Set inside the call, so that both the drawing and the erasing see the same paint
             // time even if the window was painted in between.
             ViewTestAccess(v).SetLastPaintMs(100.0);  // exactly 100 ms already counts as slow
             v.DrawSelectionMoveBand(CPoint(60, 60));
         }},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.name);
        band.draw(*view, a);
        VsTestPumpMessages();
        ASSERT_TRUE(VsTestGrabClient(view->m_hWnd, drawn, width, height));
        EXPECT_NE(drawn, before) << "the band shows";
        band.draw(*view, a);
        VsTestPumpMessages();
        ASSERT_TRUE(VsTestGrabClient(view->m_hWnd, after, width, height));
        EXPECT_EQ(after, before);
    }
}

TEST_F(MouseTest, FastPaintsMoveNoBandOnlyTheObjects)
{
    CDrawObject* a = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(200, 100, 50, 40, RGB(0, 255, 0)));
    view->SelectObjects({a, b});
    Paint();
    // Just under the 100 ms limit, so the view counts as fast and draws no band. Set after the
    // paint, so that painting cannot replace the value.
    ViewTestAccess(*view).SetLastPaintMs(99.9);
    std::vector<DWORD> before, after;
    int width = 0, height = 0;
    ASSERT_TRUE(VsTestGrabClient(view->m_hWnd, before, width, height));
    view->DrawSelectionMoveBand(CPoint(60, 60));
    VsTestPumpMessages();
    ASSERT_TRUE(VsTestGrabClient(view->m_hWnd, after, width, height));
    EXPECT_EQ(after, before);
}

TEST_F(MouseTest, InAnimationModeAMoveRecordsAMotionKeyframeAtTheTimelinesFrame)
{
    struct Case {
        const char* name;
        int animation;
        int autoCapture;
        bool recorded;
    };
    const Case cases[] = {
        {"animation with auto-capture", 1, 1, true},
        {"auto-capture off", 1, 0, false},
        {"no animation", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        // A track left over from an earlier case would make the cases that record nothing look as
        // if they had.
        doc->Timeline.RemoveAll();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        doc->AnimationMode = c.animation;
        doc->Timeline.autoCaptureKeyframes = c.autoCapture;
        panes.timelineFrame = 12;
        CDrawObject* object = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
        object->TimelineTrackId = 1;
        Drag(CPoint(120, 120), CPoint(140, 130));
        ASSERT_EQ(object->GetOuterRect().TopLeft(), CPoint(120, 110));
        CAnimTrack* track = doc->Timeline.GetTrack(1);
        // The track is created only when a keyframe is recorded, so its absence shows that the
        // other two cases stored nothing.
        ASSERT_EQ(track != nullptr, c.recorded);
        if (!track)
            continue;
        // Lane 0 holds the motion, and the keyframe's point is the object's top-left corner after
        // the move, at the frame the timeline pane reported.
        const CKeyFR* key = track->FindKeyframe(12, 0);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->x, 120);
        EXPECT_EQ(key->y, 110);
        EXPECT_EQ(ViewTestAccess(*view).CurrentFrame(), 12);
        EXPECT_EQ(object->ObjectName, CString(u"Object"));
    }
}

TEST_F(MouseTest, AFlaresSizeKeyframeGoesToTheEffectLaneWhileSizeIsOff)
{
    doc->AnimationMode = 1;
    CDrawObject* flare = Add(Shape(100, 100, 80, 80, RGB(255, 255, 255)));
    flare->DropType = EFF_LENSFLARE;
    flare->TimelineTrackId = 3;
    doc->Timeline.AddTrack(3, CString(u"Lens Flare"), flare->Type);
    // Only the effect lane, 5, is switched on; the size lane, 1, stays off. The flare's size
    // keyframe therefore ends up in lane 5 at the same frame.
    doc->Timeline.EnableLane(3, 5, TRUE);
    view->StoreKeyframe(flare, 7, 1);
    CAnimTrack* track = doc->Timeline.GetTrack(3);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->FindKeyframe(7, 1), nullptr);
    EXPECT_NE(track->FindKeyframe(7, 5), nullptr);
    // A plain object's size keyframe is dropped while its lane is off.
    CDrawObject* plain = Add(Shape(300, 100, 50, 50, RGB(0, 0, 0)));
    plain->TimelineTrackId = 4;
    view->StoreKeyframe(plain, 7, 1);
    // Storing creates the missing track even though the keyframe itself is dropped, and nothing is
    // diverted to the effect lane for an object that is not a flare.
    ASSERT_NE(doc->Timeline.GetTrack(4), nullptr);
    EXPECT_EQ(doc->Timeline.GetTrack(4)->GetKeyframeCount(1), 0);
    EXPECT_EQ(doc->Timeline.GetTrack(4)->GetKeyframeCount(5), 0);
}

TEST_F(MouseTest, TheSharpnessAndCrispnessButtonsOpenTheirSliderAndStartNoDrag)
{
    struct Case {
        const char* name;
        int handle;
        INT_PTR answer;
        int sharpness;
        int crispness;
    };
    const Case cases[] = {
        {"sharpness, OK", 11, IDOK, 70, 0},
        {"crispness, OK", 13, IDOK, 0, 70},
        {"sharpness, Cancel", 11, IDCANCEL, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        CDrawObject* object = Add(drawingtest::HalfTransparentBitmap(100, 100, 120, 80));
        view->SetCurrentObject(object);
        Paint();
        // The button's rectangle is stored two places below its handle number: handle 11 is at
        // index 9 and handle 13 at index 11.
        const CRect button = view->Drag().handleRects[c.handle - 2];
        ASSERT_EQ(view->HitTestHandles(button.CenterPoint()), c.handle);
        int shownValue = -1;
        const size_t before = Snapshots();
        // The slider is answered from the hook, so the press returns without a user. The cast to a
        // reference throws if some other dialog opens. The hook refers to locals of this round and
        // has to be replaced before they go.
        const VsDialogHook previous = VsSetDialogHook([&](CDialog& dialog) {
            auto& slider = dynamic_cast<CSliderEmbDlg&>(dialog);
            shownValue = slider.m_nValue;
            // Set for Cancel as well, which shows that a changed slider value is dropped unless
            // the dialog ends with OK.
            slider.m_nValue = 70;
            slider.EndDialog(static_cast<int>(c.answer));
        });
        Press(button.CenterPoint());
        VsSetDialogHook(previous);
        EXPECT_EQ(shownValue, 0) << "the slider starts on the object's value";
        // The button was pressed to open the dialog, so no drag may be left behind that the
        // release would finish as a move or a resize.
        EXPECT_EQ(view->Drag().dragging, 0);
        Release(button.CenterPoint());
        EXPECT_EQ(object->PaintLayerSharpen, c.sharpness);
        EXPECT_EQ(object->PaintLayerDetail, c.crispness);
        EXPECT_EQ(Snapshots(), before + (c.answer == IDOK ? 1 : 0));
        // The bitmap keeps its place and its size of 120 x 80, from 100, 100 to 220, 180.
        EXPECT_EQ(object->GetOuterRect(), CRect(100, 100, 220, 180));
    }
}

}  // namespace vistrel_view_mouse_test
