// CVistrelView: the node commands of the shape tool, the undo history, Select
// All, the view's switches, the zoom box, and the commands that reach the
// document (snapshot into a new document, the drag-and-drop tray, closing a
// package editor without updating its parent, imports).

#include "view/VistrelView.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "exchange/VectorImport.h"
#include "platform/framework/Profile.h"
#include "platform/uikit/KitCommandBar.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/RememberedFolder.h"
#include "platform/windowing/WinApp.h"
#include "view/ToolCommands.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewCommandServices.h"
#include "view/ViewServices.h"

#include <algorithm>

namespace {

// The value of drag.toolMode under which HasHitNode lets a node command act.
constexpr int kNodeTool = 5;
// Typed zooms are held to this range: 20 becomes 50, and 1000 becomes 800.
constexpr int kZoomPercentMin = 50;
constexpr int kZoomPercentMax = 800;
constexpr UINT kEndScroll = 8;
// A metafile loaded by "Loadwmf" is scaled to this width.
constexpr int kLoadedMetafileWidth = 600;

void ShowStatus(int pane, const CString& text) { GetDocumentServices().shell->SetStatusPaneText(pane, text); }

}  // namespace

HWND CViewOnlyCommandServices::CreateScreenRecorder(CVistrelView& view, int frameRate,
                                                    OwnedWindow<CScreenRecorderDlg>& holder)
{
    // No recorder is kept in this class; the caller's holder is passed through to the service.
    return GetViewServices().recorderHandOver->CreateRecorder(view, frameRate, holder);
}

void CViewOnlyCommandServices::ShowScreenRecorder(CScreenRecorderDlg& recorder)
{
    GetViewServices().recorderHandOver->ShowRecorder(recorder);
}

void CViewOnlyCommandServices::EditTextureAnimation(CVistrelView& view, int trackId) { view.AnimateTexture(trackId); }

// ---- node commands -----------------------------------------------------------------

bool CVistrelView::HasHitNode() const { return drag.toolMode == kNodeTool && currentObject && drag.hitNode >= 0; }

void CVistrelView::OnBreakApartNode()
{
    if (!HasHitNode())
        return;
    // The returned area is joined to the current bounds rather than replacing them, so the repaint
    // covers the outline both before and after the change.
    currentBounds |= currentObject->BreakApart(drag.hitNode);
    InvalidateCanvasRect(currentBounds);
    SaveUndo();
}

void CVistrelView::OnSharpNode()
{
    SetNodeType(1);
}

void CVistrelView::OnSmoothNode()
{
    SetNodeType(0);
}

void CVistrelView::OnDeleteNode()
{
    if (!HasHitNode())
        return;
    currentBounds |= currentObject->DeleteNode(drag.hitNode);
    InvalidateCanvasRect(currentBounds);
    // The index named the node just deleted. With -1 HasHitNode is false, so a repeated Delete
    // does nothing until another node is hit.
    drag.hitNode = -1;
    SaveUndo();
}

// ---- history -----------------------------------------------------------------------

void CVistrelView::StepHistory(bool undo)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || liquifyDlg)
        return;
    // Must be tested before playing is cleared below. Only Undo brings the colour wheel back this
    // way; Redo leaves the switch alone.
    if (undo && playing)
        colorWheelShown = 1;
    DisarmViewTimer(TIMER_PLAY_FRAME);
    DisarmViewTimer(TIMER_PLAY_REWIND);
    playing = 0;
    // Kept as a bare address: the step may destroy the object, so it must not be used before
    // IsInDocument has found it again.
    CDrawObject* remembered = currentObject;
    // The current object, the group and the selection all point into the document, so they are let
    // go before Undo or Redo can replace what they point to.
    SetCurrentObject(nullptr);
    selectedGroup = nullptr;
    ClearSelection();
    UpdatePanes();
    int kind = -1;
    try {
        kind = undo ? doc->Undo() : doc->Redo();
    } catch (CException* error) {
        // A damaged snapshot leaves the drawing as it was.
        error->Delete();
        kind = -1;
    }
    const bool timeline = kind == CVistrelDoc::UNDO_KEYFRAMES || kind == CVistrelDoc::UNDO_DRAWING_AND_TIMELINE;
    if (timeline) {
        // The timeline is aimed at the document first, then the view goes to the current frame
        // again, so that the drawing follows the restored keyframes.
        GetDocumentServices().shell->SetTimelineTarget(doc, nullptr, currentFrame);
        GoToFrame(currentFrame, 0);
    }
    // Only a step that changed nothing but keyframes gives the user the former object back. After
    // other steps the selection stays empty.
    if (kind == CVistrelDoc::UNDO_KEYFRAMES && IsInDocument(remembered))
        SetCurrentObject(remembered);
    // Runs after failed steps too. Tracks are pruned before the animated objects are refreshed,
    // and the buffer is dropped last, when the drawing is final.
    doc->PruneAnimationTracks();
    RefreshAnimatedObjects();
    GetDocumentServices().shell->SetTimelineTarget(doc, nullptr, -1);
    DropBackBuffer();
}

