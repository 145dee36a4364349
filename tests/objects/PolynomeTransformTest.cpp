/*
 * Checks the operations that reshape a path or measure it against a box. Nodes lie in thousandths
 * of the box, which the caller gives in canvas pixels, so a pixel is box origin plus node × size /
 * 1000. GetTightBounds and Rotate take the box by reference and change nodes and box together: a
 * caller must keep both results for the outline to land where it should. Since the operations work
 * in place, the tests fill the path and set the box anew before a step.
 */
#include "objects/Polynome.h"

#include "objects/PolynomeFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace polynome_transform_test {

using Path = std::vector<NodeSpec>;

// A size mismatch ends this helper before the loop could index past the shorter list, but the
// calling test runs on.
void ExpectNear(const Path& actual, const Path& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << i;
        EXPECT_EQ(actual[i].type, expected[i].type) << i;
    }
}

TEST(CPolynomeTransformTest, RefitToTightBounds)
{
    CPolynome path;
    Fill(path, {{100, 100, 6}, {900, 100, 2}, {900, 900, 2}, {100, 900, 2}});
    double x = 0, y = 0, w = 1000, h = 1000;
    path.GetTightBounds(x, y, w, h);
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 100);
    EXPECT_DOUBLE_EQ(w, 800);
    EXPECT_DOUBLE_EQ(h, 800);
    EXPECT_EQ(Nodes(path), (Path{{0, 0, 6}, {1000, 0, 2}, {1000, 1000, 2}, {0, 1000, 2}}));

    // In a box of its own the same outline lands in canvas pixels.
    Fill(path, {{100, 100, 6}, {900, 100, 2}, {900, 900, 2}, {100, 900, 2}});
    // x is 10 + 100 × 200 / 1000 = 30, and the width 800 × 200 / 1000 = 160.
    x = 10, y = 20, w = 200, h = 100;
    path.GetTightBounds(x, y, w, h);
    EXPECT_DOUBLE_EQ(x, 30);
    EXPECT_DOUBLE_EQ(y, 30);
    EXPECT_DOUBLE_EQ(w, 160);
    EXPECT_DOUBLE_EQ(h, 80);

    // No horizontal extent: every x becomes 1000 and the box has no width.
    Fill(path, {{500, 100, 6}, {500, 900, 2}});
    x = 0, y = 0, w = 1000, h = 1000;
    path.GetTightBounds(x, y, w, h);
    EXPECT_EQ(Nodes(path), (Path{{1000, 0, 6}, {1000, 1000, 2}}));
    EXPECT_DOUBLE_EQ(x, 500);
    EXPECT_DOUBLE_EQ(w, 0);

    // Control points far out do not widen the box and stay outside it.
    Fill(path, {{0, 500, 6}, {0, -1000, 4}, {1000, -1000, 4}, {1000, 500, 4}});
    // Halfway along, y is (500 - 3 × 1000 - 3 × 1000 + 500) / 8 = -625, the curve's highest point;
    // down to the anchors at 500 that is 1125.
    x = 0, y = 0, w = 1000, h = 1000;
    path.GetTightBounds(x, y, w, h);
    EXPECT_NEAR(y, -625, 1e-9);
    EXPECT_NEAR(h, 1125, 1e-9);
    EXPECT_LT(path.nodes[1]->y, 0);
    EXPECT_NEAR(path.nodes[0]->y, 1000, 1e-9);

    CPolynome empty;
    // Without nodes the position stays, and sizes of zero or less are raised to 0.01.
    x = 3, y = 4, w = 0, h = -2;
    empty.GetTightBounds(x, y, w, h);
    EXPECT_EQ(w, 0.01);
    EXPECT_EQ(h, 0.01);
    EXPECT_EQ(x, 3);
}

