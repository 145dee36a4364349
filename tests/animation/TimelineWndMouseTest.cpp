// The timeline window under the toolkit's own mouse: hits on keyframes,
// selections, keyframe, selection and clip drags, stretching, the locked
// timeline, double clicks, scrubbing, the right click's hit test, the wheel,
// renaming, and the notifications each gesture sends its parent.

#include "TimelineWndFixture.h"

#include "common/PumpUntil.h"

#include <algorithm>

namespace timeline_wnd_mouse_test {

constexpr WPARAM kPressKey = CTimelineWnd::kKeyframePressed;
constexpr WPARAM kChanged = CTimelineWnd::kDragChanged;

bool Holds(const std::vector<WPARAM>& events, WPARAM event)
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

TEST_F(TimelineWndTest, APressHitsAKeyframeOnlyOnItsFrameAtZoomOneAndWithinAToleranceZoomedOut)
{
    Keys(1, LANE_MOTION, {0, 10, 100});
    struct Case {
        double zoom;
        int frame;       // where the press lands
        int pixelsAside;  // further right, in pixels
        WPARAM event;
        int current;
    };
    const Case cases[] = {
        {1.0, 10, 0, kPressKey, 10},
        {1.0, 11, 0, CTimelineWnd::kClipPressed, 11},  // between keyframes: inside the clip
        {1.0, 9, 0, CTimelineWnd::kClipPressed, 9},
        {0.01, 100, 5, kPressKey, 100},  // five pixels are some 28 frames here
        {0.01, 100, -5, kPressKey, 100},
    };
    for (const Case& c : cases) {
        wnd.m_dZoom = c.zoom;
        wnd.m_nFirstFrame = 0;
        // At lays the window out again before it converts the frame, so the new zoom and first
        // frame have to be set before this line.
        const CPoint p = At(c.frame, 0, 0) + CPoint(c.pixelsAside, 0);
        Click(p);
        const std::vector<WPARAM> events = Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), c.event) << c.zoom << " at " << c.frame;
        // Within the tolerance the current frame becomes the keyframe's own, 100, and not the one
        // under the pointer.
        EXPECT_EQ(wnd.GetCurrentFrame(), c.current) << c.zoom << " at " << c.frame;
        EXPECT_FALSE(Holds(events, kChanged));
    }
}

TEST_F(TimelineWndTest, AShiftClickAfterAPlainClickSelectsBothKeyframes)
{
    Keys(1, LANE_MOTION, {0, 10, 20});
    Click(At(10, 0, 0));
    // A plain click selects nothing, but the keyframe is remembered: the Shift click that follows
    // brings in both.
    EXPECT_FALSE(wnd.HasSelection());
    Click(At(20, 0, 0), MK_SHIFT);
    ASSERT_EQ(wnd.GetSelection().GetSize(), 2);
    EXPECT_TRUE(ListHolds(wnd.GetSelection(), timeline.FindKeyframe(10, 1, LANE_MOTION)));
    EXPECT_TRUE(ListHolds(wnd.GetSelection(), timeline.FindKeyframe(20, 1, LANE_MOTION)));
    // A plain click elsewhere empties it.
    Click(At(0, 0, 0));
    EXPECT_FALSE(wnd.HasSelection());
}

TEST_F(TimelineWndTest, AMotionDragCarriesTheOtherLanesWithAHintAndControlDetaches)
{
    Keys(1, LANE_MOTION, {0, 10, 20});
    Keys(1, LANE_SIZE, {0, 10, 20});
    Mouse(WM_LBUTTONDOWN, At(10, 0, 0));
    Mouse(WM_MOUSEMOVE, At(14, 0, 0), MK_LBUTTON);
    {
        // Painted while the button is still down, since the hint belongs to the running drag.
        Painted painted;
        Paint(painted);
        EXPECT_EQ(painted.At(wnd.FrameToX(31), 2), Hex(0xF4F49A)) << "[CTRL] to detach";
    }
    Mouse(WM_LBUTTONUP, At(14, 0, 0));
    EXPECT_EQ(Frames(1, LANE_MOTION), (std::vector<int>{0, 14, 20}));
    EXPECT_EQ(Frames(1, LANE_SIZE), (std::vector<int>{0, 14, 20}));
    // kKeyframesMoving has to come before kDragChanged, because a snapshot for undo is only of use
    // if it holds the frames from before the change.
    EXPECT_EQ(Events(), (std::vector<WPARAM>{kPressKey, CTimelineWnd::kKeyframesMoving, kChanged, kPressKey}))
        << "the undo snapshot's notice is sent before the release's posted one";

    // With Control the Motion keyframe goes on alone from 14 to 16, and the Size keyframe stays at
    // 14.
    Mouse(WM_LBUTTONDOWN, At(14, 0, 0), MK_CONTROL);
    Mouse(WM_MOUSEMOVE, At(16, 0, 0), MK_LBUTTON | MK_CONTROL);
    {
        Painted painted;
        Paint(painted);
        EXPECT_EQ(painted.At(wnd.FrameToX(31), 2), RGB(255, 255, 255));
    }
    Mouse(WM_LBUTTONUP, At(16, 0, 0), MK_CONTROL);
    EXPECT_EQ(Frames(1, LANE_MOTION), (std::vector<int>{0, 16, 20}));
    EXPECT_EQ(Frames(1, LANE_SIZE), (std::vector<int>{0, 14, 20}));
}

