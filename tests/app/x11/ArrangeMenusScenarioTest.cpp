// The whole program on a real display, every command chosen from the menu
// bar with the real pointer: two shapes caught by a rubber band are aligned
// left, grouped, flipped and sent to the back; a third is locked, the group
// deleted; the view zooms in, back to the original size and into draft
// wireframe. The drawing and the menus' check marks follow each step, and
// Undo from the Edit menu walks the drawing back.

#include "../../view/ViewTestAccess.h"
#include "MenuScenario.h"

#include "document/DrawingFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace arrange_menus_scenario_test {

using drawingtest::Shape;

constexpr UINT kAlignLeft = 32832;
constexpr UINT kGroup = 32893;
constexpr UINT kHorizontalFlip = 32861;
constexpr UINT kSendToBack = 32826;
constexpr UINT kLockObject = 33331;
constexpr UINT kDelete = 32778;
constexpr UINT kUndo = 57643;
constexpr UINT kZoomIn = 33098;
constexpr UINT kOriginalSize = 32772;
constexpr UINT kDraftWireframe = 32969;

class ArrangeMenusScenario : public EditingMenuScenario {
protected:
    void SetUp() override
    {
        EditingMenuScenario::SetUp();
        CVistrelDoc* doc = Doc();
        doc->CanvasSize = CSize(640, 480);
        doc->Objects.push_back(Shape(400, 300, 80, 60, RGB(0, 160, 0)));
        doc->Objects.push_back(Shape(100, 100, 60, 40, RGB(200, 0, 0)));
        doc->Objects.push_back(Shape(220, 160, 80, 40, RGB(0, 0, 220)));
        green = doc->Objects[0].get();
        red = doc->Objects[1].get();
        blue = doc->Objects[2].get();
        doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
        View()->Invalidate();
        VsTestPumpMessages(200);
    }
    bool Undo() { return Choose({'E', {}, kUndo}); }
    int IndexOf(const CDrawObject* o) { return Doc()->IndexOf(o); }

    CDrawObject* green = nullptr;
    CDrawObject* red = nullptr;
    CDrawObject* blue = nullptr;
};

TEST_F(ArrangeMenusScenario, ArrangeLockDeleteZoomAndWireframeFromTheMenusThenUndoWalksBack)
{
    // The rubber band catches the red and the blue shape.
    const POINT from = Screen({80, 80});
    const POINT to = Screen({320, 220});
    Act([&] { VsXTestDrag(from, to); }, [&] { return View()->SelectedObjects().size() == 2; });
    ASSERT_EQ(View()->SelectedObjects().size(), 2u);

    ASSERT_TRUE(Choose({'O', {u"A&lign"}, kAlignLeft}));
    EXPECT_EQ(blue->GetOuterRect().left, red->GetOuterRect().left);
    const int aligned = red->GetOuterRect().left;

    ASSERT_TRUE(Choose({'O', {u"Grouping"}, kGroup}));
    ASSERT_EQ(Doc()->Groups.size(), 1u);

    // Mirrored in the pair's union: the narrow red one moves to the right edge.
    ASSERT_TRUE(Choose({'O', {u"T&ransform"}, kHorizontalFlip}));
    EXPECT_EQ(red->GetOuterRect().right, blue->GetOuterRect().right);
    EXPECT_EQ(blue->GetOuterRect().left, aligned);

    ASSERT_TRUE(Choose({'O', {u"&Arrange"}, kSendToBack}));
    EXPECT_EQ(IndexOf(green), 2);

    // The green shape, clicked, is current: Lock Object shows no check
    // mark yet; chosen, it locks the shape.
    const POINT onGreen = Screen({440, 330});
    Act([&] { VsXTestClick(onGreen); }, [&] { return View()->CurrentObject() == green; });
    ASSERT_EQ(View()->CurrentObject(), green);
    EXPECT_FALSE(CheckMarkOf('O', kLockObject));
    ASSERT_TRUE(Choose({'O', {}, kLockObject}));
    EXPECT_TRUE(green->Unselectable);

    // A click on the red shape takes its group; Delete removes both.
    const POINT onRed = Screen({red->GetOuterRect().CenterPoint()});
    Act([&] { VsXTestClick(onRed); }, [&] { return View()->SelectedObjects().size() == 2; });
    ASSERT_TRUE(Choose({'E', {}, kDelete}));
    ASSERT_EQ(Doc()->Objects.size(), 1u);

    ASSERT_TRUE(Choose({'V', {}, kZoomIn}));
    EXPECT_GT(View()->GetZoomScale(), 1.0f);
    ASSERT_TRUE(Choose({'V', {}, kOriginalSize}));
    EXPECT_EQ(View()->GetZoomScale(), 1.0f);
    EXPECT_FALSE(CheckMarkOf('V', kDraftWireframe));
    ASSERT_TRUE(Choose({'V', {}, kDraftWireframe}));
    EXPECT_NE(ViewTestAccess(*View()).RenderMode(), 0);
    EXPECT_TRUE(CheckMarkOf('V', kDraftWireframe));

    // Undo, step by step: the pair back, the lock off, the order, the flip,
    // the alignment.
    const std::vector<std::pair<std::string, std::function<bool()>>> back = {
        {"deleted pair back", [&] { return Doc()->Objects.size() == 3; }},
        {"lock off", [&] { return !Doc()->Objects[2]->Unselectable; }},
        {"green at the back", [&] { return Doc()->Objects[0]->FillColor == RGB(0, 160, 0); }},
        {"flip undone", [&] { return Doc()->Objects[1]->GetOuterRect().left == aligned; }},
        {"alignment undone", [&] { return Doc()->Objects[2]->GetOuterRect().left == 220; }},
    };
    for (const auto& step : back) {
        SCOPED_TRACE(step.first);
        for (int undo = 0; undo < 3 && !step.second(); ++undo)
            ASSERT_TRUE(Undo());
        EXPECT_TRUE(step.second());
    }
    EXPECT_EQ(Doc()->Objects[1]->GetOuterRect().left, 100);
}

