// CVistrelView: the commands of the capture-mode picture (Quick Note and the
// Extras tools), the animation mode and its frame, the export crop frame,
// the screen recorder, and what the view does when it becomes active.

#include "view/VistrelView.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"
#include "view/AEPlugin.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewCommandServices.h"
#include "view/ViewFrameServices.h"
#include "view/ViewServices.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kQuickNoteTool = 4;
constexpr int kFrameTool = 18;

// The view that was active last; the output goes to the clipboard only when
// another view takes its place.
CVistrelView* g_activeView = nullptr;

int ProfileInt(const char16_t* section, const char16_t* key, int defaultValue)
{
    return static_cast<int>(AfxGetAppProfile().GetProfileInt(section, key, defaultValue));
}

}  // namespace

CVistrelView* CVistrelView::GetActiveVistrelView()
{
    return g_activeView;
}

void CVistrelView::ForgetActiveView(CVistrelView* view)
{
    if (g_activeView == view)
        g_activeView = nullptr;
}

// ---- Quick Note --------------------------------------------------------------------

void CVistrelView::OnQuickNote()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (doc->EditMode) {
        drag.toolMode = kQuickNoteTool;
        drag.toolStep = 0;
        UpdateToolCursor();
        return;
    }
    if (!doc->HasOutputImage())
        return;
    QuickNoteValues values;
    values.text = doc->QuickNoteText;
    values.bold = doc->FontBold;
    values.italic = doc->FontItalic;
    values.size = doc->FontSize;
    values.align = doc->FontAlign;
    values.font = doc->DefaultFont;
    if (GetViewServices().commands->RunQuickNoteDialog(this, values) == IDOK) {
        doc->QuickNoteText = values.text;
        doc->FontBold = values.bold;
        doc->FontItalic = values.italic;
        doc->FontSize = values.size;
        doc->FontAlign = values.align;
        doc->DefaultFont = values.font;
        if (values.text.IsEmpty())
            doc->QuickNoteOn = 0;
        else
            doc->AddQuickNote(this);
        doc->ProcessCaptureImage(this);
        CProfile& profile = AfxGetAppProfile();
        profile.WriteProfileString(u"Font", u"Name", values.font.lfFaceName);
        profile.WriteProfileInt(u"Font", u"Bold", values.bold);
        profile.WriteProfileInt(u"Font", u"Italic", values.italic);
        profile.WriteProfileInt(u"Font", u"Size", static_cast<int>(values.size));
        profile.WriteProfileInt(u"Font", u"Align", values.align);
    } else if (values.text.IsEmpty()) {
        // Emptying the text and leaving the dialog takes the note away.
        doc->QuickNoteOn = 0;
        doc->ProcessCaptureImage(this);
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- Extras ------------------------------------------------------------------------

void CVistrelView::RunExtrasTool(const CString& fileName)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || doc->CaptureImage.empty() || doc->CaptureWidth < 1 || doc->CaptureHeight < 1)
        return;
    const CString path = VsJoinPath(VsJoinPath(VsProgramFolder(), u"Extras"), fileName);
    CAEPlugin runner;
    if (runner.RunPlugin(doc->CaptureImage.data(), doc->CaptureWidth, doc->CaptureHeight, path,
                         reinterpret_cast<INT_PTR>(this))) {
        doc->ProcessCaptureImage(this);
        if (m_hWnd)
            Invalidate(FALSE);
    }
}

void CVistrelView::OnExtrasPlimsor()
{
    RunExtrasTool(u"plimsor.xtr");
}

void CVistrelView::OnExtrasQadrel()
{
    RunExtrasTool(u"qadrel.xtr");
}

// ---- screen recorder ---------------------------------------------------------------

void CVistrelView::OnScreenRecorder()
{
    IViewCommandServices& services = *GetViewServices().commands;
    if (screenRecorder) {
        services.ShowScreenRecorder(*screenRecorder.get());
        return;
    }
    CVistrelDoc* doc = GetDocument();
    const HWND window = services.CreateScreenRecorder(*this, doc ? doc->Timeline.GetFPS() : 0, screenRecorder);
    if (!window)
        return;
    if (CWnd* main = AfxGetMainWnd())
        main->ShowWindow(SW_MINIMIZE);
    // Above every other window, where it was made.
    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ---- animation mode ----------------------------------------------------------------

void CVistrelView::OnToggleAnimationMode()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (playing)
        colorWheelShown = 1;
    DisarmViewTimer(TIMER_PLAY_FRAME);
    DisarmViewTimer(TIMER_PLAY_REWIND);
    playing = 0;
    doc->AnimationMode = !doc->AnimationMode;
    if (!doc->AnimationMode) {
        UpdatePanes();
        RefitCanvas();
        if (GetZoomMode() == MODE_ZOOMFIT)
            SetZoomScale(1.0f);
    } else if (!doc->StaticCanvasSize && !doc->ShowAnimationSizeDialog()) {
        doc->AnimationMode = 0;
    }
    if (doc->AnimationMode)
        GetDocumentServices().shell->ShowTimelinePane();
    else
        GetDocumentServices().shell->HideTimelinePane();
}

