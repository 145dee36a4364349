// The kernel nodes' face: a box without caption or divider showing the
// kernel's picture.

#include "engine/nodes/GraphFFTNodes.h"

namespace torvane {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

int DrawKernelBox(CGraphNode& node, CDC* dc, int ox, int oy, int currentId, float z)
{
    if (!dc)
        return 0;
    // For good: the file keeps the hidden caption.
    node.m_showCaption = 0;
    const bool current = currentId == node.m_id;
    node.DrawBoxNoDivider(dc, ox, oy, current ? CGraphNode::LightenColor(node.m_color) : node.m_color,
                          current ? CGraphNode::LightenColor(node.m_color2) : node.m_color2, z);
    if (node.m_preview.IsValid()) {
        RECT r = node.GetScreenRect(ox, oy, z);
        const int inset = static_cast<int>(2 * z);
        node.m_preview.EnableGdiCache();
        node.m_preview.Draw(dc, r.left + inset, r.top + inset, r.right - r.left - 2 * inset,
                            r.bottom - r.top - 2 * inset);
    }
    if (current)
        node.DrawDottedFrame(dc, ox, oy, kWhite, z);
    node.DrawPins(dc, ox, oy, z);
    node.DrawStatus(dc, ox, oy, z);
    return 1;
}

} // namespace

int CGraphEllipse::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawKernelBox(*this, dc, offsetX, offsetY, currentId, zoom);
}

int CGraphHexagon::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawKernelBox(*this, dc, offsetX, offsetY, currentId, zoom);
}

} // namespace torvane
