// Node paths built from text outlines, freehand strokes, arrows, Bezier
// point lists and imported nodes.

#include "objects/Polynome.h"

#include "BezierTestPaths.h"
#include "PolynomeFixtures.h"
#include "platform/GdiTestCanvas.h"
#include "raster/StrokePoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace polynome_builders_test {

// A memory canvas with a 40-pixel "Arial" selected.
class TextCanvas {
public:
    TextCanvas() : canvas(400, 200)
    {
        LOGFONT lf{};
        // A negative height asks GDI for the character height without internal leading, so the
        // text cell measured by GetTextMetrics can be taller than 40.
        lf.lfHeight = -40;
        // Copies the five letters only; the terminator comes from the zero-initialised structure.
        std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 5);
        font = CreateFontIndirect(&lf);
        previous = SelectObject(canvas.dc, font);
    }
    // The old font goes back first, because GDI must not be asked to delete a font that is still
    // selected. The canvas member is destroyed after this body, so its dc is still valid here.
    ~TextCanvas()
    {
        SelectObject(canvas.dc, previous);
        DeleteObject(font);
    }
    CDC* Dc() { return CDC::FromHandle(canvas.dc); }

    // The raw outline of a text drawn at (0, 0).
    int PathPoints(const char16_t* text, std::vector<POINT>* points = nullptr)
    {
        // With left and top alignment the reference point (0, 0) is the corner of the text cell,
        // so path coordinates are offsets from that corner.
        SetTextAlign(canvas.dc, TA_LEFT | TA_TOP);
        BeginPath(canvas.dc);
        TextOut(canvas.dc, 0, 0, text, int(std::char_traits<char16_t>::length(text)));
        EndPath(canvas.dc);
        // A size of 0 makes GetPath return the number of points without copying any. It returns -1
        // on failure, which is why the sizes below are clamped to 0 while the caller still
        // receives the raw value.
        const int n = GetPath(canvas.dc, nullptr, nullptr, 0);
        if (points) {
            std::vector<BYTE> types(size_t(std::max(n, 0)));
            points->resize(size_t(std::max(n, 0)));
            GetPath(canvas.dc, points->data(), types.data(), n);
        }
        return n;
    }

private:
    GdiTestCanvas canvas;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
};

int CountType(const CPolynome& path, int type)
{
    int n = 0;
    for (const auto& node : path.nodes) n += node->type == type;
    return n;
}

// Built nodes are stored in thousandths of their bounding box, so 0 and 1000 are its edges on both
// axes.
void ExpectInUnitBox(const CPolynome& path)
{
    for (const auto& node : path.nodes) {
        EXPECT_GE(node->x, 0);
        EXPECT_LE(node->x, 1000);
        EXPECT_GE(node->y, 0);
        EXPECT_LE(node->y, 1000);
    }
}

// Splits the box at y = 500, a node exactly there counting as upper half. With two lines of equal
// height the lower half holds the second line. A half without nodes yields 1e9.
double MinX(const CPolynome& path, bool lowerHalf)
{
    double x = 1e9;
    for (const auto& node : path.nodes) {
        if ((node->y > 500) == lowerHalf) x = std::min(x, node->x);
    }
    return x;
}

TEST(CPolynomeBuildersTest, TwoLinesCentredShareTheWidestLine)
{
    TextCanvas text;
    CDC* dc = text.Dc();
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    const int step = tm.tmHeight + tm.tmExternalLeading;
    const int wide = dc->GetTextExtent(CString(u"ab")).cx + tm.tmOverhang;
    const int narrow = dc->GetTextExtent(CString(u"c")).cx + tm.tmOverhang;

    CPolynome alone;
    alone.SetFromText(dc, CString(u"c"), 0);
    // Turns thousandths of the box back into pixels. This is the gap the glyph has on its own, to
    // be taken off the measured position below.
    const double cLeft = MinX(alone, false) / 1000 * std::max<double>(narrow, 1);

    CPolynome path;
    path.drawnPerMille = 300;
    path.SetFromText(dc, CString(u"ab\r\nc"), 1);
    EXPECT_EQ(path.drawnPerMille, 300);  // not the builder's business
    ASSERT_GT(path.GetCount(), 0);
    ExpectInUnitBox(path);
    // The box is two line steps high and as wide as "ab": the "c" of the
    // second line sits half the difference in.
    double maxY = 0;
    for (const auto& node : path.nodes) maxY = std::max(maxY, node->y);
    EXPECT_LT(maxY, 1000);
    // The box height stands for 2 * step pixels, so this converts the lowest node to pixels and
    // requires it to lie below the first line.
    EXPECT_GT(maxY * 2 * step / 1000, step);
    // In this path 1000 stands for the width of "ab", so the scale is wide, not narrow.
    // Subtracting the glyph's own gap leaves only the shift made by centring.
    const double cOffset = MinX(path, true) / 1000 * wide - cLeft;
    EXPECT_NEAR(cOffset, (wide - narrow) / 2, 1.0);
}

