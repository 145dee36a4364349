// Run External App's face: a caption bar with the program's name, grown to
// hold the connection image's picture once there is one, framed in the
// colour that tells a temporary file from a permanent one.

#include "engine/nodes/GraphRunEx.h"

#include "engine/WorkspacePaint.h"

namespace torvane {

int CGraphRunEx::Draw(CDC* dc, int ox, int oy, int currentId, float z)
{
    m_name = GetCaption();
    const bool temporary = IsTempFile(GetParamText(kImageParam));
    GetParams().SetText(kSaveButton, temporary ? u"Save Temporary File As...*" : u"Save Copy As...");
    GetParams().SetExtra(kImageParam, temporary ? 1 : 0);
    if (!dc) {
        m_height = m_output.IsValid() ? 65 : 20;
        m_name = u"Run External App";
        return 0;
    }

    const bool current = currentId == m_id;
    m_height = 20;
    DrawBoxNoDivider(dc, ox, oy, current ? LightenColor(m_color) : m_color,
                     current ? LightenColor(m_color2) : m_color2, z);
    if (current)
        DrawDottedFrame(dc, ox, oy, RGB(255, 255, 255), z);
    // Pins, badges and hit tests see the grown box.
    if (m_output.IsValid())
        m_height = 65;

    if (m_preview.IsValid()) {
        const RECT box = GetScreenRect(ox, oy, z);
        const int width = static_cast<int>(m_preview.GetWidth() * z);
        const int height = static_cast<int>(m_preview.GetHeight() * z);
        const int left = box.left + (box.right - box.left) / 2 - width / 2;
        const int top = static_cast<int>(box.top + 28 * z);
        {
            WorkspacePainter paint(dc);
            paint.NoPen();
            paint.Brush(temporary ? 0x9997D4 : 0x7A4714);
            const int grow = ZoomPx(3, z);
            paint.RoundRect(RECT{left - grow, top - grow, left + width + grow, top + height + grow}, ZoomPx(10, z));
        }
        m_preview.EnableGdiCache();
        m_preview.Draw(dc, left, top, width, height);
    }
    DrawPins(dc, ox, oy, z);
    DrawStatus(dc, ox, oy, z);
    m_name = u"Run External App";
    return 1;
}

} // namespace torvane
