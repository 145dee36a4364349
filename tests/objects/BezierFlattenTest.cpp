#include "objects/Bezier.h"

#include "BezierTestPaths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bezier_flatten_test {

double CubicAt(double p0, double p1, double p2, double p3, double t)
{
    const double mt = 1 - t;
    return mt * mt * mt * p0 + 3 * t * mt * mt * p1 + 3 * t * t * mt * p2 + t * t * t * p3;
}

// Distance from q to the nearest of many samples of the cubic.
double DistanceToCurve(const POINT c[4], POINT q)
{
    double best = 1e300;
    for (int i = 0; i <= 4000; ++i) {
        const double t = i / 4000.0;
        best = std::min(best, std::hypot(CubicAt(c[0].x, c[1].x, c[2].x, c[3].x, t) - q.x,
                                         CubicAt(c[0].y, c[1].y, c[2].y, c[3].y, t) - q.y));
    }
    return best;
}


TEST(CBezierFlattenTest, ChainsOfWholeSegmentsOnly)
{
    const POINT pts[] = {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 5}};
    EXPECT_TRUE(CBezier::Flatten(pts, 5).empty());
    EXPECT_TRUE(CBezier::Flatten(pts, 0).empty());
    EXPECT_TRUE(CBezier::Flatten(pts, 1).empty());

    // A straight segment is flat at once: start and end.
    const std::vector<POINT> line = CBezier::Flatten(pts, 4);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(CPoint(line[0]), CPoint(0, 0));
    EXPECT_EQ(CPoint(line[1]), CPoint(10, 0));
}

TEST(CBezierFlattenTest, CurvesStayWithinAboutAPixel)
{
    const POINT curves[][4] = {
        {{0, 0}, {0, 200}, {300, 200}, {300, 0}},      // arch, shallow overall
        {{10, 10}, {200, 30}, {-50, 180}, {120, 400}}, // steep S
        {{50, 50}, {50, 50}, {50, 50}, {50, 50}},      // a point
    };
    for (const auto& c : curves) {
        const std::vector<POINT> poly = CBezier::Flatten(c, 4);
        ASSERT_GE(poly.size(), 2u);
        ASSERT_LE(poly.size(), 257u);
        EXPECT_EQ(CPoint(poly.front()), CPoint(c[0]));
        EXPECT_EQ(CPoint(poly.back()), CPoint(c[3]));
        for (const POINT& q : poly) {
            EXPECT_LE(DistanceToCurve(c, q), 1.5) << q.x << "," << q.y;
        }
    }

    // Consecutive segments share their joint once.
    const POINT chain[] = {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}};
    const std::vector<POINT> poly = CBezier::Flatten(chain, 7);
    ASSERT_EQ(poly.size(), 3u);
    EXPECT_EQ(CPoint(poly[2]), CPoint(10, 10));

    // Absurd coordinates (a damaged record) still give a bounded result.
    const POINT huge[] = {{-2147483647, 0}, {2147483647, 2147483647}, {0, -2147483647}, {2147483647, 5}};
    EXPECT_LE(CBezier::Flatten(huge, 4).size(), 257u);
}

TEST(CBezierFlattenTest, PenStrokeMappingInHundredths)
{
    CBezier path;
    path.MakeRectangle();
    const std::vector<POINT> plain = path.MapForPenStroke(10, 20, 30, 40, 0);
    ASSERT_EQ(plain.size(), 13u); // a closed path ends on point 0 again
    EXPECT_EQ(CPoint(plain[0]), CPoint(1000, 2000));
    EXPECT_EQ(CPoint(plain[6]), CPoint(4000, 6000));
    EXPECT_EQ(CPoint(plain[12]), CPoint(1000, 2000));

    // Inset 10: the shape shrinks towards the centre by 10 % plus 20 units.
    const std::vector<POINT> inset = path.MapForPenStroke(10, 20, 30, 40, 10);
    const double fx = 0.1 + 20.0 / 3000;
    EXPECT_EQ(inset[0].x, static_cast<int>(fx * 0.5 * 3000 + 0.5) + 1000);
    EXPECT_EQ(inset[6].x, static_cast<int>(((1 - fx) + fx * 0.5) * 3000 + 0.5) + 1000);

    // A box thinner than 2 units maps onto its middle line.
    path.Closed = 0;
    const std::vector<POINT> thin = path.MapForPenStroke(0, 0, 0, 10, 0);
    ASSERT_EQ(thin.size(), 12u);
    EXPECT_EQ(thin[3].x, 1); // trunc(1 x 0.5 + 0.5)
}

}  // namespace bezier_flatten_test
