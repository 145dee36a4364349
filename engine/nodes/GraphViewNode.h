#pragma once
// The base of node classes that keep the shared view context: the full
// size, the part of the image a run shows and its scale, so that lengths in
// pixels can follow the preview.

#include "engine/GraphNode.h"
#include "engine/nodes/NodeViewContext.h"

namespace torvane {

class CGraphViewNode : public CGraphNode {
public:
    // The shared form: kept when every size is non-zero, then 1; else 0.
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override
    {
        return m_view.Store(fullWidth, fullHeight, imageWidth, imageHeight, left, top, right, bottom, scale);
    }

    const NodeViewContext& GetView() const { return m_view; }

protected:
    NodeViewContext m_view;
};

// The usual box drawn under another name for this one drawing, then the
// node's own name back.
inline int DrawUnderName(CGraphNode& node, const char16_t* name, CDC* dc, int offsetX, int offsetY, int currentId,
                         float zoom)
{
    const CString own = node.m_name;
    node.m_name = name;
    const int drawn = node.CGraphNode::Draw(dc, offsetX, offsetY, currentId, zoom);
    node.m_name = own;
    return drawn;
}

} // namespace torvane
