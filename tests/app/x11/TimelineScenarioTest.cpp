// The Timeline pane in the whole program on a real display, with the real
// pointer and keyboard: a right click on a keyframe and "Bounce" > "End"
// from its menu; a double click on a track's name and a new name typed with
// Enter; the wheel over the ruler and over the tracks. And the scenario of one animation: the
// user switches to animation mode, gives a moving shape a Size lane, drags
// its keyframe from frame 30 to 45, plays it and undoes the drag, and the
// canvas shows the shape where each step puts it.

#include "../../view/ViewTestAccess.h"
#include "MenuScenario.h"

#include "animation/ArrangeAnimDlg.h"
#include "animation/PaneTimelie.h"
#include "app/Resource.h"
#include "document/DrawingFixture.h"

#include <string>
#include <vector>

namespace timeline_scenario_test {

using drawingtest::Shape;

constexpr UINT kAnimationMode = 33264;
constexpr UINT kUndo = 57643;
constexpr UINT kBounceEnd = 33254;
constexpr UINT kAddSizeLane = 33265;
constexpr UINT kPlay = 33233;
constexpr COLORREF kShapeColour = RGB(200, 0, 0);

class TimelineScenario : public MenuScenario {
protected:
    void PrepareSettings(CProfile& settings) override { settings.WriteProfileInt(u"Settings", u"Undo", 30); }
    void SetUp() override
    {
        MenuScenario::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ServeInMenuLoops();
        CVistrelDoc* doc = Doc();
        doc->EditMode = 1;
        doc->SnapToGuidelines = 0;
        doc->CanvasSize = CSize(640, 480);
        // The canvas keeps its size: switching to animation mode asks for no frame size.
        doc->StaticCanvasSize = 1;
        doc->Objects.push_back(Shape(100, 200, 60, 60, kShapeColour));
        shape = doc->Objects[0].get();
        // A shape that moves from x 100 at frame 0 to x 400 at frame 30,
        // keyframed in animation mode, which the tests then leave.
        doc->AnimationMode = 1;
        View()->AddObjectKeyframe(shape, 0, LANE_MOTION);
        shape->MoveTo(400, 200);
        View()->AddObjectKeyframe(shape, 30, LANE_MOTION);
        shape->MoveTo(100, 200);
        track = shape->TimelineTrackId;
        doc->AnimationMode = 0;
        doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING_AND_TIMELINE);
        View()->Invalidate();
        VsTestPumpMessages(200);
    }

    // Animation mode and the Timeline pane, as the menu command leaves them.
    void EnterAnimationMode()
    {
        Doc()->AnimationMode = 1;
        frame->ShowTimelinePane(TRUE);
        ASSERT_TRUE(Settled([&] { return Pane() && Pane()->IsWindowVisible(); }));
        VsTestPumpMessages(300);
    }
    CPaneTimelie* Pane() { return dynamic_cast<CPaneTimelie*>(frame->GetPaneContent(ID_PANE_TIMELINE)); }
    CTimelineWnd& Wnd() { return Pane()->GetTimelineWnd(); }
    int Track() const { return track; }
    std::vector<int> Frames(int lane)
    {
        std::vector<int> frames;
        const CAnimTimeline& timeline = Doc()->Timeline;
        for (int i = 0; i < timeline.GetKeyframeCount(Track(), lane); ++i)
            frames.push_back(timeline.GetTrack(Track())->GetKeyframe(i, lane)->frame);
        return frames;
    }
    CKeyFR* Keyframe(int frame, int lane)
    {
        const CAnimTimeline& timeline = Doc()->Timeline;
        for (int i = 0; i < timeline.GetKeyframeCount(Track(), lane); ++i)
            if (CKeyFR* key = timeline.GetTrack(Track())->GetKeyframe(i, lane); key->frame == frame)
                return key;
        return nullptr;
    }
    // Screen points of the timeline window, as it shows now.
    POINT ToScreen(CPoint client)
    {
        Wnd().ClientToScreen(&client);
        return client;
    }
    int RowHeight() { return 2 * Wnd().GetFontHeight(); }
    POINT AtKeyframe(int frame, int row)
    {
        CRect client;
        Wnd().GetClientRect(&client);
        Wnd().ComputeLayout(client);
        const int track = Doc()->Timeline.GetTrackIndex(Track());
        return ToScreen(CPoint(Wnd().FrameToX(frame), Wnd().TrackTop(track) + row * RowHeight() + RowHeight() / 2));
    }
    POINT OnName()
    {
        const POINT key = AtKeyframe(0, 0);
        CPoint left(Wnd().GetNameColumnWidth() / 2, 0);
        Wnd().ClientToScreen(&left);
        return POINT{left.x, key.y};
    }
    POINT OnRuler(int frame)
    {
        CRect client;
        Wnd().GetClientRect(&client);
        Wnd().ComputeLayout(client);
        return ToScreen(CPoint(Wnd().FrameToX(frame), Wnd().GetFontHeight()));
    }
    // The canvas's pixel under a drawing point, as the screen shows it.
    DWORD CanvasPixel(CPoint canvas)
    {
        View()->UpdateWindow();
        VsTestPumpMessages(50);
        CPoint p = View()->CanvasToDevicePoint(canvas);
        View()->ClientToScreen(&p);
        std::vector<DWORD> pixels;
        if (!VsXTestGrabScreen(CRect(p, CSize(1, 1)), pixels) || pixels.empty())
            return 0xFFFFFFFF;
        return pixels[0];
    }
    static constexpr DWORD kShapeShown = 0xC80000;

