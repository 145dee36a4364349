// The PDF page list: page files numbered from the counter, Start New PDF,
// and saving through the page setup and the file dialog.

#include "DrawingFixture.h"
#include "TempFolder.h"

#include "animation/UserDiffData.h"
#include "controls/MiddleServices.h"
#include "exchange/PdfPageServices.h"
#include "exchange/PdfPageSetup.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"
#include "tests/document/DocumentServicesDouble.h"

#include <filesystem>
#include <fstream>

namespace vistrel_doc_pdf_test {

using namespace drawingtest;

// Keeps the pane texts in call order, so a test can check the latest one together with its pane
// number.
class PaneShell : public RecordingShell {
public:
    void SetStatusPaneText(int pane, const CString& text) override { panes.emplace_back(pane, text); }
    std::vector<std::pair<int, CString>> panes;
};

// Page files, the file dialog and the status pane are all redirected here, so a test touches
// nothing outside its own temp folder. The page list and the counter come from the shared middle
// services and outlive a test, which is why both SetUp and TearDown reset them.
class PdfPagesTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        SwapDocumentService(&DocumentServices::shell, &paneShell);
        folder = MakeTempFolder();
        CUserDiffData::SetDocumentsFolderOverride(Path(folder / "Documents"));
        pages->PdfPages().RemoveAll();
        pages->PdfPageCounter() = 1;
        // The hook plays the user: it records the request, then answers with chosen, or returns
        // false without a path while chosen is empty.
        previousHook = VsSetFileDialogHook([this](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
            requests.push_back(request);
            if (chosen.empty()) return false;
            answer.paths.push_back(Path(chosen));
            return true;
        });
        doc->CanvasSize = CSize(60, 40);
        doc->CanvasColor = RGB(255, 255, 255);
    }
    void TearDown() override
    {
        // A setup hook can hold references to a test's local variables, so none may stay installed
        // after the test.
        SetPdfPageSetupHook(nullptr);
        // The dialog hook captures this and must be gone before the fixture is destroyed.
        VsSetFileDialogHook(previousHook);
        CUserDiffData::SetDocumentsFolderOverride(CString());
        pages->PdfPages().RemoveAll();
        pages->PdfPageCounter() = 1;
        std::filesystem::remove_all(folder);
        DrawingTest::TearDown();
    }
    // Fills the output directly, without running the capture chain. With three bytes per pixel, 30
    // x 20 gives 1800 bytes.
    void SetCapture(int w, int h)
    {
        doc->EditMode = 0;
        doc->OutputWidth = w;
        doc->OutputHeight = h;
        doc->OutputImage.assign(size_t(w) * size_t(h) * 3, 120);
    }
    std::filesystem::path PageFile(int n) const
    {
        return folder / "Documents" / "Vistrel5" / "PDFexport" / ("page" + std::to_string(n) + ".jpg");
    }

    PaneShell paneShell;
    IPdfPageServices* pages = GetMiddleServices().pdfPages;
    std::filesystem::path folder;
    std::filesystem::path chosen;
    std::vector<VsFileDialogRequest> requests;
    VsFileDialogHook previousHook;
};

TEST_F(PdfPagesTest, ACaptureModeWithoutACaptureAddsNothingAndUsesNoNumber)
{
    // A number used up here would put the first real page into page2.jpg.
    doc->EditMode = 0;
    doc->OutputImage.clear();
    doc->AddPdfPage();
    EXPECT_EQ(pages->PdfPages().GetSize(), 0);
    EXPECT_EQ(pages->PdfPageCounter(), 1);
}

