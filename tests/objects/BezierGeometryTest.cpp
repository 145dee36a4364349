#include "objects/Bezier.h"

#include "BezierTestPaths.h"

#include <gtest/gtest.h>

namespace bezier_geometry_test {

// One open segment whose controls overshoot above the anchors: in a
// 100 x 100 box the curve peaks at y = -25 while the controls reach -50.
void MakeArch(CBezier& path)
{
    path.RemoveAll();
    path.Closed = 0;
    AppendPoints(path, {{0, 0.5}, {1.0 / 3, -0.5}, {2.0 / 3, -0.5}, {1, 0.5}});
}


TEST(CBezierGeometryTest, MirrorRotateAndSkew)
{
    CBezier path;
    AppendPoints(path, {{0.25, 0.125}});
    path.Mirror(0);
    ExpectPointsNear(path, {{0.75, 0.125}});
    path.Mirror(1);
    ExpectPointsNear(path, {{0.75, 0.875}});

    // A quarter turn of a 100 x 50 rectangle about its centre.
    path.MakeRectangle();
    double x = 0, y = 0, w = 100, h = 50;
    path.Rotate(&x, &y, &w, &h, 50, 25, 90);
    EXPECT_NEAR(x, 25, 1e-6);
    EXPECT_NEAR(y, -25, 1e-6);
    EXPECT_NEAR(w, 50, 1e-6);
    EXPECT_NEAR(h, 100, 1e-6);
    EXPECT_NEAR(path.GetItem(0)->X, 0, 1e-9); // (0, 0) went to (25, 75)
    EXPECT_NEAR(path.GetItem(0)->Y, 1, 1e-9);
    EXPECT_NEAR(path.GetItem(3)->Y, 0, 1e-9); // (100, 0) went to (25, -25)

    // All offsets 0 still snap to whole pixels; each offset moves its edge.
    path.RemoveAll();
    AppendPoints(path, {{0.123, 0.5}, {0, 0}, {0, 1}, {1, 0}});
    path.Skew(0, 0, 0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(path.GetItem(0)->X, 0.12);
    path.Skew(10, 20, 0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(path.GetItem(1)->X, 0.1); // top edge moved by 10
    EXPECT_DOUBLE_EQ(path.GetItem(2)->X, 0.0); // bottom edge stays
    EXPECT_DOUBLE_EQ(path.GetItem(3)->Y, 0.2); // right edge moved down by 20
}

TEST(CBezierGeometryTest, FitBoxToCurveFollowsTheDrawnCurve)
{
    CBezier path;
    MakeArch(path);
    double x = 0, y = 0, w = 100, h = 100;
    path.FitBoxToCurve(&x, &y, &w, &h);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, -25, 1e-3);
    EXPECT_NEAR(w, 100, 1e-9);
    EXPECT_NEAR(h, 75, 1e-3);
    EXPECT_NEAR(path.GetItem(0)->Y, 1, 1e-4);
    EXPECT_NEAR(path.GetItem(1)->Y, -1.0 / 3, 1e-4);

    // A closed path includes its closing segment.
    path.MakeEllipse();
    x = 10, y = 20, w = 100, h = 50;
    path.FitBoxToCurve(&x, &y, &w, &h);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(w, 100, 1e-9);
    EXPECT_NEAR(h, 50, 1e-9);
    EXPECT_NEAR(path.GetItem(9)->Y, 1, 1e-9);
}

TEST(CBezierGeometryTest, FitBoxToAnchorsSpansTheAnchors)
{
    CBezier path;
    path.Closed = 0;
    AppendPoints(path, {{0.25, 0.25}, {0, 0}, {1, 1}, {0.75, 0.75}});
    EXPECT_EQ(path.FitBoxToAnchors(0, 0, 100, 100), CRect(25, 25, 75, 75));
    ExpectPointsNear(path, {{0, 0}, {-0.5, -0.5}, {1.5, 1.5}, {1, 1}});

    MakeArch(path);
    EXPECT_EQ(path.FitBoxToAnchors(10, 20, 100, 100), CRect(10, 70, 110, 70));
    EXPECT_EQ(path.GetItem(1)->Y, 1.0); // a zero extent gives 1.0

    CBezier empty;
    EXPECT_EQ(empty.FitBoxToAnchors(0, 0, 30, 40), CRect(0, 0, 30, 40));
}

TEST(CBezierGeometryTest, VerticalStrokeNormalisesToOneWhenRefitted)
{
    CBezier path;
    path.Closed = 0;
    AppendPoints(path, {{0.5, 0}, {0.5, 0.5}, {0.5, 1}, {0.5, 1}});
    double x = 3, y = 0, w = 1, h = 20;
    path.FitBoxToCurve(&x, &y, &w, &h);
    EXPECT_EQ(path.GetItem(1)->X, 1.0);
    EXPECT_EQ(w, 0.0);
    path.FitBoxToAnchors(3, 0, 1, 20);
    EXPECT_EQ(path.GetItem(2)->X, 1.0);
}

TEST(CBezierGeometryTest, PixelMappingAndBounds)
{
    CBezier path;
    EXPECT_EQ(path.GetPointPixel(0, 10, 10), CPoint(-1, -1));
    EXPECT_EQ(path.GetPixelBounds(10, 10), CRect());
    EXPECT_EQ(path.GetCurveBounds(5, 6, 0, 7), CRect(5, 6, 1, 7));

    MakeArch(path);
    EXPECT_EQ(path.GetPointPixel(1, 100, 100), CPoint(33, -49)); // trunc(-49.5) rounds towards zero
    EXPECT_EQ(path.GetPointPixel(4, 100, 100), CPoint(-1, -1));
    POINT mapped[4];
    path.MapToPoints(mapped, 10, 20, 100, 100);
    EXPECT_EQ(CPoint(mapped[3]), CPoint(110, 70));
    EXPECT_EQ(path.GetPixelBounds(100, 100), CRect(0, -49, 100, 50));
    // Mapped controls at y -49 put the peak at -24.25; samples round as trunc(v + 0.5).
    EXPECT_EQ(path.GetCurveBounds(0, 0, 100, 100), CRect(0, -23, 100, 50));

    path.Points.pop_back();
    EXPECT_EQ(path.GetCurveBounds(0, 0, 100, 100), CRect()); // open with fewer than 4 points

    path.MakeEllipse();
    EXPECT_EQ(path.GetCurveBounds(10, 20, 100, 50), CRect(10, 20, 110, 70));
}

}  // namespace bezier_geometry_test
