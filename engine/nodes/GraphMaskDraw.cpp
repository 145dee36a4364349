// The Mask node's face: once a mask is painted, the box shows it in place of
// the caption and the icon; before that, the usual box with its icon.

#include "engine/nodes/GraphMask.h"

namespace torvane {

int CGraphMask::Draw(CDC* dc, int ox, int oy, int currentId, float z)
{
    const bool painted = m_mask.IsValid();
    m_showCaption = painted ? 0 : 1;
    if (!dc)
        return 0;
    if (!painted)
        return DrawWithIcon(dc, ox, oy, currentId, z);
    const bool current = currentId == m_id;
    DrawBoxNoDivider(dc, ox, oy, current ? LightenColor(m_color) : m_color, m_color2, z);
    if (m_preview.IsValid()) {
        const RECT box = GetScreenRect(ox, oy, z);
        const int inset = static_cast<int>(2 * z);
        const int width = box.right - box.left - 2 * inset;
        const int height = box.bottom - box.top - 2 * inset;
        if (width > 0 && height > 0) {
            m_preview.EnableGdiCache();
            m_preview.Draw(dc, box.left + inset, box.top + inset, width, height);
        }
    }
    if (current)
        DrawDottedFrame(dc, ox, oy, RGB(255, 255, 255), z);
    DrawPins(dc, ox, oy, z);
    DrawStatus(dc, ox, oy, z);
    return 1;
}

} // namespace torvane
