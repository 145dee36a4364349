// The timeline's arithmetic: frames and pixels, the ruler's steps and texts,
// the vertical scroll clamp, the zoom steps and the click tolerance.

#include "animation/TimelineGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace timeline_geometry_test {

using namespace TimelineGeometry;

TEST(TimelineGeometry, AtFontHeightTwelveAFrameIsTwentyFourPixelsAndPointsRoundToTheNearestFrame)
{
    const double ppf = PixelsPerFrame(12, 1.0);
    EXPECT_EQ(ppf, 24.0);
    struct Case {
        int frame, first, x;
    };
    // A frame left of the first shown one gets an x before the origin and is not clamped: 100 + (3
    // - 10) * 24 = -68.
    const Case cases[] = {{0, 0, 100}, {1, 0, 124}, {5, 0, 220}, {30, 10, 580}, {3, 10, -68}};
    for (const Case& c : cases)
        EXPECT_EQ(FrameToX(c.frame, c.first, ppf, 100), c.x) << c.frame << " from " << c.first;
    struct Back {
        int x, first, frame;
    };
    // Half a frame either side belongs to the frame; nothing lies before frame 0.
    const Back backs[] = {{100, 0, 0}, {111, 0, 0}, {112, 0, 1}, {135, 0, 1}, {136, 0, 2},
                          {220, 0, 5}, {220, 7, 12}, {40, 0, 0}, {40, 3, 1}, {-5000, 100, 0}};
    // Exactly half a frame rounds up: at x 40 with first frame 3, (40 - 100) / 24 = -2.5 leads to
    // 0.5, hence frame 1. With first frame 0 the result would be negative and stops at 0.
    for (const Back& b : backs)
        EXPECT_EQ(XToFrame(b.x, b.first, ppf, 100), b.frame) << b.x << " from " << b.first;
}

// The width is 100 * dpi / 96 but at least 100, so 72 dpi gives 100 and not 75.
TEST(TimelineGeometry, TheNameColumnGrowsOnlyAboveNinetySixDpi)
{
    EXPECT_EQ(NameColumnWidth(72), 100);
    EXPECT_EQ(NameColumnWidth(96), 100);
    EXPECT_EQ(NameColumnWidth(144), 150);
    EXPECT_EQ(NameColumnWidth(192), 200);
}

TEST(TimelineGeometry, LabelsComeEveryFiveFramesAtZoomOneAndAboutEveryFiftyPixelsZoomedOut)
{
    // The label step is 50 pixels in frames, or 100 for timecode, rounded down to a multiple of
    // five and at least 5. At zoom 1, 50 / 24 = 2 is raised to 5. The minor step is a fifth of the
    // label step: 415 / 5 = 83.
    struct Case {
        double zoom;
        int mode, label, minor;
    };
    const Case cases[] = {
        {1.0, kFrameNumbers, 5, 1},   // a tick at every frame
        {2.0, kFrameNumbers, 5, 1},   {0.5, kFrameNumbers, 5, 1},
        {0.25, kFrameNumbers, 5, 1},  // 50 / 6 = 8 rounds down to 5
        {0.12, kFrameNumbers, 15, 3}, // 50 / 2.88 = 17
        {0.01, kFrameNumbers, 205, 41},  // 50 / 0.24 = 208
        {1.0, kTimecode, 5, 1},       {0.01, kTimecode, 415, 83},  // 100 / 0.24 = 416
    };
    for (const Case& c : cases) {
        const RulerSteps steps = RulerStepsFor(PixelsPerFrame(12, c.zoom), c.mode);
        EXPECT_EQ(steps.label, c.label) << c.zoom << " mode " << c.mode;
        EXPECT_EQ(steps.minor, c.minor) << c.zoom << " mode " << c.mode;
    }
}