TEST_F(ArrangeMenusScenario, EditTransparencyFromTheObjectMenuOpensTheGradientEditorOfARamp)
{
    green->TranspType = u"Linear.tmb";
    green->Render();
    const POINT onGreen = Screen({440, 330});
    Act([&] { VsXTestClick(onGreen); }, [&] { return View()->CurrentObject() == green; });
    ASSERT_EQ(View()->CurrentObject(), green);
    ASSERT_TRUE(Choose({'O', {u"Transparency"}, 33128}, {}, [&] { return View()->ToolMode() == 28; }));
    EXPECT_EQ(View()->ToolMode(), 28) << "the transparency gradient editor";
    EXPECT_EQ(View()->CurrentObject(), green);
}

TEST_F(ArrangeMenusScenario, GroupAndUngroupByTheirKeysAreEachOneUndoStep)
{
    const POINT from = Screen({80, 80});
    const POINT to = Screen({320, 220});
    Act([&] { VsXTestDrag(from, to); }, [&] { return View()->SelectedObjects().size() == 2; });
    ASSERT_EQ(View()->SelectedObjects().size(), 2u);
    auto groups = [&] { return Doc()->Groups.size(); };
    auto key = [&](UINT letter, size_t wanted) {
        Act([&] { VsXTestKey(letter, kXTestControl, 40); }, [&] { return groups() == wanted; }, 5000);
        EXPECT_EQ(groups(), wanted) << "Ctrl+" << char(letter);
    };

    key('G', 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(groups(), 0u) << "Undo takes the group away";
    EXPECT_EQ(Doc()->Objects.size(), 3u);
    ASSERT_TRUE(Choose({'E', {}, 57644}));
    ASSERT_EQ(groups(), 1u) << "Redo makes it again";

    // A click on a member takes the group; Ctrl+U breaks it, Undo brings it back.
    const POINT onRed = Screen({Doc()->Objects[1]->GetOuterRect().CenterPoint()});
    Act([&] { VsXTestClick(onRed); }, [&] { return View()->SelectedGroup() != nullptr; });
    ASSERT_NE(View()->SelectedGroup(), nullptr);
    key('U', 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(groups(), 1u) << "Undo brings the group back";
    EXPECT_TRUE(Doc()->IsModified());
}

}  // namespace arrange_menus_scenario_test
