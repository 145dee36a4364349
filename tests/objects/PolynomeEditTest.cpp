/*
 * Checks the edits a user makes to a node path: picking, inserting, deleting, breaking, moving,
 * and turning nodes sharp or smooth. A test fills a path, makes a call with a device position or a
 * node index, and compares the nodes with an expected list, so a change to a neighbouring node
 * fails too. In the literals, type 6 starts a figure, 2 is a line, 4 a curve point and 9 a part
 * marker; three 4s in a row form one curve, first control, second control and end. The box passed
 * to a call scales between pixels and path units.
 */
#include "objects/Polynome.h"

#include "objects/PolynomeFixtures.h"
#include "platform/framework/MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace polynome_edit_test {

using Path = std::vector<NodeSpec>;

// Box (0, 0, 1000, 1000): device pixels and path units coincide.
constexpr int kBox = 1000;

TEST(CPolynomeEditTest, NodeHitTest)
{
    CPolynome path;
    // An empty path has nothing to hit, so even index 0 must not come back.
    EXPECT_EQ(path.HitTestNode({0, 0}, 0, 0, kBox, kBox, FALSE), -1);

    // A line's anchor with the next curve's first control on it.
    Fill(path, {{100, 100, 6}, {200, 100, 2}, {200, 100, 4}, {300, 200, 4}, {400, 100, 4}});
    // Nodes 1 and 2 share the point (200, 100). The last argument decides which wins: TRUE picks
    // the control, FALSE the anchor.
    EXPECT_EQ(path.HitTestNode({200, 100}, 0, 0, kBox, kBox, TRUE), 2);
    EXPECT_EQ(path.HitTestNode({200, 100}, 0, 0, kBox, kBox, FALSE), 1);
    EXPECT_EQ(path.HitTestNode({397, 102}, 0, 0, kBox, kBox, FALSE), 4);
    // The square reaches from 3 pixels before the node to 2 after it. Node 4 is at x 400, so 397
    // hits and 403 misses.
    EXPECT_EQ(path.HitTestNode({403, 100}, 0, 0, kBox, kBox, FALSE), -1) << "right edge of the square";
    EXPECT_EQ(path.HitTestNode({97, 97}, 0, 0, kBox, kBox, FALSE), 0);

    // A curve's end point over its second control.
    Fill(path, {{100, 100, 6}, {150, 50, 4}, {300, 300, 4}, {301, 301, 4}, {500, 500, 9}});
    EXPECT_EQ(path.HitTestNode({300, 300}, 0, 0, kBox, kBox, FALSE), 3);
    EXPECT_EQ(path.HitTestNode({300, 300}, 0, 0, kBox, kBox, TRUE), 2);
    EXPECT_EQ(path.HitTestNode({500, 500}, 0, 0, kBox, kBox, FALSE), -1) << "part markers are never hit";

    // Device positions follow the box: half-size box at an offset.
    EXPECT_EQ(path.HitTestNode({60, 70}, 10, 20, 500, 500, FALSE), 0);
    // Node 2 is at (300, 300); at half size that is 150 pixels, added to the offset (10, 20).
    EXPECT_EQ(path.GetNodePoint(2, 10, 20, 500, 500), CPoint(160, 170));
    // An index past the end gives the box's origin instead of failing.
    EXPECT_EQ(path.GetNodePoint(9, 10, 20, 500, 500), CPoint(10, 20));
}

TEST(CPolynomeEditTest, InsertPointOnSegments)
{
    CPolynome path;
    Fill(path, {{100, 100, 6}, {300, 100, 2}});
    EXPECT_EQ(path.InsertPointAt({200, 105}, 0, 0, kBox, kBox, FALSE), -1) << "5 pixels off";
    EXPECT_EQ(path.GetCount(), 2);
    // Four pixels is still a hit. The line becomes a curve with all three points on the click,
    // followed by the old line node, and the result 3 is the index of the new curve's end.
    EXPECT_EQ(path.InsertPointAt({200, 104}, 0, 0, kBox, kBox, FALSE), 3);
    EXPECT_EQ(Nodes(path), (Path{{100, 100, 6}, {200, 104, 4}, {200, 104, 4}, {200, 104, 4}, {300, 100, 2}}));

    // A curve splits into two meeting at the click (its midpoint here).
    Fill(path, {{100, 500, 6}, {100, 100, 4}, {900, 100, 4}, {900, 500, 4}});
    // The midpoint is (start + 3 c1 + 3 c2 + end) / 8: x = (100 + 300 + 2700 + 900) / 8 = 500, y =
    // (500 + 300 + 300 + 500) / 8 = 200.
    EXPECT_EQ(path.InsertPointAt({500, 200}, 0, 0, kBox, kBox, FALSE), 3);
    // The outer controls keep their places and the two inner ones land on the click, so the halves
    // don't retrace the old curve exactly.
    EXPECT_EQ(Nodes(path), (Path{{100, 500, 6}, {100, 100, 4}, {500, 200, 4}, {500, 200, 4},
                                 {500, 200, 4}, {900, 100, 4}, {900, 500, 4}}));
    EXPECT_EQ(path.InsertPointAt({500, 600}, 0, 0, kBox, kBox, FALSE), -1);
}

