// CVistrelView and the Properties pane: showing the current object's
// appearance on the selector's page, and writing the pane's changes into the
// current object or the selection as one undoable edit. Also the appearance
// commands: edge smoothing, colour, outline, the texture and crop resets,
// the bitmap and paint layers, transparency from the picture, and the two
// paint tools.

#include "view/VistrelView.h"

#include "controls/CommandIds.h"
#include "controls/MainFrameServices.h"
#include "controls/MiddleServices.h"
#include "controls/OutlineProperties.h"
#include "controls/PaneView.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "objects/DrawObjectMembers.h"
#include "platform/windowing/FileDialog.h"

#include <initializer_list>

namespace {

// The pane is looked up on every call and not cached. The cast gives null when the pane content is
// absent or of another type, so callers must test the result before they use it.
CPaneView* PropertiesPane()
{
    return dynamic_cast<CPaneView*>(GetMiddleServices().mainFrame->GetPaneContent(ID_PANE_PROPERTIES));
}

// The animation lane a page's edits are keyed on; 0 for none.
int KeyframeLane(int page)
{
    // The argument is the group number that the panel reports for an edit. Group 5 gives lane 4,
    // while group 8 falls to the default, and the caller then records no keyframes.
    switch (page) {
    case 4:
        return 3;
    case 1:
    case 5:
        return 4;
    case 2:
    case 3:
        return 5;
    default:
        return 0;
    }
}

// OnPaintTool writes this mode or the opaque one to drag.toolMode, and compares them with it to
// tell whether the chosen tool is already running.
constexpr int kPaintTransparencyMode = 12;
constexpr int kPaintOpaqueMode = 22;
constexpr int kDefaultOutlineWidth = 20;
constexpr int kWhiteTolerance = 15;

// Members set back to the object's defaults.
void ResetMembers(CDrawObject& object, std::initializer_list<const char*> labels)
{
    for (const char* label : labels) {
        const CDrawObjectMember* member = FindDrawObjectMember(label);
        // A label without a member entry is passed over silently, so a misspelt label resets
        // nothing and gives no error.
        if (!member)
            continue;
        // A member with its own initialiser is set by that alone. The element loop below serves
        // the members that have numeric defaults only.
        if (member->initialise) {
            member->initialise(object);
            continue;
        }
        // A member may hold several numbers. Element e takes defaults[e], so the defaults must
        // have at least as many entries as the member has elements.
        for (int e = 0; e < member->elements; ++e)
            member->setNumber(object, e, member->defaults[e]);
    }
}

// The four texture helpers set members and draw nothing, so several can run in a row before a
// single Render by the caller.
void ResetTextureSize(CDrawObject& o) { ResetMembers(o, {"TextureScaleX", "TextureScaleY"}); }
void ResetTextureAngle(CDrawObject& o)
{
    ResetMembers(o, {"TextureAngleX", "TextureAngleY", "TextureMapInt3", "TextureMapInt4"});
}
void ResetTexturePerspective(CDrawObject& o) { ResetMembers(o, {"TextureDepth", "TextureDepthAngle"}); }
void ResetTextureOffset(CDrawObject& o) { ResetMembers(o, {"TextureShiftX", "TextureShiftY"}); }

// The fill colour, a swatch's text with it, and the look rendered again.
void SetFillColor(CDrawObject& object, COLORREF colour)
{
    object.FillColor = colour;
    // The swatch is remade after the new colour is stored and before Render, so the picture is
    // drawn from the updated swatch.
    if (object.IsColorSwatch())
        object.MakeColorSwatch();
    object.Render();
}

}  // namespace

// Renders nothing itself: the caller must call Render afterwards, as OnResetTexture does.
// BitmapAngle is left as it is, because command 32985 resets it separately.
void CVistrelView::ResetTextureTransformations(CDrawObject& object)
{
    ResetTextureSize(object);
    ResetTextureAngle(object);
    ResetTexturePerspective(object);
    ResetTextureOffset(object);
}

void CVistrelView::ShowSelectionProperties()
{
    CPaneView* pane = PropertiesPane();
    if (!pane)
        return;
    CDrawObject* object = currentObject;
    // The fallback to the first selected object is taken only if the document still holds it. When
    // there is neither, the pane is given null together with the selector's page.
    if (!object && !selectedObjects.empty() && IsInDocument(selectedObjects.front()))
        object = selectedObjects.front();
    pane->ShowObjectProperties(object, drag.selectorPage);
}

// Passes the pane's own page back with the null object, so the page stays the same. A pane that
// shows no object is left alone.
void CVistrelView::ForgetPropertiesPane()
{
    // The pane must not keep an object of a drawing this view lets go of.
    if (CPaneView* pane = PropertiesPane(); pane && pane->GetPanel().GetObject())
        pane->ShowObjectProperties(nullptr, pane->GetPage());
}

