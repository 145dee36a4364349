// The main window on a real display, driven by the X server's test input as
// a person's mouse and keyboard: fly-outs, dragging bars and panes, the
// auto-hide strip and the menu bar's keys.
#include "../KitTestFrame.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kit_desktop_test {

// Waits, dispatching, until the condition holds; false after the time limit.
bool Within(DWORD milliseconds, const std::function<bool()>& condition)
{
    return VsXTestWaitUntil(condition, milliseconds);
}

CRect ScreenRectOf(CWnd* wnd)
{
    CRect r;
    wnd->GetWindowRect(&r);
    return r;
}

class KitDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ASSERT_TRUE(app.Start());
        Frame()->SetForegroundWindow();
        ASSERT_TRUE(Within(3000, [&] { return Frame()->IsPainted() != FALSE; }));
        VsTestPumpMessages(200);
    }
    CKitTestFrame* Frame() { return app.Main(); }
    CKitCommandBars* Bars() { return app.Main()->GetCommandBars(); }
    // A point on the screen inside a bar control.
    CPoint ControlPoint(CKitCommandBar* bar, UINT id, int fromRight = -1)
    {
        CRect r = bar->FindControl(id)->GetRect();
        bar->ClientToScreen(&r);
        return CPoint(fromRight >= 0 ? r.right - fromRight : r.left + 6, r.top + r.Height() / 2);
    }
    CKitTestApp app;
};

TEST_F(KitDesktop, AQuickClickOnASplitArrowOpensTheFlyOutAndEscapeClosesIt)
{
    Frame()->toolsBar->SetVisible(TRUE);
    VsTestPumpMessages(200);
    Frame()->commandsRun.clear();
    VsXTestClick(ControlPoint(Frame()->toolsBar, 32808, 4));
    ASSERT_TRUE(Within(2000, [] { return CKitCommandBar::IsPaletteOpen() != FALSE; }));
    EXPECT_TRUE(Frame()->commandsRun.empty());
    VsXTestKey(VK_ESCAPE);
    EXPECT_TRUE(Within(2000, [] { return !CKitCommandBar::IsPaletteOpen(); }));
    EXPECT_TRUE(Frame()->commandsRun.empty());

    // The button part runs the command, and a palette's button its own.
    VsXTestClick(ControlPoint(Frame()->toolsBar, 32808));
    EXPECT_EQ(Frame()->commandsRun, (std::vector<UINT>{32808}));
}

TEST_F(KitDesktop, AFlyOutAtTheRightEdgeOfTheScreenStaysOnIt)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    Frame()->MoveWindow(screenWidth - 700, 40, 700, 600);
    Frame()->toolsBar->SetVisible(TRUE);
    VsTestPumpMessages(300);
    ASSERT_GE(ScreenRectOf(Frame()->toolsBar).right, screenWidth - 40);
    VsXTestClick(ControlPoint(Frame()->toolsBar, 32771, 4));  // three columns wide
    ASSERT_TRUE(Within(2000, [] { return CKitCommandBar::IsPaletteOpen() != FALSE; }));
    const CRect palette = CKitCommandBar::GetOpenPaletteRect();
    EXPECT_GE(palette.left, 0);
    EXPECT_LE(palette.right, screenWidth);
    EXPECT_GT(palette.Width(), 3 * 20);
    VsXTestKey(VK_ESCAPE);
    EXPECT_TRUE(Within(2000, [] { return !CKitCommandBar::IsPaletteOpen(); }));
}

