/*
 * Exercises the stroke list by itself, without a window. The tests fill lists point by point or
 * through a helper that adds whole strokes, change them by undoing, copying or removing, and
 * mostly compare the sequence of kinds that is left. Positions are fractions of the canvas, while
 * the length limit for short strokes counts in thousandths. Each test builds its own lists, so
 * nothing carries over between them.
 */
#include "objects/StrokeList.h"

#include <gtest/gtest.h>

namespace stroke_list_test {

// A stroke from (x, y) with steps in the unit square; kind 2 for each step.
void AddStroke(CStrokeList& list, double x, double y, const std::vector<std::pair<double, double>>& steps)
{
    list.AddPoint(x, y, STROKE_START);
    for (const auto& s : steps) {
        // The steps add up: from (0.5, 0.5) the steps (0.1, 0) and (0, 0.1) give points at (0.6,
        // 0.5) and (0.6, 0.6).
        x += s.first;
        y += s.second;
        list.AddPoint(x, y, STROKE_LINE);
    }
}

std::vector<int> Kinds(const CStrokeList& list)
{
    std::vector<int> kinds;
    for (int i = 0; i < list.GetCount(); ++i) {
        kinds.push_back(list.GetType(i));
    }
    return kinds;
}


TEST(CStrokeListTest, AccessAndMapping)
{
    CStrokeList list;
    EXPECT_EQ(list.AddPoint(0.5, 0.5, STROKE_START), 0);
    // A y beyond the unit square is stored as it is; only MapPoint limits it.
    EXPECT_EQ(list.AddPoint(0.25, 2.0, STROKE_LINE), 1);
    double x = 0, y = 0;
    EXPECT_EQ(list.GetPoint(1, x, y), STROKE_LINE);
    EXPECT_EQ(x, 0.25);
    // A bad index gets a different answer from each accessor: -1, 0, null or the point (0, 0). The
    // 0 from GetType is also a kind that records can have.
    EXPECT_EQ(list.GetPoint(2, x, y), -1);
    EXPECT_EQ(list.GetType(-1), 0);
    EXPECT_EQ(list.GetRecord(2), nullptr);
    // 0.25 * 100 + 3 = 28 and 2.0 * 10 + 4 = 24.
    EXPECT_EQ(list.GetPointPixel(1, 100, 10, 3, 4), CPoint(28, 24));
    EXPECT_EQ(list.GetPointPixel(5, 100, 10, 3, 4), CPoint(0, 0));

    const RECT square = {0, 0, 1000, 1000};
    EXPECT_EQ(list.MapPoint(0, square), CPoint(500, 500));
    EXPECT_EQ(list.MapPoint(1, square), CPoint(250, 1000)); // clamped to the bottom
    list.SetAspect(200, 100);
    EXPECT_EQ(list.MapPoint(0, square), CPoint(500, 250));
    // Heights follow the width times the aspect, here 200 * 0.5 = 100, not the rectangle's own
    // height of 400. So y is 50 + 0.5 * 100 = 100.
    EXPECT_EQ(list.MapPoint(0, RECT{100, 50, 300, 450}), CPoint(200, 100));
    // A width of 0 cannot give a ratio, so the aspect becomes 1.
    list.SetAspect(0, 100);
    EXPECT_EQ(list.Aspect, 1.0);

    CStrokeList copy;
    copy.AddPoint(0, 0, STROKE_START);
    list.SetAspect(100, 300);
    list.TopFrac = 0.5;
    // Replaces the point already in copy, so the count is 2 and not 3; the aspect and TopFrac come
    // along.
    copy.CopyFrom(list);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.Aspect, 3.0);
    EXPECT_EQ(copy.TopFrac, 0.5);
    copy.RemoveFrom(5);
    EXPECT_EQ(copy.GetCount(), 2);
    copy.RemoveFrom(1);
    EXPECT_EQ(copy.GetCount(), 1);
}

TEST(CStrokeListTest, UndoStroke)
{
    CStrokeList list;
    list.UndoStroke(); // nothing with fewer than 2 records
    AddStroke(list, 0.1, 0.1, std::vector<std::pair<double, double>>(9, {0.01, 0}));
    CStrokeList two;
    two.CopyFrom(list);
    AddStroke(two, 0.5, 0.5, {{0.1, 0}, {0, 0.1}});

    // 10 records of the first stroke and 3 of the second make 13; the undo drops the last 3, start
    // included.
    two.UndoStroke();
    EXPECT_EQ(two.GetCount(), 10); // the second stroke went completely

    // Undoing the first stroke leaves its start point.
    list.UndoStroke();
    EXPECT_EQ(Kinds(list), (std::vector<int>{STROKE_START}));
    list.UndoStroke();
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(CStrokeListTest, RemoveOrphansDropsShortStrokes)
{
    CStrokeList list;
    AddStroke(list, 0.1, 0.1, {{0.05, 0}});  // 50 units: kept
    AddStroke(list, 0.5, 0.5, {{0.03, 0}});  // 30 units: 900 < 1600, removed with its start
    AddStroke(list, 0.2, 0.8, {{0, 0.05}});  // kept
    AddStroke(list, 0.7, 0.2, {{0.03, 0}});  // the last stroke is tested too
    // Squares are compared: 50 * 50 = 2500 is above 40 * 40 = 1600, so those strokes stay.
    list.RemoveOrphans(40);
    ASSERT_EQ(Kinds(list), (std::vector<int>{STROKE_START, STROKE_LINE, STROKE_START, STROKE_LINE}));
    // Tells by position that the third stroke moved up into the place of the removed one.
    EXPECT_EQ(list.GetRecord(2)->X, 0.2);

    // A short first stroke loses its step; record 0 always survives.
    CStrokeList first;
    AddStroke(first, 0.1, 0.1, {{0.03, 0}});
    AddStroke(first, 0.5, 0.5, {{0.05, 0}});
    first.RemoveOrphans(40);
    EXPECT_EQ(Kinds(first), (std::vector<int>{STROKE_START, STROKE_START, STROKE_LINE}));

    // Imported cubics (4, 4, 4) become 4, 0, 0; closing kinds 3 and 5 are
    // rewritten as 2 and 4.
    CStrokeList cubic;
    cubic.AddPoint(0.1, 0.1, STROKE_START);
    for (int i = 1; i <= 3; ++i) {
        cubic.AddPoint(0.1 + 0.2 * i, 0.1, STROKE_CUBIC);
    }
    cubic.AddPoint(0.9, 0.9, STROKE_LINE_CLOSE);
    cubic.AddPoint(0.9, 0.5, STROKE_CUBIC_CLOSE);
    cubic.AddPoint(0.9, 0.4, 0);
    cubic.AddPoint(0.9, 0.3, 0);
    // All eight records stay and only kinds change: the first 4 leads its cubic and the next two
    // become 0, while the closing cubic keeps its two zeros.
    cubic.RemoveOrphans(40);
    EXPECT_EQ(Kinds(cubic), (std::vector<int>{STROKE_START, STROKE_CUBIC, 0, 0, STROKE_LINE, STROKE_CUBIC, 0, 0}));
}

TEST(CStrokeListTest, FlattenIsTheCurveFlattening)
{
    // Both control points lie on the ends, so the curve is a straight line and two points describe
    // it. Three points are not a whole cubic and give nothing.
    const POINT pts[] = {{0, 0}, {0, 0}, {10, 0}, {10, 0}};
    EXPECT_EQ(CStrokeList::Flatten(pts, 4).size(), 2u);
    EXPECT_TRUE(CStrokeList::Flatten(pts, 3).empty());
}

}  // namespace stroke_list_test