TEST(CPolynomeBuildersTest, EmptyTextBuildsNothing)
{
    TextCanvas text;
    CPolynome path;
    // Nodes present beforehand show that empty text clears the path instead of leaving the old
    // outline.
    Fill(path, {{0, 0, NODE_START}, {5, 5, NODE_LINE}});
    path.SetFromText(text.Dc(), CString(), 1);
    EXPECT_EQ(path.GetCount(), 0);
    const CSize size = path.SetFromTextLine(text.Dc(), CString(), 0);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    EXPECT_EQ(path.GetCount(), 0);
    // The answer is the same fixed rectangle GetPointsBounds gives for no points, and it ignores
    // the position (10, 10).
    EXPECT_EQ(path.SetFromTextAt(text.Dc(), CString(), 10, 10, TA_LEFT | TA_TOP), CRect(0, 0, 100, 10));
    EXPECT_EQ(path.GetCount(), 0);
}

TEST(CPolynomeBuildersTest, FiguresCloseOnlyWhenTheirEndsDifferInX)
{
    TextCanvas text;
    // The outline of "l" ends right of where it starts: one straight node
    // back. The outline of "7" ends straight below its start: none.
    for (const auto& [glyph, added] : {std::pair{u"l", 1}, std::pair{u"7", 0}}) {
        std::vector<POINT> raw;
        const int n = text.PathPoints(glyph, &raw);
        ASSERT_GT(n, 3);
        CPolynome path;
        const CRect bounds = path.SetFromTextAt(text.Dc(), CString(glyph), 0, 0, TA_LEFT | TA_TOP);
        EXPECT_EQ(bounds, CPolynome::GetPointsBounds(raw.data(), n));
        EXPECT_EQ(path.GetCount(), n + added) << char(glyph[0]);
        ExpectInUnitBox(path);
        EXPECT_EQ(path.nodes[0]->type, NODE_START);
    }
}

TEST(CPolynomeBuildersTest, BareLineFeedsKeepEveryLetter)
{
    TextCanvas text;
    CPolynome lf;
    CPolynome crlf;
    lf.SetFromText(text.Dc(), CString(u"ab\ncd"), 0);
    crlf.SetFromText(text.Dc(), CString(u"ab\r\ncd"), 0);
    EXPECT_EQ(Nodes(lf), Nodes(crlf));
    CPolynome ab;
    CPolynome cd;
    ab.SetFromText(text.Dc(), CString(u"ab"), 0);
    cd.SetFromText(text.Dc(), CString(u"cd"), 0);
    // Each figure opens with one NODE_START, so a letter lost at the line break would lower the
    // count even if both paths above lost it alike.
    EXPECT_EQ(CountType(lf, NODE_START), CountType(ab, NODE_START) + CountType(cd, NODE_START));
}