void CVistrelView::OnChangeFrameSize()
{
    if (CVistrelDoc* doc = GetDocument())
        doc->ShowAnimationSizeDialog();
}

void CVistrelView::OnAutoCaptureKeyframes()
{
    if (CVistrelDoc* doc = GetDocument())
        doc->Timeline.autoCaptureKeyframes = !doc->Timeline.autoCaptureKeyframes;
}

// ---- export crop -------------------------------------------------------------------

void CVistrelView::ToggleAnimationFrame()
{
    CVistrelDoc* doc = GetDocument();
    doc->AnimationFrameFlag = !doc->AnimationFrameFlag;
    drag.frameHandlesShown = doc->AnimationFrameFlag;
    drag.toolStep = 0;
    if (!doc->AnimationFrameFlag) {
        const CSize canvas = doc->GetCanvasSize();
        doc->FixedFrame = CRect(0, 0, canvas.cx, canvas.cy);
        drag.toolMode = 0;
        if (m_hWnd)
            Invalidate(TRUE);
    } else {
        drag.toolMode = kFrameTool;
    }
}

void CVistrelView::RemoveFixedFrame()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc) return;
    doc->FixedFrame.SetRect(0, 0, 0, 0);
    if (doc->AnimationMode) {
        const CSize canvas = doc->GetCanvasSize();
        doc->FixedFrame.right = canvas.cx;
        doc->FixedFrame.bottom = canvas.cy;
        doc->AnimationFrameFlag = 0;
    } else {
        doc->FixedFrameOn = 0;
    }
    drag.frameHandlesShown = 0;
}

void CVistrelView::OnExportCrop()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (liquifyDlg)
        liquifyDlg.Reset();
    if (doc->AnimationMode) {
        ToggleAnimationFrame();
        return;
    }
    if (doc->StaticCanvasSize && doc->FixedFrameOn) {
        if (m_hWnd)
            Invalidate(TRUE);
        return;
    }
    doc->FixedFrameOn = !doc->FixedFrameOn;
    drag.frameHandlesShown = doc->FixedFrameOn;
    drag.toolStep = 0;
    if (doc->FixedFrameOn && doc->FixedFrame.right == 0 && doc->FixedFrame.bottom == 0) {
        drag.toolMode = kFrameTool;
    } else {
        drag.toolMode = 0;
        if (m_hWnd)
            Invalidate(TRUE);
    }
}

void CVistrelView::OnAnimationExportFrame()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (liquifyDlg)
        liquifyDlg.Reset();
    ToggleAnimationFrame();
}

// ---- activation --------------------------------------------------------------------

void CVistrelView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    CVistrelDoc* doc = GetDocument();
    if (activate) {
        ShowFrameSizeStatus();
        if (!liquifyDlg) GetViewServices().application->SetZoomComboText(GetZoomScale());
        GetDocumentServices().shell->SetTimelineTarget(doc, nullptr, currentFrame);
        if (doc && g_activeView != this) {
            g_activeView = this;
            if (doc->EditMode) {
                GetViewServices().frame->ShowEditingTools(TRUE);
            } else {
                if (ProfileInt(u"Send", u"Clipboard", 1) && doc->HasOutputImage())
                    doc->CopyOutputToClipboard(this);
                GetViewServices().frame->ShowEditingTools(FALSE);
            }
            // The Timeline pane follows the document now active, as it follows
            // the animation mode and the edit mode within one document: a
            // pane left open by an animation never stays over a plain drawing.
            if (doc->EditMode && doc->AnimationMode)
                GetDocumentServices().shell->ShowTimelinePane();
            else
                GetDocumentServices().shell->HideTimelinePane();
        }
    }
    ZoomView::OnActivateView(activate, activateView, deactiveView);
}
