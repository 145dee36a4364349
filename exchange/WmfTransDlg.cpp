/*
 * Shows the progress of an import in a small window built from an in-memory template. SetCounts()
 * formats the figures into strings, copies them to the labels and then pumps waiting messages,
 * which lets a click on Cancel reach OnCancel() while the caller is still working. The caller has
 * to poll m_cancel itself.
 */
#include "exchange/WmfTransDlg.h"

#include "platform/windowing/PumpDialogMessages.h"

namespace {

const VsDialogTemplate& WmfTransTemplate()
{
    // Built on the first call, so the registration below can use it during static initialisation.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CWmfTransDlg::IDD, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0,
                           186, 76, u"Metafile Translation", nullptr, 0, {}};
        d.items = {
            VsLText(u"Number of Objects read:", IDC_STATIC, 7, 9, 90, 8),
            VsLText(u"0", CWmfTransDlg::IDC_OBJECTS_READ, 100, 9, 79, 8),
            VsLText(u"Number of Packages:", IDC_STATIC, 7, 21, 90, 8),
            VsLText(u"0", CWmfTransDlg::IDC_PACKAGES, 100, 21, 79, 8),
            VsLText(u"Total Package Size", IDC_STATIC, 7, 33, 90, 8),
            VsLText(u"", CWmfTransDlg::IDC_PACKAGE_SIZE, 100, 33, 79, 8),
            VsDefPushButton(u"OK", IDOK, 41, 55, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 95, 55, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(WmfTransTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CWmfTransDlg, CDialog)
END_MESSAGE_MAP()

CWmfTransDlg::CWmfTransDlg(CWnd* parent) : CDialog(&WmfTransTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

CWmfTransDlg::~CWmfTransDlg()
{
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CWmfTransDlg::Create(CWnd* parent)
{
    if (GetSafeHwnd()) return TRUE;
    return CreateIndirect(&WmfTransTemplate(), parent);
}

void CWmfTransDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_OBJECTS_READ, m_objectsRead);
    DDX_Text(dx, IDC_PACKAGES, m_packages);
    DDX_Text(dx, IDC_PACKAGE_SIZE, m_totalSize);
}

void CWmfTransDlg::SetCounts(int objectsRead, int packages, int totalBytes)
{
    m_objectsRead.Format(u"%d", objectsRead);
    m_packages.Format(u"%d", packages);
    // Whole kilobytes, rounded down: 1535 bytes shows as 1 kB.
    if (totalBytes > 0) m_totalSize.Format(u"%d kB", totalBytes / 1024);
    // Without a window the strings are still kept for a later data exchange.
    if (!GetSafeHwnd()) return;
    UpdateData(FALSE);
    PumpDialogMessages(this);
}

// The base handler is not called, since it would end the dialog; nothing in this class lowers the
// flag again.
void CWmfTransDlg::OnCancel()
{
    m_cancel = 1;
}
