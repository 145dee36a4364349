// The workspace drawing of the graph master and the drawing exports, probed
// on memory contexts at pixels computed from the boxes, origins and zooms.

#include "engine/GraphMaster.h"
#include "engine/GraphTestNodes.h"
#include "engine/TorvaneApi.h"
#include "engine/TorvaneGlobals.h"
#include "platform/GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace workspace_draw_test {

using namespace torvane;

// The background colour, expected wherever a probe lies clear of boxes, frames and labels.
constexpr COLORREF kWorkspace = RGB(102, 107, 121);

CDC* Dc(GdiTestCanvas& canvas)
{
    return CDC::FromHandle(canvas.dc);
}

// A graph of the given nodes only (no main image, no output).
struct Graph {
    Graph() { master.m_nodes.clear(); }
    // The icon is cleared and the caption switched off so that a probe inside the box meets the
    // plain fill. The node is handed to the master and not deleted here; the returned reference
    // lets a test set further fields before it paints.
    CGraphNode& Add(int id, int x, int y, int w, int h, COLORREF fill)
    {
        auto* node = new CGraphNode();
        node->m_id = id;
        node->m_typeId = 5;
        node->m_icon = CString();
        node->m_x = x;
        node->m_y = y;
        node->m_width = w;
        node->m_height = h;
        node->m_color = fill;
        node->m_numInputs = 1;
        node->m_numOutputs = 1;
        node->m_showCaption = 0;
        master.AppendNode(node);
        return *node;
    }
    // At zoom 1 a graph unit is one pixel, and ox and oy shift the graph on the canvas: a box at y
    // 0 with oy 100 is drawn from pixel row 100. The clip is the whole w by h area.
    void Paint(GdiTestCanvas& canvas, int w, int h, int ox = 0, int oy = 0, float zoom = 1.0f)
    {
        master.DrawWorkspace(Dc(canvas), ox, oy, RECT{0, 0, w, h}, zoom, 0);
    }
    CGraphMaster master;
};

// Counts exact matches, with the right and bottom edges left out. The label tests ask for a
// minimum count because the pixels a glyph covers depend on the font.
int Count(GdiTestCanvas& canvas, const RECT& r, COLORREF colour)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += canvas.ColorAt(x, y) == colour;
    return n;
}

TEST(WorkspaceDraw, DrawSizeMeasuresFromTheBoxesWithTwentyUnitsAround)
{
    Graph empty;
    EXPECT_EQ(empty.master.GetDrawSize(), CSize(0, 0));
    Graph one;
    one.Add(3, 200, 300, 100, 50, 0);
    // 100 + 2 * 20 wide and 50 + 2 * 20 high; the distance from the origin does not count.
    EXPECT_EQ(one.master.GetDrawSize(), CSize(140, 90));
    // Had this box counted, the extent would reach back to (0, 0) and grow to 340 by 390.
    one.Add(4, 0, 0, 0, 80, 0).m_hidden = 1;  // no width: adds nothing
    EXPECT_EQ(one.master.GetDrawSize(), CSize(140, 90));
    // The boxes now span x from 200 to 410, and 210 + 40 gives 250. The height stays, since 300 to
    // 310 lies within the first box.
    one.Add(5, 400, 300, 10, 10, 0).m_groupId = 9;
    EXPECT_EQ(one.master.GetDrawSize(), CSize(250, 90));
}

TEST(WorkspaceDraw, LaterNodesCoverEarlierOnesButTheCurrentNodeLiesOnTop)
{
    // 0 matches neither node, so plain list order decides; with 3 the earlier node is painted over
    // the later one, in its lightened fill. The probe at (90, 60) lies in both boxes.
    for (int current : {0, 3}) {
        Graph g;
        g.Add(3, 20, 20, 100, 50, RGB(200, 0, 0));
        g.Add(4, 60, 30, 100, 50, RGB(0, 0, 200));
        g.master.m_currentNode = current;
        GdiTestCanvas canvas(200, 120);
        g.Paint(canvas, 200, 120);
        const COLORREF expected = current == 3 ? CGraphNode::LightenColor(RGB(200, 0, 0)) : RGB(0, 0, 200);
        EXPECT_EQ(canvas.ColorAt(90, 60), expected) << current;
        EXPECT_EQ(canvas.ColorAt(5, 5), kWorkspace);
    }
}

