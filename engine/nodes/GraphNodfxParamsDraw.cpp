// The Parameters Group's face: its icon raised to make room for a band under
// a line across the box that reads "PARAMS".

#include "engine/nodes/GraphNodfxParams.h"

#include "engine/WorkspacePaint.h"

namespace torvane {

int CGraphNodfxParams::Draw(CDC* dc, int ox, int oy, int currentId, float z)
{
    if (!dc)
        return 0;
    const bool current = currentId == m_id;
    const COLORREF fill = current ? LightenColor(m_color) : m_color;
    const COLORREF text = current ? LightenColor(m_color2) : m_color2;
    DrawBox(dc, ox, oy, fill, text, z);
    DrawIcon(dc, ox, oy - 7, fill, z);
    if (current)
        DrawDottedFrame(dc, ox, oy, RGB(255, 255, 255), z);
    const RECT box = GetScreenRect(ox, oy, z);
    const int lineY = static_cast<int>(box.bottom - 16 * z);
    {
        WorkspacePainter paint(dc);
        paint.Pen(PS_SOLID, ZoomPx(2.5f, z), 0x202020);
        paint.Line(box.left, lineY, box.right, lineY);
        paint.Font(ZoomPx(12, z), paint::kSystemWeight);
        paint.TextColour(m_color2);
        const int inset = ZoomPx(3, z);
        paint.Text(u"PARAMS", RECT{box.left + inset, lineY, box.right - inset, box.bottom},
                   DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    DrawPins(dc, ox, oy, z);
    DrawStatus(dc, ox, oy, z);
    return 1;
}

} // namespace torvane