TEST_F(KitDesktop, AFlyOutTakesTheKeysAndAClickOutsideClosesItChoosingNothing)
{
    Frame()->toolsBar->SetVisible(TRUE);
    VsTestPumpMessages(200);
    Frame()->commandsRun.clear();
    // Fly-out 373 holds 32808, 32809 and 32810; the keys start on the first.
    VsXTestClick(ControlPoint(Frame()->toolsBar, 32808, 4));
    ASSERT_TRUE(Within(2000, [] { return CKitCommandBar::IsPaletteOpen() != FALSE; }));
    VsXTestKey(VK_TAB);
    VsXTestKey(VK_SPACE);
    ASSERT_TRUE(Within(2000, [&] { return !Frame()->commandsRun.empty(); }));
    EXPECT_EQ(Frame()->commandsRun, (std::vector<UINT>{32809}));
    EXPECT_TRUE(Within(2000, [] { return !CKitCommandBar::IsPaletteOpen(); }));

    // A click on the frame beside it closes it, and nothing runs.
    Frame()->commandsRun.clear();
    VsXTestClick(ControlPoint(Frame()->toolsBar, 32808, 4));
    ASSERT_TRUE(Within(2000, [] { return CKitCommandBar::IsPaletteOpen() != FALSE; }));
    const CRect palette = CKitCommandBar::GetOpenPaletteRect();
    const CRect frame = ScreenRectOf(Frame());
    VsXTestClick(CPoint(std::max(palette.right, frame.left + frame.Width() / 2) + 40, frame.top + frame.Height() * 2 / 3));
    EXPECT_TRUE(Within(2000, [] { return !CKitCommandBar::IsPaletteOpen(); }));
    VsTestPumpMessages(200);
    EXPECT_TRUE(Frame()->commandsRun.empty());
    // It opens again at once.
    VsXTestClick(ControlPoint(Frame()->toolsBar, 32808, 4));
    ASSERT_TRUE(Within(2000, [] { return CKitCommandBar::IsPaletteOpen() != FALSE; }));
    VsXTestKey(VK_ESCAPE);
    EXPECT_TRUE(Within(2000, [] { return !CKitCommandBar::IsPaletteOpen(); }));
    EXPECT_TRUE(Frame()->commandsRun.empty());
}

TEST_F(KitDesktop, AToolBarDraggedOffFloatsAndDocksBack)
{
    CKitCommandBar* bar = Frame()->standardBar;
    const CRect docked = ScreenRectOf(bar);
    const CRect frame = ScreenRectOf(Frame());
    // The grip at the bar's start, dragged into the documents' area.
    const CPoint grip(docked.left + 6, docked.top + docked.Height() / 2);
    VsXTestDrag(grip, CPoint(frame.left + frame.Width() / 2, frame.top + frame.Height() / 2));
    ASSERT_TRUE(Within(2000, [&] { return bar->IsFloating() != FALSE; }));
    EXPECT_TRUE(bar->IsBarVisible());

    const CRect floating = ScreenRectOf(bar);
    VsXTestDrag(CPoint(floating.left + 6, floating.top + floating.Height() / 2),
                CPoint(docked.left + 20, docked.top + docked.Height() / 2), 20);

    ASSERT_TRUE(Within(2000, [&] { return !bar->IsFloating(); }));
    const CRect back = ScreenRectOf(bar);
    EXPECT_LT(back.top, frame.top + frame.Height() / 4);
}

TEST_F(KitDesktop, APaneDraggedToTheOtherSideDocksThereAndTheLayoutSurvivesARestart)
{
    CKitPaneManager& panes = Frame()->paneManager;
    CKitPane* options = panes.FindPane(33068);
    ASSERT_EQ(options->GetDirection(), kitPaneDockLeft);
    const CRect pane = ScreenRectOf(options);
    const CRect frame = ScreenRectOf(Frame());
    // By its caption to the frame's right edge.
    VsXTestDrag(CPoint(pane.left + 30, pane.top + 8), CPoint(frame.right - 12, frame.top + frame.Height() / 2), 20);
    ASSERT_TRUE(Within(2000, [&] {
        const CRect now = ScreenRectOf(options);
        return !options->IsFloating() && now.left > frame.left + frame.Width() / 2;
    }));
    const CString layout = panes.SaveLayoutString();
    // A new frame, made the way the program makes it, takes the stored arrangement.
    app.Main()->DestroyWindow();
    VsTestPumpMessages(100);
    CKitTestApp again;
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(Within(3000, [&] { return again.Main()->IsPainted() != FALSE; }));
    CKitPaneManager& restarted = again.Main()->paneManager;
    ASSERT_TRUE(restarted.LoadLayoutString(layout));
    VsTestPumpMessages(200);
    EXPECT_EQ(restarted.FindPane(33068)->GetDirection(), kitPaneDockRight);
    const CRect moved = ScreenRectOf(restarted.FindPane(33068));
    const CRect newFrame = ScreenRectOf(again.Main());
    EXPECT_GT(moved.left, newFrame.left + newFrame.Width() / 2);
    again.Main()->DestroyWindow();
}

