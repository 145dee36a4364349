/*
 * Shows the progress of a long rebuild in a window made from a template held in memory. Create
 * makes the window, OnInitDialog then attaches the three control members to it, and the setters
 * push values into them. Each setter tests for a window before it writes, so calls before Create
 * change nothing on screen. SetPos also dispatches waiting messages, so the owner's regular calls
 * to it give the window its chance to repaint.
 */
#include "view/PackBuildDlg.h"

#include "platform/windowing/PumpDialogMessages.h"
#include "view/AnimationClips.h"

namespace {

const VsDialogTemplate& PackBuildTemplate()
{
    static const VsDialogTemplate t = [] {
        // A captioned pop-up without a system menu: nobody closes it but its owner.
        VsDialogTemplate d{CPackBuildDlg::IDD, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION, 0, 0, 0, 232, 93,
                           u"Rendering Package Objects", nullptr, 0, {}};
        d.items = {
            VsControl(u"", CPackBuildDlg::IDC_ANIMATION, ANIMATE_CLASS, ACS_CENTER | ACS_TRANSPARENT, 7, 7, 24, 22),
            VsLText(u"This file was saved in a compact format for easier distribution on Internet. The Packages "
                    u"inside need to be now re-created...",
                    IDC_STATIC, 38, 7, 187, 26),
            VsLText(u"This is a one-time process; the file will be updated automatically at the end.", IDC_STATIC, 38,
                    37, 187, 18),
            VsLText(u"Building Package: ", IDC_STATIC, 38, 61, 66, 8),
            VsLText(u"", CPackBuildDlg::IDC_PACKAGE_NUMBER, 104, 61, 60, 8),
            VsControl(u"", CPackBuildDlg::IDC_BAR, PROGRESS_CLASS, WS_BORDER, 7, 76, 218, 10),
            // The template keeps OK and Cancel, hidden: the window has no buttons to press.
            VsDefPushButton(u"OK", IDOK, 121, 76, 50, 14, 0),
            VsPushButton(u"Cancel", IDCANCEL, 175, 76, 50, 14, 0),
        };
        // Items 6 and 7 are OK and Cancel by their place in the list above; a control inserted
        // before them shifts both indexes.
        d.items[6].style &= ~DWORD(WS_VISIBLE);
        d.items[7].style &= ~DWORD(WS_VISIBLE);
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(PackBuildTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CPackBuildDlg, CDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CPackBuildDlg::~CPackBuildDlg()
{
    // Runs while the member controls still exist, so their windows go before the objects attached
    // to them.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CPackBuildDlg::Create(CWnd* parent)
{
    return CreateIndirect(&PackBuildTemplate(), parent);
}

BOOL CPackBuildDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_wndBar.SubclassDlgItem(IDC_BAR, this);
    m_wndAnimation.SubclassDlgItem(IDC_ANIMATION, this);
    m_wndNumber.SubclassDlgItem(IDC_PACKAGE_NUMBER, this);
    // Plays from frame 0 to the last (-1) and repeats without end (-1); if the clip doesn't open,
    // the window simply has no animation.
    if (m_wndAnimation.Open(IDR_CLIP_BUILDING)) m_wndAnimation.Play(0, UINT(-1), UINT(-1));
    // The desktop's work area, whatever window it was made over.
    RECT area{};
    CRect self;
    GetWindowRect(&self);
    // Half the spare space goes on each side: a 400 wide window in a 1920 wide area starts 760
    // from its left.
    if (::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0))
        SetWindowPos(nullptr, area.left + (area.right - area.left - self.Width()) / 2,
                     area.top + (area.bottom - area.top - self.Height()) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CPackBuildDlg::OnClose()
{
    // Stays until its owner destroys it.
}

void CPackBuildDlg::SetPackageNumber(int n)
{
    CString text;
    text.Format(u"%d", n);
    if (GetSafeHwnd()) SetDlgItemText(IDC_PACKAGE_NUMBER, text);
}

void CPackBuildDlg::SetRange(int lower, int upper)
{
    // MAKELPARAM keeps the low 16 bits of each bound, so an upper bound of 70000 would arrive as
    // 4464.
    if (m_wndBar.GetSafeHwnd()) m_wndBar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}

void CPackBuildDlg::SetPos(int position)
{
    // Pumped before the bar is tested, since a dispatched message may change which windows exist.
    PumpDialogMessages(this);
    if (m_wndBar.GetSafeHwnd()) m_wndBar.SetPos(position);
}
