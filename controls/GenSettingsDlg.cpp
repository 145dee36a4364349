/*
 * Builds the general settings dialog, exchanges its controls with the public members and checks
 * the default document size on OK. The opener's values pass straight through the members, while
 * the font count is loaded from the profile before the first exchange and written back after the
 * last check. OnOK therefore runs in a fixed order: read the controls, refuse a bad size, raise
 * and store the font count, close.
 */
#include "controls/GenSettingsDlg.h"

#include "controls/ProductVersion.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

using D = CGenSettingsDlg;

const VsDialogTemplate& GenSettingsTemplate()
{
    // The lambda runs once, on the first call; later calls return the same object, so the
    // registration and the dialogs share one template.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 270, 214, u"General Settings", nullptr, 0, {}};
        const DWORD number = ES_AUTOHSCROLL | WS_TABSTOP;
        d.items = {
            VsCheckBox(u"Always save all textures to the (*.pnv) Project Files", D::IDC_ALWAYS_SAVE_TEXTURES, 7, 7, 256,
                       10, WS_TABSTOP),
            VsCheckBox(u"Save all textures to this Project File", D::IDC_SAVE_PROJECT_TEXTURES, 7, 21, 256, 10,
                       WS_TABSTOP),
            VsGroupBox(u"Default Document Size at Startup", IDC_STATIC, 7, 36, 146, 32),
            VsEditText(D::IDC_DEFAULT_WIDTH, 15, 49, 44, 13, number),
            VsCText(u"x", IDC_STATIC, 61, 51, 10, 8),
            VsEditText(D::IDC_DEFAULT_HEIGHT, 73, 49, 44, 13, number),
            VsGroupBox(u"Backup", IDC_STATIC, 159, 36, 104, 32),
            VsLText(u"Every", IDC_STATIC, 167, 51, 24, 8),
            VsEditText(D::IDC_BACKUP_MINUTES, 193, 49, 34, 13, number),
            VsLText(u"min", IDC_STATIC, 231, 51, 26, 8),
            VsGroupBox(u"Trim Canvas Expanded", IDC_STATIC, 7, 72, 146, 32),
            VsLText(u"Padding", IDC_STATIC, 15, 87, 36, 8),
            VsEditText(D::IDC_PADDING, 53, 85, 34, 13, number),
            VsLText(u"pixels", IDC_STATIC, 91, 87, 40, 8),
            VsGroupBox(u"Font Enumeration", IDC_STATIC, 159, 72, 104, 32),
            VsLText(u"Use first", IDC_STATIC, 167, 87, 34, 8),
            VsEditText(D::IDC_MAX_FONTS, 203, 85, 30, 13, number),
            VsLText(u"fonts", IDC_STATIC, 237, 87, 22, 8),
            VsLText(u"Maximum Undo Levels", IDC_STATIC, 7, 113, 90, 8),
            VsEditText(D::IDC_UNDO_LEVELS, 99, 111, 34, 13, number),
            VsGroupBox(u"Bottom-Right Handle", IDC_STATIC, 7, 128, 256, 28),
            VsCheckBox(u"Always Resize as Freeform", D::IDC_FREEFORM, 15, 143, 240, 10, WS_TABSTOP),
            VsCheckBox(u"Enable Pressure Sensitive Brushes", D::IDC_PRESSURE, 7, 162, 150, 10, WS_TABSTOP),
            // The folder the program runs from is long: it has a row of its own.
            VsLText(u"Installed:", IDC_STATIC, 7, 177, 36, 8),
            VsLText(u"", D::IDC_INSTALLED, 45, 177, 218, 8, SS_ENDELLIPSIS | SS_NOPREFIX),
            VsCheckBox(u"Reset Toolbars", D::IDC_RESET_TOOLBARS, 7, 181, 80, 10),
            VsComboBox(D::IDC_SKINS, 7, 181, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
            VsEditText(D::IDC_UNUSED, 91, 179, 30, 13, ES_AUTOHSCROLL),
            VsDefPushButton(u"OK", IDOK, 159, 193, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 213, 193, 50, 14),
        };
        // The toolbar reset, the skin list and the spare edit are there but not shown.
        for (VsDialogItem& item : d.items)
            if (item.id == D::IDC_RESET_TOOLBARS || item.id == D::IDC_SKINS || item.id == D::IDC_UNUSED)
                item.style &= ~WS_VISIBLE;
        return d;
    }();
    return t;
}

