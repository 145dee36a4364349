// CVistrelView: the tools that edit paths — the shape tool drags nodes (or
// with Alt the whole object, or a 3D ball's light), add point inserts a node
// and drags it. The tools that draw them are CurveTool and PencilTool
// (view/tools/).

#include "view/ToolModeTable.h"
#include "view/VistrelView.h"

#include "controls/Bubble.h"
#include "document/DocumentShell.h"
#include "document/VistrelDoc.h"
#include "platform/windowing/Input.h"

#include <cmath>

namespace {

constexpr int kShapeTool = 5;
constexpr int kObjectPane = 0;
// One radian of a 3D ball's light per this many units of drag.
constexpr double kUnitsPerRadian = 20.0;
constexpr int kWholeObject = -1;
constexpr int kBallLight = -2;

void ShowPane(int pane, const CString& text)
{
    GetDocumentShell().SetStatusPaneText(pane, text);
}

bool AltHeld()
{
    return GetKeyState(VK_MENU) < 0;
}

// The node of the object under a point: Bézier points, node-path nodes or
// the envelope handles of a text or bitmap object; -1 for none. Control
// points win over anchors when asked.
int NodeUnder(const CDrawObject& object, CPoint point, BOOL handlesFirst)
{
    const C2DBox& box = object.Box;
    if (object.IsBezier()) {
        int node = -2;
        if (handlesFirst)
            node = object.Bezier.HitTestPoint(point, box.Left, box.Top, box.Width, box.Height, TRUE);
        if (node < 0)
            node = object.Bezier.HitTestPoint(point, box.Left, box.Top, box.Width, box.Height, FALSE);
        return node < 0 ? -1 : node;
    }
    if (object.IsEnvelopeMode() && (object.IsPolynomeText() || object.IsBitmap())) {
        const CRect outer = object.GetOuterRect();
        return object.Polynome.HitTestEnvelopeHandle(point, outer.left, outer.top, outer.Width(), outer.Height(),
                                                     handlesFirst);
    }
    if (object.IsPolynome())
        return object.Polynome.HitTestNode(point, box.Left, box.Top, box.Width, box.Height, handlesFirst);
    return -1;
}

}  // namespace

void CVistrelView::TurnLightDirection(double direction[3], int dx, int dy)
{
    const double a = -dy / kUnitsPerRadian;
    const double b = dx / kUnitsPerRadian;
    const double X = direction[0], Y = direction[1], Z = direction[2];
    double x = X * std::cos(b) + Y * std::sin(a) * std::sin(b) + Z * std::cos(a) * std::sin(b);
    double y = Y * std::cos(a) - Z * std::sin(a);
    double z = Y * std::sin(a) * std::cos(b) - X * std::sin(b) + Z * std::cos(a) * std::cos(b);
    const double square = x * x + y * y + z * z;
    if (square > 1e-06) {
        const double length = std::sqrt(square);
        x /= length;
        y /= length;
        z /= length;
    } else {
        x = 0.0;
        y = 0.0;
        z = 1.0;
    }
    direction[0] = x;
    direction[1] = y;
    direction[2] = z;
}

void CVistrelView::DrawNodeOverlay()
{
    // The node marks are painted with the object; its area is painted again.
    if (!currentObject)
        return;
    CRect area = currentObject->GetShapeBoundRect() | currentObject->GetRedrawRect();
    area.InflateRect(6, 6);
    InvalidateCanvasRect(area);
}

// ---- shape tool ------------------------------------------------------------------------

void CVistrelView::ShapeToolPress(const MouseInput& in)
{
    movedSinceDown = 0;
    const CPoint p = in.canvas;
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (CDrawObject* object = currentObject) {
        if (object->Is3DBall()) {
            dragAnchor = p;
            hitNode = kBallLight;
            BeginDrag();
            return;
        }
        if (object->IsBitmap() && !object->IsEnvelopeMode()) {
            const CString text(object->IsPackage()
                                   ? u"To edit the Package shape you must convert it to the envelope. (Menu Object, "
                                     u"Convert - To Envelope)"
                                   : u"To edit the bitmap shape you must convert the bitmap to the envelope (Convert "
                                     u"to Envelope).");
            if (bubble)
                bubble->ShowNow(text);
            ShowPane(kObjectPane, text);
            EndDrag();
            return;
        }
        DrawNodeOverlay();
        const int node = NodeUnder(*object, p, in.Control());
        if (node >= 0) {
            hitNode = node;
            DrawNodeOverlay();
            dragAnchor = p;
            BeginDrag();
            CString text;
            text.Format(object->IsPolynome() ? u"Node Path Point: %d" : u"Path Point: %d", node);
            ShowPane(kObjectPane, text);
            return;
        }
    }
    CDrawObject* hit = doc->HitTestObjects(p, FALSE, FALSE);
    if (!hit) {
        if (currentObject) {
            currentBounds = currentObject->GetShapeBoundRect();
            DrawNodeOverlay();
        }
        return;
    }
    SetCurrentObject(hit);
    if (AltHeld()) {
        dragAnchor = CPoint(p - hit->GetOuterRect().TopLeft());
        hitNode = kWholeObject;
        BeginDrag();
    } else {
        ShowPane(kObjectPane, CString(u"To Move object while in SHAPE mode, press Alt"));
    }
}