TEST_F(KitDesktop, AnAutoHiddenPaneSlidesInOnHoverAndBackWhenLeft)
{
    CKitPaneManager& panes = Frame()->paneManager;
    panes.SetAutoHide(33068, TRUE);
    VsTestPumpMessages(200);
    ASSERT_TRUE(panes.IsPaneHidden(33068));
    CControlBar* strip = panes.GetAutoHideStrip(kitPaneDockLeft);
    ASSERT_NE(strip, nullptr);
    CRect tab = panes.GetAutoHideTabRect(33068);
    // The whole caption fits its tab.
    EXPECT_GT(tab.Height(), static_cast<int>(KitTextExtent(u"Options").cx));
    strip->ClientToScreen(&tab);
    VsXTestMovePointer(tab.CenterPoint());
    ASSERT_TRUE(Within(2000, [&] { return !panes.IsPaneHidden(33068); }));
    EXPECT_TRUE(panes.FindPane(33068)->IsWindowVisible());

    // Off the pane and its tab, into the documents' area: it slides back.
    const CRect frame = ScreenRectOf(Frame());
    VsXTestMovePointer(CPoint(frame.left + frame.Width() * 3 / 4, frame.top + frame.Height() / 2));
    EXPECT_TRUE(Within(3000, [&] { return panes.IsPaneHidden(33068) != FALSE; }));
}

TEST_F(KitDesktop, ARestoredDocumentWindowHasACaptionAndMovesWhenItIsDragged)
{
    auto* document = new CMDIChildWnd;
    ASSERT_TRUE(document->Create(nullptr, u"Drawing", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                 Frame()));
    Frame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    VsTestPumpMessages(300);
    CRect window = ScreenRectOf(document);
    CRect client;
    document->GetClientRect(&client);
    document->ClientToScreen(&client);
    // A caption above the client area, inside the window.
    const int caption = client.top - window.top;
    ASSERT_GT(caption, 10);
    // The tabs sit directly above the documents' area, below every bar.
    ASSERT_TRUE(Frame()->tabClient.IsWindowVisible());
    CRect tabs = ScreenRectOf(&Frame()->tabClient);
    EXPECT_LE(tabs.bottom, window.top);
    EXPECT_GT(tabs.top, ScreenRectOf(Frame()->standardBar).top);

    VsXTestDrag(CPoint(window.left + 40, window.top + caption / 2), CPoint(window.left + 120, window.top + caption / 2 + 60));
    EXPECT_TRUE(Within(2000, [&] {
        const CRect moved = ScreenRectOf(document);
        return moved.left == window.left + 80 && moved.top == window.top + 60;
    }));

    // Maximised it fills the documents' area without a caption of its own
    // (its buttons go to the menu bar's right).
    document->MDIMaximize();
    Frame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    EXPECT_TRUE(Within(2000, [&] {
        CRect inside;
        document->GetClientRect(&inside);
        document->ClientToScreen(&inside);
        return inside.top - ScreenRectOf(document).top < 6 && inside.top >= ScreenRectOf(&Frame()->tabClient).bottom;
    }));
    document->DestroyWindow();
}

TEST_F(KitDesktop, TheColourPopupClosesOnEscapeAndOnAClickOutsideWithoutChoosing)
{
    CKitColorPicker picker;
    ASSERT_TRUE(picker.Create(nullptr, u"Color", WS_CHILD | WS_VISIBLE, CRect(5, 5, 60, 28), &Frame()->statusBar, 1048));
    picker.SetColor(RGB(200, 100, 50));
    VsTestPumpMessages(100);
    const CRect frame = ScreenRectOf(Frame());
    for (const bool byKey : {true, false}) {
        picker.ShowPopup();
        ASSERT_TRUE(Within(2000, [] { return CKitColorPopup::GetOpenPopup() != nullptr; }));
        CRect popup = ScreenRectOf(CKitColorPopup::GetOpenPopup());
        EXPECT_GE(popup.top, 0);
        EXPECT_LE(popup.bottom, GetSystemMetrics(SM_CYSCREEN));
        if (byKey)
            VsXTestKey(VK_ESCAPE);
        else
            VsXTestClick(CPoint(frame.left + frame.Width() * 3 / 4, frame.top + frame.Height() / 2));
        EXPECT_TRUE(Within(2000, [] { return CKitColorPopup::GetOpenPopup() == nullptr; })) << byKey;
        EXPECT_EQ(picker.GetColor(), RGB(200, 100, 50));
    }
}

