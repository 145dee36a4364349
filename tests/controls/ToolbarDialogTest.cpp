// A dialog with a tool bar: the room it makes for the bar, the tooltips of
// the command strings, and the buttons following the dialog's update
// handlers while it runs modally.
#include "controls/ToolbarDialog.h"

#include "DialogDriving.h"

#include <gtest/gtest.h>

namespace toolbar_dialog_test {

constexpr UINT kToolBar = 9413;
// The three commands cover the three kinds of string: one with a line break, one without, and none
// registered at all.
constexpr UINT kCmdTip = 39001, kCmdNoBreak = 39002, kCmdNoString = 39003;
constexpr int kLabel = 1001, kEdit = 1002;

// The template is built once and lives until the program ends, so the pointer that each TestDialog
// hands to its base stays valid.
const VsDialogTemplate& TestTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{9457, VS_DIALOG_STYLE, 0, 0, 0, 160, 80, u"Tool Bar", nullptr, 0, {}};
        d.items = {VsLText(u"Amount:", kLabel, 7, 9, 40, 8), VsEditText(kEdit, 50, 7, 60, 13, WS_TABSTOP),
                   VsDefPushButton(u"OK", IDOK, 50, 59, 50, 14)};
        return d;
    }();
    return t;
}

void RegisterResources()
{
    // 19-pixel pictures make 26-pixel buttons and, with the borders, a 30-pixel bar.
    VsToolBarResource bar;
    bar.width = 16;
    bar.height = 19;
    // The separator takes an index of its own: kCmdTip is item 0, kCmdNoBreak item 2 and
    // kCmdNoString item 3. The calls by index below depend on this order.
    bar.items = {kCmdTip, ID_SEPARATOR, kCmdNoBreak, kCmdNoString};
    VsRegisterToolBar(kToolBar, bar);
    VsRegisterString(kCmdTip, u"Pushes the pixels\nPush");
    VsRegisterString(kCmdNoBreak, u"Only a prompt");
}

class TestDialog : public CToolbarDialog {
public:
    explicit TestDialog(DWORD placement) : CToolbarDialog(&TestTemplate(), nullptr, kToolBar, placement)
    {
        // The base constructor has already run at this point, so it can take no more than the
        // bar's number. The bar and strings are in place for the dialog's creation, which comes
        // later.
        RegisterResources();
    }
    std::vector<WPARAM> toolbarCommands;
    int handled = 0;
    bool pushEnabled = true;
    int kicks = 0;
    // The enabled and checked states of the first and third button after each idle update.
    std::vector<std::pair<BOOL, BOOL>> seen;
    bool endAfterKicks = false;

