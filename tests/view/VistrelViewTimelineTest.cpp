// CVistrelView: the animation timeline in the view with a clock of the
// test's own: playback on the view's timers, the deferred go-to of the
// scrubbing pane, adding the selection to the timeline and deleting keyframes.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "animation/AnimTrack.h"
#include "objects/KeyFR.h"
#include "platform/framework/MessageBox.h"

#include <algorithm>
#include <vector>

namespace vistrel_view_timeline_test {

using doctest::Shape;
using viewtest::ViewFixture;

// A view whose timers are recorded rather than armed, on a clock that moves
// by step at every reading.
class CPlaybackView : public CVistrelView {
    DECLARE_DYNCREATE(CPlaybackView)
public:
    struct Armed {
        UINT_PTR id;
        UINT delay;
        std::int64_t at;
    };
    std::int64_t NowMs() const override
    {
        const std::int64_t shown = now;
        now += step;
        return shown;
    }
    void ArmViewTimer(UINT_PTR id, UINT milliseconds) override { armed.push_back({id, milliseconds, now}); }
    void DisarmViewTimer(UINT_PTR id) override { disarmed.push_back(id); }
    // Runs the last armed timer as the window would, the clock moved on by its delay first.
    UINT_PTR Fire()
    {
        const Armed last = armed.back();
        armed.clear();
        now += last.delay;
        SendMessage(WM_TIMER, last.id, 0);
        return last.id;
    }
    // Runs the armed timer if it fell due by the time given, at the moment it
    // fell due or when the loop is free, whichever is later.
    bool FireIfDueBy(std::int64_t by)
    {
        if (armed.empty() || armed.back().at + armed.back().delay > by)
            return false;
        now = std::max(now, armed.back().at + armed.back().delay);
        const UINT_PTR id = armed.back().id;
        armed.clear();
        SendMessage(WM_TIMER, id, 0);
        return true;
    }
    mutable std::int64_t now = 1000000;
    int step = 0;
    std::vector<Armed> armed;
    std::vector<UINT_PTR> disarmed;
};
IMPLEMENT_DYNCREATE(CPlaybackView, CVistrelView)

// The undo kind of the newest snapshot, first in the list.
int NewestSnapshotKind(CVistrelDoc& doc)
{
    CMemFile& file = *doc.UndoList.front();
    file.SeekToBegin();
    int kind = -1;
    file.Read(&kind, sizeof(kind));
    return kind;
}

class TimelineTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        clocked = static_cast<CPlaybackView*>(view);
    }
    const CRuntimeClass* ViewClass() const override { return RUNTIME_CLASS(CPlaybackView); }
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
        object->MoveTo(lastFrame, 100);
        view->StoreKeyframe(object, lastFrame, 0);
        object->MoveTo(0, 100);
        return object;
    }
    size_t Snapshots() const { return doc->UndoList.size(); }
    CPlaybackView* clocked = nullptr;
};

TEST_F(TimelineTest, PlaybackTicksAtTheFrameRateLessWhatAFrameTook)
{
    struct Case {
        int fps;
        int step;  // milliseconds the clock moves at every reading
        UINT delay;
    };
    const Case cases[] = {
        {25, 0, 40}, {30, 0, 33}, {25, 10, 30}, {25, 37, 5}, {25, 60, 5},
    };
    AnimatedObject(75);
    ViewTestAccess(*clocked).SetPlayRealTime(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.step << " ms a reading");
        doc->Timeline.SetFPS(c.fps);
        clocked->step = c.step;
        clocked->armed.clear();
        clocked->PlayPause(0, FALSE);
        ASSERT_EQ(clocked->armed.size(), 1u);
        EXPECT_EQ(clocked->armed[0].id, CVistrelView::TIMER_PLAY_FRAME);
        EXPECT_EQ(clocked->armed[0].delay, c.delay);
        clocked->StopPlayback();
    }
}