// Dragging the last keyframe from 30 to 40 scales the distances from the anchor at 10 by 30 / 20 =
// 1.5, so 20 becomes 10 + 10 * 1.5 = 25. The anchor has no distance to scale, so dragging it
// shifts the whole block by 5 instead.
TEST_F(TimelineWndTest, AltStretchesTheSelectionAboutItsEarliestKeyframeAndTheAnchorMovesTheBlock)
{
    Keys(1, LANE_MOTION, {10, 20, 30});
    Click(At(10, 0, 0));
    Click(At(20, 0, 0), MK_SHIFT);
    Click(At(30, 0, 0), MK_SHIFT);
    ASSERT_EQ(wnd.GetSelection().GetSize(), 3);
    Drag(At(30, 0, 0), At(40, 0, 0), VS_TEST_ALT);
    EXPECT_EQ(Frames(1, LANE_MOTION), (std::vector<int>{10, 25, 40}));
    Drag(At(10, 0, 0), At(15, 0, 0), VS_TEST_ALT);
    EXPECT_EQ(Frames(1, LANE_MOTION), (std::vector<int>{15, 30, 45}));
    // Without Alt the selection moves as it is.
    Drag(At(30, 0, 0), At(32, 0, 0));
    EXPECT_EQ(Frames(1, LANE_MOTION), (std::vector<int>{17, 32, 47}));
}

TEST_F(TimelineWndTest, AClipDragOfALockedTimelineShowsTimelineLockedAndMovesNothing)
{
    Keys(1, LANE_MOTION, {0, 10, 20});
    timeline.SetTimelineLocked(1, 1);
    // Frame 5 lies between two keyframes, so the press takes hold of the clip and not of a
    // keyframe.
    Mouse(WM_LBUTTONDOWN, At(5, 0, 0));
    Mouse(WM_MOUSEMOVE, At(8, 0, 0), MK_LBUTTON);
    int framed = 0;
    // The pixels are read during the drag. The mask drops the top byte so that only the colour is
    // compared with the box's frame.
    for (DWORD pixel : ShownPixels(wnd))
        framed += (pixel & 0xFFFFFF) == 0x505050 ? 1 : 0;
    EXPECT_GT(framed, 0) << "the message box";
    Mouse(WM_LBUTTONUP, At(8, 0, 0));
    EXPECT_EQ(Frames(1, LANE_MOTION), (std::vector<int>{0, 10, 20}));
    const std::vector<WPARAM> events = Events();
    EXPECT_FALSE(Holds(events, kChanged));
    // The gesture still ends with its release notice, so a parent that follows clip presses also
    // hears the end of a refused drag.
    EXPECT_TRUE(Holds(events, CTimelineWnd::kClipReleased));

    timeline.SetTimelineLocked(1, 0);
    Drag(At(5, 0, 0), At(8, 0, 0));
    EXPECT_EQ(Frames(1, LANE_MOTION), (std::vector<int>{3, 13, 23}));
    EXPECT_TRUE(Holds(Events(), kChanged));
}

TEST_F(TimelineWndTest, ADoubleClickOnAnEmptySizeRowAsksForASizeKeyframeThere)
{
    Keys(1, LANE_MOTION, {0});
    Keys(1, LANE_SIZE, {0});
    const CPoint p = At(30, 0, 1);
    Mouse(WM_LBUTTONDOWN, p);
    Mouse(WM_LBUTTONUP, p);
    Mouse(WM_LBUTTONDBLCLK, p);
    Mouse(WM_LBUTTONUP, p);
    // The notice carries only the event and the window handle, so a parent has to ask the window
    // for lane, frame and object, and these must be right by then.
    EXPECT_TRUE(Holds(Events(), CTimelineWnd::kDoubleClicked));
    EXPECT_EQ(wnd.GetCurrentLane(), LANE_SIZE);
    EXPECT_EQ(wnd.GetCurrentFrame(), 30);
    EXPECT_EQ(wnd.GetCurrentObjectId(), 1);
}

