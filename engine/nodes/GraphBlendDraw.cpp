// The faces of the compositing nodes: Blend Layers and Gradient Blend share
// the box with A and B named at their pins; Merge Alpha draws its own box.

#include "engine/WorkspacePaint.h"
#include "engine/nodes/GraphBlend.h"
#include "engine/nodes/GraphCompositeNodes.h"
#include "engine/nodes/NodeFaces.h"
#include "engine/nodes/NodeParams.h"

namespace torvane {

namespace {

constexpr COLORREF kOutline = RGB(32, 32, 32);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kLetterHeight = 10;

} // namespace

int CGraphBlend::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    if (!dc)
        return 0;
    DrawNamedInputsBox(*this, dc, offsetX, offsetY, currentId, zoom, u"A", u"B", kLetterHeight);
    // One index picks both the name and the palette colour, so each type keeps its colour as long
    // as the list order stands. An empty name draws no tag.
    const int mode = ListIndex(*this, kType);
    const CString name = GetParamListItem(kType, mode);
    if (!name.IsEmpty())
        DrawTag(dc, name, offsetX, offsetY, GetPaletteColor(mode), kBlack, zoom);
    return 1;
}

int CGraphGradientBlend::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    if (!dc)
        return 0;
    DrawNamedInputsBox(*this, dc, offsetX, offsetY, currentId, zoom, u"A", u"B", kLetterHeight);
    const bool swapped = IsParamOn(kSwap) != 0;
    // The two tag colours trade places when the layers are swapped, so the setting shows on the
    // face.
    DrawTag(dc, u"Gradient", offsetX, offsetY, swapped ? kWhite : kOutline, swapped ? kOutline : kWhite, zoom);
    // Only a thumbnail this node's run made, and only where there is room.
    if (zoom > 1.0f && m_preview.IsValid() && !m_thumbnailStale)
        DrawPictureCentred(m_preview, dc, GetScreenRect(offsetX, offsetY, zoom), zoom, ZoomPx(4, zoom));
    return 1;
}

int CGraphAlphaMerge::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    if (!dc)
        return 0;
    const bool current = currentId == m_id;
    const COLORREF fill = current ? LightenColor(m_color) : m_color;
    const RECT box = GetScreenRect(offsetX, offsetY, zoom);
    {
        // The painter lives only inside these braces and is gone before DrawIcon draws on the same
        // dc.
        WorkspacePainter paint(dc);
        paint.Brush(fill);
        paint.Pen(PS_SOLID, ZoomPx(2.5f, zoom), kOutline);
        paint.RoundRect(box, ZoomPx(12, zoom));
        // The divider lies 60% down the box, at 60 for a box from 0 to 100. The right edge of a
        // RECT is exclusive, hence the - 1.
        const int line = static_cast<int>(box.top + (box.bottom - box.top) * 0.6);
        paint.Line(box.left, line, box.right - 1, line);
    }
    DrawIcon(dc, offsetX, offsetY, fill, zoom);
    if (current)
        DrawDottedFrame(dc, offsetX, offsetY, kWhite, zoom);
    {
        // A's colour runs straight through to the output; B gives the alpha.
        WorkspacePainter paint(dc);
        // GDI draws dotted pens only up to one pixel wide, so the width stays 0 and does not
        // follow the zoom.
        paint.Pen(PS_DOT, 0, kOutline);
        // Pin positions are in workspace units; ViewPx turns them into view pixels with the same
        // offset and zoom as the box.
        const POINT a = GetInputPinPos(1);
        const POINT out = GetOutputPinPos();
        paint.Line(ViewPx(a.x, offsetX, zoom), ViewPx(a.y, offsetY, zoom), ViewPx(out.x, offsetX, zoom),
                   ViewPx(out.y, offsetY, zoom));
        const POINT b = GetInputPinPos(2);
        const int bx = ViewPx(b.x, offsetX, zoom);
        const int by = ViewPx(b.y, offsetY, zoom);
        paint.Font(ZoomPx(kLetterHeight, zoom), paint::kSystemWeight);
        paint.TextColour(RGB(150, 150, 150));
        // The text box is centred on B's pin and ends above it: at zoom 2 with the pin at y = 200
        // it runs from 164 to 192. DT_NOCLIP lets a wider text run past its sides.
        paint.Text(u"Alpha", RECT{static_cast<LONG>(bx - 30 * zoom), static_cast<LONG>(by - 18 * zoom),
                                  static_cast<LONG>(bx + 30 * zoom), static_cast<LONG>(by - 4 * zoom)},
                   DT_SINGLELINE | DT_CENTER | DT_BOTTOM | DT_NOCLIP);
    }
    // Drawn after the dotted line, so the pins lie on top of its ends.
    DrawPins(dc, offsetX, offsetY, zoom);
    DrawStatus(dc, offsetX, offsetY, zoom);
    return 1;
}

} // namespace torvane
