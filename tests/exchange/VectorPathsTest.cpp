// The turns the fill writers give the figures of a closed path, so that the
// non-zero rule over a run fills what the canvas fills.

#include "exchange/VectorPaths.h"

#include "ExportPaths.h"

#include <gtest/gtest.h>

namespace exchange_vector_paths_test {

// The y axis points down, so going right from (x, y) and then down is clockwise on the screen.
// Neither order returns to its first corner; the edge back to it is implied.
std::vector<TestNode> SquareNodes(double x, double y, double s, bool clockwise)
{
    if (clockwise)
        return {Move(x, y), LineTo(x + s, y), LineTo(x + s, y + s), LineTo(x, y + s)};
    return {Move(x, y), LineTo(x, y + s), LineTo(x + s, y + s), LineTo(x + s, y)};
}

// "+" for a figure that runs clockwise on the screen, "-" for one that does not.
std::string Turns(const std::vector<VectorStep>& steps)
{
    // Splits the steps into figures at each Move and adds one sign per figure, in the order in
    // which the figures were written.
    std::string turns;
    std::vector<VectorPoint> outline;
    // Takes the sign of the shoelace sum, where the remainder joins the last point to the first.
    // With y downwards a clockwise square of side 10 at the origin sums to 0 + 100 + 100 + 0 =
    // 200, hence "+"; a sum of zero would count as "-".
    const auto close = [&] {
        double area = 0;
        for (size_t i = 0; i < outline.size(); ++i) {
            const VectorPoint& a = outline[i];
            const VectorPoint& b = outline[(i + 1) % outline.size()];
            area += double(a.x) * b.y - double(b.x) * a.y;
        }
        // The first Move calls this before there are points, and must not add a sign.
        if (!outline.empty())
            turns += area > 0 ? '+' : '-';
        outline.clear();
    };
    for (const VectorStep& step : steps) {
        if (step.kind == VectorStep::Move)
            close();
        // A curve adds just its end point. That is enough for the straight-edged squares whose
        // turns are read here.
        outline.push_back(step.kind == VectorStep::Curve ? step.p[2] : step.p[0]);
    }
    // The last figure has no Move after it, so it is closed here or its sign would be lost.
    close();
    return turns;
}

TEST(FillSteps, FiguresTurnAsTheCanvasRuleFillsThem)
{
    // These nodes stand alone between two figures, and their type carries how the next part
    // combines with what came before.
    const TestNode xorPart{0, 0, NODE_PART}, unionPart{0, 0, NODE_PART + 1};
    const struct {
        const char* name;
        // With 0 the turn follows the nesting depth, with 1 the figures keep their turns relative
        // to each other, and with 2 the part nodes decide.
        int rule;
        std::vector<std::vector<TestNode>> figures;
        const char* turns;
    } cases[] = {
        {"a clockwise square stays", 0, {SquareNodes(0, 0, 10, true)}, "+"},
        {"an anticlockwise square turns", 0, {SquareNodes(0, 0, 10, false)}, "+"},
        {"a hole of the outer turn runs back", 0, {SquareNodes(0, 0, 30, true), SquareNodes(10, 10, 10, true)}, "+-"},
        {"an island in a hole runs forward", 0,
         {SquareNodes(0, 0, 30, true), SquareNodes(5, 5, 20, false), SquareNodes(10, 10, 10, false)}, "+-+"},
        {"side by side both run forward", 0, {SquareNodes(0, 0, 10, false), SquareNodes(20, 0, 10, true)}, "++"},
        {"winding keeps nested figures of one turn", 1,
         {SquareNodes(0, 0, 30, true), SquareNodes(10, 10, 10, true)}, "++"},
        {"winding turns a path whose largest figure runs back", 1,
         {SquareNodes(0, 0, 30, false), SquareNodes(10, 10, 10, true)}, "+-"},
        {"a part combined exclusively cuts a hole", 2,
         {SquareNodes(0, 0, 30, true), {xorPart}, SquareNodes(10, 10, 10, true)}, "+-"},
        {"a part combined by union adds", 2, {SquareNodes(0, 0, 30, true), {unionPart}, SquareNodes(10, 10, 10, true)},
         "++"},
    };
    // The figures go into one path node after node, so only the Move and part nodes still mark
    // where one ends.
    for (const auto& c : cases) {
        CPolynome path;
        for (const auto& figure : c.figures)
            for (const TestNode& n : figure)
                path.AddNode(n.x, n.y, n.type);
        path.exportBox = kUnitBox;
        path.exportFillRule = c.rule;
        EXPECT_EQ(Turns(FillSteps(path)), c.turns) << c.name;
    }
}

// The path runs down the left and back up the right, which is anticlockwise, so it must come out
// reversed: from its last node (20, 0) by a line to (20, 20), then by the curve back to (0, 0).
TEST(FillSteps, ATurnedCurveRunsThroughTheSamePoints)
{
    CPolynome path;
    for (const TestNode& n : {Move(0, 0), CurveNode(0, 10), CurveNode(10, 20), CurveNode(20, 20), LineTo(20, 0)})
        path.AddNode(n.x, n.y, n.type);
    path.exportBox = kUnitBox;
    const std::vector<VectorStep> steps = FillSteps(path);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, VectorStep::Move);
    EXPECT_EQ(steps[0].p[0].x, 20);
    EXPECT_EQ(steps[1].kind, VectorStep::Line);
    EXPECT_EQ(steps[1].p[0].x, 20);
    EXPECT_EQ(steps[1].p[0].y, 20);
    ASSERT_EQ(steps[2].kind, VectorStep::Curve);
    // Reversing a curve swaps its two control points and makes its old start the new end; keeping
    // their order would bend it through other points.
    const float expected[3][2] = {{10, 20}, {0, 10}, {0, 0}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(steps[2].p[k].x, expected[k][0]);
        EXPECT_EQ(steps[2].p[k].y, expected[k][1]);
    }
}

}  // namespace exchange_vector_paths_test
