// CVistrelView: starting and stopping playback on the view's own timers
// with a clock of the test's, the colour wheel around it, the space bar,
// objects that animation had hidden, scene switches and track removal.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "animation/AnimTimeline.h"
#include "controls/ColorWheelDlg.h"
#include "objects/KeyFR.h"
#include "platform/testsupport/TestInput.h"

#include <algorithm>
#include <vector>

namespace vistrel_view_playback_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Real window timers; only the clock is the test's: it moves by a frame's
// time at each reading, so every tick shows the next frame.
class CClockedPlaybackView : public CVistrelView {
    // Gives the class a CRuntimeClass from which MFC can create it by its default constructor.
    // ViewClass below hands this to the fixture.
    DECLARE_DYNCREATE(CClockedPlaybackView)
public:
    // The base declares this const, so the clock it moves has to be mutable. Two readings never
    // give the same time.
    std::int64_t NowMs() const override { return now += 40; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base handles the message, so a tick that ends the playback is
        // counted too. The message itself is passed on unchanged.
        if (message == WM_TIMER)
            timers.push_back(wParam);
        if (message == WM_KEYDOWN)
            keys.push_back(wParam);
        return CVistrelView::WindowProc(message, wParam, lParam);
    }
    mutable std::int64_t now = 1000000;
    std::vector<WPARAM> timers;
    std::vector<WPARAM> keys;
};
IMPLEMENT_DYNCREATE(CClockedPlaybackView, CVistrelView)

class PlaybackTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The cast holds because ViewClass names this class; a test class that overrides it again
        // would break this line.
        clocked = static_cast<CClockedPlaybackView*>(view);
        doc->Timeline.SetFPS(50);
    }
    const CRuntimeClass* ViewClass() const override { return RUNTIME_CLASS(CClockedPlaybackView); }
    void PrepareDocument(CVistrelDoc& document) override
    {
        ViewFixture::PrepareDocument(document);
        document.AnimationMode = 1;
    }
    // An object moving from x 0 at frame 0 to x lastFrame at lastFrame.
    CDrawObject* AnimatedObject(int lastFrame)
    {
        CDrawObject* object = Add(Shape(0, 100, 40, 40, RGB(255, 0, 0)));
        view->AddObjectKeyframe(object, 0, 100);
        // StoreKeyframe takes its place from the object, so the object is moved to the end of its
        // path first and moved back afterwards to stand where frame 0 has it. As x equals the
        // frame number, the left edge later tells which frame is shown.
        object->MoveTo(lastFrame, 100);
        view->StoreKeyframe(object, lastFrame, 0);
        object->MoveTo(0, 100);
        return object;
    }
    bool PumpUntil(const std::function<bool()>& done, int ms = 3000)
    {
        // Timer messages arrive only while messages are pumped, so the wait is cut into slices of
        // 10 and the condition is tested before each. The last test after the loop catches what
        // the final slice brought about.
        for (int waited = 0; waited < ms; waited += 10) {
            if (done())
                return true;
            VsTestPumpMessages(10);
        }
        return done();
    }
    long PlaybackTimers() const
    {
        // Only the two playback timers count; other timers the view may run would make the numbers
        // unsteady.
        return std::count_if(clocked->timers.begin(), clocked->timers.end(), [](WPARAM id) {
            return id == CVistrelView::TIMER_PLAY_FRAME || id == CVistrelView::TIMER_PLAY_REWIND;
        });
    }
    // A wheel that has not been made counts as not visible, and the window is asked only when
    // there is one.
    bool WheelVisible() const { return view->ColorWheel() && view->ColorWheel()->IsWindowVisible(); }
    CClockedPlaybackView* clocked = nullptr;
};

TEST_F(PlaybackTest, PlaysToTheEndOnTheTimersAndAStartAtTheLastFramePlaysFromZero)
{
    CDrawObject* object = AnimatedObject(12);
    ViewTestAccess(*clocked).SetPlayRealTime(0);
    // Frame 12 is the last, so playing starts over at 0. The call shows frame 0 itself, which
    // leaves frames 1 to 12 to the timer: twelve ticks, as counted at the end.
    view->PlayPause(12, FALSE);
    EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), 1);
    EXPECT_EQ(ViewTestAccess(*view).PlayFirstFrame(), 0);
    EXPECT_EQ(ViewTestAccess(*view).CurrentFrame(), 0) << "the first step runs at once";
    ASSERT_TRUE(PumpUntil([&] { return ViewTestAccess(*view).IsPlaying() == 0; }));
    EXPECT_EQ(ViewTestAccess(*view).CurrentFrame(), 12);
    EXPECT_EQ(object->GetOuterRect().left, 12);
    EXPECT_EQ(panes.playPosition, std::make_pair(0, 12));
    EXPECT_EQ(std::count(clocked->timers.begin(), clocked->timers.end(), CVistrelView::TIMER_PLAY_FRAME), 12);
}

