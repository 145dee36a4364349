/*
 * Asks how the program should start and stay at hand, and keeps the autostart entry in line with
 * the answer. The two big buttons set all three boxes at once, while the boxes can also be changed
 * singly; either way the members, the boxes and the enabling of the third box are brought
 * together. Changes to the autostart box end in one function that creates or removes the entry,
 * except while the first-run flag is set: then the entry waits for OK. The tray choices stay in
 * the members for the caller to read.
 */
#include "app/StartupDlg.h"

#include "platform/desktop/StartupShortcut.h"

namespace {

// Built on the first call and kept for the rest of the run. As a function it is ready whenever it
// is needed, even during the start-up of static objects, where the registration below calls it.
const VsDialogTemplate& StartupTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CStartupDlg::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 262, 222,
                           u"Start Up Settings", nullptr, 0, {}};
        d.items = {
            VsLText(u"You can use the software as an always ready tray application (recommended for screen capture) "
                    u"or as an application that you run manually only when you need it.",
                    IDC_STATIC, 7, 7, 248, 26),
            VsPushButton(u"Always Ready with Hot-Keys", CStartupDlg::IDC_READY_WITH_HOTKEYS, 7, 40, 104, 16),
            VsLText(u"Recommended when used as a screen capture and your daily image processor.\nThe application "
                    u"is always ready in the system tray and can be quickly opened with Hot-Keys",
                    IDC_STATIC, 118, 38, 137, 46),
            VsPushButton(u"Run manually when needed", CStartupDlg::IDC_RUN_MANUALLY, 7, 92, 104, 16),
            VsLText(u"If you want to use it as an ordinary graphic application and run it only when you need it.",
                    IDC_STATIC, 118, 90, 137, 26),
            VsLText(u"Current Settings", CStartupDlg::IDC_CURRENT_SETTINGS, 7, 122, 248, 11),
            VsCheckBox(u"Automatically Start with the Desktop Session", CStartupDlg::IDC_START_WITH_WINDOWS, 14, 137, 234, 10),
            VsCheckBox(u"Hide to Tray instead of Close", CStartupDlg::IDC_CLOSE_TO_TRAY, 14, 151, 234, 10),
            VsCheckBox(u"Start Hidden", CStartupDlg::IDC_START_HIDDEN, 26, 165, 222, 10),
            VsLText(u"You can change this later in menu Settings-Start Up Settings", IDC_STATIC, 7, 184, 248, 8),
            VsDefPushButton(u"OK", IDOK, 151, 201, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 205, 201, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(StartupTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CStartupDlg, CDialogEx)
    ON_BN_CLICKED(IDC_READY_WITH_HOTKEYS, &CStartupDlg::OnReadyWithHotKeys)
    ON_BN_CLICKED(IDC_RUN_MANUALLY, &CStartupDlg::OnRunManually)
    ON_BN_CLICKED(IDC_START_WITH_WINDOWS, &CStartupDlg::OnStartWithWindows)
    ON_BN_CLICKED(IDC_CLOSE_TO_TRAY, &CStartupDlg::OnTrayOption)
    ON_BN_CLICKED(IDC_START_HIDDEN, &CStartupDlg::OnTrayOption)
END_MESSAGE_MAP()

CStartupDlg::CStartupDlg(CWnd* parent) : CDialogEx(&StartupTemplate(), parent)
{
    // The base class was given the template itself and not an id, so the id is set by hand.
    m_nIDTemplate = IDD;
}

BOOL CStartupDlg::CreateStartupLink()
{
    // Creating, finding and removing go by the same name. If it changed, entries made under the
    // old name would no longer be found or removed.
    return CStartupShortcut().CreateStartupShortcut(kShortcutName) ? TRUE : FALSE;
}

BOOL CStartupDlg::StartupLinkExists()
{
    return CStartupShortcut().StartupShortcutExists(kShortcutName) ? TRUE : FALSE;
}

void CStartupDlg::RemoveStartupLink()
{
    CStartupShortcut().RemoveStartupShortcut(kShortcutName);
}

void CStartupDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Check(dx, IDC_START_WITH_WINDOWS, m_bStartWithWindows);
    DDX_Check(dx, IDC_CLOSE_TO_TRAY, m_bCloseToTray);
    DDX_Check(dx, IDC_START_HIDDEN, m_bStartHidden);
}

BOOL CStartupDlg::OnInitDialog()
{
    // The first-run question proposes starting with the session; otherwise
    // the box shows what exists, whatever the settings say.
    m_bStartWithWindows = m_bFirstRun ? 1 : StartupLinkExists();
    // The base class copies the members into the boxes here, so m_bStartWithWindows has to be set
    // before this call.
    CDialogEx::OnInitDialog();
    m_wndCurrentSettings.SubclassDlgItem(IDC_CURRENT_SETTINGS, this);
    EnableStartHidden();
    // OK, the default button, has the keyboard: Enter confirms what the boxes
    // show instead of pressing one of the two choices.
    if (CWnd* ok = GetDlgItem(IDOK)) {
        GotoDlgCtrl(ok);
        // FALSE tells the dialog manager that the focus is already set; with TRUE it would place
        // the focus itself.
        return FALSE;
    }
    return TRUE;
}

// Goes by the member, so m_bCloseToTray must be current before the call. The box is only disabled
// and keeps its tick: m_bStartHidden can be 1 while m_bCloseToTray is 0.
void CStartupDlg::EnableStartHidden()
{
    if (CWnd* startHidden = GetDlgItem(IDC_START_HIDDEN)) startHidden->EnableWindow(m_bCloseToTray ? TRUE : FALSE);
}

void CStartupDlg::ApplyStartWithWindows()
{
    if (m_bFirstRun) return;
    if (m_bStartWithWindows)
        CreateStartupLink();
    else
        RemoveStartupLink();
}

// Does not close the dialog. Outside the first run the entry is written right here, so a later
// Cancel does not take it back.
void CStartupDlg::OnReadyWithHotKeys()
{
    m_bStartWithWindows = m_bCloseToTray = m_bStartHidden = 1;
    UpdateData(FALSE);
    EnableStartHidden();
    ApplyStartWithWindows();
}

void CStartupDlg::OnRunManually()
{
    m_bStartWithWindows = m_bCloseToTray = m_bStartHidden = 0;
    UpdateData(FALSE);
    EnableStartHidden();
    ApplyStartWithWindows();
}

void CStartupDlg::OnStartWithWindows()
{
    UpdateData(TRUE);
    EnableStartHidden();
    ApplyStartWithWindows();
}

void CStartupDlg::OnTrayOption()
{
    UpdateData(TRUE);
    EnableStartHidden();
}

void CStartupDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (m_bFirstRun) {
        // Nothing was written while the question was open: the entry follows
        // the box now that the user confirmed it.
        m_bFirstRun = FALSE;
        // The flag had to be cleared first, since this call returns at once while it is set. With
        // the box unticked it takes the removing branch.
        ApplyStartWithWindows();
    }
    // The members were read above, so the dialog is closed directly; the base class's OnOK would
    // read the boxes a second time.
    EndDialog(IDOK);
}
