// The whole program on a real display with a photo as a bitmap object,
// Liquify chosen from the Tools menu by the real pointer: the editor covers
// the view without its scroll bars, a push dragged across the picture with
// the real mouse, Apply, and the canvas shows the object as the editor showed
// it; Liquify again shows the same warp, Remove drops it, and Undo from the
// Edit menu brings it back; Ctrl+Z after Apply gives the picture back. A zoom chosen in the main window's zoom combo
// while the editor is open zooms the editor.

#include "app/x11/MenuScenario.h"

#include "app/Resource.h"

#include "effects/LiquifyDlg.h"
#include "objects/DrawObject.h"
#include "platform/uikit/KitCommandBar.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace liquify_scenario_test {

constexpr UINT kLiquify = 33142;
constexpr UINT kUndo = 57643;
constexpr int kWidth = 160;
constexpr int kHeight = 120;
const CPoint kPlace(80, 60);

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Stripes and a gradient: any pixel moved shows.
std::vector<BYTE> Photo()
{
    std::vector<BYTE> p(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            BYTE* q = &p[(size_t(y) * kWidth + x) * 4];
            q[0] = BYTE((x / 6 + y / 6) % 2 ? 220 : 40);
            q[1] = BYTE(x * 255 / kWidth);
            q[2] = BYTE(y * 255 / kHeight);
            q[3] = 255;
        }
    return p;
}

// The largest difference of one colour channel between two grabs of one size.
int LargestDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int* over1 = nullptr)
{
    if (a.size() != b.size() || a.empty())
        return 256;
    int largest = 0, count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int worst = 0;
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
        largest = std::max(largest, worst);
        count += worst > 1;
    }
    if (over1)
        *over1 = count;
    return largest;
}

class LiquifyScenario : public EditingMenuScenario {
protected:
    void SetUp() override
    {
        EditingMenuScenario::SetUp();
        CVistrelDoc* doc = Doc();
        auto o = std::make_unique<CDrawObject>();
        const std::vector<BYTE> photo = Photo();
        o->SetBitmap(photo.data(), kWidth, kHeight, 0);
        o->BitmapWidth = kWidth;
        o->BitmapHeight = kHeight;
        o->ConvertToBitmapObject(kPlace);
        o->Render();
        doc->Objects.push_back(std::move(o));
        ASSERT_TRUE(View()->SetZoomScale(1.0f));
        View()->SaveUndo();
        View()->Invalidate(FALSE);
        VsTestPumpMessages(300);
    }
    CDrawObject* Picture() { return Doc()->Objects.empty() ? nullptr : Doc()->Objects.front().get(); }
    CLiquifyDlg* Dialog() { return View()->LiquifyEditor(); }
    POINT Screen(CPoint canvas)
    {
        CPoint p = View()->CanvasToDevicePoint(canvas);
        View()->ClientToScreen(&p);
        return p;
    }
    // The object's rendered image where the canvas shows it.
    CRect CanvasRect(CDrawObject* o)
    {
        const int border = o->Box.Border;
        return CRect(Screen(CPoint(o->Box.Left - border, o->Box.Top - border)),
                     CSize(o->Box.Width + 2 * border, o->Box.Height + 2 * border));
    }
    // The picture where the editor shows it.
    CRect EditorRect()
    {
        CPoint origin = Dialog()->GetImageOrigin();
        Dialog()->ClientToScreen(&origin);
        return CRect(origin, CSize(Dialog()->GetImageWidth(), Dialog()->GetImageHeight()));
    }
    std::vector<DWORD> Grab(const CRect& screen)
    {
        View()->UpdateWindow();
        VsTestPumpMessages(200);
        std::vector<DWORD> pixels;
        EXPECT_TRUE(VsXTestGrabScreen(screen, pixels));
        return pixels;
    }
    std::vector<float> Grid(CDrawObject* o)
    {
        if (!o || !o->WarpGrid)
            return {};
        return std::vector<float>(o->WarpGrid.get(), o->WarpGrid.get() + size_t(o->WarpGridCols) * o->WarpGridRows * 2);
    }
    std::vector<float> EditorField()
    {
        CLiquifyWnd& editor = Dialog()->GetEditor();
        std::vector<float> field(size_t(editor.GetImageWidth()) * editor.GetImageHeight() * 2);
        editor.CopyField(field.data());
        return field;
    }
    bool OpenLiquify()
    {
        return Choose({'T', {}, kLiquify}, {}, [&] { return Dialog() && Dialog()->GetSafeHwnd(); }) && Dialog();
    }
    void SelectPicture()
    {
        Act(
            [&] {
                VsXTestClick(Screen(CPoint(kPlace.x + kWidth / 3, kPlace.y + kHeight / 3)));
                Pause(200);
            },
            [&] { return View()->CurrentObject() == Picture(); });
        ASSERT_EQ(View()->CurrentObject(), Picture());
    }
    // A click beside the picture: nothing selected, no frame drawn over it.
    void ClickEmptyCanvas()
    {
        Act(
            [&] {
                VsXTestClick(Screen(CPoint(kPlace.x + kWidth + 60, kPlace.y + kHeight + 40)));
                Pause(200);
            },
            [&] { return View()->CurrentObject() == nullptr; });
    }
    // Clicks a button of the dialog with the real pointer; the view closes it.
    void ClickButton(UINT id)
    {
        RECT button{};
        ASSERT_TRUE(VsXTestScreenRect(Dialog()->GetDlgItem(id)->m_hWnd, button));
        Act([&] { VsXTestClick(CRect(button).CenterPoint()); }, [&] { return !View()->LiquifyEditor(); });
    }
};