TEST(WorkspaceDraw, DecorationsOffHideSelectionFrameNumbersAndHalo)
{
    // Each check compares a colour match with the setting, so one line demands the decoration when
    // it is on and its absence when it is off.
    for (int decorations : {1, 0}) {
        Graph g;
        CGraphNode& node = g.Add(3, 100, 100, 100, 50, RGB(60, 60, 60));
        node.m_number = 1;
        g.master.m_currentNode = 3;
        g.master.m_decorations = decorations;
        GdiTestCanvas canvas(320, 240);
        g.Paint(canvas, 320, 240);
        // The frame's body 20 units around the node, the halo 5 pixels around it,
        // the number tag on the top-right corner.
        EXPECT_EQ(canvas.ColorAt(88, 125) == RGB(102, 107, 131), decorations == 1);
        // Three pixels left of the box edge at 100: inside the halo, which covers the frame's body
        // there.
        EXPECT_EQ(canvas.ColorAt(97, 110) == RGB(127, 131, 143), decorations == 1);
        EXPECT_EQ(Count(canvas, RECT{180, 85, 220, 110}, RGB(227, 175, 0)) > 20, decorations == 1);
    }
}

TEST(WorkspaceDraw, WiresWithBothEndsOutsideTheClipAreSkipped)
{
    // Output pin of a at (100, 125), input pin of b at (400, 125): a straight wire.
    struct Case {
        // The wire runs from x 100 to x 400. The first clip, 150 to 350, holds neither end, so the
        // wire is skipped although it crosses the clip; the other two hold one end each.
        RECT clip;
        bool drawn;
    } cases[] = {{{150, 0, 350, 240}, false}, {{0, 0, 350, 240}, true}, {{150, 0, 500, 240}, true}};
    for (const Case& c : cases) {
        Graph g;
        g.Add(3, 0, 100, 100, 50, RGB(60, 60, 60));
        // Setting m_input1 to the id of the first node is what makes the wire.
        g.Add(4, 400, 100, 100, 50, RGB(60, 60, 60)).m_input1 = 3;
        GdiTestCanvas canvas(520, 240);
        g.master.DrawWorkspace(Dc(canvas), 0, 0, c.clip, 1.0f, 0);
        EXPECT_EQ(canvas.ColorAt(250, 125) == RGB(180, 180, 180), c.drawn) << c.clip.left << " " << c.clip.right;
    }
}

TEST(WorkspaceDraw, FrameTopsStayBelowEightOrSixteenForADeviceBox)
{
    // The node's top is at 0, so its frame would start at -20, which is pixel 80 with this origin.
    // It is held at 8 units, or 16 for a device box, giving 108 and 116.
    struct Case {
        int device;
        int frameTop;  // in pixels with the origin 100 units down
    } cases[] = {{0, 108}, {1, 116}};
    for (const Case& c : cases) {
        Graph g;
        g.Add(3, 50, 0, 100, 50, RGB(60, 60, 60)).m_groupId = 1;
        CGraphGroup* group = g.master.CreateGroup(1);
        group->m_deviceBox = c.device;
        group->m_bodyColor = RGB(132, 137, 151);
        GdiTestCanvas canvas(300, 240);
        g.Paint(canvas, 300, 240, 0, 100);
        // Inside the frame's left margin, clear of the label band at its top.
        EXPECT_EQ(canvas.ColorAt(35, c.frameTop + 12), RGB(132, 137, 151)) << c.device;
        EXPECT_EQ(canvas.ColorAt(35, c.frameTop - 12), kWorkspace) << c.device;
        // The limit applies to the drawing alone: the stored rectangle keeps the unheld top.
        EXPECT_EQ(group->m_outerRect.top, -20);
    }
}

