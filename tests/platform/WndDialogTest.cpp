/*
 * Builds real dialogs from one in-memory template and checks layout, tab order, data exchange,
 * notifications and modal runs, then checks two text helpers for file-dialog filters. The same
 * template goes to CSettingsDlg's constructor and to CreateIndirect, and DoDataExchange carries
 * values between the dialog's members and the controls it describes. Keys come from VsTestKey. The
 * message-box handler and the dialog hook are replaced through setters that return the previous
 * one, so a test that installs its own keeps the old one and puts it back at its end.
 */
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace wnd_dialog_test {

// The three radio ids must stay consecutive: CheckRadioButton and GetCheckedRadioButton are given
// only the first and last, IDC_SMALL and IDC_LARGE.
enum : int {
    IDD_SETTINGS = 900,
    IDC_COUNT = 1001,
    IDC_SIZE = 1002,
    IDC_SCALE = 1003,
    IDC_NAME = 1004,
    IDC_ENABLED = 1005,
    IDC_SMALL = 1006,
    IDC_MEDIUM = 1007,
    IDC_LARGE = 1008,
    IDC_KIND = 1009,
    IDC_FONT = 1010,
    IDC_LEVEL = 1011,
    IDC_TRACE = 1012,
};

// The lambda fills the template on the first call only. Being static, it outlives each dialog, so
// the address passed to CDialogEx stays valid.
const VsDialogTemplate& SettingsTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{IDD_SETTINGS, VS_DIALOG_STYLE, 0, 0, 0, 200, 160, u"Settings", nullptr, 0, {}};
        // Order matters here, as it sets the tab order. WS_GROUP on Small starts the radio group
        // and WS_GROUP on the next combo box ends it, which leaves Small, Medium and Large as
        // choices 0, 1 and 2 for DDX_Radio.
        d.items = {
            VsEditText(IDC_COUNT, 7, 7, 50, 14),
            VsEditText(IDC_SIZE, 7, 25, 50, 14),
            VsEditText(IDC_SCALE, 7, 43, 50, 14),
            VsEditText(IDC_NAME, 7, 61, 80, 14),
            VsCheckBox(u"Enabled", IDC_ENABLED, 100, 7, 60, 10),
            VsRadioButton(u"Small", IDC_SMALL, 100, 20, 60, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"Medium", IDC_MEDIUM, 100, 32, 60, 10),
            VsRadioButton(u"Large", IDC_LARGE, 100, 44, 60, 10),
            VsComboBox(IDC_KIND, 100, 60, 90, 60, CBS_DROPDOWNLIST | WS_GROUP, {u"None", u"Solid", u"Soft"}),
            VsComboBox(IDC_FONT, 100, 80, 90, 60, CBS_DROPDOWN, {u"Arial", u"Courier"}),
            VsControl(u"", IDC_LEVEL, TRACKBAR_CLASS, TBS_NOTICKS | WS_TABSTOP, 7, 100, 100, 15),
            VsEditText(IDC_TRACE, 7, 120, 50, 14),
            VsDefPushButton(u"OK", IDOK, 90, 139, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 143, 139, 50, 14),
        };
        return d;
    }();
    return t;
}

// The starting values are all distinct from zero or blank, so a control that was never filled
// shows up as a mismatch in the tests.
class CSettingsDlg : public CDialogEx {
public:
    CSettingsDlg() : CDialogEx(&SettingsTemplate()) {}
    int m_count = 40;
    UINT m_size = 300;
    double m_scale = 1.5;
    CString m_name = u"first";
    int m_enabled = 1;
    // Zero-based position in the radio group: 1 is Medium, and 2 would be Large.
    int m_sizeChoice = 1;
    // Zero-based index into the template's strings None, Solid, Soft, so 2 selects Soft.
    int m_kind = 2;
    CString m_font = u"Courier";
    int m_level = 30;
    CSliderCtrl m_slider;
    int traceChanges = 0;

protected:
    // Runs in both directions: UpdateData(FALSE) copies members to controls, UpdateData(TRUE)
    // copies controls to members. A control without a line here, such as IDC_TRACE, takes no part
    // in the exchange.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, IDC_COUNT, m_count);
        DDX_Text(dx, IDC_SIZE, m_size);
        DDX_Text(dx, IDC_SCALE, m_scale);
        DDX_Text(dx, IDC_NAME, m_name);
        DDX_Check(dx, IDC_ENABLED, m_enabled);
        DDX_Radio(dx, IDC_SMALL, m_sizeChoice);
        DDX_CBIndex(dx, IDC_KIND, m_kind);
        DDX_CBString(dx, IDC_FONT, m_font);
        // Ties m_slider to the control's window, after which GetDlgItem(IDC_LEVEL) returns this
        // member and the tests can call GetPos and SetPos on it directly.
        DDX_Control(dx, IDC_LEVEL, m_slider);
        DDX_Slider(dx, IDC_LEVEL, m_level);
    }
    afx_msg void OnTraceChange() { ++traceChanges; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialogEx)
    ON_EN_CHANGE(IDC_TRACE, &CSettingsDlg::OnTraceChange)