// Lets the panel write into one object and renders it if anything was written; a result of 0 means
// the object was left unrendered. It takes no undo snapshot, so that ApplyAppearanceToSelection
// can save one step for all the objects it edits.
int CVistrelView::ApplyAppearanceTo(CDrawObject* object, bool current, int& requestedPage, int& group)
{
    // Both outputs are cleared before the early return, so the caller does not act on values left
    // over from the previous object of its loop.
    requestedPage = group = 0;
    CPaneView* pane = PropertiesPane();
    if (!pane || !object)
        return 0;
    // Must be read before the panel writes, since that write may be what switches the paint style
    // on. Afterwards the two states could not be told apart.
    const bool paintedBefore = object->UsesNPR();
    CUniversalPropDlg& panel = pane->GetPanel();
    const int written = current ? panel.WriteValues(object, requestedPage, group)
                                : panel.ApplyToObject(object, requestedPage, group);
    if (!written)
        return 0;
    // A paint style switched on for the first time starts from usable brushes.
    if ((group == 8 || group == 9) && object->UsesNPR() && !paintedBefore && object->NPRPen.IsEmpty() &&
        object->NPRPaper.IsEmpty()) {
        // An object that already names a pen or a paper does not get here and keeps its own
        // settings, even when its style is switched on again.
        object->NPRPen = u"Ink_4.png";
        object->NPRPaper = u"watercolor2.png";
        object->NPRPenSize = 1.0f;
        object->NPRPaperMode = 3;
        object->NPRMultiStageCoef = -5;
        object->NPRShakeCoef = 80;
    }
    // One render after both the panel's values and the starting brushes are in place, so the
    // picture shows them together.
    object->Render();
    return written;
}

// If the given object is the current one and belongs to the drawing, it alone is edited. Otherwise
// the pane's changes go to the selected objects, whether or not the given object is among them.
void CVistrelView::ApplyAppearanceToSelection(CDrawObject* object)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !object)
        return;
    int requestedPage = 0;
    int group = 0;
    bool changed = false;
    if (object == currentObject && IsInDocument(object)) {
        changed = ApplyAppearanceTo(object, true, requestedPage, group) != 0;
    } else if (!selectedObjects.empty()) {
        // Walking the document's list, with the selection only asked about, means that a selected
        // pointer the document no longer owns is not dereferenced. Each call resets requestedPage
        // and group, so the values used below are those of the last selected object in document
        // order.
        for (const std::unique_ptr<CDrawObject>& entry : doc->Objects) {
            if (IsSelected(entry.get()) && ApplyAppearanceTo(entry.get(), false, requestedPage, group))
                changed = true;
        }
    }
    // A pane event that wrote nothing ends here and so adds no undo step.
    if (!changed)
        return;
    SaveUndo();
    RerenderPushBackIfLenses();
    if (m_hWnd) {
        // The panel's object may be one the selection no longer holds: only an object of the drawing is asked for its area.
        if (drag.selectorPage == 3 || drag.selectorPage == 5 || drag.selectorPage == 6 || !IsInDocument(object))
            Invalidate(FALSE);
        else
            InvalidateObject(object);
    }
    // When the panel asks for page 6 or 3, the selector switches and the pane is filled again for
    // that page. The return skips the keyframes below.
    if (requestedPage == 6 || requestedPage == 3) {
        SetSelectorMode(requestedPage);
        ShowSelectionProperties();
        return;
    }
    if (const int lane = KeyframeLane(group))
        RecordKeyframes(lane, 0);
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- appearance commands -------------------------------------------------------------

void CVistrelView::OnEdgeMode(UINT id)
{
    static constexpr int kModes[] = {1, 2, 3, 6};
    CDrawObject* object = currentObject;
    // The range check keeps the table index within 0 to 3: id 32859 gives index 3 and so mode 6,
    // and ids outside the range are ignored.
    if (!object || id < 32856 || id > 32859)
        return;
    object->SetEdgeMode(kModes[id - 32856]);
    SetCurrentObject(object);
    SaveUndo();
}

