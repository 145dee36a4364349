// The Hot-Keys dialog on a Wayland desktop: its note says that the keys work
// only while a window of the program has the keyboard, and how to start from
// anywhere instead.

#include "controls/HotKeysDlg.h"
#include "platform/desktop/ScreenPortal.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

TEST(WaylandHotKeysNote, TheNoteSaysTheKeysNeedTheFocusAndHowToStartFromAnywhere)
{
    ASSERT_TRUE(CScreenPortal::IsWaylandSession()) << "run under tools/wayland-session.sh";
    CString note;
    const VsDialogHook previous = VsSetDialogHook([&](CDialog& d) {
        if (CWnd* text = d.GetDlgItem(CHotKeysDlg::IDC_KEYS_NOTE))
            text->GetWindowText(note);
        d.EndDialog(IDCANCEL);
    });
    CHotKeysDlg dialog;
    dialog.DoModal();
    VsSetDialogHook(previous);
    EXPECT_EQ(note.Find(u"On this Wayland desktop these keys work only while a Vistrel window has the focus"), 0)
        << note.ToUtf8();
    EXPECT_GE(note.Find(u"\"Vistrel NEW\""), 0);
}