    // The shape's track; an undo replaces the shape itself.
    CDrawObject* shape = nullptr;
    int track = 0;
};

TEST_F(TimelineScenario, ARightClickOnAKeyframeAndBounceEndSetEasingTwelveWithAnUndoStep)
{
    EnterAnimationMode();
    ASSERT_NE(Keyframe(30, LANE_MOTION), nullptr);
    const int easingBefore = Keyframe(30, LANE_MOTION)->easing;
    const size_t undoSteps = Doc()->UndoList.size();
    const POINT key = AtKeyframe(30, 0);
    bool chosen = false;
    Act(
        [&] { chosen = RightClickThrough(key, {u"Easing Motion", u"Bounce"}, kBounceEnd); },
        [&] { return !VsXTestPointerGrabbed() && Keyframe(30, LANE_MOTION)->easing == 12; });
    ASSERT_TRUE(chosen);
    // The right click made the keyframe under it current before the menu showed.
    EXPECT_EQ(Wnd().GetCurrentFrame(), 30);
    EXPECT_EQ(Wnd().GetCurrentObjectId(), Track());
    EXPECT_EQ(Keyframe(30, LANE_MOTION)->easing, 12);
    EXPECT_EQ(Doc()->UndoList.size(), undoSteps + 1);
    ASSERT_TRUE(Choose({'E', {}, kUndo}));
    EXPECT_EQ(Keyframe(30, LANE_MOTION)->easing, easingBefore);
}


TEST_F(TimelineScenario, ADoubleClickOnATrackNameRenamesItWithTheTypedNameAndEnter)
{
    EnterAnimationMode();
    const POINT name = OnName();
    Act(
        [&] {
            VsXTestClick(name);
            VsXTestClick(name);
        },
        [&] { return Wnd().m_nRenameObject == Track(); });
    ASSERT_EQ(Wnd().m_nRenameObject, Track());
    // The box holds the old name, all of it selected: typing replaces it.
    Act(
        [&] {
            for (char c : std::string("ball"))
                VsXTestKeysym(static_cast<unsigned long>(c));
            VsXTestKey(VK_RETURN);
        },
        [&] { return Wnd().m_nRenameObject == 0; });
    EXPECT_EQ(Doc()->Timeline.GetTrack(Track())->name, CString(u"ball"));
    EXPECT_EQ(Wnd().m_nRenameObject, 0);
}