TEST(TimelineGeometry, RulerTextsAreFrameNumbersOrTimecodeWithACaptionAtFrameZero)
{
    struct Case {
        int frame, mode;
        double fps;
        const char16_t* text;
    };
    // The part behind the semicolon counts frames within the second, so it depends on the rate: 35
    // frames at 30 per second are one second and 5 frames.
    const Case cases[] = {
        {0, kTimecode, 25, u"Timecode:"},
        {30, kTimecode, 25, u"00:00:01;05"},
        {24, kTimecode, 25, u"00:00:00;24"},
        {35, kTimecode, 30, u"00:00:01;05"},
        {30 * 61, kTimecode, 30, u"00:01:01;00"},
        {25 * 3602 + 11, kTimecode, 25, u"01:00:02;11"},
        {45, kTimecode, 0, u"00:00:01;15"},  // no rate: 30
        {0, kFrameNumbers, 25, u"Frame:"},
        {35, kFrameNumbers, 25, u"35"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RulerLabel(c.frame, c.mode, c.fps), CString(c.text)) << c.frame << " at " << c.fps;
}

TEST(TimelineGeometry, TheVerticalScrollStaysWithinTheTracks)
{
    // The furthest scroll is total minus visible, and lastRow is that divided by the row height:
    // (240 - 100) / 24 = 5. A negative visible height adds to it, so -20 allows 260 pixels and the
    // request for 500 stops there.
    struct Case {
        int firstRow, pixelScroll, visible, total;
        VerticalScroll expected;
    };
    const Case cases[] = {
        {3, 0, 100, 240, {72, 3, 5}},    // rows of 24: 3 rows down, 140 pixels hidden
        {10, 0, 100, 240, {140, 5, 5}},  // past the end: the last rows fill the view
        {2, 0, 300, 240, {0, 0, 0}},     // everything fits
        {0, 50, 0, 240, {50, 2, 10}},    // no room: the pixel scroll is kept
        {0, 500, -20, 240, {260, 10, 10}},
        {1, 0, 100, 0, {0, 0, 0}},       // no tracks
    };
    for (const Case& c : cases) {
        const VerticalScroll s = ClampVerticalScroll(c.firstRow, c.pixelScroll, 24, c.visible, c.total);
        EXPECT_EQ(s.pixelScroll, c.expected.pixelScroll) << c.firstRow << "/" << c.visible;
        EXPECT_EQ(s.firstRow, c.expected.firstRow) << c.firstRow << "/" << c.visible;
        EXPECT_EQ(s.lastRow, c.expected.lastRow) << c.firstRow << "/" << c.visible;
    }
}

TEST(TimelineGeometry, ZoomStepsTruncateToHundredthsWithinTheLimits)
{
    std::vector<double> out;
    for (double zoom = 1.0; out.empty() || out.back() > kMinZoom;) {
        zoom = ZoomOut(zoom);
        out.push_back(zoom);
    }
    // Each step halves and cuts to hundredths: 0.125 becomes 0.12 and 0.015 becomes 0.01. Zooming
    // in doubles from 0.01, so it passes through other values, and it stops at 2.0 where 2.56
    // would follow.
    EXPECT_EQ(out, (std::vector<double>{0.5, 0.25, 0.12, 0.06, 0.03, 0.01}));
    EXPECT_EQ(ZoomOut(0.01), 0.01);
    std::vector<double> in;
    for (double zoom = 0.01; in.empty() || in.back() < kMaxZoom;) {
        zoom = ZoomIn(zoom);
        in.push_back(zoom);
    }
    EXPECT_EQ(in, (std::vector<double>{0.02, 0.04, 0.08, 0.16, 0.32, 0.64, 1.28, 2.0}));
    EXPECT_EQ(ZoomIn(2.0), 2.0);
}

// At 10 pixels a frame the quotient 10 / 10 would be 1, yet the tolerance stays 0. Only for
// narrower frames is it the quotient rounded down, such as 41 for 0.24. A width of 0 gives 0 and
// must not be divided by.
TEST(TimelineGeometry, AKeyframeIsHitExactlyUntilAFrameIsNarrowerThanHalfItsMark)
{
    EXPECT_EQ(HitTolerance(10, 24.0), 0);
    EXPECT_EQ(HitTolerance(10, 10.0), 0);
    EXPECT_EQ(HitTolerance(10, 6.0), 1);
    EXPECT_EQ(HitTolerance(10, 0.24), 41);
    EXPECT_EQ(HitTolerance(10, 0.0), 0);
}

}  // namespace timeline_geometry_test
