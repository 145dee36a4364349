// The production notes, the project password and the missing-texture
// warning, each driven through its controls: the "PWD:" and "LOCK:" rules of
// the (c) line, the notes written back into the project, the list shown.

#include "DocumentFixture.h"
#include "TempFolder.h"

#include "../controls/DialogDriving.h"
#include "controls/CommandIds.h"
#include "document/MissingTexturesDlg.h"
#include "document/PasswordDlg.h"
#include "document/ProdNotes.h"

namespace project_dialogs_test {

using namespace doctest;

// Drives three dialogs from inside their own run: a callback types, clicks and reads while the
// window exists, and the results are checked after it has closed. Dialogs the test constructs go
// through RunWith; the production notes are opened by the document itself, so a dialog hook is
// installed around the command and put back afterwards. This helper reads a control's text and
// needs an id that the dialog really has.
CString TextOf(CDialog& d, int id)
{
    CString text;
    d.GetDlgItem(id)->GetWindowText(text);
    return text;
}

// The password is the text after the first "PWD:", compared without regard to case, up to a
// "LOCK:" that follows it. Spaces count: "PWD:Secret LOCK: mine" asks for "secret " with the blank
// before the lock. A "LOCK:" standing earlier cuts nothing off, and a second "PWD:" belongs to the
// password, so "PWD:one PWD:two" opens with "one pwd:two".
TEST(PasswordDlg, TheCopyrightLineDecidesWhatOpens)
{
    struct Case {
        const char16_t* line;
        const char16_t* typed;
        bool opens;
    } cases[] = {
        {u"(c) Studio PWD:Secret", u"secret", true},
        {u"(c) Studio PWD:Secret", u"SECRET", true},
        {u"(c) Studio PWD:Secret", u"sEcReT", true},
        {u"(c) Studio PWD:Secret", u"secret ", false},
        {u"(c) Studio PWD:Secret", u"", false},
        {u"(c) Studio PWD:Secret LOCK: mine", u"secret ", true},
        {u"(c) Studio PWD:Secret LOCK: mine", u"secret LOCK: mine", false},
        {u"LOCK: PWD:abc", u"ABC", true},
        {u"(c) Studio PWD:", u"", true},
        {u"(c) Studio PWD:", u" ", false},
        {u"PWD:one PWD:two", u"one pwd:two", true},
    };
    for (const Case& c : cases) {
        CPasswordDlg dialog;
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            // An empty entry is left untouched, which is how a user would confirm without typing.
            if (*c.typed) TypeInto(d, CPasswordDlg::IDC_PASSWORD, c.typed);
            ClickItem(d, IDOK);
        });
        // OK ends the dialog with IDOK for wrong entries too; the verdict comes from Matches,
        // applied to the text the dialog handed back.
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(CPasswordDlg::Matches(c.line, dialog.m_strPassword), c.opens)
            << CString(c.line).ToUtf8() << " / '" << CString(c.typed).ToUtf8() << "'";
    }
}

TEST(PasswordDlg, TheEntryIsHidden)
{
    CPasswordDlg dialog;
    RunWith(dialog, [&](CDialog& d) {
        EXPECT_NE(d.GetDlgItem(CPasswordDlg::IDC_PASSWORD)->GetStyle() & ES_PASSWORD, 0u);
        ClickItem(d, IDOK);
    });
}

class ProjectDialogsTest : public DocumentTest {};

TEST_F(ProjectDialogsTest, UntickedShowOnLoadIsStoredAsZero)
{
    CVistrelDoc doc;
    doc.EditMode = 1;
    doc.ShowNotesOnLoad = 1;
    doc.Notes[0] = u"Ann";
    const VsDialogHook saved = VsSetDialogHook([](CDialog& d) {
        VsTestPumpMessages();
        EXPECT_EQ(TextOf(d, CProdNotes::IDC_AUTHOR), CString(u"Ann"));
        // The box starts ticked because ShowNotesOnLoad is 1, so one click clears it.
        ClickItem(d, CProdNotes::IDC_SHOW_ON_LOAD);
        TypeInto(d, CProdNotes::IDC_VERSION, u"2.1");
        ClickItem(d, IDOK);
    });
    doc.OnCmdMsg(ID_PRODUCTION_NOTES, CN_COMMAND, nullptr, nullptr);
    VsSetDialogHook(saved);
    EXPECT_EQ(doc.ShowNotesOnLoad, 0);
    EXPECT_EQ(doc.Notes[3], CString(u"2.1"));
    // A round trip through the file shows that the zero is really stored and not replaced by a
    // default on loading.
    CVistrelDoc reread;
    ASSERT_TRUE(Load(reread, Store(doc)));
    EXPECT_EQ(reread.ShowNotesOnLoad, 0);
    EXPECT_EQ(reread.Notes[3], CString(u"2.1"));
}

TEST_F(ProjectDialogsTest, ClosingTheNotesWithoutOkKeepsTheDocumentsValues)
{
    CVistrelDoc doc;
    doc.ShowNotesOnLoad = 1;
    doc.Notes[5] = u"first";
    const VsDialogHook saved = VsSetDialogHook([](CDialog& d) {
        VsTestPumpMessages();
        TypeInto(d, CProdNotes::IDC_NOTES, u"changed");
        // Ends the dialog after the edit has changed, so the typed text must be discarded with it.
        d.EndDialog(IDCANCEL);
    });
    doc.ShowNotesIfRequested();
    VsSetDialogHook(saved);
    EXPECT_EQ(doc.Notes[5], CString(u"first"));
    EXPECT_EQ(doc.ShowNotesOnLoad, 1);
}

TEST(MissingTexturesDlg, TheListStandsInTheReadOnlyEdit)
{
    CMissingTexturesDlg dialog;
    dialog.m_strList = u"Missing Textures:\r\nbrick.jpg\r\n";
    CString shown;
    // Both start at the opposite of the expected value, so a callback that never ran would fail
    // the checks.
    bool readOnly = false, cancelShown = true;
    RunWith(dialog, [&](CDialog& d) {
        shown = TextOf(d, CMissingTexturesDlg::IDC_LIST);
        readOnly = (d.GetDlgItem(CMissingTexturesDlg::IDC_LIST)->GetStyle() & ES_READONLY) != 0;
        cancelShown = d.GetDlgItem(IDCANCEL)->IsWindowVisible() != FALSE;
        ClickItem(d, IDOK);
    });
    EXPECT_NE(shown.Find(u"brick.jpg"), -1);
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(cancelShown);
}

}  // namespace project_dialogs_test
