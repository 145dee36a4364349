// The whole program on a real display, with a fresh user folder and a
// program folder without factory items, so the user's own items are the
// only ones in the cells: the Quick
// Palette opened from the View menu; a bevelled red circle added as a style
// on the Bevel tab from the pane's menu, the style's cell double-clicked onto
// a blue rectangle; the rectangle added to the object library, its cell
// clicked to insert a copy, the cell dragged out to the pane's delete spot;
// and a restart that shows the object library's tab again.

#include "MenuScenario.h"
#include "UserDialogs.h"

#include "animation/UserDiffData.h"
#include "app/Resource.h"
#include "document/DrawingFixture.h"
#include "library/StyleDlg.h"
#include "library/StyleRecord.h"
#include "platform/framework/Paths.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace library_panes_scenario_test {

using drawingtest::Shape;

constexpr UINT kShowStylesPane = 32852;

int Channel(DWORD pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

bool IsWhite(DWORD pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

std::vector<CString> g_asked;

int AnswerYes(const CString& text, const CString&, UINT)
{
    g_asked.push_back(text);
    return IDYES;
}

class LibraryPanesScenario : public MenuScenario {
protected:
    void SetUp() override
    {
        VsSetProgramFolder(CString::FromUtf8(program.Path()));
        MenuScenario::SetUp();
        if (HasFatalFailure())
            return;
        g_asked.clear();
        VsSetMessageBoxHandler(&AnswerYes);
        CVistrelDoc* doc = Doc();
        if (!doc->EditMode)
            doc->ToggleEditMode();
        doc->SnapToGuidelines = 0;
        auto circle = Shape(60, 120, 100, 100, RGB(220, 0, 0), true);
        circle->BevelType = SMOOTH;
        circle->BevelIntensity = 90;
        circle->Render();
        auto rectangle = Shape(260, 100, 140, 100, RGB(0, 0, 220));
        rectangle->Render();
        doc->Objects.push_back(std::move(circle));
        doc->Objects.push_back(std::move(rectangle));
        red = doc->Objects[0].get();
        blue = doc->Objects[1].get();
        doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
        View()->Invalidate();
        VsTestPumpMessages(200);
    }
    CStyleDlg* Pane() { return dynamic_cast<CStyleDlg*>(frame->GetPaneContent(ID_PANE_QUICK_PALETTE)); }
    bool OpenPalette()
    {
        return Choose({'V', {u"&Panes"}, kShowStylesPane}, {},
                      [&] { return Pane() && Pane()->IsWindowVisible(); });
    }
    static POINT ScreenOf(CWnd& window, CPoint client)
    {
        window.ClientToScreen(&client);
        return client;
    }
    // A section chosen from the pane's drop list as a hand does: the list
    // opened with a click, the section's first letter typed, Enter.
    void ChooseSection(UINT letter, int tab)
    {
        CComboBox& list = Pane()->GetSectionList();
        CRect field;
        list.GetClientRect(&field);
        const POINT at = ScreenOf(list, field.CenterPoint());
        Act(
            [&] {
                VsXTestClick(at);
                VsXTestWaitUntil([] { return VsXTestPointerGrabbed(); }, 5000);
                Sleep(200);
                VsXTestKey(letter);
                Sleep(150);
                VsXTestKey(VK_RETURN);
                Sleep(200);
            },
            [&] { return Pane()->GetCurrentTab() == tab; });
    }
    // A pixel of a window as it shows on the screen.
    DWORD ShownAt(CWnd& window, CPoint client)
    {
        window.UpdateWindow();
        VsTestPumpMessages(50);
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(VsTestGrabClient(window.m_hWnd, pixels, width, height));
        if (client.x < 0 || client.y < 0 || client.x >= width || client.y >= height)
            return 0;
        return pixels[size_t(client.y) * width + client.x] & 0xFFFFFF;
    }
    DWORD CanvasShownAt(CPoint canvas) { return ShownAt(*View(), View()->CanvasToDevicePoint(canvas)); }
    // The user's right click opens the pane's menu; Down and Enter choose its first entry.
    void FirstEntryOfMenuAt(POINT where, const std::function<bool()>& done)
    {
        Act(
            [&] {
                VsXTestClick(where, 3);
                VsXTestWaitUntil([] { return VsXTestPointerGrabbed(); }, 5000);
                Sleep(300);
                VsXTestKey(VK_DOWN, 0, 30);
                Sleep(150);
                VsXTestKey(VK_RETURN, 0, 30);
                Sleep(300);
            },
            [&] { return !VsXTestPointerGrabbed() && done(); });
    }
    void TearDown() override
    {
        MenuScenario::TearDown();
        VsSetProgramFolder(CString());
    }
    std::string UserItem(const std::string& name)
    {
        return home.Child("Documents/Vistrel5/" + name);
    }
    bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    ScratchFolder program;
    CDrawObject* red = nullptr;
    CDrawObject* blue = nullptr;
};

TEST_F(LibraryPanesScenario, AStyleAndALibraryObjectMadeUsedAndDeletedUnderTheUsersHand)
{
    ASSERT_TRUE(OpenPalette());
    CStyleDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    CStyleList& styles = pane->GetList();

    // The Bevel section, then the red circle on the canvas.
    ChooseSection('B', kStyleTabBevel);
    ASSERT_EQ(pane->GetCurrentTab(), kStyleTabBevel);
    EXPECT_EQ(styles.m_items.GetSize(), 0) << "a fresh user folder holds no styles";
    Act(
        [&] {
            VsXTestClick(Screen(CPoint(110, 170)));
            Sleep(200);
        },
        [&] { return View()->CurrentObject() == red; });
    ASSERT_EQ(View()->CurrentObject(), red);

    // "Add to Styles" from the pane's menu: the style's grey circle shows in the first cell.
    const std::string style = UserItem("Styles/Bevel/UserStyle0001.sty");
    FirstEntryOfMenuAt(ScreenOf(styles, CPoint(120, 80)), [&] { return Exists(style); });
    ASSERT_TRUE(Exists(style));
    ASSERT_EQ(styles.m_items.GetSize(), 1);
    EXPECT_EQ(styles.m_selectedColumn, -1) << "a new item leaves no cell selected";
    const DWORD thumbnail = ShownAt(styles, CPoint(25, 25));
    EXPECT_FALSE(IsWhite(thumbnail));
    EXPECT_LT(std::abs(Channel(thumbnail, 16) - Channel(thumbnail, 0)), 40) << std::hex << thumbnail;
    EXPECT_LT(std::abs(Channel(thumbnail, 8) - Channel(thumbnail, 0)), 40) << std::hex << thumbnail;

    // The blue rectangle picked, the style's cell double-clicked: its edge is bevelled.
    Act(
        [&] {
            VsXTestClick(Screen(CPoint(330, 150)));
            Sleep(200);
        },
        [&] { return View()->CurrentObject() == blue; });
    ASSERT_EQ(View()->CurrentObject(), blue);
    const CPoint edge(264, 150);
    const CPoint middle(330, 150);
    EXPECT_EQ(CanvasShownAt(edge), CanvasShownAt(middle)) << "flat before";
    const POINT cell = ScreenOf(styles, CPoint(25, 25));
    Act(
        [&] {
            VsXTestClick(cell);
            Sleep(60);
            VsXTestClick(cell);
            Sleep(300);
        },
        [&] { return blue->BevelType == SMOOTH; });
    EXPECT_EQ(blue->BevelType, SMOOTH);
    EXPECT_EQ(blue->BevelIntensity, 90);
    EXPECT_EQ(blue->FillColor, RGB(0, 0, 220)) << "a bevel style keeps the colour";
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0).ToUtf8(), "UserStyle0001");
    EXPECT_NE(CanvasShownAt(edge), CanvasShownAt(middle)) << "the bevel shows";

    // The Objects section; "Add to Library" from its menu: the rectangle's cell shows blue.
    ChooseSection('O', kStyleTabObjects);
    ASSERT_EQ(pane->GetCurrentTab(), kStyleTabObjects);
    CObjectLibraryDlg& library = pane->GetObjectLibrary();
    ASSERT_TRUE(library.IsWindowVisible());
    EXPECT_FALSE(styles.IsWindowVisible());
    const std::string item = UserItem("Objects/User/UserObject0001.obj");
    FirstEntryOfMenuAt(ScreenOf(library.m_list, CPoint(120, 80)), [&] { return Exists(item); });
    ASSERT_TRUE(Exists(item));
    ASSERT_EQ(library.m_list.m_items.GetSize(), 1);
    const DWORD objectCell = ShownAt(library.m_list, CPoint(25, 25));
    EXPECT_GT(Channel(objectCell, 0), 120) << std::hex << objectCell;
    EXPECT_LT(Channel(objectCell, 16), 80) << std::hex << objectCell;
    ASSERT_EQ(Doc()->Objects.size(), 2u);

    // A click on the cell inserts a copy at the canvas's corner.
    const POINT objectCellOnScreen = ScreenOf(library.m_list, CPoint(25, 25));
    Act(
        [&] {
            VsXTestClick(objectCellOnScreen);
            Sleep(300);
        },
        [&] { return Doc()->Objects.size() == 3; });
    ASSERT_EQ(Doc()->Objects.size(), 3u);
    CDrawObject* copy = Doc()->Objects[2].get();
    EXPECT_EQ(copy->FillColor, RGB(0, 0, 220));
    EXPECT_EQ(copy->GetOuterRect().TopLeft(), CPoint(0, 0));
    EXPECT_EQ(View()->CurrentObject(), copy);
    EXPECT_EQ(CanvasShownAt(CPoint(70, 50)), DWORD(0x0000DC)) << std::hex << CanvasShownAt(CPoint(70, 50));

    // The cell dragged out onto the pane's delete spot: asked, then gone.
    CPoint spot(118, 40);
    library.ClientToScreen(&spot);
    Act(
        [&] {
            VsXTestMovePointer(objectCellOnScreen);
            Sleep(150);
            VsXTestButton(1, true);
            Sleep(150);
            for (int i = 1; i <= 20; ++i) {
                VsXTestMovePointer(POINT{objectCellOnScreen.x + (spot.x - objectCellOnScreen.x) * i / 20,
                                         objectCellOnScreen.y + (spot.y - objectCellOnScreen.y) * i / 20});
                Sleep(30);
            }
            Sleep(300);
            VsXTestMovePointer(POINT{spot.x + 1, spot.y + 1});
            Sleep(200);
            VsXTestMovePointer(spot);
            Sleep(300);
            VsXTestButton(1, false);
            Sleep(300);
        },
        [&] { return !Exists(item); });
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0], u"You are about to remove User added item.\nThe file will be deleted.\nContinue?");
    EXPECT_FALSE(Exists(item));
    EXPECT_FALSE(Exists(UserItem("Objects/User/UserObject0001.tmb")));
    EXPECT_EQ(library.m_list.m_items.GetSize(), 0);
    EXPECT_TRUE(IsWhite(ShownAt(library.m_list, CPoint(25, 25))));
    EXPECT_EQ(Doc()->Objects.size(), 3u) << "the drag inserted nothing";

    // Closed and started again: the palette opens on the object library's tab.
    EndProgram(app);
    ASSERT_TRUE(app->InitInstance());
    frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(VsXTestWaitPlaced(frame->m_hWnd, 10000));
    ASSERT_TRUE(Settled([&] { return View() != nullptr; }));
    if (!Doc()->EditMode)
        Doc()->ToggleEditMode();
    ASSERT_TRUE(OpenPalette());
    EXPECT_EQ(Pane()->GetCurrentTab(), kStyleTabObjects);
    CNewTabBar& bar = Pane()->GetTabBar();
    EXPECT_EQ(bar.m_texts[size_t(bar.GetCurSel())], u"Objects");
    CString shown;
    Pane()->GetSectionList().GetWindowText(shown);
    EXPECT_EQ(shown, u"Objects");
    EXPECT_TRUE(Pane()->GetObjectLibrary().IsWindowVisible());
}

// At any scale the sections take one row at the top and the grid under it
// shows whole cells that share the pane's width.
TEST_F(LibraryPanesScenario, ThePaletteShowsOneRowOfSectionsOverWholeCellsAcrossItsWidth)
{
    ASSERT_TRUE(OpenPalette());
    CStyleDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ChooseSection('C', kStyleTabColor);
    ASSERT_EQ(pane->GetCurrentTab(), kStyleTabColor);
    CStyleList& cells = pane->GetList();
    CRect sections, list, client;
    pane->GetSectionList().GetWindowRect(&sections);
    cells.GetWindowRect(&list);
    cells.GetClientRect(&client);
    EXPECT_LE(sections.bottom, list.top) << "the sections lie over the cells";
    EXPECT_LT(sections.Height(), list.Height()) << "one row of sections leaves the cells most of the pane";
    ASSERT_GT(cells.m_columns, 0);
    EXPECT_GE(client.Height(), cells.m_cellHeight) << "a whole row of cells shows";
    EXPECT_LT(client.Width() - cells.m_columns * cells.m_cellWidth, cells.m_columns) << "the cells fill the width";
}

}  // namespace library_panes_scenario_test
