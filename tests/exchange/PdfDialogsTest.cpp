// "PDF Properties" and "PDF Pages" through their controls: presets and
// typed sizes stored in hundredths of an inch, the page list's names, moves
// at its ends and the deletion of the only page with its file.

#include "../controls/DialogDriving.h"
#include "../document/DocumentFixture.h"
#include "controls/MiddleServices.h"
#include "exchange/PDFExport.h"
#include "exchange/PDFeditDlg.h"
#include "exchange/PdfPageServices.h"
#include "platform/framework/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pdf_dialogs_test {

// The page list belongs to the shared services and outlives the dialogs, so it is emptied after
// each test. Stored answers 0 for an entry that is missing, which none of the expected sizes
// equals.
class PdfDialogsTest : public doctest::DocumentTest {
protected:
    void TearDown() override
    {
        GetMiddleServices().pdfPages->PdfPages().RemoveAll();
        doctest::DocumentTest::TearDown();
    }
    static UINT Stored(LPCTSTR entry) { return AfxGetAppProfile().GetProfileInt(u"PDFExport", entry, 0); }
};

TEST_F(PdfDialogsTest, PresetsAndTypedSizesAreStoredInHundredths)
{
    // The cases build on each other and must keep their order. The third chooses no preset and
    // types only a width, so its height of 1400 is what Legal stored before it. Its 8.555 inches
    // become 855: the third decimal is dropped, not rounded up.
    const struct {
        const char* what;
        int preset;
        const char16_t* typedWidth;
        int orientation;
        UINT width, height, margin;
    } cases[] = {
        {"A4", 3, nullptr, 2, 827, 1169, 50},
        {"Legal", 2, nullptr, 1, 850, 1400, 50},
        {"a typed width", 0, u"8.555", 0, 855, 1400, 50},
    };
    for (const auto& c : cases) {
        CPDFExport dialog;
        dialog.m_nPages = 3;
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            CString pages;
            d.GetDlgItemText(CPDFExport::IDC_PAGES, pages);
            EXPECT_EQ(pages, CString(u"3"));
            auto* presets = static_cast<CComboBox*>(d.GetDlgItem(CPDFExport::IDC_PRESETS));
            EXPECT_EQ(presets->GetCount(), 4);
            // The list opens on entry 0 even after an earlier case has chosen a preset: the sizes
            // are remembered, the choice is not.
            EXPECT_EQ(presets->GetCurSel(), 0);
            if (c.preset) {
                presets->SetCurSel(c.preset);
                // SetCurSel changes the selection without notifying the parent, so the message a
                // user's choice would cause is sent by hand. Without it the preset's size would
                // not be taken over.
                d.SendMessage(WM_COMMAND, MAKEWPARAM(CPDFExport::IDC_PRESETS, CBN_SELCHANGE), LPARAM(presets->m_hWnd));
            }
            if (c.typedWidth) TypeInto(d, CPDFExport::IDC_WIDTH, c.typedWidth);
            static_cast<CComboBox*>(d.GetDlgItem(CPDFExport::IDC_ORIENTATION))->SetCurSel(c.orientation);
            ClickItem(d, IDOK);
        });
        EXPECT_EQ(result, IDOK) << c.what;
        EXPECT_EQ(dialog.m_nOrientation, c.orientation) << c.what;
        EXPECT_EQ(Stored(u"Width"), c.width) << c.what;
        EXPECT_EQ(Stored(u"Height"), c.height) << c.what;
        EXPECT_EQ(Stored(u"Margin"), c.margin) << c.what;
    }
    // The next dialog starts from what was stored.
    CPDFExport next;
    // Stored hundredths are divided back into inches: 855 gives 8.55 and 1400 gives 14.
    EXPECT_DOUBLE_EQ(next.m_dWidth, 8.55);
    EXPECT_DOUBLE_EQ(next.m_dHeight, 14.0);
}

