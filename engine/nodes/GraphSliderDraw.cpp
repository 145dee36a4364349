// The slider's face: a track with a bar of the slider's colour, or a hue
// spectrum with a marker, the value text, and the group's letter.

#include "engine/nodes/GraphSlider.h"

#include "engine/WorkspacePaint.h"
#include "engine/nodes/ControlMaths.h"
#include "engine/nodes/NodeParams.h"

namespace torvane {

void CGraphSlider::MakeSpectrum(int width, int height)
{
    // Made once at the size of the first drawing; a zoom change only stretches it.
    if (m_spectrum.IsValid() || width < 1 || height < 1)
        return;
    m_spectrum.Create(width, height);
    ++m_spectrumBuilds;
    BYTE* bits = m_spectrum.GetBits();
    for (int i = 0; i < width; ++i) {
        // Spreads the hue circle over the width without repeating its start: at width 180, column
        // 90 gets hue 180 and the last column 358.
        const COLORREF c = HlsColour(360.0f / width * i, 220, 300);
        for (int y = 0; y < height; ++y) {
            BYTE* p = bits + (static_cast<size_t>(y) * width + i) * 4;
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
            p[3] = 255;
        }
    }
}

int CGraphSlider::Draw(CDC* dc, int ox, int oy, int currentId, float z)
{
    // Name and colours are set before the null check, so a call without a device context still
    // refreshes them.
    m_name = GetCaption();
    const int group = GetGroupLink();
    const bool grouped = !GroupLinkLetter(group).IsEmpty();
    m_color = GroupLinkColour(group, 0x303030);
    m_color2 = grouped ? 0xBEBEBE : 0x828282;
    if (!dc)
        return 0;
    const bool current = currentId == m_id;
    DrawBoxNoDivider(dc, ox, oy, current ? AddToChannels(m_color, 10) : m_color, m_color2, z);

    const RECT box = GetScreenRect(ox, oy, z);
    RECT r = box;
    r.top = static_cast<int>(r.top + 15 * z);
    r.left = static_cast<int>(r.left + 4 * z);
    r.right = static_cast<int>(r.right - 4 * z);
    // In unzoomed units the track lies 17 to 35 below the box top, and the bar inside it 19 to 33.
    const RECT track{r.left, static_cast<LONG>(r.top + 2 * z), r.right, static_cast<LONG>(r.top + 20 * z)};
    dc->FillSolidRect(&track, 0x796962);

    const bool hue = ParamOn(*this, kHueParam);
    if (hue) {
        // Dividing by the zoom gives the unzoomed size: a track 200 pixels wide at zoom 2 makes a
        // spectrum 100 wide.
        MakeSpectrum(static_cast<int>((track.right - track.left) / z), static_cast<int>((track.bottom - track.top) / z));
        if (m_spectrum.IsValid()) {
            m_spectrum.EnableGdiCache();
            m_spectrum.Draw(dc, track.left, track.top, track.right - track.left, track.bottom - track.top);
        }
    }

    const double v = GetValue();
    // The full bar leaves 2 units free at either end. At zoom 1 a box 108 wide gives r a width of
    // 100, so the bar has 96 and a value of 0.5 fills 48.
    const int length = static_cast<int>(static_cast<int>((r.right - r.left) - 4 * z) * v);
    const int barLeft = static_cast<int>(r.left + 2 * z);
    const int barTop = static_cast<int>(r.top + 4 * z);
    const int barBottom = static_cast<int>(r.top + 18 * z);
    if (hue) {
        const int end = barLeft + length;
        // Centred on the point where the plain bar would end, 3 units to either side.
        const RECT marker{static_cast<LONG>(end - 3 * z), barTop, static_cast<LONG>(end + 3 * z), barBottom};
        dc->FillSolidRect(&marker, HlsColour(static_cast<float>(360 * v), 270, 360));
        CBrush black(RGB(0, 0, 0));
        dc->FrameRect(&marker, &black);
    } else if (length > 0) {
        const RECT bar{barLeft, barTop, barLeft + length, barBottom};
        dc->FillSolidRect(&bar, ColourParam(*this, kColourParam));
    }

    DrawPins(dc, ox, oy, z);
    if (!hue)
        DrawCenteredText(dc, GetValueText(), ox, oy - 1, 0x202020, z);
    if (current)
        DrawDottedFrame(dc, ox, oy, RGB(255, 255, 255), z);
    DrawStatus(dc, ox, oy, z);
    if (grouped) {
        // As the knob's letter, 38 pixels higher.
        RECT tagBox = box;
        // Screen pixels, not scaled by the zoom: a box 140 wide moves the tag 30 to the right.
        const int shift = (box.right - box.left) / 2 - 40;
        // The tag's rectangle keeps the box's size, so adding the height puts its bottom edge 38
        // pixels above the box's top.
        const int up = box.bottom - box.top + 38;
        tagBox.left += shift;
        tagBox.right += shift;
        tagBox.top -= up;
        tagBox.bottom -= up;
        DrawTagAt(dc, GroupLinkLetter(group), tagBox, LightenColor(m_color), RGB(255, 255, 255), z);
    }
    return 1;
}

} // namespace torvane
