/*
 * Checks how a run of stroke points is thinned and how it is turned into cubic or straight pieces,
 * on small shapes whose answer can be worked out by hand. The helpers build runs of plain line
 * points and reduce a result to its point kinds, so a test compares the structure first and then
 * picks coordinates by index. FitCurve writes into a vector the caller owns, which the tests clear
 * between results.
 */
#include "objects/CurveFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace curve_fit_test {

std::vector<StrokePoint> Points(const std::vector<std::pair<double, double>>& xy)
{
    std::vector<StrokePoint> result;
    for (const auto& p : xy) {
        result.push_back({p.first, p.second, STROKE_LINE});
    }
    return result;
}

// A cubic piece takes three points: the first carries STROKE_CUBIC, the other two kind 0, and the
// third is the end point. A straight piece is a single STROKE_LINE point.
std::vector<int> Kinds(const std::vector<StrokePoint>& points)
{
    std::vector<int> kinds;
    for (const StrokePoint& p : points) {
        kinds.push_back(p.Type);
    }
    return kinds;
}

// Two legs of 50 units sampled every 5: (0, 0) -> (50, 0) -> (50, 50).
std::vector<StrokePoint> LShape()
{
    std::vector<StrokePoint> pts;
    for (int i = 0; i <= 10; ++i) {
        pts.push_back({5.0 * i, 0, STROKE_LINE});
    }
    for (int i = 1; i <= 10; ++i) {
        pts.push_back({50, 5.0 * i, STROKE_LINE});
    }
    return pts;
}


TEST(SimplifyPolylineTest, KeepsPointsFarFromTheirChords)
{
    // Against the chord from (0, 0) to (4, 0) the point (3, 5) is 5 away and stays. The chord from
    // (0, 0) to (3, 5) then has (1, 0.5) about 0.6 away and (2, 0) about 1.7 away, both within 2,
    // so they go.
    std::vector<StrokePoint> pts = Points({{0, 0}, {1, 0.5}, {2, 0}, {3, 5}, {4, 0}});
    pts[3].Type = STROKE_START;
    SimplifyPolyline(pts, 2);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1].X, 3);
    EXPECT_EQ(pts[1].Type, STROKE_START); // kinds are kept
    EXPECT_EQ(pts[2].X, 4);

    // A loop back to its start collapses to its two ends.
    std::vector<StrokePoint> loop = Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    SimplifyPolyline(loop, 1);
    EXPECT_EQ(loop.size(), 2u);

    const std::vector<StrokePoint> zigzag = Points({{0, 0}, {1, 9}, {2, 0}});
    for (double tolerance : {0.0, -1.0}) {
        std::vector<StrokePoint> same = zigzag;
        SimplifyPolyline(same, tolerance);
        EXPECT_EQ(same.size(), 3u);
    }
}

TEST(FitCurveTest, TrivialRuns)
{
    std::vector<StrokePoint> out;
    FitCurve({}, out, 50);
    EXPECT_TRUE(out.empty());

    FitCurve({{3, 4, STROKE_START}}, out, 50);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Type, STROKE_START);

    out.clear();
    // The start of a run of two or more points is not written, so two points give just the end (7,
    // 1).
    FitCurve(Points({{0, 0}, {7, 1}}), out, 50);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].X, 7);
    EXPECT_EQ(out[0].Type, STROKE_LINE);

    // Points that all coincide end in one straight piece.
    out.clear();
    FitCurve(Points({{2, 2}, {2, 2}, {2, 2}, {2, 2}}), out, 50);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Type, STROKE_LINE);
}

TEST(FitCurveTest, StraightRunIsOneCubicOnTheLine)
{
    std::vector<StrokePoint> line;
    for (int i = 0; i <= 10; ++i) {
        line.push_back({3.0 * i, 2.0 * i, STROKE_LINE});
    }
    std::vector<StrokePoint> out;
    FitCurve(line, out, 1);
    ASSERT_EQ(Kinds(out), (std::vector<int>{STROKE_CUBIC, 0, 0}));
    for (const StrokePoint& p : out) {
        EXPECT_NEAR(p.Y, p.X * 2 / 3, 1e-9);
    }
    EXPECT_EQ(out[2].X, 30);
}

TEST(FitCurveTest, LShapeSplitsAtTheCornerUnlessTheToleranceIsWide)
{
    std::vector<StrokePoint> out;
    FitCurve(LShape(), out, 10);
    ASSERT_EQ(Kinds(out), (std::vector<int>{STROKE_CUBIC, 0, 0, STROKE_CUBIC, 0, 0}));
    // Index 2 ends the first piece, at the corner, and index 5 ends the second, at the far end of
    // the upright leg.
    EXPECT_EQ(out[2].X, 50);
    EXPECT_EQ(out[2].Y, 0);
    EXPECT_EQ(out[5].Y, 50);

    out.clear();
    FitCurve(LShape(), out, 50);
    EXPECT_EQ(Kinds(out), (std::vector<int>{STROKE_CUBIC, 0, 0}));
}

TEST(FitCurveTest, QuarterCircleIsOneCubic)
{
    std::vector<StrokePoint> arc;
    for (int i = 0; i <= 40; ++i) {
        const double a = i * M_PI / 80;
        arc.push_back({100 * std::cos(a), 100 * std::sin(a), STROKE_LINE});
    }
    std::vector<StrokePoint> out;
    FitCurve(arc, out, 50);
    ASSERT_EQ(Kinds(out), (std::vector<int>{STROKE_CUBIC, 0, 0}));
    // The last sample's cosine is not exactly 0 in floating point, hence the small margin.
    EXPECT_NEAR(out[2].X, 0, 1e-9);
    EXPECT_NEAR(out[2].Y, 100, 1e-9);
}

TEST(FitCurveTest, ZeroToleranceGivesOrderedTwoPointPiecesForLongRuns)
{
    // Every range splits down to two points; the pieces still come out in
    // path order, and the depth of the splits needs no deep call stack.
    std::vector<StrokePoint> run;
    for (int i = 0; i < 2000; ++i) {
        run.push_back({static_cast<double>(i), (i % 7) * 0.5, STROKE_LINE});
    }
    std::vector<StrokePoint> out;
    FitCurve(run, out, 0);
    // 2000 points give 1999 pieces, and out[i] matches run[i + 1] because the start is not
    // written.
    ASSERT_EQ(out.size(), run.size() - 1);
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i].X, run[i + 1].X);
        ASSERT_EQ(out[i].Type, STROKE_LINE);
    }
}

}  // namespace curve_fit_test