TEST_F(KitDesktop, AltFOpensFileRightMovesToTheNextMenuAndF10OpensTheFirst)
{
    const CRect frame = ScreenRectOf(Frame());
    VsXTestMovePointer(CPoint(frame.left + frame.Width() / 2, frame.top + frame.Height() / 2));
    VsXTestKey('F', kXTestAlt);
    ASSERT_TRUE(Within(2000, [&] { return Bars()->GetOpenMenuIndex() == 0; }));
    VsXTestKey(VK_RIGHT);
    EXPECT_TRUE(Within(2000, [&] { return Bars()->GetOpenMenuIndex() == 1; }));
    VsXTestKey(VK_ESCAPE);
    VsXTestKey(VK_ESCAPE);
    EXPECT_TRUE(Within(2000, [&] { return Bars()->GetOpenMenuIndex() == -1; }));

    // F10 opens the first menu too.
    VsXTestKey(VK_F10);
    EXPECT_TRUE(Within(2000, [&] { return Bars()->GetOpenMenuIndex() == 0; }));
    VsXTestKey(VK_ESCAPE);
    VsXTestKey(VK_ESCAPE);
}

// Where a bar's commands go when it stands outside the main window.
class CCommandLogWnd : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

// A bar in a pane, narrowed: what does not fit goes in order behind its
// extension button, a label always with the button after it, and the
// extension's menu runs what it hides.
TEST_F(KitDesktop, ANarrowPaneBarsLabelGoesBehindTheExtensionWithItsButton)
{
    CCommandLogWnd pane;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, u"Pane", WS_POPUP | WS_VISIBLE, 200, 200, 600, 120, Frame()->GetSafeHwnd(),
                              nullptr));
    CKitCommandBar bar;
    ASSERT_TRUE(bar.CreateBar(&pane, 128, WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(bar.LoadToolBar(128));  // 33002, 33003, |, 33084, 33001
    bar.SetOwner(&pane);
    bar.AddControl(kitControlLabel, 0, u"Tools:", bar.ButtonToIndex(0));
    bar.AddControl(kitControlLabel, 0, u"    Zoom:", bar.ButtonToIndex(2));
    ASSERT_TRUE(Within(3000, [&] { return VsXTestIsMapped(VsXTestWindowOf(pane.GetSafeHwnd())); }));
    const int height = bar.CalcDynamicLayout(600, LM_HORZ | LM_HORZDOCK | LM_COMMIT).cy;
    RECT extension{};
    int zoomLeftAt = 0;
    for (int width = 600; width >= 40; width -= 4) {
        bar.MoveWindow(0, 0, width, height);
        VsTestPumpMessages();
        SCOPED_TRACE(width);
        bool behind = false;
        for (int i = 0; i < bar.GetControlCount(); ++i) {
            const CKitControl* c = bar.GetControl(i);
            // In order: once one is behind the extension, all after it are.
            EXPECT_TRUE(!behind || c->IsOverflowed()) << i;
            behind = behind || c->IsOverflowed();
            if (c->GetType() == kitControlLabel && i + 1 < bar.GetControlCount()) {
                EXPECT_EQ(c->IsOverflowed(), bar.GetControl(i + 1)->IsOverflowed()) << i;
            }
        }
        EXPECT_EQ(VsTestShownWidgetRect(bar.GetSafeHwnd(), "kit_bar_extension", extension), behind);
        EXPECT_FALSE(VsTestShownWidgetRect(bar.GetSafeHwnd(), "qt_toolbar_ext_button", extension));
        if (!zoomLeftAt && bar.GetControl(3)->IsOverflowed() && !bar.GetControl(2)->IsOverflowed())
            zoomLeftAt = width;
    }
    EXPECT_EQ(bar.GetControl(3)->GetCaption(), u"    Zoom:");
    ASSERT_GT(zoomLeftAt, 0) << "the Zoom label never went behind the extension";

    // At that width the extension's menu heads the hidden buttons with the
    // label; the keys pass over it to the first button.
    bar.MoveWindow(0, 0, zoomLeftAt, height);
    VsTestPumpMessages(100);
    ASSERT_TRUE(VsTestShownWidgetRect(bar.GetSafeHwnd(), "kit_bar_extension", extension));
    VsXTestClick(CPoint((extension.left + extension.right) / 2, (extension.top + extension.bottom) / 2));
    VsTestPumpMessages(300);
    VsXTestKey(VK_DOWN);
    VsXTestKey(VK_RETURN);
    EXPECT_TRUE(Within(2000, [&] { return !pane.commands.empty(); }));
    EXPECT_EQ(pane.commands, (std::vector<UINT>{33084}));
    pane.DestroyWindow();
}

}  // namespace kit_desktop_test
