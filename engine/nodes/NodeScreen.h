#pragma once
// Where a node lies on the workspace's screen: workspace rectangles moved by
// the view offset and scaled by the zoom, each edge truncated.

#include "engine/GraphNode.h"

namespace torvane {

inline RECT ScaleToScreen(const RECT& r, int offsetX, int offsetY, float zoom)
{
    return RECT{static_cast<LONG>((r.left + offsetX) * zoom), static_cast<LONG>((r.top + offsetY) * zoom),
                static_cast<LONG>((r.right + offsetX) * zoom), static_cast<LONG>((r.bottom + offsetY) * zoom)};
}

// The node's box in screen pixels.
inline RECT NodeScreenRect(const CGraphNode& node, int offsetX, int offsetY, float zoom)
{
    const RECT box{node.m_x, node.m_y, node.m_x + node.m_width, node.m_y + node.m_height};
    return ScaleToScreen(box, offsetX, offsetY, zoom);
}

} // namespace torvane