TEST(WorkspaceDraw, AnEmptyMinimisedGroupIsABoxAtTheOrigin)
{
    Graph g;
    // This node is not put into group 1, which therefore has no members to take its size from.
    g.Add(3, 300, 300, 10, 10, RGB(60, 60, 60));
    CGraphGroup* group = g.master.CreateGroup(1);
    group->m_minimised = 1;
    GdiTestCanvas canvas(240, 200);
    g.Paint(canvas, 240, 200, 100, 100);
    EXPECT_EQ(group->m_outerRect.left, -20);
    EXPECT_EQ(group->m_outerRect.top, -20);
    EXPECT_EQ(group->m_outerRect.right, 70);
    EXPECT_EQ(group->m_outerRect.bottom, 40);
    // Drawn from (80, 108) to (170, 140): top held at 8 units.
    EXPECT_EQ(canvas.ColorAt(84, 124), RGB(45, 45, 45));
    // Row 104 lies inside the stored rectangle, whose top would fall on pixel 80, but above the
    // held top at 108.
    EXPECT_EQ(canvas.ColorAt(84, 104), kWorkspace);
}

TEST(WorkspaceDraw, TheMainImageWithoutAnImageAsksForOne)
{
    Graph g;
    g.Add(1, 40, 40, 100, 50, RGB(60, 60, 60));
    g.master.m_mainImageId = 1;
    GdiTestCanvas canvas(200, 120);
    g.Paint(canvas, 200, 120);
    EXPECT_GT(Count(canvas, RECT{0, 80, 200, 110}, RGB(227, 175, 0)), 50);
    EXPECT_GT(Count(canvas, RECT{0, 80, 200, 110}, RGB(255, 0, 0)), 20);
    // The request for an image is left out in a final run. A fresh canvas is needed, as the first
    // one already carries the label.
    g.master.m_finalRun = 1;
    GdiTestCanvas final(200, 120);
    g.Paint(final, 200, 120);
    EXPECT_EQ(Count(final, RECT{0, 80, 200, 110}, RGB(227, 175, 0)), 0);
}

TEST(WorkspaceDraw, NodeCardLabelsNameStateSelectionAndId)
{
    Graph g;
    CGraphNode& node = g.Add(12, 500, 500, 100, 50, RGB(60, 60, 60));
    node.m_state = 1;
    node.m_number = 2;
    GdiTestCanvas canvas(240, 200, RGB(255, 255, 255));
    // The node's own position, (500, 500), is far off this canvas; the card is placed by the point
    // passed in. The 100 by 50 box then covers x 60 to 160 and y 100 to 150.
    g.master.DrawNodeCard(Dc(canvas), 12, 60, 150, 1.0f, 1);
    // The box lands with its bottom-left corner on (60, 150).
    EXPECT_EQ(canvas.ColorAt(110, 120), RGB(60, 60, 60));
    EXPECT_GT(Count(canvas, RECT{60, 70, 200, 90}, RGB(227, 0, 0)), 50);      // "In Error" at 150 - 50 - 20
    EXPECT_GT(Count(canvas, RECT{60, 50, 200, 70}, RGB(227, 175, 0)), 50);    // "Selected" at 150 - 50 - 40
    EXPECT_GT(Count(canvas, RECT{30, 82, 80, 98}, RGB(64, 52, 64)), 30);      // the id at (54, 90)
    GdiTestCanvas none(100, 100, RGB(255, 255, 255));
    // No node has the id 99, so all 10000 pixels must stay white.
    g.master.DrawNodeCard(Dc(none), 99, 10, 90, 1.0f, 1);
    EXPECT_EQ(Count(none, RECT{0, 0, 100, 100}, RGB(255, 255, 255)), 100 * 100);
}

