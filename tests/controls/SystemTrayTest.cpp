// The tray icon through the desktop's own delivery of clicks on it.
#include "controls/SystemTray.h"

#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

namespace system_tray_test {

// Checks how clicks on the tray icon turn into commands of the main window. CTrayIcons is told to
// assume that a tray exists, and its Deliver plays a click to the icon's window. That leads to the
// menu, answered by a hook in place of a user, or straight to the menu's default command; the main
// window records the commands it gets. The assumed tray, the menu hook and the application's main
// window are shared state, which the fixture sets up and clears around each test.
constexpr UINT kMenu = 136;
constexpr UINT kCallback = WM_USER + 77;

// The main window: records the commands and the menus it was shown.
class MainWindow : public CFrameWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        // TRUE marks the command as handled, so it is not passed on.
        return TRUE;
    }
};

class SystemTray : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::vector<VsMenuItemTemplate> items = {VsPopupMenu(
            u"Tray", {VsMenuItem(u"&Show", 32783), VsMenuSeparator(), VsMenuItem(u"Region", 32875),
                      VsMenuSeparator(), VsMenuItem(u"E&xit", 32781)})};
        VsRegisterMenu({kMenu, items});
        // Must come before an icon is created, because Create adds the icon at once just when
        // there is a tray.
        CTrayIcons::AssumeTrayForTests(true);
        app.m_pMainWnd = &main;
        ASSERT_TRUE(main.Create(nullptr, u"main"));
    }
    void TearDown() override
    {
        // The hook refers to locals of a test body that has already ended, so it must not stay
        // behind for a later menu.
        VsSetPopupMenuHook(nullptr);
        // The main window is destroyed before the application object, which must not keep pointing
        // to it.
        app.m_pMainWnd = nullptr;
        CTrayIcons::ResetForTests();
    }
    CWinApp app{u"tray test"};
    MainWindow main;
};

TEST_F(SystemTray, ClicksOnTheIconBecomeCommandsOfTheMainWindow)
{
    CSystemTray tray;
    ASSERT_TRUE(tray.Create(nullptr, kCallback, u"Vistrel ZEN", nullptr, kMenu));
    ASSERT_TRUE(tray.m_bAdded);
    EXPECT_EQ(tray.m_nid.hWnd, tray.m_hWnd);

    UINT defaultShown = 0;
    VsSetPopupMenuHook([&](const VsPopupMenuRequest& request) -> UINT {
        EXPECT_EQ(request.owner, main.m_hWnd);
        // FALSE asks for the entry's command id, not its position.
        defaultShown = ::GetMenuDefaultItem(request.menu, FALSE, 0);
        // Stands for the user's choice of the entry with this id.
        return 32875;
    });
    using Action = CTrayIcons::Action;
    struct Row {
        // As the desktop reports them: a double click comes after the click it began with.
        std::vector<Action> actions;
        std::vector<UINT> commands;
    };
    // A context click gives the entry chosen in the menu, a click the default entry. A double
    // click gives the default twice, as its first click has already sent it; a middle click sends
    // nothing.
    for (const Row& row : {Row{{Action::ContextClick}, {32875}}, Row{{Action::Click}, {32783}},
                           Row{{Action::Click, Action::DoubleClick}, {32783, 32783}},
                           Row{{Action::MiddleClick}, {}}}) {
        main.commands.clear();
        for (const Action action : row.actions)
            ASSERT_TRUE(CTrayIcons::Deliver(tray.m_hWnd, kMenu, action));
        VsTestPumpMessages(20);
        EXPECT_EQ(main.commands, row.commands) << static_cast<int>(row.actions.back());
    }
    // The menu's first entry is its default, shown in bold.
    EXPECT_EQ(defaultShown, 32783u);
}

TEST_F(SystemTray, AnotherIconsMessageAndAMissingMenuDoNothing)
{
    CSystemTray tray;
    ASSERT_TRUE(tray.Create(nullptr, kCallback, u"Vistrel ZEN", nullptr, kMenu));
    // The callback gets the icon's id and the mouse message; an id one higher belongs to another
    // icon.
    EXPECT_EQ(tray.SendMessage(kCallback, kMenu + 1, WM_LBUTTONDOWN), 0);
    CSystemTray orphan;
    // No menu is registered under 9999, yet the icon is created; the lack shows when the menu is
    // wanted.
    ASSERT_TRUE(orphan.Create(nullptr, kCallback, u"Other", nullptr, 9999));
    EXPECT_EQ(orphan.SendMessage(kCallback, 9999, WM_RBUTTONUP), 0);
    EXPECT_EQ(orphan.SendMessage(kCallback, 9999, WM_MOUSEMOVE), 1);
    VsTestPumpMessages(20);
    EXPECT_TRUE(main.commands.empty());
}

TEST_F(SystemTray, WithoutATrayTheIconIsAddedWhenOneAppearsAndATooLongTipIsCut)
{
    // Takes back what SetUp assumed, so that Create finds no tray.
    CTrayIcons::AssumeTrayForTests(false);
    CSystemTray tray;
    const CString tip(u'x', 200);
    ASSERT_TRUE(tray.Create(nullptr, kCallback, tip.GetString(), nullptr, kMenu));
    EXPECT_FALSE(tray.m_bAdded);
    // The tip's field holds 128 characters with the closing zero, so 127 of the 200 remain.
    EXPECT_EQ(CString(tray.m_nid.szTip).GetLength(), 127);
    // Create succeeded without an icon, and adding it can be tried again: it fails while there is
    // no tray and works once there is one.
    EXPECT_FALSE(tray.AddIcon());
    CTrayIcons::AssumeTrayForTests(true);
    EXPECT_TRUE(tray.AddIcon());
    EXPECT_TRUE(CTrayIcons::Deliver(tray.m_hWnd, kMenu, CTrayIcons::Action::Click));
}

}  // namespace system_tray_test
