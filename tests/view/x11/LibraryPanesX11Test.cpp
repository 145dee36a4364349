// The Quick Palette's panes under the real pointer and keyboard, beside a
// canvas view: a double click on a style applies it to the selected object;
// a canvas selection dragged onto the styles pane becomes a style; an item
// dragged out onto the pane's delete spot is deleted after asking;
// Shift+F10 opens the pane's menu at its corner; Escape in the object pane
// gives the canvas the keyboard.

#include "ShownViewFixture.h"

#include "animation/UserDiffData.h"
#include "app/CommandTable.h"
#include "library/StyleDlg.h"
#include "library/StyleRecord.h"
#include "common/ScratchFolder.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Menu.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace library_panes_x11_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Puts a styles pane in a host window of its own beside the canvas frame and works both with real
// clicks, drags and keys. SetUp redirects the folders and message boxes before it creates the
// pane, then connects pane and view in both directions; TearDown undoes these connections before
// the windows they refer to go away. Tests wait by pumping messages until a visible result
// appears, such as a file, a fill colour or the focus. Questions and popup menus are recorded by
// hooks instead of waiting for a user.
class LibraryPanesX11 : public viewtest::ShownViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        // Both folders point into the scratch folder before the base SetUp and the pane run, so
        // styles and objects are read and written there and not among the user's own files.
        CUserDiffData::SetDocumentsFolderOverride(folder.ChildC("docs"));
        VsSetProgramFolder(folder.ChildC("prog"));
        // Written before the pane is created, so that a value left by an earlier run does not
        // carry over into this test.
        AfxGetAppProfile().WriteProfileInt(u"Style", u"Tabsel", 0);
        ViewFixture::SetUp();
        // After the fixture's own: every box here is answered Yes and remembered.
        messages.clear();
        previous = VsSetMessageBoxHandler(&Answer);
        ShowFrame(700, 500);
        // The frame stands for the main window: the panes post their commands
        // to it, and it hands them to its view. The panes' menus are the
        // command table's resources.
        AfxGetApp()->m_pMainWnd = frame;
        frame->SetActiveView(view);
        RegisterCommandTable();
        ASSERT_TRUE(paletteHost.CreateEx(0, nullptr, u"Quick Palette", WS_OVERLAPPEDWINDOW, 760, 40, 220, 400,
                                         nullptr, nullptr));
        paletteHost.ShowWindow(SW_SHOW);
        // The tests turn client points into screen points for the pointer, so the host must have
        // reached its final place first.
        ASSERT_TRUE(VsXTestWaitPlaced(paletteHost.m_hWnd));
        ASSERT_TRUE(pane.CreatePane(&paletteHost));
        CRect client;
        paletteHost.GetClientRect(&client);
        pane.MoveWindow(&client);
        SetStylesPaneOverride(&pane);
        pane.SetView(view);
        VsTestPumpMessages(150);
    }
    void TearDown() override
    {
        // The flag is needed because previousMenuHook may rightly be empty: without it, a test
        // that never called RecordMenus would overwrite the current hook with an empty one. The
        // recording hook captures this, so it must not outlive the fixture.
        if (recordingMenus)
            VsSetPopupMenuHook(previousMenuHook);
        // Withdrawn while the pane still exists, so that the override never refers to a destroyed
        // window.
        SetStylesPaneOverride(nullptr);
        if (pane.m_hWnd)
            pane.DestroyWindow();
        if (paletteHost.m_hWnd)
            paletteHost.DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        VsSetMessageBoxHandler(previous);
        ViewFixture::TearDown();
        CUserDiffData::SetDocumentsFolderOverride(CString());
        VsSetProgramFolder(CString());
    }
    // Static because it is installed as a plain function pointer, which is also why messages is
    // static and has to be cleared for each test.
    static int Answer(const CString& text, const CString&, UINT)
    {
        messages.push_back(text);
        return IDYES;
    }
    POINT ScreenOf(CWnd& window, CPoint client)
    {
        window.ClientToScreen(&client);
        return client;
    }
    POINT CanvasScreen(CPoint canvas) { return ScreenOf(*view, view->CanvasToDevicePoint(canvas)); }
    // The pane already exists when a test calls this, so the test must call RefreshList afterwards
    // to see the new file. A failed assertion here leaves this helper but does not stop the
    // calling test.
    void WriteStyle(const std::string& name, COLORREF fill)
    {
        CDrawObject style;
        style.MakeCircle(RECT{0, 0, 65, 65});
        style.FillColor = fill;
        std::filesystem::create_directories(folder.Child("docs/Vistrel5/Styles/Texture"));
        ASSERT_TRUE(WriteStyleFile(folder.ChildC("docs/Vistrel5/Styles/Texture/" + name), style));
    }
    // Holds the left button at from and moves it to to from another thread
    // (the drag loop runs on this one), then lets go.
    bool DragWithHand(POINT from, POINT to, const std::function<bool()>& arrived)
    {
        // Early returns are possible up to the button press; once the thread runs, each path goes
        // through join, so the button is released even when the wait times out.
        if (!VsXTestMovePointer(from))
            return false;
        VsTestPumpMessages(150);
        if (!VsXTestButton(1, true))
            return false;
        VsTestPumpMessages(150);
        std::atomic<bool> done{false};
        std::thread hand([&] {
            for (int i = 1; i <= 30; ++i) {
                // Multiplying before dividing keeps the integer steps even and ends exactly on the
                // target: from 100 to 250, step 1 gives 105 and step 30 gives 250.
                VsXTestMovePointer(POINT{from.x + (to.x - from.x) * i / 30, from.y + (to.y - from.y) * i / 30});
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // One pixel off and back gives the target two more pointer moves after the long path,
            // with pauses in which the drag loop can react before the release.
            VsXTestMovePointer(POINT{to.x + 1, to.y + 1});
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            VsXTestMovePointer(to);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            VsXTestButton(1, false);
            done = true;
        });
        const bool ok = VsXTestWaitUntil(
            [&] {
                // The drag loop runs inside this pump. arrived is asked only after done is set, so
                // a result that shows before the button is released does not end the wait early.
                VsTestPumpMessages(20);
                return done.load() && arrived();
            },
            15000);
        hand.join();
        VsTestPumpMessages(150);
        return ok;
    }
    void RecordMenus()
    {
        // Returns 0, as a menu closed without a choice would, so no command follows. Position and
        // first command are stored at the same index of the two vectors.
        previousMenuHook = VsSetPopupMenuHook([this](const VsPopupMenuRequest& request) -> UINT {
            menuPoints.push_back(request.point);
            menuFirstItems.push_back(GetMenuItemID(request.menu, 0));
            return 0;
        });
        recordingMenus = true;
    }

    // Declared first among these members and so destroyed last, after the pane and its host.
    ScratchFolder folder;
    CWnd paletteHost;
    CStyleDlg pane;
    static inline std::vector<CString> messages;
    VsMessageBoxHandler previous = nullptr;
    VsPopupMenuHook previousMenuHook;
    bool recordingMenus = false;
    std::vector<POINT> menuPoints;
    std::vector<UINT> menuFirstItems;
};