TEST_F(TimelineTest, OnTheClockEachFrameIsShownOnceUnlessATickComesAWholeFrameLate)
{
    struct Case {
        const char* what;
        std::vector<int> lateness;  // ms each tick comes after its time, cycled; negative is early
        int skipped;
    };
    const Case cases[] = {
        {"on time", {0}, 0},
        {"jittering by less than a frame", {3, -1, 12, 0, -2, 25, 1}, 0},
        {"one tick 40 ms late", {0, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
    };
    AnimatedObject(30);
    doc->Timeline.SetFPS(30);
    ViewTestAccess(*clocked).SetPlayRealTime(1);
    clocked->step = 2;  // each reading of the clock, a frame takes 2 ms to show
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clocked->armed.clear();
        clocked->PlayPause(0, FALSE);
        ASSERT_EQ(clocked->armed.size(), 1u);
        EXPECT_EQ(clocked->armed[0].delay, 30u) << "aimed at frame 1, 33.3 ms after the start";
        std::vector<int> shown{ViewTestAccess(*clocked).CurrentFrame()};
        for (size_t tick = 0; ViewTestAccess(*clocked).IsPlaying() && tick < 100; ++tick) {
            clocked->now += c.lateness[tick % c.lateness.size()];
            clocked->Fire();
            shown.push_back(ViewTestAccess(*clocked).CurrentFrame());
        }
        EXPECT_EQ(ViewTestAccess(*clocked).IsPlaying(), 0);
        EXPECT_EQ(shown.back(), 30);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end()) << "no frame shown twice";
        EXPECT_EQ(31 - static_cast<int>(shown.size()), c.skipped);
    }
}

TEST_F(TimelineTest, AThreeSecondAnimationWithRewindShowsItsFirstFrameAgainEightyMillisecondsAfterItsLast)
{
    CDrawObject* object = AnimatedObject(75);
    doc->Timeline.SetFPS(25);
    // Frame by frame, not by the clock: every frame is shown once.
    ViewTestAccess(*clocked).SetPlayRealTime(0);
    clocked->PlayPause(0, TRUE);
    EXPECT_EQ(ViewTestAccess(*clocked).IsPlaying(), 1);
    int ticks = 1;
    int left = -1;
    while (clocked->armed.back().id == CVistrelView::TIMER_PLAY_FRAME && ticks < 200) {
        EXPECT_GE(object->GetOuterRect().left, left) << "the object never moves back";
        left = object->GetOuterRect().left;
        clocked->Fire();
        ++ticks;
    }
    EXPECT_EQ(ticks, 76) << "frames 0 to 75 each shown once";
    EXPECT_EQ(ViewTestAccess(*clocked).CurrentFrame(), 75);
    EXPECT_EQ(object->GetOuterRect().left, 75);
    ASSERT_EQ(clocked->armed.back().id, CVistrelView::TIMER_PLAY_REWIND);
    EXPECT_EQ(clocked->armed.back().delay, 80u);
    clocked->Fire();
    EXPECT_EQ(ViewTestAccess(*clocked).CurrentFrame(), 0);
    EXPECT_EQ(object->GetOuterRect().left, 0);
    EXPECT_EQ(ViewTestAccess(*clocked).IsPlaying(), 0);
    EXPECT_EQ(panes.playPosition, std::make_pair(0, 0));
    EXPECT_TRUE(clocked->armed.empty()) << "playback does not restart by itself";
}

TEST_F(TimelineTest, PlayedByTheClockSlowFramesAreSkipped)
{
    AnimatedObject(75);
    doc->Timeline.SetFPS(25);
    // Each frame takes 100 ms to show, two and a half frame times.
    clocked->step = 50;
    clocked->PlayPause(0, TRUE);
    int ticks = 1;
    while (clocked->armed.back().id == CVistrelView::TIMER_PLAY_FRAME && ticks < 200) {
        // Late already: the next tick waits only for the next frame's time.
        EXPECT_GE(clocked->armed.back().delay, 5u);
        EXPECT_LE(clocked->armed.back().delay, 40u);
        clocked->Fire();
        ++ticks;
    }
    EXPECT_LT(ticks, 40);
    EXPECT_LE(ViewTestAccess(*clocked).CurrentFrame(), 75);
    EXPECT_GT(ViewTestAccess(*clocked).CurrentFrame(), 70);
    EXPECT_EQ(clocked->armed.back().id, CVistrelView::TIMER_PLAY_REWIND);
}

TEST_F(TimelineTest, WithoutRewindPlaybackStopsOnTheLastFrame)
{
    AnimatedObject(3);
    doc->Timeline.SetFPS(25);
    clocked->PlayPause(0, FALSE);
    while (!clocked->armed.empty())
        clocked->Fire();
    EXPECT_EQ(ViewTestAccess(*clocked).IsPlaying(), 0);
    EXPECT_EQ(ViewTestAccess(*clocked).CurrentFrame(), 3);
    EXPECT_EQ(panes.playPosition, std::make_pair(0, 3));
    EXPECT_EQ(clocked->ColorWheelShown(), 1);
}