TEST(CPolynomeEditTest, InsertNewFigure)
{
    CPolynome path;
    Fill(path, {{0, 0, 6}, {100, 0, 2}, {100, 100, 2}, {0, 100, 2}});
    // Box (10, 20, 200, 100): the click (110, 70) is (500, 500) in path units.
    EXPECT_EQ(path.InsertPointAt({110, 70}, 10, 20, 200, 100, TRUE), 8);
    // Stops the test here on a wrong count, because the slice below starts at the fifth node.
    ASSERT_EQ(path.GetCount(), 11);
    const Path all = Nodes(path);
    const Path added(all.begin() + 4, all.end());
    // The offsets of 50 across and 100 down are 10 pixels each in a 200 x 100 box. The returned 8
    // is the second curve's first control, four past the figure's start at 4.
    EXPECT_EQ(added, (Path{{500, 500, 6}, {500, 600, 4}, {550, 600, 4}, {550, 500, 4},
                           {550, 400, 4}, {500, 400, 4}, {500, 500, 4}}));

    CPolynome empty;
    // With no segment to split, a click starts a new figure even though the flag is FALSE. The
    // result is again the figure's start plus 4.
    EXPECT_EQ(empty.InsertPointAt({5, 5}, 0, 0, kBox, kBox, FALSE), 4);
    EXPECT_EQ(empty.GetCount(), 7);
}

TEST(CPolynomeEditTest, DeleteNodeByRole)
{
    // Static, so that the lambda below can fill it without a capture. It outlives the test run,
    // hence the clear.
    static std::vector<CString> notices;
    notices.clear();
    // Replaces the message box for the length of the test, so that no dialog waits for a click.
    // The previous handler is put back at the end.
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT type) {
        EXPECT_EQ(type, MB_OK);
        notices.push_back(text);
        return IDOK;
    });

    const Path original = {{0, 0, 6},   {100, 0, 2},   {100, 100, 4}, {200, 100, 4},
                           {200, 0, 4}, {300, 0, 2},  {0, 0, 9}};
    struct Case {
        int index;
        Path expected;
    } const cases[] = {
        {1, {{0, 0, 6}, {100, 100, 4}, {200, 100, 4}, {200, 0, 4}, {300, 0, 2}, {0, 0, 9}}},
        // First control retracts into its anchor.
        {2, {{0, 0, 6}, {100, 0, 2}, {100, 0, 4}, {200, 100, 4}, {200, 0, 4}, {300, 0, 2}, {0, 0, 9}}},
        // Second control: the first control moves onto it.
        {3, {{0, 0, 6}, {100, 0, 2}, {200, 100, 4}, {200, 100, 4}, {200, 0, 4}, {300, 0, 2}, {0, 0, 9}}},
        // End point: the whole curve goes.
        {4, {{0, 0, 6}, {100, 0, 2}, {300, 0, 2}, {0, 0, 9}}},
        {6, original},  // part marker
    };
    for (const Case& c : cases) {
        CPolynome path;
        for (const NodeSpec& n : original) path.AddNode(n.x, n.y, static_cast<BYTE>(n.type));
        path.DeleteNode(c.index);
        EXPECT_EQ(Nodes(path), c.expected) << c.index;
    }
    // None of the deletions above may raise a notice, not even the ignored one on the part marker.
    EXPECT_TRUE(notices.empty());

    // The start node and indices on either side of the valid range 0 to 6 all leave the path as it
    // was, with one notice each.
    for (int index : {0, 7, -1}) {
        CPolynome path;
        for (const NodeSpec& n : original) path.AddNode(n.x, n.y, static_cast<BYTE>(n.type));
        path.DeleteNode(index);
        EXPECT_EQ(Nodes(path), original);
    }
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0], CString(_T("This is a start point of the Polynome\nIt can't be deleted. Sorry...")));

    CPolynome empty;
    // On an empty path index 0 is not a refused start node: the count of notices stays at three.
    empty.DeleteNode(0);
    EXPECT_EQ(notices.size(), 3u);
    VsSetMessageBoxHandler(previous);
}

TEST(CPolynomeEditTest, BreakAtAnchors)
{
    // Index 1 is a line's anchor. Breaking there inserts a start node at the same point, so the
    // curve behind it begins a figure of its own.
    const Path original = {{0, 0, 6}, {100, 0, 2}, {100, 100, 4}, {200, 100, 4}, {200, 0, 4}};
    struct Case {
        int index;
        Path expected;
    } const cases[] = {
        {1, {{0, 0, 6}, {100, 0, 2}, {100, 0, 6}, {100, 100, 4}, {200, 100, 4}, {200, 0, 4}}},
        {4, {{200, 0, 6}, {0, 0, 6}, {100, 0, 2}, {100, 100, 4}, {200, 100, 4}, {200, 0, 4}}},
        {2, original},  // control points do not break
        {3, original},
        {5, original},
    };
    for (const Case& c : cases) {
        CPolynome path;
        for (const NodeSpec& n : original) path.AddNode(n.x, n.y, static_cast<BYTE>(n.type));
        path.BreakAtNode(c.index);
        EXPECT_EQ(Nodes(path), c.expected) << c.index;
    }
}