TEST_F(PlaybackTest, StartingLeavesAnUnmadeWheelUnmadeAndStoppingMakesAndShowsIt)
{
    AnimatedObject(50);
    ASSERT_FALSE(view->ColorWheel());
    view->PlayPause(0, TRUE);
    EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), 1);
    EXPECT_FALSE(view->ColorWheel());
    // The same call stops when the view is playing. Stopping makes the wheel if there is none,
    // while starting does not.
    view->PlayPause(0, TRUE);
    EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), 0);
    ASSERT_TRUE(view->ColorWheel());
    EXPECT_TRUE(WheelVisible());
    EXPECT_EQ(view->ColorWheelShown(), 1);

    // A wheel that is there is hidden for the playing, and StopPlayback brings it back.
    view->PlayPause(0, TRUE);
    EXPECT_FALSE(WheelVisible());
    EXPECT_EQ(view->ColorWheelShown(), 0);
    view->StopPlayback();
    EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), 0);
    EXPECT_TRUE(WheelVisible());
    // Counted after the stop and again after 100 ms. At 50 frames a second a frame takes 20 ms, so
    // a timer left running would have ticked several times by then.
    const long ticks = PlaybackTimers();
    VsTestPumpMessages(100);
    EXPECT_EQ(PlaybackTimers(), ticks) << "no step after the stop";
}

TEST_F(PlaybackTest, StopPlaybackWhileStoppedKillsBothTimersAndLeavesTheWheelAlone)
{
    // Both timers are started by hand while the playing flag is 0. StopPlayback must kill them
    // regardless of the flag, and the 120 ms of pumping give each six periods in which to show up
    // if it did not.
    view->SetTimer(CVistrelView::TIMER_PLAY_FRAME, 20, nullptr);
    view->SetTimer(CVistrelView::TIMER_PLAY_REWIND, 20, nullptr);
    view->StopPlayback();
    VsTestPumpMessages(120);
    EXPECT_EQ(PlaybackTimers(), 0);
    EXPECT_FALSE(view->ColorWheel());
    EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), 0);
}

TEST_F(PlaybackTest, OutsideAnimationModeNothingPlaysOrStops)
{
    AnimatedObject(20);
    // Switched off after the object has its keyframes, so the mode is the one thing that keeps it
    // from playing.
    doc->AnimationMode = 0;
    view->PlayPause(0, FALSE);
    EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), 0);
    // Sets the flag as if playing had begun before the mode was left. PlayPause has to do nothing
    // at all here, so it neither clears the flag nor makes the wheel; the test clears the flag
    // itself at the end.
    ViewTestAccess(*view).SetPlaying(1);
    view->PlayPause(0, FALSE);
    EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), 1) << "a flag left from before stays";
    EXPECT_FALSE(view->ColorWheel());
    ViewTestAccess(*view).SetPlaying(0);
}

TEST_F(PlaybackTest, TheSpaceBarStartsAndStopsAndTheFocusedWindowStillGetsIt)
{
    AnimatedObject(200);
    view->SetFocus();
    VsTestPumpMessages();
    struct Case {
        int animationMode;
        int playingAfter;
    };
    // The order counts, since each case starts from the state the last one left: no start outside
    // animation mode, then a start, then a stop by the same key. The object's 200 frames keep the
    // playback going until the third press.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{1, 0}}) {
        doc->AnimationMode = c.animationMode;
        // Emptied each time so that exactly one space is expected: the key that starts or stops
        // the playback must still reach the view, and only once.
        clocked->keys.clear();
        VsTestKey(view->m_hWnd, VK_SPACE);
        VsTestPumpMessages();
        EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), c.playingAfter) << c.animationMode;
        EXPECT_EQ(clocked->keys, std::vector<WPARAM>{VK_SPACE}) << c.animationMode;
    }
}