TEST_F(LiquifyScenario, PushAppliedFromTheMenuShowsOnTheCanvasAndSurvivesReopenRemoveAndUndo)
{
    const std::vector<DWORD> originalShot = Grab(CanvasRect(Picture()));

    // 1. The picture clicked with the real pointer, Liquify from the Tools menu.
    SelectPicture();
    ASSERT_TRUE(OpenLiquify());
    CLiquifyDlg* dlg = Dialog();
    EXPECT_EQ(View()->ToolMode(), 37);
    CRect client, covered, window;
    View()->GetClientRect(&client);
    dlg->GetWindowRect(&covered);
    View()->ScreenToClient(&covered);
    EXPECT_EQ(covered, client) << "the editor covers the view";
    View()->GetWindowRect(&window);
    EXPECT_EQ(client.Size(), window.Size()) << "the view's scroll bars are gone";
    ASSERT_DOUBLE_EQ(dlg->GetEditor().GetZoom(), 1.0);
    ASSERT_EQ(dlg->GetEditor().GetBrushRadius(), 25);

    // 2. A push dragged across the middle of the picture with the real mouse.
    const CRect picture = EditorRect();
    const int y = picture.top + picture.Height() / 2;
    Act([&] { VsXTestDrag(POINT{picture.left + 50, y}, POINT{picture.left + 110, y + 10}, 15); Pause(200); },
        [&] {
            for (float f : EditorField())
                if (f != 0.0f)
                    return true;
            return false;
        });
    const std::vector<float> field = EditorField();
    const std::vector<DWORD> editorShot = Grab(picture);
    EXPECT_GT(LargestDifference(editorShot, originalShot), 1) << "the stroke shows in the editor";

    // 3. Apply: the object's grid is the editor's field and the canvas shows
    //    what the editor showed, within one level (the editor lays the
    //    picture over white with a shift by 8 bits).
    ClickButton(IDOK);
    ASSERT_FALSE(View()->LiquifyEditor());
    EXPECT_EQ(Grid(Picture()), field);
    ASSERT_EQ(CanvasRect(Picture()).Size(), picture.Size());
    ClickEmptyCanvas();
    const std::vector<DWORD> canvasShot = Grab(CanvasRect(Picture()));
    int over1 = 0;
    EXPECT_LE(LargestDifference(canvasShot, editorShot, &over1), 1) << over1 << " pixels differ by more";

    // 4. Liquify again shows the same warp.
    SelectPicture();
    ASSERT_TRUE(OpenLiquify());
    EXPECT_EQ(EditorField(), field);
    EXPECT_EQ(LargestDifference(Grab(EditorRect()), editorShot), 0);

    // 5. Remove drops the warp: the grid goes and the canvas shows the photo
    //    as it was.
    ClickButton(CLiquifyDlg::IDC_REMOVE);
    EXPECT_FALSE(Picture()->WarpGrid);
    ClickEmptyCanvas();
    EXPECT_EQ(LargestDifference(Grab(CanvasRect(Picture())), originalShot), 0);

    // 6. Undo from the Edit menu brings the warp back, on the canvas too.
    ASSERT_TRUE(Choose({'E', {}, kUndo}));
    ASSERT_NE(Picture(), nullptr);
    EXPECT_EQ(Grid(Picture()), field);
    ClickEmptyCanvas();
    EXPECT_EQ(LargestDifference(Grab(CanvasRect(Picture())), canvasShot), 0);
}

