// CVistrelView: the command states of the rule table (CommandStates.cpp)
// handed to the framework, and the zoom combo's text.

#include "document/DocumentServices.h"
#include "view/CommandStates.h"
#include "view/ViewServices.h"
#include "view/VistrelView.h"

#include "animation/AnimTimeline.h"
#include "controls/CommandIds.h"
#include "document/DocumentClipboardServices.h"
#include "document/ObjectLinks.h"
#include "document/VistrelDoc.h"
#include "platform/desktop/Clipboard.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/windowing/CmdUI.h"
#include "platform/windowing/PopupState.h"
#include "view/ViewApplicationServices.h"

namespace {

// A crop or slice rectangle (fractions of the picture) that is the whole:
// the crop and squeeze tools have not touched it.
bool IsWhole(const double (&rect)[4]) { return rect[0] == 0 && rect[1] == 0 && rect[2] == 1 && rect[3] == 1; }

// The object's own state as the rules read it. Reading whether its bitmap
// fits its box stores the bitmap's size into the object; only the rows that
// ask read it.
void ReadObject(CDrawObject& object, unsigned needs, ObjectConditions& o)
{
    o.bezier = object.IsBezier();
    o.bitmap = object.IsBitmap();
    o.polynome = object.IsPolynome();
    o.text = object.IsPolynomeText();
    o.hasBitmap = object.HasBitmap();
    o.package = object.IsPackage();
    o.closed = object.IsClosedShape();
    o.frameAnim = object.FBFID != 0;
    o.linked = CloneOfNumber(object) != 0;
    if ((needs & kNeedsBitmapFits) && o.bitmap)
        o.bitmapFits = object.BitmapMatchesBox();
    o.edgeMode = object.GetEdgeMode();
    o.colorCorrection = object.HasColorCorrection();
    o.originalFile = object.HasOriginalFile();
    o.hasText = object.HasText();
    o.paintLayer = object.HasPaintLayer();
    o.anchor = object.HasAnchor();
    o.unselectable = object.Unselectable != 0;
    o.subpictureNumber = object.GetSubpictureNumber();
    o.singleFrame = object.SubpicturesOff != 0;
    o.subpicture1 = object.State1On != 0;
    o.subpicture2 = object.State2On != 0;
    o.gradientKind = object.GetGradientTextureKind();
    o.transparencyGradient = object.HasTransparencyGradientHandles();
    o.bitmapAngle = object.BitmapAngle;
    o.cropped = !IsWhole(object.BitmapCrop);
    o.squeezed = !IsWhole(object.SliceRect);
    // The record keeps a shape's bitmap layer in its one bitmap (hasBitmap)
    // and no combine mode of its own: both read as their defaults.
}

}  // namespace

CommandConditions ReadCommandConditions(CVistrelView& view, unsigned needs)
{
    CommandConditions c;
    const CVistrelDoc* doc = view.GetDocument();
    if (doc) {
        c.edit = doc->EditMode != 0;
        c.anim = doc->AnimationMode != 0;
        c.packageEditor = doc->PackageEditing != 0;
        c.outputImage = doc->HasOutputImage();
        c.capturedText = !doc->CapturedText.IsEmpty();
        c.blueprint = doc->HasBlueprint();
        c.blueprintOnBack = doc->BlueprintShown != 0;
        c.fixedFrameShown = doc->FixedFrameOn != 0;
        c.frameLocked = doc->StaticCanvasSize != 0;
        c.animationFrameShown = doc->AnimationFrameFlag != 0;
        c.autoKeyframes = doc->Timeline.autoCaptureKeyframes != 0;
        c.editedSubpicture = doc->SubpictureEditing;
        c.subpicturesShown = doc->ShowSubpictures != 0;
        c.undoCount = static_cast<int>(doc->UndoList.size());
        c.redoCount = static_cast<int>(doc->RedoList.size());
    }
    c.cur = view.CurrentObject() != nullptr;
    c.sel = view.GetSelectedCount();
    c.group = view.SelectedGroup() != nullptr;
    c.liquify = static_cast<bool>(view.LiquifyEditor());
    c.history = view.ShowsHistory();
    c.historyItemSelected = view.HistoryItemSelected();
    c.mode = view.ToolMode();
    c.page = view.Drag().selectorPage;
    c.nodeIndex = view.Drag().hitNode;
    if (view.CurrentObject()) ReadObject(*view.CurrentObject(), needs, c.object);
    if (needs & kNeedsClipboard) {
        IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
        c.clipOwn = clipboard.IsFormatAvailable(ObjectClipboardFormat()) != FALSE;
        // The clipboard converts between its bitmap forms, and other
        // programs here offer pictures as PNG: any of them pastes as a bitmap.
        auto offered = [&clipboard](UINT format) { return clipboard.IsFormatAvailable(format) != FALSE; };
        c.clipDib = offered(CF_DIB) || offered(CF_DIBV5) || offered(CF_BITMAP) || offered(PngClipboardFormat());
        c.clipBitmap = c.clipDib;
    }
    c.minimizeBeforeCapture = view.MinimizesForCapture();
    c.mateBorders = view.MatesBorders() != 0;
    c.snapToGrid = view.SnapsToGrid() != 0;
    c.onionSkin = view.BlueprintOnTop();
    c.colorWheelShown = view.ColorWheelShown() != 0;
    c.timecodeShown = view.ShowsTimecode() != 0;
    c.tvSafeArea = view.ShowsSafeArea();
    c.slices = view.ShowsSlices();
    c.lensesOff = view.LensesOff() != 0;
    c.wireframe = view.DrawsWireframe();
    return c;
}

bool ApplyCommandState(CVistrelView& view, CCmdUI* cmdUI)
{
    const CommandStateRow* row = FindCommandStateRow(cmdUI->m_nID);
    if (!row)
        return false;
    const CommandConditions conditions = ReadCommandConditions(view, row->needs);
    const CommandState state = ComputeCommandState(cmdUI->m_nID, conditions);
    if (state.enable != UiState::Unchanged)
        cmdUI->Enable(state.enable == UiState::On);
    if (state.check != UiState::Unchanged)
        cmdUI->SetCheck(state.check == UiState::On ? 1 : 0);
    // The combo shows the zoom when a bar asks; a menu being worked would lose
    // its item under the pointer if the bars changed now.
    if (cmdUI->m_nID == ID_ZOOM_COMBO && cmdUI->m_pOther && !cmdUI->m_pMenu && !conditions.liquify &&
        !VsIsPopupOpen())
        view.WriteZoomComboText();
    return true;
}

BOOL CVistrelView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A rule answers only for a command that has a handler here or in the
    // document, and gives way to an update handler of the view's own table.
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra && !pHandlerInfo && FindCommandStateRow(nID) &&
        !FindMessageEntry(WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), nID) && HandlesCommand(nID))
        return ApplyCommandState(*this, static_cast<CCmdUI*>(pExtra)) ? TRUE : FALSE;
    return ZoomView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

bool CVistrelView::HandlesCommand(UINT id)
{
    // A bar's control (the zoom combo) reaches the view as its notification.
    if (FindMessageEntry(WM_NOTIFY, KITN_EXECUTE, id))
        return true;
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    return ZoomView::OnCmdMsg(id, CN_COMMAND, nullptr, &info) != FALSE;
}

void CVistrelView::WriteZoomComboText() { GetViewServices().application->SetZoomComboText(GetZoomScale()); }