// Runs during static initialisation, before any dialog of this class is constructed by the running
// program.
const VsDialogTemplateRegistration registration(GenSettingsTemplate());

} // namespace

CGenSettingsDlg::CGenSettingsDlg(CWnd* parent) : CDialog(&GenSettingsTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

// Serves both directions: members to controls when the dialog opens, controls to members when OnOK
// calls UpdateData(TRUE). The hidden toolbar box and spare edit take part as well, so their
// controls must stay in the template; the skin list has no entry here, which leaves m_skin
// untouched.
void CGenSettingsDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_ALWAYS_SAVE_TEXTURES, m_alwaysSaveTextures);
    DDX_Check(dx, IDC_SAVE_PROJECT_TEXTURES, m_saveProjectTextures);
    DDX_Text(dx, IDC_DEFAULT_WIDTH, m_defWidth);
    DDX_Text(dx, IDC_DEFAULT_HEIGHT, m_defHeight);
    DDX_Text(dx, IDC_BACKUP_MINUTES, m_backupMinutes);
    DDX_Text(dx, IDC_UNDO_LEVELS, m_undoLevels);
    DDX_Check(dx, IDC_PRESSURE, m_pressure);
    DDX_Text(dx, IDC_INSTALLED, m_installed);
    DDX_Check(dx, IDC_FREEFORM, m_freeform);
    DDX_Text(dx, IDC_PADDING, m_padding);
    DDX_Text(dx, IDC_MAX_FONTS, m_maxFont);
    DDX_Check(dx, IDC_RESET_TOOLBARS, m_resetToolbars);
    DDX_Text(dx, IDC_UNUSED, m_unused);
}

CString CGenSettingsDlg::InstalledText()
{
    // The folder under the home folder reads shorter as "~/...".
    CString folder = VsProgramFolder();
    const char* homeVariable = std::getenv("HOME");
    const CString home = homeVariable ? CString::FromUtf8(homeVariable) : CString();
    // The slash is part of the comparison, so with home "/home/ann" the folder "/home/ann/app"
    // becomes "~/app" but "/home/anna/app" stays whole. An unset or empty HOME is ruled out first,
    // since otherwise each absolute path would match on its leading slash.
    if (!home.IsEmpty() && folder.Left(home.GetLength() + 1) == home + u"/")
        folder = u"~" + folder.Mid(home.GetLength());
    return CString(kProductVersion) + u" in " + folder;
}

BOOL CGenSettingsDlg::OnInitDialog()
{
    // Both members are filled before the base call because that call copies the members into the
    // controls; set afterwards, they would not show.
    m_installed = InstalledText();
    // This replaces whatever the opener put in m_maxFont; 1000 stands where the profile has no
    // value.
    m_maxFont = AfxGetAppProfile().GetProfileInt(u"Settings", u"maxFont", 1000);
    return CDialog::OnInitDialog();
}

void CGenSettingsDlg::OnOK()
{
    // A failed exchange leaves the dialog open with nothing stored.
    if (!UpdateData(TRUE)) return;
    // Exactly 1800 x 1500 passes; 1801 x 100 is refused on its width alone. The message spells the
    // limits out, so it has to change together with the constants.
    if (m_defWidth > kMaxDefaultWidth || m_defHeight > kMaxDefaultHeight) {
        AfxMessageBox(u"The maximum size allowed is 1800 x 1500", MB_OK);
        return;
    }
    // The members are unsigned, so zero is the one value too small to accept.
    if (m_defWidth == 0 || m_defHeight == 0) {
        AfxMessageBox(u"The size must be bigger than 0 in both directions.", MB_OK);
        return;
    }
    // A small count is raised without a message: 3 becomes 10, both in the profile and in the
    // member the opener can read.
    m_maxFont = std::max(m_maxFont, kMinFonts);
    // Stored as a signed number: a count beyond it means all fonts anyway.
    AfxGetAppProfile().WriteProfileInt(u"Settings", u"maxFont", static_cast<int>(std::min<UINT>(m_maxFont, INT_MAX)));
    EndDialog(IDOK);
}
