// The whole program on a real display: one document gets an object from
// every drawing tool of the tool bars, drawn with the real pointer; the
// selector, the shape tool and the add-point tool change what is there; two
// objects are combined, separated again and one part becomes a bitmap, which
// the crop and squeeze tools take in; Undo then walks the document back to
// empty.

#include "ProgramScenario.h"
#include "UserDialogs.h"

#include "controls/CommandIds.h"
#include "document/DrawingFixture.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

namespace drawing_tools_scenario_test {

// Input pacing only: clicks that must not make a double click lie further
// apart than the double-click time.
void Gap()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
}

constexpr UINT kUndo = 57643;
constexpr UINT kObjectSelector = 32796;
constexpr UINT kShapeTool = 32782;
constexpr UINT kAddPoint = 32787;
constexpr UINT kCrop = 33185;
constexpr UINT kSqueeze = 33190;

class DrawingToolsScenario : public ProgramScenario {
protected:
    void PrepareSettings(CProfile& settings) override
    {
        // Every step of the scenario stays on the undo list.
        settings.WriteProfileInt(u"Settings", u"Undo", 30);
    }
    void SetUp() override
    {
        ProgramScenario::SetUp();
        Doc()->EditMode = 1;
        Doc()->SnapToGuidelines = 0;
        frame->ShowEditingTools(TRUE);
        VsTestPumpMessages(300);
    }
    // Canvas points on the screen, worked out on the program's thread
    // before the user's hand moves.
    std::vector<POINT> ScreenPoints(const std::vector<CPoint>& canvas)
    {
        std::vector<POINT> points;
        for (const CPoint& p : canvas)
            points.push_back(Screen(p));
        return points;
    }
    // A tool or command as the tool bars and menus give it: through the frame's routing.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    size_t Count() { return Doc()->Objects.size(); }
    int Nodes(const CDrawObject* o) { return o->IsPolynome() ? o->Polynome.GetCount() : o->Bezier.GetCount(); }
};

using Hand = std::function<void()>;

Hand Drag(POINT from, POINT to)
{
    return [=] { VsXTestDrag(from, to); };
}

Hand Clicks(std::vector<POINT> points)
{
    return [=] {
        for (const POINT& p : points) {
            VsXTestClick(p);
            Gap();
        }
    };
}

// Clicks, then a double click that ends the line at its last point.
Hand ClicksEndedByDoubleClick(std::vector<POINT> points)
{
    return [=] {
        Clicks(std::vector<POINT>(points.begin(), points.end() - 1))();
        VsXTestClick(points.back());
        VsXTestClick(points.back());
    };
}

