// The switch faces: a rounded track, a round thumb at the left (off) or the
// right (on) and the word for the state; Switch Bypass adds its bypass
// group's tag. Both switches draw through one routine.

#include "engine/nodes/GraphSwitch.h"

#include "engine/WorkspacePaint.h"
#include "engine/nodes/ControlMaths.h"
#include "engine/nodes/NodeParams.h"

namespace torvane {

namespace {

constexpr COLORREF kOutline = 0x202020;

void DrawSwitchFace(CGraphNode& node, CDC* dc, int ox, int oy, int currentId, float z, bool on, COLORREF onColour)
{
    const bool current = currentId == node.m_id;
    node.DrawBoxNoDivider(dc, ox, oy, current ? AddToChannels(node.m_color, 10) : node.m_color, node.m_color2, z);

    RECT track = node.GetScreenRect(ox, oy, z);
    track.top = static_cast<int>(track.top + 15 * z);
    track.left = static_cast<int>(track.left + 20 * z);
    track.right = static_cast<int>(track.right - 20 * z);
    const int trackTop = track.top;
    track.top = static_cast<int>(trackTop + 2 * z);
    track.bottom = static_cast<int>(trackTop + 20 * z);
    {
        WorkspacePainter paint(dc);
        paint.Pen(PS_SOLID, ZoomPx(1.5f, z), kOutline);
        paint.Brush(on ? onColour : current ? 0xA1918A : 0x8D7D76);
        paint.RoundRect(track, ZoomPx(20, z));

        RECT thumb = track;
        const int inset = ZoomPx(2, z);
        thumb.left += inset;
        thumb.top += inset;
        thumb.right -= inset;
        thumb.bottom -= inset;
        const int side = thumb.bottom - thumb.top;
        if (on)
            thumb.left = thumb.right - side;
        else
            thumb.right = thumb.left + side;
        paint.Brush(0xC8BBB6);
        paint.Dc()->Ellipse(&thumb);

        RECT label = track;
        label.left += ZoomPx(5, z);
        label.right -= ZoomPx(5, z);
        label.top -= ZoomPx(1, z);
        paint.Font(ZoomPx(9, z), paint::kNormal);
        paint.TextColour(kOutline);
        paint.Text(on ? u"ON" : u"OFF", label, DT_SINGLELINE | DT_VCENTER | (on ? DT_LEFT : DT_RIGHT));
    }
    node.DrawPins(dc, ox, oy, z);
    if (current)
        node.DrawDottedFrame(dc, ox, oy, RGB(255, 255, 255), z);
    node.DrawStatus(dc, ox, oy, z);
}

} // namespace

int CGraphSwitch::Draw(CDC* dc, int ox, int oy, int currentId, float z)
{
    if (!dc)
        return 0;
    // The caption is the display name only while the box is drawn.
    m_name = GetCaption();
    DrawSwitchFace(*this, dc, ox, oy, currentId, z, IsOn(), ColourParam(*this, kColourParam));
    m_name = u"Switch";
    return 1;
}

int CGraphSwitchBypass::Draw(CDC* dc, int ox, int oy, int currentId, float z)
{
    m_name = GetParamText(kCaptionParam);
    // A switch inside the group it bypasses stays live.
    m_bypass = 0;
    const int group = GetBypassGroup();
    m_color = BypassGroupColour(group, 0x303030);
    m_color2 = group ? 0xBEBEBE : 0x828282;
    if (!dc)
        return 0;
    DrawSwitchFace(*this, dc, ox, oy, currentId, z, IsShownOn(), ColourParam(*this, kColourParam));
    if (group) {
        // Centred on the box's right edge, across its middle.
        const RECT box = GetScreenRect(ox, oy, z);
        RECT tagBox = box;
        const int right = (box.right - box.left) / 2;
        const int up = (box.bottom - box.top) / 2;
        tagBox.left += right;
        tagBox.right += right;
        tagBox.top -= up;
        tagBox.bottom -= up;
        DrawTagAt(dc, BypassGroupTag(group), tagBox, AddToChannels(m_color, 40), RGB(255, 255, 255), z);
    }
    return 1;
}

} // namespace torvane
