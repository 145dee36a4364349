// What a change repaints: a scrub of the ruler repaints only what shows the
// current frame, and the container handed over again repaints nothing unless
// its tracks changed; either way the window shows exactly what a whole
// repaint shows.

#include "TimelineWndFixture.h"

#include <functional>
#include <string>

namespace timeline_wnd_update_test {

class TimelineUpdateTest : public TimelineWndTest {
protected:
    void SetUp() override
    {
        TimelineWndTest::SetUp();
        // Two tracks; the selected one has a Size lane, so its bars that hold
        // the current frame darken in two rows, at other frames in each.
        Keys(1, LANE_MOTION, {0, 10, 20, 30});
        Keys(1, LANE_SIZE, {0, 15, 30});
        Keys(2, LANE_MOTION, {0, 5, 25});
        wnd.m_nCurTrack = 0;
        wnd.m_nCurObject = 1;
        wnd.m_nCurLaneRow = 0;
        wnd.m_nCurLane = LANE_MOTION;
        wnd.m_nDisplayMode = 1;
        wnd.SetTimeline(&timeline);
        wnd.AddToSelection(timeline.FindKeyframe(20, 1, LANE_MOTION));
        Shown();
    }
    std::vector<DWORD> Shown() { return ShownPixels(wnd); }
    std::vector<DWORD> WholeRepaint()
    {
        wnd.Invalidate(FALSE);
        return Shown();
    }
    bool Pending()
    {
        CRect r;
        return wnd.GetUpdateRect(&r) != FALSE;
    }
    // The first row and column where two pictures differ, for the message.
    static std::string FirstDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int width)
    {
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i] != b[i])
                return "first at x " + std::to_string(int(i) % width) + ", y " + std::to_string(int(i) / width);
        }
        return a.size() == b.size() ? "none" : "sizes differ";
    }
};

TEST_F(TimelineUpdateTest, AScrubOfTheRulerShowsAfterEachMoveWhatAWholeRepaintShows)
{
    Mouse(WM_LBUTTONDOWN, OnRuler(0));
    // Over keyframes of both tracks and across the bars' ends, one frame and
    // several frames at a time, and back.
    const int frames[] = {1, 2, 5, 6, 9, 10, 11, 15, 16, 20, 21, 24, 25, 26, 29, 30, 31, 40, 12, 3, 0};
    for (const int frame : frames) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        Mouse(WM_MOUSEMOVE, OnRuler(frame), MK_LBUTTON);
        ASSERT_EQ(wnd.GetCurrentFrame(), frame);
        const std::vector<DWORD> scrubbed = Shown();
        const std::vector<DWORD> whole = WholeRepaint();
        EXPECT_TRUE(scrubbed == whole) << FirstDifference(scrubbed, whole, kWidth);
    }
    Mouse(WM_LBUTTONUP, OnRuler(0));
}

TEST_F(TimelineUpdateTest, SeveralFrameChangesBeforeOnePaintShowWhatAWholeRepaintShows)
{
    // Within a bar only the cursor's and the marks' columns are repainted.
    wnd.SetCurrentFrame(1);
    Shown();
    wnd.SetCurrentFrame(2);
    CRect pending;
    ASSERT_TRUE(wnd.GetUpdateRect(&pending));
    EXPECT_LT(pending.Width(), 2 * RowHeight() + wnd.FrameToX(2) - wnd.FrameToX(1));
    EXPECT_EQ(pending.Height(), kHeight);
    for (const int frame : {12, 17, 31, 4}) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        wnd.SetCurrentFrame(frame);
        wnd.SetCurrentFrame(frame + 3);
        wnd.SetCurrentFrame(frame + 1);
        const std::vector<DWORD> changed = Shown();
        EXPECT_TRUE(changed == WholeRepaint()) << "frame " << frame;
    }
}

TEST_F(TimelineUpdateTest, AMessageShownOnceIsGoneWholeAfterTheNextFrameChange)
{
    wnd.SetTitle(u"Timeline Locked");
    const std::vector<DWORD> withMessage = Shown();
    wnd.SetCurrentFrame(3);
    const std::vector<DWORD> next = Shown();
    EXPECT_FALSE(next == withMessage);
    EXPECT_TRUE(next == WholeRepaint()) << "no piece of the message stays";
}

TEST_F(TimelineUpdateTest, TheSameContainerHandedOverAgainRepaintsOnlyWhenWhatItShowsChanged)
{
    wnd.SetTimeline(&timeline);
    wnd.SelectObjectTrack(1);
    EXPECT_FALSE(Pending()) << "nothing changed";
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"a keyframe added", [&] {
             CKeyFR source;
             timeline.AddKeyframe(35, 2, u"Object 2", source, LANE_MOTION, 0);
         }},
        {"an easing", [&] { timeline.SetEasing(12, 1, 10, LANE_MOTION); }},
        {"a lane switched on", [&] { timeline.EnableLane(2, LANE_OPACITY, TRUE); }},
        {"a track locked", [&] { timeline.SetTimelineLocked(2, 1); }},
        {"a keyframe moved", [&] { timeline.GetTrack(1)->GetKeyframe(2, LANE_SIZE)->frame = 28; }},
        {"the frame rate", [&] { timeline.SetFPS(24); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        wnd.SetTimeline(&timeline);
        EXPECT_TRUE(Pending());
        const std::vector<DWORD> handed = Shown();
        EXPECT_TRUE(handed == WholeRepaint());
        wnd.SetTimeline(&timeline);
        EXPECT_FALSE(Pending()) << "shown already";
    }
}

}  // namespace timeline_wnd_update_test
