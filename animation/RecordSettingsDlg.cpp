/*
 * Edits the recorder's capture rate, translucent-window option and two hot keys on copies held in
 * public members. The caller fills the members first; OnInitDialog turns the divisor into a list
 * position and the key codes into names, and OnOK turns them back. OnRateChanged keeps the shown
 * rate in step with the list. The members change while the dialog is open and even when OK is
 * refused, so they should be taken over only after IDOK.
 */
#include "animation/RecordSettingsDlg.h"

#include "animation/RecordFinishDlg.h"
#include "animation/RecordKeyNames.h"
#include "platform/framework/MessageBox.h"

#include <algorithm>

namespace {

// The position carries the meaning: index + 1 is the divisor, both when the list is set and when
// it is read.
const char16_t* const kRateItems[] = {u"Capture at project FPS", u"Capture at 1/2 project FPS",
                                      u"Capture at 1/3 project FPS", u"Capture at 1/4 project FPS"};

const VsDialogTemplate& RecordSettingsTemplate()
{
    static const VsDialogTemplate t = [] {
        using D = CRecordSettingsDlg;
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE, 0, 0, 0, 230, 186, u"Recorder Settings", nullptr, 0, {}};
        d.items = {
            VsLText(u"FPS", D::IDC_RECSET_HEAD_FPS, 7, 7, 216, 10),
            VsLText(u"Capture Rate", IDC_STATIC, 14, 23, 60, 8),
            VsComboBox(D::IDC_RECSET_RATE_LIST, 78, 21, 145, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
            VsLText(u"Capture at", IDC_STATIC, 14, 43, 60, 8),
            VsEditText(D::IDC_RECSET_CAPTURE_FPS, 78, 41, 30, 14, ES_AUTOHSCROLL | ES_READONLY),
            VsLText(u"FPS", IDC_STATIC, 112, 43, 20, 8),
            VsLText(u"Usually Half Project FPS rate looks decent enough and keeps file small.", IDC_STATIC, 14, 61, 209,
                    18),
            VsLText(u"Capture Options", D::IDC_RECSET_HEAD_OPTIONS, 7, 85, 216, 10),
            VsCheckBox(u"Capture Translucent Windows", D::IDC_RECSET_LAYERED, 14, 101, 200, 10, WS_TABSTOP),
            VsLText(u"Hotkey for Start and Pause", IDC_STATIC, 14, 119, 110, 8),
            VsEditText(D::IDC_RECSET_START_KEY, 128, 117, 95, 14, ES_AUTOHSCROLL),
            VsLText(u"Hotkey for Stop", IDC_STATIC, 14, 139, 110, 8),
            VsEditText(D::IDC_RECSET_STOP_KEY, 128, 137, 95, 14, ES_AUTOHSCROLL),
            VsDefPushButton(u"OK", IDOK, 119, 165, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 173, 165, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(RecordSettingsTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CRecordSettingsDlg, CDialogEx)
    ON_CBN_SELCHANGE(IDC_RECSET_RATE_LIST, &CRecordSettingsDlg::OnRateChanged)
END_MESSAGE_MAP()

CRecordSettingsDlg::CRecordSettingsDlg(CWnd* parent) : CDialogEx(&RecordSettingsTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CRecordSettingsDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Check(dx, IDC_RECSET_LAYERED, m_captureLayered);
    DDX_Text(dx, IDC_RECSET_CAPTURE_FPS, m_captureRate);
    DDX_Text(dx, IDC_RECSET_START_KEY, m_startKeyText);
    DDX_Text(dx, IDC_RECSET_STOP_KEY, m_stopKeyText);
    // The list is filled after the first exchange; from then on it is read.
    if (dx->m_bSaveAndValidate)
        DDX_CBIndex(dx, IDC_RECSET_RATE_LIST, m_rateIndex);
}

BOOL CRecordSettingsDlg::OnInitDialog()
{
    // A divisor of 0 must not reach the division below. All of this comes before the base call,
    // which copies the members into the controls.
    m_divisor = std::max(1, m_divisor);
    m_captureRate = m_projectRate / m_divisor;
    m_startKeyText = RecordKeyName(m_startKey);
    m_stopKeyText = RecordKeyName(m_stopKey);
    CDialogEx::OnInitDialog();
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_RECSET_RATE_LIST))) {
        for (const char16_t* item : kRateItems) list->AddString(item);
        // A divisor beyond the list (a hand-edited setting) selects nothing.
        list->SetCurSel(m_divisor - 1 < int(std::size(kRateItems)) ? m_divisor - 1 : -1);
        // Read back from the list, so it is -1 when nothing is selected: a divisor of 6 asks for
        // index 5, past the four items.
        m_rateIndex = list->GetCurSel();
    }
    // The recorder's frame is always on top and could otherwise cover this dialog.
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

BOOL CRecordSettingsDlg::PreTranslateMessage(MSG* msg)
{
    if (RecordKeepsDialogKeys(msg))
        return FALSE;
    return CDialogEx::PreTranslateMessage(msg);
}

void CRecordSettingsDlg::OnRateChanged()
{
    // Also fetches the key texts typed so far; without it the UpdateData(FALSE) below would
    // overwrite them with the old ones.
    UpdateData(TRUE);
    m_divisor = m_rateIndex + 1;
    // Whole-number division: at a project rate of 30, index 1 gives 30 / 2 = 15 and index 3 gives
    // 30 / 4 = 7. Index -1 makes the divisor 0, and the project's rate is shown instead.
    m_captureRate = m_divisor >= 1 ? m_projectRate / m_divisor : m_projectRate;
    UpdateData(FALSE);
}

void CRecordSettingsDlg::OnOK()
{
    UpdateData(TRUE);
    // No item chosen gives 0; the recorder raises it to 1.
    m_divisor = m_rateIndex + 1;
    // Case doesn't matter, and a code can be given in hexadecimal: "f7" gives 118 and "0x79" gives
    // 121. Text that names no key gives 0, which the checks below refuse.
    m_startKey = RecordKeyCode(m_startKeyText) & 0xFFFF;
    m_stopKey = RecordKeyCode(m_stopKeyText) & 0xFFFF;
    // Returning without EndDialog keeps the dialog open with the typed text, so it can be
    // corrected.
    if (m_startKey == 0) {
        AfxMessageBox(u"Wrong Hotkey for Start");
        return;
    }
    if (m_stopKey == 0) {
        AfxMessageBox(u"Wrong Hotkey for Stop");
        return;
    }
    EndDialog(IDOK);
}
