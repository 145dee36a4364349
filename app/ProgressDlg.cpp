/*
 * Shows a small modeless window with a bar and a percentage while work runs, and keeps its owner
 * disabled meanwhile. Create disables the owner first and then makes the window; a failed
 * creation, DestroyWindow and the destructor all give the owner back through EnableOwnerAgain.
 * Positions come in through SetPos, called directly or from a horizontal scroll message, which
 * moves the bar and then the text. ProgressWindows offers the same dialog as a service whose
 * returned object holds it by value, so releasing that object closes the window.
 */
#include "app/ProgressDlg.h"

#include "raster/WorkProgressServices.h"

#include <memory>

namespace {

const VsDialogTemplate& ProgressTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{IDD_PROGRESS, DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_VISIBLE,
                           WS_EX_TOOLWINDOW, 0, 0, 186, 34, u"Progress", nullptr, 0, {}};
        d.items = {
            VsControl(u"", IDC_PROGRESS_BAR, PROGRESS_CLASS, WS_BORDER, 7, 10, 140, 12),
            VsLText(u" 0 %", IDC_PROGRESS_PERCENT, 153, 12, 28, 8),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(ProgressTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CProgressDlg, CDialog)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CProgressDlg::CProgressDlg(UINT captionId)
    : CDialog(&ProgressTemplate()), m_captionId(captionId ? captionId : UINT(IDS_PROGRESS_CAPTION))
{
}

CProgressDlg::~CProgressDlg()
{
    if (GetSafeHwnd()) DestroyWindow();
    EnableOwnerAgain();
}

BOOL CProgressDlg::Create(CWnd* parent)
{
    CWnd* owner = parent ? parent->GetTopLevelParent() : AfxGetMainWnd();
    if (!owner) owner = parent;
    // An owner that is already disabled is neither touched nor remembered, so closing this window
    // does not enable something another party had disabled.
    if (owner && owner->GetSafeHwnd() && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        m_owner = owner;
        m_disabledOwner = true;
    }
    if (!CreateIndirect(&ProgressTemplate(), parent)) {
        EnableOwnerAgain();
        return FALSE;
    }
    // Creation has already run OnInitDialog, which set the string-table caption, so the caller's
    // caption has to be written after it to win.
    if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
    return TRUE;
}

BOOL CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bar.SubclassDlgItem(IDC_PROGRESS_BAR, this);
    m_bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(m_lower, m_upper));
    m_bar.SetStep(m_step);
    m_bar.SetPos(m_lower);
    m_bar.SetColor(RGB(0, 0, 255));
    const CString caption = VsLoadString(m_captionId);
    if (!caption.IsEmpty()) SetWindowText(caption);
    return TRUE;
}

void CProgressDlg::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    if (m_bar.GetSafeHwnd()) m_bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}

int CProgressDlg::SetPos(int position)
{
    if (!m_bar.GetSafeHwnd()) return 0;
    const int previous = m_bar.SetPos(position);
    UpdatePercent(position);
    return previous;
}

void CProgressDlg::UpdatePercent(int position)
{
    if (m_upper == m_lower || !GetSafeHwnd()) return;
    // Widened to 64 bits so that the product cannot overflow. With a range of 20 to 120, position
    // 45 gives 25 * 100 / 100 = 25.
    int percent = int((int64_t(position) - m_lower) * 100 / (int64_t(m_upper) - m_lower));
    // Exactly 100 is kept, and larger values start over: 150 shows as 50 and 200 as 0.
    if (percent != 100) percent %= 100;
    CString text;
    text.Format(u"%d%c", percent, u'%');
    CString shown;
    GetDlgItemText(IDC_PROGRESS_PERCENT, shown);
    if (shown != text) SetDlgItemText(IDC_PROGRESS_PERCENT, text);
}

void CProgressDlg::OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar)
{
    SetPos(int(pos));
}

BOOL CProgressDlg::DestroyWindow()
{
    // The owner is enabled before the window goes, because Windows cannot hand activation back to
    // a disabled window and would pick another one.
    EnableOwnerAgain();
    return CDialog::DestroyWindow();
}

void CProgressDlg::EnableOwnerAgain()
{
    if (m_disabledOwner && m_owner && m_owner->GetSafeHwnd()) m_owner->EnableWindow(TRUE);
    m_disabledOwner = false;
    m_owner = nullptr;
}

namespace {

class CProgressDlgWindow : public IProgressWindowServices {
public:
    void SetPos(int position) override { dialog.SetPos(position); }
    CProgressDlg dialog;
};

class CProgressDlgOpener : public IWorkProgressServices {
public:
    std::unique_ptr<IProgressWindowServices> Open(const CString& caption, int lower, int upper) override
    {
        auto window = std::make_unique<CProgressDlgWindow>();
        window->dialog.m_strCaption = caption;
        if (!window->dialog.Create(nullptr)) return nullptr;
        window->dialog.SetRange(lower, upper);
        return window;
    }
};

} // namespace

IWorkProgressServices& ProgressWindows()
{
    static CProgressDlgOpener opener;
    return opener;
}
