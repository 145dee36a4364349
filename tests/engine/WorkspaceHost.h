#pragma once
// A host's window showing the engine's graph as a workspace, as a host of the
// drawing exports builds one: a real child window that paints with
// torvane_Draw at an origin and zoom, scrolls by moving the origin, takes its
// size from torvane_GetDrawSize, hit-tests node boxes, forwards the mouse to
// the node under it in workspace units and reads an in-place editor back when
// it reports an edit (message 2038). Tests of node faces drive nodes through it.

#include "engine/imaging/QuickBitmap.h"
#include "platform/windowing/Windowing.h"

namespace torvane {
class CGraphNode;
}

class WorkspaceHost : public CWnd {
public:
    // A child of parent at (x, y), client width × height.
    bool Open(CWnd* parent, int x, int y, int width, int height);
    // Makes the window as large as the graph at the zoom.
    void SizeToGraph();
    void SetZoom(float zoom);
    // Shows the workspace from (x, y) in workspace units on.
    void ScrollTo(int x, int y);
    // The topmost node whose box holds the client point; 0 for none.
    int HitTest(CPoint client) const;
    // A client point in workspace units.
    CPoint ToWorkspace(CPoint client) const;

    int m_originX = 0;
    int m_originY = 0;
    float m_zoom = 1.0f;
    int m_paints = 0;
    int m_edits = 0;
    // The node the mouse went to last (0: none).
    int m_mouseNode = 0;
    // The node a press went to keeps the mouse until the release (0: none).
    int m_pressedNode = 0;
    // The picture the mask editor paints over (the host's image); empty:
    // the Main Image node's output.
    torvane::CQuickBitmap m_image;
    // The mask editor opened on request 2039 (owned by its node); null before.
    CWnd* m_maskEditor = nullptr;
    int m_requests = 0;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg LRESULT OnEdited(WPARAM nodeId, LPARAM editor);
    // 2039 from a node (wParam the node or its id): lParam 0 opens the mask editor.
    afx_msg LRESULT OnNodeRequest(WPARAM node, LPARAM request);
    DECLARE_MESSAGE_MAP()

private:
    // The node under the point, told it has this window as its editor window.
    torvane::CGraphNode* NodeAt(CPoint client);
    // Returns what the node's handler returned (0 without a node).
    int Forward(torvane::CGraphNode* node, CPoint client, int (torvane::CGraphNode::*handler)(CPoint, UINT),
                UINT flags);
    void OpenMaskEditor(torvane::CGraphNode* node);
    torvane::CQuickBitmap m_background;
};