TEST(CPolynomeBuildersTest, SingleLineAnswersTheOutlineSize)
{
    TextCanvas text;
    std::vector<POINT> raw;
    text.PathPoints(u"Wave", &raw);
    // Starting from 0 measures the extent from the text origin, not from the leftmost ink.
    LONG right = 0;
    LONG bottom = 0;
    for (const POINT& p : raw) {
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    CPolynome path;
    const CSize size = path.SetFromTextLine(text.Dc(), CString(u"Wave"), 0);
    EXPECT_NEAR(size.cx, right, 1);
    EXPECT_NEAR(size.cy, bottom, 1);
    ExpectInUnitBox(path);
    double maxX = 0;
    for (const auto& node : path.nodes) maxX = std::max(maxX, node->x);
    EXPECT_DOUBLE_EQ(maxX, 1000);
}

TEST(CPolynomeBuildersTest, FreehandStrokes)
{
    // Too few points to build, or to close.
    CPolynome single;
    EXPECT_EQ(single.SetFromFreehand(&StrokeInput({{5, 5}}), 1), CRect(0, 0, 0, 0));
    EXPECT_EQ(single.GetCount(), 0);

    // Half a circle of radius 50 around (100, 80), in 41 points: from (150, 80) over the top at
    // (100, 30) to (50, 80). Its ends are 100 apart, yet the path comes out closed.
    UnitPoints arc;
    for (int i = 0; i <= 40; ++i) {
        const double a = i * 3.14159265 / 40;
        arc.emplace_back(100 + 50 * std::cos(a), 80 - 50 * std::sin(a));
    }
    CPolynome path;
    const CRect bounds = path.SetFromFreehand(&StrokeInput(arc), 1);
    EXPECT_NEAR(bounds.left, 50, 1);
    EXPECT_NEAR(bounds.right, 150, 1);
    EXPECT_NEAR(bounds.top, 30, 1);
    EXPECT_EQ(bounds.bottom, 80);
    EXPECT_EQ(path.open, 0);
    ASSERT_GE(path.GetCount(), 4);
    EXPECT_EQ(path.nodes[0]->type, NODE_START);
    // The stroke starts at its first point: (150, 80) in the box.
    EXPECT_NEAR(path.nodes[0]->x, 1000.0 * (150 - bounds.left) / bounds.Width(), 15);
    EXPECT_NEAR(path.nodes[0]->y, 1000, 1e-9);
    for (int i = 1; i < path.GetCount(); ++i) {
        EXPECT_TRUE(path.nodes[size_t(i)]->type == NODE_CURVE || path.nodes[size_t(i)]->type == NODE_LINE);
    }

    // The same last argument as for the arc, and ends that nearly meet, but five points still
    // leave the path open.
    CPolynome five;
    five.SetFromFreehand(&StrokeInput({{0, 0}, {40, 30}, {80, 0}, {40, -30}, {1, 1}}), 1);
    EXPECT_EQ(five.open, 1);

    // A straight stroke simplifies to one straight piece: nothing is built.
    CPolynome straight;
    EXPECT_EQ(straight.SetFromFreehand(&StrokeInput({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}}), 0),
              CRect(0, 0, 0, 0));
    EXPECT_EQ(straight.GetCount(), 0);
}

TEST(CPolynomeBuildersTest, ArrowHeadShaftAndBend)
{
    CPolynome path;
    Fill(path, {{1, 1, NODE_START}});
    path.drawnPerMille = 10;
    // The bend equals the end point here, so the shaft is a single line. The box is 100 wide and 4
    // high from y = -2: the barb (11, -2) becomes (110, 0), and the tip (0, 0) becomes (0, 500).
    const CRect bounds = path.MakeArrow({0, 0}, {100, 0}, {100, 0});
    // Barbs at (11, -2) and (13, 2).
    EXPECT_EQ(bounds, CRect(0, -2, 100, 2));
    EXPECT_EQ(Nodes(path), (std::vector<NodeSpec>{{110, 0, NODE_START},
                                                  {0, 500, NODE_LINE},
                                                  {130, 1000, NODE_LINE},
                                                  {0, 500, NODE_START},
                                                  {1000, 500, NODE_LINE}}));
    EXPECT_EQ(path.open, 1);
    // Unlike SetFromText, which kept its 300, building an arrow resets the drawn share.
    EXPECT_EQ(path.drawnPerMille, 1000);

    // A third point away from the second adds one more line node. The box now runs from y = -2 to
    // 40, so that node at y = 40 lands on 1000.
    const CRect bent = path.MakeArrow({0, 0}, {100, 0}, {100, 40});
    EXPECT_EQ(bent, CRect(0, -2, 100, 40));
    ASSERT_EQ(path.GetCount(), 6);
    EXPECT_EQ(path.nodes[5]->type, NODE_LINE);
    EXPECT_DOUBLE_EQ(path.nodes[5]->y, 1000);
}

