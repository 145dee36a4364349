/*
 * Shows five hot-key rows, loads them from the settings when the dialog opens and stores them on
 * OK. The template, the exchange and the id table all walk the rows by the same index, 0 to 4,
 * while the stored records are numbered 1 to 5. Each row travels from the profile to a
 * CHotKeyRecord, through DoDataExchange to the controls, and back the same way. Cancel leaves the
 * settings as they were.
 */
#include "controls/HotKeysDlg.h"
#include "platform/desktop/HotKeys.h"

namespace {

using D = CHotKeysDlg;

const char16_t* const kSection = u"HotKeys";
// Where the desktop keeps global keys to itself.
const char16_t* const kFocusOnlyNote =
    u"On this Wayland desktop these keys work only while a Vistrel window has the focus. To start from "
    u"anywhere, bind a shortcut in the desktop's keyboard settings to the command \"Vistrel NEW\": it "
    u"opens a new document in the running Vistrel.";
// CHARn where the settings have none: the keys the program registers at first.
const char16_t* const kDefaultKeys[D::kRows] = {u"1", u"2", u"3", u"4", u"0"};
const char16_t* const kRowLabels[D::kRows] = {u"Region", u"Window", u"Full Screen", u"Repeat Last",
                                              u"Show Interface"};

// The program's settings; without an application object (tests of the
// dialog alone) the default profile.
CProfile& Settings()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfile() : AfxGetAppProfile();
}

// Joins a prefix and a row number, so "CTR" and 3 give "CTR3". Callers pass GetString() of the
// returned temporary straight into a profile call, which is fine because the temporary lives until
// that call has finished.
CString ValueName(const char16_t* prefix, int n)
{
    CString name;
    name.Format(u"%s%d", prefix, n);
    return name;
}

// Columns and rows in dialog units.
constexpr int kLabelX = 7, kFirstBoxX = 82, kBoxStep = 28, kKeyX = 196, kFirstRowY = 22, kRowStep = 16;

const VsDialogTemplate& HotKeysTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 276, 226, u"Hot-Keys", nullptr, 0, {}};
        const char16_t* const columns[] = {u"Ctrl", u"Shift", u"Alt", u"Super"};
        // Each heading is 28 units wide and starts 8 left of its box, which centres it: for the
        // first column 74 + 14 and 82 + 6 both give 88.
        for (int c = 0; c < 4; ++c)
            d.items.push_back(VsCText(columns[c], IDC_STATIC, kFirstBoxX + c * kBoxStep - 8, 8, 28, 8));
        d.items.push_back(VsLText(u"Key", IDC_STATIC, kKeyX, 8, 40, 8));
        for (int n = 0; n < D::kRows; ++n) {
            // The last row starts at 22 + 4 * 16 = 86 and its edit ends at 99, just above the hint
            // at 106. Another row would need everything below moved down.
            const int y = kFirstRowY + n * kRowStep;
            const D::RowIds& ids = D::kRowIds[n];
            d.items.push_back(VsLText(kRowLabels[n], IDC_STATIC, kLabelX, y + 2, 70, 8));
            // The order must match the column headings above: Ctrl, Shift, Alt, Super.
            const int boxes[4] = {ids.ctrl, ids.shift, ids.alt, ids.win};
            for (int c = 0; c < 4; ++c)
                d.items.push_back(VsCheckBox(u"", boxes[c], kFirstBoxX + c * kBoxStep, y + 1, 12, 10, WS_TABSTOP));
            d.items.push_back(VsEditText(ids.key, kKeyX, y, 72, 13, ES_AUTOHSCROLL | WS_TABSTOP));
        }
        d.items.push_back(VsLText(u"You can use special F keys, such as F10 (just type in F10) or SPACE, TAB, "
                                  u"PRINTSCREEN.\nNote: on some laptops the F keys may not be easily reached "
                                  u"as they are mapped to hardware functions such as brightness or volume.",
                                  IDC_STATIC, 7, 106, 262, 34));
        d.items.push_back(VsLText(u"You cannot use key combinations that are already assigned to something else by "
                                  u"the desktop. The safe bet is to use both Control + Shift + Key as those are seldom "
                                  u"assigned to other functions,\nfor example Ctrl+Shift+R for Region.",
                                  D::IDC_KEYS_NOTE, 7, 144, 262, 42));
        d.items.push_back(VsCheckBox(u"Display Hot-Keys configuration and Help in main window", D::IDC_SHOW_HELP, 7,
                                     190, 262, 10, WS_TABSTOP));
        d.items.push_back(VsDefPushButton(u"OK", IDOK, 165, 205, 50, 14));
        d.items.push_back(VsPushButton(u"Cancel", IDCANCEL, 219, 205, 50, 14));
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(HotKeysTemplate());

}  // namespace

