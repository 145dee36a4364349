// The faces of Channel Split and Channel Merge: boxes in the category colour
// of the colour spaces that reached them, with the space and channel names.

#include "engine/WorkspacePaint.h"
#include "engine/nodes/GraphChannelNodes.h"
#include "engine/nodes/NodeFaces.h"
#include "engine/nodes/NodeParams.h"

namespace torvane {

namespace {

constexpr COLORREF kOutline = RGB(32, 32, 32);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kOnRgb = RGB(200, 200, 200);
// The space fields start at -1, so a face drawn before a space is known does not count as RGB.
constexpr int kRgbSpace = 0;

} // namespace

int CGraphSplitChannels::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    // Recorded before the face is drawn, because the callback below takes the label's space from
    // this field.
    m_drawnSpace = m_inputSpace;
    m_color = GetCategoryColor(m_inputSpace, 0);
    HideCaption();
    return DrawUndividedLook(dc, offsetX, offsetY, currentId, zoom, [&](COLORREF fill) {
        // The icon sits higher: there is no caption above it.
        DrawIcon(dc, offsetX, offsetY - 8, fill, zoom);
        const CString space = GetColorSpaceName(m_drawnSpace, 0);
        if (space.IsEmpty())
            return;
        // Clear of the input pin and its wire's end.
        const RECT box = GetScreenRect(offsetX, offsetY, zoom);
        DrawOutlinedLabel(dc, space, static_cast<int>(box.left - 6 * zoom), box.top + (box.bottom - box.top) / 2,
                          kOutline, zoom, true);
    });
}

// The selectors count channels from 0 while GetColorSpaceName is asked for them from 1, since its
// 0 stands for the space itself; source index 0 therefore asks for channel 1. The comparison is
// between names, not indexes, so the arrow also disappears when two spaces share a channel name.
CString CGraphMergeChannels::GetChannelText() const
{
    if (IsParamOn(kAutoSense))
        return GetColorSpaceName(m_spaceB, m_channelB);
    const CString from = GetColorSpaceName(m_spaceB, ListIndex(*this, kSource) + 1);
    const CString to = GetColorSpaceName(m_spaceA, ListIndex(*this, kTarget) + 1);
    return from == to ? from : from + u"->" + to;
}

int CGraphMergeChannels::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    // Colour and caption are settled before the null check, so a call without a device context
    // still refreshes them and then returns 0.
    m_color = GetCategoryColor(m_spaceA, 0);
    HideCaption();
    if (!dc)
        return 0;
    const bool current = currentId == m_id;
    const auto lit = [current](COLORREF c) { return current ? LightenColor(c) : c; };
    const RECT box = GetScreenRect(offsetX, offsetY, zoom);
    // The RGB fill is dark and needs light letters; the other spaces get the outline's dark ink.
    const COLORREF textColour = m_spaceA == kRgbSpace ? kOnRgb : kOutline;
    {
        WorkspacePainter paint(dc);
        paint.Brush(lit(m_color));
        paint.Pen(PS_SOLID, ZoomPx(2.5f, zoom), kOutline);
        paint.RoundRect(box, ZoomPx(12, zoom));
        const int inset = ZoomPx(6, zoom);
        // The inner box takes B's colour and the outer one keeps A's, so ring and centre tell the
        // two inputs apart.
        paint.Brush(lit(GetCategoryColor(m_spaceB, 0)));
        paint.Pen(PS_SOLID, 0, kOutline);
        paint.RoundRect(RECT{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset},
                        ZoomPx(8, zoom));
        const int middle = box.top + (box.bottom - box.top) / 2;
        paint.Font(ZoomPx(-12, zoom), paint::kBold);
        paint.TextColour(textColour);
        paint.Text(GetChannelText(),
                   RECT{box.left, static_cast<LONG>(middle - 2 * zoom), box.right, box.bottom - inset},
                   DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP);
    }
    DrawOutlinedLabel(dc, GetColorSpaceName(m_spaceA, 0), box.left + (box.right - box.left) / 2,
                      static_cast<int>(box.top + (box.bottom - box.top) / 2 - 10 * zoom), textColour, zoom);
    if (current)
        DrawDottedFrame(dc, offsetX, offsetY, kWhite, zoom);
    // While both spaces are still -1 they compare equal and no tag appears; -1 against 0 does show
    // it.
    if (m_spaceA != m_spaceB)
        DrawTag(dc, u"Mismatch", offsetX, offsetY, 0x26B4CC, RGB(64, 64, 64), zoom);
    DrawPins(dc, offsetX, offsetY, zoom);
    DrawStatus(dc, offsetX, offsetY, zoom);
    return 1;
}

} // namespace torvane
