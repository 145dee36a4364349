/*
 * Shows the progress of long work in a modeless dialog and stays responsive by pumping messages
 * from inside the worker's own calls. Create disables the owner window and DestroyWindow enables
 * it again, with m_disabledOwner recording that this is still due. The setters change a control
 * and then pump, during which a Cancel click can set m_bAborted; the work has to poll IsAborted
 * and stop by itself. Without a window the setters change nothing.
 */
#include "app/BuildProgressWnd.h"

#include "platform/windowing/PumpDialogMessages.h"

namespace {

const VsDialogTemplate& BuildProgressTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{IDD_BUILD_PROGRESS,
                           DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION,
                           WS_EX_TOOLWINDOW,
                           0,
                           0,
                           232,
                           106,
                           u"Building Objects",
                           nullptr,
                           0,
                           {}};
        d.items = {
            VsLText(u"", IDC_BUILD_NUMBER, 7, 7, 218, 8),
            VsLText(u"", IDC_BUILD_NAME, 7, 18, 218, 8, SS_ENDELLIPSIS | SS_NOPREFIX),
            VsControl(u"", IDC_BUILD_OVERALL, PROGRESS_CLASS, WS_BORDER, 7, 30, 218, 10),
            VsLText(u"", IDC_BUILD_DETAIL_TEXT, 7, 46, 218, 8, SS_ENDELLIPSIS | SS_NOPREFIX),
            VsControl(u"", IDC_BUILD_DETAIL, PROGRESS_CLASS, WS_BORDER, 7, 57, 218, 7),
            VsLText(u"", IDC_BUILD_LINE, 7, 69, 218, 8, SS_ENDELLIPSIS | SS_NOPREFIX),
            VsPushButton(u"Cancel", IDCANCEL, 175, 85, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(BuildProgressTemplate());

}  // namespace

BEGIN_MESSAGE_MAP(CBuildProgressWnd, CDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CBuildProgressWnd::CBuildProgressWnd() : CDialog(&BuildProgressTemplate())
{
}

CBuildProgressWnd::~CBuildProgressWnd()
{
    // A live window goes through this class's DestroyWindow, which also frees the owner. The other
    // branch covers a window that is already gone while the owner is still disabled.
    if (GetSafeHwnd())
        DestroyWindow();
    else if (m_disabledOwner && m_owner && m_owner->GetSafeHwnd())
        m_owner->EnableWindow(TRUE);
}

BOOL CBuildProgressWnd::Create(CWnd* parent)
{
    CWnd* owner = parent ? parent->GetTopLevelParent() : AfxGetMainWnd();
    if (!owner)
        owner = parent;
    // An owner that is already disabled is left alone and not recorded, so closing this window
    // won't enable what someone else disabled.
    if (owner && owner->GetSafeHwnd() && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        m_owner = owner;
        m_disabledOwner = true;
    }
    if (!CreateIndirect(&BuildProgressTemplate(), parent)) {
        if (m_disabledOwner && m_owner->GetSafeHwnd())
            m_owner->EnableWindow(TRUE);
        // Cleared so that the destructor doesn't enable the owner a second time.
        m_disabledOwner = false;
        return FALSE;
    }
    return TRUE;
}

BOOL CBuildProgressWnd::DestroyWindow()
{
    // The owner comes back before this window goes, so the activation returns to it.
    if (m_disabledOwner && m_owner && m_owner->GetSafeHwnd())
        m_owner->EnableWindow(TRUE);
    // A repeated call then leaves the owner's state alone.
    m_disabledOwner = false;
    return CDialog::DestroyWindow();
}

void CBuildProgressWnd::Pump()
{
    if (GetSafeHwnd())
        PumpDialogMessages(this);
}

void CBuildProgressWnd::SetItemText(int id, LPCTSTR text)
{
    if (CWnd* item = GetSafeHwnd() ? GetDlgItem(id) : nullptr) {
        CString shown;
        item->GetWindowText(shown);
        // Unchanged text is not written again: no flicker on repeated calls.
        if (shown != (text ? text : u""))
            item->SetWindowText(text ? text : u"");
    }
}

void CBuildProgressWnd::MoveBar(int id, int pos)
{
    if (GetSafeHwnd())
        SendDlgItemMessage(id, PBM_SETPOS, static_cast<WPARAM>(pos));
}

void CBuildProgressWnd::SetRange(int count)
{
    // The lower limit goes in WPARAM and the upper in LPARAM. There is no pump here, unlike in
    // SetPos.
    if (GetSafeHwnd())
        SendDlgItemMessage(IDC_BUILD_OVERALL, PBM_SETRANGE32, 0, static_cast<LPARAM>(count));
}

void CBuildProgressWnd::SetPos(int pos)
{
    MoveBar(IDC_BUILD_OVERALL, pos);
    Pump();
}

void CBuildProgressWnd::SetDetailPos(int pos)
{
    MoveBar(IDC_BUILD_DETAIL, pos);
    Pump();
}

void CBuildProgressWnd::SetDetail(int pos, LPCTSTR text)
{
    // No range is set for this bar here, so pos counts on the control's default, 0 to 100.
    MoveBar(IDC_BUILD_DETAIL, pos);
    SetItemText(IDC_BUILD_DETAIL_TEXT, text);
    Pump();
}

void CBuildProgressWnd::SetTexts(int number, LPCTSTR name, LPCTSTR detail)
{
    CString counter;
    counter.Format(u"%d", number);
    SetItemText(IDC_BUILD_NUMBER, counter.GetString());
    SetItemText(IDC_BUILD_DETAIL_TEXT, detail);
    SetItemText(IDC_BUILD_NAME, name);
    // One pump after all three lines, so messages aren't handled while the texts belong to two
    // different objects.
    Pump();
}

void CBuildProgressWnd::SetLine(LPCTSTR text)
{
    SetItemText(IDC_BUILD_LINE, text);
    Pump();
}

BOOL CBuildProgressWnd::IsAborted()
{
    // Pumping first lets a waiting Cancel click reach OnCancel before the flag is read.
    Pump();
    return m_bAborted;
}

void CBuildProgressWnd::AskLowGdi()
{
    // No leaves the flag as it was, so an earlier Cancel still holds.
    if (AfxMessageBox(u"There isn't enough memory for drawing this operation.\nAbort?", MB_YESNO) ==
        IDYES)
        m_bAborted = TRUE;
}

void CBuildProgressWnd::SetProgressStep(int step, LPCTSTR text)
{
    SetDetail(step, text);
}

void CBuildProgressWnd::OnCancel()
{
    // The work sees the flag at its next step and ends; the window stays until then.
    m_bAborted = TRUE;
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(FALSE);
}

// Empty on purpose: the base version would end the dialog on Enter while the work is still
// running.
void CBuildProgressWnd::OnOK()
{
}

void CBuildProgressWnd::OnClose()
{
    // Closing only requests an abort; the base handler isn't called, so the window stays up.
    OnCancel();
}
