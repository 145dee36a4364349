// CVistrelView: keeping the main window's panes in step with the view, and
// the steps every edit ends with (undo snapshot, Push-Back objects, the
// document's other views).

#include "view/VistrelView.h"

#include "controls/ColorWheelDlg.h"
#include "controls/CommandIds.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "library/StyleDlg.h"
#include "platform/uikit/KitCommandBars.h"
#include "view/OptionsPaneServices.h"
#include "view/ViewFrameServices.h"
#include "view/ViewServices.h"
#include "view/XRAYLayers.h"
#include "view/tools/GuideTool.h"

#include <algorithm>
#include <iterator>

namespace {

// Index of the status bar pane that receives the object description; the RGB text goes to pane 1.
constexpr int kObjectPane = 0;
constexpr int kColorPane = 1;
// An RGB value leaves its top byte zero, so this marker cannot be mistaken for a real colour, not
// even white, which is 0x00FFFFFF.
constexpr COLORREF kNoColour = 0xFFFFFFFF;
// The colour wheel's size; it stands in the client's lower right corner.
constexpr int kWheelWidth = 150;
constexpr int kWheelHeight = 200;

// Accepts null, so callers can pass currentObject without checking it first.
bool IsPushBack(const CDrawObject* object)
{
    return object && object->GetDropType() == EFF_XRAY;
}

// The tool commands that share one split button of the command bars; the
// group is the fly-out bar's resource.
struct FlyoutGroup {
    int group;
    // Row 379 fills all eight slots, so a ninth command needs a larger array. Shorter rows are
    // padded with zeros.
    UINT commands[8];
};
const FlyoutGroup kFlyoutGroups[] = {
    {373, {ID_ADD_ELLIPSE, ID_ADD_TOROID}},
    {375, {ID_PAINT_ON_OBJECT, ID_PAINT_ON_TRANSPARENCY}},
    {377, {ID_ADD_RECTANGLE, ID_ADD_ROUNDED_RECTANGLE, ID_ADD_RECTANGULAR_FRAME}},
    {379,
     {ID_PROPERTY_TRANSPARENCY, ID_PROPERTY_GRADIENT, ID_PROPERTY_BLENDING_MODE, ID_PROPERTY_SHADOW, ID_PROPERTY_LENS,
      ID_PROPERTY_BEVEL, ID_PROPERTY_PAINT_PEN, ID_PROPERTY_PAINT_FILL}},
    {380, {ID_ADD_POINT_TO_PATH, ID_ADD_CURVE, ID_PENCIL, ID_SMOOTH_CURVE_PENCIL}},
    {381, {ID_ADD_ARROW_LINE, ID_ADD_MOUSE_CURSOR}},
    {387, {ID_ADD_SPARKLE, ID_ADD_LENS_FLARE, ID_ADD_PUSH_BACK_OBJECT}},
};

// Finds the row by searching its commands. The result 0 means no row holds the id, so 0 must not
// be used as a group number in the table.
int FlyoutGroupOf(UINT id)
{
    for (const FlyoutGroup& row : kFlyoutGroups)
        if (std::find(std::begin(row.commands), std::end(row.commands), id) != std::end(row.commands))
            return row.group;
    return 0;
}

// The order of the tests matters: text is reported before a path envelope, and a package before a
// bitmap envelope. An object of another kind gets an empty string, which blanks the pane.
const char16_t* ObjectDescription(const CDrawObject& object)
{
    if (object.IsBezier())
        return object.Bezier.Closed ? u"Object: Closed Path" : u"Object: Opened Path";
    if (object.IsPolynome()) {
        if (object.HasText())
            return u"Object: Text";
        return object.IsPolynomeText() ? u"Object: Node Path Envelope" : u"Object: Node Path";
    }
    if (object.IsBitmap()) {
        if (object.IsPackage())
            return u"Object: Package (DoubleClick to open and edit the package in a new window)";
        if (object.IsEnvelopeMode())
            return u"Object: Bitmap Envelope (DoubleClick to Edit, Ctrl+DoubleClick - Preserve Transparency)";
        return u"Object: Bitmap (DoubleClick to Edit, Ctrl+DoubleClick - Preserve Transparency)";
    }
    return u"";
}

}  // namespace

