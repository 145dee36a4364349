// Masks, outlines and node handles of a node path drawn on a memory canvas.

#include "objects/Polynome.h"

#include "PolynomeFixtures.h"
#include "platform/GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace polynome_draw_test {
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Two square figures of four nodes each: left half and right half of the box.
void TwoSquares(CPolynome& path)
{
    // The gap from 400 to 600 keeps the figures apart: on a canvas 100 pixels wide they span x 0
    // to 40 and 60 to 100, so counting white in a range of columns tells which square was drawn.
    Fill(path, {{0, 0, NODE_START}, {400, 0, NODE_LINE}, {400, 1000, NODE_LINE}, {0, 1000, NODE_LINE_CLOSE},
                {600, 0, NODE_START}, {1000, 0, NODE_LINE}, {1000, 1000, NODE_LINE}, {600, 1000, NODE_LINE_CLOSE}});
}

// Both ranges are half open, so x1 and y1 may equal the canvas size.
int WhiteCount(GdiTestCanvas& canvas, int x0, int x1, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += canvas.ColorAt(x, y) == kWhite;
    return n;
}

// Copies the pixels out, so that the snapshot stays as it was while later drawing changes the
// canvas.
std::vector<uint32_t> Pixels(GdiTestCanvas& canvas, int count)
{
    return std::vector<uint32_t>(canvas.Bits(), canvas.Bits() + count);
}

TEST(CPolynomeDrawTest, MaskFillsTheClosedPath)
{
    GdiTestCanvas canvas(12, 10, 0);
    CPolynome path;
    Fill(path, {{0, 0, NODE_START}, {1000, 0, NODE_LINE}, {1000, 1000, NODE_LINE}, {0, 1000, NODE_LINE_CLOSE}});
    // The box starts at (2, 2) and is 6 x 4, so columns 2 to 7 and rows 2 to 5 turn white; the
    // right and bottom edges stay outside.
    path.DrawMask(CDC::FromHandle(canvas.dc), 2, 2, 6, 4, 0, 0);
    EXPECT_EQ(canvas.Picture(kWhite),
              "............\n"
              "............\n"
              "..######....\n"
              "..######....\n"
              "..######....\n"
              "..######....\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n");

    // Inset 10 on 200 pixels: 20/200 + 10 % shared by both sides.
    GdiTestCanvas big(200, 200, 0);
    // The two tenths add up to 0.2 of 200, or 40 pixels, 20 on each side. White therefore runs
    // from column 20 to 179, and the four probes sit on either side of both borders.
    path.DrawMask(CDC::FromHandle(big.dc), 0, 0, 200, 200, 10, 0);
    EXPECT_EQ(big.ColorAt(19, 100), 0u);
    EXPECT_EQ(big.ColorAt(20, 100), kWhite);
    EXPECT_EQ(big.ColorAt(179, 100), kWhite);
    EXPECT_EQ(big.ColorAt(180, 100), 0u);
}

TEST(CPolynomeDrawTest, DrawnPerMilleLimitsFiguresAndNodes)
{
    struct Case {
        int perMille;
        int open;
        bool left;
        bool right;
    };
    // Half of the path, by figures or by nodes, is exactly the left square. A value of 1500 must
    // act like 1000, and 0 must draw nothing at all.
    const Case cases[] = {
        {500, 0, true, false}, {1000, 0, true, true}, {1500, 0, true, true},
        {500, 1, true, false}, {1000, 1, true, true}, {0, 0, false, false},
    };
    for (const Case& c : cases) {
        GdiTestCanvas canvas(100, 50, 0);
        CPolynome path;
        TwoSquares(path);
        path.open = c.open;
        path.drawnPerMille = c.perMille;
        path.DrawMask(CDC::FromHandle(canvas.dc), 0, 0, 100, 50, 0, 0);
        EXPECT_EQ(WhiteCount(canvas, 0, 40, 0, 50) > 0, c.left) << c.perMille << " open " << c.open;
        EXPECT_EQ(WhiteCount(canvas, 60, 100, 0, 50) > 0, c.right) << c.perMille << " open " << c.open;
        // Closed figures are filled, open ones only stroked.
        if (c.left) {
            // Pixel (20, 25) is the middle of the left square, well away from its outline, so only
            // a fill can reach it.
            EXPECT_EQ(canvas.ColorAt(20, 25) == kWhite, c.open == 0) << c.perMille;
        }
    }
}

TEST(CPolynomeDrawTest, PartsAnswerTheirOperationAndOpenMarkersStroke)
{
    CPolynome path;
    TwoSquares(path);
    // The marker goes between the fourth and fifth node, which makes each square a part of its
    // own: part 0 on the left, part 1 on the right.
    path.nodes.insert(path.nodes.begin() + 4, std::make_unique<CPolynomeItem>(0, 0, BYTE(26)));
    GdiTestCanvas canvas(100, 50, 0);
    CDC* dc = CDC::FromHandle(canvas.dc);
    EXPECT_EQ(path.DrawPart(dc, 0, 0, 100, 50, 0, 1), 2);
    // Drawing one part must leave the other part's area untouched.
    EXPECT_EQ(WhiteCount(canvas, 0, 45, 0, 50), 0);
    EXPECT_GT(WhiteCount(canvas, 55, 100, 0, 50), 0);
    EXPECT_EQ(canvas.ColorAt(80, 25), 0u);  // stroked, not filled

    // Without this, the outline of part 1 would still be there and the count for the right half
    // below would fail.
    canvas.Fill(0);
    EXPECT_EQ(path.DrawPart(dc, 0, 0, 100, 50, 0, 0), 0);
    EXPECT_EQ(canvas.ColorAt(20, 25), kWhite);
    EXPECT_EQ(WhiteCount(canvas, 55, 100, 0, 50), 0);
    // The answer is the same 0 that part 0 gives, so a caller can't tell a missing part from the
    // return value.
    EXPECT_EQ(path.DrawPart(dc, 0, 0, 100, 50, 0, 2), 0);  // no such part
}

