/*
 * Drives the modal CFBFDlg from inside: a hook called while DoModal runs reads the controls,
 * changes them and ends the dialog by a key or the Copy button. Fields set before DoModal must
 * appear in the controls, and afterwards the tests check which fields took the edits back. Return
 * and Copy store them, Escape does not.
 */
#include "animation/FBFDlg.h"
#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

namespace fbf_dlg_test {

CString ItemText(CWnd& dlg, int id)
{
    CString text;
    dlg.GetDlgItemText(id, text);
    return text;
}

// Puts the earlier hook back at the end of its scope, also when an assertion ends the test early.
// Nested scopes are undone in reverse order.
struct HookScope {
    explicit HookScope(VsDialogHook hook) : saved(VsSetDialogHook(std::move(hook))) {}
    ~HookScope() { VsSetDialogHook(saved); }
    VsDialogHook saved;
};

TEST(FBFDlg, ShowsAndTakesBackThePlaybackSettings)
{
    CFBFDlg dlg;
    dlg.m_path = u"/home/u/anim/walk.fbf";
    dlg.m_internalId = 3;
    dlg.m_loop = 1;
    dlg.m_displayMode = 1;
    dlg.m_blending = 1;
    dlg.m_speed = 1.5f;
    dlg.m_frames = 120;
    dlg.m_originalFps = 25;
    // The hook has to end the dialog itself, here with Return, or DoModal would not come back.
    HookScope hook([](CDialog& d) {
        EXPECT_EQ(ItemText(d, CFBFDlg::IDC_FBF_PATH), u"/home/u/anim/walk.fbf");
        EXPECT_EQ(ItemText(d, CFBFDlg::IDC_FBF_INTERNAL_ID), u"3");
        EXPECT_EQ(ItemText(d, CFBFDlg::IDC_FBF_FRAMES), u"120");
        EXPECT_EQ(ItemText(d, CFBFDlg::IDC_FBF_ORIGINAL_FPS), u"25");
        EXPECT_EQ(ItemText(d, CFBFDlg::IDC_FBF_SPEED), u"1.5");
        EXPECT_EQ(ItemText(d, CFBFDlg::IDC_FBF_HEAD_PLAYBACK), u"Playback");
        // Display mode 0 is Pattern and 1 is Stretch.
        EXPECT_EQ(d.IsDlgButtonChecked(CFBFDlg::IDC_FBF_PATTERN), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(CFBFDlg::IDC_FBF_STRETCH), 1u);
        EXPECT_TRUE(d.GetDlgItem(CFBFDlg::IDC_FBF_COPY)->IsWindowEnabled());
        d.CheckDlgButton(CFBFDlg::IDC_FBF_LOOP, 0);
        d.CheckDlgButton(CFBFDlg::IDC_FBF_REVERSE, 1);
        // Choosing the first button of the group must turn m_blending from 1 to 0.
        d.CheckRadioButton(CFBFDlg::IDC_FBF_PREMULTIPLIED, CFBFDlg::IDC_FBF_NORMAL, CFBFDlg::IDC_FBF_PREMULTIPLIED);
        d.SetDlgItemText(CFBFDlg::IDC_FBF_SPEED, u"0.5");
        VsTestKey(d.m_hWnd, VK_RETURN);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_loop, 0);
    EXPECT_EQ(dlg.m_reverse, 1);
    EXPECT_EQ(dlg.m_blending, 0);
    EXPECT_EQ(dlg.m_displayMode, 1);
    EXPECT_FLOAT_EQ(dlg.m_speed, 0.5f);
    EXPECT_EQ(dlg.m_copyRequested, 0);
    EXPECT_EQ(dlg.m_path, u"/home/u/anim/walk.fbf");
}

TEST(FBFDlg, CopyButtonEndsAsOkWithTheRequest)
{
    CFBFDlg dlg;
    dlg.m_path = u"C:\\Anim\\walk.fbf";
    HookScope hook([](CDialog& d) {
        d.SetDlgItemText(CFBFDlg::IDC_FBF_SPEED, u"2");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CFBFDlg::IDC_FBF_COPY, BN_CLICKED),
                      LPARAM(d.GetDlgItem(CFBFDlg::IDC_FBF_COPY)->m_hWnd));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_copyRequested, 1);
    EXPECT_FLOAT_EQ(dlg.m_speed, 2.0f);
}

TEST(FBFDlg, BareNamesShowAsMyDocumentsAndComeBackUnchanged)
{
    CFBFDlg dlg;
    dlg.m_path = u"walk.fbf";
    HookScope hook([](CDialog& d) {
        // The prefix is for display only: after OK, m_path must be the bare name again.
        EXPECT_EQ(ItemText(d, CFBFDlg::IDC_FBF_PATH), u"<Documents>walk.fbf");
        EXPECT_FALSE(d.GetDlgItem(CFBFDlg::IDC_FBF_COPY)->IsWindowEnabled());
        VsTestKey(d.m_hWnd, VK_RETURN);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_path, u"walk.fbf");

    CFBFDlg cancelled;
    cancelled.m_path = u"walk.fbf";
    // Takes over from the first hook, which is still in scope, so this dialog gets Escape instead
    // of Return.
    HookScope escape([](CDialog& d) {
        d.SetDlgItemText(CFBFDlg::IDC_FBF_PATH, u"/elsewhere/x.fbf");
        VsTestKey(d.m_hWnd, VK_ESCAPE);
    });
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.m_path, u"walk.fbf");
}

}  // namespace fbf_dlg_test
