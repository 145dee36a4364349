// What the program installs at start for the floors below it: every floor's
// services at once (the application's state, the main window, the shell the
// document reports to while it loads and saves, the image loader of the view
// and the document, the canvas commands' dialogs, the overlay, the object
// colour correction), then the real screen, other programs' windows and their
// messages, the question before an effect starts an outside program and the
// brightness and contrast preview.

#include "app/StartupHooks.h"

#include "app/BrightContrDlg.h"
#include "app/CaptureDlg.h"
#include "app/DocPropertDlg.h"
#include "app/ExchangeDialogs.h"
#include "app/ImageLoaders.h"
#include "app/MainFrame.h"
#include "app/ProgressDlg.h"
#include "app/PropertColor.h"
#include "app/TextDialogs.h"
#include "app/VistrelApp.h"
#include "controls/MiddleServices.h"
#include "document/DocProperties.h"
#include "document/DocumentServices.h"
#include "document/PasswordDlg.h"
#include "document/VistrelDoc.h"
#include "engine/nodes/GraphRunEx.h"
#include "exchange/ExportColorDlg.h"
#include "objects/ObjectServices.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/desktop/WindowMessages.h"
#include "platform/desktop/WindowTree.h"
#include "platform/framework/MessageBox.h"
#include "raster/RasterServices.h"
#include "view/BrightContrastRunner.h"
#include "view/ScreenRecorderHandOver.h"
#include "view/ShapeTorvaneDialog.h"
#include "view/ViewCaptureSwitch.h"
#include "view/ViewServices.h"
#include "view/VistrelView.h"

#include <memory>

namespace {

// The document's shell: the main window's status bar, a progress window
// over it, and the saved-captures file.
class CMainWindowShell : public IDocumentShellServices {
public:
    void SetStatusText(const CString& text) override { SetStatusPaneText(0, text); }
    void SetStatusPaneText(int pane, const CString& text) override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->SetStatusText(pane, text);
    }
    void BeginProgress(int lower, int upper) override
    {
        m_progress = std::make_unique<CProgressDlg>();
        if (!m_progress->Create()) {
            m_progress.reset();
            return;
        }
        m_progress->SetRange(lower, upper);
    }
    void SetProgressPos(int position) override
    {
        if (m_progress) m_progress->SetPos(position);
    }
    void EndProgress() override
    {
        if (m_progress) m_progress->DestroyWindow();
        m_progress.reset();
    }
    void EditModeChanged(CVistrelDoc& document) override
    {
        CMainFrame* frame = GetMainFrame();
        // A document still opening in its hidden window is not the one shown:
        // its look comes when its window is activated, and a failed open
        // leaves the shown document's look alone.
        CView* shown = frame ? frame->GetActiveEditView() : nullptr;
        if (frame && (!shown || shown->GetDocument() == &document))
            frame->ShowEditingTools(document.EditMode ? TRUE : FALSE);
        CPropertColor* options = GetOptionsPane();
        if (options && options->GetAttachedDocument() == &document) options->SyncEditMode();
    }
    void AttachOptionsPane(CVistrelDoc& document) override
    {
        CPropertColor* options = GetOptionsPane();
        if (!options) return;
        POSITION pos = document.GetFirstViewPosition();
        options->SetDocument(pos ? document.GetNextView(pos) : nullptr, &document);
        // The document changed what the pane shows (the next automatic name, a cleared drawing).
        options->LoadFromDocument();
    }
    void ShowStatusBalloon(const CString& text) override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->ShowStatusBalloon(text);
    }
    void ShowTimelinePane() override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->ShowTimelinePane(TRUE);
    }
    void HideTimelinePane() override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->ShowTimelinePane(FALSE);
    }
    int GetTimelineFrame() override
    {
        CMainFrame* frame = GetMainFrame();
        return frame ? frame->GetTimelineFrame() : -1;
    }
    void SetTimelinePlayPosition(int start, int current) override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->SetTimelinePlayPosition(start, current);
    }
    void SetTimelineText(const CString& text) override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->SetTimelineText(text);
    }
    void SetTimelineTarget(CVistrelDoc* document, CDrawObject* object, int lane) override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->SetTimelineTarget(document, object, lane);
    }
    void ShowButtonObjectPane() override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->ShowButtonObjectPane();
    }
    void SelectTimelineTrack(int animationId) override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->SelectTimelineTrack(animationId);
    }
    void ShowTimelineLaneChanges() override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->ShowTimelineLaneChanges();
    }
    bool TimelineHandlesDelete() override
    {
        CMainFrame* frame = GetMainFrame();
        return frame && frame->TimelineHandlesDelete();
    }
    bool TimelineTakesWheel(UINT flags, short delta, CPoint screenPoint) override
    {
        CMainFrame* frame = GetMainFrame();
        return frame && frame->ForwardWheelToTimeline(flags, delta, screenPoint);
    }
    bool CheckProjectPassword(CVistrelDoc&, const CString& copyrightLine) override
    {
        CPasswordDlg dialog(GetMainFrame());
        dialog.DoModal();
        return CPasswordDlg::Matches(copyrightLine, dialog.m_strPassword);
    }
    void DetachPanes(CVistrelDoc& document) override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->SetTimelineTarget(nullptr, nullptr, 0);
        if (CPropertColor* options = GetOptionsPane()) options->ForgetDocument(&document);
        // The size, colour and position the panes showed were the document's.
        if (CMainFrame* frame = GetMainFrame())
            for (int pane = 1; pane <= 3; ++pane) frame->SetStatusText(pane, u"");
    }
    void WriteCaptureList() override { GetVistrelApp()->LoadSaveCapturesList(FALSE); }
    void SendMainWindowToBottom() override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