END_MESSAGE_MAP()

CString ItemText(CWnd& dlg, int id)
{
    CString text;
    dlg.GetDlgItemText(id, text);
    return text;
}

std::vector<CString> g_boxes;
// Takes the place of a message box: it keeps the text, ignores caption and type, and answers OK at
// once, so a refused value can't leave a test waiting for a click.
int RecordBox(const CString& text, const CString&, UINT)
{
    g_boxes.push_back(text);
    return IDOK;
}

TEST(WndDialog, ControlsSitAtTheTemplatesDialogUnits)
{
    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&SettingsTemplate()));
    // Dialog units: a quarter of the font's average width, an eighth of its height.
    CRect unit(0, 0, 4, 8);
    // The rectangle of 4 by 8 units is converted in place to pixels, so its width and height
    // become the base sizes themselves.
    dlg.MapDialogRect(&unit);
    const int baseX = unit.Width();
    const int baseY = unit.Height();
    // Only a range is checked, as the font's size may vary. The later expectations are worked out
    // from the measured bases and hold for any value in it.
    EXPECT_GE(baseX, 5);
    EXPECT_LE(baseX, 8);
    EXPECT_GE(baseY, 11);
    EXPECT_LE(baseY, 16);
    // Adding half the divisor rounds to the nearest pixel: 7 units at a base of 6 give (42 + 2) /
    // 4 = 11, where plain division would give 10.
    auto px = [](int units, int base, int per) { return (units * base + per / 2) / per; };

    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(client.Width(), px(200, baseX, 4));
    EXPECT_EQ(client.Height(), px(160, baseY, 8));

    CRect scale;
    dlg.GetDlgItem(IDC_SCALE)->GetWindowRect(&scale);
    // GetWindowRect answers in screen coordinates, while the template's positions are relative to
    // the dialog's client area.
    dlg.ScreenToClient(&scale);
    EXPECT_EQ(scale.left, px(7, baseX, 4));
    EXPECT_EQ(scale.top, px(43, baseY, 8));
    EXPECT_EQ(scale.Width(), px(50, baseX, 4));
    EXPECT_EQ(scale.Height(), px(14, baseY, 8));

    // Tab order is template order, skipping controls without WS_TABSTOP.
    CWnd* first = dlg.GetNextDlgTabItem(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDlgCtrlID(), IDC_COUNT);
    EXPECT_EQ(dlg.GetNextDlgTabItem(dlg.GetDlgItem(IDC_ENABLED))->GetDlgCtrlID(), IDC_SMALL);
    // Medium and Large lie between these two in the template but are passed over, so the radio
    // group counts as one stop.
    EXPECT_EQ(dlg.GetNextDlgTabItem(dlg.GetDlgItem(IDC_SMALL))->GetDlgCtrlID(), IDC_KIND);
    // The template's strings are in the combo boxes.
    EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(IDC_KIND))->GetCount(), 3);
    dlg.DestroyWindow();
}

