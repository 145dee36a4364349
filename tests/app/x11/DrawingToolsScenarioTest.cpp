// The whole program on a real display: one document gets an object from
// every drawing tool of the tool bars drawn with the real pointer, the
// editing tools change them, two objects are combined, separated again and
// one part becomes a bitmap; Undo then walks the document back to empty.

#include "ProgramScenario.h"

#include "view/ViewCommandIds.h"

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class DrawingToolsScenario : public ProgramScenario {
protected:
    void SetUp() override
    {
        ProgramScenario::SetUp();
        Doc()->EditMode = 1;
        frame->ShowEditingTools(TRUE);
        VsTestPumpMessages(300);
    }
    POINT Screen(CPoint canvas)
    {
        CPoint p = View()->CanvasToDevicePoint(canvas);
        View()->ClientToScreen(&p);
        return p;
    }
    // A command as the menus and tool bars give it: through the frame's routing.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    size_t Count() { return Doc()->Objects.size(); }
};

TEST_F(DrawingToolsScenario, EveryToolDrawsOnceThenCombineSeparateConvertAndUndoBackToEmpty)
{
    ASSERT_EQ(Count(), 0u);
    using Points = std::vector<CPoint>;
    const auto drag = [this](CPoint a, CPoint b) { return [=] { VsXTestDrag(Screen(a), Screen(b)); }; };
    const auto clicks = [this](Points points) {
        return [=] {
            for (const CPoint& p : points) {
                VsXTestClick(Screen(p));
                Pause(150);
            }
        };
    };
    struct Tool {
        UINT id;
        std::function<void()> draw;
    };
    // The rectangle and the ellipse overlap in the top-left corner for the
    // combination; everything else keeps below them.
    const Tool tools[] = {
        {32771, drag({40, 40}, {140, 120})},
        {32808, drag({100, 70}, {200, 150})},
        {32780, drag({260, 40}, {340, 110})},
        {32793, drag({380, 40}, {460, 120})},
        {33047, drag({40, 220}, {100, 280})},
        {33048, drag({140, 220}, {220, 300})},
        {33049, drag({260, 220}, {330, 290})},
        {33045, clicks({{380, 240}})},
        {33021,
         [=] {
             drag({40, 340}, {140, 420})();
             Pause(150);
             clicks({{70, 380}})();
         }},
        {33024,
         [=] {
             drag({180, 340}, {280, 420})();
             Pause(150);
             clicks({{200, 360}})();
         }},
        {32855, clicks({{320, 340}, {380, 360}, {420, 420}})},
        {32795,
         [=] {
             clicks({{480, 220}, {540, 260}})();
             // A double click ends the curve open.
             VsXTestClick(Screen(CPoint(500, 300)));
             VsXTestClick(Screen(CPoint(500, 300)));
         }},
        {33025,
         [=] {
             clicks({{480, 340}, {540, 360}})();
             VsXTestClick(Screen(CPoint(520, 420)));
             VsXTestClick(Screen(CPoint(520, 420)));
         }},
        {32799, drag({40, 460}, {200, 500})},
        {33223, drag({240, 460}, {400, 500})},
    };
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.id);
        const size_t before = Count();
        Command(tool.id);
        Act(
            [&] {
                tool.draw();
                Pause(250);
            },
            [&] { return Count() > before; });
        EXPECT_EQ(Count(), before + 1);
    }
    const size_t drawn = Count();

    // The editing tools change what is there: the rectangle rotated, the
    // star placed inside the rounded rectangle.
    CDrawObject* rectangle = Doc()->Objects[0].get();
    const CRect turnedFrom = rectangle->GetOuterRect();
    Command(32792);
    Act([&] { VsXTestDrag(Screen(CPoint(90, 50)), Screen(CPoint(50, 80))); }, [&] { return View()->dragging == 0; });
    EXPECT_NE(rectangle->GetOuterRect(), turnedFrom);
    Command(33144);
    CDrawObject* rounded = Doc()->Objects[2].get();
    Act([&] { VsXTestDrag(Screen(CPoint(420, 80)), Screen(CPoint(300, 75))); },
        [&] { return rounded->HasPaintLayer(); });
    EXPECT_TRUE(rounded->HasPaintLayer());
    EXPECT_EQ(View()->toolMode, 0);
    EXPECT_EQ(Count(), drawn);

    // The rectangle and the ellipse, caught by a rubber band, become one shape.
    Command(32796);
    Act([&] { VsXTestDrag(Screen(CPoint(20, 20)), Screen(CPoint(230, 175))); },
        [&] { return View()->selectedObjects.size() == 2; });
    ASSERT_EQ(View()->selectedObjects.size(), 2u);
    Command(ID_COMBINE_ALL_UNION);
    EXPECT_EQ(Count(), drawn - 1);
    ASSERT_NE(View()->currentObject, nullptr);
    Command(ID_UNCOMBINE);
    EXPECT_EQ(Count(), drawn);
    if (!View()->currentObject && !View()->selectedObjects.empty())
        View()->SetCurrentObject(View()->selectedObjects.back());
    ASSERT_NE(View()->currentObject, nullptr);
    Command(ID_CONVERT_TO_BITMAP);
    ASSERT_NE(View()->currentObject, nullptr);
    EXPECT_TRUE(View()->currentObject->IsBitmap());

    // Undo walks every step back to the empty document.
    for (int step = 0; step < 100 && Count() > 0; ++step)
        Command(57643);
    EXPECT_EQ(Count(), 0u);
}

}  // namespace
