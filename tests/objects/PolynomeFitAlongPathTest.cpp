// Bending a node path along a guide path.

#include "objects/Polynome.h"

#include "PolynomeFixtures.h"
#include "objects/PolynomeWalk.h"
#include "platform/GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace polynome_fit_along_path_test {
// A guide from left to right through the middle of a 100 x 20 box: 1001
// samples on y = 10, 100 pixels long.
void StraightGuide(CPolynome& guide)
{
    Fill(guide, {{0, 500, NODE_START}, {1000, 500, NODE_LINE}});
}

// Two nodes: the top-left and the bottom-right corner of the box.
void Diagonal(CPolynome& shape)
{
    Fill(shape, {{0, 0, NODE_START}, {1000, 1000, NODE_LINE}});
}

void ExpectNode(const CPolynome& path, int i, double x, double y)
{
    ASSERT_LT(i, path.GetCount());
    EXPECT_NEAR(path.nodes[size_t(i)]->x, x, 1e-6) << "node " << i;
    EXPECT_NEAR(path.nodes[size_t(i)]->y, y, 1e-6) << "node " << i;
}

int Figures(const CPolynome& path)
{
    int n = 0;
    for (const auto& node : path.nodes) n += node->type == NODE_START;
    return n;
}

TEST(CPolynomeFitAlongPathTest, BandsOfTheStretchModes)
{
    CPolynome guide;
    StraightGuide(guide);
    // This box is 50 x 10; results come in its thousandths. The top-left
    // corner lands on sample 1 (x = 0.1), the bottom-right on sample 1000.
    CPolynome shape;
    Diagonal(shape);
    shape.drawnPerMille = 400;
    shape.FitAlongPath(guide, 0, 0, 100, 20, 0, 0, 50, 10, 0, FALSE, 0);
    EXPECT_EQ(shape.drawnPerMille, 1000);
    // Outside: upright above the line (y = 10 is 1000).
    ExpectNode(shape, 0, 2, 0);
    ExpectNode(shape, 1, 2000, 1000);

    Diagonal(shape);
    shape.FitAlongPath(guide, 0, 0, 100, 20, 0, 0, 50, 10, 1, FALSE, 0);
    // Centred: the band runs from 5 above to 5 below the line.
    ExpectNode(shape, 0, 2, 500);
    ExpectNode(shape, 1, 2000, 1500);

    Diagonal(shape);
    shape.FitAlongPath(guide, 0, 0, 100, 20, 0, 0, 50, 10, 2, FALSE, 0);
    // Inside: the guide taken backwards, the shape below it turned by half
    // a turn: its top-left corner at the right end, 10 below the line.
    ExpectNode(shape, 0, 1998, 2000);
    ExpectNode(shape, 1, 0, 1000);
    EXPECT_EQ(shape.nodes[0]->type, NODE_START);
    EXPECT_EQ(shape.nodes[1]->type, NODE_LINE);
}

TEST(CPolynomeFitAlongPathTest, TextStandsOutsideAndHangsInside)
{
    GdiTestCanvas canvas(200, 100);
    LOGFONT lf{};
    lf.lfHeight = -30;
    std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 5);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ previous = SelectObject(canvas.dc, font);
    CPolynome text;
    text.SetFromText(CDC::FromHandle(canvas.dc), CString(u"Fy"), 0);
    SelectObject(canvas.dc, previous);
    DeleteObject(font);
    ASSERT_GT(text.GetCount(), 10);

    CPolynome guide;
    StraightGuide(guide);
    for (int mode : {0, 2}) {
        CPolynome bent;
        bent = text;
        bent.FitAlongPath(guide, 0, 0, 100, 20, 0, 0, 40, 20, mode, FALSE, 0);
        ASSERT_EQ(bent.GetCount(), text.GetCount());
        // The first figure is the F: its nodes lie on the left above the line
        // outside, on the right below it inside.
        for (int i = 0; i < bent.GetCount() && (i == 0 || bent.nodes[size_t(i)]->type != NODE_START); ++i) {
            const CPolynomeItem& node = *bent.nodes[size_t(i)];
            if (mode == 0) {
                EXPECT_LT(node.x, 1300);
                EXPECT_LE(node.y, 500 + 1e-6);
            } else {
                EXPECT_GT(node.x, 1200);
                EXPECT_GE(node.y, 500 - 1e-6);
            }
        }
    }
}

TEST(CPolynomeFitAlongPathTest, RepeatsAsManyCopiesAsFit)
{
    CPolynome guide;
    StraightGuide(guide);
    CPolynome shape;
    Diagonal(shape);
    // 253 pixels of guide hold five copies of a 50-pixel shape.
    shape.FitAlongPath(guide, 0, 0, 253, 20, 0, 0, 50, 10, 3, FALSE, 0);
    EXPECT_EQ(shape.GetCount(), 10);
    EXPECT_EQ(Figures(shape), 5);
    // Copy k starts at sample k * 506 of 2531.
    ExpectNode(shape, 2, (506 + 1) * 0.1 / 50 * 1000, 0);

    // A guide shorter than the shape: one copy, squeezed.
    Diagonal(shape);
    shape.FitAlongPath(guide, 0, 0, 30, 20, 0, 0, 50, 10, 4, FALSE, 0);
    EXPECT_EQ(Figures(shape), 1);

    // With the single flag the repeat modes place one copy too.
    Diagonal(shape);
    shape.FitAlongPath(guide, 0, 0, 253, 20, 0, 0, 50, 10, 5, TRUE, 0);
    EXPECT_EQ(Figures(shape), 1);
}

