// The blueprint and the canvas in the program's own window on a real display,
// in a document with three shapes: a loaded blueprint moved with "R" in
// Position... follows live and Cancel puts it back; Trim Canvas (+Padding)
// leaves the padding around the shapes.
#include "ProgramScenario.h"
#include "UserDialogs.h"

#include "view/BluePrintDlg.h"

#include <chrono>
#include <thread>

namespace blueprint_scenario_test {

std::unique_ptr<CDrawObject> Shape(int x, int y, int w, int h, COLORREF colour)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BEZIER;
    o->Bezier.MakeRectangle();
    o->Box.Set(x, y, w, h, 0);
    o->FillColor = colour;
    o->SetSize(w, h);
    return o;
}

class BlueprintScenario : public ProgramScenario {
protected:
    void SetUp() override
    {
        ProgramScenario::SetUp();
        CVistrelDoc* doc = Doc();
        doc->EditMode = 1;
        doc->CanvasSize = CSize(640, 480);
        doc->Objects.push_back(Shape(120, 80, 60, 50, RGB(200, 0, 0)));
        doc->Objects.push_back(Shape(220, 150, 80, 40, RGB(0, 160, 0)));
        doc->Objects.push_back(Shape(160, 260, 50, 70, RGB(0, 0, 220)));
        doc->Blueprint.Create(200, 100);
        doc->Blueprint.Fill(RGB(240, 220, 120), 255);
        doc->BlueprintShown = 1;
        doc->CenterBlueprint();
        View()->Invalidate();
        VsTestPumpMessages(200);
    }
};

TEST_F(BlueprintScenario, RInPositionMovesTheBlueprintLiveAndCancelPutsItBack)
{
    const CPoint start = Doc()->BlueprintOffset;
    // The dialog's buttons as the user sees them, found on the program's
    // thread once the dialog is on the screen; the user's thread only clicks.
    RECT right{}, cancel{};
    std::atomic<bool> placed{false};
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        if (d.m_nIDTemplate != CBluePrintDlg::IDD || !VsXTestWaitPlaced(d.m_hWnd, 5000)) return;
        VsTestPumpMessages(100);
        placed = VsXTestScreenRect(d.GetDlgItem(CBluePrintDlg::IDC_MOVE_RIGHT)->m_hWnd, right) &&
                 VsXTestScreenRect(d.GetDlgItem(IDCANCEL)->m_hWnd, cancel);
    });
    frame->PostMessage(WM_COMMAND, 32924);
    std::atomic<int> liveX{start.x};
    Act(
        [&] {
            if (!VsXTestWaitUntil([&] { return placed.load(); }, 10000)) return;
            for (int i = 0; i < 4; ++i) {
                VsXTestClick(CRect(right).CenterPoint());
                Sleep(150);
            }
            Sleep(300);
            liveX = Doc()->BlueprintOffset.x;
            VsXTestClick(CRect(cancel).CenterPoint());
        },
        [&] { return Doc()->BlueprintOffset == start; });
    VsSetDialogHook(saved);
    ASSERT_TRUE(placed.load());
    EXPECT_EQ(liveX.load(), start.x + 4) << "the blueprint follows each click";
    EXPECT_EQ(Doc()->BlueprintOffset, start);
}

TEST_F(BlueprintScenario, TrimCanvasWithPaddingLeavesFifteenPixelsAroundTheShapes)
{
    AfxGetAppProfile().WriteProfileInt(u"Settings", u"Padding", 15);
    CRect before;
    before.SetRectEmpty();
    for (const auto& object : Doc()->Objects) {
        const CRect trim = object->GetTrimRect();
        before.IsRectEmpty() ? (void)(before = trim) : (void)before.UnionRect(&before, &trim);
    }
    frame->PostMessage(WM_COMMAND, 32886);
    ASSERT_TRUE(Settled([&] { return Doc()->GetCanvasSize() != CSize(640, 480); }));
    EXPECT_EQ(Doc()->GetCanvasSize(), CSize(before.Width() + 30, before.Height() + 30));
    CRect after;
    after.SetRectEmpty();
    for (const auto& object : Doc()->Objects) {
        const CRect trim = object->GetTrimRect();
        after.IsRectEmpty() ? (void)(after = trim) : (void)after.UnionRect(&after, &trim);
    }
    EXPECT_EQ(after, CRect(15, 15, 15 + before.Width(), 15 + before.Height()));
}

}  // namespace blueprint_scenario_test