TEST_F(PlaybackTest, RefreshShowsWhatOnlyMotionKeyframesMayKeepHidden)
{
    struct Case {
        const char* what;
        bool track;
        bool startsHidden, endsHidden;
        int lane;  // lane of its keyframes
        int hiddenAfter;
    };
    // An object keeps its hidden state when its track has a keyframe in lane 0, the motion lane,
    // and is marked hidden at the start or at the end. The fourth case has the mark but its
    // keyframe lies in lane 1, and the fifth has the keyframe but no mark, so both are shown
    // again.
    const Case cases[] = {
        {"no track", false, false, false, 0, 0},
        {"hidden before its first motion keyframe", true, true, false, 0, 1},
        {"hidden after its last motion keyframe", true, false, true, 0, 1},
        {"hidden before, but keyframes only in the size lane", true, true, false, 1, 0},
        {"a motion track not marked hidden", true, false, false, 0, 0},
    };
    std::vector<CDrawObject*> objects;
    for (const Case& c : cases) {
        CDrawObject* object = Add(Shape(10, 10, 30, 30, RGB(0, 0, 255)));
        if (c.track) {
            // Counting MaxTrackId up gives an id no other track has. The track must exist and its
            // lane be enabled before the keyframe is stored, which the count below confirms.
            object->TimelineTrackId = ++doc->MaxTrackId;
            doc->Timeline.AddTrack(object->TimelineTrackId, u"Object");
            doc->Timeline.EnableLane(object->TimelineTrackId, c.lane, TRUE);
            view->StoreKeyframe(object, 5, c.lane);
            ASSERT_EQ(doc->Timeline.GetKeyframeCount(object->TimelineTrackId, c.lane), 1) << c.what;
            doc->Timeline.SetStartsHidden(object->TimelineTrackId, c.startsHidden);
            doc->Timeline.SetEndsHidden(object->TimelineTrackId, c.endsHidden);
        }
        // Hidden is set on all five, so the refresh has to clear it where the rule does not hold;
        // it never has to set it.
        object->Hidden = 1;
        objects.push_back(object);
    }
    view->RefreshAnimatedObjects();
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->Hidden, cases[i].hiddenAfter) << cases[i].what;
}

TEST_F(PlaybackTest, AfterASceneSwitchTheZoomIsFullSizeAndNoObjectIsCurrent)
{
    CDrawObject* object = AnimatedObject(10);
    // The drawing is stored as scene 0 before a second scene is added. The new scene has no
    // objects, which is why the list must be empty after the switch.
    doc->StoreScene(0);
    doc->Scenes.AddScene();
    view->SetCurrentObject(object);
    view->SetZoomPercent(250);
    // SwitchScene takes no argument: it loads the scene whose index is set here, so this has to
    // come first. The current object and the zoom of 250 are set above to give the switch
    // something to reset.
    doc->Scenes.currentScene = 1;
    view->SwitchScene();
    EXPECT_EQ(view->CurrentObject(), nullptr);
    EXPECT_FALSE(view->HasSelection());
    EXPECT_FLOAT_EQ(view->GetZoomScale(), 1.0f);
    EXPECT_TRUE(doc->Objects.empty());
    EXPECT_EQ(doc->Scenes.currentScene, 1);
}

TEST_F(PlaybackTest, RemovingATrackClearsTheIdsOnlyWhileOtherTracksRemain)
{
    CDrawObject* first = AnimatedObject(10);
    CDrawObject* second = AnimatedObject(20);
    // Kept aside because removing a track can set the object's own id to 0.
    const int firstId = first->TimelineTrackId, secondId = second->TimelineTrackId;
    // The other track remains, so the id of the first object is cleared, and the second object's
    // must not be touched.
    view->RemoveObjectTrack(firstId);
    EXPECT_EQ(doc->Timeline.GetTrack(firstId), nullptr);
    EXPECT_EQ(first->TimelineTrackId, 0);
    EXPECT_EQ(second->TimelineTrackId, secondId);
    view->RemoveObjectTrack(secondId);
    EXPECT_EQ(doc->Timeline.GetTrackCount(), 0);
    EXPECT_EQ(second->TimelineTrackId, secondId) << "the last track leaves its object's id";
}

}  // namespace vistrel_view_playback_test