TEST_F(TimelineTest, AGoToRequestStopsPlaybackAndShowsTheFrameTenMillisecondsLater)
{
    CDrawObject* object = AnimatedObject(75);
    doc->Timeline.SetFPS(25);
    clocked->PlayPause(0, FALSE);
    clocked->RequestGoToFrame(30, 1);
    EXPECT_EQ(ViewTestAccess(*clocked).IsPlaying(), 0);
    EXPECT_EQ(clocked->ColorWheelShown(), 0);
    EXPECT_NE(std::find(clocked->disarmed.begin(), clocked->disarmed.end(), CVistrelView::TIMER_PLAY_FRAME),
              clocked->disarmed.end());
    ASSERT_EQ(clocked->armed.back().id, CVistrelView::TIMER_GOTO_FRAME);
    EXPECT_EQ(clocked->armed.back().delay, 10u);
    EXPECT_NE(object->GetOuterRect().left, 30) << "nothing is shown before the timer";
    clocked->Fire();
    EXPECT_EQ(ViewTestAccess(*clocked).CurrentFrame(), 30);
    EXPECT_EQ(object->GetOuterRect().left, 30);
}

TEST_F(TimelineTest, AScrubFasterThanTheGoToDelayStillShowsAFrameThirtyMillisecondsAfterItsFirstRequest)
{
    AnimatedObject(75);
    std::vector<std::int64_t> dues;
    const std::int64_t start = clocked->now;
    for (int i = 0; i < 6; ++i) {
        clocked->RequestGoToFrame(10 + i, 1);
        ASSERT_EQ(clocked->armed.back().id, CVistrelView::TIMER_GOTO_FRAME);
        dues.push_back(clocked->armed.back().at + clocked->armed.back().delay - start);
        clocked->now += 8;
    }
    // Pushed back 10 ms by each request while that stays within 30 ms of the
    // first; later ones leave the timer alone, as the window system would
    // push it back to 10 ms again.
    EXPECT_EQ(dues, (std::vector<std::int64_t>{10, 18, 26, 26, 26, 26}));
    clocked->Fire();
    EXPECT_EQ(ViewTestAccess(*clocked).CurrentFrame(), 15);
    clocked->now += 100;
    clocked->RequestGoToFrame(20, 1);
    EXPECT_EQ(clocked->armed.back().delay, 10u) << "the next burst starts afresh";
}

// The pointer moves every `every` ms; between moves the timer runs when it is
// due, and each frame shown takes `cost` ms, during which moves wait. Answers
// when each request came and when each frame began.
struct ScrubTimes {
    std::vector<std::int64_t> requests;
    std::vector<std::int64_t> shown;
};
ScrubTimes Scrub(CPlaybackView& view, int moves, int every, int cost)
{
    ScrubTimes times;
    const std::int64_t start = view.now;
    auto fire = [&](std::int64_t by) {
        // The timer reads the clock as the frame begins and as it ends.
        view.step = cost;
        const bool fired = view.FireIfDueBy(by);
        view.step = 0;
        if (!fired)
            return;
        const std::int64_t began = view.now - 2 * std::int64_t(cost);
        times.shown.push_back(began - start);
        view.now = began + cost;
    };
    for (int i = 0; i < moves; ++i) {
        const std::int64_t move = start + std::int64_t(every) * i;
        fire(std::max(move, view.now));
        view.now = std::max(view.now, move);
        times.requests.push_back(view.now - start);
        view.RequestGoToFrame(i, 1);
    }
    fire(view.now + 1000);
    return times;
}

TEST_F(TimelineTest, AScrubShowsAFrameAtLeastEveryThirtyMillisecondsHoweverFastThePointerMoves)
{
    AnimatedObject(300);
    const struct {
        int every, cost;
    } cases[] = {{8, 5}, {8, 15}, {4, 20}, {16, 5}, {16, 15}, {8, 40}, {16, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "a move every " << c.every << " ms, a frame of " << c.cost << " ms");
        const ScrubTimes times = Scrub(*clocked, 2000 / c.every, c.every, c.cost);
        ASSERT_GE(times.shown.size(), 2u);
        // A frame slower than that is followed 10 ms after it ends: it is no
        // pause in the scrub.
        const std::int64_t longest = std::max(30, c.cost + 10);
        for (size_t i = 1; i < times.shown.size(); ++i)
            EXPECT_LE(times.shown[i] - times.shown[i - 1], longest) << "frame " << i;
        // No request waits for its frame longer than that, the frame it came
        // during aside.
        for (std::int64_t request : times.requests) {
            const auto next = std::upper_bound(times.shown.begin(), times.shown.end(), request);
            ASSERT_NE(next, times.shown.end());
            EXPECT_LE(*next - request, longest);
        }
        EXPECT_EQ(ViewTestAccess(*clocked).CurrentFrame(), 2000 / c.every - 1);
        clocked->now += 1000;
    }
    // A move every 16 ms with frames quicker than that: a frame for each move.
    const ScrubTimes steady = Scrub(*clocked, 50, 16, 5);
    EXPECT_EQ(steady.shown.size(), 50u);
}