void CVistrelView::OnEditUndo()
{
    StepHistory(true);
}

void CVistrelView::OnEditRedo()
{
    StepHistory(false);
}

// ---- selection and switches --------------------------------------------------------

void CVistrelView::OnSelectAll()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // The loop below appends, so without this an object already selected would be listed twice.
    ClearSelection();
    // OnEditCopy prefers a current object to the selection; one left here would make Copy after
    // Select All take that object alone.
    SetCurrentObject(nullptr);
    for (const auto& object : doc->Objects)
        selectedObjects.push_back(object.get());
    CString text;
    text.Format(u"Group of %d objects", GetSelectedCount());
    ShowStatus(0, text);
    UpdatePanes();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::OnSnapToGrid()
{
    snapToGrid = !snapToGrid;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::OnMinimizeBeforeCapture()
{
    // Nothing is repainted, as the flag shows only in the command's check mark, which
    // ReadCommandConditions reads afresh.
    minimizeForCapture = !minimizeForCapture;
}

void CVistrelView::OnHideObjectsAbove()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !currentObject)
        return;
    doc->MarkObjectsAbove(currentObject);
    DropBackBuffer();
    // The marks belong to the document, so unlike the view's switches above this is a step of
    // Undo.
    SaveUndo();
}

// ---- zoom box and scrolling --------------------------------------------------------

int CVistrelView::ZoomPercentFromText(const CString& text)
{
    // Blanks and percent signs at the end go; the rest reads as a whole
    // number the way the C library reads one (leading digits, else 0).
    int length = text.GetLength();
    const char16_t* units = text;
    // Only the length shrinks; the text is not changed. "150 %" goes from five units to three.
    while (length > 0 && (units[length - 1] == u' ' || units[length - 1] == u'%'))
        --length;
    int i = 0;
    while (i < length && (units[i] == u' ' || units[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < length && (units[i] == u'-' || units[i] == u'+'))
        negative = units[i++] == u'-';
    long value = 0;
    // The cap stops a long row of digits from overflowing, and costs nothing because any such
    // number ends at the upper limit anyway. Reading stops at the first other character, so
    // "150.7" gives 150.
    for (; i < length && units[i] >= u'0' && units[i] <= u'9'; ++i)
        value = std::min(value * 10 + (units[i] - u'0'), 100000L);
    const int percent = static_cast<int>(negative ? -value : value);
    // Text without digits counts as 0 and, like a negative number, ends at 50.
    return std::clamp(percent, kZoomPercentMin, kZoomPercentMax);
}

void CVistrelView::ApplyZoomText(const CString& text)
{
    const int percent = ZoomPercentFromText(text);
    // The buffer is dropped before the scale changes, so no paint during SetZoomPercent can draw
    // on the old one.
    rebuildBackBuffer = 1;
    backBuffer.reset();
    SetZoomPercent(percent);
    // An open liquify editor follows along, but takes a factor: 150 percent is passed as 1.5.
    if (liquifyDlg) GetViewServices().liquifyEditor->SetZoom(*this, percent / 100.0);
}

void CVistrelView::OnZoomCombo(NMHDR* header, LRESULT* result)
{
    const auto* notify = reinterpret_cast<const NMKITCONTROL*>(header);
    // The type is checked first because other controls can send this notification too; their text
    // is not a zoom. The result is set to 1 in either case.
    if (notify && notify->pControl && notify->pControl->GetType() == kitControlComboBox)
        ApplyZoomText(notify->pControl->GetEditText());
    if (result)
        *result = 1;
}

void CVistrelView::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    // The rebuild waits for the end of the scroll instead of running at each step of a drag. The
    // base class gets every code, this one included.
    if (code == kEndScroll) {
        rebuildBackBuffer = 1;
        if (m_hWnd)
            Invalidate(TRUE);
    }
    ZoomView::OnHScroll(code, position, bar);
}

// ---- the document ------------------------------------------------------------------

void CVistrelView::OnNewDocumentSnapshot()
{
    CVistrelDoc* doc = GetDocument();
    IViewApplicationServices& app = *GetViewServices().application;
    CDIBSection* picture = app.NextDocumentPicture();
    if (!doc || !picture)
        return;
    // The picture must be filled before OpenNewDocument, which gets no argument: the application's
    // own bitmap is the only thing passed along.
    doc->RenderToBitmap(*picture, FALSE, doc->GetCanvasColor());
    app.OpenNewDocument();
}

void CVistrelView::OnDragDropTray()
{
    CVistrelDoc* doc = GetDocument();
    GetViewServices().commands->ShowDragDropTray(*this, doc ? doc->EditMode : 0);
}

void CVistrelView::OnCancelPackageEdit()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // Cleared first, so the closing finds no changes to save.
    doc->SetModifiedFlag(FALSE);
    // Has to stay the last statement: closing the document can destroy this view with it.
    doc->OnCloseDocument();
}