TEST(WndDialog, DataExchangeRoundTripsAndRefusesBadNumbers)
{
    const VsMessageBoxHandler saved = VsSetMessageBoxHandler(&RecordBox);
    g_boxes.clear();
    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&SettingsTemplate()));
    // UpdateData has not been called yet: creating the dialog has already copied the members into
    // the controls.
    EXPECT_EQ(ItemText(dlg, IDC_COUNT), u"40");
    EXPECT_EQ(ItemText(dlg, IDC_SIZE), u"300");
    EXPECT_EQ(ItemText(dlg, IDC_SCALE), u"1.5");
    EXPECT_EQ(ItemText(dlg, IDC_NAME), u"first");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENABLED), 1u);
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_SMALL, IDC_LARGE), IDC_MEDIUM);
    EXPECT_EQ(ItemText(dlg, IDC_KIND), u"Soft");
    EXPECT_EQ(ItemText(dlg, IDC_FONT), u"Courier");
    EXPECT_EQ(dlg.m_slider.GetPos(), 30);
    // The slider's window now belongs to the dialog's member.
    EXPECT_EQ(dlg.GetDlgItem(IDC_LEVEL), &dlg.m_slider);

    // Blanks around the number and a minus sign are accepted for an int, giving -12.
    dlg.SetDlgItemText(IDC_COUNT, u" -12 ");
    dlg.SetDlgItemText(IDC_SIZE, u"7");
    dlg.SetDlgItemText(IDC_SCALE, u"0.25");
    dlg.SetDlgItemText(IDC_NAME, u"second");
    dlg.CheckDlgButton(IDC_ENABLED, 0);
    dlg.CheckRadioButton(IDC_SMALL, IDC_LARGE, IDC_LARGE);
    static_cast<CComboBox*>(dlg.GetDlgItem(IDC_KIND))->SetCurSel(0);
    // A CBS_DROPDOWN box takes free text, so a value outside its list must survive the exchange.
    dlg.SetDlgItemText(IDC_FONT, u"Typed");
    dlg.m_slider.SetPos(77);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_count, -12);
    EXPECT_EQ(dlg.m_size, 7u);
    EXPECT_DOUBLE_EQ(dlg.m_scale, 0.25);
    EXPECT_EQ(dlg.m_name, u"second");
    EXPECT_EQ(dlg.m_enabled, 0);
    EXPECT_EQ(dlg.m_sizeChoice, 2);
    EXPECT_EQ(dlg.m_kind, 0);
    EXPECT_EQ(dlg.m_font, u"Typed");
    EXPECT_EQ(dlg.m_level, 77);
    EXPECT_TRUE(g_boxes.empty());

    struct BadCase {
        int id;
        const char16_t* text;
        const char16_t* message;
    };
    // 99999999999 is beyond a 32-bit int and is refused, not cut down. -3 is refused for the
    // unsigned field instead of wrapping round, and the comma in 1,5 is not taken as a decimal
    // point.
    const BadCase cases[] = {
        {IDC_COUNT, u"", u"Please enter an integer."},
        {IDC_COUNT, u"12abc", u"Please enter an integer."},
        {IDC_COUNT, u"99999999999", u"Please enter an integer."},
        {IDC_SIZE, u"-3", u"Please enter a positive integer."},
        {IDC_SCALE, u"1,5", u"Please enter a number."},
    };
    for (const BadCase& c : cases) {
        // All three numeric fields are made valid before one is spoiled. Otherwise the bad text of
        // the previous case would still be there, and its message could come up in place of the
        // expected one.
        dlg.SetDlgItemText(IDC_COUNT, u"5");
        dlg.SetDlgItemText(IDC_SIZE, u"5");
        dlg.SetDlgItemText(IDC_SCALE, u"5");
        dlg.SetDlgItemText(c.id, c.text);
        g_boxes.clear();
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << CString(c.text).ToUtf8();
        // Exactly one box may appear per failed exchange. The assertion also guards the read of
        // g_boxes[0] below.
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0], c.message);
        // The focus goes to the control with the bad value.
        EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(c.id));
    }
    VsSetMessageBoxHandler(saved);
    dlg.DestroyWindow();
}

TEST(WndDialog, NotificationsRaisedByUpdateDataAreIgnored)
{
    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&SettingsTemplate()));
    // Setting the text from code raises EN_CHANGE too, so the count goes from 0 to 1.
    dlg.SetDlgItemText(IDC_TRACE, u"x");
    EXPECT_EQ(dlg.traceChanges, 1);
    dlg.SetDlgItemText(IDC_COUNT, u"41");
    dlg.UpdateData(FALSE);
    EXPECT_EQ(dlg.traceChanges, 1);
    dlg.DestroyWindow();
}

