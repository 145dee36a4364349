#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

namespace dialog_focus_shown_test {

constexpr int kRemember = 1001;

// Opens the dialog of the template, active and placed on the screen.
bool Open(CDialog& dialog, const VsDialogTemplate& t)
{
    return dialog.CreateIndirect(&t, nullptr) && VsXTestWaitActive(VsXTestWindowOf(dialog.GetSafeHwnd())) &&
           VsXTestWaitPlaced(dialog.GetSafeHwnd());
}

// The screen pixels of the dialog's control.
std::vector<DWORD> Pixels(CDialog& dialog, int id)
{
    VsXTestWaitUntil([] { return false; }, 300);
    RECT r{};
    std::vector<DWORD> pixels;
    if (CWnd* control = dialog.GetDlgItem(id); control && VsXTestScreenRect(control->GetSafeHwnd(), r))
        VsXTestGrabScreen(r, pixels);
    return pixels;
}

// Tab in a dialog moves the keyboard to the next control and the control
// shows it, as the desktop's style shows focus once keys are used: the pixels
// around a check box differ between before and after Tab reaches it.
TEST(DialogFocusShown, TabShowsTheFocusOnTheControlItReaches)
{
    ASSERT_TRUE(VsXTestAvailable());
    static const VsDialogTemplate t{0,
                                    VS_DIALOG_STYLE | DS_CENTER | WS_VISIBLE,
                                    0,
                                    0,
                                    0,
                                    200,
                                    90,
                                    u"Focus shown",
                                    nullptr,
                                    0,
                                    {VsDefPushButton(u"OK", IDOK, 90, 69, 50, 14),
                                     VsCheckBox(u"&Remember the choice", kRemember, 10, 10, 120, 12, WS_TABSTOP),
                                     VsPushButton(u"Cancel", IDCANCEL, 143, 69, 50, 14)}};
    CDialog dialog(&t);
    ASSERT_TRUE(Open(dialog, t));
    CWnd* box = dialog.GetDlgItem(kRemember);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(::GetFocus(), dialog.GetDlgItem(IDOK)->GetSafeHwnd());

    const std::vector<DWORD> before = Pixels(dialog, kRemember);
    ASSERT_TRUE(VsXTestKey(VK_TAB));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return ::GetFocus() == box->GetSafeHwnd(); }));
    const std::vector<DWORD> after = Pixels(dialog, kRemember);
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before, after) << "the check box looks the same with the keyboard on it";
    dialog.DestroyWindow();
}

// A label's marked character is shown as the desktop's style shows access
// keys (underlined: the marked label differs from its twin that shows no
// marks), and Alt with it moves the keyboard to the field the label names. A
// check box the template gave no mark gets a free letter of its caption.
TEST(DialogFocusShown, AccessKeysAreShownAndReachTheirControls)
{
    ASSERT_TRUE(VsXTestAvailable());
    constexpr int kMarked = 1002, kPlain = 1003, kName = 1004, kOther = 1005, kKeep = 1006;
    static const VsDialogTemplate t{
        0,
        VS_DIALOG_STYLE | DS_CENTER | WS_VISIBLE,
        0,
        0,
        0,
        200,
        90,
        u"Access keys",
        nullptr,
        0,
        {VsLText(u"&Name", kMarked, 10, 10, 40, 10), VsEditText(kName, 60, 8, 80, 13, WS_TABSTOP),
         VsLText(u"Name", kPlain, 10, 30, 40, 10, SS_NOPREFIX), VsEditText(kOther, 60, 28, 80, 13, WS_TABSTOP),
         VsCheckBox(u"Keep", kKeep, 10, 48, 60, 12, WS_TABSTOP), VsDefPushButton(u"OK", IDOK, 90, 69, 50, 14)}};
    CDialog dialog(&t);
    ASSERT_TRUE(Open(dialog, t));
    dialog.GetDlgItem(kOther)->SetFocus();
    const std::vector<DWORD> marked = Pixels(dialog, kMarked), plain = Pixels(dialog, kPlain);
    ASSERT_FALSE(marked.empty());
    EXPECT_NE(marked, plain) << "the access key is not shown";
    CString shown;
    dialog.GetDlgItem(kMarked)->GetWindowText(shown);
    EXPECT_EQ(shown.ToUtf8(), "&Name") << "the label's text is the program's own";

    ASSERT_TRUE(VsXTestKey('N', kXTestAlt));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return ::GetFocus() == dialog.GetDlgItem(kName)->GetSafeHwnd(); }))
        << "Alt+N did not reach the Name field";
    // "Keep" takes its first letter, free in this dialog.
    ASSERT_TRUE(VsXTestKey('K', kXTestAlt));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return dialog.IsDlgButtonChecked(kKeep) == BST_CHECKED; }))
        << "Alt+K did not tick Keep";
    CString caption;
    dialog.GetDlgItem(kKeep)->GetWindowText(caption);
    EXPECT_EQ(caption.ToUtf8(), "Keep") << "the mark is shown only";
    dialog.DestroyWindow();
}

// A group box's title gets a free letter too, shown only, and Alt with it
// moves the keyboard to the group's first control.
TEST(DialogFocusShown, GroupTitlesHaveAccessKeysThatReachTheirFirstControl)
{
    ASSERT_TRUE(VsXTestAvailable());
    constexpr int kSize = 1002, kWidth = 1003, kColour = 1004, kRed = 1005, kOutside = 1006;
    static const VsDialogTemplate t{
        0,
        VS_DIALOG_STYLE | DS_CENTER | WS_VISIBLE,
        0,
        0,
        0,
        200,
        110,
        u"Group keys",
        nullptr,
        0,
        {VsEditText(kOutside, 10, 8, 80, 13, WS_TABSTOP), VsGroupBox(u"Size", kSize, 6, 26, 90, 30),
         VsEditText(kWidth, 12, 38, 70, 13, WS_TABSTOP), VsGroupBox(u"Colour", kColour, 104, 26, 90, 30),
         VsCheckBox(u"Red", kRed, 110, 38, 60, 12, WS_TABSTOP), VsDefPushButton(u"OK", IDOK, 140, 89, 50, 14)}};
    CDialog dialog(&t);
    ASSERT_TRUE(Open(dialog, t));
    dialog.GetDlgItem(kOutside)->SetFocus();
    ASSERT_TRUE(VsXTestWaitUntil([&] { return ::GetFocus() == dialog.GetDlgItem(kOutside)->GetSafeHwnd(); }));

    ASSERT_TRUE(VsXTestKey('S', kXTestAlt));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return ::GetFocus() == dialog.GetDlgItem(kWidth)->GetSafeHwnd(); }))
        << "Alt+S did not reach the Size group's field";
    ASSERT_TRUE(VsXTestKey('C', kXTestAlt));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return ::GetFocus() == dialog.GetDlgItem(kRed)->GetSafeHwnd(); }))
        << "Alt+C did not reach the Colour group's check box";
    EXPECT_EQ(dialog.IsDlgButtonChecked(kRed), BST_UNCHECKED) << "the key moves the keyboard, it presses nothing";
    CString title;
    dialog.GetDlgItem(kSize)->GetWindowText(title);
    EXPECT_EQ(title.ToUtf8(), "Size") << "the mark is shown only";
    dialog.DestroyWindow();
}

}  // namespace dialog_focus_shown_test