TEST_F(LibraryPanesX11, ADoubleClickOnACellAppliesItToTheSelectedObject)
{
    WriteStyle("Green.sty", RGB(0, 160, 0));
    pane.RefreshList();
    CDrawObject* target = Add(Shape(100, 100, 60, 40, RGB(255, 0, 0)));
    view->SelectObjects({target});
    VsTestPumpMessages(100);
    CStyleList& list = pane.GetList();
    const POINT cell = ScreenOf(list, CPoint(25, 25));
    ASSERT_TRUE(VsXTestClick(cell));
    VsTestPumpMessages(50);
    // The second click at the same point, about 50 ms later, makes the pair a double click.
    ASSERT_TRUE(VsXTestClick(cell));
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        VsTestPumpMessages(20);
        return target->FillColor == RGB(0, 160, 0);
    }));
    EXPECT_EQ(list.m_selectedColumn, 0);
}

TEST_F(LibraryPanesX11, ACanvasSelectionDraggedOntoTheStylesPaneAddsAStyle)
{
    CDrawObject* red = Add(Shape(100, 100, 60, 40, RGB(255, 0, 0)));
    view->SelectObjects({red});
    view->Invalidate(TRUE);
    VsTestPumpMessages(150);
    const POINT onPane = ScreenOf(pane.GetList(), CPoint(60, 60));
    const std::string added = "docs/Vistrel5/Styles/Texture/UserStyle0001.sty";
    // The folder starts without styles, so the new one gets number 0001 and the list then holds
    // exactly one item.
    ASSERT_TRUE(DragWithHand(CanvasScreen(CPoint(120, 120)), onPane,
                             [&] { return std::filesystem::exists(folder.Child(added)); }));
    EXPECT_TRUE(std::filesystem::exists(folder.Child("docs/Vistrel5/Styles/Texture/UserStyle0001.tmb")));
    EXPECT_EQ(pane.GetList().m_items.GetSize(), 1);
    EXPECT_EQ(doc->Objects.size(), 1u) << "the drawing keeps its object";
}