TEST(WorkspaceDraw, TheFlowPictureShowsTheWholeGraphAtItsExtent)
{
    Graph g;
    g.Add(3, 0, 0, 100, 50, RGB(200, 0, 0));
    g.Add(4, 400, 300, 100, 50, RGB(0, 0, 200));
    const CSize size = g.master.GetDrawSize();
    ASSERT_EQ(size, CSize(540, 390));
    // The fill value 7 marks bytes that the drawing did not write, such as the alpha checked
    // below.
    std::vector<unsigned char> flow(static_cast<size_t>(size.cx) * size.cy * 4, 7);
    g.master.GetDrawFlow(flow.data(), size.cx, size.cy);
    // Rows are stored bottom-up, so the top row of the picture is the last in the buffer; the
    // bytes of a pixel run blue, green, red, alpha.
    auto at = [&](int x, int yFromTop) {
        const unsigned char* p = &flow[(static_cast<size_t>(size.cy - 1 - yFromTop) * size.cx + x) * 4];
        return RGB(p[2], p[1], p[0]);
    };
    // Both boxes, each at its place in the extent (20 units in).
    EXPECT_EQ(at(70, 45), RGB(200, 0, 0));
    EXPECT_EQ(at(470, 345), RGB(0, 0, 200));
    EXPECT_EQ(at(5, 5), kWorkspace);
    EXPECT_EQ(flow[3], 7) << "alpha stays as it was";
    // A smaller buffer gets the bottom-left part, a larger one keeps the rest.
    std::vector<unsigned char> small(100 * 100 * 4, 7);
    g.master.GetDrawFlow(small.data(), 100, 100);
    // The first byte of the buffer is the blue of the bottom-left pixel.
    EXPECT_EQ(small[0], GetBValue(kWorkspace));
    std::vector<unsigned char> large(600 * 400 * 4, 7);
    g.master.GetDrawFlow(large.data(), 600, 400);
    // The last pixel is the top-right one, at column 599 and row 399, outside the 540 by 390
    // picture.
    EXPECT_EQ(large[(static_cast<size_t>(399) * 600 + 599) * 4], 7);
}

TEST(DrawExports, WithoutAGraphNothingIsPaintedAndTheSizeIsZero)
{
    torvane_CleanMemory();
    ASSERT_EQ(CurrentGraph(), nullptr);
    // Starting from 5 shows that the call writes the zeros itself.
    int w = 5, h = 5;
    torvane_GetDrawSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    GdiTestCanvas canvas(50, 50, RGB(1, 2, 3));
    torvane_Draw(Dc(canvas), 0, 0, CRect(0, 0, 50, 50), 1.0f, 0);
    EXPECT_EQ(Count(canvas, RECT{0, 0, 50, 50}, RGB(1, 2, 3)), 2500);
    std::vector<unsigned char> flow(16, 9);
    torvane_GetDrawFlow(flow.data(), 2, 2);
    EXPECT_EQ(flow, std::vector<unsigned char>(16, 9));
    // A label needs no graph.
    torvane_DrawMessageCHAR(Dc(canvas), L"Hi", 10, 20, RGB(0, 200, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.ColorAt(12, 20), RGB(0, 200, 0));
}

TEST(DrawExports, NothingIsPaintedWhileAThreadedRunGoes)
{
    using namespace graphtest;
    CTestTypes types;
    // The exports take no graph argument and work on the one held in the globals, so the test
    // installs its own there.
    Globals().graph = std::make_unique<CGraphMaster>();
    CGraphMaster& master = *Globals().graph;
    const auto ids = Chain(master, {kLong});
    SetMain(master, 16, 16);
    CRecordingWnd window;
    master.m_lastRunTick = 0;
    master.StartFullRun(&window);
    auto* node = NodeAs<CLongNode>(master, ids[0]);
    const auto start = std::chrono::steady_clock::now();
    // Waits until the worker is inside the long node, so the paint below falls in the middle of a
    // run. The five seconds are real time and keep a run that never starts from hanging the test.
    while (!node->started && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        VsWaitForMessage(5);
    ASSERT_TRUE(master.IsRunning());
    GdiTestCanvas canvas(50, 50, RGB(1, 2, 3));
    torvane_Draw(Dc(canvas), 0, 0, CRect(0, 0, 50, 50), 1.0f, 0);
    EXPECT_EQ(Count(canvas, RECT{0, 0, 50, 50}, RGB(1, 2, 3)), 2500);
    std::vector<unsigned char> card(16 * 16 * 4, 9);
    torvane_GrabCurrentNode(Dc(canvas), card.data(), 16, 16, 0, 0, 0, 16);
    EXPECT_EQ(card, std::vector<unsigned char>(16 * 16 * 4, 9));
    master.AbortAndWait();
    // Painting is refused for as long as the run lasts, so the worker must have ended before the
    // next draw can show the workspace.
    while (master.IsRunning())
        master.WaitForThreadWithMessages(100);
    torvane_Draw(Dc(canvas), 0, 0, CRect(0, 0, 50, 50), 1.0f, 0);
    EXPECT_EQ(canvas.ColorAt(2, 2), kWorkspace);
    torvane_CleanMemory();
}

}  // namespace workspace_draw_test