TEST_F(TimelineWndTest, ADragThatMovesNothingSendsNoChange)
{
    Keys(1, LANE_MOTION, {0, 10, 20});
    const CPoint p = At(10, 0, 0);
    // Two pixels are less than half a frame at zoom 1, so the pointer still rounds to frame 10 and
    // neither kKeyframesMoving nor kDragChanged may be sent.
    Drag(p, p + CPoint(2, 1));
    EXPECT_EQ(Events(), (std::vector<WPARAM>{kPressKey, kPressKey}));
    EXPECT_EQ(Frames(1, LANE_MOTION), (std::vector<int>{0, 10, 20}));
}

TEST_F(TimelineWndTest, AnUndoBetweenAPressAndAShiftClickLeavesNoFreedKeyframeInUse)
{
    // Runs once with the timeline attached again after the undo and once without, so the window
    // must cope even when nobody tells it that the keyframes were replaced.
    for (bool attachedAgain : {true, false}) {
        timeline.RemoveAll();
        wnd.SetTimeline(&timeline);
        Keys(1, LANE_MOTION, {10, 20});
        Click(At(10, 0, 0));
        // What an undo does: every keyframe is freed and made anew.
        timeline.RemoveAll();
        Keys(1, LANE_MOTION, {10, 20});
        if (attachedAgain)
            wnd.SetTimeline(&timeline);
        // The click at 10 left a remembered keyframe that has been freed since. A Shift click
        // normally selects the remembered one too, so a stale pointer would get into the selection
        // here.
        Click(At(20, 0, 0), MK_SHIFT);
        const CKeyFRList& selection = wnd.GetSelection();
        EXPECT_TRUE(ListHolds(selection, timeline.FindKeyframe(20, 1, LANE_MOTION))) << attachedAgain;
        for (INT_PTR i = 0; i < selection.GetSize(); ++i) {
            int lane = -1;
            EXPECT_TRUE(timeline.FindKeyframeLane(selection[i], lane)) << "a keyframe the container holds";
        }
        // Attaching again makes the window forget the click at 10, so only the keyframe at 20 is
        // selected and the drag leaves the other one where it is.
        if (attachedAgain) {
            EXPECT_EQ(selection.GetSize(), 1);
            Drag(At(20, 0, 0), At(25, 0, 0));
            EXPECT_EQ(Frames(1, LANE_MOTION), (std::vector<int>{10, 25}));
        }
        // Empties the record of notifications before the next pass and checks that they name this
        // window.
        Events();
    }
}

TEST_F(TimelineWndTest, ScrubbingTheRulerMovesTheFrameAndTellsTheParentAtEachStepAndAtTheEnd)
{
    Keys(1, LANE_MOTION, {0, 10});
    Mouse(WM_LBUTTONDOWN, OnRuler(2));
    Mouse(WM_MOUSEMOVE, OnRuler(5), MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, OnRuler(7), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, OnRuler(7));
    EXPECT_EQ(wnd.GetCurrentFrame(), 7);
    // One notice for each of the two moves and one for the release; the press on frame 2 adds
    // none.
    EXPECT_EQ(Events(), (std::vector<WPARAM>{CTimelineWnd::kFrameMoving, CTimelineWnd::kFrameMoving,
                                             CTimelineWnd::kRulerReleased}));
}