TEST(CPolynomeDrawTest, UnfinishedCurveIsLeftOut)
{
    CPolynome path;
    // A curve takes three NODE_CURVE nodes, two controls and an end. Here the path stops after
    // two.
    Fill(path, {{0, 0, NODE_START}, {1000, 0, NODE_LINE}, {1000, 1000, NODE_CURVE}, {0, 1000, NODE_CURVE}});
    path.open = 1;
    GdiTestCanvas canvas(50, 50, 0);
    path.DrawMask(CDC::FromHandle(canvas.dc), 0, 0, 50, 50, 0, 0);
    // The finished line along the top is still stroked; dropping the curve must not drop the
    // segments before it.
    EXPECT_GT(WhiteCount(canvas, 0, 50, 0, 3), 0);
    EXPECT_EQ(WhiteCount(canvas, 0, 40, 10, 50), 0);
}

TEST(CPolynomeDrawTest, OverlayDrawnTwiceRestoresTheCanvas)
{
    CPolynome path;
    Fill(path, {{100, 100, NODE_START}, {300, 0, NODE_CURVE}, {600, 0, NODE_CURVE}, {900, 100, NODE_CURVE},
                {900, 900, NODE_LINE}, {100, 900, NODE_LINE_CLOSE}});
    GdiTestCanvas canvas(120, 90, RGB(40, 90, 200));
    // A pattern on every seventh pixel gives the overlay two different colours to cross, so
    // restoring a plain background is not enough to pass.
    for (int i = 0; i < 120 * 90; i += 7) canvas.Bits()[i] = 0x00FFEEDDu;
    const std::vector<uint32_t> before = Pixels(canvas, 120 * 90);
    CDC* dc = CDC::FromHandle(canvas.dc);
    for (BOOL nearSelection : {FALSE, TRUE}) {
        path.DrawEditOverlay(dc, 10, 10, 100, 70, 2, nearSelection);
        // Guards the check after the second draw, which would also hold if the overlay drew
        // nothing.
        EXPECT_NE(Pixels(canvas, 120 * 90), before);
        path.DrawEditOverlay(dc, 10, 10, 100, 70, 2, nearSelection);
        EXPECT_EQ(Pixels(canvas, 120 * 90), before);
    }
    // Both calls need identical arguments, since the second one must hit the same pixels to undo
    // the first. The earlier snapshot still serves because the loop leaves the canvas as it found
    // it.
    path.DrawOutlineRotated(dc, 10, 10, 100, 70, 30, 60, 45, TRUE);
    path.DrawOutlineRotated(dc, 10, 10, 100, 70, 30, 60, 45, TRUE);
    EXPECT_EQ(Pixels(canvas, 120 * 90), before);
}

TEST(CPolynomeDrawTest, NearSelectionShowsOnlyTheFirstAndLastCurveHandles)
{
    // Start and three curves; nodes far apart so the squares do not touch.
    CPolynome path;
    Fill(path, {{50, 500, NODE_START}, {150, 100, NODE_CURVE}, {250, 100, NODE_CURVE}, {350, 500, NODE_CURVE},
                {450, 900, NODE_CURVE}, {550, 900, NODE_CURVE}, {650, 500, NODE_CURVE}, {750, 100, NODE_CURVE},
                {850, 100, NODE_CURVE}, {950, 500, NODE_CURVE}});
    std::vector<POINT> points;
    std::vector<BYTE> types;
    for (const auto& n : path.nodes) {
        // Scales the 1000-unit path to the 500 x 100 canvas: node 1 at (150, 100) becomes (75,
        // 10).
        points.push_back({LONG(n->x / 2), LONG(n->y / 10)});
        types.push_back(n->type);
    }
    GdiTestCanvas canvas(500, 100, 0xFFFFFF);
    CPolynome::DrawNodeHandles(CDC::FromHandle(canvas.dc), points.data(), types.data(), 10, 0, TRUE);
    // Looks three pixels left of the node, inside its square but off its centre. The canvas starts
    // white, so any other colour means something was drawn there.
    auto touched = [&](int i) { return canvas.ColorAt(points[i].x - 3, points[i].y) != kWhite; };
    EXPECT_TRUE(touched(1));   // first curve's c1
    EXPECT_TRUE(touched(8));   // last curve's c2
    EXPECT_FALSE(touched(4));  // middle curve's c1
    EXPECT_FALSE(touched(5));
    // After the start, nodes repeat as c1, c2, end. Node 2 is the first curve's c2, hidden
    // although that curve's c1 shows.
    EXPECT_FALSE(touched(2));
    EXPECT_TRUE(touched(6));   // every curve's end
}

}  // namespace polynome_draw_test