void CVistrelView::EnterEditMode()
{
    CVistrelDoc* doc = GetDocument();
    // ToggleEditMode flips the mode, so calling it unchecked would throw a document already in
    // edit mode out of it.
    if (doc && !doc->EditMode)
        doc->ToggleEditMode();
}

void CVistrelView::OnImport()
{
    EnterEditMode();
    InsertImageFile(CPoint(0, 0), CString(), FALSE);
}

void CVistrelView::OnImportSvgPaths()
{
    // The switch comes before the dialog, so the document stays in edit mode even when the user
    // cancels.
    EnterEditMode();
    CFileDialog dialog(TRUE, u"*.svg", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, u"SVG File (*.svg)|*.SVG||",
                       this);
    dialog.m_ofn.lpstrTitle = u"Load image file";
    CWinApp* app = AfxGetApp();
    if (CRememberedFolder(app ? app->GetProfile() : AfxGetAppProfile(), u"Document", u"PathImg").Ask(dialog) != IDOK)
        return;
    const CString path = dialog.GetPathName();
    CString tail = path.Right(4);
    tail.MakeLower();
    // The dialog's filter does not bind a typed name, so the ending is checked again. Lower-casing
    // lets "Logo.SVG" through; a file with another ending is passed over without a message.
    if (tail == u".svg")
        ImportSvgPaths(path);
}

void CVistrelView::OnLoadVector()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // The command reads metafiles as its menu text says and SVG files as its
    // title says: each goes to the reader of its kind.
    CFileDialog dialog(TRUE, u"*.svg", u"*.svg", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       u"WMF |*.wmf|SVG File (*.svg)|*.svg||", this);
    dialog.m_ofn.lpstrTitle = u"Load svg";
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    CString tail = path.Right(4);
    tail.MakeLower();
    // Whatever does not end in .svg goes to the metafile reader, which answers for wrong kinds by
    // failing.
    if (tail == u".svg") {
        ImportSvgPaths(path);
    } else {
        // Counted beforehand because a failed import does not return early: objects read before
        // the failure stay in the drawing and still need their undo step, while an import that
        // added nothing gets none.
        const size_t before = doc->Objects.size();
        CVectorImport importer;
        if (!importer.ImportWmf(path, doc, kLoadedMetafileWidth, GetParentFrame()))
            AfxMessageBox(u"The file is not a metafile that can be read.", MB_OK | MB_ICONERROR);
        // What was read is one step of Undo.
        if (doc->Objects.size() != before)
            SaveUndo();
    }
    backBuffer.reset();
    rebuildBackBuffer = 1;
    if (m_hWnd)
        Invalidate(FALSE);
}
