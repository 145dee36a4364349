// From the user's first page to the PDF that poppler reads: two pages
// added, the second moved up in "PDF Pages", the document saved on A4 in
// "PDF Properties"; poppler finds two A4 pages, the second drawing first.

#include "../../controls/DialogDriving.h"
#include "../ViewFixture.h"
#include "../../exchange/peer/PeerTools.h"

#include "animation/UserDiffData.h"
#include "app/VistrelApp.h"
#include "common/ScratchFolder.h"
#include "exchange/PDFExport.h"
#include "exchange/PDFeditDlg.h"
#include "exchange/PdfPageSetup.h"
#include "platform/windowing/FileDialog.h"
#include "tests/app/ApplicationServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace pdf_pages_scenario_peer_test {

// Builds a two-page PDF through the user's own steps and lets poppler judge the file. SetUp clears
// the application's page list, sends the documents folder to a scratch folder and answers file
// dialogs with one fixed path. The test then adds the pages, drives both dialogs through a dialog
// hook, and reads the saved file's page sizes and middle pixels. The hooks, the folder override
// and the page list live outside the fixture, so TearDown has to reset them.
class PdfPagesScenario : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        CUserDiffData::SetDocumentsFolderOverride(folder.ChildC("Documents"));
        app = TestVistrelApp();
        // The page list belongs to the application, not the document, so pages left by an earlier
        // test would break the count of two.
        app->m_PdfPages.RemoveAll();
        app->m_PdfPageCounter = 1;
        CPDFExport::Install();
        output = folder.Child("pages.pdf");
        previousFiles = VsSetFileDialogHook([this](const VsFileDialogRequest&, VsFileDialogAnswer& answer) {
            answer.paths.push_back(CString(output));
            return true;
        });
    }
    void TearDown() override
    {
        // The file dialog hook captures this fixture, so it must be out before the fixture is
        // destroyed.
        VsSetFileDialogHook(previousFiles);
        SetPdfPageSetupHook(nullptr);
        CUserDiffData::SetDocumentsFolderOverride(CString());
        app->m_PdfPages.RemoveAll();
        ViewFixture::TearDown();
    }
    // The colour in the middle of a page as pdftoppm draws it at 72 dpi.
    COLORREF PageMiddle(int page)
    {
        const std::string prefix = folder.Child("page" + std::to_string(page));
        // With -singlefile pdftoppm adds no page number to the name, so the picture is exactly the
        // prefix plus ".ppm".
        RunPeer("poppler-utils", {"/usr/bin/pdftoppm", "-r", "72", "-f", std::to_string(page), "-l",
                                  std::to_string(page), "-singlefile", output, prefix});
        std::ifstream in(prefix + ".ppm", std::ios::binary);
        const std::string ppm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int width = 0, height = 0, limit = 0, used = 0;
        // The %n stores the characters read and does not count towards the 3. A header of P6, 595
        // 841 and 255 on three lines gives used = 14.
        if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &limit, &used) != 3) return CLR_INVALID;
        // One whitespace byte follows the header, then three bytes per pixel. At 595 x 841 the
        // middle is row 420, column 297, which is 750591 bytes into the pixels. A file cut short
        // makes at() throw.
        const size_t at = size_t(used) + 1 + (size_t(height / 2) * size_t(width) + size_t(width / 2)) * 3;
        return RGB(uint8_t(ppm.at(at)), uint8_t(ppm.at(at + 1)), uint8_t(ppm.at(at + 2)));
    }

    ScratchFolder folder;
    CVistrelApp* app = nullptr;
    std::string output;
    VsFileDialogHook previousFiles;
};

TEST_F(PdfPagesScenario, TheSecondPageMovedUpComesFirstOnA4)
{
    doc->CanvasColor = RGB(255, 255, 255);
    CDrawObject* picture = Add(doctest::Shape(0, 0, 640, 480, RGB(255, 0, 0)));
    picture->Render();
    doc->AddPdfPage();
    // The same object is recoloured between the two calls, so the pages differ only if each keeps
    // its own picture: red first, blue second.
    picture->FillColor = RGB(0, 0, 255);
    picture->Render();
    doc->AddPdfPage();
    ASSERT_EQ(app->m_PdfPages.GetSize(), 2);

    // One hook serves both dialogs. The template ID picks out the page list, and whatever else
    // opens is handled as the properties dialog.
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        VsTestPumpMessages();
        if (d.m_nIDTemplate == CPDFeditDlg::IDD) {
            auto* list = static_cast<CListBox*>(d.GetDlgItem(CPDFeditDlg::IDC_PAGES));
            list->SetCurSel(1);
            // SetCurSel sends no notification, so the dialog learns of the selection only through
            // this message.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CPDFeditDlg::IDC_PAGES, LBN_SELCHANGE), LPARAM(list->m_hWnd));
            ClickItem(d, CPDFeditDlg::IDC_MOVE_UP);
        } else {
            auto* presets = static_cast<CComboBox*>(d.GetDlgItem(CPDFExport::IDC_PRESETS));
            presets->SetCurSel(3);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CPDFExport::IDC_PRESETS, CBN_SELCHANGE), LPARAM(presets->m_hWnd));
            // Set after the preset's notification, so that nothing the preset does to the
            // orientation can win over this choice.
            static_cast<CComboBox*>(d.GetDlgItem(CPDFExport::IDC_ORIENTATION))->SetCurSel(1);
        }
        ClickItem(d, IDOK);
    });
    CPDFeditDlg pages(view);
    pages.DoModal();
    EXPECT_EQ(doc->SavePdfDocument(), IDOK);
    VsSetDialogHook(saved);

    const ChildResult info = RunPeer("poppler-utils", {"/usr/bin/pdfinfo", "-f", "1", "-l", "2", output});
    EXPECT_NE(info.output.find("Pages:           2"), std::string::npos) << info.output;
    // A4 as stored, 8.27 × 11.69 inches, in whole points.
    EXPECT_NE(info.output.find("Page    1 size:  595 x 841 pts"), std::string::npos) << info.output;
    // 8.27 × 72 is 595.44 and 11.69 × 72 is 841.68; the expected text has both cut down, not
    // rounded.
    EXPECT_NE(info.output.find("Page    2 size:  595 x 841 pts"), std::string::npos) << info.output;
    const COLORREF first = PageMiddle(1), second = PageMiddle(2);
    // CLR_INVALID has 255 in each channel, so an unreadable picture passes the checks above 200
    // but fails those below 60.
    EXPECT_GT(GetBValue(first), 200) << "the blue page was moved up";
    EXPECT_LT(GetRValue(first), 60);
    EXPECT_GT(GetRValue(second), 200);
    EXPECT_LT(GetBValue(second), 60);
}

}  // namespace pdf_pages_scenario_peer_test
