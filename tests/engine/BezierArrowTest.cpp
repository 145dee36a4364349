/*
 * Checks the geometry and drawing of the links between nodes, and the small question box.
 * Number-only tests call the control point, curve point, head depth and colour functions directly.
 * Drawing tests paint on a canvas filled with one paper colour, then either count the pixels that
 * differ from it or probe single ones. Coordinates passed to Draw are multiplied by the zoom, so
 * the probed positions are in zoomed pixels.
 */
#include "engine/BezierArrow.h"
#include "engine/MiniBoxDraw.h"
#include "platform/GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bezier_arrow_test {

using namespace torvane;

constexpr COLORREF kPaper = RGB(250, 250, 250);

int Changed(GdiTestCanvas& canvas, int w, int h)
{
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            n += canvas.ColorAt(x, y) != kPaper;
    return n;
}

TEST(BezierArrow, ControlPointsForwardBackwardAndVertical)
{
    // Forward, both controls lie halfway in x: 100 / 2 = 50. Backward, they move out past the ends
    // by a quarter of the distance, 200 + 25 and 100 - 25, and each takes the other end's y. In
    // the vertical case the second control lies below the end point, at 40 + 40 = 80.
    struct Case {
        int x1, y1, x2, y2, vertical;
        POINT c1, c2;
    } cases[] = {
        {0, 0, 100, 40, 0, {50, 0}, {50, 40}},
        {200, 100, 100, 150, 0, {225, 150}, {75, 100}},
        {0, 0, 100, 40, 1, {50, 0}, {100, 80}},
    };
    for (const Case& c : cases) {
        POINT c1, c2;
        BezierArrow::ControlPoints(c.x1, c.y1, c.x2, c.y2, c.vertical, &c1, &c2);
        EXPECT_EQ(c1.x, c.c1.x);
        EXPECT_EQ(c1.y, c.c1.y);
        EXPECT_EQ(c2.x, c.c2.x);
        EXPECT_EQ(c2.y, c.c2.y);
    }
}

TEST(BezierArrow, CurvePointsRunFromStartToEnd)
{
    POINT points[5];
    BezierArrow::ComputePoints(points, 0, 0, 100, 40, 50, 0, 50, 40, 5);
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[0].y, 0);
    EXPECT_EQ(points[4].x, 100);
    EXPECT_EQ(points[4].y, 40);
    // The middle of five points is the cubic at t = 0.5: x = (0 + 3 * 50 + 3 * 50 + 100) / 8 = 50
    // and y = (0 + 0 + 3 * 40 + 40) / 8 = 20.
    EXPECT_EQ(points[2].x, 50);
    EXPECT_EQ(points[2].y, 20);
}

TEST(BezierArrow, LinksShorterThanTwoPixelsAreNotDrawn)
{
    struct Case {
        // The link from (5, 5) to (6, 6) is about 1.4 pixels long at zoom 1 and 4.2 at zoom 3, so
        // the limit applies to the zoomed length.
        float zoom;
        bool drawn;
    } cases[] = {{1.0f, false}, {3.0f, true}};
    for (const Case& c : cases) {
        GdiTestCanvas canvas(40, 40, kPaper);
        BezierArrow arrow;
        arrow.Draw(CDC::FromHandle(canvas.dc), 5, 5, 6, 6, RGB(0, 0, 0), c.zoom, 1.5f, 0, 0);
        EXPECT_EQ(Changed(canvas, 40, 40) > 0, c.drawn) << c.zoom;
        GdiTestCanvas numbered(120, 120, kPaper);
        arrow.DrawNumbered(CDC::FromHandle(numbered.dc), 5, 5, 6, 6, c.zoom, 1.5f, 0, 3, 0, 0);
        EXPECT_EQ(Changed(numbered, 120, 120) > 0, c.drawn) << c.zoom;
    }
}

TEST(BezierArrow, HeadDepthFollowsLengthAndAngle)
{
    BezierArrow arrow;
    EXPECT_NEAR(arrow.HeadDepth(1), 13.7, 0.05);
    arrow.m_headLength = 7;
    EXPECT_NEAR(arrow.HeadDepth(1), 9.6, 0.05);
    EXPECT_NEAR(arrow.HeadDepth(3), 28.8, 0.1);
}

TEST(BezierArrow, TheHeadSitsAtTheEndAndTheStartCircleKeepsFivePixels)
{
    GdiTestCanvas canvas(200, 60, kPaper);
    BezierArrow arrow;
    arrow.m_headLength = 7;
    arrow.Draw(CDC::FromHandle(canvas.dc), 20, 10, 60, 10, RGB(200, 0, 0), 3.0f, 1.5f, 0, 0);
    // Tip at (180, 30), base about 28.8 pixels back, 21 pixels wide.
    EXPECT_EQ(canvas.ColorAt(165, 34), RGB(200, 0, 0));
    EXPECT_EQ(canvas.ColorAt(165, 26), RGB(200, 0, 0));
    // At x = 165, 15 pixels behind the tip, the head reaches about 5.5 pixels to either side of y
    // = 30: 26 and 34 are inside, 44 is outside.
    EXPECT_EQ(canvas.ColorAt(165, 44), kPaper);
    // The start circle: radius 5 whatever the zoom.
    EXPECT_EQ(canvas.ColorAt(60, 33), RGB(200, 0, 0));
    // This is 9 pixels below the centre; a radius multiplied by the zoom, 15, would cover it.
    EXPECT_EQ(canvas.ColorAt(60, 39), kPaper);
}

TEST(BezierArrow, LinkColoursRepeatEveryFourteenIds)
{
    // Id 15 wraps round to the colour of id 1, while ids below 1 take that first colour instead of
    // counting backwards.
    for (int id : {1, 15, 0, -4})
        EXPECT_EQ(BezierArrow::GetLinkColour(id), RGB(110, 134, 182)) << id;
    EXPECT_EQ(BezierArrow::GetLinkColour(2), RGB(204, 175, 94));
}

TEST(MiniBoxDraw, HiddenUntilAskedThenOneOrTwoButtons)
{
    GdiTestCanvas canvas(120, 100, kPaper);
    CMiniBoxDraw box;
    box.Draw(CDC::FromHandle(canvas.dc), 0, 0, 1.0f);
    EXPECT_EQ(Changed(canvas, 120, 100), 0);
    struct Case {
        const char16_t* second;
        int blueAt50, blueAt20;
    } cases[] = {{u"", 1, 0}, {u"Yes", 0, 1}};
    for (const Case& c : cases) {
        GdiTestCanvas shown(120, 100, kPaper);
        box.Ask(u"Go?", u"No", c.second, 5, 5);
        box.Draw(CDC::FromHandle(shown.dc), 0, 0, 1.0f);
        EXPECT_EQ(shown.ColorAt(10, 30), RGB(218, 183, 101));
        // Buttons on the line y + 65 = 70, centred at 55, or at 38 and 72.
        auto blueNear = [&](int x) {
            // One blue pixel among the five is enough, on a row 7 pixels above the buttons' centre
            // line.
            for (int dx = -2; dx <= 2; ++dx)
                if (shown.ColorAt(x + dx, 63) == RGB(53, 113, 202))
                    return 1;
            return 0;
        };
        EXPECT_EQ(blueNear(55), c.blueAt50) << CString(c.second).ToUtf8();
        EXPECT_EQ(blueNear(38), c.blueAt20) << CString(c.second).ToUtf8();
    }
}

}  // namespace bezier_arrow_test
