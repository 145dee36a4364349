// The knob faces: a 300-degree ring with its gap at the bottom, the value as
// a brighter sector from the ring's start, a hub, the value text, the bound
// parameter's tag and, on a knob in a group link, the group's letter.

#include "engine/nodes/GraphRotary.h"

#include "engine/WorkspacePaint.h"
#include "engine/nodes/ControlMaths.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

struct KnobColours {
    COLORREF track;
    COLORREF dragTrack;
    COLORREF text;
};

// A point of the dial's circle at angle degrees, measured clockwise from 12 o'clock.
POINT DialPoint(const RECT& circle, double degrees)
{
    const double r = (circle.right - circle.left) / 2.0;
    const double cx = circle.left + r;
    const double cy = circle.top + (circle.bottom - circle.top) / 2.0;
    const double a = degrees * kPi / 180;
    return POINT{static_cast<LONG>(cx + std::sin(a) * r), static_cast<LONG>(cy - std::cos(a) * r)};
}

// A sector drawn counter-clockwise from angle `from` to angle `to`.
void Sector(CDC* dc, const RECT& circle, double from, double to)
{
    dc->Pie(&circle, DialPoint(circle, from), DialPoint(circle, to));
}

RECT Inset(RECT r, int by)
{
    r.left += by;
    r.top += by;
    r.right -= by;
    r.bottom -= by;
    return r;
}

} // namespace

int CGraphRotary::Draw(CDC* dc, int ox, int oy, int currentId, float z)
{
    m_name = GetParamText(kCaptionParam);
    if (!dc)
        return 0;
    DrawStandard(dc, ox, oy, currentId, z);

    const bool logDial = IsLogDial();
    const int group = GetGroupLink();
    const COLORREF background = logDial ? 0x202026 : GroupLinkColour(group, 0x202020);
    const KnobColours colours =
        logDial ? KnobColours{0x505066, 0x5A5A70, 0xBEBEBE} : KnobColours{0x505050, 0x5A5A5A, m_color2};

    const RECT box = GetScreenRect(ox, oy, z);
    RECT face = box;
    face.top = static_cast<int>(face.top + 17 * z);
    face.bottom = face.top + (box.right - box.left);
    {
        WorkspacePainter paint(dc);
        paint.NoPen();
        paint.Brush(background);
        paint.RoundRect(face, ZoomPx(12, z));
        const RECT track = Inset(face, ZoomPx(5, z));
        paint.Brush(m_dragging ? colours.dragTrack : colours.track);
        Sector(dc, track, 150, -150);
        const double p = GetDialPosition();
        if (p > 0) {
            paint.Brush(m_dragging ? 0xD2D2D2 : 0xBEBEBE);
            Sector(dc, track, std::max(300 * p - 150, -149.0), -150);
        }
        paint.Brush(background);
        const RECT hub = Inset(face, ZoomPx(25, z));
        dc->Ellipse(&hub);
    }
    DrawPins(dc, ox, oy, z);
    DrawCenteredText(dc, GetValueText(), ox, oy, colours.text, z);
    if (currentId == m_id)
        DrawDottedFrame(dc, ox, oy, RGB(255, 255, 255), z);
    DrawTag(dc, GetTagText(), ox, oy, 0x808080, RGB(0, 0, 0), z);
    DrawStatus(dc, ox, oy, z);

    const CString letter = GroupLinkLetter(group);
    if (!logDial && !letter.IsEmpty()) {
        // Centred 40 pixels left of the box's right edge, across its top edge.
        RECT tagBox = box;
        const int shift = (box.right - box.left) / 2 - 40;
        tagBox.left += shift;
        tagBox.right += shift;
        tagBox.top -= box.bottom - box.top;
        tagBox.bottom -= box.bottom - box.top;
        DrawTagAt(dc, letter, tagBox, LightenColor(GroupLinkColour(group, 0x202020)), RGB(255, 255, 255), z);
    }
    return 1;
}

} // namespace torvane
