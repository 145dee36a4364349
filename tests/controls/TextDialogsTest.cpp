// The text object dialog and the fit-to-path dialog, run modally and filled
// through their controls: the real size, the size checks, a face that is not
// installed, the buttons' toggles, the fit's start and the remembered place.

#include "controls/TextDlg.h"
#include "controls/TextToPath.h"

#include "DialogDriving.h"
#include "document/DocumentFixture.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/Popups.h"
#include "platform/windowing/SystemMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace text_dialogs_test {

// Runs the text dialog and the fit-to-path dialog through their controls and checks what OK or
// Cancel leaves behind. Message boxes do not open: the base fixture installs a handler that
// records each one as a Box and answers it, and the earlier handler is put back afterwards. The
// fit-to-path tests build on that fixture and also write known values into the application's
// profile first, because that dialog reads its place and settings from there when it opens and
// stores them at OK.
struct Box {
    CString text;
    UINT type;
};

// One list shared by the tests, reached through a function so that the handler, which captures
// nothing, can get at it. SetUp empties it.
std::vector<Box>& Boxes()
{
    static std::vector<Box> boxes;
    return boxes;
}

// Message boxes are recorded; a question is answered with the test's answer.
class TextDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boxes().clear();
        answer = IDYES;
        saved = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT type) {
            Boxes().push_back({text, type});
            // A box with the yes/no bit gets the test's answer; another gets IDOK, as if its
            // button had been pressed.
            return (type & MB_YESNO) ? answer : IDOK;
        });
    }
    void TearDown() override { VsSetMessageBoxHandler(saved); }
    // Static, because the handler captures nothing and so cannot reach a member of the fixture
    // object.
    static inline int answer = IDYES;
    VsMessageBoxHandler saved = nullptr;
};

// Gives the dialog values that OK accepts without a message, so that a test has to change just the
// one it is about. Another face can be passed to provoke the warning.
void Fill(CTextDlg& dialog, const char16_t* face = u"Liberation Sans")
{
    dialog.m_strText = u"Hello";
    dialog.m_dSize = 12;
    dialog.m_dScaleX = dialog.m_dScaleY = 1.0;
    dialog.m_nAlign = 0;
    // The one added to the length copies the closing zero too; the name must fit into the fixed
    // array with it.
    std::copy(face, face + CString(face).GetLength() + 1, dialog.m_logFont.lfFaceName);
}

CString TextOf(CWnd& d, int id)
{
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

TEST_F(TextDialogTest, TheRealSizeIsTheSizeTimesTheVerticalScaleToOneDecimal)
{
    struct Case {
        double size, scale;
        const char16_t* typed;
        const char16_t* shown, *afterTyping;
    };
    // The shown size is size * scale: 12 * 1.5 gives 18.0, and 30 typed over it gives 45.0. The
    // horizontal scale stays at 1 and plays no part.
    for (const Case& c : {Case{12, 1.5, u"30", u"18.0", u"45.0"}, Case{10, 2.25, u"20", u"22.5", u"45.0"}}) {
        CTextDlg dialog;
        Fill(dialog);
        dialog.m_dSize = c.size;
        dialog.m_dScaleX = 1.0;
        dialog.m_dScaleY = c.scale;
        CString shown, afterTyping, afterReset;
        BOOL resetEnabled = FALSE;
        RunWith(dialog, [&](CDialog& d) {
            shown = TextOf(d, CTextDlg::IDC_REAL_SIZE);
            TypeInto(d, CTextDlg::IDC_SIZE, c.typed);
            // Read before OK, because the real size must follow the typing while the dialog is
            // open.
            afterTyping = TextOf(d, CTextDlg::IDC_REAL_SIZE);
            resetEnabled = d.GetDlgItem(CTextDlg::IDC_RESET_SCALE)->IsWindowEnabled();
            ClickItem(d, CTextDlg::IDC_RESET_SCALE);
            afterReset = TextOf(d, CTextDlg::IDC_REAL_SIZE);
            ClickItem(d, IDOK);
        });
        EXPECT_EQ(shown, CString(c.shown));
        EXPECT_EQ(afterTyping, CString(c.afterTyping));
        EXPECT_TRUE(resetEnabled);
        // The reset sets the vertical scale to 1, so the real size becomes the typed size itself,
        // with its one decimal.
        EXPECT_EQ(afterReset, CString(c.typed) + u".0");
        EXPECT_EQ(dialog.m_bResetScale, 1);
        EXPECT_EQ(dialog.m_dScaleY, 1.0);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TextDialogTest, SizesOutOfRangeAreRefusedOrConfirmed)
{
    struct Case {
        const char16_t* size;
        int answer;
        const char16_t* box;
        INT_PTR result;  // IDOK when OK ended the dialog; IDCANCEL when it stayed and was cancelled
    };
    // Too large or too small a size is refused outright, while 500 is a question whose answer
    // decides: No keeps the dialog open and Yes ends it. 400 passes without a box.
    const Case cases[] = {
        {u"4000", IDYES, u"Please choose a smaller font size.", IDCANCEL},
        {u"0.5", IDYES, u"Please choose a size bigger than 1.", IDCANCEL},
        {u"500", IDNO, u"Are you sure that the font size you chose is correct?", IDCANCEL},
        {u"500", IDYES, u"Are you sure that the font size you chose is correct?", IDOK},
        {u"400", IDYES, nullptr, IDOK},
    };
    for (const Case& c : cases) {
        // The cases share one SetUp, so the list must be emptied here, or the count of boxes would
        // grow from case to case.
        Boxes().clear();
        answer = c.answer;
        CTextDlg dialog;
        Fill(dialog);
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            TypeInto(d, CTextDlg::IDC_SIZE, c.size);
            ClickItem(d, IDOK);
            // A refused size keeps the dialog open for the user's Cancel.
            if (c.result == IDCANCEL) ClickItem(d, IDCANCEL);
        });
        EXPECT_EQ(result, c.result) << CString(c.size).ToUtf8();
        if (c.box) {
            ASSERT_EQ(Boxes().size(), 1u) << CString(c.size).ToUtf8() << " " << Boxes().back().text.ToUtf8();
            EXPECT_EQ(Boxes()[0].text, CString(c.box));
        } else {
            EXPECT_TRUE(Boxes().empty());
        }
    }
}