// A stroke along the points with the button held, as a hand moves.
Hand Stroke(std::vector<POINT> points)
{
    return [=] {
        VsXTestMovePointer(points.front());
        VsXTestButton(1, true);
        for (const POINT& p : points) {
            VsXTestMovePointer(p);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        VsXTestButton(1, false);
    };
}

Hand Then(Hand first, Hand second)
{
    return [=] {
        first();
        Gap();
        second();
    };
}

// A hand-drawn bow from a to b bulging by bulge canvas units.
std::vector<CPoint> Bow(CPoint a, CPoint b, int bulge)
{
    std::vector<CPoint> points;
    for (int i = 0; i <= 24; ++i) {
        const double t = i / 24.0;
        const double lift = bulge * std::sin(t * 3.14159265);
        points.emplace_back(int(a.x + (b.x - a.x) * t), int(a.y + (b.y - a.y) * t - lift));
    }
    return points;
}

TEST_F(DrawingToolsScenario, EveryToolDrawsOnceThenCombineSeparateConvertAndUndoBackToEmpty)
{
    ASSERT_EQ(Count(), 0u);
    // A small opaque picture for the bitmap tool.
    const std::string picturePath = home.Child("picture.png");
    std::vector<BYTE> rgba(12 * 10 * 4, 200);
    ASSERT_TRUE(Doc()->WritePngFile(CString::FromUtf8(picturePath), rgba.data(), 12, 10));
    struct Tool {
        UINT id;
        Hand draw;
    };
    // All within the 600 x 400 canvas, in three rows; the rectangle and
    // the ellipse overlap for the combination.
    const Tool tools[] = {
        {32771, Drag(Screen({20, 20}), Screen({100, 90}))},
        {32808, Drag(Screen({60, 50}), Screen({140, 110}))},
        {32780, Drag(Screen({170, 20}), Screen({240, 80}))},
        {32793, Drag(Screen({270, 20}), Screen({340, 90}))},
        {33047, Drag(Screen({370, 20}), Screen({420, 70}))},
        {33048, Drag(Screen({450, 20}), Screen({520, 90}))},
        {33049, Drag(Screen({20, 140}), Screen({80, 200}))},
        // The library's pointer arrow, placed below and right of the click.
        {33045, Clicks({Screen({110, 140})})},
        // A click asks for the picture file, which lands at the click.
        {32773, Then(Clicks({Screen({490, 180})}), [=] { AnswerFileDialog("Load image file", picturePath); })},
        // Two steps: the outer shape dragged, the inner one sized without a button.
        {33021, Then(Drag(Screen({160, 130}), Screen({240, 210})), Clicks({Screen({180, 170})}))},
        {33024, Then(Drag(Screen({270, 130}), Screen({350, 210})), Clicks({Screen({290, 150})}))},
        {32855, Clicks(ScreenPoints({{380, 130}, {430, 150}, {470, 200}}))},
        {32795, ClicksEndedByDoubleClick(ScreenPoints({{20, 250}, {80, 280}, {40, 320}}))},
        {33025, ClicksEndedByDoubleClick(ScreenPoints({{120, 250}, {180, 270}, {160, 330}}))},
        {32799, Drag(Screen({220, 260}), Screen({360, 300}))},
        // A perfectly straight stroke fits one straight piece, from which the
        // smooth pencil builds nothing: a hand's stroke bends.
        {33223, Stroke(ScreenPoints(Bow({400, 320}, {560, 320}, 40)))},
    };
    std::map<UINT, CDrawObject*> made;
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.id);
        std::set<CDrawObject*> before;
        for (const auto& object : Doc()->Objects)
            before.insert(object.get());
        Command(tool.id);
        Act(tool.draw, [&] { return Count() > before.size(); });
        EXPECT_EQ(Count(), before.size() + 1);
        for (const auto& object : Doc()->Objects)
            if (!before.count(object.get()))
                made[tool.id] = object.get();
    }
    const size_t drawn = Count();
    CDrawObject* polyline = made[33025];
    CDrawObject* pencil = made[32799];
    ASSERT_TRUE(polyline && pencil);

    // The selector's click makes the poly-line current; the shape tool drags
    // its first node (where the first click put it) elsewhere. The node's
    // place is its point in the box with the box itself, which follows the
    // nodes once the drag ends.
    Command(kObjectSelector);
    Act(Clicks({Screen({150, 260})}), [&] { return View()->CurrentObject() == polyline; });
    ASSERT_EQ(View()->CurrentObject(), polyline);
    const auto firstNode = [&] {
        const CRect box = polyline->GetOuterRect();
        return std::make_tuple(polyline->Bezier.GetItem(0)->X, polyline->Bezier.GetItem(0)->Y, box.left, box.top,
                               box.Width(), box.Height());
    };
    const auto nodeBefore = firstNode();
    Command(kShapeTool);
    Act(Drag(Screen({120, 250}), Screen({110, 235})), [&] { return firstNode() != nodeBefore; });
    EXPECT_NE(firstNode(), nodeBefore);

    // The add-point tool puts a node on the pencil's straight stroke.
    Command(kObjectSelector);
    const POINT onPencil = Screen({290, 280});
    Act(Clicks({onPencil}), [&] { return View()->CurrentObject() == pencil; });
    ASSERT_EQ(View()->CurrentObject(), pencil);
    const int pencilNodes = Nodes(pencil);
    Command(kAddPoint);
    Act(Clicks({onPencil}), [&] { return Nodes(pencil) > pencilNodes; });
    EXPECT_GT(Nodes(pencil), pencilNodes);
    EXPECT_EQ(Count(), drawn);

    // The rectangle and the ellipse, caught by the selector's rubber band, become one shape.
    Command(kObjectSelector);
    Act(Drag(Screen({8, 8}), Screen({150, 120})), [&] { return View()->SelectedObjects().size() == 2; });
    ASSERT_EQ(View()->SelectedObjects().size(), 2u);
    Command(ID_COMBINE_ALL_UNION);
    EXPECT_EQ(Count(), drawn - 1);
    ASSERT_NE(View()->CurrentObject(), nullptr);
    Command(ID_UNCOMBINE);
    EXPECT_EQ(Count(), drawn);
    // Two parts: the second is current.
    ASSERT_NE(View()->CurrentObject(), nullptr);
    Command(ID_CONVERT_TO_BITMAP);
    ASSERT_NE(View()->CurrentObject(), nullptr);
    EXPECT_TRUE(View()->CurrentObject()->IsBitmap());
    EXPECT_EQ(Count(), drawn);

    // The crop and squeeze tools take the bitmap's right edge in by a third.
    CDrawObject* bitmap = View()->CurrentObject();
    const CRect outer = bitmap->GetOuterRect();
    // Both tools show the right edge's handle in the middle of the edge.
    const CPoint handle(outer.right, outer.top + outer.Height() / 2);
    const auto dragRightEdge = [&](UINT tool, const double& edge) {
        Command(tool);
        // The view hit-tests the handles it last drew: the hand waits until
        // the tool's own editor is on the canvas, its right handle in place.
        ASSERT_TRUE(Settled([&] { return View()->Drag().handleRects[3].PtInRect(handle); })) << tool;
        const double before = edge;
        Act(Drag(Screen(handle), Screen(CPoint(handle.x - outer.Width() / 3, handle.y))),
            [&] { return !View()->Drag().dragging && edge != before; });
        EXPECT_LT(edge, 0.8) << tool;
    };
    dragRightEdge(kCrop, bitmap->BitmapCrop[2]);
    dragRightEdge(kSqueeze, bitmap->SliceRect[2]);
    EXPECT_EQ(Count(), drawn);

    // Undo walks every step back to the empty document, one object or one change a step.
    int steps = 0;
    for (; steps < 40 && Count() > 0; ++steps)
        Command(kUndo);
    EXPECT_EQ(Count(), 0u);
    // One step for each object drawn, the node moved, the node added, the
    // combination, the separation, the conversion, the crop and the squeeze.
    EXPECT_EQ(steps, int(std::size(tools)) + 7);
}

