// The whole program on a real display: a shape clicked in a drawing of three
// shows its blending page in the Properties pane; the pane's Transparency
// button and a drag of its slider make the shape lighter on the canvas (the
// status bar has named the shape and its colour), and Undo brings it back.

#include "ProgramScenario.h"
#include "UserDialogs.h"

#include "app/Resource.h"
#include "controls/PaneView.h"
#include "platform/windowing/ComboBoxDropped.h"

#include <atomic>
#include <mutex>

#include <chrono>
#include <thread>

namespace properties_pane_scenario_test {

// The sum of the three channels of a 0x00RRGGBB pixel.
int Lightness(DWORD pixel)
{
    return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
}

class PropertiesPaneScenario : public ProgramScenario {
protected:
    void SetUp() override
    {
        ProgramScenario::SetUp();
        if (!Doc()->EditMode)
            Doc()->ToggleEditMode();
        for (int i = 0; i < 3; ++i) {
            auto o = std::make_unique<CDrawObject>();
            o->Type = OBJ_BEZIER;
            o->Bezier.MakeRectangle();
            o->Box.Set(30 + 110 * i, 40, 90, 90, 0);
            o->FillColor = RGB(20, 40 + 60 * i, 160);
            o->SetSize(90, 90);
            o->Render();
            Doc()->Objects.push_back(std::move(o));
        }
        // As drawing them would have: the history holds the three shapes.
        View()->SaveUndo();
        frame->ShowEditingTools(TRUE);
        View()->Invalidate(FALSE);
        VsTestPumpMessages(300);
    }
    void Serve() override
    {
        if (watch)
            watch();
    }
    std::function<void()> watch;
    CPaneView* Pane() { return dynamic_cast<CPaneView*>(frame->GetPaneContent(ID_PANE_PROPERTIES)); }
    // The canvas pixel as the view shows it.
    DWORD ShownAt(CPoint canvas)
    {
        View()->UpdateWindow();
        VsTestPumpMessages(50);
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(VsTestGrabClient(View()->m_hWnd, pixels, width, height));
        const CPoint p = View()->CanvasToDevicePoint(canvas);
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
            return 0;
        return pixels[size_t(p.y) * width + p.x];
    }
};

TEST_F(PropertiesPaneScenario, TransparencyFromThePaneLightensTheNamedShapeAndUndoRestoresIt)
{
    ASSERT_TRUE(Settled([&] { return Pane() && Pane()->IsWindowVisible(); }));
    CPaneView* pane = Pane();
    CDrawObject* middle = Doc()->Objects[1].get();
    const CPoint centre(30 + 110 + 45, 40 + 45);

    Act(
        [&] {
            VsXTestClick(Screen(centre));
            Sleep(300);
        },
        [&] { return View()->CurrentObject() == middle && pane->GetPanel().GetObject() == middle; });
    ASSERT_EQ(pane->GetPanel().GetObject(), middle);
    const int before = Lightness(ShownAt(centre));
    EXPECT_EQ(pane->GetPage(), 5);
    EXPECT_EQ(pane->GetPanel().GetPage(), 5);
    CKitStatusBar* status = frame->GetStatusBar();
    EXPECT_EQ(status->GetPaneText(0).ToUtf8(), "Object: Closed Path");
    EXPECT_EQ(status->GetPaneText(1).ToUtf8(), "RGB (20,100,160)");

    CKitCommandBar& bar = pane->GetToolBar();
    CRect button = bar.FindControl(33338)->GetRect();
    bar.ClientToScreen(&button);
    Act(
        [&] {
            VsXTestClick(button.CenterPoint());
            Sleep(300);
        },
        [&] { return pane->GetPanel().GetPage() == 1; });
    ASSERT_EQ(pane->GetPanel().GetPage(), 1);
    EXPECT_EQ(pane->GetPanel().GetObject(), middle);

    // The "Transparency" slider, dragged from its start most of the way across.
    CMultiControl& panel = pane->GetPanel().Panel();
    panel.UpdateWindow();
    VsTestPumpMessages(100);
    CRect row = panel.GetRowRect(2);
    ASSERT_FALSE(row.IsRectEmpty());
    panel.ClientToScreen(&row);
    const CPoint from(row.left + 2, row.CenterPoint().y);
    const CPoint to(row.left + row.Width() * 3 / 4, row.CenterPoint().y);
    Act(
        [&] {
            VsXTestDrag(from, to);
            Sleep(400);
        },
        [&] { return middle->TransparencyValue > 60; });
    EXPECT_GT(middle->TransparencyValue, 60);
    EXPECT_GT(Lightness(ShownAt(centre)), before + 60);

    CKitCommandBar* standard = frame->GetToolBar(IDR_STANDARD_TOOLS);
    ASSERT_NE(standard, nullptr);
    CRect undo = standard->FindControl(57643)->GetRect();
    standard->ClientToScreen(&undo);
    Act(
        [&] {
            VsXTestClick(undo.CenterPoint());
            Sleep(300);
        },
        [&] { return Doc()->Objects.size() == 3 && Doc()->Objects[1]->TransparencyValue == 0; });
    ASSERT_EQ(Doc()->Objects.size(), 3u);
    EXPECT_EQ(Doc()->Objects[1]->TransparencyValue, 0);
    EXPECT_EQ(pane->GetPanel().GetObject(), nullptr);
    EXPECT_EQ(Lightness(ShownAt(centre)), before);
}

TEST_F(PropertiesPaneScenario, AClickOnLinearGradientInTheFillListChangesTheShapesFill)
{
    ASSERT_TRUE(Settled([&] { return Pane() && Pane()->IsWindowVisible(); }));
    CPaneView* pane = Pane();
    CDrawObject* first = Doc()->Objects[0].get();
    Act(
        [&] {
            VsXTestClick(Screen(CPoint(30 + 45, 40 + 45)));
            Sleep(300);
        },
        [&] { return pane->GetPanel().GetObject() == first; });
    CKitCommandBar& bar = pane->GetToolBar();
    CRect button = bar.FindControl(33339)->GetRect();
    bar.ClientToScreen(&button);
    Act(
        [&] {
            VsXTestClick(button.CenterPoint());
            Sleep(300);
        },
        [&] { return pane->GetPanel().GetPage() == 4; });
    ASSERT_EQ(pane->GetPanel().GetPage(), 4);
    CMultiControl& panel = pane->GetPanel().Panel();
    panel.UpdateWindow();
    VsTestPumpMessages(100);
    // Row 0 is the page's title, row 1 the fill's drop list.
    CRect row = panel.GetRowRect(1);
    ASSERT_FALSE(row.IsRectEmpty());
    panel.ClientToScreen(&row);
    const CString before = first->sTextureName;

    // While the list is open the program's thread tells where it is and
    // which entry the pointer is on.
    std::atomic<bool> open{false};
    std::atomic<int> hovered{-1};
    RECT list{};
    std::mutex listLock;
    watch = [&] {
        auto* combo = dynamic_cast<CComboBox*>(panel.GetDlgItem(103));
        const bool dropped = combo && combo->GetDroppedState();
        if (dropped) {
            std::lock_guard<std::mutex> lock(listLock);
            list = VsComboDroppedRect(*combo);
        }
        hovered = dropped ? combo->GetCurSel() : -1;
        open = dropped;
    };
    Act(
        [&] {
            VsXTestClick(row.CenterPoint());
            if (!VsXTestWaitUntil([&] { return open.load(); }, 5000))
                return;
            RECT shown;
            {
                std::lock_guard<std::mutex> lock(listLock);
                shown = list;
            }
            // The pointer goes down the list to "Linear Gradient", as a hand does, and clicks it.
            for (int y = shown.top + 2; y < shown.bottom; y += 3) {
                VsXTestMovePointer(POINT{(shown.left + shown.right) / 2, y});
                if (VsXTestWaitUntil([&] { return hovered == 1; }, 60)) {
                    VsXTestClick(POINT{(shown.left + shown.right) / 2, y});
                    break;
                }
            }
            Sleep(300);
        },
        [&] { return !open && first->sTextureName != before; });
    watch = nullptr;
    EXPECT_EQ(first->sTextureName.ToUtf8(), "Linear Gradient.tmb") << "the clicked entry is the fill";
}

}  // namespace properties_pane_scenario_test
