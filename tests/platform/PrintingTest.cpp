/*
 * Prints through printer contexts and through a view's print loop, then reads the PDF files back
 * to count their pages. The fixture points the shared printer settings at a scratch folder before
 * each test and restores them afterwards. A document follows a strict order of calls, StartDoc,
 * StartPage, EndPage and EndDoc, and the tests also try calls out of that order.
 */
#include "platform/desktop/PrintDialog.h"
#include "platform/desktop/Printing.h"
#include "platform/framework/MessageBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/windowing/Windowing.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace printing_test {

// "/Type /Page" is also the start of "/Type /Pages", the node of the page tree, so each match is
// compared over 12 characters and the tree nodes add nothing. It works only while the page objects
// stand uncompressed in the file.
int CountPages(const std::string& pdf)
{
    int pages = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    return pages;
}

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are shared by the whole process, so they are saved before the PDF path
        // sends output into the scratch folder.
        m_saved = CPrinting::Settings();
        VsPrinterSettings pdf;
        pdf.pdfPath = m_folder.ChildC("out.pdf");
        CPrinting::SetSettings(pdf);
    }
    void TearDown() override
    {
        CPrinting::SetSettings(m_saved);
        // Replaces the IDOK that a test may have left as the answer to later dialogs.
        CPrinting::AnswerDialogsForTests(0);
    }

    ScratchFolder m_folder;
    VsPrinterSettings m_saved;
};

TEST_F(PrintingTest, PagesDrawnIntoAPrinterContextEndInThePdf)
{
    // This is a copy, so turning it to landscape leaves the shared settings as they are, while the
    // PDF path from SetUp is carried along.
    VsPrinterSettings settings = CPrinting::Settings();
    settings.orientation = DMORIENT_LANDSCAPE;
    HDC dc = CPrinting::CreatePrinterDC(settings);
    ASSERT_NE(nullptr, dc);
    const int width = GetDeviceCaps(dc, HORZRES);
    const int height = GetDeviceCaps(dc, VERTRES);
    EXPECT_EQ(CPrinting::kMaxRasterDpi, GetDeviceCaps(dc, LOGPIXELSX));
    EXPECT_GT(width, height) << "landscape";
    EXPECT_GE(GetDeviceCaps(dc, PHYSICALWIDTH), width);
    EXPECT_EQ(DT_RASPRINTER, GetDeviceCaps(dc, TECHNOLOGY));
    EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_DI_BITMAP);

    EXPECT_EQ(SP_ERROR, StartPage(dc)) << "no page before the document";
    DOCINFO doc{sizeof(DOCINFO), u"Two pages", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &doc), 0);
    // A second document cannot start while the first is still open.
    EXPECT_EQ(SP_ERROR, StartDoc(dc, &doc));
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
        RECT box{width / 4, height / 4, width / 2, height / 2};
        FillRect(dc, &box, brush);
        DeleteObject(brush);
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    const std::string pdf = m_folder.ReadFile("out.pdf");
    // A position of 0 means the file begins with the PDF signature.
    EXPECT_EQ(0u, pdf.find("%PDF-"));
    EXPECT_EQ(2, CountPages(pdf));
}

TEST_F(PrintingTest, OutputNamedByTheDocumentAndAbort)
{
    HDC dc = CPrinting::CreatePrinterDC(CPrinting::Settings());
    ASSERT_NE(nullptr, dc);
    // The output name in DOCINFO wins over the PDF path of the settings.
    const CString named = m_folder.ChildC("named.pdf");
    DOCINFO doc{sizeof(DOCINFO), u"x", named, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    // Aborting drops the open page with the document, so EndPage fails, yet the same context can
    // start again. The single page counted at the end shows that nothing of the aborted document
    // stays in the file.
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(SP_ERROR, EndPage(dc));
    ASSERT_GT(StartDoc(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0) << "an open page ends with the document";
    DeleteDC(dc);
    EXPECT_EQ(1, CountPages(m_folder.ReadFile("named.pdf")));
    EXPECT_EQ(SP_ERROR, StartDoc(nullptr, &doc));
}

// A view of three pages whose second page the view prints itself.
class PagedView : public CView {
public:
    std::vector<UINT> printed;
    // Becomes true only when printing begins with a context that reports itself as printing.
    bool began = false;
    bool ended = false;
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        // The last page is set before DoPreparePrinting, so the page range is known by the time a
        // dialog could be shown. Pages count from 1, which gives 1, 2 and 3.
        info->SetMaxPage(3);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC* dc, CPrintInfo*) override { began = dc && dc->IsPrinting(); }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        printed.push_back(info->m_nCurPage);
        // The drawing rectangle must span the full printable width of the device.
        EXPECT_EQ(dc->GetDeviceCaps(HORZRES), info->m_rectDraw.Width());
        CView::OnPrint(dc, info);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ended = true; }
    void OnDraw(CDC* dc) override { dc->Rectangle(10, 10, 200, 100); }
};

TEST_F(PrintingTest, ViewPrintLoopRunsEveryPageAndTheDialogCanCancel)
{
    // A view deletes itself when its window goes.
    PagedView& view = *new PagedView;
    ASSERT_TRUE(view.CreateEx(0, nullptr, u"view", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));

    view.RunPrint(true); // direct: no dialog
    EXPECT_TRUE(view.began);
    EXPECT_TRUE(view.ended);
    EXPECT_EQ((std::vector<UINT>{1, 2, 3}), view.printed);
    EXPECT_EQ(3, CountPages(m_folder.ReadFile("out.pdf")));

    // Offscreen nobody answers the dialog: cancelled, nothing printed.
    view.printed.clear();
    view.RunPrint(false);
    EXPECT_TRUE(view.printed.empty());
    CPrinting::AnswerDialogsForTests(IDOK);
    view.RunPrint(false);
    EXPECT_EQ(3u, view.printed.size());

    // The list grows with every run, so without clearing it the preview would bring the count to
    // 6.
    view.printed.clear();
    view.OnFilePrintPreview();
    EXPECT_EQ(3u, view.printed.size()) << "the preview draws the pages through the same loop";
    view.DestroyWindow();
}

TEST_F(PrintingTest, WithoutAPrinterAPdfInTheDocumentsFolder)
{
    ScratchFolder documents;
    const char* old = std::getenv("XDG_DOCUMENTS_DIR");
    // The value is copied before setenv, which may invalidate the pointer from getenv. After that
    // the pointer only tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_DOCUMENTS_DIR", documents.Path().c_str(), 1);
    // The name Plan.pdf is taken, so the next one gets a number and the existing file is not
    // overwritten.
    documents.WriteFile("Plan.pdf", "taken");
    EXPECT_EQ(documents.ChildC("Plan (2).pdf"), CPrinting::PdfPathFor(u"Plan.pnv"));
    // A slash in the title would name a subfolder, so it becomes an underscore.
    EXPECT_EQ(documents.ChildC("a_b.pdf"), CPrinting::PdfPathFor(u"a/b"));
    EXPECT_EQ(documents.ChildC("Untitled.pdf"), CPrinting::PdfPathFor(u""));
    if (old) setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1);
}

}  // namespace printing_test
