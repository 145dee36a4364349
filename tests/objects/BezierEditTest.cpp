#include "objects/Bezier.h"

#include "BezierTestPaths.h"

#include <gtest/gtest.h>

namespace bezier_edit_test {

// An open L: (0, 0) to (1, 0) to (1, 1), straight segments.
const UnitPoints kOpenL = {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}};

void Make(CBezier& path, const UnitPoints& points, int closed)
{
    path.RemoveAll();
    path.Closed = closed;
    AppendPoints(path, points);
}


TEST(CBezierEditTest, HitTestPoint)
{
    CBezier path;
    EXPECT_EQ(path.HitTestPoint(CPoint(0, 0), 0, 0, 100, 100, 0), -1);
    path.MakeRectangle();
    struct Case {
        CPoint at;
        int controlsOnly;
        int expected;
    } const cases[] = {
        {{1, 1}, 0, 0},    // point 0, its control 1 and the closing control 11 coincide
        {{1, 1}, 1, 11},   // only controls: the last one hit
        {{99, 2}, 0, 3},   // control 2, then anchor 3 takes over and keeps its control 4
        {{3, 0}, 0, -2},   // exactly 3 pixels away is outside
        {{52, 40}, 0, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path.HitTestPoint(c.at, 0, 0, 100, 100, c.controlsOnly), c.expected) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(path.HitTestPoint(CPoint(110, 111), 10, 10, 100, 100, 0), 6);
}

TEST(CBezierEditTest, InsertNodeAtPoint)
{
    CBezier path;
    EXPECT_EQ(path.InsertNodeAtPoint(CPoint(0, 0), 0, 0, 100, 100), -1);

    Make(path, kOpenL, 0);
    EXPECT_EQ(path.InsertNodeAtPoint(CPoint(50, 10), 0, 0, 100, 100), -1);
    EXPECT_EQ(path.InsertNodeAtPoint(CPoint(50, 9), 0, 0, 100, 100), 4);
    ASSERT_EQ(path.GetCount(), 10);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_DOUBLE_EQ(path.GetItem(i)->X, 0.5);
        EXPECT_DOUBLE_EQ(path.GetItem(i)->Y, 0.09);
    }
    EXPECT_EQ(path.GetItem(5)->X, 1); // the segment's old second control stays

    // An open path never tests a segment after its last node; a closed one
    // tests its closing segment (here the diagonal back to point 0).
    Make(path, kOpenL, 0);
    EXPECT_EQ(path.InsertNodeAtPoint(CPoint(50, 50), 0, 0, 100, 100), -1);
    UnitPoints closedL = kOpenL;
    closedL.insert(closedL.end(), {{1, 1}, {0, 0}});
    Make(path, closedL, 1);
    EXPECT_EQ(path.InsertNodeAtPoint(CPoint(50, 50), 0, 0, 100, 100), 10);
    EXPECT_EQ(path.GetCount(), 12);
}

TEST(CBezierEditTest, DeleteNode)
{
    CBezier path;
    Make(path, {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}}, 1);
    path.DeleteNode(3);
    EXPECT_EQ(path.GetCount(), 6); // fewer than 7 points

    path.MakeRectangle();
    path.GetItem(2)->Y = 0.25;
    path.DeleteNode(0);
    ASSERT_EQ(path.GetCount(), 9);
    EXPECT_EQ(path.GetItem(0)->X, 1); // the old node 3
    EXPECT_EQ(path.GetItem(0)->Y, 0);
    EXPECT_EQ(path.GetItem(8)->X, 1); // the old point 2's position
    EXPECT_EQ(path.GetItem(8)->Y, 0.25);

    // A control retracts onto its anchor: the next one when that is an anchor.
    path.MakeEllipse();
    path.DeleteNode(1);
    path.DeleteNode(2);
    EXPECT_EQ(path.GetCount(), 12);
    EXPECT_EQ(path.GetItem(1)->Y, 0.5);
    EXPECT_EQ(path.GetItem(2)->X, 0.5);

    UnitPoints longer = kOpenL;
    longer.insert(longer.end(), {{1, 1}, {0, 1}, {0, 1}});
    Make(path, longer, 0);
    path.DeleteNode(9); // the last node of an open path and its incoming control
    ExpectPointsNear(path, kOpenL);
    Make(path, longer, 0);
    path.DeleteNode(3);
    ExpectPointsNear(path, {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {0, 1}, {0, 1}});
}