// A rectangle's corner dragged out of its box with the shape tool: once the
// drag ends the box takes in the node, and the screen shows the shape
// reaching it, not cut off where the box ended.
TEST_F(DrawingToolsScenario, ACornerDraggedOutOfItsBoxTakesTheShapeWithIt)
{
    Doc()->Objects.push_back(drawingtest::Shape(100, 100, 120, 80, RGB(200, 40, 40)));
    CDrawObject* shape = Doc()->Objects.back().get();
    View()->Invalidate();
    Command(kObjectSelector);
    Act(Clicks({Screen({160, 140})}), [&] { return View()->CurrentObject() == shape; });
    ASSERT_EQ(View()->CurrentObject(), shape);
    Command(kShapeTool);
    VsTestPumpMessages(200);

    // The top right corner from (220, 100) to (280, 60): (240, 110) lies in
    // the shape now and outside the box it had.
    Act(Drag(Screen({220, 100}), Screen({280, 60})), [&] { return shape->GetOuterRect().right > 260; });
    const CRect box = shape->GetOuterRect();
    EXPECT_GT(box.right, 260) << box.left << "," << box.top << " " << box.Width() << " wide";
    EXPECT_LT(box.top, 80);
    VsTestPumpMessages(300);
    const POINT inside = Screen({240, 110});
    std::vector<DWORD> pixels;
    ASSERT_TRUE(VsXTestGrabScreen({inside.x, inside.y, inside.x + 1, inside.y + 1}, pixels));
    ASSERT_EQ(pixels.size(), 1u);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xC82828u) << std::hex << pixels[0];
}

}  // namespace drawing_tools_scenario_test