TEST_F(TimelineScenario, TheWheelOverTheRulerStepsTheCurrentFrame)
{
    EnterAnimationMode();
    const POINT ruler = OnRuler(10);
    Act([&] { VsXTestClick(ruler); }, [&] { return Wnd().GetCurrentFrame() == 10; });
    ASSERT_EQ(Wnd().GetCurrentFrame(), 10);
    // Towards the user (button 5) one frame on each notch, away (button 4) back.
    Act(
        [&] {
            for (int notch = 0; notch < 3; ++notch)
                VsXTestClick(ruler, 5);
        },
        [&] { return Wnd().GetCurrentFrame() == 13; });
    EXPECT_EQ(Wnd().GetCurrentFrame(), 13);
    Act([&] { VsXTestClick(ruler, 4); }, [&] { return Wnd().GetCurrentFrame() == 12; });
    EXPECT_EQ(Wnd().GetCurrentFrame(), 12);
    // The canvas follows the frame the wheel left.
    EXPECT_TRUE(Settled([&] { return ViewTestAccess(*View()).CurrentFrame() == 12; }));
}

TEST_F(TimelineScenario, TheWheelOverTheTracksScrollsTheRowsToTheLastAndWithCtrlTheFrames)
{
    // Enough tracks that their rows run below the pane.
    Doc()->AnimationMode = 1;
    for (int i = 0; i < 16; ++i) {
        Doc()->Objects.push_back(Shape(10 + 30 * i, 20, 20, 20, kShapeColour));
        View()->AddObjectKeyframe(Doc()->Objects.back().get(), 0, LANE_MOTION);
    }
    EnterAnimationMode();
    CRect client;
    Wnd().GetClientRect(&client);
    Wnd().ComputeLayout(client);
    const int lastRow = Wnd().m_nLastRow;
    ASSERT_GT(lastRow, 0) << "the rows fit the pane";
    const int h = Wnd().GetFontHeight();
    // Over the tracks' frames, clear of the ruler and the scroll bars.
    const POINT tracks = ToScreen(CPoint((Wnd().GetNameColumnWidth() + client.right - h) / 2, client.CenterPoint().y));
    const auto notches = [&](int count, int button, UINT modifiers) {
        Act(
            [&] {
                VsXTestMovePointer(tracks);
                if (modifiers)
                    VsXTestHoldModifiers(modifiers, true);
                for (int notch = 0; notch < count; ++notch)
                    VsXTestClick(tracks, button);
                if (modifiers)
                    VsXTestHoldModifiers(modifiers, false);
            },
            [] { return true; });
        VsTestPumpMessages(200);
    };
    // Towards the user the rows scroll up to the last one and no further.
    notches(lastRow + 4, 5, 0);
    EXPECT_EQ(Wnd().m_nFirstRow, lastRow);
    const int lastTrack = Doc()->Timeline.GetTrackCount() - 1;
    EXPECT_LE(Wnd().TrackTop(lastTrack) + Doc()->Timeline.GetTrackLaneCount(lastTrack) * RowHeight(),
              client.bottom - h)
        << "the last track shows above the scroll bar";
    notches(lastRow + 4, 4, 0);
    EXPECT_EQ(Wnd().m_nFirstRow, 0);
    // With Ctrl the frames scroll instead, a frame a notch at this zoom.
    notches(3, 5, kXTestControl);
    EXPECT_EQ(Wnd().m_nFirstFrame, 3);
    EXPECT_EQ(Wnd().m_nFirstRow, 0);
    notches(5, 4, kXTestControl);
    EXPECT_EQ(Wnd().m_nFirstFrame, 0);
}

TEST_F(TimelineScenario, AShapeDraggedAtFrameTwentyWithAutoCaptureOnGetsAMotionKeyframeThere)
{
    EnterAnimationMode();
    ASSERT_TRUE(Doc()->Timeline.autoCaptureKeyframes);
    Act([&] { VsXTestClick(OnRuler(20)); }, [&] { return ViewTestAccess(*View()).CurrentFrame() == 20; });
    ASSERT_EQ(ViewTestAccess(*View()).CurrentFrame(), 20);
    // Two thirds of the way from x 100 to x 400.
    const CRect at20 = shape->GetOuterRect();
    ASSERT_EQ(at20.left, 300);
    CPoint from = View()->CanvasToDevicePoint(at20.CenterPoint());
    View()->ClientToScreen(&from);
    Act([&] { VsXTestDrag(from, CPoint(from.x + 40, from.y + 30), 12); },
        [&] { return Frames(LANE_MOTION) == std::vector<int>{0, 20, 30}; });
    EXPECT_EQ(Frames(LANE_MOTION), (std::vector<int>{0, 20, 30}));
    const CKeyFR* key = Keyframe(20, LANE_MOTION);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->x, shape->GetOuterRect().left);
    EXPECT_GT(key->x, 300) << "the keyframe holds where the shape was dropped";
}

