/*
 * Paints the engine's current graph and turns window messages into calls on its nodes. Zoom and
 * origin are the shared state: painting passes them to torvane_Draw, and hit testing and mouse
 * forwarding undo them through ToWorkspace, so both must agree on the same mapping. The four mouse
 * handlers pick a node and pass it to Forward, which repaints when the node handled the event.
 * Between mouse messages a node is remembered by id and looked up again in the current graph.
 */
#include "engine/WorkspaceHost.h"

#include "engine/GraphMaster.h"
#include "engine/TorvaneApi.h"
#include "engine/TorvaneGlobals.h"
#include "engine/imaging/MaskEditor.h"
#include "engine/nodes/GraphMask.h"

#include <cmath>

BEGIN_MESSAGE_MAP(WorkspaceHost, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(2038, &WorkspaceHost::OnEdited)
    ON_MESSAGE(2039, &WorkspaceHost::OnNodeRequest)
END_MESSAGE_MAP()

bool WorkspaceHost::Open(CWnd* parent, int x, int y, int width, int height)
{
    // Double clicks reach the window as such, as a host's workspace wants them.
    return Create(AfxRegisterWndClass(CS_DBLCLKS), u"Workspace", WS_CHILD | WS_VISIBLE,
                  CRect(x, y, x + width, y + height), parent, 1) != 0;
}

void WorkspaceHost::SizeToGraph()
{
    // The product is truncated, so 333 units at zoom 0.5 give 166 pixels; the floor of 1 keeps an
    // empty graph from asking for a window without area.
    int w = 0, h = 0;
    torvane_GetDrawSize(w, h);
    SetWindowPos(nullptr, 0, 0, std::max(1, static_cast<int>(w * m_zoom)), std::max(1, static_cast<int>(h * m_zoom)),
                 SWP_NOMOVE | SWP_NOZORDER);
    Invalidate();
}

void WorkspaceHost::SetZoom(float zoom)
{
    // The window keeps its size; SizeToGraph has to follow if it should fit the new zoom. The
    // value must be above zero, as ToWorkspace and OnPaint divide by it.
    m_zoom = zoom;
    Invalidate();
}

void WorkspaceHost::ScrollTo(int x, int y)
{
    // The origin is where workspace (0, 0) lands, so scrolling right makes it negative.
    m_originX = -x;
    m_originY = -y;
    Invalidate();
}

CPoint WorkspaceHost::ToWorkspace(CPoint client) const
{
    // After ScrollTo(400, 150) at zoom 2, client (5, 5) gives floor(2.5) + 400 = 402 and 2 + 150 =
    // 152. Floor rather than a plain cast keeps points left of or above the window, which come in
    // during capture, from rounding towards zero.
    return CPoint(static_cast<int>(std::floor(client.x / m_zoom)) - m_originX,
                  static_cast<int>(std::floor(client.y / m_zoom)) - m_originY);
}

int WorkspaceHost::HitTest(CPoint client) const
{
    const torvane::CGraphMaster* graph = torvane::CurrentGraph();
    if (!graph)
        return 0;
    const CPoint p = ToWorkspace(client);
    // Later nodes lie over earlier ones.
    for (int i = graph->GetNodeCount() - 1; i >= 0; --i) {
        const torvane::CGraphNode* node = graph->GetNodeAt(i);
        if (node->m_hidden || node->m_deviceItem)
            continue;
        // Right and bottom edges are exclusive: a box at 10 with width 80 holds 10 to 89, so boxes
        // that touch never share a point.
        if (p.x >= node->m_x && p.x < node->m_x + node->m_width && p.y >= node->m_y && p.y < node->m_y + node->m_height)
            return node->m_id;
    }
    return 0;
}

void WorkspaceHost::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Rounded up so that a workspace unit cut by the window's edge is still drawn: 561 pixels at
    // zoom 2 need 281 units.
    const CRect clip(0, 0, static_cast<int>(std::ceil(client.Width() / m_zoom)),
                     static_cast<int>(std::ceil(client.Height() / m_zoom)));
    torvane_Draw(&dc, m_originX, m_originY, clip, m_zoom, 0);
    ++m_paints;
}

BOOL WorkspaceHost::OnEraseBkgnd(CDC*)
{
    // The workspace paints every pixel through its double buffer.
    return TRUE;
}

torvane::CGraphNode* WorkspaceHost::NodeAt(CPoint client)
{
    torvane::CGraphMaster* graph = torvane::CurrentGraph();
    const int id = HitTest(client);
    torvane::CGraphNode* node = graph && id ? graph->FindNode(id) : nullptr;
    if (node)
        node->SetEditorWindow(this);
    // Set to 0 over empty workspace too. While a press is held the handlers bypass this method, so
    // the value stays as it was.
    m_mouseNode = id;
    return node;
}