TEST_F(PdfPagesTest, PagesAreNumberedAndStartNewPdfDeletesOnlyListedFiles)
{
    SetCapture(30, 20);
    doc->AddPdfPage();
    doc->AddPdfPage();
    // The answer has to be set before the call that asks. Yes deletes both files and puts the
    // counter back to 1, so the next three pages are 1 to 3 again.
    MessageAnswer() = IDYES;
    doc->StartNewPdf();
    EXPECT_FALSE(std::filesystem::exists(PageFile(1)));
    for (int i = 0; i < 3; ++i) doc->AddPdfPage();
    ASSERT_EQ(pages->PdfPages().GetSize(), 3);
    EXPECT_EQ(pages->PdfPages()[2], Path(PageFile(3)));
    ASSERT_FALSE(paneShell.panes.empty());
    EXPECT_EQ(paneShell.panes.back(), std::make_pair(1, CString(u"PDF: 3 pages")));

    // A page file from before the list was emptied, not in the list, stays.
    std::ofstream(PageFile(7)) << "old";
    // After No the three pages stay listed and the next number is still 4.
    MessageAnswer() = IDNO;
    doc->StartNewPdf();
    EXPECT_EQ(pages->PdfPages().GetSize(), 3);
    EXPECT_EQ(pages->PdfPageCounter(), 4);
    MessageAnswer() = IDYES;
    doc->StartNewPdf();
    EXPECT_EQ(Messages().back(), CString(u"Start new PDF file?\n\nAny previous pages will be removed."));
    EXPECT_EQ(pages->PdfPages().GetSize(), 0);
    EXPECT_EQ(pages->PdfPageCounter(), 1);
    EXPECT_FALSE(std::filesystem::exists(PageFile(3)));
    // Deletion goes by the list, not by the file names in the folder.
    EXPECT_TRUE(std::filesystem::exists(PageFile(7)));
}

TEST_F(PdfPagesTest, AnEditModePageFitsTheCanvasFirst)
{
    doc->EditMode = 1;
    // The canvas is far larger than the 30 x 20 shape, so fitting must change its size.
    doc->CanvasSize = CSize(600, 400);
    Add(Shape(50, 60, 30, 20, RGB(255, 0, 0)), u"a")->Render();
    doc->AddPdfPage();
    ASSERT_EQ(pages->PdfPages().GetSize(), 1);
    EXPECT_NE(doc->CanvasSize, CSize(600, 400));
    EXPECT_TRUE(std::filesystem::exists(PageFile(1)));
}

TEST_F(PdfPagesTest, SavingAsksForPagesFirstThenWritesThroughTheSetupAndDialog)
{
    doc->SavePdfDocument();
    EXPECT_EQ(Messages().back(), CString(u"There are no pages in PDF.\nYou need to add one or more pages first!"));
    EXPECT_TRUE(requests.empty());

    SetCapture(30, 20);
    doc->AddPdfPage();
    doc->AddPdfPage();
    int shownPages = 0;
    // Stands in for the page setup: it checks the values offered, changes the orientation and
    // returns true to go on.
    SetPdfPageSetupHook([&](PdfPageSetup& setup) {
        shownPages = setup.pages;
        EXPECT_DOUBLE_EQ(setup.width, 8.5);
        EXPECT_DOUBLE_EQ(setup.margin, 0.5);
        setup.orientation = 2;
        return true;
    });
    chosen = folder / "out" / "pages.pdf";
    // The folder must exist first, as the failing save further down shows.
    std::filesystem::create_directories(chosen.parent_path());
    EXPECT_EQ(doc->SavePdfDocument(), IDOK);
    EXPECT_EQ(shownPages, 2);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, CString(u"Save PDF document"));
    std::ifstream in(chosen, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pdf.substr(0, 8), "%PDF-1.4");
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    // PDF units are 1/72 inch: the 8.5 inch width becomes 612 and, turned, is the second number.
    EXPECT_NE(pdf.find("/MediaBox[0 0 792.00 612.00]"), std::string::npos);  // landscape chosen
    EXPECT_EQ(AfxGetAppProfile().GetProfileString(u"Save", u"ImgPath", u""), Path(folder / "out"));

    // Nothing creates this folder, so writing fails. The pages stay listed and can be saved again.
    chosen = folder / "missing" / "pages.pdf";
    doc->SavePdfDocument();
    EXPECT_EQ(Messages().back(), CString(u"The file cannot be saved with this name - the file is either opened by "
                                         u"other application or you don't have permission to write there."));
    EXPECT_EQ(pages->PdfPages().GetSize(), 2);

    // Refusing the setup ends the save before the file dialog. The requests of the earlier saves
    // are cleared first, so an empty list proves it.
    SetPdfPageSetupHook([](PdfPageSetup&) { return false; });
    requests.clear();
    doc->SavePdfDocument();
    EXPECT_TRUE(requests.empty());
}

}  // namespace vistrel_doc_pdf_test