void CVistrelView::UpdatePanes()
{
    // The Options pane follows this view and its document.
    if (IOptionsPaneServices* options = GetViewServices().frame->GetOptionsPane()) {
        options->SetDocument(this, GetDocument());
        options->SetCurrentObject(currentObject);
    }
    // With nothing selected the wheel keeps the colour it last showed.
    if (colorWheel && currentObject)
        colorWheel->SetColor(currentObject->GetFillColor());
    ShowSelectionProperties();
    // The library panes apply their items to this view.
    if (CStyleDlg* styles = FindStylesPane(false))
        styles->SetView(this);
    if (layerStrip) {
        // The strip serves Push-Back objects only. Its current depth is set before it is placed,
        // and PlaceLayerStrip may still hide it because of the active tool or a drag.
        if (IsPushBack(currentObject)) {
            layerStrip->SetCurrent(currentObject->GetDropOffset());
            PlaceLayerStrip();
        } else {
            layerStrip->Place(FALSE, 0, 0, 0);
        }
    }
}

void CVistrelView::CreateLayerStrip()
{
    if (layerStrip || !m_hWnd)
        return;
    auto strip = std::make_unique<CXRAYLayers>();
    // On failure the unique_ptr deletes the strip and the member stays empty, so a later call can
    // try again.
    if (!strip->CreateStrip(this))
        return;
    // release() gives up the unique_ptr's ownership, leaving layerStrip to hold the strip along
    // with the callbacks that destroy its window and delete the object.
    layerStrip.Adopt(strip.release(), {nullptr, [](CXRAYLayers* w) { w->DestroyWindow(); },
                                       [](CXRAYLayers* w) { delete w; }});
}

void CVistrelView::PlaceLayerStrip()
{
    if (!layerStrip)
        return;
    if (!IsPushBack(currentObject) || drag.toolMode != 0 || drag.dragging) {
        layerStrip->Place(FALSE, 0, 0, 0);
        return;
    }
    // The strip stands in device coordinates, 5 pixels right of the object and as tall as it. An
    // area with right 200, top 40 and bottom 100 gives x 205, y 40 and height 60.
    const CRect area = CanvasToDeviceRect(currentObject->GetRedrawRect());
    layerStrip->Place(TRUE, area.right + 5, area.top, area.Height());
}

void CVistrelView::SetPushBackDepth(int depth)
{
    CVistrelDoc* doc = GetDocument();
    // The depth is stored only if the current object is a Push-Back one, but the rendering and
    // repaint below run either way. Playback skips the rendering.
    if (IsPushBack(currentObject))
        currentObject->DropOffset = depth;
    if (doc && !playing)
        doc->RerenderPushBackObjects();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::SaveUndo()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // In animation mode an edit can touch the timeline too, so the snapshot has to cover both.
    doc->SaveUndoState(doc->AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_DRAWING);
}

void CVistrelView::RerenderPushBackIfLenses()
{
    CVistrelDoc* doc = GetDocument();
    if (doc && !lensesOff)
        doc->RerenderPushBackObjects();
}

void CVistrelView::SyncOtherViews()
{
    if (CVistrelDoc* doc = GetDocument())
        doc->UpdateOtherViews(this, currentObject, selectedObjects);
}

void CVistrelView::SetBlueprintOffset(CPoint offset)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->BlueprintOffset = offset;
    DropBackBuffer();
}

void CVistrelView::UpdateSelectionPanes()
{
    ShowSelectionProperties();
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->AnimationMode)
        return;
    // The current object takes precedence; the first selected one stands in when there is none.
    const CDrawObject* object = currentObject;
    if (!object && !selectedObjects.empty())
        object = selectedObjects.front();
    // A track id of 0 means the object has no track, so the timeline's selection is left alone.
    if (object && object->TimelineTrackId != 0)
        GetDocumentServices().shell->SelectTimelineTrack(object->TimelineTrackId);
}

void CVistrelView::ShowObjectStatus()
{
    const CString text = currentObject ? CString(ObjectDescription(*currentObject)) : CString(u"Ready.");
    GetDocumentServices().shell->SetStatusPaneText(kObjectPane, text);
}

