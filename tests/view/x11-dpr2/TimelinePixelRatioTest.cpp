// The Timeline pane on a screen of two pixels per unit (the toolkit's scale
// factor 2 under Xvfb): the timeline window paints at that ratio.

#include "view/PaneTimelieFixture.h"

#include "platform/windowing/WindowImage.h"

#include <gtest/gtest.h>

namespace timeline_pixel_ratio_test {

class TimelinePixelRatioTest : public panetest::PaneTimelieFixture {
protected:
    void SetUp() override
    {
        panetest::PaneTimelieFixture::SetUp();
        frame->MoveWindow(0, 0, 620, 480);
        pane.MoveWindow(0, 280, 600, 180);
        frame->ShowWindow(SW_SHOW);
        VsTestPumpMessages();
    }
    // What the timeline window shows at the screen's pixels, after pending paints.
    bool ShownImage(std::vector<DWORD>& pixels, int& width, int& height)
    {
        pane.GetTimelineWnd().UpdateWindow();
        VsTestPumpMessages(100);
        return VsGrabWindowImage(pane.GetTimelineWnd().m_hWnd, pixels, width, height);
    }
};

// Painted at the screen's ratio rather than enlarged: a one-unit line of
// the frame grid is two physical pixels of one grey between clean background.
TEST_F(TimelinePixelRatioTest, TheFrameGridIsSharpAtTwoPixelsPerUnit)
{
    Animated({0, 15, 30});
    CTimelineWnd& wnd = pane.GetTimelineWnd();
    wnd.SetCurrentFrame(15);
    wnd.RedrawNow();
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(ShownImage(pixels, width, height));
    CRect client;
    wnd.GetClientRect(&client);
    wnd.ComputeLayout(client);
    ASSERT_EQ(width, client.Width() * 2) << "the screen's ratio is 2";
    // Below the track's one row, where only the grid crosses.
    const int y = 2 * (wnd.TrackTop(0) + 2 * wnd.GetFontHeight() * 2 + wnd.GetFontHeight());
    ASSERT_LT(y, height);
    const int x = 2 * wnd.FrameToX(5);
    auto at = [&](int px) { return pixels[size_t(y) * width + px] & 0xFFFFFF; };
    const DWORD background = at(x - 6);
    std::vector<int> line;
    for (int px = x - 6; px <= x + 6; ++px)
        if (at(px) != background)
            line.push_back(px);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[1], line[0] + 1);
    EXPECT_EQ(at(line[0]), at(line[1]));
}

// A scrub repaints only what shows the current frame: at two pixels per unit
// too the window then shows exactly what a whole repaint shows.
TEST_F(TimelinePixelRatioTest, AfterEachFrameOfAScrubTheWindowShowsWhatAWholeRepaintShows)
{
    Animated({0, 15, 30});
    CTimelineWnd& wnd = pane.GetTimelineWnd();
    auto shown = [&] {
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(ShownImage(pixels, width, height));
        return pixels;
    };
    // The new keyframes flash first, each phase a whole repaint.
    for (int i = 0; i < 100 && wnd.m_bFlashing; ++i)
        VsTestPumpMessages(20);
    ASSERT_FALSE(wnd.m_bFlashing);
    wnd.SetCurrentFrame(0);
    wnd.RedrawNow();
    for (const int frame : {1, 2, 14, 15, 16, 29, 30, 31}) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        wnd.SetCurrentFrame(frame);
        const std::vector<DWORD> scrubbed = shown();
        wnd.RedrawNow();
        EXPECT_TRUE(scrubbed == shown());
    }
}

}  // namespace timeline_pixel_ratio_test
