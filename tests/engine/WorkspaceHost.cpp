#include "engine/WorkspaceHost.h"

#include "engine/GraphMaster.h"
#include "engine/TorvaneApi.h"
#include "engine/TorvaneGlobals.h"

#include <cmath>

using torvane::CGraphMaster;
using torvane::CGraphNode;

BEGIN_MESSAGE_MAP(WorkspaceHost, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(2038, &WorkspaceHost::OnEdited)
END_MESSAGE_MAP()

bool WorkspaceHost::Open(CWnd* parent, int x, int y, int width, int height)
{
    return Create(nullptr, u"Workspace", WS_CHILD | WS_VISIBLE, CRect(x, y, x + width, y + height), parent, 1) != 0;
}

void WorkspaceHost::SizeToGraph()
{
    int w = 0, h = 0;
    torvane_GetDrawSize(w, h);
    SetWindowPos(nullptr, 0, 0, std::max(1, static_cast<int>(w * m_zoom)), std::max(1, static_cast<int>(h * m_zoom)),
                 SWP_NOMOVE | SWP_NOZORDER);
    Invalidate();
}

void WorkspaceHost::SetZoom(float zoom)
{
    m_zoom = zoom;
    Invalidate();
}

void WorkspaceHost::ScrollTo(int x, int y)
{
    m_originX = -x;
    m_originY = -y;
    Invalidate();
}

CPoint WorkspaceHost::ToWorkspace(CPoint client) const
{
    return CPoint(static_cast<int>(std::floor(client.x / m_zoom)) - m_originX,
                  static_cast<int>(std::floor(client.y / m_zoom)) - m_originY);
}

int WorkspaceHost::HitTest(CPoint client) const
{
    const CGraphMaster* graph = torvane::CurrentGraph();
    if (!graph)
        return 0;
    const CPoint p = ToWorkspace(client);
    // Later nodes lie over earlier ones.
    for (int i = graph->GetNodeCount() - 1; i >= 0; --i) {
        const CGraphNode* node = graph->GetNodeAt(i);
        if (node->m_hidden || node->m_deviceItem)
            continue;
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

CGraphNode* WorkspaceHost::NodeAt(CPoint client)
{
    CGraphMaster* graph = torvane::CurrentGraph();
    const int id = HitTest(client);
    CGraphNode* node = graph && id ? graph->FindNode(id) : nullptr;
    if (node)
        node->SetEditorWindow(this);
    m_mouseNode = id;
    return node;
}

void WorkspaceHost::Forward(CPoint client, int (CGraphNode::*handler)(CPoint, UINT), UINT flags)
{
    if (CGraphNode* node = NodeAt(client))
        if ((node->*handler)(ToWorkspace(client), flags))
            Invalidate();
}

void WorkspaceHost::OnLButtonDown(UINT flags, CPoint point)
{
    Forward(point, &CGraphNode::OnLButtonDown, flags);
}

void WorkspaceHost::OnLButtonUp(UINT flags, CPoint point)
{
    Forward(point, &CGraphNode::OnLButtonUp, flags);
}

void WorkspaceHost::OnMouseMove(UINT flags, CPoint point)
{
    Forward(point, &CGraphNode::OnMouseMove, flags);
}

void WorkspaceHost::OnLButtonDblClk(UINT flags, CPoint point)
{
    Forward(point, &CGraphNode::OnDoubleClick, flags);
}

LRESULT WorkspaceHost::OnEdited(WPARAM nodeId, LPARAM editor)
{
    CGraphMaster* graph = torvane::CurrentGraph();
    CGraphNode* node = graph ? graph->FindNode(static_cast<int>(nodeId)) : nullptr;
    if (node) {
        node->ReadEditorWindow(reinterpret_cast<CWnd*>(editor));
        ++m_edits;
        Invalidate();
    }
    return 0;
}