TEST_F(TimelineTest, AddingThreeUntrackedObjectsAnsweredNoGivesThreeTracksAndOneSnapshot)
{
    std::vector<CDrawObject*> objects;
    for (int i = 0; i < 3; ++i)
        objects.push_back(Add(Shape(50 + 60 * i, 50, 40, 40, RGB(0, 0, 255))));
    view->SelectObjects(objects);
    static CString asked;
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
        asked = text;
        return IDNO;
    });
    const size_t before = Snapshots();
    view->AddSelectionToTimeline(10, 0);
    VsSetMessageBoxHandler(previous);
    EXPECT_EQ(asked, CString(u"You are adding GROUP of objects to timeline.\nCreate a single Animated object "
                             u"(Animation Group)?"));
    EXPECT_EQ(doc->Timeline.GetTrackCount(), 3);
    for (CDrawObject* object : objects) {
        ASSERT_GT(object->TimelineTrackId, 0);
        EXPECT_NE(doc->Timeline.FindKeyframe(10, object->TimelineTrackId, 0), nullptr);
    }
    EXPECT_EQ(doc->MaxTrackId, 3);
    ASSERT_EQ(Snapshots(), before + 1);
    EXPECT_EQ(NewestSnapshotKind(*doc), CVistrelDoc::UNDO_DRAWING_AND_TIMELINE);

    // A second time every object has its track: keyframes only, no question.
    asked.Empty();
    view->AddSelectionToTimeline(20, 0);
    EXPECT_TRUE(asked.IsEmpty());
    EXPECT_EQ(doc->Timeline.GetTrackCount(), 3);
    EXPECT_EQ(NewestSnapshotKind(*doc), CVistrelDoc::UNDO_KEYFRAMES);
}

TEST_F(TimelineTest, AddingWithNothingOnTheCanvasAsksForAnObjectFirst)
{
    const size_t before = Snapshots();
    view->AddSelectionToTimeline(10, 0);
    EXPECT_EQ(panes.timelineText, CString(u"Select Object on Canvas first!"));
    EXPECT_EQ(Snapshots(), before);
}

TEST_F(TimelineTest, DeletingAKeyframeThatIsNotThereSaysSoAndTakesNoSnapshot)
{
    CDrawObject* object = AnimatedObject(75);
    const int id = object->TimelineTrackId;
    struct Case {
        const char* name;
        int frame;
        bool deleted;
    };
    const Case cases[] = {{"missing", 40, false}, {"present", 75, true}, {"gone already", 75, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panes.timelineText.Empty();
        const size_t before = Snapshots();
        view->DeleteKeyframe(id, c.frame, 0);
        EXPECT_EQ(doc->Timeline.FindKeyframe(c.frame, id, 0), nullptr);
        EXPECT_EQ(panes.timelineText, c.deleted ? CString() : CString(u"No Keyframe selected"));
        ASSERT_EQ(Snapshots(), before + (c.deleted ? 1 : 0));
        if (c.deleted) {
            EXPECT_EQ(NewestSnapshotKind(*doc), CVistrelDoc::UNDO_KEYFRAMES);
        }
    }
}

TEST_F(TimelineTest, KeyframesDeletedInARangeOrAsAListTakeOneSnapshotWhenAnyWent)
{
    CDrawObject* object = AnimatedObject(75);
    const int id = object->TimelineTrackId;
    view->StoreKeyframe(object, 20, 0);
    view->StoreKeyframe(object, 30, 0);
    size_t before = Snapshots();
    view->DeleteKeyframesInRange(40, 50, id, 0, 0);
    EXPECT_EQ(Snapshots(), before);
    view->DeleteKeyframesInRange(15, 35, id, 0, 0);
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_EQ(doc->Timeline.FindKeyframe(20, id, 0), nullptr);
    EXPECT_EQ(doc->Timeline.FindKeyframe(30, id, 0), nullptr);
    EXPECT_NE(doc->Timeline.FindKeyframe(75, id, 0), nullptr);

    CArray<CKeyFR*, CKeyFR*> list;
    list.Add(doc->Timeline.FindKeyframe(75, id, 0));
    before = Snapshots();
    const int refreshes = panes.timelineRefreshes;
    view->DeleteKeyframes(list);
    EXPECT_EQ(doc->Timeline.FindKeyframe(75, id, 0), nullptr);
    EXPECT_EQ(Snapshots(), before + 1);
    CArray<CKeyFR*, CKeyFR*> none;
    view->DeleteKeyframes(none);
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_GT(panes.timelineRefreshes, refreshes) << "the pane is refreshed in every case";
}

}  // namespace vistrel_view_timeline_test