void CVistrelView::ShapeToolMove(const MouseInput& in)
{
    CDrawObject* object = currentObject;
    if (!dragging || !object)
        return;
    const CPoint p = SnapToolPoint(*this, toolMode, ToolEvent::Move, in.canvas);
    const CPoint d(p - dragAnchor);
    if (d.x != 0 || d.y != 0)
        movedSinceDown = 1;
    if (hitNode == kBallLight) {
        TurnLightDirection(object->LightDirection, d.x, d.y);
        DrawNodeOverlay();
        dragAnchor = p;
    } else if (hitNode == kWholeObject) {
        // The anchor holds the grab offset, so d is where the top-left goes.
        InvalidateObject(object);
        object->MoveTo(d.x, d.y);
        InvalidateObject(object);
        currentBounds = object->GetRedrawRect();
    } else if (hitNode >= 0) {
        dragAnchor = p;
        DrawNodeOverlay();
        object->MoveNodeBy(hitNode, d.x, d.y);
        if (in.Shift() && (in.flags & MK_LBUTTON))
            object->SelectBezierNode(hitNode);
        object->Render(0, nullptr, 1);
        DrawNodeOverlay();
    }
}

void CVistrelView::ShapeToolRelease(const MouseInput&)
{
    if (!dragging)
        return;
    EndDrag();
    CDrawObject* object = currentObject;
    if (!object)
        return;
    if (hitNode == kBallLight)
        object->Render();
    if (movedSinceDown) {
        // The box follows the nodes once the drag ends: a node dragged out
        // of it would otherwise be cut off where the box ends.
        CRect area = object->GetRedrawRect();
        if (hitNode >= 0) {
            area |= object->RefitAfterNodeEdit();
            object->Render();
        }
        CRect full;
        object->GetFullBoundRect(full);
        area |= full;
        area |= object->GetRedrawRect();
        area |= pendingRedraw;
        area |= currentBounds;
        currentBounds = object->GetShapeBoundRect();
        area |= currentBounds;
        area.InflateRect(6, 6);
        InvalidateCanvasRect(area);
        SaveEditSnapshot();
    }
    RecordKeyframes(2, 0);
}

// ---- add point ---------------------------------------------------------------------------

void CVistrelView::AddPointPress(const MouseInput& in)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    const CPoint p = SnapToolPoint(*this, toolMode, ToolEvent::Press, in.canvas);
    if (!currentObject) {
        CDrawObject* hit = doc->HitTestObjects(p, FALSE, FALSE);
        SetCurrentObject(hit);
        if (!hit)
            currentBounds.SetRectEmpty();
        ShowObjectStatus();
        return;
    }
    DrawNodeOverlay();
    const int node = currentObject->InsertNodeAt(p, in.Shift());
    if (node < 0) {
        if (CDrawObject* hit = doc->HitTestObjects(p, FALSE, FALSE))
            SetCurrentObject(hit);
        const CDrawObject* object = currentObject;
        const char16_t* text = u"Select a path or node path";
        if (object && object->IsPolynome() && !object->IsPolynomeText())
            text = u"Click to add a point to the node path; Ctrl+click adds a detached point";
        else if (object && object->IsBezier())
            text = u"Add point to the existing Path";
        ShowPane(kObjectPane, CString(text));
        return;
    }
    // Ctrl on a node path grabs the node after the inserted one.
    hitNode = currentObject->IsPolynome() && in.Control() ? node + 1 : node;
    DrawNodeOverlay();
    dragAnchor = p;
    BeginDrag();
}

void CVistrelView::AddPointMove(const MouseInput& in)
{
    if (!dragging)
        return;
    const CPoint d(in.canvas - dragAnchor);
    dragAnchor = in.canvas;
    if (!currentObject || hitNode < 0)
        return;
    DrawNodeOverlay();
    currentObject->MoveNodeBy(hitNode, d.x, d.y);
    // The opposite of the shape tool: the dragged new node is selected unless
    // Shift is held during a move with the button down.
    if (!in.Shift() && (in.flags & MK_LBUTTON))
        currentObject->SelectBezierNode(hitNode);
    currentObject->Render(0, nullptr, 1);
    DrawNodeOverlay();
}

void CVistrelView::AddPointRelease(const MouseInput&)
{
    if (!dragging)
        return;
    EndDrag();
    if (CDrawObject* object = currentObject) {
        CRect area = object->GetRedrawRect() | pendingRedraw;
        area |= object->RefitAfterNodeEdit();
        object->Render();
        currentBounds = object->GetShapeBoundRect();
        area |= currentBounds;
        area.InflateRect(6, 6);
        InvalidateCanvasRect(area);
        SaveUndo();
        // The new node stays in hand: the shape tool takes over.
        toolMode = kShapeTool;
        toolStep = 0;
        RecordKeyframes(2, 0);
    }
    ShowObjectStatus();
}

void CVistrelView::PickObjectDoubleClick(const MouseInput& in)
{
    if (CVistrelDoc* doc = GetDocument())
        if (CDrawObject* hit = doc->HitTestObjects(in.canvas, FALSE, TRUE))
            SetCurrentObject(hit);
    ResetTool();
}
