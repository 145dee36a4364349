/*
 * Drags nodes of the current object, or its light or the whole object instead. The press stores
 * what was grabbed in drag.hitNode and a reference point in drag.dragAnchor; the moves read both,
 * and for a node they apply the step since the last move and render at once. The release refits
 * the box to the nodes, renders again, redraws the old and new areas and stores the edit. After an
 * insertion the tool mode changes so that the next press goes to the shape tool.
 */
#include "view/tools/PointEditor.h"

#include "controls/Bubble.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/Input.h"
#include "view/VistrelView.h"

#include <cmath>

namespace {

constexpr int kShapeTool = 5;
constexpr int kObjectPane = 0;
// One radian of a 3D ball's light per this many units of drag.
constexpr double kUnitsPerRadian = 20.0;
// What the shape tool's drag holds instead of a node.
constexpr int kWholeObject = -1;
// Negative like kWholeObject, so that a test for hitNode >= 0 lets only real nodes through.
constexpr int kBallLight = -2;

void ShowObjectPane(const CString& text) { GetDocumentServices().shell->SetStatusPaneText(kObjectPane, text); }

// GetKeyState gives a negative value while the key is down, as its high bit is then set.
bool AltHeld() { return GetKeyState(VK_MENU) < 0; }

// The node of the object under a point: Bézier points, node-path nodes or
// the envelope handles of a text or bitmap object; -1 for none. Control
// points win over anchors when asked.
int NodeUnder(const CDrawObject& object, CPoint point, BOOL handlesFirst)
{
    const C2DBox& box = object.Box;
    if (object.IsBezier()) {
        // Starts negative so that the second test runs both when the handle pass is skipped and
        // when it finds nothing.
        int node = -2;
        if (handlesFirst) node = object.Bezier.HitTestPoint(point, box.Left, box.Top, box.Width, box.Height, TRUE);
        if (node < 0) node = object.Bezier.HitTestPoint(point, box.Left, box.Top, box.Width, box.Height, FALSE);
        return node < 0 ? -1 : node;
    }
    // Asked before the plain node path below, so that text in envelope mode offers its envelope
    // handles. These are measured against the outer rectangle, not against Box.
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

void PointEditor::DrawOverlay(CDC* dc, CDrawObject* object)
{
    if (!dc || !object) return;
    // A small square on every node of the path.
    const int count = object->IsBezier()     ? object->GetBezierPointCount()
                      : object->IsPolynome() ? object->Polynome.GetCount()
                                             : 0;
    for (int n = 0; n < count; ++n) {
        const CPoint node = object->GetNodePoint(n);
        // Rectangle leaves out its right and bottom edges, so the +3 gives a 5 by 5 square centred
        // on the node: a node at 10 covers 8 to 12.
        dc->Rectangle(node.x - 2, node.y - 2, node.x + 3, node.y + 3);
    }
}

// ---- the shape tool ----------------------------------------------------------------------

void NodeTool::TurnLightDirection(double direction[3], int dx, int dy)
{
    // Rotates the vector about the x axis by a, then about the y axis by b. From (0, 0, 1), dx 20
    // and dy 0 give b = 1 radian and a result of about (0.84, 0, 0.54). The minus sign makes a
    // downward drag raise y.
    const double a = -dy / kUnitsPerRadian;
    const double b = dx / kUnitsPerRadian;
    const double X = direction[0], Y = direction[1], Z = direction[2];
    double x = X * std::cos(b) + Y * std::sin(a) * std::sin(b) + Z * std::cos(a) * std::sin(b);
    double y = Y * std::cos(a) - Z * std::sin(a);
    double z = Y * std::sin(a) * std::cos(b) - X * std::sin(b) + Z * std::cos(a) * std::cos(b);
    const double square = x * x + y * y + z * z;
    // Scaling back to length 1 keeps rounding from building up over many moves. A vector shorter
    // than about 0.001 has no usable direction and is replaced by (0, 0, 1).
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

// Tries in turn the light of a ball, the hint for a bitmap without an envelope, a node of the
// current object, and last the object under the point. Each step that applies ends the press.
void NodeTool::Press(const ToolInput& in)
{
    moved = false;
    const CPoint p = in.canvas;
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    if (CDrawObject* object = view.CurrentObject()) {
        if (object->Is3DBall()) {
            drag.dragAnchor = p;
            // A current ball takes the press wherever it lands, so this tool picks no other object
            // by a press while a ball is current.
            drag.hitNode = kBallLight;
            view.BeginDrag();
            return;
        }
        if (object->IsBitmap() && !object->IsEnvelopeMode()) {
            const CString text(object->IsPackage()
                                   ? u"To edit the Package shape you must convert it to the envelope. (Menu Object, "
                                     u"Convert - To Envelope)"
                                   : u"To edit the bitmap shape you must convert the bitmap to the envelope (Convert "
                                     u"to Envelope).");
            if (view.Bubble()) view.Bubble()->ShowNow(text);
            ShowObjectPane(text);
            view.EndDrag();
            return;
        }
        view.DrawNodeOverlay();
        // Ctrl is what asks for control points before anchors, which matters where the two lie on
        // top of each other.
        const int node = NodeUnder(*object, p, in.Control());
        if (node >= 0) {
            drag.hitNode = node;
            view.DrawNodeOverlay();
            drag.dragAnchor = p;
            view.BeginDrag();
            CString text;
            text.Format(object->IsPolynome() ? u"Node Path Point: %d" : u"Path Point: %d", node);
            ShowObjectPane(text);
            return;
        }
    }
    CDrawObject* hit = doc->HitTestObjects(p, FALSE, FALSE);
    if (!hit) {
        // A press on empty canvas keeps the current object and sets the bounds to its shape again.
        if (CDrawObject* object = view.CurrentObject()) {
            view.SetCurrentBounds(object->GetShapeBoundRect());
            view.DrawNodeOverlay();
        }
        return;
    }
    view.SetCurrentObject(hit);
    if (AltHeld()) {
        // The anchor here is an offset inside the object. A press at (130, 90) on a box whose
        // corner is (100, 80) stores (30, 10); a move to (150, 95) then puts the corner at (120,
        // 85).
        drag.dragAnchor = CPoint(p - hit->GetOuterRect().TopLeft());
        drag.hitNode = kWholeObject;
        view.BeginDrag();
    } else {
        ShowObjectPane(CString(u"To Move object while in SHAPE mode, press Alt"));
    }
}

void NodeTool::Move(const ToolInput& in)
{
    CDrawObject* object = view.CurrentObject();
    if (!drag.dragging || !object) return;
    const CPoint p = Snap(ToolEvent::Move, in.canvas);
    const CPoint d(p - drag.dragAnchor);
    // Stays set until the next press, so a node dragged away and back still counts as moved.
    if (d.x != 0 || d.y != 0) moved = true;
    const int node = drag.hitNode;
    if (node == kBallLight) {
        TurnLightDirection(object->LightDirection, d.x, d.y);
        view.DrawNodeOverlay();
        drag.dragAnchor = p;
    } else if (node == kWholeObject) {
        // The anchor holds the grab offset, so d is where the top-left goes.
        view.InvalidateObject(object);
        object->MoveTo(d.x, d.y);
        view.InvalidateObject(object);
        view.SetCurrentBounds(object->GetRedrawRect());
    } else if (node >= 0) {
        // The anchor takes the snapped point, so that the next offset is only the step from there;
        // keeping the old anchor would add the earlier steps again.
        drag.dragAnchor = p;
        view.DrawNodeOverlay();
        object->MoveNodeBy(node, d.x, d.y);
        if (in.Shift() && (in.flags & MK_LBUTTON)) object->SelectBezierNode(node);
        object->Render(0, nullptr, 1);
        view.DrawNodeOverlay();
    }
}

void NodeTool::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    view.EndDrag();
    CDrawObject* object = view.CurrentObject();
    if (!object) return;
    // The moves only turned the vector; the ball itself is rendered here, even if the pointer did
    // not move.
    if (drag.hitNode == kBallLight) object->Render();
    if (moved) {
        // The box follows the nodes once the drag ends: a node dragged out
        // of it would otherwise be cut off where the box ends.
        CRect area = object->GetRedrawRect();
        if (drag.hitNode >= 0) {
            // The area already holds the redraw rectangle from before the refit and goes on to
            // collect those after it, as the box may change and the old place needs redrawing too.
            area |= object->RefitAfterNodeEdit();
            object->Render();
        }
        CRect full;
        object->GetFullBoundRect(full);
        area |= full;
        area |= object->GetRedrawRect();
        area |= view.PendingRedraw();
        area |= view.CurrentBounds();
        view.SetCurrentBounds(object->GetShapeBoundRect());
        area |= view.CurrentBounds();
        area.InflateRect(6, 6);
        view.InvalidateCanvasRect(area);
        view.SaveEditSnapshot();
    }
    // Reached by each ended drag that still has a current object, moved or not, unlike the
    // snapshot above.
    view.RecordKeyframes(2, 0);
}

// ---- add point ---------------------------------------------------------------------------

void AddPointTool::Press(const ToolInput& in)
{
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    const CPoint p = Snap(ToolEvent::Press, in.canvas);
    CDrawObject* object = view.CurrentObject();
    // Without a current object the press only picks one; inserting a node takes a further press.
    if (!object) {
        CDrawObject* hit = doc->HitTestObjects(p, FALSE, FALSE);
        view.SetCurrentObject(hit);
        if (!hit) view.SetCurrentBounds(CRect(0, 0, 0, 0));
        view.ShowObjectStatus();
        return;
    }
    view.DrawNodeOverlay();
    const int node = object->InsertNodeAt(p, in.Shift());
    // Nothing was inserted, so the press picks the object under it, if there is one. The hint is
    // chosen afterwards and thus fits the object that is current now.
    if (node < 0) {
        if (CDrawObject* hit = doc->HitTestObjects(p, FALSE, FALSE)) view.SetCurrentObject(hit);
        const CDrawObject* current = view.CurrentObject();
        const char16_t* text = u"Select a path or node path";
        if (current && current->IsPolynome() && !current->IsPolynomeText())
            text = u"Click to add a point to the node path; Ctrl+click adds a detached point";
        else if (current && current->IsBezier())
            text = u"Add point to the existing Path";
        ShowObjectPane(CString(text));
        return;
    }
    // If the insertion returns 3, a plain press drags node 3 and Ctrl on a node path drags node 4.
    drag.hitNode = object->IsPolynome() && in.Control() ? node + 1 : node;
    view.DrawNodeOverlay();
    drag.dragAnchor = p;
    view.BeginDrag();
}

void AddPointTool::Move(const ToolInput& in)
{
    if (!drag.dragging) return;
    const CPoint d(in.canvas - drag.dragAnchor);
    drag.dragAnchor = in.canvas;
    CDrawObject* object = view.CurrentObject();
    const int node = drag.hitNode;
    if (!object || node < 0) return;
    view.DrawNodeOverlay();
    object->MoveNodeBy(node, d.x, d.y);
    // The opposite of the shape tool: the dragged new node is selected unless
    // Shift is held during a move with the button down.
    if (!in.Shift() && (in.flags & MK_LBUTTON)) object->SelectBezierNode(node);
    object->Render(0, nullptr, 1);
    view.DrawNodeOverlay();
}

// Refits, renders and saves undo even if the pointer did not move, as the insertion at the press
// is already an edit.
void AddPointTool::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    view.EndDrag();
    if (CDrawObject* object = view.CurrentObject()) {
        // Taken before the refit can change the box, so that the old extent is redrawn as well.
        CRect area = object->GetRedrawRect() | view.PendingRedraw();
        area |= object->RefitAfterNodeEdit();
        object->Render();
        view.SetCurrentBounds(object->GetShapeBoundRect());
        area |= view.CurrentBounds();
        area.InflateRect(6, 6);
        view.InvalidateCanvasRect(area);
        view.SaveUndo();
        // The new node stays in hand: the shape tool takes over.
        drag.toolMode = kShapeTool;
        drag.toolStep = 0;
        view.RecordKeyframes(2, 0);
    }
    view.ShowObjectStatus();
}
