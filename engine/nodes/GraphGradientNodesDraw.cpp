// The faces of Gradient and Gradient Mask: their icon until they have run
// (Gradient Mask also while in error), then the plain box and, where there
// is room, the preview of their result below the caption band.

#include "engine/nodes/GraphGradientNodes.h"
#include "engine/nodes/NodeFaces.h"

namespace torvane {

namespace {

int DrawPreviewBox(CGraphNode& node, bool showIcon, CDC* dc, int ox, int oy, int currentId, float z)
{
    if (!dc)
        return 0;
    if (showIcon)
        return node.DrawWithIcon(dc, ox, oy, currentId, z);
    node.DrawStandard(dc, ox, oy, currentId, z);
    if (z > 1.0f) {
        RECT below = node.GetScreenRect(ox, oy, z);
        below.top += static_cast<int>(18 * z);
        DrawPictureCentred(node.m_preview, dc, below, z, 0);
    }
    return 1;
}

} // namespace

int CGraphGradient::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawPreviewBox(*this, IsNotYetRun() != 0, dc, offsetX, offsetY, currentId, zoom);
}

int CGraphGradient2::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    const bool failed = m_state != 0 && m_state != 3;
    return DrawPreviewBox(*this, IsNotYetRun() != 0 || failed, dc, offsetX, offsetY, currentId, zoom);
}

} // namespace torvane
