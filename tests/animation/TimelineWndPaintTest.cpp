// What the timeline window paints: keyframe marks and their states, the
// zig-zags of a track whose Motion lane is off, the ruler's ticks, the
// one-time message and the flash.

#include "TimelineWndFixture.h"

#include "platform/testsupport/DesktopLook.h"

#include <algorithm>

namespace timeline_wnd_paint_test {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Hex turns 0xRRGGBB into a COLORREF, which keeps red in the lowest byte, so the result can be
// compared with GetPixel.
constexpr COLORREF kRed = Hex(0xFF6A6A);
constexpr COLORREF kMotion = Hex(0x419AF8);
constexpr COLORREF kMessageFrame = Hex(0x505050);

TEST_F(TimelineWndTest, AKeyframeThatIsCurrentAndSelectedIsRedWithABlackOutline)
{
    Keys(1, LANE_MOTION, {0, 5, 10});
    // Track, object, lane row, lane and current frame together make a keyframe the current one;
    // the test sets them directly instead of clicking.
    wnd.m_nCurTrack = 0;
    wnd.m_nCurObject = 1;
    wnd.m_nCurLaneRow = 0;
    wnd.m_nCurLane = LANE_MOTION;
    wnd.SetCurrentFrame(5);
    wnd.AddToSelection(timeline.FindKeyframe(5, 1, LANE_MOTION));
    Painted painted;
    Paint(painted);
    const CPoint current = At(5, 0, 0), other = At(10, 0, 0);
    const int half = HalfMark();
    // Beside the cursor line, inside the mark.
    EXPECT_EQ(painted.At(current.x + 2, current.y), kRed);
    // One pixel beyond the mark's half width, where the unselected keyframe must show no black.
    EXPECT_EQ(painted.At(current.x - half - 1, current.y), kBlack);
    EXPECT_EQ(painted.At(current.x, current.y + RowHeight()), kBlack) << "the cursor runs through every row";
    EXPECT_EQ(painted.At(other.x + 2, other.y), kMotion);
    EXPECT_NE(painted.At(other.x - half - 1, other.y), kBlack);
}

TEST_F(TimelineWndTest, ATrackWhoseMotionLaneIsOffShowsZigzagsInItsNameCellAndMotionRow)
{
    Keys(1, LANE_MOTION, {0, 10});
    const COLORREF nameZigzag = CTimelineWnd::ShadeColor(Hex(0xE9EAEA), 50);
    const COLORREF barZigzag = CTimelineWnd::ShadeColor(Hex(0xD1D5DE), 50);
    // Painting with the lane on as well shows that the zig-zag colours come from nothing else in
    // these areas.
    for (BOOL on : {TRUE, FALSE}) {
        timeline.EnableLane(1, LANE_MOTION, on);
        Painted painted;
        Paint(painted);
        const int top = RowMiddle(0, 0) - RowHeight() / 2;
        const int h = wnd.GetFontHeight();
        // The last four font heights of the name column, which is 100 wide at 96 dpi, without the
        // pixel at its right edge.
        const CRect nameCell(100 - 1 - 4 * h, top, 100 - 1, top + RowHeight());
        const CRect between(wnd.FrameToX(0) + HalfMark() + 2, top, wnd.FrameToX(10) - HalfMark() - 2, top + RowHeight());
        EXPECT_EQ(painted.Count(nameCell, nameZigzag) > 0, !on) << "motion on " << on;
        EXPECT_EQ(painted.Count(between, barZigzag) > 0, !on) << "motion on " << on;
    }
}

TEST_F(TimelineWndTest, TheRulerHasALabelledMajorTickEveryFiveFramesAndAMinorTickAtEachFrame)
{
    Painted painted;
    Paint(painted);
    const int h = wnd.GetFontHeight();
    const int rulerBottom = 2 * h;
    const COLORREF tick = Hex(0xD1D1D1);
    for (int frame = 1; frame <= 10; ++frame) {
        const int x = wnd.FrameToX(frame);
        // Near the bottom both kinds of tick are present; half way up only frames 5 and 10 may
        // still show the tick colour.
        EXPECT_EQ(painted.At(x, rulerBottom - 2), tick) << frame;
        // Major ticks reach up to a tenth of the ruler, minor ones start at 0.7.
        EXPECT_EQ(painted.At(x, static_cast<int>(0.5 * rulerBottom)) == tick, frame % 5 == 0) << frame;
    }
    // The grid below the ruler follows the labels.
    EXPECT_EQ(painted.At(wnd.FrameToX(5), 200), Hex(0xB9B9B9));
    EXPECT_EQ(painted.At(wnd.FrameToX(6), 200), Hex(0xE5E5E5));
    // The label's ink right of the tick at 5.
    int inked = 0;
    // The scan ends at 1.3 font heights, above the 1.4 where minor ticks begin, and starts right
    // of the major tick, so a pixel that is not white belongs to the label.
    for (int y = 0; y < static_cast<int>(1.3 * h); ++y)
        for (int x = wnd.FrameToX(5) + 1; x < wnd.FrameToX(6); ++x)
            inked += painted.At(x, y) != kWhite ? 1 : 0;
    EXPECT_GT(inked, 0);
}

TEST_F(TimelineWndTest, AMessageShowsOnceExceptOverADisabledWindow)
{
    wnd.SetTitle(u"Object already has Size Lane");
    const CRect all(0, 0, kWidth, kHeight);
    {
        Painted painted;
        Paint(painted);
        EXPECT_GT(painted.Count(all, kMessageFrame), 200) << "the box's frame";
    }
    {
        // The first painting has used the message up, so a second one without a new SetTitle shows
        // no box.
        Painted painted;
        Paint(painted);
        EXPECT_LT(painted.Count(all, kMessageFrame), 20) << "at most a stray pixel of the labels' ink";
    }
    // Over a disabled window the message has to outlast its painting, hence the two rounds below;
    // the ruler's corner also turns grey.
    wnd.m_bDisabled = 1;
    wnd.SetTitle(u"Editing inside Group");
    for (int i = 0; i < 2; ++i) {
        Painted painted;
        Paint(painted);
        EXPECT_GT(painted.Count(all, kMessageFrame), 200) << i;
        EXPECT_EQ(painted.At(2, 2), Hex(0x808080));
    }
}

TEST_F(TimelineWndTest, FlashedKeyframesAreWhiteAtZeroHundredAndTwoHundredMillisecondsAndNormalFromTwoFifty)
{
    Keys(1, LANE_MOTION, {0, 5});
    wnd.GetFlashList().Add(timeline.FindKeyframe(5, 1, LANE_MOTION));
    wnd.StartFlash(5);
    // The test takes the timer's place: one tick every 50 ms.
    wnd.KillTimer(CTimelineWnd::kFlashFirstTimer);
    const CPoint mark = At(5, 0, 0);
    struct Tick {
        int ms;
        COLORREF fill;
    };
    // White and normal alternate, starting white before the first timer message. The fifth
    // message, at 250 ms, ends the flash and clears m_bFlashing.
    const Tick ticks[] = {{0, kWhite}, {50, kMotion}, {100, kWhite}, {150, kMotion}, {200, kWhite}, {250, kMotion}};
    for (const Tick& t : ticks) {
        if (t.ms > 0) {
            // The first tick comes under its own timer id, the later ones under kFlashTimer. That
            // timer is stopped after each message so that no real tick slips in between the
            // paintings.
            wnd.SendMessage(WM_TIMER, t.ms == 50 ? CTimelineWnd::kFlashFirstTimer : CTimelineWnd::kFlashTimer);
            wnd.KillTimer(CTimelineWnd::kFlashTimer);
        }
        Painted painted;
        Paint(painted);
        EXPECT_EQ(painted.At(mark.x + 2, mark.y), t.fill) << t.ms << " ms";
    }
    EXPECT_EQ(wnd.m_bFlashing, 0);
}

TEST_F(TimelineWndTest, WithoutAViewWindowOnlyTheRulerAndBarsArePainted)
{
    Keys(1, LANE_MOTION, {0, 5});
    // The keyframe stays in the container, but without a view window its mark must not be drawn
    // and the spot shows plain grey.
    timeline.viewWindow = nullptr;
    Painted painted;
    Paint(painted);
    const CPoint mark = At(5, 0, 0);
    EXPECT_NE(painted.At(mark.x + 2, mark.y), kMotion);
    EXPECT_EQ(painted.At(mark.x + 2, mark.y), Hex(0xE5E5E5));
}


// The plain mean of the three channels, from 0 to 255: kMotion with 65, 154 and 248 gives 155.
int Brightness(COLORREF c)
{
    return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}

// On a dark desktop the timeline's surfaces turn dark and its text and
// cursor light, while the keyframes keep their colours.
TEST_F(TimelineWndTest, OnADarkPaletteSurfacesAreDarkTextAndCursorLightAndKeyframesKeepTheirColour)
{
    Keys(1, LANE_MOTION, {0, 10});
    Keys(2, LANE_MOTION, {0, 10});
    wnd.m_nCurTrack = 0;
    wnd.SetCurrentFrame(5);
    // The destructor restores the palette however the test ends, so later tests see the usual
    // colours.
    struct DarkDesktop {
        DarkDesktop() { VsTestUseDarkPalette(); }
        ~DarkDesktop() { VsTestRestorePalette(); }
    } dark;
    Painted painted;
    Paint(painted);
    const int h = wnd.GetFontHeight();
    const CPoint other = At(10, 1, 0);
    const int belowTracks = RowMiddle(1, 0) + RowHeight();
    // Half way between two frames, clear of their ticks and grid lines, so the samples show the
    // surface itself.
    const int betweenTicks = (wnd.FrameToX(6) + wnd.FrameToX(7)) / 2;
    EXPECT_LT(Brightness(painted.At(betweenTicks, belowTracks + 10)), 80) << "background";
    EXPECT_LT(Brightness(painted.At(betweenTicks, 2 * h - 3)), 80) << "ruler";
    EXPECT_LT(Brightness(painted.At(2, 2)), 80) << "the ruler's corner";
    EXPECT_GT(Brightness(painted.At(wnd.FrameToX(5), belowTracks + 10)), 170) << "cursor";
    // The other track's name: light letters on a dark cell.
    const int top = other.y - RowHeight() / 2;
    const COLORREF cell = painted.At(h - 2, other.y);
    // Where the letters' strokes fall depends on the font, so the lightest pixel of the scan
    // stands for them and is compared with the cell colour taken just left of it.
    int lightest = 0;
    for (int y = top; y < top + RowHeight(); ++y)
        for (int x = h; x < 90; ++x)
            lightest = std::max(lightest, Brightness(painted.At(x, y)));
    EXPECT_LT(Brightness(cell), 80);
    EXPECT_GT(lightest - Brightness(cell), 100) << "the track's name";
    EXPECT_EQ(painted.At(other.x + 2, other.y), kMotion);
}

}  // namespace timeline_wnd_paint_test
