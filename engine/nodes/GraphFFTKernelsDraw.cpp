// The kernel nodes' face: a box without caption or divider showing the
// kernel's picture.

#include "engine/nodes/GraphFFTNodes.h"

namespace torvane {

namespace {

int DrawKernelBox(CGraphNode& node, CDC* dc, int ox, int oy, int currentId, float z)
{
    // For good: the file keeps the hidden caption.
    node.m_showCaption = 0;
    return node.DrawUndividedLook(dc, ox, oy, currentId, z, [&](COLORREF) {
        if (!node.m_preview.IsValid())
            return;
        const RECT r = node.GetScreenRect(ox, oy, z);
        const int inset = static_cast<int>(2 * z);
        node.m_preview.EnableGdiCache();
        node.m_preview.Draw(dc, r.left + inset, r.top + inset, r.right - r.left - 2 * inset,
                            r.bottom - r.top - 2 * inset);
    });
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