TEST_F(TimelineScenario, ASizeLaneAKeyframeDraggedToFortyFivePlayedAndTheDragUndone)
{
    // Animation > Switch to Animation Mode shows the Timeline pane with the shape's track.
    ASSERT_TRUE(Choose({'A', {}, kAnimationMode}, {}, [&] { return Pane() && Pane()->IsWindowVisible(); }));
    ASSERT_EQ(Doc()->AnimationMode, 1);
    ASSERT_TRUE(Settled([&] { return Wnd().IsWindowVisible() && Doc()->Timeline.GetTrackCount() == 1; }));
    VsTestPumpMessages(300);
    const int oneRow = Doc()->Timeline.GetTrack(Track()) ? RowHeight() : 0;
    const int rulerBottom = AtKeyframe(0, 0).y - RowHeight() / 2;

    // The track name's menu adds a Size lane: a second row, keyed where the shape is.
    bool added = false;
    Act([&] { added = RightClickThrough(OnName(), {}, kAddSizeLane); },
        [&] { return Doc()->Timeline.IsLaneEnabled(Track(), LANE_SIZE) != 0; });
    ASSERT_TRUE(added);
    EXPECT_EQ(Frames(LANE_SIZE), (std::vector<int>{0}));
    EXPECT_EQ(AtKeyframe(0, 1).y - AtKeyframe(0, 0).y, oneRow);
    EXPECT_GT(AtKeyframe(0, 1).y, rulerBottom);

    // The real mouse drags the Motion keyframe from frame 30 to 45; the
    // canvas follows the drag and shows the shape at its end, x 400.
    const POINT from = AtKeyframe(30, 0);
    const POINT to = AtKeyframe(45, 0);
    Act([&] { VsXTestDrag(from, to, 15); }, [&] { return Frames(LANE_MOTION) == std::vector<int>{0, 45}; });
    ASSERT_EQ(Frames(LANE_MOTION), (std::vector<int>{0, 45}));
    EXPECT_EQ(Frames(LANE_SIZE), (std::vector<int>{0}));
    ASSERT_TRUE(Settled([&] { return ViewTestAccess(*View()).CurrentFrame() == 45; }));
    EXPECT_EQ(CanvasPixel({430, 230}), kShapeShown);
    EXPECT_NE(CanvasPixel({130, 230}), kShapeShown);

    // Play on the pane's tool bar runs from frame 0 to 45, the shape going
    // across, and stops on the last frame.
    CKitControl* play = Pane()->GetToolBar().FindControl(kPlay);
    ASSERT_NE(play, nullptr);
    CPoint playAt = play->GetRect().CenterPoint();
    Pane()->GetToolBar().ClientToScreen(&playAt);
    // Frame by frame: by the clock, a loaded machine skips frames before
    // this loop first looks, and the start would go unseen.
    ViewTestAccess(*View()).SetPlayRealTime(0);
    std::vector<int> shown;
    bool startSeen = false;
    watch = [&] {
        if (ViewTestAccess(*View()).IsPlaying()) {
            if (shown.empty() || shown.back() != ViewTestAccess(*View()).CurrentFrame())
                shown.push_back(ViewTestAccess(*View()).CurrentFrame());
            if (!startSeen && ViewTestAccess(*View()).CurrentFrame() < 20)
                startSeen = CanvasPixel({130, 230}) == kShapeShown || startSeen;
        }
    };
    Act([&] { VsXTestClick(playAt); },
        [&] {
            watch();
            return !shown.empty() && !ViewTestAccess(*View()).IsPlaying();
        },
        30000);
    watch = nullptr;
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.front(), 10);
    EXPECT_GT(shown.size(), 2u) << "the frames in between were shown";
    EXPECT_EQ(ViewTestAccess(*View()).CurrentFrame(), 45);
    EXPECT_EQ(Wnd().GetCurrentFrame(), 45);
    EXPECT_EQ(CanvasPixel({430, 230}), kShapeShown);

    // Edit > Undo puts the keyframe back at 30; the Size lane stays. At
    // frame 30, clicked on the ruler, the canvas shows the shape at x 400
    // again (with the keyframe at 45 it would be at 300).
    ASSERT_TRUE(Choose({'E', {}, kUndo}, {}, [&] { return Frames(LANE_MOTION) == std::vector<int>{0, 30}; }));
    EXPECT_EQ(Frames(LANE_MOTION), (std::vector<int>{0, 30}));
    EXPECT_EQ(Doc()->Timeline.IsLaneEnabled(Track(), LANE_SIZE), 1);
    const POINT ruler = OnRuler(30);
    Act([&] { VsXTestClick(ruler); },
        [&] { return ViewTestAccess(*View()).CurrentFrame() == 30 && Wnd().GetCurrentFrame() == 30; });
    EXPECT_EQ(ViewTestAccess(*View()).CurrentFrame(), 30);
    EXPECT_EQ(CanvasPixel({430, 230}), kShapeShown);
    EXPECT_NE(CanvasPixel({330, 230}), kShapeShown);
}