    // Records the command and returns the base's answer unchanged, so that watching the hook does
    // not alter the command's way to its handler.
    BOOL OnToolbarCommand(WPARAM wParam, LPARAM lParam) override
    {
        toolbarCommands.push_back(wParam);
        return CToolbarDialog::OnToolbarCommand(wParam, lParam);
    }

protected:
    afx_msg void OnPush() { ++handled; }
    afx_msg void OnUpdatePush(CCmdUI* ui) { ui->Enable(pushEnabled); }
    // The opposite answer from the same flag: true gives an enabled first button and an unchecked
    // third, false a disabled first and a checked third.
    afx_msg void OnUpdateNoBreak(CCmdUI* ui) { ui->SetCheck(pushEnabled ? 0 : 1); }
    afx_msg LRESULT OnIdle(WPARAM wParam, LPARAM lParam)
    {
        // The base runs first because it brings the buttons up to date; reading them before it
        // would record the states of the previous round.
        const LRESULT result = CToolbarDialog::OnKickIdle(wParam, lParam);
        // The other tests leave the flag off, so their dialogs are neither recorded nor ended from
        // here.
        if (!endAfterKicks)
            return result;
        CSmartToolbar* bar = GetToolbar();
        seen.emplace_back(bar->IsButtonEnabled(0), bar->IsButtonChecked(2));
        // The handlers change their answer; the next idle time must show it.
        pushEnabled = !pushEnabled;
        // The second round ends the dialog. After the first, an empty message is posted to wake
        // the modal loop, which could otherwise wait for input and never go idle again.
        if (++kicks == 2)
            EndDialog(IDOK);
        else
            PostMessage(WM_NULL);
        return result;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CToolbarDialog)
    ON_COMMAND(kCmdTip, &TestDialog::OnPush)
    ON_UPDATE_COMMAND_UI(kCmdTip, &TestDialog::OnUpdatePush)
    ON_UPDATE_COMMAND_UI(kCmdNoBreak, &TestDialog::OnUpdateNoBreak)
    ON_MESSAGE(WM_KICKIDLE, &TestDialog::OnIdle)
END_MESSAGE_MAP()

struct Placed {
    CRect label, edit, window;
    bool barVisible = false;
    int barHeight = 0;
};

Placed PlacedIn(CDialog& d)
{
    Placed p;
    d.GetDlgItem(kLabel)->GetWindowRect(&p.label);
    d.GetDlgItem(kEdit)->GetWindowRect(&p.edit);
    // The controls are converted to client coordinates so that the dialog's place on the screen
    // drops out of the comparison. The window's rectangle stays in screen coordinates; only its
    // size is compared.
    d.ScreenToClient(&p.label);
    d.ScreenToClient(&p.edit);
    d.GetWindowRect(&p.window);
    // Valid only because each caller passes a TestDialog.
    auto& dialog = static_cast<TestDialog&>(d);
    p.barVisible = dialog.GetToolbar()->IsVisible() != FALSE;
    CRect bar;
    dialog.GetToolbar()->GetWindowRect(&bar);
    p.barHeight = bar.Height();
    return p;
}

TEST(ToolbarDialog, ATopBarMakesRoomOnceAndPlacementZeroNone)
{
    TestDialog plain(0), topped(1);
    Placed without, with, again;
    RunWith(plain, [&](CDialog& d) {
        without = PlacedIn(d);
        d.EndDialog(IDCANCEL);
    });
    RunWith(topped, [&](CDialog& d) {
        with = PlacedIn(d);
        // Sets the position the bar already has. Room must not be made a second time, which would
        // put the controls 60 pixels down instead of 30.
        topped.SetToolbarPosition(1);
        again = PlacedIn(d);
        d.EndDialog(IDCANCEL);
    });
    EXPECT_FALSE(without.barVisible);
    ASSERT_TRUE(with.barVisible);
    EXPECT_EQ(with.barHeight, 30);
    // The expected place is worked out from the dialog without a bar: the same rectangle, lower by
    // the bar's 30 pixels.
    CRect movedLabel = without.label;
    movedLabel.OffsetRect(0, 30);
    EXPECT_EQ(with.label, movedLabel);
    EXPECT_EQ(with.edit.top, without.edit.top + 30);
    EXPECT_EQ(with.window.Height(), without.window.Height() + 30);
    EXPECT_EQ(with.window.Width(), without.window.Width());
    EXPECT_EQ(again.label, with.label);
    EXPECT_EQ(again.window.Size(), with.window.Size());
    EXPECT_EQ(topped.GetControlOffset(), CPoint(0, 30));
    EXPECT_EQ(topped.GetExtraSize(), CSize(0, 30));
}

TEST(ToolbarDialog, TooltipsAreTheTextAfterTheLineBreakOfTheCommandString)
{
    struct Case {
        UINT id;
        const char16_t* tip;
    };
    // Without a line break the tip is empty; without a string there is none.
    const Case cases[] = {{kCmdTip, u"Push"}, {kCmdNoBreak, u""}, {kCmdNoString, u""}};
    TestDialog dialog(1);
    RunWith(dialog, [&](CDialog& d) {
        for (const Case& c : cases) {
            TOOLTIPTEXTW wide{};
            // The header is filled as the tool bar would fill it, so the request can be sent
            // straight to the dialog without hovering over a button.
            wide.hdr = {dialog.GetToolbar()->m_hWnd, c.id, TTN_NEEDTEXTW};
            d.SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&wide));
            EXPECT_EQ(CString(wide.szText), CString(c.tip)) << c.id;
            TOOLTIPTEXTA narrow{};
            narrow.hdr = {dialog.GetToolbar()->m_hWnd, c.id, TTN_NEEDTEXTA};
            d.SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&narrow));
            // The narrow answer is in Windows-1252 and is converted before it is compared with the
            // same expected text.
            EXPECT_EQ(CString::FromWindows1252(narrow.szText), CString(c.tip)) << c.id;
        }
        CString tip;
        // Both commands give an empty tip above. Only the return value tells a string without a
        // line break (true) from no string at all (false).
        EXPECT_TRUE(CToolbarDialog::ToolTipOfCommand(kCmdNoBreak, tip));
        EXPECT_FALSE(CToolbarDialog::ToolTipOfCommand(kCmdNoString, tip));
        EXPECT_EQ(dialog.GetToolbar()->GetButtonTip(0), CString(u"Push"));
        d.EndDialog(IDCANCEL);
    });
}

TEST(ToolbarDialog, AButtonReachesTheDialogsHookFirstAndThenItsCommandHandler)
{
    TestDialog dialog(1);
    RunWith(dialog, [&](CDialog& d) {
        CSmartToolbar* bar = dialog.GetToolbar();
        CRect button;
        bar->GetItemRect(0, &button);
        VsTestClick(bar->m_hWnd, button.CenterPoint());
        // The click's command has to be handled before EndDialog closes the dialog.
        VsTestPumpMessages();
        d.EndDialog(IDCANCEL);
    });
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(dialog.toolbarCommands.size(), 1u);
    EXPECT_EQ(LOWORD(dialog.toolbarCommands[0]), kCmdTip);
    EXPECT_EQ(dialog.handled, 1);
}

TEST(ToolbarDialog, TheButtonsFollowTheUpdateHandlersDuringTheModalLoop)
{
    TestDialog dialog(1);
    dialog.endAfterKicks = true;
    // The callback does nothing here; OnIdle ends the dialog with IDOK after its second round, and
    // that is the result returned.
    EXPECT_EQ(RunWith(dialog, [](CDialog&) {}), IDOK);
    ASSERT_EQ(dialog.seen.size(), 2u);
    // The flag starts true, giving enabled and unchecked. OnIdle then flips it, and the next round
    // must show disabled and checked.
    EXPECT_EQ(dialog.seen[0], std::make_pair(TRUE, FALSE));
    EXPECT_EQ(dialog.seen[1], std::make_pair(FALSE, TRUE));
}

}  // namespace toolbar_dialog_test