TEST(CPolynomeTransformTest, DeviceAndNodeBounds)
{
    CPolynome path;
    EXPECT_EQ(path.GetDeviceBounds(10, 20, 0, 0), CRect(10, 20, 1, 1));
    EXPECT_EQ(path.GetNodeBounds(100, 100), CRect(0, 0, 0, 0));

    Fill(path, {{100, 100, 6}, {900, 900, 2}});
    EXPECT_EQ(path.GetDeviceBounds(10, 20, 200, 100), CRect(30, 30, 190, 110));

    // A curve counts by its samples, its control points do not.
    Fill(path, {{0, 500, 6}, {0, 0, 4}, {1000, 0, 4}, {1000, 500, 4}});
    // The curve's top is (500 + 0 + 0 + 500) / 8 = 125, while GetNodeBounds counts the control
    // points at 0.
    EXPECT_EQ(path.GetDeviceBounds(0, 0, 1000, 1000), CRect(0, 125, 1000, 500));
    EXPECT_EQ(path.GetNodeBounds(1000, 1000), CRect(0, 0, 1000, 500));
    EXPECT_EQ(path.GetNodeBounds(0, 0), CRect(0, 0, 1, 0));

    // With the envelope on only mapped points count.
    Fill(path, {{0, 0, 6}, {100, 0, 2}});
    // Half a box to the right: x 0 maps to 500 and x 100 to about 600. Were the plain nodes
    // counted too, the left edge would be 0.
    for (auto& point : path.envelope) point.x += 0.5;
    path.envelopeOn = 1;
    const CRect mapped = path.GetDeviceBounds(0, 0, 1000, 1000);
    EXPECT_EQ(mapped.left, 500);
    EXPECT_EQ(mapped.top, 0);
    EXPECT_GT(mapped.right, 590);
}

TEST(CPolynomeTransformTest, ScaledPointsForExport)
{
    CPolynome path;
    // Results are thousandths of a pixel: 10 + 250.5 × 200 / 1000 = 60.1 becomes 60100, so
    // fractions of a pixel survive.
    Fill(path, {{250.5, 100, 6}, {0, 1000, 9}});
    POINT points[2];
    BYTE types[2];
    EXPECT_EQ(path.GetScaledPoints(points, types, 10, 20, 200, 100), 2);
    EXPECT_EQ(points[0].x, 60100);
    EXPECT_EQ(points[0].y, 30000);
    EXPECT_EQ(points[1].x, 10000);
    EXPECT_EQ(points[1].y, 120000);
    EXPECT_EQ(types[0], 6);
    EXPECT_EQ(types[1], 9);
    EXPECT_EQ(CPolynome().GetScaledPoints(points, types, 0, 0, 1, 1), 0);
}

