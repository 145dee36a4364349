#pragma once
// Names some nodes take while their box is drawn. A renaming is for good:
// the new name is what the effect-graph file stores from then on, so the
// names here are part of the file format.

#include "engine/GraphNode.h"

namespace torvane {

// Sets the node's display name for good, then draws the usual box.
inline int DrawRenamed(CGraphNode& node, const char16_t* name, CDC* dc, int offsetX, int offsetY, int currentId,
                       float zoom)
{
    node.m_name = name;
    return node.CGraphNode::Draw(dc, offsetX, offsetY, currentId, zoom);
}

// Draws the usual box captioned for this drawing only, then renames the
// node for good.
inline int DrawCaptionThenRename(CGraphNode& node, const char16_t* caption, const char16_t* name, CDC* dc,
                                 int offsetX, int offsetY, int currentId, float zoom)
{
    node.m_name = caption;
    const int drawn = node.CGraphNode::Draw(dc, offsetX, offsetY, currentId, zoom);
    node.m_name = name;
    return drawn;
}

} // namespace torvane
