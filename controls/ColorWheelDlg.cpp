/*
 * A modeless dialog that wraps a colour wheel filling its client area and passes finished picks on
 * to a view. OnInitDialog creates the wheel, OnSize keeps it fitted, and the wheel's WM_VSCROLL at
 * the end of a drag makes OnVScroll notify m_pView.
 */
#include "controls/ColorWheelDlg.h"

#include "controls/ToolWindowServices.h"

namespace {

const VsDialogTemplate& WheelTemplate()
{
    // Built on first use, so the registration object below can rely on it during static
    // initialisation.
    static const VsDialogTemplate t{CColorWheelDlg::IDD, DS_SETFONT | WS_CHILD | WS_BORDER, WS_EX_TOOLWINDOW,
                                    0, 0, 138, 127, u"", u"MS Sans Serif", 8, {}};
    return t;
}

const VsDialogTemplateRegistration registration(WheelTemplate());

} // namespace

IMPLEMENT_DYNAMIC(CColorWheelDlg, CDialog)

BEGIN_MESSAGE_MAP(CColorWheelDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CColorWheelDlg::CColorWheelDlg(CWnd* parent) : CDialog(&WheelTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

CColorWheelDlg::~CColorWheelDlg()
{
    // The window goes while m_wheel, its child, is still a living object.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CColorWheelDlg::Create(CWnd* parent)
{
    return CreateIndirect(&WheelTemplate(), parent);
}

BOOL CColorWheelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_wheel.CreateOverParent(this);
    m_wheel.ShowWindow(SW_SHOW);
    return TRUE;
}

void CColorWheelDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // A size message can arrive before OnInitDialog has created the wheel.
    if (m_wheel.GetSafeHwnd()) {
        m_wheel.MoveWindow(0, 0, cx, cy);
        m_wheel.Invalidate();
    }
}

void CColorWheelDlg::OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar)
{
    if (code == TB_ENDTRACK) {
        // Called for its effect: the live colour is committed before the view hears of it. A null
        // m_pView, or one without the interface, is passed over.
        m_wheel.GetColor();
        if (auto* view = dynamic_cast<IToolWindowServices*>(m_pView)) view->ApplyColorWheelColor();
    }
    CDialog::OnVScroll(code, pos, scrollBar);
}

void CColorWheelDlg::OnClose()
{
    CWnd::OnClose();
}

// FALSE lets the key travel on as an ordinary message, past the base class, which would turn it
// into IDOK or IDCANCEL.
BOOL CColorWheelDlg::PreTranslateMessage(MSG* msg)
{
    // Enter and Escape neither confirm nor close the panel.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return FALSE;
    return CDialog::PreTranslateMessage(msg);
}