void CVistrelView::OnChangeColor()
{
    CDrawObject* object = currentObject;
    // This guard also makes front() valid below: without a current object, the list is known to
    // hold at least one entry.
    if (!object && selectedObjects.empty())
        return;
    // With only a selection the dialog starts from the first selected object's colour.
    const COLORREF start = object ? object->GetFillColor() : selectedObjects.front()->GetFillColor();
    // CC_RGBINIT makes the dialog open on the start colour, and CC_FULLOPEN shows its custom
    // colour part from the beginning.
    CColorDialog dialog(start, CC_FULLOPEN | CC_RGBINIT, this);
    if (dialog.DoModal() != IDOK)
        return;
    const COLORREF colour = dialog.GetColor();
    // EditCurrentOrSelection also saves the undo step and drops the back buffer, so neither is
    // done here.
    EditCurrentOrSelection(EditFirst::Current, [this, colour](CDrawObject& target) { SetFillColor(target, colour); });
    CString text;
    text.Format(u"RGB (%d,%d,%d)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    GetDocumentServices().shell->SetStatusPaneText(1, text);
}

void CVistrelView::OnChangeOutline()
{
    CDrawObject* first = currentObject ? currentObject : (selectedObjects.empty() ? nullptr : selectedObjects.front());
    if (!first)
        return;
    COutlineProperties dialog(this);
    dialog.m_color = first->OutlineColor1;
    dialog.m_kind = first->OutlineType;
    dialog.m_width = first->OutlineSize;
    if (dialog.DoModal() != IDOK)
        return;
    // All three values are written to each edited object, not just the ones the user altered.
    // Changing the colour for a mixed selection therefore also gives its objects the first one's
    // outline type and width. Capturing the dialog by reference works because the edit runs before
    // this method returns.
    EditCurrentOrSelection(EditFirst::Current, [&dialog](CDrawObject& object) {
        object.OutlineColor1 = dialog.m_color;
        object.OutlineType = dialog.m_kind;
        object.OutlineSize = dialog.m_width;
        object.Render();
    });
}

void CVistrelView::OnResetTexture(UINT id)
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    switch (id) {
    case 32980: ResetTextureTransformations(*object); break;
    case 32981: ResetTextureSize(*object); break;
    case 32982: ResetTextureAngle(*object); break;
    case 32983: ResetTexturePerspective(*object); break;
    case 32984: ResetTextureOffset(*object); break;
    case 32985: object->BitmapAngle = 0; break;
    // An unknown id leaves before the render, so nothing is redrawn for it.
    default: return;
    }
    object->Render();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::OnResetPerspective()
{
    if (CDrawObject* object = currentObject) {
        object->ResetPerspective();
        object->Render();
        InvalidateObject(object);
    }
}

void CVistrelView::OnResetCropSqueeze()
{
    if (CDrawObject* object = currentObject) {
        ResetMembers(*object, {"BitmapCrop", "SliceRect"});
        object->Render();
        InvalidateObject(object);
        // A step of its own: undo brings the crop back.
        SaveUndo();
    }
}

void CVistrelView::OnRemoveBitmapLayer()
{
    CDrawObject* object = currentObject;
    // Refused while the liquify dialog is open, and for an object that is itself a bitmap.
    if (liquifyDlg || !object || !IsInDocument(object) || object->IsBitmap())
        return;
    object->SetBitmap(nullptr, 0, 0, 1);
    // The transparency mask goes with the layer. Only an object that had a mask is rendered here.
    if (!object->TranspMaskImage.IsEmpty()) {
        object->TranspMaskImage.MakeEmpty();
        object->Render();
    }
    DropBackBuffer();
}

void CVistrelView::OnRemovePaintLayer()
{
    CDrawObject* object = currentObject;
    if (!object || !IsInDocument(object))
        return;
    // The flag, the bitmap and both sizes are cleared together, so no size remains for a bitmap
    // that is gone.
    object->PaintLayerOn = 0;
    object->Bitmap.MakeEmpty();
    object->BitmapWidth = object->BitmapHeight = 0;
    object->Render();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::OnResizeBitmapLayer()
{
    CDrawObject* object = currentObject;
    // The test is the reverse of the one in OnRemoveBitmapLayer: here the object has to be a
    // bitmap.
    if (!object || !object->IsBitmap())
        return;
    object->ResizeBitmapLayerToObject();
    object->Render();
    DropBackBuffer();
}

void CVistrelView::OnTransparencyFromIntensity()
{
    if (CDrawObject* object = currentObject) {
        object->TransparencyFromIntensity(1);
        SaveUndo();
        SetCurrentObject(object);
    }
}

void CVistrelView::OnWhiteTransparency()
{
    if (CDrawObject* object = currentObject) {
        // 0xFFFFFF is white, with all three channels at 255; the tolerance is handed over with it.
        object->WhiteToTransparency(0xFFFFFF, kWhiteTolerance);
        SetCurrentObject(object);
    }
}

void CVistrelView::OnTransparencyFromFace()
{
    if (CDrawObject* object = currentObject) {
        object->TransparencyFromFace();
        SetCurrentObject(object);
    }
}

void CVistrelView::OnPaintTool(UINT id)
{
    // Id 32774 picks mode 22, and any other id routed here picks mode 12.
    const int mode = id == 32774 ? kPaintOpaqueMode : kPaintTransparencyMode;
    // The command chosen again while its tool runs goes back to the selector.
    if (drag.toolMode == mode) {
        CancelTool();
        return;
    }
    drag.toolMode = mode;
    // The step count may be left from the tool used before, so the new tool starts again from step
    // 0.
    drag.toolStep = 0;
}

void CVistrelView::OnPaintNewBitmap()
{
    ClearSelection();
    SetCurrentObject(nullptr);
}
