#include "objects/Bezier.h"

#include "BezierTestPaths.h"

#include "platform/framework/Collections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace bezier_builders_test {

constexpr double kA = 0.2238576250846;
constexpr double kB = 0.7761423749154;


TEST(CBezierBuildersTest, FixedShapes)
{
    CBezier path;
    path.Closed = 0;
    path.MakeRectangle();
    EXPECT_EQ(path.Closed, 0); // unchanged
    ExpectPointsNear(path, {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1},
                            {1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 0}});

    path.MakeEllipse();
    ExpectPointsNear(path, {{0, 0.5}, {0, kA}, {kA, 0}, {0.5, 0}, {kB, 0}, {1, kA},
                            {1, 0.5}, {1, kB}, {kB, 1}, {0.5, 1}, {kA, 1}, {0, kB}});

    // 0.8 x 200 / 100 = 1.6 is capped: the straight parts vanish and the
    // corners meet at the middles.
    path.MakeRoundRect(0.8, 200, 100);
    const double k = 0.5 * 0.2761423749154;
    ExpectPointsNear(path, {{0, 0.5}, {0, k}, {k, 0}, {0.5, 0}, {0.5, 0}, {0.5, 0},
                            {0.5, 0}, {1 - k, 0}, {1, k}, {1, 0.5}, {1, 0.5}, {1, 0.5},
                            {1, 0.5}, {1, 1 - k}, {1 - k, 1}, {0.5, 1}, {0.5, 1}, {0.5, 1},
                            {0.5, 1}, {k, 1}, {0, 1 - k}, {0, 0.5}, {0, 0.5}, {0, 0.5}});

    // Circular corners in pixels: the vertical radius follows the width.
    path.MakeRoundRect(0.1, 200, 100);
    EXPECT_DOUBLE_EQ(path.GetItem(3)->X, 0.1);
    EXPECT_DOUBLE_EQ(path.GetItem(0)->Y, 0.2);
}

TEST(CBezierBuildersTest, Star)
{
    CBezier path;
    path.Closed = 0;
    path.MakeStar(5, 2);
    EXPECT_EQ(path.Closed, 1);
    ASSERT_EQ(path.GetCount(), 30);
    EXPECT_NEAR(path.GetItem(0)->X, 1.0, 1e-12); // the first corner points right
    EXPECT_NEAR(path.GetItem(0)->Y, 0.5, 1e-12);
    for (int i = 0; i < 30; ++i) {
        // Corners alternate outer (radius 0.5) and inner (0.5 / ratio) every
        // three points; point 0 is one short, the final point closes on it.
        const int corner = (i + 1) / 3;
        const double radius = i == 29 ? 0.5 : corner % 2 == 0 ? 0.5 : 0.25;
        EXPECT_NEAR(std::hypot(path.GetItem(i)->X - 0.5, path.GetItem(i)->Y - 0.5), radius, 1e-12) << i;
    }
    EXPECT_EQ(path.GetItem(29)->X, path.GetItem(0)->X);

    path.MakeStar(0, 2);
    ExpectPointsNear(path, {{0, 0}});
}

