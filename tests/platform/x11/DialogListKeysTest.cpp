/*
 * Sends keys to a dialog with a drop-down list and checks who gets them, by the list's selection
 * and by how often the dialog's OK and Cancel were called. The steps build on each other: the
 * entry taken by Enter in the first round is the one Esc must keep in the second, and the counts
 * run on to the end.
 */
#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

namespace dialog_list_keys_test {

constexpr int kKind = 1001;

// Counts OK and Cancel without calling the base class, so neither ends the dialog and one window
// serves the whole test.
class CListKeysDlg : public CDialog {
public:
    explicit CListKeysDlg(const VsDialogTemplate* t) : CDialog(t) {}
    int oks = 0;
    int cancels = 0;

protected:
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
};

// Enter and Esc in a dialog's open drop-down list belong to the list: Enter
// takes the entry under the keyboard and Esc closes the list, and neither
// presses the dialog's default or Cancel button.
TEST(DialogListKeys, EnterAndEscapeInAnOpenListActOnTheListNotTheDialog)
{
    ASSERT_TRUE(VsXTestAvailable());
    static const VsDialogTemplate t{0,   VS_DIALOG_STYLE | DS_CENTER | WS_VISIBLE, 0, 0, 0, 200, 90, u"List keys",
                                    nullptr, 0,
                                    {VsComboBox(kKind, 10, 10, 120, 80, CBS_DROPDOWNLIST | WS_TABSTOP,
                                                {u"None", u"Solid", u"Soft"}),
                                     VsDefPushButton(u"OK", IDOK, 90, 69, 50, 14),
                                     VsPushButton(u"Cancel", IDCANCEL, 143, 69, 50, 14)}};
    CListKeysDlg dialog(&t);
    ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr));
    const VsXWindow dialogX = VsXTestWindowOf(dialog.GetSafeHwnd());
    ASSERT_TRUE(VsXTestWaitActive(dialogX));
    ASSERT_TRUE(VsXTestWaitPlaced(dialog.GetSafeHwnd()));
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(kKind));
    combo->SetCurSel(0);
    combo->SetFocus();

    auto open = [&] {
        combo->ShowDropDown(TRUE);
        // The pointer grab is waited for too: a key sent before the open list has taken over input
        // could go to the dialog.
        return VsXTestWaitUntil([&] { return combo->GetDroppedState() && VsXTestPointerGrabbed(); });
    };
    auto closed = [&] { return VsXTestWaitUntil([&] { return !combo->GetDroppedState(); }); };

    ASSERT_TRUE(open());
    ASSERT_TRUE(VsXTestKey(VK_DOWN));
    ASSERT_TRUE(VsXTestKey(VK_RETURN));
    ASSERT_TRUE(closed());
    // Time for a stray OK to arrive; checked at once, the count could still be 0.
    VsXTestWaitUntil([] { return false; }, 200);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(dialog.oks, 0) << "Enter in the list pressed OK";

    ASSERT_TRUE(open());
    // Moves the keyboard on to entry 2, so that Esc has a change to drop; selection 1 then shows
    // that it was not taken.
    ASSERT_TRUE(VsXTestKey(VK_DOWN));
    ASSERT_TRUE(VsXTestKey(VK_ESCAPE));
    ASSERT_TRUE(closed());
    VsXTestWaitUntil([] { return false; }, 200);
    EXPECT_EQ(dialog.cancels, 0) << "Esc in the list pressed Cancel";
    EXPECT_EQ(combo->GetCurSel(), 1) << "Esc keeps the entry chosen before the list opened";

    // With the list closed the keys are the dialog's again.
    ASSERT_TRUE(VsXTestKey(VK_RETURN));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return dialog.oks == 1; }));
    ASSERT_TRUE(VsXTestKey(VK_ESCAPE));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return dialog.cancels == 1; }));
    dialog.DestroyWindow();
}

}  // namespace dialog_list_keys_test