TEST_F(TimelineWndTest, ARightClickMakesWhatLiesUnderItCurrent)
{
    Keys(1, LANE_MOTION, {0, 10});
    Keys(2, LANE_MOTION, {0, 5});
    Keys(2, LANE_OPACITY, {20});
    Layout();
    struct Case {
        CPoint point;
        int zone, track, frame, lane;
    };
    // On a lane's row the frame becomes that of the next keyframe in this lane, so pointing at
    // frame 14 of the Opacity row gives 20. Past the last keyframe the pointed frame is kept and
    // the lane is 0.
    const Case cases[] = {
        {OnRuler(12), CTimelineWnd::ZONE_RULER, -1, 12, 0},
        {At(3, 1, 0), CTimelineWnd::ZONE_TRACKS, 1, 5, LANE_MOTION},     // the keyframe at or after
        {At(8, 1, 0), CTimelineWnd::ZONE_TRACKS, 1, 8, 0},               // none after: the frame
        {At(14, 1, 1), CTimelineWnd::ZONE_TRACKS, 1, 20, LANE_OPACITY},
    };
    for (const Case& c : cases) {
        // Cleared so that each track case has to set it anew and cannot pass on the value left by
        // the case before.
        wnd.m_nCurTrack = -1;
        EXPECT_EQ(wnd.HitTest(c.point), c.zone);
        if (c.track >= 0) {
            EXPECT_EQ(wnd.m_nCurTrack, c.track);
            EXPECT_EQ(wnd.GetCurrentObjectId(), 2);
            EXPECT_EQ(wnd.GetCurrentLane(), c.lane);
        }
        EXPECT_EQ(wnd.GetCurrentFrame(), c.frame);
    }
    const std::vector<WPARAM> events = Events();
    EXPECT_EQ(events.front(), CTimelineWnd::kRulerReleased);
    EXPECT_EQ(events.back(), CTimelineWnd::kClipPressed);
}

TEST_F(TimelineWndTest, TheWheelStepsFramesOverTheRulerAndScrollsElsewhere)
{
    Keys(1, LANE_MOTION, {0, 10});
    wnd.SetCurrentFrame(4);
    // HandleWheel takes screen coordinates. The point is a copy, so converting it leaves the
    // caller's alone.
    auto wheel = [&](CPoint client, short delta, UINT flags = 0) {
        wnd.ClientToScreen(&client);
        return wnd.HandleWheel(flags, delta, client);
    };
    // A negative delta steps forward. The step starts from the current frame 4, not from frame 20
    // under the pointer.
    EXPECT_TRUE(wheel(OnRuler(20), -120));
    EXPECT_EQ(wnd.GetCurrentFrame(), 5);
    EXPECT_TRUE(wheel(OnRuler(20), 120));
    EXPECT_TRUE(wheel(OnRuler(20), 120));
    EXPECT_EQ(wnd.GetCurrentFrame(), 3);
    EXPECT_EQ(Events(), (std::vector<WPARAM>{CTimelineWnd::kFrameMoving, CTimelineWnd::kFrameMoving,
                                             CTimelineWnd::kFrameMoving}));
    EXPECT_TRUE(wheel(At(5, 0, 0), -120, MK_CONTROL));
    EXPECT_EQ(wnd.m_nFirstFrame, 1);
    wnd.m_dZoom = 0.25;
    Layout();
    EXPECT_TRUE(wheel(At(5, 0, 0), -120, MK_CONTROL));
    EXPECT_EQ(wnd.m_nFirstFrame, 5) << "four frames a step at zoom 0.25";
    EXPECT_FALSE(wheel(CPoint(kWidth + 20, 10), -120)) << "outside the window";
    // The one track's rows fit: the rows stay where they are.
    for (int notch = 0; notch < 3; ++notch)
        EXPECT_TRUE(wheel(At(5, 0, 0), -120));
    EXPECT_EQ(wnd.m_nFirstRow, 0);
}

TEST_F(TimelineWndTest, ADoubleClickOnATrackNameRenamesItWithEnter)
{
    Keys(1, LANE_MOTION, {0, 10});
    const CPoint name(20, RowMiddle(0, 0));
    Mouse(WM_LBUTTONDOWN, name);
    Mouse(WM_LBUTTONUP, name);
    Mouse(WM_LBUTTONDBLCLK, name);
    Mouse(WM_LBUTTONUP, name);
    // The rename box is found as a child of the window; if there is none, the test must stop
    // before it uses the pointer.
    CWnd* edit = wnd.GetWindow(GW_CHILD);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(PumpUntil([&] {
        // Focus is asked for again at each check until the edit really has it.
        edit->SetFocus();
        return CWnd::GetFocus() == edit;
    }));
    // The name has to end up as Ball alone, so the typed text must replace "Object 1" and not be
    // added to it.
    VsTestType(edit->m_hWnd, u"Ball");
    VsTestKey(edit->m_hWnd, VK_RETURN);
    VsTestPumpMessages(20);
    CString renamed;
    timeline.GetTrackInfo(0, renamed);
    EXPECT_EQ(renamed, CString(u"Ball"));
}

}  // namespace timeline_wnd_mouse_test
