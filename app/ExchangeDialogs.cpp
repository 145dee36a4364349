/*
 * Connects dialogs to the runners and service interfaces through which the application and the
 * view ask for them. Each print dialog follows one path: the caller's values are copied into the
 * dialog's members, DoModal runs, and only IDOK copies them back, so a cancelled dialog leaves the
 * caller's settings as they were. InstallExchangeDialogs hands the print size runner to the
 * application, while the two accessors at the end return shared service objects.
 */
#include "app/ExchangeDialogs.h"

#include "app/TextDialogs.h"
#include "app/VistrelApp.h"
#include "exchange/DDSinkDlg.h"
#include "exchange/PDFExport.h"
#include "exchange/PDFeditDlg.h"
#include "exchange/PrintOptionDlg.h"
#include "exchange/PrintOptionMegaDlg.h"
#include "library/StyleDlg.h"
#include "raster/DIBSection.h"
#include "view/PdfPagesServices.h"
#include "view/ViewServices.h"
#include "view/VistrelView.h"

namespace {

// Returns true only after OK. The image arrives as an untyped pointer and is cast without a check,
// so the caller must pass a CDIBSection or null.
bool RunPrintSizeDialog(int width, int height, void* image, CVistrelApp::PrintOptions& options)
{
    CPrintOptionDlg dialog(AfxGetMainWnd());
    dialog.m_nMode = options.mode;
    dialog.m_nDPI = options.dpi;
    dialog.m_dWidth = options.width;
    dialog.m_dHeight = options.height;
    dialog.m_nImageWidth = width;
    dialog.m_nImageHeight = height;
    dialog.m_pImage = static_cast<const CDIBSection*>(image);
    if (dialog.DoModal() != IDOK) return false;
    options.mode = dialog.m_nMode;
    options.dpi = dialog.m_nDPI;
    options.width = dialog.m_dWidth;
    options.height = dialog.m_dHeight;
    return true;
}

// The view's commands that open dialogs of this folder.
class CExchangeViewCommands : public IViewCommandServices {
public:
    int RunFinePrintDialog(CWnd* parent, const CDIBSection& image, FinePrintSettings& settings) override
    {
        // The leading :: is needed: inside the class the plain name finds this member, which takes
        // the same arguments and would call itself without end.
        return ::RunFinePrintDialog(parent, image, settings);
    }
    void ShowDragDropTray(CVistrelView& view, BOOL editMode) override { CDDSinkDlg::ShowFor(view, editMode); }
    int RunQuickNoteDialog(CWnd* parent, QuickNoteValues& values) override
    {
        return RunQuickNoteTextDialog(parent, values);
    }
    void BrowseObjectLibrary(CWnd&) override { BrowseObjectLibraryFolder(); }
    // The recorder window and the texture animation are the view's own, as without this folder.
    HWND CreateScreenRecorder(CVistrelView& view, int frameRate, OwnedWindow<CScreenRecorderDlg>& holder) override
    {
        // The holder is passed on, so the hand-over service of the view decides what it owns.
        return GetViewServices().recorderHandOver->CreateRecorder(view, frameRate, holder);
    }
    void ShowScreenRecorder(CScreenRecorderDlg& recorder) override
    {
        GetViewServices().recorderHandOver->ShowRecorder(recorder);
    }
    void EditTextureAnimation(CVistrelView& view, int trackId) override { view.AnimateTexture(trackId); }
};

} // namespace

int RunFinePrintDialog(CWnd* parent, const CDIBSection& image, FinePrintSettings& settings)
{
    CPrintOptionMegaDlg dialog(parent);
    dialog.m_nMode = settings.position;
    dialog.m_nDPI = settings.dpi;
    dialog.m_dWidth = settings.width;
    dialog.m_dHeight = settings.height;
    dialog.m_nTexture = settings.option;
    dialog.m_nMagnification = settings.resolution;
    // An empty image is reported as 0 by 0, without asking it for its width or height.
    dialog.m_nImageWidth = image.IsEmpty() ? 0 : image.GetWidth();
    dialog.m_nImageHeight = image.IsEmpty() ? 0 : image.GetHeight();
    dialog.m_pImage = &image;
    if (dialog.DoModal() != IDOK) return IDCANCEL;
    settings.position = dialog.m_nMode;
    settings.dpi = dialog.m_nDPI;
    settings.width = dialog.m_dWidth;
    settings.height = dialog.m_dHeight;
    settings.option = dialog.m_nTexture;
    settings.resolution = dialog.m_nMagnification;
    // The settings are already stored here, so a repeat-last answer carries the dialog's new
    // values just as IDOK does.
    return dialog.m_nRepeatLast ? IViewCommandServices::kRepeatLast : IDOK;
}

namespace {
// The document argument is ignored; the parent window alone is passed to the dialog.
class CPdfPagesDialogRunner : public IPdfPagesServices {
public:
    // The page list works on the application's collected pages.
    int Run(CVistrelDoc&, CWnd* parent) override { return int(CPDFeditDlg(parent).DoModal()); }
};
}  // namespace

void InstallExchangeDialogs()
{
    // Without an application object the print size runner is skipped, but the PDF export is still
    // installed.
    if (CVistrelApp* app = GetVistrelApp()) app->SetPrintOptionsRunner(&RunPrintSizeDialog);
    CPDFExport::Install();
}

IViewCommandServices& ExchangeViewCommands()
{
    // Made on the first call and kept until the program ends, so the returned reference can be
    // stored.
    static CExchangeViewCommands viewCommands;
    return viewCommands;
}

IPdfPagesServices& PdfPagesDialog()
{
    static CPdfPagesDialogRunner pdfPages;
    return pdfPages;
}