TEST(CPolynomeTransformTest, MirrorRotateSkew)
{
    CPolynome path;
    Fill(path, {{100, 200, 6}, {900, 300, 2}});
    path.Mirror(FALSE);
    EXPECT_EQ(Nodes(path), (Path{{900, 200, 6}, {100, 300, 2}}));
    path.Mirror(TRUE);
    EXPECT_EQ(Nodes(path), (Path{{900, 800, 6}, {100, 700, 2}}));

    // A quarter turn counter-clockwise about the box centre.
    Fill(path, {{0, 0, 6}, {1000, 0, 2}, {1000, 1000, 2}});
    // The 100 × 50 box turns about (50, 25) into one of 50 × 100 with the same centre, hence the
    // corner (25, -25). The top left node ends at the bottom left.
    double x = 0, y = 0, w = 100, h = 50;
    path.Rotate(x, y, w, h, 50, 25, 90);
    EXPECT_NEAR(x, 25, 1e-6);
    EXPECT_NEAR(y, -25, 1e-6);
    EXPECT_NEAR(w, 50, 1e-6);
    EXPECT_NEAR(h, 100, 1e-6);
    ExpectNear(Nodes(path), {{0, 1000, 6}, {0, 0, 2}, {1000, 0, 2}}, 1e-6);

    // No turn: the box becomes the hull of every node, controls included.
    Fill(path, {{0, 500, 6}, {0, -1000, 4}, {1000, -1000, 4}, {1000, 500, 4}});
    x = 0, y = 0, w = 1000, h = 1000;
    path.Rotate(x, y, w, h, 500, 500, 0);
    // GetTightBounds put the top of this curve at -625; Rotate takes the controls at -1000 and
    // gets 500 + 1000 = 1500 for the height.
    EXPECT_DOUBLE_EQ(y, -1000);
    EXPECT_DOUBLE_EQ(h, 1500);
    ExpectNear(Nodes(path), {{0, 1000, 6}, {0, 0, 4}, {1000, 0, 4}, {1000, 1000, 4}}, 1e-9);

    // A path without extent in a direction is centred in it.
    Fill(path, {{300, 100, 6}, {300, 900, 2}});
    x = 0, y = 0, w = 1000, h = 1000;
    path.Rotate(x, y, w, h, 0, 0, 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(path.nodes[0]->x, 500);

    Fill(path, {{0, 0, 6}, {1000, 1000, 2}, {1000, 0, 2}});
    // In a box of 100 pixels, 10 pixels are 100 units and 20 are 200: each node moves right by
    // 100, and the one at x 0 also down by 200.
    path.Skew(10, 0, 10, 20, 100, 100);
    ExpectNear(Nodes(path), {{100, 200, 6}, {1100, 1000, 2}, {1100, 0, 2}}, 1e-9);
}

TEST(CPolynomeTransformTest, SubdivideCurves)
{
    CPolynome path;
    Fill(path, {{0, 0, 6}, {1000, 0, 2}, {1000, 1000, 2}, {0, 1000, 3}});
    const Path rectangle = Nodes(path);
    // Straight lines are not split, yet a finished run sets drawnPerMille back to 1000.
    path.drawnPerMille = 300;
    path.SubdivideCurves();
    EXPECT_EQ(Nodes(path), rectangle);
    EXPECT_EQ(path.drawnPerMille, 1000);

    // The start anchor enters the split in whole units.
    Fill(path, {{0.8, 0, 6}, {0, 1000, 4}, {1000, 1000, 4}, {1000, 0, 4}});
    // 0.8 counts as 0 in the split, so the first new control has x 0, not 0.4, while the anchor
    // itself keeps 0.8.
    path.SubdivideCurves();
    EXPECT_EQ(Nodes(path), (Path{{0.8, 0, 6}, {0, 500, 4}, {250, 750, 4}, {500, 750, 4},
                                 {750, 750, 4}, {1000, 500, 4}, {1000, 0, 4}}));

    // The part marker 9 and the last node, of type 7, do not come through the rebuild.
    Fill(path, {{0, 0, 6}, {10, 0, 2}, {20, 20, 9}, {20, 20, 6}, {30, 30, 2}, {0, 0, 7}});
    path.SubdivideCurves();
    EXPECT_EQ(Nodes(path), (Path{{0, 0, 6}, {10, 0, 2}, {20, 20, 6}, {30, 30, 2}}));

    Fill(path, {{0, 0, 6}, {1, 1, 4}, {2, 2, 4}});
    path.drawnPerMille = 300;
    path.SubdivideCurves();
    EXPECT_EQ(path.GetCount(), 3) << "an unfinished curve leaves the path alone";
    EXPECT_EQ(path.drawnPerMille, 300);
}

TEST(CPolynomeTransformTest, OffsetCopy)
{
    // A line to the right gets a copy 20 pixels above it (on its left); a
    // line going up, clamped into the box first, a copy 20 pixels to the
    // left. Half-size box: 20 pixels are 40 units.
    struct Case {
        Path line;
        Path copy;
    } const cases[] = {
        {{{100, 500, 6}, {900, 500, 2}}, {{100, 460, 6}, {900, 460, 2}}},
        {{{1200, 900, 6}, {1200, 100, 2}}, {{960, 900, 6}, {960, 100, 2}}},
    };
    for (const Case& c : cases) {
        CPolynome path;
        for (const NodeSpec& n : c.line) path.AddNode(n.x, n.y, static_cast<BYTE>(n.type));
        path.AddOffsetCopy(500, 500);
        // The original nodes stay as written, x 1200 included; the copy starts from the clamped
        // 1000, and 1000 - 40 = 960.
        Path expected = c.line;
        expected.insert(expected.end(), c.copy.begin(), c.copy.end());
        ExpectNear(Nodes(path), expected, 1e-6);
    }

    // Curve nodes are copied where they are.
    CPolynome path;
    Fill(path, {{100, 500, 6}, {200, 100, 4}, {300, 100, 4}, {400, 500, 4}});
    path.AddOffsetCopy(1000, 1000);
    const Path all = Nodes(path);
    ExpectNear(Path(all.begin() + 5, all.end()),
               {{200, 100, 4}, {300, 100, 4}, {400, 500, 4}}, 1e-9);

    CPolynome empty;
    empty.AddOffsetCopy(10, 10);
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(CPolynomeTransformTest, CombinedParts)
{
    CPolynome path;
    Fill(path, {{0, 0, 6}, {1000, 1000, 2}});
    CPolynome single;
    Fill(single, {{0, 0, 6}});
    path.AppendCombined(0, 0, 100, 100, single, 0, 0, 100, 100, 1, FALSE);
    EXPECT_EQ(path.GetCount(), 2);

    CPolynome other;
    Fill(other, {{0, 0, 6}, {1000, 1000, 2}});
    // The other box begins 50 pixels in, so its nodes shift by 500. The marker sits on the first
    // appended node; its type is 8 + 2, and 16 more for TRUE.
    path.AppendCombined(0, 0, 100, 100, other, 50, 50, 100, 100, 2, TRUE);
    EXPECT_EQ(Nodes(path), (Path{{0, 0, 6}, {1000, 1000, 2}, {500, 500, 26}, {500, 500, 6}, {1500, 1500, 2}}));
    // Source and target are the same path here, so the nodes to copy must be settled before the
    // list grows.
    path.AppendCombined(0, 0, 100, 100, path, 0, 0, 50, 50, 5, FALSE);
    EXPECT_EQ(path.CountPartMarkers(), 3) << "its own marker is copied with it";
    EXPECT_EQ(path.nodes[5]->type, 8 + 5);

    // Markers divide the path into parts counted from 0. Part 2 has a single node and part 5 does
    // not exist; both are refused, and the path stays whole.
    Fill(path, {{0, 0, 6}, {10, 0, 2}, {20, 20, 9}, {20, 20, 6}, {30, 30, 2}, {40, 40, 2}, {50, 50, 13}, {50, 50, 6}});
    struct Case {
        int part;
        int answer;
        Path kept;
    } const parts[] = {
        {0, 1, {{0, 0, 6}, {10, 0, 2}}},
        {1, 1, {{20, 20, 6}, {30, 30, 2}, {40, 40, 2}}},
        {2, 0, {}},
        {5, 0, {}},
    };
    for (const Case& c : parts) {
        CPolynome copy;
        copy = path;
        EXPECT_EQ(copy.KeepPart(c.part), c.answer) << c.part;
        EXPECT_EQ(Nodes(copy), c.answer ? c.kept : Nodes(path)) << c.part;
    }

    // Subpaths count from 1, and a part marker goes with the figure before it. Figure 3 is a lone
    // node and so is refused, like 0 and 4.
    Fill(path, {{0, 0, 6}, {1, 1, 2}, {2, 2, 9}, {2, 2, 6}, {3, 3, 2}, {4, 4, 2}, {5, 5, 6}});
    const Case figures[] = {
        {1, 1, {{0, 0, 6}, {1, 1, 2}, {2, 2, 9}}},
        {2, 1, {{2, 2, 6}, {3, 3, 2}, {4, 4, 2}}},
        {0, 0, {}},
        {3, 0, {}},
        {4, 0, {}},
    };
    for (const Case& c : figures) {
        CPolynome copy;
        copy = path;
        EXPECT_EQ(copy.KeepSubpath(c.part), c.answer) << c.part;
        EXPECT_EQ(Nodes(copy), c.answer ? c.kept : Nodes(path)) << c.part;
    }
}

}  // namespace polynome_transform_test