// One Ctrl+Z after Apply takes the warp away: the picture stays, every pixel
// as it was, and nothing is left to undo behind it.
TEST_F(LiquifyScenario, CtrlZAfterApplyTakesTheWarpAwayAndKeepsThePicture)
{
    const std::vector<DWORD> originalShot = Grab(CanvasRect(Picture()));
    const size_t snapshots = Doc()->UndoList.size();
    SelectPicture();
    ASSERT_TRUE(OpenLiquify());
    const CRect picture = EditorRect();
    const int y = picture.top + picture.Height() / 2;
    Act([&] { VsXTestDrag(POINT{picture.left + 50, y}, POINT{picture.left + 110, y + 10}, 15); Pause(200); },
        [&] {
            for (float f : EditorField())
                if (f != 0.0f)
                    return true;
            return false;
        });
    ClickButton(IDOK);
    ASSERT_TRUE(Picture()->WarpGrid);
    EXPECT_EQ(Doc()->UndoList.size(), snapshots + 1) << "Apply ends with one snapshot";
    ClickEmptyCanvas();
    ASSERT_GT(LargestDifference(Grab(CanvasRect(Picture())), originalShot), 1) << "the warp shows";

    Act([&] { VsXTestKey('Z', kXTestControl, 80); Pause(200); }, [&] { return Picture() && !Picture()->WarpGrid; });
    ASSERT_NE(Picture(), nullptr);
    EXPECT_FALSE(Picture()->WarpGrid);
    ClickEmptyCanvas();
    EXPECT_EQ(LargestDifference(Grab(CanvasRect(Picture())), originalShot), 0);
    EXPECT_EQ(Doc()->UndoList.size(), snapshots);
}

TEST_F(LiquifyScenario, AZoomChosenInTheZoomComboZoomsTheEditor)
{
    SelectPicture();
    ASSERT_TRUE(OpenLiquify());
    // The bars take their states as the program's loop does when it is idle.
    for (LONG count = 0; count < 10 && app->OnIdle(count); ++count) {
    }
    CKitCommandBar* bar = frame->GetToolBar(IDR_STANDARD_TOOLS);
    ASSERT_NE(bar, nullptr);
    CKitControl* combo = bar->FindControl(ID_ZOOM_COMBO);
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->GetEnabled());
    ASSERT_EQ(combo->GetEditText(), CString(u"100%"));
    CRect place = combo->GetRect();
    bar->ClientToScreen(&place);
    // The list opens under the pointer; the entry below 100 % is 200 %.
    Act(
        [&] {
            VsXTestClick(place.CenterPoint());
            Pause(400);
            VsXTestKey(VK_DOWN);
            Pause(100);
            VsXTestKey(VK_RETURN);
        },
        [&] { return Dialog() && Dialog()->GetEditor().GetZoom() == 2.0; });
    ASSERT_TRUE(Dialog());
    EXPECT_DOUBLE_EQ(Dialog()->GetEditor().GetZoom(), 2.0);
}

}  // namespace liquify_scenario_test
