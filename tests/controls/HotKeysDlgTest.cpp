// The hot-keys dialog filled through its controls: what it shows from the
// "HotKeys" settings and what OK and Cancel leave in them.
#include "controls/HotKeysDlg.h"

#include "DialogDriving.h"
#include "platform/framework/Profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace hot_keys_dlg_test {

// Opens the hot-keys dialog on an empty "HotKeys" section, works its check boxes and key fields,
// and then reads the section back. The controls exist only while the dialog runs, so their state
// is checked inside the function given to RunWith and the stored values after it returns. Rows
// count from 0 in kRowIds but from 1 in the setting names, so row 0 is stored under CTR1 and
// CHAR1.
CString TextOf(CWnd& d, int id)
{
    CString text;
    d.GetDlgItem(id)->GetWindowText(text);
    return text;
}

class HotKeysDlgTest : public ::testing::Test {
protected:
    // A null key drops the whole section, so each test starts from the built-in defaults; TearDown
    // does the same, so that nothing is left for other tests.
    void SetUp() override { Profile().WriteProfileString(u"HotKeys", nullptr, nullptr); }
    void TearDown() override { Profile().WriteProfileString(u"HotKeys", nullptr, nullptr); }
    static CProfile& Profile() { return AfxGetAppProfile(); }
    static int Int(const char16_t* name) { return static_cast<int>(Profile().GetProfileInt(u"HotKeys", name, -1)); }
    static CString Text(const char16_t* name) { return Profile().GetProfileString(u"HotKeys", name, u"<none>"); }
};

TEST_F(HotKeysDlgTest, AnEmptyProfileShowsCtrlShiftAndTheDefaultKeysAndCancelWritesNothing)
{
    // The keys shown when nothing is stored, one for each row; the fifth row has 0 and not 5.
    const char16_t* const keys[] = {u"1", u"2", u"3", u"4", u"0"};
    CHotKeysDlg dialog;
    dialog.m_showHelp = 1;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        for (int n = 0; n < CHotKeysDlg::kRows; ++n) {
            const CHotKeysDlg::RowIds& ids = CHotKeysDlg::kRowIds[n];
            EXPECT_TRUE(d.IsDlgButtonChecked(ids.ctrl)) << n;
            EXPECT_TRUE(d.IsDlgButtonChecked(ids.shift)) << n;
            EXPECT_FALSE(d.IsDlgButtonChecked(ids.alt)) << n;
            EXPECT_FALSE(d.IsDlgButtonChecked(ids.win)) << n;
            EXPECT_EQ(TextOf(d, ids.key), CString(keys[n])) << n;
        }
        EXPECT_TRUE(d.IsDlgButtonChecked(CHotKeysDlg::IDC_SHOW_HELP));
        // Changes a box and a key before cancelling, so that Cancel has something to throw away.
        ClickItem(d, CHotKeysDlg::kRowIds[0].alt);
        TypeInto(d, CHotKeysDlg::kRowIds[0].key, u"q");
        ClickItem(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Row 1 was edited and row 5 was not; neither may have been written, so both still give the
    // default.
    for (const char16_t* name : {u"ALT1", u"CTR1", u"SHT1", u"WIN1", u"ALT5"})
        EXPECT_EQ(Int(name), -1) << CString(name).ToUtf8();
    EXPECT_EQ(Text(u"CHAR1"), CString(u"<none>"));
}

TEST_F(HotKeysDlgTest, OkStoresEveryRowAndUpperCasesOnlyTheFirstFour)
{
    struct Case {
        int row;
        const char16_t* typed;
        const char16_t* stored;
    };
    // The first four rows are stored in upper case, so "f10" becomes "F10", while the fifth keeps
    // "x" as typed.
    const Case cases[] = {{0, u"r", u"R"},         {1, u"f10", u"F10"}, {2, u"space", u"SPACE"},
                          {3, u"PrintScreen", u"PRINTSCREEN"}, {4, u"x", u"x"}};
    CHotKeysDlg dialog;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        for (const Case& c : cases)
            TypeInto(d, CHotKeysDlg::kRowIds[c.row].key, c.typed);
        // Region: Ctrl+Alt without Shift; Show Interface: Super added.
        ClickItem(d, CHotKeysDlg::kRowIds[0].shift);
        // A click toggles. With nothing stored, a row opens with Ctrl and Shift set and Alt clear,
        // so the two clicks on row 0 leave Ctrl+Alt.
        ClickItem(d, CHotKeysDlg::kRowIds[0].alt);
        ClickItem(d, CHotKeysDlg::kRowIds[4].win);
        ClickItem(d, CHotKeysDlg::IDC_SHOW_HELP);
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    for (const Case& c : cases) {
        CString name;
        name.Format(u"CHAR%d", c.row + 1);
        EXPECT_EQ(Text(name.GetString()), CString(c.stored)) << c.row;
    }
    EXPECT_EQ(Int(u"CTR1"), 1);
    EXPECT_EQ(Int(u"SHT1"), 0);
    EXPECT_EQ(Int(u"ALT1"), 1);
    // A clear box is written as 0 and not left out, which would read as -1.
    EXPECT_EQ(Int(u"WIN1"), 0);
    EXPECT_EQ(Int(u"WIN5"), 1);
    // Row 2 had just its key typed, yet its default Shift is stored too: OK writes complete rows.
    EXPECT_EQ(Int(u"SHT3"), 1);
    EXPECT_EQ(dialog.m_showHelp, 1);
    // Reads the first row back through the record class, whose Load takes the number from the
    // setting names and not the row index.
    const CHotKeyRecord region = CHotKeyRecord::Load(1);
    EXPECT_EQ(region.m_key, CString(u"R"));
    EXPECT_EQ(region.m_shift, 0);
}

// Runs the dialog once for each session type; the x11 round shows that the note's two phrases are
// absent there.
TEST_F(HotKeysDlgTest, OnAWaylandSessionTheNoteSaysTheKeysNeedTheFocusAndHowToStartFromAnywhere)
{
    const char* before = std::getenv("XDG_SESSION_TYPE");
    // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer serves
    // only to tell whether the variable was set.
    const std::string kept = before ? before : "";
    for (const char* session : {"x11", "wayland"}) {
        // Set before the dialog is constructed, so it counts whether the dialog reads it then or
        // on opening.
        setenv("XDG_SESSION_TYPE", session, 1);
        CString note, superBox;
        CHotKeysDlg dialog;
        RunWith(dialog, [&](CDialog& d) {
            note = TextOf(d, CHotKeysDlg::IDC_KEYS_NOTE);
            superBox = TextOf(d, CHotKeysDlg::kRowIds[3].win);
            ClickItem(d, IDCANCEL);
        });
        EXPECT_TRUE(superBox.IsEmpty()) << "the note went to the Repeat Last row's Super box";
        const bool wayland = std::strcmp(session, "wayland") == 0;
        // A result of 0 means the note begins with the sentence, not merely that it contains it.
        EXPECT_EQ(note.Find(u"On this Wayland desktop these keys work only while a Vistrel window has the focus") == 0,
                  wayland)
            << session;
        EXPECT_EQ(note.Find(u"\"Vistrel NEW\"") >= 0, wayland) << session;
    }
    // A variable that wasn't set is removed again, since an empty one would not be the same to
    // later tests.
    if (before)
        setenv("XDG_SESSION_TYPE", kept.c_str(), 1);
    else
        unsetenv("XDG_SESSION_TYPE");
}

}  // namespace hot_keys_dlg_test