TEST(WndDialog, DoModalRunsUntilEnterOrEscape)
{
    // The hook acts as the user while DoModal is running: it types a name, then presses Enter in
    // that edit box, which triggers the default button, OK.
    VsDialogHook saved = VsSetDialogHook([](CDialog& d) {
        d.SetDlgItemText(IDC_NAME, u"typed");
        d.GetDlgItem(IDC_NAME)->SetFocus();
        VsTestKey(d.GetDlgItem(IDC_NAME)->m_hWnd, VK_RETURN);
    });
    CSettingsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_name, u"typed");
    // The window is gone once DoModal returns, but the object lives on, which is why m_name can
    // still be read.
    EXPECT_EQ(dlg.m_hWnd, nullptr);

    // The returned hook is ignored on purpose, since saved already holds the one to put back.
    VsSetDialogHook([](CDialog& d) {
        d.SetDlgItemText(IDC_NAME, u"dropped");
        VsTestKey(d.m_hWnd, VK_ESCAPE);
    });
    CSettingsDlg cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // Cancelling skips the copy from controls to members, so the text typed by the hook never
    // reaches m_name.
    EXPECT_EQ(cancelled.m_name, u"first");

    // Without a hook nobody can answer on the offscreen platform: the dialog is cancelled.
    VsSetDialogHook(nullptr);
    CSettingsDlg unanswered;
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    VsSetDialogHook(saved);
}

TEST(WndDialog, TabMovesAlongTheTabStops)
{
    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&SettingsTemplate()));
    dlg.ShowWindow(SW_SHOW);
    dlg.GetDlgItem(IDC_COUNT)->SetFocus();
    VsTestKey(dlg.m_hWnd, VK_TAB);
    // Pumping lets pending messages be handled before the focus is read.
    VsTestPumpMessages();
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_SIZE));
    // With the last argument true the key moves backwards, from IDC_SIZE to IDC_COUNT.
    VsTestKey(dlg.m_hWnd, VK_TAB, true);
    VsTestPumpMessages();
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_COUNT));
    dlg.DestroyWindow();
}

TEST(FileFilterNames, AFilterShowsItsPatternsOnceAndPictureFormatsInTheDesktopsWords)
{
    // Patterns already in the description are not repeated; missing ones are added in brackets,
    // with blanks for semicolons. Known picture formats are renamed, singular or plural after File
    // or Files, while others such as pdf keep their words. Brackets holding something else, like
    // (version 8), stay and the pattern follows them.
    const struct {
        const char16_t* description;
        const char16_t* patterns;
        const char16_t* shown;
    } cases[] = {
        {u"JPG File (*.jpg)", u"*.jpg", u"JPEG image (*.jpg)"},
        {u"JPEG Files (*.JPG)", u"*.JPG", u"JPEG images (*.JPG)"},
        {u"Windows BMP (*.bmp)", u"*.bmp", u"BMP image (*.bmp)"},
        {u"Project Files (*.pnv)", u"*.pnv", u"Project Files (*.pnv)"},
        {u"Pentavo Project (*.pnv)", u" *.pnv", u"Pentavo Project (*.pnv)"},
        {u"All Image Files ", u"*.BMP;*.Pcx", u"All Image Files (*.BMP *.Pcx)"},
        {u"Adobe Acrobat (*.pdf)", u"*.pdf", u"Adobe Acrobat (*.pdf)"},
        {u"Illustrator 8 (version 8)", u"*.ai", u"Illustrator 8 (version 8) (*.ai)"},
        {u"", u"*.txt", u"*.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VsFileFilterShownName(c.description, c.patterns), CString(c.shown)) << CString(c.description).ToUtf8();
}

TEST(FileFilterNames, PatternsForTheDesktopsDialogTakeEitherCase)
{
    // Each letter becomes a set of its lower and upper case, while digits, dots, stars and
    // semicolons stay. A set already in brackets is left alone, so *.[Tt]xt only has its x and t
    // widened.
    const struct {
        const char16_t* patterns;
        const char16_t* free;
    } cases[] = {
        {u"*.PNG", u"*.[pP][nN][gG]"},
        {u"*.jpg;*.Jpeg", u"*.[jJ][pP][gG];*.[jJ][pP][eE][gG]"},
        {u"*.jp*", u"*.[jJ][pP]*"},
        {u"*.*", u"*.*"},
        {u"*.tif2", u"*.[tT][iI][fF]2"},
        {u"*.[Tt]xt", u"*.[Tt][xX][tT]"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VsCaseFreePatterns(c.patterns), CString(c.free)) << CString(c.patterns).ToUtf8();
}

}  // namespace wnd_dialog_test