TEST_F(TimelineScenario, PlaybackStopsBeforeTheDrawingIsRenderedOrTheEditModeSwitches)
{
    EnterAnimationMode();
    ViewTestAccess(*View()).SetPlayRealTime(0);
    View()->PlayPause(0, TRUE);
    ASSERT_TRUE(ViewTestAccess(*View()).IsPlaying());
    CDIBSection picture;
    Doc()->RenderToBitmap(picture, FALSE, RGB(255, 255, 255), nullptr, FALSE, FALSE, FALSE);
    EXPECT_FALSE(ViewTestAccess(*View()).IsPlaying()) << "rendering to a bitmap stops the active view's playback";

    View()->PlayPause(0, TRUE);
    ASSERT_TRUE(ViewTestAccess(*View()).IsPlaying());
    Doc()->ToggleEditMode();
    EXPECT_FALSE(ViewTestAccess(*View()).IsPlaying()) << "switching the edit mode stops it too";
}

TEST_F(TimelineScenario, ArrangeScenesFromTheAnimationMenuOpensItsDialog)
{
    EnterAnimationMode();
    UINT opened = 0;
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        opened = d.m_nIDTemplate;
        d.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(Choose({'A', {}, ID_ARRANGE_SCENES}, {}, [&] { return opened != 0; }));
    VsSetDialogHook(saved);
    EXPECT_EQ(opened, UINT(CArrangeAnimDlg::IDD));
}

// The Timeline pane follows the document in front: open for the animation,
// closed for a new document that has none, open again when a click on the
// animation's tab brings it back.
TEST_F(TimelineScenario, TheTimelinePaneFollowsTheAnimationModeOfTheDocumentInFront)
{
    ASSERT_TRUE(Choose({'A', {}, kAnimationMode}, {}, [&] { return Pane() && Pane()->IsWindowVisible(); }));
    CVistrelDoc* animation = Doc();
    ASSERT_TRUE(Choose({'F', {}, ID_FILE_NEW}, {}, [&] { return Doc() && Doc() != animation; }));
    EXPECT_FALSE(Doc()->AnimationMode);
    EXPECT_TRUE(Settled([&] { return frame->IsPaneClosed(ID_PANE_TIMELINE); }, 5000));

    CKitMDITabClient* tabs = frame->GetTabClient();
    ASSERT_TRUE(Settled([&] { return tabs->GetItemCount() == 2; }, 5000));
    CPoint onFirst = tabs->GetItemRect(0).CenterPoint();
    tabs->ClientToScreen(&onFirst);
    Act([&] { VsXTestClick(onFirst); }, [&] { return Doc() == animation; });
    EXPECT_TRUE(Settled([&] { return !frame->IsPaneClosed(ID_PANE_TIMELINE) && Pane()->IsWindowVisible(); }, 5000));
}

}  // namespace timeline_scenario_test
