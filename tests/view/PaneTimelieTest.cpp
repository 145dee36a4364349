// The Timeline pane over a canvas view and its document: the tool bar, the
// zoom, lane, keyframe, object and easing commands with their enabled and
// ticked states, and the undo snapshot a keyframe drag takes.

#include "PaneTimelieFixture.h"

#include <vector>

namespace pane_timelie_test {

using panetest::ItemState;
using panetest::Shape;

// Drives the pane from both of its ends. Most tests send its commands by id and read back the
// enabled and ticked states, while the drag and wheel tests play mouse input on the timeline
// window inside it. Results are read from the document's Timeline, its undo list and the window's
// message, so a command has to change the document and not only the display. Animated comes first
// in the tests that need a track, since it makes the object current in the view and the pane
// alike.
class PaneTimelieTest : public panetest::PaneTimelieFixture {};

// Fixes how many controls the bar has and what stands at both ends: 31 buttons and 8 labels make
// 39 controls, from the "Tools:" label to button 33355.
TEST_F(PaneTimelieTest, TheToolBarHoldsThirtyOneButtonsThreeSeparatorsAndEightLabels)
{
    CKitCommandBar& bar = pane.GetToolBar();
    int buttons = 0, labels = 0, groups = 0;
    std::vector<CString> texts;
    for (int i = 0; i < bar.GetControlCount(); ++i) {
        const CKitControl* control = bar.GetControl(i);
        if (control->GetType() == kitControlLabel) {
            ++labels;
            texts.push_back(control->GetCaption());
        } else {
            ++buttons;
        }
        // A separator is not a control of its own but a flag on the control that begins a group,
        // so labels and buttons are both asked for it.
        groups += control->GetBeginGroup() ? 1 : 0;
    }
    EXPECT_EQ(buttons, 31);
    EXPECT_EQ(groups, 3);
    EXPECT_EQ(labels, 8);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), CString(u"Tools:"));
    EXPECT_EQ(texts.back(), CString(u"   Selection:"));
    EXPECT_EQ(bar.GetControl(0)->GetCaption(), CString(u"Tools:"));
    EXPECT_EQ(bar.GetControl(1)->GetID(), 33231u);
    EXPECT_EQ(bar.GetControl(bar.GetControlCount() - 1)->GetID(), 33355u);
}

// Out halves the zoom and cuts it to two decimals: 0.25 gives 0.125 and so 0.12, and 0.03 gives
// 0.015 and so 0.01, the lower limit. In doubles from there, 0.01 to 0.02 and on to 1.28, where
// 2.56 is held at 2.0. The way back therefore meets other values than the way out. The vectors
// compare doubles exactly, so the pane must arrive at the same numbers as these literals.
TEST_F(PaneTimelieTest, ZoomSteppsByTruncationAndEachDirectionIsDisabledAtItsLimit)
{
    CTimelineWnd& wnd = pane.GetTimelineWnd();
    std::vector<double> out;
    // The pane's own enabled state ends the loop, so this also proves that the limit disables the
    // command; a limit that failed to do so would keep the loop running.
    while (State(33306).enabled == 1) {
        Command(33306);
        out.push_back(wnd.m_dZoom);
    }
    EXPECT_EQ(out, (std::vector<double>{0.5, 0.25, 0.12, 0.06, 0.03, 0.01}));
    EXPECT_EQ(State(33305).enabled, 1);
    std::vector<double> in;
    while (State(33305).enabled == 1) {
        Command(33305);
        in.push_back(wnd.m_dZoom);
    }
    EXPECT_EQ(in, (std::vector<double>{0.02, 0.04, 0.08, 0.16, 0.32, 0.64, 1.28, 2.0}));
    EXPECT_EQ(State(33306).enabled, 1);
}

