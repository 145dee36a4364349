// The default look of a node box and the drawing blocks node classes compose
// their own looks from: box, caption, icon, preview, pins, frames and tags.
// Status badges, the bypass look and the histogram preview are in
// GraphNodeDrawStatus.cpp.

#include "engine/GraphNode.h"

#include "engine/WorkspacePaint.h"
#include "engine/imaging/ISImageEx.h"
#include "platform/framework/Paths.h"

#include <cstring>
#include <vector>

namespace torvane {

namespace {

constexpr COLORREF kOutline = RGB(32, 32, 32);
constexpr COLORREF kPinFill = RGB(130, 130, 130);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr UINT kOneLineCentred = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

// Reads an icon file as 24-bit pixels; false when it gives none.
bool ReadIcon24(const CString& path, CISImageEx& image)
{
    if (path.IsEmpty() || image.LoadFile(path, CISImageEx::typeUnknown) != CISImageEx::resultOk ||
        !image.HasPixels())
        return false;
    if (image.GetBits() != 24 && image.To24Bit() != CISImageEx::resultOk)
        return false;
    // The depth is checked again after the conversion because the callers read the pixels as three
    // bytes each.
    return image.HasPixels() && image.GetBits() == 24;
}

// Shared body of DrawBox and DrawBoxNoDivider. The outline is painted first, then the optional
// divider, then the caption, so that later parts lie over the fill.
void DrawBoxShape(CGraphNode& node, CDC* dc, int ox, int oy, COLORREF fill, COLORREF captionColour, float z,
                  bool divider)
{
    const RECT box = node.GetScreenRect(ox, oy, z);
    WorkspacePainter paint(dc);
    paint.Brush(fill);
    paint.Pen(PS_SOLID, ZoomPx(2.5f, z), kOutline);
    paint.RoundRect(box, ZoomPx(12, z));
    if (divider) {
        // The divider sits 18 units below the top, two units under the caption band: at zoom 2
        // that is 36 pixels, with the band ending at 32.
        const int y = static_cast<int>(box.top + 18 * z);
        paint.Line(box.left, y, box.right - 1, y);
    }
    if (!node.m_showCaption)
        return;
    paint.Font(ZoomPx(-12, z), paint::kSystemWeight);
    paint.TextColour(captionColour);
    const int inset = ZoomPx(3, z);
    const RECT band{box.left + inset, box.top, box.right - inset, static_cast<LONG>(box.top + 16 * z)};
    paint.Text(node.m_name, band, kOneLineCentred | DT_END_ELLIPSIS);
}

} // namespace

// Geometry and colours ---------------------------------------------------------------------

RECT CGraphNode::GetScreenRect(int ox, int oy, float z) const
{
    // The view offset is in node units, so it is added before scaling. With m_x 10, ox 5, m_width
    // 100 and zoom 2 the left edge is 30 and the right edge 230. The scaled size is added to the
    // already truncated corner.
    const int left = static_cast<int>((ox + m_x) * z);
    const int top = static_cast<int>((oy + m_y) * z);
    return RECT{left, top, static_cast<LONG>(m_width * z + left), static_cast<LONG>(m_height * z + top)};
}

// Takes a rectangle in node units and converts each edge on its own, unlike GetScreenRect, which
// scales the size and adds it to the corner.
RECT CGraphNode::ScaleRect(const RECT& rect, int ox, int oy, float z)
{
    return RECT{ViewPx(rect.left, ox, z), ViewPx(rect.top, oy, z), ViewPx(rect.right, ox, z),
                ViewPx(rect.bottom, oy, z)};
}

// Raises each channel by 20 and stops at 255: 100 becomes 120, and 236 or more becomes 255, so a
// bright channel cannot wrap round to dark.
COLORREF CGraphNode::LightenColor(COLORREF colour)
{
    auto up = [](int c) { return c < 236 ? c + 20 : 255; };
    return RGB(up(GetRValue(colour)), up(GetGValue(colour)), up(GetBValue(colour)));
}

// Indexes past the end wrap, so 14 gives the first colour again; negative indexes also give the
// first colour.
COLORREF CGraphNode::GetPaletteColor(int index)
{
    static constexpr COLORREF kPalette[14] = {
        RGB(138, 168, 228), RGB(255, 219, 117), RGB(189, 205, 159), RGB(240, 158, 159), RGB(186, 166, 225),
        RGB(154, 191, 180), RGB(247, 182, 131), RGB(216, 171, 192), RGB(187, 247, 131), RGB(228, 193, 138),
        RGB(146, 228, 138), RGB(228, 138, 195), RGB(131, 241, 247), RGB(247, 152, 131)};
    return kPalette[(index < 0 ? 0 : index) % 14];
}

CString CGraphNode::GetIconPath(const CString& name)
{
    // Separators, colons and double dots are refused so that an icon name cannot lead the lookup
    // out of the Modules folder.
    if (name.IsEmpty() || name.Find(u'/') >= 0 || name.Find(u'\\') >= 0 || name.Find(u':') >= 0 ||
        name.Find(u"..") >= 0)
        return CString();
    const CString modules = VsFindFileNoCase(VsProgramFolder(), u"Modules");
    if (modules.IsEmpty())
        return CString();
    const CString file = name + u".png";
    const CString found = VsFindFileNoCase(modules, file);
    // When the lookup finds no file, the plain joined path is still returned. An empty result
    // therefore means a refused name or no Modules folder, not a missing icon.
    return found.IsEmpty() ? VsJoinPath(modules, file) : found;
}

// Pictures -----------------------------------------------------------------------------------

void CGraphNode::LoadIconPicture()
{
    // The icon shares m_preview with other pictures, so a valid picture already there is kept and
    // the file is not read again on later draws.
    if (m_preview.IsValid() || m_icon.IsEmpty())
        return;
    CISImageEx image;
    if (ReadIcon24(GetIconPath(m_icon), image))
        m_preview.FromRGB24(image.GetPixels(), image.GetWidth(), image.GetHeight());
    // Clearing the name after a failed load stops every repaint from trying the file again.
    // GetIcon uses the same name, so from then on it gives the grey fill.
    if (!m_preview.IsValid())
        m_icon = CString();
}

// The caller's buffer must hold width * height * 3 bytes, with no padding between rows. Bad
// arguments return 0 and leave it untouched; an icon that cannot be loaded or resized also returns
// 0, but fills the buffer with grey 64.
int CGraphNode::GetIcon(BYTE* rgb, int width, int height)
{
    if (!rgb || width <= 0 || height <= 0)
        return 0;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    CISImageEx image;
    // Size and depth are checked after the resize because the row copy below relies on both.
    if (!ReadIcon24(GetIconPath(m_icon), image) || image.Resize(CSize(width, height), 20, FALSE) != 0 ||
        image.GetBits() != 24 || image.GetWidth() != width || image.GetHeight() != height) {
        std::memset(rgb, 64, bytes);
        return 0;
    }
    const size_t row = static_cast<size_t>(width) * 3;
    // Rows are copied one at a time because the image's row length comes from GetRowBytes and may
    // include padding, while the output rows are packed: a width of 5 takes 15 bytes.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgb + row * y, image.GetPixels() + static_cast<size_t>(image.GetRowBytes()) * y, row);
    return 1;
}

// Looks ---------------------------------------------------------------------------------------

int CGraphNode::Draw(CDC* dc, int ox, int oy, int currentId, float z)
{
    if (!dc)
        return 0;
    // Types from 2 upward take the icon look; the rest of this method serves only the lower type
    // numbers.
    if (m_typeId >= 2)
        return DrawWithIcon(dc, ox, oy, currentId, z);
    // The dotted frame is drawn before the pins, so the pins stay on top where the two meet.
    if (currentId == m_id) {
        DrawBox(dc, ox, oy, LightenColor(m_color), LightenColor(m_color2), z);
        DrawDottedFrame(dc, ox, oy, kWhite, z);
    } else {
        DrawBox(dc, ox, oy, m_color, m_color2, z);
    }
    DrawPins(dc, ox, oy, z);
    // The image ends show their picture only when there is room for it.
    if (z > 1.0f && m_preview.IsValid()) {
        const RECT box = GetScreenRect(ox, oy, z);
        const int pw = m_preview.GetWidth();
        const int ph = m_preview.GetHeight();
        const int cx = box.left + (box.right - box.left) / 2;
        // The picture is centred across the box and its middle lies on the box's bottom edge. With
        // a height of 48, zoom 2 and box.bottom 200 it runs from 152 to 248, so half of it hangs
        // below the node.
        const int left = static_cast<int>(cx - (pw / 2) * z);
        const int top = static_cast<int>(box.bottom - ph * z * 0.5);
        const int right = static_cast<int>(pw * z + left);
        const int bottom = static_cast<int>(ph * z + top);
        {
            // The painter lives in its own block so that it is destroyed before the picture is
            // drawn on the same device context.
            WorkspacePainter paint(dc);
            paint.Brush(RGB(48, 48, 48));
            const int grow = ZoomPx(2, z);
            paint.RoundRect(RECT{left - grow, top - grow, right + grow, bottom + grow}, ZoomPx(10, z));
        }
        m_preview.EnableGdiCache();
        m_preview.Draw(dc, left, top, right - left, bottom - top);
        // Parameter 0 switches the percentage tag on and parameter 1 holds the number shown.
        if (static_cast<int>(GetParamValue(0)) != 0) {
            CString text;
            text.Format(u"%d%%", static_cast<int>(GetParamValue(1)));
            // The tag is shifted in node units, before zoom. A picture 48 high hangs 24 units
            // below the box, so the tag moves down 29 and lands at the picture's lower edge.
            DrawTag(dc, text, ox, oy + ph / 2 + 5, RGB(220, 220, 220), RGB(32, 32, 32), z);
        }
    }
    DrawStatus(dc, ox, oy, z);
    return 1;
}

namespace {

enum class Inside { kNothing, kIcon, kPreview };

// Common sequence of the looks: box, inner content, dotted frame, pins, status. The order is the
// stacking order, so status badges end up over everything else. Returns 0 only when there is no
// device context.
int DrawLook(CGraphNode& node, CDC* dc, int ox, int oy, int currentId, float z, bool divider,
             const std::function<void(COLORREF)>& inside)
{
    if (!dc)
        return 0;
    const bool current = currentId == node.m_id;
    const COLORREF fill = current ? CGraphNode::LightenColor(node.m_color) : node.m_color;
    const COLORREF caption = current ? CGraphNode::LightenColor(node.m_color2) : node.m_color2;
    if (divider)
        node.DrawBox(dc, ox, oy, fill, caption, z);
    else
        node.DrawBoxNoDivider(dc, ox, oy, fill, caption, z);
    // An empty function is allowed and leaves the box plain. The fill passed on is the one really
    // used, already lightened for the current node.
    if (inside)
        inside(fill);
    if (current)
        node.DrawDottedFrame(dc, ox, oy, kWhite, z);
    node.DrawPins(dc, ox, oy, z);
    node.DrawStatus(dc, ox, oy, z);
    return 1;
}

int DrawUsualLook(CGraphNode& node, CDC* dc, int ox, int oy, int currentId, float z, Inside inside)
{
    // The lambda captures by reference, which holds because DrawLook calls it before returning and
    // does not keep it.
    return DrawLook(node, dc, ox, oy, currentId, z, true, [&](COLORREF fill) {
        if (inside == Inside::kIcon)
            node.DrawIcon(dc, ox, oy, fill, z);
        else if (inside == Inside::kPreview)
            node.DrawPreview(dc, ox, oy, z);
    });
}

} // namespace

int CGraphNode::DrawWithIcon(CDC* dc, int ox, int oy, int currentId, float z)
{
    return DrawUsualLook(*this, dc, ox, oy, currentId, z, Inside::kIcon);
}

int CGraphNode::DrawStandard(CDC* dc, int ox, int oy, int currentId, float z)
{
    return DrawUsualLook(*this, dc, ox, oy, currentId, z, Inside::kNothing);
}

int CGraphNode::DrawWithPreview(CDC* dc, int ox, int oy, int currentId, float z)
{
    return DrawUsualLook(*this, dc, ox, oy, currentId, z, Inside::kPreview);
}

// The callback runs after the box and caption and before the frame, pins and status, so what it
// paints can be covered by them.
int CGraphNode::DrawBoxedLook(CDC* dc, int ox, int oy, int currentId, float z,
                              const std::function<void(COLORREF fill)>& inside)
{
    return DrawLook(*this, dc, ox, oy, currentId, z, true, inside);
}

// Only the line under the caption is dropped; the caption itself still depends on m_showCaption.
int CGraphNode::DrawUndividedLook(CDC* dc, int ox, int oy, int currentId, float z,
                                  const std::function<void(COLORREF fill)>& inside)
{
    return DrawLook(*this, dc, ox, oy, currentId, z, false, inside);
}

// Blocks ---------------------------------------------------------------------------------------

void CGraphNode::DrawBox(CDC* dc, int ox, int oy, COLORREF fill, COLORREF captionColour, float z)
{
    if (dc)
        DrawBoxShape(*this, dc, ox, oy, fill, captionColour, z, true);
}

void CGraphNode::DrawBoxNoDivider(CDC* dc, int ox, int oy, COLORREF fill, COLORREF captionColour, float z)
{
    if (dc)
        DrawBoxShape(*this, dc, ox, oy, fill, captionColour, z, false);
}

void CGraphNode::DrawIcon(CDC* dc, int ox, int oy, COLORREF tint, float z)
{
    if (!dc)
        return;
    // The icon file is read on the first draw that needs it, not when the node is made.
    LoadIconPicture();
    if (!m_preview.IsValid())
        return;
    const RECT box = GetScreenRect(ox, oy, z);
    // At exactly 1 the icon keeps a wider margin than the 3 units of any other zoom.
    const float inset = z == 1.0f ? 4 * z : 3 * z;
    // Starting 20 units down keeps the icon clear of the divider at 18.
    int top = static_cast<int>(box.top + 20 * z);
    int bottom = static_cast<int>(box.bottom - inset);
    const int boxWidth = box.right - box.left;
    const double aspect = static_cast<double>(m_preview.GetWidth()) / m_preview.GetHeight();
    int width = static_cast<int>((bottom - top) * aspect);
    // The icon fills the height first and shrinks only if it is then too wide. In a 100 by 100 box
    // at zoom 1 the height is 76; a picture twice as wide as high would need 152, so it becomes 96
    // by 48 and is centred again, from 34 to 82 below the box top.
    if (width > boxWidth - inset) {
        width = static_cast<int>(boxWidth - inset);
        const int height = static_cast<int>(width / aspect);
        top += (bottom - top) / 2 - height / 2;
        bottom = top + height;
    }
    // At a small zoom the margins can use up the whole box, leaving nothing to draw.
    if (width <= 0 || bottom <= top)
        return;
    // An unchanged icon at an unchanged size is one block copy from the cache.
    m_preview.EnableGdiCache();
    m_preview.SetDisplayOffset(tint);
    m_preview.DrawWithOffset(dc, box.left + boxWidth / 2 - width / 2, top, width, bottom - top);
}

void CGraphNode::DrawPreview(CDC* dc, int ox, int oy, float z)
{
    if (!dc)
        return;
    LoadIconPicture();
    if (!m_preview.IsValid())
        return;
    const RECT box = GetScreenRect(ox, oy, z);
    // The picture is stretched to this whole area without keeping its proportions, unlike
    // DrawIcon.
    const RECT area{static_cast<LONG>(box.left + 2 * z), static_cast<LONG>(box.top + 20 * z),
                    static_cast<LONG>(box.right - 2 * z), static_cast<LONG>(box.bottom - 2 * z)};
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    m_preview.EnableGdiCache();
    m_preview.Draw(dc, area.left, area.top, area.right - area.left, area.bottom - area.top);
    // The frame comes after the picture because it is drawn just inside the same rectangle and
    // would otherwise be covered.
    CBrush frame(kOutline);
    dc->FrameRect(&area, &frame);
}

namespace {

void DrawPin(WorkspacePainter& paint, POINT p, int ox, int oy, float z)
{
    // The pin position is in node units and marks the centre of a circle six units across. For p.x
    // 10, ox 0 and zoom 2 it spans 14 to 26.
    paint.Dc()->Ellipse(static_cast<int>(p.x * z - 3 * z + ox * z), static_cast<int>(p.y * z - 3 * z + oy * z),
                        static_cast<int>((p.x + 3 + ox) * z), static_cast<int>((p.y + 3 + oy) * z));
}

} // namespace

// The pins in the given outline colour (the bypass look greys them).
static void DrawPinsIn(CGraphNode& node, CDC* dc, int ox, int oy, float z, COLORREF outline)
{
    WorkspacePainter paint(dc);
    paint.Brush(kPinFill);
    paint.Pen(PS_SOLID, ZoomPx(2.5f, z), outline);
    // Side 1 hides an input pin, 2 hides the output pin, and 3 hides both. With two inputs only
    // the second pin is affected; the first is always drawn.
    const bool inputPinsShown = node.m_pinSide != 1 && node.m_pinSide != 3;
    if (node.m_numOutputs > 0 && node.m_pinSide != 2 && node.m_pinSide != 3)
        DrawPin(paint, node.GetOutputPinPos(), ox, oy, z);
    if (node.m_numInputs == 1) {
        if (inputPinsShown)
            DrawPin(paint, node.GetInputPinPos(1), ox, oy, z);
    } else if (node.m_numInputs == 2) {
        DrawPin(paint, node.GetInputPinPos(1), ox, oy, z);
        if (inputPinsShown)
            DrawPin(paint, node.GetInputPinPos(2), ox, oy, z);
    }
}

void CGraphNode::DrawPins(CDC* dc, int ox, int oy, float z)
{
    // Snapshots show the node without its pins.
    if (dc && !m_snapshot)
        DrawPinsIn(*this, dc, ox, oy, z, kOutline);
}

void CGraphNode::DrawBypassed(CDC* dc, int ox, int oy, int currentId, float z)
{
    if (!dc)
        return;
    const RECT box = GetScreenRect(ox, oy, z);
    constexpr COLORREF kGrey = RGB(160, 160, 160);
    {
        WorkspacePainter paint(dc);
        paint.Brush(RGB(192, 192, 192));
        paint.Pen(PS_SOLID, ZoomPx(2.5f, z), kGrey);
        paint.RoundRect(box, ZoomPx(12, z));
        // The line from first input to output needs both ends, so nodes lacking either get none.
        if (m_numInputs > 0 && m_numOutputs > 0) {
            const POINT in = GetInputPinPos(1);
            const POINT out = GetOutputPinPos();
            paint.Line(ViewPx(in.x, ox, z), ViewPx(in.y, oy, z), ViewPx(out.x, ox, z), ViewPx(out.y, oy, z));
        }
        // The font and colour are set outside the caption test because the word "Bypass" below
        // needs them even when the caption is hidden.
        paint.Font(ZoomPx(-12, z), paint::kSystemWeight);
        paint.TextColour(kGrey);
        if (m_showCaption) {
            const int inset = ZoomPx(3, z);
            paint.Text(m_name, RECT{box.left + inset, box.top, box.right - inset, static_cast<LONG>(box.top + 16 * z)},
                       kOneLineCentred | DT_END_ELLIPSIS);
        }
        paint.Text(u"Bypass", RECT{box.left, static_cast<LONG>(box.bottom - 20 * z), box.right, box.bottom},
                   kOneLineCentred | DT_END_ELLIPSIS);
    }
    if (currentId == m_id)
        DrawDottedFrame(dc, ox, oy, kWhite, z);
    // DrawPinsIn does not look at m_snapshot itself, so the test is made here. It also leaves out
    // the status badges, which DrawLook draws even for a snapshot.
    if (!m_snapshot) {
        DrawPinsIn(*this, dc, ox, oy, z, RGB(170, 170, 170));
        DrawStatus(dc, ox, oy, z);
    }
}

void CGraphNode::DrawDottedFrame(CDC* dc, int ox, int oy, COLORREF colour, float z)
{
    if (!dc)
        return;
    RECT box = GetScreenRect(ox, oy, z);
    // The inset is a fixed 3 pixels at any zoom, which puts the frame inside the box outline.
    box.left += 3;
    box.top += 3;
    box.right -= 3;
    box.bottom -= 3;
    WorkspacePainter paint(dc);
    paint.NoBrush();
    // GDI draws dotted pens only at a width of one, so this pen does not grow with the zoom.
    paint.Pen(PS_DOT, 1, colour);
    paint.RoundRect(box, ZoomPx(12, z));
}

void CGraphNode::DrawMonitorPanel(CDC* dc, int ox, int oy, COLORREF colour, float z)
{
    if (!dc)
        return;
    RECT panel = GetScreenRect(ox, oy, z);
    // Truncation makes the inset 0 at any zoom below 1.
    const int inset = static_cast<int>(z);
    panel.left += inset;
    panel.top += inset;
    panel.right -= inset;
    panel.bottom -= inset;
    // Together with the inset the panel starts 20 units down at whole zooms, below the divider at
    // 18: at zoom 2 that is 40 pixels against 36.
    panel.top = static_cast<int>(panel.top + 19 * z);
    WorkspacePainter paint(dc);
    paint.Brush(colour);
    paint.NoPen();
    paint.RoundRect(panel, ZoomPx(10, z));
    // A thick line over the panel's top squares its upper corners off.
    paint.Pen(PS_SOLID, ZoomPx(3, z), colour);
    // The line is three units thick, so its centre lies 1.5 units down to keep its upper edge
    // level with the panel.
    const int y = static_cast<int>(panel.top + 1.5f * z);
    paint.Line(panel.left, y, panel.right - 1, y);
}

// The tag follows the box given by ox and oy, so a caller moves it by changing those, as Draw does
// for its percentage.
void CGraphNode::DrawTag(CDC* dc, const CString& text, int ox, int oy, COLORREF fill, COLORREF textColour, float z)
{
    DrawTagAt(dc, text, GetScreenRect(ox, oy, z), fill, textColour, z);
}

// Takes a box already in screen pixels; the offset and zoom must not be applied to it again.
void CGraphNode::DrawTagAt(CDC* dc, const CString& text, const RECT& box, COLORREF fill, COLORREF textColour, float z)
{
    if (!dc)
        return;
    WorkspacePainter paint(dc);
    // The font has to be selected before the text is measured, since the tag's width depends on
    // it.
    paint.Font(ZoomPx(-11, z), paint::kNormal);
    // Text 30 pixels wide at zoom 1 gives a half of 20 and a tag 40 wide, five pixels of room on
    // each side.
    const int half = static_cast<int>(paint.MeasureWidth(text) / 2 + 5 * z);
    RECT tag;
    tag.left = box.left + (box.right - box.left) / 2 - half;
    tag.right = tag.left + 2 * half;
    // The tag starts 10 units above the bottom edge and is 16 high, so it hangs 6 units below the
    // box.
    tag.top = static_cast<int>(box.bottom - 10 * z);
    tag.bottom = static_cast<int>(tag.top + 16 * z);
    paint.Brush(fill);
    paint.Pen(PS_SOLID, static_cast<int>(z), kOutline);
    paint.RoundRect(tag, ZoomPx(12, z));
    paint.TextColour(textColour);
    paint.Text(text, tag, kOneLineCentred);
}

void CGraphNode::DrawErrorTag(CDC* dc, const CString& text, int ox, int oy, float z)
{
    if (!dc)
        return;
    const RECT box = GetScreenRect(ox, oy, z);
    WorkspacePainter paint(dc);
    paint.Font(ZoomPx(-11, z), paint::kBold);
    const int width = paint.MeasureWidth(text);
    RECT tag;
    // This tag is centred near the box's left edge, not its middle. With box.left 100, text 40
    // wide and zoom 1 it runs from 76 to 121.
    tag.left = static_cast<int>(box.left - (width / 2 + 4 * z));
    tag.right = static_cast<int>(width + tag.left + 5 * z);
    tag.top = static_cast<int>(box.bottom - 10 * z);
    tag.bottom = static_cast<int>(tag.top + 16 * z);
    paint.Brush(RGB(255, 0, 0));
    paint.Pen(PS_SOLID, static_cast<int>(z), kOutline);
    paint.RoundRect(tag, ZoomPx(12, z));
    paint.TextColour(kWhite);
    paint.Text(text, tag, kOneLineCentred);
}

void CGraphNode::DrawCenteredText(CDC* dc, const CString& text, int ox, int oy, COLORREF colour, float z)
{
    if (!dc)
        return;
    const RECT box = GetScreenRect(ox, oy, z);
    WorkspacePainter paint(dc);
    paint.Font(ZoomPx(-12, z), paint::kSystemWeight);
    paint.TextColour(colour);
    // The text is centred in the area from 14 units below the top down to the bottom edge, and is
    // cut with an ellipsis when too long.
    paint.Text(text, RECT{box.left, static_cast<LONG>(box.top + 14 * z), box.right, box.bottom},
               kOneLineCentred | DT_END_ELLIPSIS);
}

} // namespace torvane