TEST(CPolynomeFitAlongPathTest, SingleCopyAtAPercentage)
{
    CPolynome guide;
    StraightGuide(guide);
    CPolynome shape;
    Diagonal(shape);
    // One copy at its natural length: 1001 / 2 samples.
    shape.FitAlongPath(guide, 0, 0, 100, 20, 0, 0, 50, 10, 0, TRUE, 0);
    ExpectNode(shape, 0, 2, 0);
    ExpectNode(shape, 1, 499 * 0.1 / 50 * 1000, 1000);

    // At 100 % every node lands on the last sample.
    Diagonal(shape);
    shape.FitAlongPath(guide, 0, 0, 100, 20, 0, 0, 50, 10, 0, TRUE, 100);
    ExpectNode(shape, 0, 2000, 0);
    ExpectNode(shape, 1, 2000, 1000);
}

TEST(CPolynomeFitAlongPathTest, GuideSegmentsUnderAPixelAddNothing)
{
    CPolynome guide;
    StraightGuide(guide);
    CPolynome detour;
    Fill(detour, {{0, 500, NODE_START}, {8, 520, NODE_LINE}, {1000, 500, NODE_LINE}});
    CPolynome a;
    CPolynome b;
    Diagonal(a);
    Diagonal(b);
    a.FitAlongPath(guide, 0, 0, 100, 20, 0, 0, 50, 10, 0, FALSE, 0);
    b.FitAlongPath(detour, 0, 0, 100, 20, 0, 0, 50, 10, 0, FALSE, 0);
    EXPECT_EQ(Nodes(a), Nodes(b));
}

TEST(CPolynomeFitAlongPathTest, IncompleteGuideOrEmptyPathChangesNothing)
{
    CPolynome guide;
    Fill(guide, {{0, 500, NODE_START}, {500, 500, NODE_LINE}, {600, 0, NODE_CURVE}, {800, 0, NODE_CURVE}});
    CPolynome shape;
    Diagonal(shape);
    shape.drawnPerMille = 400;
    shape.FitAlongPath(guide, 0, 0, 100, 20, 0, 0, 50, 10, 0, FALSE, 0);
    EXPECT_EQ(Nodes(shape), (std::vector<NodeSpec>{{0, 0, NODE_START}, {1000, 1000, NODE_LINE}}));
    EXPECT_EQ(shape.drawnPerMille, 400);

    CPolynome empty;
    StraightGuide(guide);
    empty.FitAlongPath(guide, 0, 0, 100, 20, 0, 0, 50, 10, 3, FALSE, 0);
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(CPolynomeFitAlongPathTest, RepeatedCopiesNeverBridgeTwoGuideFigures)
{
    // Two figures: 130 pixels on y = 20, then 70 pixels on y = 80.
    CPolynome guide;
    Fill(guide, {{0, 200, NODE_START}, {650, 200, NODE_LINE}, {0, 800, NODE_START}, {350, 800, NODE_LINE}});
    // The shape's bottom edge lies on the guide: a line and a curve.
    CPolynome shape;
    Fill(shape, {{0, 1000, NODE_START}, {300, 1000, NODE_LINE}, {500, 1000, NODE_CURVE}, {700, 1000, NODE_CURVE},
                 {1000, 1000, NODE_CURVE}, {0, 1000, NODE_START}, {1000, 1000, NODE_LINE}});
    shape.FitAlongPath(guide, 0, 0, 200, 100, 0, 0, 50, 10, 3, FALSE, 0);
    ASSERT_GT(shape.GetCount(), 0);
    // Within each figure of the result every node lies on one guide figure.
    std::set<long> levels;
    std::set<long> allLevels;
    for (const auto& node : shape.nodes) {
        if (node->type == NODE_START) levels.clear();
        levels.insert(std::lround(node->y));
        allLevels.insert(std::lround(node->y));
        EXPECT_EQ(levels.size(), 1u);
    }
    EXPECT_EQ(allLevels, (std::set<long>{2000, 8000}));
    // The length counts the jump between the figures too: 130 + 143 + 70
    // pixels hold six copies of two figures each.
    EXPECT_LE(Figures(shape), 6 * 2);
    // Curves cut short were completed: no walker meets an unfinished curve.
    CPolynomeWalker walk(shape);
    while (walk.Next()) {
    }
    EXPECT_FALSE(walk.unfinishedCurve);
}

}  // namespace polynome_fit_along_path_test