TEST_F(LibraryPanesX11, AnItemDraggedOutToTheDropSpotIsDeletedAfterAsking)
{
    std::filesystem::create_directories(folder.Child("docs/Vistrel5/Objects/User"));
    CDrawObject circle;
    circle.MakeCircle(RECT{0, 0, 40, 40});
    // Written before SelectTab, so the file is already there when the object tab is shown; no
    // refresh is called.
    ASSERT_TRUE(WriteLibraryObjectFile(folder.ChildC("docs/Vistrel5/Objects/User/Ring.obj"), {&circle}));
    pane.SelectTab(kStyleTabObjects);
    CObjectLibraryDlg& library = pane.GetObjectLibrary();
    VsTestPumpMessages(100);
    ASSERT_TRUE(library.SelectItemByName(u"Ring.obj"));
    // The click inserted nothing: no view takes clicks while the item is picked by name.
    const POINT cell = ScreenOf(library.m_list, CPoint(25, 25));
    CPoint spot(118, 40);
    library.ClientToScreen(&spot);
    // The recorded question is the sign of arrival; Answer has replied Yes to it, so the file
    // should then be gone.
    ASSERT_TRUE(DragWithHand(cell, spot, [&] { return !messages.empty(); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.Child("docs/Vistrel5/Objects/User/Ring.obj")));
}

TEST_F(LibraryPanesX11, ShiftF10OpensTheMenuAtThePanesCorner)
{
    RecordMenus();
    CStyleList& list = pane.GetList();
    // The click gives the list the keyboard, and the wait makes sure of it before the key is sent.
    // It also leaves the pointer at (25, 25) in the list, away from the expected menu point 5
    // pixels inside the pane's corner.
    ASSERT_TRUE(VsXTestClick(ScreenOf(list, CPoint(25, 25))));
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        VsTestPumpMessages(20);
        return CWnd::GetFocus() == &list;
    }));
    ASSERT_TRUE(VsXTestKey(VK_F10, kXTestShift));
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        VsTestPumpMessages(20);
        return !menuPoints.empty();
    }));
    CPoint corner(0, 0);
    pane.ClientToScreen(&corner);
    EXPECT_EQ(menuPoints[0].x, corner.x + 5);
    EXPECT_EQ(menuPoints[0].y, corner.y + 5);
    EXPECT_EQ(menuFirstItems[0], 32853u);
}

TEST_F(LibraryPanesX11, EscapeInTheObjectPaneGivesTheCanvasTheKeyboard)
{
    pane.SelectTab(kStyleTabArrows);
    CObjectLibraryDlg& library = pane.GetObjectLibrary();
    VsTestPumpMessages(100);
    ASSERT_TRUE(VsXTestClick(ScreenOf(library.m_list, CPoint(25, 25))));
    // Seeing the focus on the list first proves that the later change to the view comes from
    // Escape and was not there from the start.
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        VsTestPumpMessages(20);
        return CWnd::GetFocus() == &library.m_list;
    }));
    ASSERT_TRUE(VsXTestKey(VK_ESCAPE));
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        VsTestPumpMessages(20);
        return CWnd::GetFocus() == view;
    }));
}

}  // namespace library_panes_x11_test