void CVistrelView::ShowColorStatus(COLORREF colour)
{
    // The pane keeps its previous text when there is no colour to report.
    if (colour == kNoColour)
        return;
    CString text;
    // Red is the lowest byte of a COLORREF, so 0x00336699 is shown as RGB (153,102,51).
    text.Format(u"RGB (%d,%d,%d)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    GetDocumentServices().shell->SetStatusPaneText(kColorPane, text);
}

void CVistrelView::ShowColorWheel(int show)
{
    if (colorWheel) {
        // Once the wheel exists it is only shown or hidden. The choice is remembered here for
        // SyncColorWheel.
        colorWheelShown = show;
        if (colorWheel->GetSafeHwnd())
            colorWheel->ShowWindow(show ? SW_SHOW : SW_HIDE);
        return;
    }
    // A request to hide never creates the wheel.
    if (!show || !m_hWnd)
        return;
    auto wheel = std::make_unique<CColorWheelDlg>(this);
    if (!wheel->Create(this))
        return;
    wheel->m_pView = this;
    colorWheel.Adopt(wheel.release(), {nullptr, [](CColorWheelDlg* w) { w->DestroyWindow(); },
                                       [](CColorWheelDlg* w) { delete w; }});
    // Placed before it is shown, so it does not appear elsewhere and then jump to its corner.
    PlaceColorWheel();
    colorWheel->ShowWindow(SW_SHOW);
    colorWheelShown = 1;
}

void CVistrelView::PlaceColorWheel()
{
    if (!colorWheel || !colorWheel->GetSafeHwnd() || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // In a client area of 800 by 600 the wheel's upper left corner lands at 650, 400.
    colorWheel->MoveWindow(client.right - kWheelWidth, client.bottom - kWheelHeight, kWheelWidth, kWheelHeight);
}

void CVistrelView::SyncColorWheel(bool overDrawing)
{
    if (!colorWheel || !colorWheel->GetSafeHwnd()) return;
    // This leaves colorWheelShown untouched, so the wheel returns when the pointer does.
    const bool wanted = overDrawing && colorWheelShown && !colorWheelSuppressed;
    // ShowWindow is called only on a change, and SW_SHOWNA shows the wheel without taking
    // activation from the current window.
    if (wanted != (colorWheel->IsWindowVisible() != FALSE)) colorWheel->ShowWindow(wanted ? SW_SHOWNA : SW_HIDE);
}

void CVistrelView::SetColorWheelColor(COLORREF colour)
{
    if (colorWheel)
        colorWheel->SetColor(colour);
}

void CVistrelView::StartGuideDrag(int vertical)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !m_hWnd)
        return;
    // The new guide starts at the canvas point under the client's upper left corner; a vertical
    // guide uses its x, a horizontal one its y.
    const CPoint start = ClientToCanvas(CPoint(0, 0));
    const INT_PTR index = vertical ? doc->VerticalGuides.Add(static_cast<DWORD>(start.x))
                                   : doc->HorizontalGuides.Add(static_cast<DWORD>(start.y));
    drag.selectorPage = 0;
    BeginGuideDrag(*this, vertical != 0, static_cast<int>(index), start);
}

void CVistrelView::SetFlyoutButtonIcon(int group, UINT id)
{
    CKitCommandBars* bars = GetViewServices().frame->GetCommandBars();
    if (!bars)
        return;
    for (int b = 0; b < bars->GetCount(); ++b) {
        CKitCommandBar* bar = bars->GetAt(b);
        for (int c = 0; bar && c < bar->GetControlCount(); ++c) {
            CKitControl* control = bar->GetControl(c);
            // The button is recognised by the group of its present command, because its id changes
            // with each choice. A button switched from rectangle to rounded rectangle is still
            // found under 377. The id passed in should belong to the group, or the button would
            // not be found next time.
            if (!control || control->GetType() != kitControlSplitButtonPopup ||
                FlyoutGroupOf(control->GetID()) != group)
                continue;
            if (control->GetIconId() != id)
                control->SetIconId(id);
            control->SetID(id);
        }
    }
}