TEST_F(TextDialogTest, AFaceThatIsNotInstalledGivesTheFirstFontAndAWarning)
{
    CTextDlg dialog;
    Fill(dialog, u"No Such Face");
    // GetCurSel gives -1 when nothing is selected; -2 therefore shows that the callback never ran.
    int selected = -2;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        selected = static_cast<CComboBox*>(d.GetDlgItem(CTextDlg::IDC_FONT))->GetCurSel();
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(selected, 0);
    // The warning comes once, and OK afterwards goes through with the font that was selected
    // instead.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, CString(u"This object was designed with the 'No Such Face' font, which is not "
                                       u"installed.\nPlease choose another font or press Cancel."));
    // The font record gets height 10 here, although Fill set the size to 12.
    EXPECT_EQ(dialog.m_logFont.lfHeight, 10);
    EXPECT_EQ(dialog.m_logFont.lfWeight, FW_NORMAL);
    EXPECT_EQ(dialog.m_logFont.lfCharSet, DEFAULT_CHARSET);
}

TEST_F(TextDialogTest, TheButtonsToggleBoldItalicAndAlignmentAndAnEmptiedTextCancels)
{
    CTextDlg dialog;
    Fill(dialog);
    // Italic starts switched on and bold does not, so the two clicks show a toggle in either
    // direction.
    dialog.m_bItalic = 1;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        ClickItem(d, CTextDlg::IDC_BOLD_BUTTON);
        ClickItem(d, CTextDlg::IDC_ITALIC_BUTTON);
        ClickItem(d, CTextDlg::IDC_RIGHT_BUTTON);
        TypeInto(d, CTextDlg::IDC_TEXT, u"Changed");
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_bBold, 1);
    EXPECT_EQ(dialog.m_bItalic, 0);
    // Right alignment is 2; Fill had set 0.
    EXPECT_EQ(dialog.m_nAlign, 2);
    EXPECT_EQ(dialog.m_strText, CString(u"Changed"));
    EXPECT_EQ(CString(dialog.m_logFont.lfFaceName), CString(u"Liberation Sans"));

    CTextDlg emptied;
    Fill(emptied);
    const INT_PTR cancelled = RunWith(emptied, [&](CDialog& d) {
        d.GetDlgItem(CTextDlg::IDC_TEXT)->SetWindowText(u"");
        ClickItem(d, IDOK);
    });
    // OK on an empty text ends the dialog as Cancel would, so a caller is not handed an empty text
    // as a result.
    EXPECT_EQ(cancelled, IDCANCEL);
}

// Adds a known stored state to the recorded message boxes. The dialog reads these entries as it
// opens and OK overwrites them, so without fresh values a test would depend on the one that ran
// before it.
class TextToPathTest : public TextDialogTest {
protected:
    void SetUp() override
    {
        TextDialogTest::SetUp();
        CProfile& profile = AfxGetAppProfile();
        profile.WriteProfileInt(u"TxToPath", u"Place", 1);
        profile.WriteProfileInt(u"TxToPath", u"Start", 0);
        profile.WriteProfileInt(u"TxToPath", u"Left", 80);
        profile.WriteProfileInt(u"TxToPath", u"Top", 10);
    }
    // The fitted copy's nodes after the start edit took the text.
    std::vector<double> FitWithStart(const char16_t* start)
    {
        // The dialog gets plain pointers to these two objects; they stay owned here until the
        // function returns.
        auto source = doctest::NodePath(0, 0, 60, 20);
        auto path = doctest::Ellipse(100, 100, 200, 150);
        CTextToPath dialog;
        dialog.m_pSource = source.get();
        dialog.m_pPath = path.get();
        RunWith(dialog, [&](CDialog& d) {
            TypeInto(d, CTextToPath::IDC_START, start);
            ClickItem(d, IDCANCEL);
        });
        // The preview object is part of the dialog and can still be read after the window has
        // closed, here even after Cancel.
        std::vector<double> nodes;
        for (int i = 0; i < dialog.m_objPreview.Polynome.GetCount(); ++i) {
            nodes.push_back(dialog.m_objPreview.Polynome.GetNode(i)->x);
            nodes.push_back(dialog.m_objPreview.Polynome.GetNode(i)->y);
        }
        // The box's corner is added so that two copies with the same nodes but in different places
        // do not compare as equal.
        nodes.push_back(dialog.m_objPreview.Box.LeftD);
        nodes.push_back(dialog.m_objPreview.Box.TopD);
        return nodes;
    }
};