private:
    std::unique_ptr<CProgressDlg> m_progress;
};

// An effect file can name any program: the user decides, and No is the default.
bool ConfirmExternalProgram(const CString& program, const CString& arguments, const CString& imageFile)
{
    CString text = u"An effect wants to start a program on a picture.\r\n\r\nProgram: " + program;
    text += u"\r\nArguments: " + (arguments.IsEmpty() ? CString(u"(none)") : arguments);
    text += u"\r\nPicture file: " + imageFile + u"\r\n\r\nStart this program?";
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// The view's object colour correction runs the export's colour dialog.
class CColorCorrectionDialogRunner : public IColorCorrectionServices {
public:
    int Run(const CString& title, double values[3], BYTE* preview, const BYTE* original, int width, int height,
            CVistrelView* view) override
    {
        return RunObjectColorCorrection(title, values, preview, original, width, height, view);
    }
};

} // namespace

void InstallProgramServices()
{
    CVistrelApp& app = *GetVistrelApp();
    static CMainWindowShell shell;
    static CColorCorrectionDialogRunner colorCorrection;
    // Every member is named: this file is compiled with missing initializers
    // as errors, so a service added to a floor and not installed here fails
    // to compile.
    SetRasterServices({
        /* imageStore */ &app,
        /* imageCompression */ &app,
        /* workProgress */ &ProgressWindows(),
    });
    SetObjectServices({/* textures */ &app});
    SetMiddleServices({
        /* controlResources */ &app,
        /* mainFrame */ &MainFrameLink(),
        /* pdfPages */ &app,
        /* librarySection */ &app,
    });
    SetDocumentServices({
        /* shell */ &shell,
        /* application */ &app,
        /* programState */ &app,
        // The canvas commands' own dialogs, with the same image loader for the blueprint.
        /* canvasDialogs */ &ProgramCanvasDialogs(),
        /* captureOverlay */ &CaptureDlgOverlay(),
        /* captureSwitch */ &ViewCaptureSwitch(),
        // The desktop's clipboard and the document's own export steps are the program's.
        /* clipboard */ nullptr,
        /* exports */ nullptr,
    });
    SetViewServices({
        /* application */ &app,
        /* frame */ &ViewFrameLink(),
        /* commands */ &ExchangeViewCommands(),
        /* placement */ &CImageLoaders::Program(),
        /* recorderHandOver */ &ScreenRecorderHandOver(),
        /* shapeTorvane */ &ShapeTorvaneDialog(),
        /* pdfPages */ &PdfPagesDialog(),
        /* colorCorrection */ &colorCorrection,
        // The liquify dialog the view holds.
        /* liquifyEditor */ nullptr,
    });
}

void RemoveProgramServices()
{
    SetViewServices({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    SetDocumentServices({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    SetMiddleServices({nullptr, nullptr, nullptr, nullptr});
    SetObjectServices({nullptr});
    SetRasterServices({nullptr, nullptr, nullptr});
}

void InstallStartupHooks()
{
    CScreenSnapshot::Install();
    CWindowTree::Install();
    CWindowMessages::InstallReceiver();
    torvane::CGraphRunEx::SetConfirmHook(&ConfirmExternalProgram);
    InstallExchangeDialogs();
    InstallTextDialogs();
    SetDocPropertiesRunner(&CDocPropertDlg::Run);
    SetBrightContrastRunner([](BYTE* pixels, const BYTE* backup, int width, int height, CVistrelView* view) {
        CBrightContrDlg dialog(view);
        dialog.m_pPixels = pixels;
        dialog.m_pSaved = backup;
        dialog.m_nWidth = width;
        dialog.m_nHeight = height;
        dialog.m_pView = view;
        return int(dialog.DoModal());
    });
}