TEST(CBezierBuildersTest, FreehandKeepsPointsThatMovedFivePixels)
{
    // Points 2 pixels apart: the first two stay, then one every 6 pixels.
    std::vector<std::pair<double, double>> input;
    for (int x = 0; x <= 20; x += 2) {
        input.emplace_back(x + 0.9, 7.9); // truncated to whole pixels
    }
    const StrokeInput stroke(input);
    CBezier path;
    const CRect bounds = path.SetFromFreehand(&stroke, 0);
    EXPECT_EQ(bounds, CRect(0, 7, 20, 7));
    EXPECT_EQ(path.Closed, 0);
    // Kept 0, 2, 8, 14, 20 (m = 5); the last is repeated to fill two segments.
    ExpectPointsNear(path, {{0, 0.5}, {0.1, 0.5}, {0.4, 0.5}, {0.7, 0.5}, {1, 0.5}, {1, 0.5}, {1, 0.5}});

    // Closed, the second segment bends back to point 0 and stays short of
    // its controls at x = 20, so the bounds follow the drawn curve.
    CBezier closed;
    const CRect closedBounds = closed.SetFromFreehand(&stroke, 1);
    EXPECT_EQ(closed.Closed, 1);
    EXPECT_EQ(closed.GetCount(), 6);
    EXPECT_EQ(closedBounds.left, 0);
    EXPECT_LT(closedBounds.right, 20);

    // Fewer than 6 input points never close; a vertical stroke has X 0.5.
    const StrokeInput vertical({{3, 0}, {3, 10}, {3, 20}});
    CBezier open;
    EXPECT_EQ(open.SetFromFreehand(&vertical, 1), CRect(3, 0, 3, 20));
    EXPECT_EQ(open.Closed, 0);
    ExpectPointsNear(open, {{0.5, 0}, {0.5, 0.5}, {0.5, 1}, {0.5, 1}});

    CBezier none;
    EXPECT_EQ(none.SetFromFreehand(nullptr, 0), CRect());
    const StrokeInput empty({});
    EXPECT_EQ(none.SetFromFreehand(&empty, 0), CRect());
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.Closed, 1);
}

TEST(CBezierBuildersTest, FreehandChainEndExistsWhenItFillsWholeSegments)
{
    // m = 4 and m = 7 kept points: m + 2 is divisible by 3, so the end of
    // the last segment is one point past the twice-repeated last point.
    const StrokeInput four({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    CBezier open;
    open.SetFromFreehand(&four, 0);
    const double third = 1.0 / 3;
    ExpectPointsNear(open, {{0, 0.5}, {third, 0.5}, {2 * third, 0.5}, {1, 0.5}, {1, 0.5}, {1, 0.5}, {1, 0.5}});

    const StrokeInput seven({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}, {10, 20}, {0, 20}});
    CBezier closed;
    const CRect bounds = closed.SetFromFreehand(&seven, 1);
    EXPECT_EQ(closed.Closed, 1);
    EXPECT_EQ(closed.GetCount(), 9);
    EXPECT_EQ(bounds, CRect(0, 0, 20, 20));
    EXPECT_EQ(closed.GetItem(8)->X, 0); // the repeated last point, before the closing segment
    EXPECT_EQ(closed.GetItem(8)->Y, 1);
}

TEST(CBezierBuildersTest, NodeListAndPolyline)
{
    // Three corner nodes with their controls on them: in, node, out.
    const StrokeInput nodes({{10, 10}, {10, 10}, {10, 10}, {50, 10}, {50, 10}, {50, 10},
                             {50, 40}, {50, 40}, {50, 40}});
    CBezier open;
    EXPECT_EQ(open.SetFromNodeList(&nodes, 0), CRect(10, 10, 50, 40));
    EXPECT_EQ(open.Closed, 0);
    ExpectPointsNear(open, {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}});

    CBezier closed;
    closed.SetFromNodeList(&nodes, 1);
    EXPECT_EQ(closed.Closed, 1);
    ExpectPointsNear(closed, {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 1}, {0, 0}});

    const StrokeInput one({{5, 5}});
    CBezier none;
    EXPECT_EQ(none.SetFromNodeList(&one, 0), CRect());
    EXPECT_EQ(none.GetCount(), 0);

    const POINT line[] = {{10, 20}, {30, 20}, {30, 60}};
    CBezier poly;
    EXPECT_EQ(poly.SetFromPolyline(line, 3, 0), CRect(10, 20, 30, 60));
    ExpectPointsNear(poly, {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    CBezier polyClosed;
    polyClosed.SetFromPolyline(line, 3, 1);
    EXPECT_EQ(polyClosed.GetCount(), 9);
    EXPECT_EQ(polyClosed.GetItem(8)->X, 0);
    const POINT flat[] = {{0, 5}, {10, 5}};
    CBezier flatPath;
    flatPath.SetFromPolyline(flat, 2, 0);
    EXPECT_EQ(flatPath.GetItem(0)->Y, 0.5);
}

}  // namespace bezier_builders_test