TEST_F(TextToPathTest, TheStartIsClampedToTheWholePath)
{
    struct Case {
        const char16_t* typed;
        const char16_t* same;
    };
    for (const Case& c : {Case{u"150", u"100"}, Case{u"-20", u"0"}}) {
        const auto typed = FitWithStart(c.typed);
        EXPECT_EQ(typed, FitWithStart(c.same)) << CString(c.typed).ToUtf8();
        // Guards against a start that is ignored: then the fits would be the same for any text,
        // and the comparison above would pass too.
        EXPECT_NE(typed, FitWithStart(u"50")) << CString(c.typed).ToUtf8();
    }
}

TEST_F(TextToPathTest, OpenedTheFirstTimeItIsCentredOnItsOwner)
{
    CProfile& profile = AfxGetAppProfile();
    // Writing a null string deletes the entry, so the dialog finds no stored place, as on its
    // first use.
    profile.WriteProfileString(u"TxToPath", u"Left", nullptr);
    profile.WriteProfileString(u"TxToPath", u"Top", nullptr);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 700, 500,
                               nullptr, nullptr));
    auto source = doctest::NodePath(0, 0, 60, 20);
    auto path = doctest::Ellipse(100, 100, 200, 150);
    CTextToPath dialog(&owner);
    dialog.m_pSource = source.get();
    dialog.m_pPath = path.get();
    CRect window, ownerRect;
    RunWith(dialog, [&](CDialog& d) {
        d.GetWindowRect(&window);
        // Read while the dialog is open, from the owner's real place, which need not be the one
        // asked for at creation.
        owner.GetWindowRect(&ownerRect);
        ClickItem(d, IDCANCEL);
    });
    owner.DestroyWindow();
    EXPECT_NEAR(window.CenterPoint().x, ownerRect.CenterPoint().x, 4);
    EXPECT_NEAR(window.CenterPoint().y, ownerRect.CenterPoint().y, 4);
}

TEST_F(TextToPathTest, OkStoresPlaceAndStartAndAStoredLeftBeyondTheScreenIsPulledBack)
{
    // Far to the right of the screen; the stored top of 10 is left as SetUp wrote it.
    AfxGetAppProfile().WriteProfileInt(u"TxToPath", u"Left", 100000);
    auto source = doctest::NodePath(0, 0, 60, 20);
    auto path = doctest::Ellipse(100, 100, 200, 150);
    CTextToPath dialog;
    dialog.m_pSource = source.get();
    dialog.m_pPath = path.get();
    CRect window;
    int previewsAtStart = 0;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        d.GetWindowRect(&window);
        // Counted before a control is touched, to separate the one preview made on opening from
        // those that the click and the typing cause.
        previewsAtStart = dialog.m_nPreviews;
        ClickItem(d, CTextToPath::IDC_INSIDE);
        TypeInto(d, CTextToPath::IDC_START, u"12.5");
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Wholly on the work area, at its right edge; within the window
    // manager's frame of the place asked for.
    const CRect work(VsWorkAreaAt(POINT{window.left, window.top}));
    EXPECT_NEAR(window.right, work.right, 4);
    // The stored top of 10 holds unless the work area begins lower down, as under a panel; then
    // its upper edge counts.
    EXPECT_NEAR(window.top, std::max(10, int(work.top)), 4);
    EXPECT_EQ(previewsAtStart, 1);
    EXPECT_GT(dialog.m_nPreviews, 2);
    // Place was stored as 1, so the 2 comes from the click on the inside button.
    EXPECT_EQ(dialog.m_nPlace, 2);
    CProfile& profile = AfxGetAppProfile();
    EXPECT_EQ(profile.GetProfileInt(u"TxToPath", u"Place", -1), 2u);
    // The start is stored as a whole number of tenths: 12.5 becomes 125.
    EXPECT_EQ(profile.GetProfileInt(u"TxToPath", u"Start", -1), 125u);
    // What is stored is where the window really stood, not the 100000 it was opened with.
    EXPECT_NEAR(static_cast<int>(profile.GetProfileInt(u"TxToPath", u"Left", -1)), window.left, 4);
    EXPECT_TRUE(dialog.m_objPreview.IsPolynome());
    EXPECT_GT(dialog.m_objPreview.Polynome.GetCount(), 2);
}

}  // namespace text_dialogs_test