TEST(CPolynomeEditTest, MoveNodeCarriesHandlesAndClosure)
{
    // Start with an outgoing handle; the figure returns to its start by a
    // line and then a curve.
    const Path original = {{100, 100, 6}, {100, 0, 4},   {200, 0, 4},    {200, 100, 4},
                           {300, 100, 2}, {300, 300, 4}, {150, 300, 4}, {100, 100, 4}};
    // The field moved lists the nodes expected to shift; the loop below checks that the others
    // stay put.
    struct Case {
        bool open;
        int index;
        std::vector<int> moved;
    } const cases[] = {
        {false, 0, {0, 1, 6, 7}},  // start, its handle, the figure's last two nodes
        {true, 0, {0, 1}},
        {false, 3, {2, 3}},        // curve end with its second control
        {false, 4, {4, 5}},        // line anchor with the next curve's first control
        {false, 1, {1}},           // a control moves alone
        {false, 8, {}},
    };
    for (const Case& c : cases) {
        CPolynome path;
        for (const NodeSpec& n : original) path.AddNode(n.x, n.y, static_cast<BYTE>(n.type));
        // An open figure no longer ties its last node to its start, so moving node 0 leaves nodes
        // 6 and 7 behind.
        if (c.open) path.SetOpen();
        // Half-size box: 10 pixels are 20 units.
        path.MoveNode(c.index, 10, -5, 500, 500);
        // Reading the flag clears it, so a second read gives 0. It is set even for index 8, where
        // no node moves.
        EXPECT_EQ(path.TakeModified(), 1);
        EXPECT_EQ(path.TakeModified(), 0);
        for (int i = 0; i < static_cast<int>(original.size()); ++i) {
            const bool moves = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            EXPECT_EQ(path.nodes[i]->x, original[i].x + (moves ? 20 : 0)) << c.index << " " << i;
            EXPECT_EQ(path.nodes[i]->y, original[i].y + (moves ? -10 : 0)) << c.index << " " << i;
        }
    }

    CPolynome path;
    for (const NodeSpec& n : original) path.AddNode(n.x, n.y, static_cast<BYTE>(n.type));
    // A box without extent counts as one pixel in size, so one pixel becomes 1000 units: (300,
    // 100) moves to (1300, 1100). The result equals the node's type, 2.
    EXPECT_EQ(path.OffsetNode(4, 1, 1, 0, 0), 2);
    EXPECT_EQ(Nodes(path)[4], (NodeSpec{1300, 1100, 2}));
    // Index 8 is one past the last node and gives -1.
    EXPECT_EQ(path.OffsetNode(8, 1, 1, 1, 1), -1);
    path.MoveSubpathEnd(7, 1, 1, kBox, kBox);
    EXPECT_EQ(Nodes(path)[7], original[7]) << "nothing after the last node";
    EXPECT_EQ(path.TakeModified(), 1);
}

TEST(CPolynomeEditTest, SharpAndSmoothNodes)
{
    const Path original = {{100, 100, 6}, {0, 0, 4}, {0, 0, 4}, {500, 500, 4},
                           {0, 0, 4},     {0, 0, 4}, {900, 900, 4}};
    CPolynome path;
    for (const NodeSpec& n : original) path.AddNode(n.x, n.y, static_cast<BYTE>(n.type));
    // Smoothing ignores where the controls were and places them 40 units from the anchor (500,
    // 500): the incoming one at (540, 540), the outgoing one at (460, 540).
    path.SetNodeSharp(3, FALSE);
    EXPECT_EQ(Nodes(path)[2], (NodeSpec{540, 540, 4}));
    EXPECT_EQ(Nodes(path)[4], (NodeSpec{460, 540, 4}));
    // Making the node sharp pulls both controls back onto the anchor.
    path.SetNodeSharp(3, TRUE);
    EXPECT_EQ(Nodes(path)[2], (NodeSpec{500, 500, 4}));
    EXPECT_EQ(Nodes(path)[4], (NodeSpec{500, 500, 4}));
    // The start has an outgoing control but no incoming one, so just node 1 moves, to (100 - 40,
    // 100 + 40).
    path.SetNodeSharp(0, FALSE);
    EXPECT_EQ(Nodes(path)[1], (NodeSpec{60, 140, 4}));

    const Path before = Nodes(path);
    // Nodes 1 and 5 are controls and 7 is past the end; none of them is an anchor, so neither
    // setting may change anything.
    path.SetNodeSharp(1, TRUE);
    path.SetNodeSharp(5, FALSE);
    path.SetNodeSharp(7, FALSE);
    EXPECT_EQ(Nodes(path), before);
}

}  // namespace polynome_edit_test