TEST(CBezierEditTest, MovePointTakesTheControlsAlong)
{
    CBezier path;
    path.MakeEllipse();
    path.MovePoint(3, 0, 0, 100, 50);
    EXPECT_EQ(path.Modified, 0);

    path.MovePoint(3, 10, -5, 100, 50);
    EXPECT_EQ(path.TakeModified(), 1);
    EXPECT_DOUBLE_EQ(path.GetItem(3)->X, 0.6);
    EXPECT_DOUBLE_EQ(path.GetItem(3)->Y, -0.1);
    EXPECT_DOUBLE_EQ(path.GetItem(2)->Y, -0.1);
    EXPECT_DOUBLE_EQ(path.GetItem(4)->Y, -0.1);
    EXPECT_DOUBLE_EQ(path.GetItem(5)->Y, 0.2238576250846);

    path.MovePoint(0, 10, 0, 100, 50); // the closing control 11 comes along
    EXPECT_DOUBLE_EQ(path.GetItem(11)->X, 0.1);
    EXPECT_DOUBLE_EQ(path.GetItem(1)->X, 0.1);

    CBezier before;
    before.CopyFrom(path);
    path.MovePoint(12, 5, 5, 100, 50);
    EXPECT_EQ(path.Modified, 1);
    EXPECT_EQ(path.IsEqual(&before), 1);
}

TEST(CBezierEditTest, MirrorOppositeControl)
{
    CBezier path;
    path.MakeEllipse();
    path.GetItem(4)->X = 0.9;
    path.GetItem(4)->Y = 0.1;
    path.MirrorOppositeControl(4);
    EXPECT_DOUBLE_EQ(path.GetItem(2)->X, 0.1);
    EXPECT_DOUBLE_EQ(path.GetItem(2)->Y, -0.1);
    path.GetItem(4)->X = 0;
    path.MirrorOppositeControl(2);
    EXPECT_DOUBLE_EQ(path.GetItem(4)->X, 0.9);

    CBezier before;
    before.CopyFrom(path);
    path.MirrorOppositeControl(3); // an anchor
    Make(path, kOpenL, 0);
    before.CopyFrom(path);
    path.MirrorOppositeControl(1); // the open path's first control has no opposite
    EXPECT_EQ(path.IsEqual(&before), 1);
}

TEST(CBezierEditTest, SetNodeSmooth)
{
    const double k = 0.2761423749154;
    CBezier path;
    path.MakeRectangle();
    path.SetNodeSmooth(3, 0); // handles parallel to node 0 -> node 6
    EXPECT_DOUBLE_EQ(path.GetItem(2)->X, 1 - k);
    EXPECT_DOUBLE_EQ(path.GetItem(2)->Y, -k);
    EXPECT_DOUBLE_EQ(path.GetItem(4)->X, 1 + k);
    EXPECT_DOUBLE_EQ(path.GetItem(4)->Y, k);
    path.SetNodeSmooth(3, 1);
    EXPECT_EQ(path.GetItem(2)->Y, 0);
    EXPECT_EQ(path.GetItem(4)->X, 1);

    // A closed two-node path: both neighbours are one node, so the handles
    // are horizontal, 0.2 long, and keep their Y.
    Make(path, {{0, 0.5}, {0.1, 0.2}, {0.9, 0.2}, {1, 0.5}, {0.9, 0.8}, {0.1, 0.8}}, 1);
    path.SetNodeSmooth(0, 0);
    EXPECT_DOUBLE_EQ(path.GetItem(5)->X, -0.2);
    EXPECT_DOUBLE_EQ(path.GetItem(5)->Y, 0.8);
    EXPECT_DOUBLE_EQ(path.GetItem(1)->X, 0.2);
    EXPECT_DOUBLE_EQ(path.GetItem(1)->Y, 0.2);

    Make(path, kOpenL, 0);
    CBezier before;
    before.CopyFrom(path);
    path.SetNodeSmooth(0, 0);
    path.SetNodeSmooth(6, 1);
    path.SetNodeSmooth(1, 1); // not an anchor
    EXPECT_EQ(path.IsEqual(&before), 1);
}

}  // namespace bezier_edit_test
