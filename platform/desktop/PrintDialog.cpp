/*
 * Presents the program-wide print settings of CPrinting as a dialog object with PRINTDLG-style
 * fields. DoModal and GetDefaults both take a copy of those settings, and the printer DC is made
 * from that copy. CPrintInfo owns one such dialog and reads its page range from it.
 */
#include "platform/desktop/PrintDialog.h"

#include "platform/framework/MessageBox.h"
#include "platform/gdi/GdiApi.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/Wnd.h"

#include <algorithm>

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : m_setupOnly(printSetupOnly), m_parent(parent), m_settings(CPrinting::Settings())
{
    m_pd.Flags = flags;
    m_pd.nFromPage = m_pd.nMinPage = 1;
    // 0xFFFF marks an unknown last page; DoModal passes it to RunDialog as 0.
    m_pd.nToPage = m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDC) DeleteDC(m_pd.hDC);
}

INT_PTR CPrintDialog::DoModal()
{
    const HWND owner = m_parent ? m_parent->GetSafeHwnd() : nullptr;
    const int maxPage = m_pd.nMaxPage == 0xFFFF ? 0 : m_pd.nMaxPage;
    if (!CPrinting::RunDialog(owner, m_setupOnly, m_pd.nMinPage, maxPage)) return IDCANCEL;
    m_settings = CPrinting::Settings();
    // Clamped to what a WORD holds: 0 copies become 1, and 70000 become 65535.
    m_pd.nCopies = WORD(std::clamp(m_settings.copies, 1, 0xFFFF));
    if (m_settings.fromPage > 0) {
        m_pd.Flags |= PD_PAGENUMS;
        m_pd.nFromPage = WORD(m_settings.fromPage);
        m_pd.nToPage = WORD(std::min(m_settings.toPage, 0xFFFF));
    } else {
        m_pd.Flags &= ~PD_PAGENUMS;
    }
    if (!m_setupOnly && (m_pd.Flags & PD_RETURNDC)) CreatePrinterDC();
    return IDOK;
}

BOOL CPrintDialog::GetDefaults()
{
    m_settings = CPrinting::Settings();
    if (m_pd.Flags & PD_RETURNDC) CreatePrinterDC();
    return m_settings.printer.IsEmpty() ? FALSE : TRUE;
}

// The DC stays the dialog's: a new one replaces and deletes the old, and the destructor deletes
// the last.
HDC CPrintDialog::CreatePrinterDC()
{
    if (m_pd.hDC) DeleteDC(m_pd.hDC);
    m_pd.hDC = CPrinting::CreatePrinterDC(m_settings);
    return m_pd.hDC;
}

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_RETURNDC)) {}

CPrintInfo::~CPrintInfo()
{
    delete m_pPD;
}

UINT CPrintInfo::GetFromPage() const
{
    return m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage();
}

UINT CPrintInfo::GetToPage() const
{
    return m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage();
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dialog(TRUE, PD_ALLPAGES, AfxGetMainWnd());
    dialog.DoModal();
}
