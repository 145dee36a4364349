/*
 * Runs the customize dialog and checks that what the user changes there arrives in the command
 * bars. A dialog hook plays the user while DoModal is running: it selects commands, types a key,
 * assigns and removes shortcuts, then ends the dialog. Afterwards the test asks the bars for
 * shortcuts, tip texts and menu captions, which must all reflect the same edits.
 */
#include "KitFrameFixture.h"

#include <gtest/gtest.h>

namespace kit_customize_test {

class KitCustomize : public KitFrameTestBase {
protected:
    void TearDown() override
    {
        // The hook refers to local variables of the test, so it goes before the base class takes
        // its own hook down.
        VsSetDialogHook(nullptr);
        KitFrameTestBase::TearDown();
    }
};

TEST_F(KitCustomize, TheKeyboardPartAssignsAndRemovesShortcutsOfTheMenusCommands)
{
    CKitCommandBars* bars = app.Main()->GetCommandBars();
    CKitCustomizeDialog dialog(bars, app.Main());
    // The menu's commands with their paths, the pop-up bar's commands included.
    const auto& commands = dialog.GetCommands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0].caption, u"File | New");
    auto zoomOut = std::find_if(commands.begin(), commands.end(), [](const auto& c) { return c.id == 33003; });
    ASSERT_NE(zoomOut, commands.end());
    EXPECT_EQ(zoomOut->caption, u"View | Zoom Out");
    // Used below as a list box selection, so the list must show the commands in the order of
    // GetCommands.
    const int zoomOutIndex = static_cast<int>(zoomOut - commands.begin());

    VsSetDialogHook([&](CDialog& running) {
        auto& d = static_cast<CKitCustomizeDialog&>(running);
        d.Commands().SetCurSel(zoomOutIndex);
        // SetCurSel sends no LBN_SELCHANGE, so the test sends it to make the key list follow the
        // selection.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KIT_COMMANDS, LBN_SELCHANGE), 0);
        EXPECT_EQ(d.Keys().GetCount(), 0);
        d.NewKey().SetFocus();
        // The final true holds Ctrl down, as the text shown next confirms.
        VsTestKey(d.NewKey().m_hWnd, 'K', false, true);
        VsTestPumpMessages();
        CString shown;
        d.NewKey().GetWindowText(shown);
        EXPECT_EQ(shown, u"Ctrl+K");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KIT_ASSIGN, BN_CLICKED), 0);
        ASSERT_EQ(d.Keys().GetCount(), 1);
        // Ctrl+L taken away from Lock.
        d.Commands().SetCurSel(0);
        // Finds Lock by the command ID stored with each entry, not by its position.
        for (int i = 0; i < d.Commands().GetCount(); ++i) {
            if (d.Commands().GetItemData(i) == 33001)
                d.Commands().SetCurSel(i);
        }
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KIT_COMMANDS, LBN_SELCHANGE), 0);
        ASSERT_EQ(d.Keys().GetCount(), 1);
        // Remove acts on the selected key, so one has to be selected first.
        d.Keys().SetCurSel(0);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KIT_REMOVE, BN_CLICKED), 0);
        EXPECT_EQ(d.Keys().GetCount(), 0);
        // Options: shortcut keys in tips.
        d.CheckDlgButton(IDC_KIT_TIPKEYS, BST_CHECKED);
        // Checking the box from code sends no notification either.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KIT_TIPKEYS, BN_CLICKED), 0);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(bars->GetShortcutsOf(33003), u"Ctrl+K");
    EXPECT_EQ(bars->GetShortcutsOf(33001), u"");
    EXPECT_TRUE(bars->GetShowShortcutsInTips());
    EXPECT_EQ(bars->GetTipText(33003), u"Zoom Out (Ctrl+K)");
    bars->SetShowTips(FALSE);
    EXPECT_EQ(bars->GetTipText(33003), u"");
    // Menus show the keys as the user left them; untouched commands keep the menu's text.
    const struct {
        UINT id;
        const char16_t* caption;
        const char16_t* shown;
    } menuItems[] = {
        {33003, u"Zoom &Out", u"Zoom &Out\tCtrl+K"},
        {33001, u"&Lock\tCtrl+L", u"&Lock"},
        {33002, u"&Next\tF6", u"&Next\tF6"},
        {0, u"&Nothing\tF9", u"&Nothing\tF9"},
    };
    for (const auto& item : menuItems)
        EXPECT_EQ(bars->MenuItemCaption(item.id, item.caption), item.shown) << item.id;
    // Ctrl+K was assigned before, yet the menu names the newly assigned key alone.
    bars->AssignShortcut(33003, FCONTROL | FSHIFT, 'J');
    EXPECT_EQ(bars->MenuItemCaption(33003, u"Zoom &Out"), u"Zoom &Out\tCtrl+Shift+J");
    // Undoes the removal as well: Lock shows Ctrl+L again.
    bars->ResetShortcuts();
    EXPECT_EQ(bars->MenuItemCaption(33001, u"&Lock\tCtrl+L"), u"&Lock\tCtrl+L");
}

}  // namespace kit_customize_test
