// The application's list of PDF pages: each page a JPEG file of the picture
// at the time, written into one PDF on request.

#include "document/VistrelDoc.h"

#include "animation/UserDiffData.h"
#include "controls/MiddleServices.h"
#include "document/CaptureSwitchServices.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "exchange/ExportDlg.h"
#include "exchange/JpegPagesPdf.h"
#include "exchange/PdfPageServices.h"
#include "exchange/PdfPageSetup.h"
#include "platform/desktop/Bell.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/RememberedFolder.h"

#include <cstdio>
#include <filesystem>

// Collects pictures as JPEG files and joins them into one PDF on request. The page list and the
// counter belong to a shared service, not to a document, so pages added from several documents
// land in the same PDF. AddPdfPage enters a path after its file has been written, and
// SavePdfDocument passes those paths on, so the files have to stay on disk until then. StartNewPdf
// deletes them, empties the list and restarts the numbering.
void CVistrelDoc::AddPdfPage()
{
    if (!EditMode && OutputImage.empty()) return;
    IPdfPageServices& store = *GetMiddleServices().pdfPages;
    CUserDiffData folder(u"Vistrel5", u"PDFexport");
    folder.CreateUserFolder();
    CString name;
    name.Format(u"page%d.jpg", store.PdfPageCounter());
    // The number is used up before the picture is checked or written, so a failed page leaves a
    // gap: after a failed page3.jpg comes page4.jpg.
    ++store.PdfPageCounter();
    const CString path = folder.GetUserFilePath(name);

    std::vector<BYTE> rgb;
    int width = 0, height = 0;
    if (!EditMode) {
        width = OutputWidth, height = OutputHeight;
        // The buffer may be larger than the picture but not smaller; exactly width x height x 3
        // bytes are copied.
        if (width < 1 || height < 1 || OutputImage.size() < size_t(width) * size_t(height) * 3) return;
        rgb.assign(OutputImage.begin(), OutputImage.begin() + std::ptrdiff_t(size_t(width) * size_t(height) * 3));
    } else {
        // Fitting can change the canvas size, so it comes before the render, and the width and
        // height are taken from the finished image.
        FitCanvasToObjects();
        CDIBSection image;
        RenderToBitmap(image, FALSE, RGB(255, 255, 255));
        width = image.IsEmpty() ? 0 : image.GetWidth();
        height = image.IsEmpty() ? 0 : image.GetHeight();
        rgb.resize(size_t(width) * size_t(height) * 3);
        for (int y = 0; y < height; ++y) {
            // The image keeps its bottom row first and four bytes a pixel, blue first; the JPEG
            // writer gets top row first and RGB. With a height of 3, output row 0 reads image row
            // 2.
            const BYTE* from = image.GetBits() + size_t(height - 1 - y) * size_t(width) * 4;
            BYTE* to = rgb.data() + size_t(y) * size_t(width) * 3;
            for (int x = 0; x < width; ++x, from += 4, to += 3) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
        GetDocumentServices().captureSwitch->RefitActiveView(*this);
        UpdateAllViews(nullptr);
    }
    CExportDlg writer;
    // An empty render arrives here with size 0 and is turned away before the writer runs; with no
    // write error recorded, the message falls back to the bad parameter text.
    if (width < 1 || height < 1 || !path.GetLength() || !writer.SaveJPG(path, rgb.data(), width, height, 95, 0, 0)) {
        AfxMessageBox(CISImageEx::GetErrorText(writer.LastWriteError ? writer.LastWriteError : UINT(IS_ERR_BADPARAM)),
                      MB_OK);
        return;
    }
    Beep(1200, 200);
    store.PdfPages().Add(path);
    CString text;
    text.Format(u"PDF: %d pages", int(store.PdfPages().GetSize()));
    GetDocumentServices().shell->SetStatusPaneText(1, text);
}

void CVistrelDoc::StartNewPdf()
{
    if (AfxMessageBox(u"Start new PDF file?\n\nAny previous pages will be removed.", MB_YESNO) != IDYES) return;
    IPdfPageServices& store = *GetMiddleServices().pdfPages;
    store.PdfPageCounter() = 1;
    for (INT_PTR i = 0; i < store.PdfPages().GetSize(); ++i) {
        std::error_code error;
        // The error_code form doesn't throw, so a page file that is missing or locked doesn't stop
        // the others from being removed.
        std::filesystem::remove(std::filesystem::u8path(store.PdfPages()[i].ToUtf8()), error);
    }
    store.PdfPages().RemoveAll();
}

int CVistrelDoc::SavePdfDocument()
{
    IPdfPageServices& store = *GetMiddleServices().pdfPages;
    if (store.PdfPages().GetSize() == 0)
        return AfxMessageBox(u"There are no pages in PDF.\nYou need to add one or more pages first!", MB_OK);
    PdfPageSetup setup;
    setup.pages = int(store.PdfPages().GetSize());
    if (!AskPdfPageSetup(setup)) return IDCANCEL;

    CFileDialog dialog(FALSE, u"*.pdf", u"*.pdf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"PDF File (*.pdf)|*.pdf||");
    dialog.m_ofn.lpstrTitle = u"Save PDF document";
    const INT_PTR answer = CRememberedFolder(AfxGetAppProfile(), u"Save", u"ImgPath").Ask(dialog);
    // A cancelled dialog passes its own answer on, and the page list stays as it is for another
    // try.
    if (answer != IDOK) return int(answer);
    const CString path = dialog.GetPathName();

    std::vector<std::string> pages;
    for (INT_PTR i = 0; i < store.PdfPages().GetSize(); ++i) pages.push_back(store.PdfPages()[i].ToUtf8());
    if (!WriteJpegPagesPdf(path.ToUtf8(), pages, setup.width, setup.height, setup.margin, setup.orientation))
        return AfxMessageBox(u"The file cannot be saved with this name - the file is either opened by other "
                             u"application or you don't have permission to write there.",
                             MB_OK);
    return IDOK;
}