TEST(CPolynomeBuildersTest, BezierPointsCloseAnUnfinishedLastCurve)
{
    // One start plus three points per curve: six points leave the second curve without its end,
    // and the start point is added as the seventh node.
    const POINT six[] = {{10, 10}, {20, 10}, {30, 20}, {30, 30}, {20, 40}, {10, 30}};
    CPolynome path;
    path.SetFromBezierPoints(six, 6, 10, 10, 20, 30);
    ASSERT_EQ(path.GetCount(), 7);
    EXPECT_EQ(path.nodes[0]->type, NODE_START);
    EXPECT_EQ(path.nodes[6]->type, NODE_CURVE);
    EXPECT_DOUBLE_EQ(path.nodes[6]->x, 0);
    EXPECT_DOUBLE_EQ(path.nodes[3]->x, 1000);
    // (30 - 10) / 30 of the height, in thousandths.
    EXPECT_DOUBLE_EQ(path.nodes[3]->y, 2000.0 / 3);

    // Seven points make two whole curves, so nothing is added.
    const POINT seven[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    CPolynome open;
    open.SetFromBezierPoints(seven, 7, 0, 0, 0, 6);  // a width below 1 counts as 1
    ASSERT_EQ(open.GetCount(), 7);
    EXPECT_DOUBLE_EQ(open.nodes[6]->x, 6000);

    CPolynome none;
    none.SetFromBezierPoints(seven, 1, 0, 0, 10, 10);
    none.SetFromBezierPoints(nullptr, 7, 0, 0, 10, 10);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(CPolynomeBuildersTest, ImportedNodes)
{
    CPolynome path;
    EXPECT_EQ(path.FitPoints({}, 0, 0), CRect(0, 0, 0, 0));
    EXPECT_EQ(path.GetCount(), 0);

    // On one vertical line: every x becomes 1000.
    const std::vector<StrokePoint> vertical = {{5, 10, NODE_START}, {5, 20, NODE_LINE}, {5, 40, NODE_LINE}};
    EXPECT_EQ(path.FitPoints(vertical, 1, 0), CRect(3, 9, 4, 40));
    // The heights span 10 to 40, so y = 20 becomes 10 / 30 * 1000. The nodes are scaled to the
    // points' own extent, not to the returned rectangle, whose top is 9.
    EXPECT_EQ(Nodes(path), (std::vector<NodeSpec>{{1000, 0, NODE_START}, {1000, 1000.0 / 3, NODE_LINE},
                                                  {1000, 1000, NODE_LINE}}));

    // A curve's bulge counts towards the bounds, not its control points.
    CPolynome curve;
    const CRect bounds = curve.FitPoints(
        {{0, 0, NODE_START}, {0, 40, NODE_CURVE}, {40, 40, NODE_CURVE}, {40, 0, NODE_CURVE}}, 0, 0);
    // At its middle the curve reaches 3/8 * 40 + 3/8 * 40 = 30, while the control points lie at
    // 40.
    EXPECT_EQ(bounds, CRect(0, 0, 40, 30));
    // Scaled by the curve's height, a control point lands near 1334, so nodes of imported curves
    // may lie outside 0 to 1000.
    EXPECT_NEAR(curve.nodes[1]->y, 40 * 1000 / 29.99, 5);
}

TEST(CPolynomeBuildersTest, PointsBounds)
{
    EXPECT_EQ(CPolynome::GetPointsBounds(nullptr, 0), CRect(0, 0, 100, 10));
    const POINT points[] = {{4, -2}, {-1, 7}, {3, 3}};
    // Right and bottom are the largest coordinates themselves, with no extra pixel added.
    EXPECT_EQ(CPolynome::GetPointsBounds(points, 3), CRect(-1, -2, 4, 7));
}

}  // namespace polynome_builders_test