// The template is built during static initialisation, by the registration above this definition.
// That works because the table consists of constants and is filled before any code runs; ids
// computed at run time would not be ready yet.
const CHotKeysDlg::RowIds CHotKeysDlg::kRowIds[kRows] = {
    {1037, 1038, 1006, 1053, 1040}, {1041, 1042, 1043, 1054, 1044}, {1045, 1046, 1047, 1055, 1048},
    {1049, 1050, 1051, 1056, 1052}, {1057, 1058, 1059, 1061, 1060},
};

// Each value falls back on its own, so a row with only "ALT2" stored still gets Ctrl, Shift and
// the key "2". Nothing is written here.
CHotKeyRecord CHotKeyRecord::Load(int n)
{
    const CProfile& profile = Settings();
    CHotKeyRecord r;
    r.m_alt = static_cast<int>(profile.GetProfileInt(kSection, ValueName(u"ALT", n).GetString(), 0));
    r.m_ctrl = static_cast<int>(profile.GetProfileInt(kSection, ValueName(u"CTR", n).GetString(), 1));
    r.m_shift = static_cast<int>(profile.GetProfileInt(kSection, ValueName(u"SHT", n).GetString(), 1));
    r.m_win = static_cast<int>(profile.GetProfileInt(kSection, ValueName(u"WIN", n).GetString(), 0));
    // Row n uses entry n - 1; a number outside 1 to 5 gets an empty key instead of reading past
    // the table.
    const char16_t* fallback = n >= 1 && n <= D::kRows ? kDefaultKeys[n - 1] : u"";
    r.m_key = profile.GetProfileString(kSection, ValueName(u"CHAR", n).GetString(), fallback);
    return r;
}

// Writes all five values, including those that came from defaults, so after the first OK the row
// no longer depends on the fallbacks in Load.
void CHotKeyRecord::Store(int n) const
{
    CProfile& profile = Settings();
    profile.WriteProfileInt(kSection, ValueName(u"ALT", n).GetString(), m_alt);
    profile.WriteProfileInt(kSection, ValueName(u"CTR", n).GetString(), m_ctrl);
    profile.WriteProfileInt(kSection, ValueName(u"SHT", n).GetString(), m_shift);
    profile.WriteProfileInt(kSection, ValueName(u"WIN", n).GetString(), m_win);
    profile.WriteProfileString(kSection, ValueName(u"CHAR", n).GetString(), m_key.GetString());
}

CHotKeysDlg::CHotKeysDlg(CWnd* parent) : CDialog(&HotKeysTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

BOOL CHotKeysDlg::OnInitDialog()
{
    // Must come before the base call, whose exchange copies m_rows into the controls.
    for (int n = 0; n < kRows; ++n)
        m_rows[n] = CHotKeyRecord::Load(n + 1);
    const BOOL result = CDialog::OnInitDialog();
    // Must come after the base call, since the label exists only once the dialog's controls do.
    if (!CHotKeys::AreGlobal())
        SetDlgItemText(IDC_KEYS_NOTE, kFocusOnlyNote);
    return result;
}

void CHotKeysDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int n = 0; n < kRows; ++n) {
        DDX_Check(dx, kRowIds[n].ctrl, m_rows[n].m_ctrl);
        DDX_Check(dx, kRowIds[n].shift, m_rows[n].m_shift);
        DDX_Check(dx, kRowIds[n].alt, m_rows[n].m_alt);
        DDX_Check(dx, kRowIds[n].win, m_rows[n].m_win);
        DDX_Text(dx, kRowIds[n].key, m_rows[n].m_key);
    }
    // This flag goes to and from the caller through the member alone; OnOK does not store it.
    DDX_Check(dx, IDC_SHOW_HELP, m_showHelp);
}

void CHotKeysDlg::OnOK()
{
    // If the exchange fails, the dialog stays open and no row is stored.
    if (!UpdateData(TRUE))
        return;
    // The fifth key is stored as typed; the hot-key layer upper-cases every key itself.
    for (int n = 0; n < kRows - 1; ++n)
        m_rows[n].m_key.MakeUpper();
    // Starts only after the whole exchange has succeeded, and stores n + 1 because the setting
    // names count from 1.
    for (int n = 0; n < kRows; ++n)
        m_rows[n].Store(n + 1);
    EndDialog(IDOK);
}