int WorkspaceHost::Forward(torvane::CGraphNode* node, CPoint client, int (torvane::CGraphNode::*handler)(CPoint, UINT),
                           UINT flags)
{
    if (!node)
        return 0;
    const int handled = (node->*handler)(ToWorkspace(client), flags);
    if (handled) {
        // A control moved by the mouse takes its bound parameter along, as
        // a change from the panel would.
        if (node->IsControl())
            if (torvane::CGraphMaster* graph = torvane::CurrentGraph()) graph->PropagateControl(node->m_id);
        Invalidate();
    }
    return handled;
}

void WorkspaceHost::OnLButtonDown(UINT flags, CPoint point)
{
    torvane::CGraphNode* node = NodeAt(point);
    if (Forward(node, point, &torvane::CGraphNode::OnLButtonDown, flags)) {
        // Only a press the node handled is kept; the capture then brings moves and the release
        // here even from outside the window.
        m_pressedNode = node->m_id;
        SetCapture();
    }
}

void WorkspaceHost::OnLButtonUp(UINT flags, CPoint point)
{
    torvane::CGraphMaster* graph = torvane::CurrentGraph();
    // The pressed node gets its release wherever the pointer is. It must be looked up before
    // m_pressedNode is cleared below.
    torvane::CGraphNode* node = m_pressedNode && graph ? graph->FindNode(m_pressedNode) : NodeAt(point);
    if (m_pressedNode)
        ReleaseCapture();
    m_pressedNode = 0;
    Forward(node, point, &torvane::CGraphNode::OnLButtonUp, flags);
}

void WorkspaceHost::OnMouseMove(UINT flags, CPoint point)
{
    torvane::CGraphMaster* graph = torvane::CurrentGraph();
    torvane::CGraphNode* node = m_pressedNode && graph ? graph->FindNode(m_pressedNode) : NodeAt(point);
    Forward(node, point, &torvane::CGraphNode::OnMouseMove, flags);
}

void WorkspaceHost::OnLButtonDblClk(UINT flags, CPoint point)
{
    // Windows sends this in place of the second press, so no node is kept and the release after it
    // goes to whatever lies under the pointer.
    Forward(NodeAt(point), point, &torvane::CGraphNode::OnDoubleClick, flags);
}

LRESULT WorkspaceHost::OnEdited(WPARAM nodeId, LPARAM editor)
{
    torvane::CGraphMaster* graph = torvane::CurrentGraph();
    torvane::CGraphNode* node = graph ? graph->FindNode(static_cast<int>(nodeId)) : nullptr;
    if (node) {
        node->ReadEditorWindow(reinterpret_cast<CWnd*>(editor));
        ++m_edits;
        Invalidate();
    }
    return 0;
}

LRESULT WorkspaceHost::OnNodeRequest(WPARAM which, LPARAM request)
{
    ++m_requests;
    torvane::CGraphMaster* graph = torvane::CurrentGraph();
    if (!graph || request != 0)
        return 0;
    torvane::CGraphNode* node = nullptr;
    for (int i = 0; i < graph->GetNodeCount() && !node; ++i) {
        torvane::CGraphNode* candidate = graph->GetNodeAt(i);
        // The sender may identify itself by address or by id; without a match node stays null and
        // OpenMaskEditor returns at its cast.
        if (reinterpret_cast<WPARAM>(candidate) == which || static_cast<WPARAM>(candidate->m_id) == which)
            node = candidate;
    }
    OpenMaskEditor(node);
    return 0;
}

void WorkspaceHost::OpenMaskEditor(torvane::CGraphNode* node)
{
    auto* mask = dynamic_cast<torvane::CGraphMask*>(node);
    torvane::CGraphMaster* graph = torvane::CurrentGraph();
    if (!mask || !graph)
        return;
    if (m_image.IsValid()) {
        // The editor and the node are given the address of this member, so the picture outlives
        // the call.
        m_background.CopyFrom(m_image);
    } else if (torvane::CGraphNode* main = graph->FindNode(graph->m_mainImageId)) {
        m_background.CopyFrom(main->m_output);
    }
    if (!m_background.IsValid())
        return;
    CRect client;
    GetClientRect(&client);
    auto* editor = new torvane::CMaskEditor();
    if (!editor->Open(this, client, &m_background, &mask->GetMask(), &mask->GetBrush(),
                      [this, mask] {
                          mask->OnMaskEdited();
                          Invalidate();
                      })) {
        // Until SetMaskEditor hands it over, the editor belongs to this method, which must free it
        // on failure.
        editor->DestroyWindow();
        delete editor;
        return;
    }
    // The node owns its editor from here on and hands it its pictures.
    mask->SetMaskEditor(editor);
    mask->SetEditorBackground(&m_background);
    m_maskEditor = editor;
}