TEST_F(PaneTimelieTest, AddTransformationAddsTheSizeLaneWithItAndSaysSoOnce)
{
    CDrawObject* object = Animated({0, 30});
    const int track = object->TimelineTrackId;
    CTimelineWnd& wnd = pane.GetTimelineWnd();
    EXPECT_EQ(State(33309).enabled, 1);
    Command(33309);
    EXPECT_TRUE(doc->Timeline.IsLaneEnabled(track, LANE_SIZE));
    EXPECT_TRUE(doc->Timeline.IsLaneEnabled(track, LANE_TRANSFORM));
    EXPECT_EQ(wnd.m_strMessage, CString(u"Transformation Lane and Size lane work together - Size lane was added"));
    EXPECT_EQ(Frames(track, LANE_SIZE), (std::vector<int>{0}));
    EXPECT_EQ(Frames(track, LANE_TRANSFORM), (std::vector<int>{0}));
    // Two lanes were added, but the one the command asked for becomes current, not the Size lane
    // that came with it.
    EXPECT_EQ(wnd.GetCurrentLane(), LANE_TRANSFORM);
    EXPECT_EQ(State(33309).enabled, 0) << "menus and the bar offer it no more";
    // Reaching the pane all the same, it only says so.
    pane.OnCmdMsg(33309, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(wnd.m_strMessage, CString(u"Object already has Transformation Lane"));
    EXPECT_EQ(Frames(track, LANE_SIZE), (std::vector<int>{0}));

    // With the Size lane there already only Transformation is added, silently.
    Command(33311);
    // Emptied first, so that an empty message afterwards shows the command wrote none.
    wnd.m_strMessage.Empty();
    Command(33309);
    EXPECT_TRUE(doc->Timeline.IsLaneEnabled(track, LANE_TRANSFORM));
    EXPECT_TRUE(wnd.m_strMessage.IsEmpty());
}

// A keyframe auto-captured after an edit is drawn at once, without a click
// on the ruler, and a message the pane is about to show stays.
TEST_F(PaneTimelieTest, AnAutoCapturedKeyframeIsDrawnAtOnceAndTheMessageStays)
{
    CDrawObject* object = Animated({0, 30});
    const int track = object->TimelineTrackId;
    // Lies between the keyframes at 0 and 30, so a recorded keyframe is a new one and not a change
    // to an existing one.
    pane.SetCurrentFrame(20);
    CTimelineWnd& wnd = LaidOutTimeline();
    VsTestPumpMessages();
    // The check further down takes a pending update region as proof of a redraw request. That only
    // works if nothing is waiting to be painted at this point, hence the ASSERT.
    ASSERT_FALSE(wnd.GetUpdateRect(nullptr)) << "all was painted";

    // Switched on only after the window has been painted, so the redraw that follows belongs to
    // the recorded keyframe.
    doc->Timeline.autoCaptureKeyframes = 1;
    object->MoveTo(20, 100);
    view->RecordKeyframes(LANE_MOTION, 0);
    ASSERT_EQ(Frames(track, LANE_MOTION), (std::vector<int>{0, 20, 30}));
    EXPECT_TRUE(wnd.GetUpdateRect(nullptr)) << "the new keyframe waits for a click to be drawn";

    Command(33309);
    const CString message(u"Transformation Lane and Size lane work together - Size lane was added");
    ASSERT_EQ(wnd.m_strMessage, message);
    // A second recording in the Motion lane while the pane stands on the Transformation lane and
    // has a message to show: neither may be replaced by the refresh it causes.
    object->MoveTo(25, 100);
    view->RecordKeyframes(LANE_MOTION, 0);
    EXPECT_EQ(wnd.m_strMessage, message);
    EXPECT_EQ(wnd.GetCurrentLane(), LANE_TRANSFORM) << "the pane keeps its place";
}

// Copies from Motion at frame 0 and pastes into Size at frame 20. Lane and frame both come from
// where the pane stands at the paste, and the source lane keeps its keyframes.
TEST_F(PaneTimelieTest, PasteGoesIntoTheCurrentLaneWhereverTheCopyCameFrom)
{
    CDrawObject* object = Animated({0, 30});
    const int track = object->TimelineTrackId;
    CTimelineWnd& wnd = pane.GetTimelineWnd();
    EXPECT_EQ(State(33374).enabled, 0);
    // Clicks the keyframe at frame 0 by its position in the window; copying is enabled afterwards.
    wnd.HitTest(CPoint(wnd.FrameToX(0), wnd.TrackTop(0) + wnd.GetFontHeight()));
    ASSERT_EQ(wnd.GetCurrentFrame(), 0);
    EXPECT_EQ(State(33373).enabled, 1);
    Command(33373);
    EXPECT_EQ(State(33374).enabled, 1);
    // Enabled directly in the document and not by the pane's command, so the lane starts without a
    // keyframe and the pasted one is the only one in it.
    doc->Timeline.EnableLane(track, LANE_SIZE, TRUE);
    wnd.m_nCurLane = LANE_SIZE;
    wnd.SetCurrentFrame(20);
    Command(33374);
    EXPECT_EQ(Frames(track, LANE_SIZE), (std::vector<int>{20}));
    EXPECT_EQ(Frames(track, LANE_MOTION), (std::vector<int>{0, 30}));
}

TEST_F(PaneTimelieTest, HideBeforeFirstKeyframeBecomesTheDefaultOfLaterTracks)
{
    CDrawObject* object = Animated({0, 30});
    const int track = object->TimelineTrackId;
    ASSERT_EQ(doc->Timeline.GetStartsHidden(track), 1);
    EXPECT_EQ(State(33366).checked, 1);
    Command(33366);
    EXPECT_EQ(doc->Timeline.GetStartsHidden(track), 0);
    EXPECT_EQ(State(33366).checked, 0);
    // Has no track until its first keyframe is added on the next line, and that is when it takes
    // over the setting last chosen for the other object.
    CDrawObject* later = Add(Shape(200, 100, 40, 40, RGB(0, 0, 255)));
    view->AddObjectKeyframe(later, 0, LANE_MOTION);
    EXPECT_EQ(doc->Timeline.GetStartsHidden(later->TimelineTrackId), 0);
}

TEST_F(PaneTimelieTest, OnionSkinNeedsAnObjectThatEndsHidden)
{
    CDrawObject* object = Animated({0, 30});
    EXPECT_EQ(State(33391).enabled, 0);
    // Set in the document behind the pane's back; the state is worked out at each question, so the
    // command becomes available at once.
    doc->Timeline.SetEndsHidden(object->TimelineTrackId, 1);
    EXPECT_EQ(State(33391).enabled, 1);
    EXPECT_EQ(State(33391).checked, 0);
    Command(33391);
    EXPECT_EQ(view->ShowsOnionSkin(), 1);
    EXPECT_EQ(State(33391).checked, 1);
}

// Two targets for one command. With nothing added to the selection, 33254 gives easing 12 to the
// keyframe at the current frame 30 alone. With 0 and 15 selected, 33247 sets both to 1, and the
// one at 30 keeps its 12 although the pane still stands there.
TEST_F(PaneTimelieTest, EasingGoesToTheCurrentKeyframeOrToEverySelectedOneWithASnapshot)
{
    CDrawObject* object = Animated({0, 15, 30});
    const int track = object->TimelineTrackId;
    CTimelineWnd& wnd = pane.GetTimelineWnd();
    // Looks the keyframe up again at each call and follows the result unchecked, so it may only be
    // asked for frames that hold one: 0, 15 or 30.
    auto easing = [&](int frame) { return doc->Timeline.FindKeyframe(frame, track, LANE_MOTION)->easing; };
    wnd.SetCurrentFrame(30);
    const size_t before = doc->UndoList.size();
    Command(33254);  // Bounce > End
    EXPECT_EQ(easing(30), 12);
    EXPECT_EQ(easing(15), 0);
    EXPECT_EQ(doc->UndoList.size(), before + 1);
    wnd.AddToSelection(doc->Timeline.FindKeyframe(0, track, LANE_MOTION));
    wnd.AddToSelection(doc->Timeline.FindKeyframe(15, track, LANE_MOTION));
    Command(33247);  // Jump
    EXPECT_EQ(easing(0), 1);
    EXPECT_EQ(easing(15), 1);
    EXPECT_EQ(easing(30), 12);
}

TEST_F(PaneTimelieTest, AKeyframeDragTakesOneSnapshotAndADragThatMovesNothingNone)
{
    CDrawObject* object = Animated({0, 15, 30});
    CTimelineWnd& wnd = LaidOutTimeline();
    const int y = wnd.TrackTop(0) + wnd.GetFontHeight();
    const size_t before = doc->UndoList.size();
    // Plays a whole drag on the Motion lane. Messages are pumped only after the release, so
    // anything the pane has queued by then is handled before the checks.
    auto drag = [&](int from, int to) {
        VsTestMouse(wnd.m_hWnd, WM_LBUTTONDOWN, CPoint(wnd.FrameToX(from), y));
        VsTestMouse(wnd.m_hWnd, WM_MOUSEMOVE, CPoint(wnd.FrameToX(to), y), MK_LBUTTON);
        VsTestMouse(wnd.m_hWnd, WM_LBUTTONUP, CPoint(wnd.FrameToX(to), y));
        VsTestPumpMessages(20);
    };
    // Goes first because it must leave the undo list alone: the same count then serves as the
    // starting point for the real drag.
    drag(15, 15);
    EXPECT_EQ(doc->UndoList.size(), before);
    drag(15, 20);
    EXPECT_EQ(Frames(object->TimelineTrackId, LANE_MOTION), (std::vector<int>{0, 20, 30}));
    EXPECT_EQ(doc->UndoList.size(), before + 1);
    EXPECT_EQ(doc->LastClickWindow, 1);
    EXPECT_EQ(view->CurrentObject(), object);
}

// The desktop gives the wheel to the window under the pointer: over the
// timeline's ruler a notch steps the frame though the canvas has the focus.
TEST_F(PaneTimelieTest, TheWheelOverTheTimelineWindowReachesItThroughThePane)
{
    Animated({0, 30});
    CTimelineWnd& wnd = LaidOutTimeline();
    wnd.SetCurrentFrame(10);
    // The pointer is over frame 20 while the current frame is 10, which shows that the wheel steps
    // from the current frame and does not jump to the pointer.
    const CPoint ruler(wnd.FrameToX(20), wnd.GetFontHeight());
    VsTestWheel(wnd.m_hWnd, ruler, -120);
    VsTestPumpMessages(20);
    EXPECT_EQ(wnd.GetCurrentFrame(), 11);
    VsTestWheel(wnd.m_hWnd, ruler, 120);
    // The two notches are sent before any pumping and both count: 11 goes to 9.
    VsTestWheel(wnd.m_hWnd, ruler, 120);
    VsTestPumpMessages(20);
    EXPECT_EQ(wnd.GetCurrentFrame(), 9);
}

// The pane hears of a press on a keyframe while the button is still down
// and shows that frame on the canvas, which hands the pane its document
// again: the drag after it still moves the keyframe, and a Shift-click
// after a click still selects both.
TEST_F(PaneTimelieTest, TheCanvasShowingThePressedFrameKeepsTheGrabbedKeyframeAndTheSelection)
{
    CDrawObject* object = Animated({0, 15, 30});
    const int track = object->TimelineTrackId;
    CTimelineWnd& wnd = LaidOutTimeline();
    const int y = wnd.TrackTop(0) + wnd.GetFontHeight();
    auto at = [&](int frame) { return CPoint(wnd.FrameToX(frame), y); };
    // Pumps after every single message, unlike a drag sent in one go, so the canvas has handed the
    // document back to the pane while the button is still down.
    auto mouse = [&](UINT message, CPoint point, UINT keys = 0) {
        VsTestMouse(wnd.m_hWnd, message, point, keys);
        VsTestPumpMessages(20);
    };
    // The count before the press. If it did not rise, the canvas would not have refreshed the pane
    // and the drag after it would prove nothing.
    const int refreshes = shell.timelineRefreshes;
    mouse(WM_LBUTTONDOWN, at(30));
    ASSERT_GT(shell.timelineRefreshes, refreshes) << "the canvas went to the pressed frame";
    mouse(WM_MOUSEMOVE, at(40), MK_LBUTTON);
    mouse(WM_LBUTTONUP, at(40));
    EXPECT_EQ(Frames(track, LANE_MOTION), (std::vector<int>{0, 15, 40}));

    mouse(WM_LBUTTONDOWN, at(0));
    mouse(WM_LBUTTONUP, at(0));
    mouse(WM_LBUTTONDOWN, at(15), MK_SHIFT);
    mouse(WM_LBUTTONUP, at(15), MK_SHIFT);
    EXPECT_EQ(wnd.GetSelection().GetSize(), 2);
    // Both move together.
    mouse(WM_LBUTTONDOWN, at(15));
    // The press before it had no Shift but landed on a selected keyframe, which keeps the
    // selection. Moving 15 to 20 shifts both by 5, so 0 becomes 5, and the unselected keyframe at
    // 40 stays.
    mouse(WM_MOUSEMOVE, at(20), MK_LBUTTON);
    mouse(WM_LBUTTONUP, at(20));
    EXPECT_EQ(Frames(track, LANE_MOTION), (std::vector<int>{5, 20, 40}));
}

}  // namespace pane_timelie_test
