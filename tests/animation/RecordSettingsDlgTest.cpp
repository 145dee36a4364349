/*
 * Runs the settings dialog modally and operates it from a hook that receives the open dialog,
 * because DoModal doesn't return until the dialog closes. The hook reads and sets the controls as
 * a user would and ends with OK; the test then checks the members the dialog has written back.
 */
#include "animation/RecordSettingsDlg.h"

#include "platform/framework/MessageBox.h"
#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

namespace record_settings_dlg_test {

// Installs a dialog hook and puts the previous one back when the scope ends, also when a failed
// ASSERT leaves the test early.
struct HookScope {
    explicit HookScope(VsDialogHook hook) : saved(VsSetDialogHook(std::move(hook))) {}
    ~HookScope() { VsSetDialogHook(saved); }
    VsDialogHook saved;
};

CString ItemText(CWnd& dlg, int id)
{
    CString text;
    dlg.GetDlgItemText(id, text);
    return text;
}

// Sent, not posted, so the button's handler has finished when this returns.
void Click(CDialog& d, int id) { d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(d.GetDlgItem(id)->m_hWnd)); }

TEST(RecordSettingsDlg, ShowsTheRateAndKeysAndTakesBackTheChoice)
{
    CRecordSettingsDlg dlg;
    dlg.m_divisor = 2;
    dlg.m_projectRate = 30;
    HookScope hook([](CDialog& d) {
        EXPECT_EQ(ItemText(d, CRecordSettingsDlg::IDC_RECSET_CAPTURE_FPS), u"15");
        EXPECT_EQ(ItemText(d, CRecordSettingsDlg::IDC_RECSET_START_KEY), u"F7");
        EXPECT_EQ(ItemText(d, CRecordSettingsDlg::IDC_RECSET_STOP_KEY), u"F8");
        auto* list = static_cast<CComboBox*>(d.GetDlgItem(CRecordSettingsDlg::IDC_RECSET_RATE_LIST));
        EXPECT_EQ(list->GetCount(), 4);
        // Index 1 stands for divisor 2, and 30 / 2 = 15. Choosing index 2 gives divisor 3 and a
        // rate of 10.
        EXPECT_EQ(list->GetCurSel(), 1);
        list->SetCurSel(2);
        // SetCurSel sends no notification, so the change message is sent by hand; without it the
        // shown rate would stay at 15.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CRecordSettingsDlg::IDC_RECSET_RATE_LIST, CBN_SELCHANGE),
                      LPARAM(list->m_hWnd));
        EXPECT_EQ(ItemText(d, CRecordSettingsDlg::IDC_RECSET_CAPTURE_FPS), u"10");
        d.SetDlgItemText(CRecordSettingsDlg::IDC_RECSET_START_KEY, u"0x41");
        d.SetDlgItemText(CRecordSettingsDlg::IDC_RECSET_STOP_KEY, u"f9");
        Click(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_divisor, 3);
    EXPECT_EQ(dlg.m_startKey, 65);
    EXPECT_EQ(dlg.m_stopKey, 120);
}

TEST(RecordSettingsDlg, ADivisorBeyondTheListSelectsNothingAndGivesZero)
{
    CRecordSettingsDlg dlg;
    // The list has four entries, so 6 selects none, yet the rate still shows 30 / 6 = 5. On OK the
    // divisor is the index plus one: -1 + 1 = 0.
    dlg.m_divisor = 6;
    dlg.m_projectRate = 30;
    HookScope hook([](CDialog& d) {
        auto* list = static_cast<CComboBox*>(d.GetDlgItem(CRecordSettingsDlg::IDC_RECSET_RATE_LIST));
        EXPECT_EQ(list->GetCurSel(), -1);
        EXPECT_EQ(ItemText(d, CRecordSettingsDlg::IDC_RECSET_CAPTURE_FPS), u"5");
        Click(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_divisor, 0);
}

TEST(RecordSettingsDlg, AKeyNameNotAcceptedKeepsTheDialogOpen)
{
    static std::vector<CString> shown;
    // The static list keeps its contents if the test is repeated in one process.
    shown.clear();
    const VsMessageBoxHandler saved = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
        shown.push_back(text);
        return IDOK;
    });
    for (int field : {int(CRecordSettingsDlg::IDC_RECSET_START_KEY), int(CRecordSettingsDlg::IDC_RECSET_STOP_KEY)}) {
        CRecordSettingsDlg dlg;
        HookScope hook([field](CDialog& d) {
            // "79" is how F10 is shown, but it is refused as typed text.
            d.SetDlgItemText(field, u"79");
            Click(d, IDOK);
            EXPECT_TRUE(d.IsWindowVisible()) << "closed on a refused key";
            d.SetDlgItemText(field, u"F6");
            // The second OK, with an accepted key, closes the dialog; otherwise DoModal would not
            // return.
            Click(d, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    VsSetMessageBoxHandler(saved);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], u"Wrong Hotkey for Start");
    EXPECT_EQ(shown[1], u"Wrong Hotkey for Stop");
}

}  // namespace record_settings_dlg_test