TEST_F(PdfDialogsTest, PageNamesFollowTheirLastSeparator)
{
    EXPECT_EQ(CPDFeditDlg::DisplayName(u"C:\\page1.jpg"), CString(u"page1.jpg"));
    // A backslash at index 1 does not count as a separator and the name stays whole, whereas the
    // one at index 2 in "C:\\page1.jpg" does.
    EXPECT_EQ(CPDFeditDlg::DisplayName(u"C\\page1.jpg"), CString(u"C\\page1.jpg"));
    EXPECT_EQ(CPDFeditDlg::DisplayName(u"/home/me/PDFexport/page2.jpg"), CString(u"page2.jpg"));
}

TEST_F(PdfDialogsTest, PagesMoveWithinTheListAndTheOnlyPageIsDeletedWithItsFile)
{
    // This is a reference to the list the dialog itself edits, so the checks inside the callback
    // see each move at once.
    CStringArray& pages = GetMiddleServices().pdfPages->PdfPages();
    pages.RemoveAll();
    for (const char16_t* page : {u"C:\\a.jpg", u"C:\\b.jpg", u"C:\\c.jpg"}) pages.Add(page);
    CPDFeditDlg dialog;
    RunWith(dialog, [&](CDialog& d) {
        auto* list = static_cast<CListBox*>(d.GetDlgItem(CPDFeditDlg::IDC_PAGES));
        // ASSERT_EQ returns from this callback only, not from the test around it.
        ASSERT_EQ(list->GetCount(), 3);
        EXPECT_EQ(list->GetCurSel(), 0) << "the first page is chosen as the list opens";
        EXPECT_EQ(dialog.m_strSelectedPath, CString(u"C:\\a.jpg")) << "and shown in the preview";
        const auto select = [&](int index) {
            list->SetCurSel(index);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CPDFeditDlg::IDC_PAGES, LBN_SELCHANGE), LPARAM(list->m_hWnd));
        };
        // Moving the first page up and the last one down must both change nothing.
        select(0);
        ClickItem(d, CPDFeditDlg::IDC_MOVE_UP);
        select(2);
        ClickItem(d, CPDFeditDlg::IDC_MOVE_DOWN);
        EXPECT_EQ(pages[0], CString(u"C:\\a.jpg")) << "the ends do not move";
        EXPECT_EQ(pages[2], CString(u"C:\\c.jpg"));
        // Moving index 2 up turns a, b, c into a, c, b, in the stored paths and in the names
        // shown.
        select(2);
        ClickItem(d, CPDFeditDlg::IDC_MOVE_UP);
        EXPECT_EQ(pages[1], CString(u"C:\\c.jpg"));
        EXPECT_EQ(list->GetCurSel(), 1) << "the moved page stays selected";
        CString text;
        list->GetText(1, text);
        EXPECT_EQ(text, CString(u"c.jpg"));
        ClickItem(d, IDOK);
    });

    // The page is a real file because deleting it also removes it from the disk. The temporary
    // stream closes at the end of its statement, so the file is complete before the dialog opens.
    const std::string file = (doctest::PrivateHome() / "page1.jpg").string();
    std::ofstream(file) << "jpeg";
    pages.RemoveAll();
    pages.Add(CString(file));
    CPDFeditDlg only;
    RunWith(only, [&](CDialog& d) {
        auto* list = static_cast<CListBox*>(d.GetDlgItem(CPDFeditDlg::IDC_PAGES));
        list->SetCurSel(0);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CPDFeditDlg::IDC_PAGES, LBN_SELCHANGE), LPARAM(list->m_hWnd));
        EXPECT_EQ(only.m_strSelectedPath, CString(file));
        ClickItem(d, CPDFeditDlg::IDC_DELETE_PAGE);
        EXPECT_EQ(list->GetCount(), 0);
        EXPECT_TRUE(only.m_preview.m_dib.IsEmpty());
        ClickItem(d, IDOK);
    });
    // A single message for the whole test shows that the moves asked nothing. ASSERT guards the
    // index on the next line.
    ASSERT_EQ(doctest::Messages().size(), 1u);
    EXPECT_EQ(doctest::Messages()[0], CString(u"Delete page: page1.jpg from PDF file?"));
    EXPECT_EQ(pages.GetSize(), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace pdf_dialogs_test
