// The parameter panel's painting: every row by its kind into an off-screen
// picture at the window's device pixel ratio, then one copy to the window.

#include "controls/MultiControlPaint.h"

#include "controls/BlackXYSlider.h"
#include "platform/framework/Paths.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/uikit/KitStyleParts.h"

#include <algorithm>
#include <cmath>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

// Paints the whole parameter panel in one pass. A paint message leads to PaintPanel, which makes a
// canvas for that paint, has a painter fill it and copies it to the window. The painter clears the
// ground, lays out the rows and draws each by its kind, in a classic or a flat look. Shapes write
// straight into the canvas pixels and text goes through a DC on the same pixels, so the order of
// calls decides what lies on top. Layout, scroll offset and colour pads stay in the panel between
// paints.
constexpr COLORREF kText = 0x000000;
constexpr COLORREF kDisabled = 0xB4A7A2;
constexpr COLORREF kFieldFill = 0xDACFCB;
constexpr COLORREF kFieldFrame = 0x404040;
// A COLORREF keeps red in its lowest byte, so these literals read blue, green, red: 0xE99856 is
// red 0x56, green 0x98, blue 0xE9, a clear blue.
constexpr COLORREF kDropFill = 0xE99856;
constexpr COLORREF kInfoText = 0x202020;
// The On pair shades marks that are set, the Off pair those that are not. Each pair runs from the
// top colour to the bottom one through GradientV.
constexpr COLORREF kOnTop = 0xF3CAA9, kOnBottom = 0xB77944;
constexpr COLORREF kOffTop = 0xBFB6B3, kOffBottom = 0x948884;

CString FileNameOf(const CString& path) { return VsNameOf(path); }

} // namespace

// Mixes each channel by itself, with t = 0 giving a and t = 1 giving b. The caller keeps t within
// 0 to 1, as nothing here limits it.
COLORREF MultiBlend(COLORREF a, COLORREF b, double t)
{
    // Adding 0.5 before the cast rounds to the nearest whole value, since the cast alone would cut
    // off the fraction. From 179 to 132 at t = 0.5 the sum is 155.5 + 0.5, which gives 156.
    auto mix = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// Empty parts are kept, so a part's index keeps its meaning for the callers: "A||B" gives "A", ""
// and "B". An empty label gives one empty part, so the result is never empty.
std::vector<CString> SplitBars(const CString& label)
{
    std::vector<CString> parts;
    int start = 0;
    // The loop runs one step past the last character so that the final part, which has no bar
    // after it, is stored too. The length test comes first in the condition and keeps label[i]
    // from being read at that step.
    for (int i = 0; i <= label.GetLength(); ++i) {
        if (i == label.GetLength() || label[i] == u'|') {
            parts.push_back(label.Mid(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The canvas --------------------------------------------------------------------------------------------

CMultiCanvas::CMultiCanvas(int width, int height, int ratio)
    : m_w(std::max(1, width)), m_h(std::max(1, height)), m_ratio(std::max(1, std::min(8, ratio)))
{
    m_dw = m_w * m_ratio;
    m_dh = m_h * m_ratio;
    // Four bytes for each device pixel: a 300 x 200 panel at ratio 2 has 600 x 400 pixels and
    // takes 960000 bytes. The factors are widened to size_t first so that the product is not
    // formed in int.
    m_pixels = VsPixelBuffer(static_cast<size_t>(m_dw) * static_cast<size_t>(m_dh) * 4, true);
    // The DC draws into the buffer that the shape methods write to, with m_dw * 4 bytes from one
    // row to the next. Without a buffer no DC is attached.
    if (m_pixels)
        m_dc.Attach(VsCreateDCOnPixels(m_pixels.Data(), static_cast<std::ptrdiff_t>(m_dw) * 4, m_dw, m_dh, m_ratio));
}

CMultiCanvas::~CMultiCanvas() = default;

// Turns panel units into device pixels and cuts them to the canvas, so callers can index rows
// without further checks. At ratio 2 on a 300 wide canvas, left -5 and right 310 become 0 and 600.
// The right and bottom edges are exclusive.
void CMultiCanvas::DeviceBox(const CRect& r, int& x0, int& y0, int& x1, int& y1) const
{
    x0 = std::max(0, std::min(m_dw, r.left * m_ratio));
    x1 = std::max(0, std::min(m_dw, r.right * m_ratio));
    y0 = std::max(0, std::min(m_dh, r.top * m_ratio));
    y1 = std::max(0, std::min(m_dh, r.bottom * m_ratio));
}

// Takes device pixels, unlike Fill and Frame, which take panel units. Points outside the canvas
// are dropped, so a shape may run over the edge.
void CMultiCanvas::Put(int dx, int dy, COLORREF c)
{
    if (dx >= 0 && dy >= 0 && dx < m_dw && dy < m_dh)
        Row(dy)[dx] = Word(c);
}

void CMultiCanvas::Fill(const CRect& r, COLORREF c)
{
    int x0, y0, x1, y1;
    DeviceBox(r, x0, y0, x1, y1);
    const uint32_t w = Word(c);
    for (int y = y0; y < y1; ++y)
        std::fill(Row(y) + x0, Row(y) + x1, w);
}

void CMultiCanvas::Frame(const CRect& r, COLORREF c)
{
    if (r.IsRectEmpty())
        return;
    HLine(r.left, r.right, r.top, c);
    // Right and bottom are exclusive, so the last line inside the box is at bottom - 1, and the
    // last column at right - 1.
    HLine(r.left, r.right, r.bottom - 1, c);
    VLine(r.left, r.top, r.bottom, c);
    VLine(r.right - 1, r.top, r.bottom, c);
}

void CMultiCanvas::GradientV(const CRect& r, COLORREF top, COLORREF bottom)
{
    int x0, y0, x1, y1;
    DeviceBox(r, x0, y0, x1, y1);
    // The full height before clipping. Shades are measured from the true top of the box, so a row
    // scrolled partly out of view keeps its colours instead of squeezing the whole gradient into
    // the part that shows.
    const int rows = r.Height() * m_ratio;
    for (int y = y0; y < y1; ++y) {
        // Dividing by rows - 1 lets the last row reach the bottom colour exactly: 12 units at
        // ratio 2 make 24 rows, and row 23 has t = 1. A single row takes the top colour and avoids
        // a division by zero.
        const double t = rows > 1 ? static_cast<double>(y - r.top * m_ratio) / (rows - 1) : 0;
        const uint32_t w = Word(MultiBlend(top, bottom, t));
        std::fill(Row(y) + x0, Row(y) + x1, w);
    }
}

// The centre and diameter are in panel units and may be fractions; they are scaled before any
// rounding, so the edge is as fine as the device allows.
void CMultiCanvas::Disc(double cx, double cy, double diameter, COLORREF c)
{
    // Row spans from the circle equation, in device pixels.
    const double k = m_ratio;
    const double radius = diameter * k / 2;
    const double ccx = cx * k, ccy = cy * k;
    const uint32_t w = Word(c);
    const int y0 = static_cast<int>(std::floor(ccy - radius));
    const int y1 = static_cast<int>(std::ceil(ccy + radius));
    for (int y = std::max(0, y0); y < std::min(m_dh, y1); ++y) {
        // Each row is measured at its pixel centre, hence the 0.5. With radius 5 around 5 at ratio
        // 1, row 0 has dy = -4.5 and half about 2.18, so the pixels 3 to 6 are filled.
        const double dy = y + 0.5 - ccy;
        const double span = radius * radius - dy * dy;
        // The row range was rounded outwards, so an outer row can miss the circle; it is skipped
        // before the square root is taken of a negative number.
        if (span < 0)
            continue;
        const double half = std::sqrt(span);
        const int a = std::max(0, static_cast<int>(std::lround(ccx - half)));
        const int b = std::min(m_dw, static_cast<int>(std::lround(ccx + half)));
        if (a < b)
            std::fill(Row(y) + a, Row(y) + b, w);
    }
}

// Colours the pixels whose centres lie within half the width of the segment. The order of the ends
// does not matter. The cost grows with the area of the box around the line, which suits the short
// strokes of check marks and arrows.
void CMultiCanvas::Line(double x0, double y0, double x1, double y1, double width, COLORREF c)
{
    const double k = m_ratio;
    const double ax = x0 * k, ay = y0 * k, bx = x1 * k, by = y1 * k;
    const double half = width * k / 2;
    // The box is widened by half the stroke and rounded outwards, then cut to the canvas, so no
    // pixel of the stroke is missed and none outside is written.
    const int left = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - half)));
    const int right = std::min(m_dw, static_cast<int>(std::ceil(std::max(ax, bx) + half)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - half)));
    const int bottom = std::min(m_dh, static_cast<int>(std::ceil(std::max(ay, by) + half)));
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    const uint32_t w = Word(c);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const double px = x + 0.5 - ax, py = y + 0.5 - ay;
            // t is the place on the segment nearest to the pixel, 0 at the first end and 1 at the
            // second. Limiting it to that range gives round ends, and a segment of no length
            // becomes a dot.
            const double t = len2 > 0 ? std::max(0.0, std::min(1.0, (px * dx + py * dy) / len2)) : 0;
            const double ex = px - t * dx, ey = py - t * dy;
            // Comparing squares spares a square root for every pixel.
            if (ex * ex + ey * ey <= half * half)
                Row(y)[x] = w;
        }
    }
}

// The size is given in panel units, not in device pixels. Nothing is copied without a target or
// when the canvas is not usable.
void CMultiCanvas::CopyTo(CDC* target)
{
    if (target && Ok())
        target->BitBlt(0, 0, m_w, m_h, &m_dc, 0, 0, SRCCOPY);
}

// The panel -------------------------------------------------------------------------------------------------

void CMultiControl::FillDisc(CDC* dc, int diameter, int cx, int cy, COLORREF colour)
{
    if (!dc || diameter <= 0)
        return;
    // Row spans from the circle equation, one pixel at a time.
    const double radius = diameter / 2.0;
    // The halving is whole-number division: a diameter of 5 covers the rows cy - 2 to cy + 2,
    // evenly around cy, while an even one reaches one row further above cy than below.
    const int top = cy - diameter / 2;
    for (int row = 0; row < diameter; ++row) {
        const double dy = row + 0.5 - radius;
        const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        const int a = static_cast<int>(std::lround(radius - half));
        const int b = static_cast<int>(std::lround(radius + half));
        for (int x = a; x < b; ++x)
            dc->SetPixelV(cx - diameter / 2 + x, top + row, colour);
    }
}

void CMultiControl::PaintPanel(CDC* dc, int width, int height)
{
    if (!dc || width <= 0 || height <= 0)
        return;
    // The canvas takes its ratio from the DC that will receive it, so the picture is built at the
    // resolution of its target.
    CMultiCanvas canvas(width, height, VsGetDCScale(dc->GetSafeHdc()));
    // Without a buffer there is nothing to draw on; the target is left as it was.
    if (!canvas.Ok())
        return;
    // The painter keeps a reference to the canvas, so the canvas must outlive it. Both last for
    // this one paint; what must survive is stored in the panel.
    CMultiPainter painter(*this, canvas, width, height);
    painter.PaintAll();
    canvas.CopyTo(dc);
}

// Reports the ground as erased without touching it. PaintAll fills the whole area anyway, and a
// separate erase would show as a flicker before the copy.
BOOL CMultiControl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CMultiControl::OnPaint()
{
    // The paint DC is made before anything can return early, because it is what validates the
    // window's dirty area. Without it Windows would keep sending paint messages.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    PaintPanel(&paint, client.Width(), client.Height());
}

namespace {

// Text on the panel's own ground is designed dark for a light ground. A dark
// ground (an owner's choice of the desktop's face on a dark palette) turns
// the designed inks over towards white, so labels stay readable.
CDesktopShade GroundShade(COLORREF ground)
{
    // A plain average of the channels, not weighted for the eye: pure blue gives 85 and counts as
    // dark. From 128 upwards the ground counts as light.
    const int brightness = (GetRValue(ground) + GetGValue(ground) + GetBValue(ground)) / 3;
    return CDesktopShade(ground, brightness < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0));
}

}  // namespace

// m_ink is built with m_ground, and members are set up in the order the class declares them, not
// in the order written here. m_ground must therefore stay declared before m_ink.
CMultiPainter::CMultiPainter(CMultiControl& panel, CMultiCanvas& canvas, int width, int height)
    : m(panel), cv(canvas), dc(canvas.Dc()), W(width), H(height), m_ground(GroundShade(panel.m_crBackground)),
      m_flat(MultiFlatLook()), m_ink(MultiFlatInks(panel.m_crBackground, m_ground(0x000000)))
{
}

// For text that stands on a field's own fill. Labels on the panel's ground go through OnGround
// instead, because that ground can be dark.
COLORREF CMultiPainter::FieldText(bool enabled) const
{
    if (m_flat)
        return enabled ? m_ink.fieldText : m_ink.muted;
    return enabled ? kText : kDisabled;
}

COLORREF CMultiPainter::FieldFrame(bool enabled) const
{
    if (m_flat)
        return enabled ? m_ink.line : m_ink.faint;
    return enabled ? kFieldFrame : kDisabled;
}

COLORREF CMultiPainter::OnGround(COLORREF designed) const
{
    return m_ground(designed);
}

// DT_NOPREFIX draws an ampersand in a label as it is instead of underlining the next letter. The
// rectangle is a copy because DrawText takes a pointer to it. The text colour stays set in the DC
// afterwards.
void CMultiPainter::Text(const CString& text, CRect r, UINT format, COLORREF colour)
{
    dc.SetTextColor(colour);
    dc.DrawText(text, &r, format | DT_NOPREFIX);
}

void CMultiPainter::PaintAll()
{
    cv.Fill(CRect(0, 0, W, H), m.m_crBackground);
    CFont font;
    font.CreateFont(-11, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, u"Arial");
    // The font has to be selected before the layout, since the measuring below uses the DC's
    // current font to find the height of wrapped text.
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);

    // The offset stays within what the previous paint allowed.
    m.m_nScrollOffset = std::max(m.m_layout.lowestOffset, std::min(0, m.m_nScrollOffset));
    // DT_CALCRECT draws nothing and only stretches the rectangle to the text's height at the given
    // width. The flags must agree with how Text draws wrapped labels, or rows would be too short
    // or too tall.
    auto measure = [this](const CString& text, int width) {
        CRect r(0, 0, width, 0);
        dc.DrawText(text, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return r.Height();
    };
    CMultiLayout layout = m.Layout(W, H, m.m_nScrollOffset, measure);
    // Items removed since: the offset comes back into range at once.
    if (m.m_nScrollOffset < layout.lowestOffset) {
        m.m_nScrollOffset = layout.lowestOffset;
        layout = m.Layout(W, H, m.m_nScrollOffset, measure);
    }
    // Stored before the rows are drawn, because the loop and the hovered tag below read it from
    // the panel. The next paint takes its scroll limit from it.
    m.m_layout = layout;
    m.m_bPainted = true;

    // Limits the loop to kItems, even if the panel's count is larger.
    const int count = std::min(m.m_nCount, CMultiControl::kItems);
    for (int i = 0; i < count; ++i) {
        CMultiLayout::Row& row = m.m_layout.rows[i];
        if (!row.shown)
            continue;
        const bool enabled = m.IsItemEnabled(i) != FALSE;
        // A copy, so narrowing it for a tag leaves the stored row as the layout made it.
        CRect r = row.rect;
#ifndef TORVANE_BUILD
        if (m.m_items[i].tag >= 2)
            r.right -= row.margin;
#endif
        // The kind that is shown decides the painter, and several kinds share one. Kind 19 draws
        // no body and an unknown kind is passed over, yet both still reach the Tag call after the
        // switch.
        switch (m.ShownKind(i)) {
        case 0:
        case 11:
        case 13:
        case 14: Slider(i, row); break;
        case 1:
        case 6:
        case 18: CheckBox(i, r, enabled); break;
        case 25: {
            // The label holds the off caption first and the on caption second. With only one part
            // the switch has no caption while it is on.
            const std::vector<CString> parts = SplitBars(m.m_items[i].label);
            const bool on = m.m_items[i].value == m.m_items[i].maximum;
            Switch(CRect(0, row.y - 3, 24, row.y + 9), on, enabled);
            const CString caption = parts.size() > (on ? 1u : 0u) ? parts[on ? 1 : 0] : CString();
            Text(caption, CRect(30, r.top + 1, r.right - 5, r.bottom), DT_SINGLELINE | DT_LEFT | DT_TOP,
                 OnGround(enabled ? kText : kDisabled));
            break;
        }
        case 26: SwitchRow(i, r, enabled); break;
        case 27: PairAndCheck(i, r, enabled); break;
        case 19: break;
        case 12: ButtonRow(i, r, enabled); break;
        case 2: PushButton(i, r, enabled); break;
        case 10: InfoText(i, r); break;
        case 15: XYPad(i, r, enabled); break;
        case 20:
        case 21: ColourPad(i, r, enabled); break;
        case 22: XYText(i, r, enabled); break;
        case 3: RadioList(i, r, enabled); break;
        case 24: Segments(i, r, enabled); break;
        case 4: ColourItem(i, r, enabled); break;
        case 5:
            // Only an extra of 1 gives the file box a reddish fill in the classic look;
            // CLR_INVALID leaves the ground showing.
            FileItem(i, r, enabled, r.top, m.m_items[i].extra == 1 ? 0x9997D4 : CLR_INVALID);
            break;
        case 23: TextureItem(i, r, enabled); break;
        case 8: DropList(i, r, enabled); break;
        case 9: FontItem(i, r, enabled); break;
        case 7: TextField(i, r, row.y, enabled); break;
        case 16: IntegerField(i, r, row.y, enabled); break;
        case 17: MultiLineText(i, r, enabled); break;
        default: break;
        }
        Tag(i, row, enabled);
    }
#ifndef TORVANE_BUILD
    // Drawn after the loop so that no later row can cover it. The index is checked again here
    // because the hovered row may have gone or scrolled out of view since it was noted.
    if (m.m_bOnTag && m.m_nHovered >= 0 && m.m_nHovered < count && m.m_layout.rows[m.m_nHovered].shown)
        TagName(m.m_nHovered, m.m_layout.rows[m.m_nHovered]);
#endif
    ScrollBar();
    LinkBracket();
    // The old font goes back before the local font is destroyed at the end of the method; a font
    // still selected in a DC must not be deleted.
    dc.SelectObject(oldFont);
}

// Rows -------------------------------------------------------------------------------------------------------

void CMultiPainter::Slider(int i, const CMultiLayout::Row& row)
{
    const CMultiItem& item = m.m_items[i];
    const bool enabled = m.IsItemEnabled(i) != FALSE;
    const int right = W - row.margin;
    const int Y = row.y;
    // The label's band is placed around the row's Y and runs up to the margin, not within
    // row.rect, which is handed on to the track.
    Text(item.label, CRect(0, Y - 10, right, Y + 10), DT_SINGLELINE | DT_LEFT | DT_TOP, OnGround(enabled ? kText : kDisabled));
    ValueText(i, Y, right, Y - 10 < 0);
    Track(i, row.rect, enabled);
}

// The offsets are made for a 12 x 12 box. Both strokes share the point (5, 8.5), where their round
// ends close the joint.
void CMultiPainter::CheckMark(const CRect& box, COLORREF c)
{
    const double x = box.left, y = box.top;
    cv.Line(x + 2.5, y + 6, x + 5, y + 8.5, 1.6, c);
    cv.Line(x + 5, y + 8.5, x + 9.5, y + 3, 1.6, c);
}

void CMultiPainter::CheckBoxMark(const CRect& box, bool on, bool enabled)
{
    if (m_flat) {
        FlatBox(box, on, enabled);
        return;
    }
    // A disabled box gets no fill, so the panel's ground shows through. The frame follows the
    // gradient because the gradient covers the border pixels too.
    if (enabled)
        cv.GradientV(box, on ? kOnTop : kOffTop, on ? kOnBottom : kOffBottom);
    cv.Frame(box, MarkColour(enabled));
    if (on)
        CheckMark(box, MarkColour(enabled));
}

void CMultiPainter::CheckBox(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    // On means exactly the maximum; a value in between is shown as off. Kind 25 uses the same
    // test.
    const bool on = item.value == item.maximum;
    CheckBoxMark(CRect(0, r.top + 2, 12, r.top + 14), on, enabled);
    Text(item.label, CRect(24, r.top + 1, r.right - 5, r.bottom), DT_SINGLELINE | DT_LEFT | DT_TOP,
         OnGround(enabled ? kText : kDisabled));
}

void CMultiPainter::Switch(const CRect& box, bool on, bool enabled)
{
    if (m_flat) {
        FlatSwitch(box, on, enabled);
        return;
    }
    if (enabled) {
        cv.Fill(box, on ? 0xF7D4B8 : 0xCFCDCC);
        // The knob takes one half of the box, the right one when on. In a 24 wide box that is 12
        // units, framed first and then shaded one unit further in.
        const int half = box.Width() / 2;
        CRect knob = on ? CRect(box.left + half, box.top, box.right, box.bottom)
                        : CRect(box.left, box.top, box.left + half, box.bottom);
        cv.Frame(knob, 0x000000);
        knob.DeflateRect(1, 1);
        cv.GradientV(knob, on ? kOnTop : kOffTop, on ? kOnBottom : kOffBottom);
    }
    cv.Frame(box, MarkColour(enabled));
}

void CMultiPainter::SwitchRow(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    // Each switch stands for one bit, so a maximum of 3 asks for (3 + 1) / 2 = 2 switches. At
    // least one is kept, because the width is divided by n.
    const int n = std::max(1, MultiCount((item.maximum + 1) / 2, 16));
    const int cell = std::max(r.Width() / n, 1);
    const std::vector<CString> parts = SplitBars(item.label);
    const int bits = MultiInt(item.value);
    for (int k = 0; k < n; ++k) {
        const int left = r.left + k * cell;
        const bool on = (bits >> k) & 1;
        Switch(CRect(left, r.top + 2, left + 24, r.top + 14), on, enabled);
        // Captions come in pairs, off then on, for each switch. With value 2, switch 0 is off and
        // takes part 0, while switch 1 is on and takes part 3.
        const size_t part = static_cast<size_t>(2 * k + (on ? 1 : 0));
        Text(part < parts.size() ? parts[part] : CString(), CRect(left + 30, r.top + 1, left + cell - 2, r.bottom),
             DT_SINGLELINE | DT_LEFT | DT_TOP, OnGround(enabled ? kText : kDisabled));
    }
}

void CMultiPainter::PairAndCheck(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    const int cell = std::max(r.Width() / 3, 1);
    const std::vector<CString> parts = SplitBars(item.label);
    const int bits = MultiInt(item.value);
    for (int k = 0; k < 3; ++k) {
        const int left = r.left + k * cell;
        const CRect box(left, r.top + 2, left + 12, r.top + 14);
        if (k < 2) {
            // Bit 0 picks one of the two radio marks: clear chooses the first, set the second. Bit
            // 1 is the check box, so value 3 shows the second mark chosen and the box checked.
            RadioMark(box, ((bits & 1) != 0) == (k == 1), enabled);
        } else {
            CheckBoxMark(box, (bits & 2) != 0, enabled);
        }
        Text(static_cast<size_t>(k) < parts.size() ? parts[static_cast<size_t>(k)] : CString(),
             CRect(left + 16, r.top + 1, left + cell - 2, r.bottom), DT_SINGLELINE | DT_LEFT | DT_TOP,
             OnGround(enabled ? kText : kDisabled));
    }
}

// The caption's last character can choose the colour and is then cut off: "Delete*" is drawn red
// as "Delete". Only one such character is removed. The flat look is told just whether there was
// one, not which colour it asks for.
void CMultiPainter::ButtonBox(const CRect& r, CString caption, bool pressed, bool enabled)
{
    int scheme = 0;  // 0 plain, 1 red, 2 blue
    if (!caption.IsEmpty()) {
        const char16_t last = caption[caption.GetLength() - 1];
        if (last == u'*')
            scheme = 1;
        else if (last == u'~' || last == u'&')
            scheme = 2;
        if (scheme)
            caption = caption.Left(caption.GetLength() - 1);
    }
    if (m_flat) {
        FlatButtonBox(r, caption, pressed, scheme != 0, enabled);
        return;
    }
    struct Look {
        COLORREF top, bottom, inner;
    };
    static const Look kEnabled[3] = {{0xD5CFCD, 0x8B817D, 0xB0A39F}, {0xB6B5E7, 0x7673BD, 0x8C8FE7},
                                     {0xEFD8C0, 0xB08C62, 0xE6BC8C}};
    // The plain pressed look has no inner line, marked by CLR_INVALID, and takes the colours of
    // the blue button at rest.
    static const Look kPressed[3] = {{0xEFD8C0, 0xB08C62, CLR_INVALID}, {0xA5A9DE, 0x5952BD, 0x6B6DEF},
                                     {0xE0CDAE, 0xB77844, 0xECA56A}};
    // Disabled is tested first, so a disabled button never looks pressed or coloured.
    const Look look = !enabled ? Look{0xA79B97, 0x82746F, 0x948580} : pressed ? kPressed[scheme] : kEnabled[scheme];
    cv.GradientV(r, look.top, look.bottom);
    cv.Frame(r, enabled ? 0x201F1E : 0x4C433F);
    if (look.inner != CLR_INVALID) {
        CRect inner = r;
        inner.DeflateRect(1, 1);
        cv.Frame(inner, look.inner);
    }
    Text(caption, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, enabled ? kText : 0xAAA09C);
}

void CMultiPainter::ButtonRow(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    const int n = std::max(1, MultiCount(item.maximum, 256));
    const int width = r.Width() / n;
    const std::vector<CString> parts = SplitBars(item.label);
    for (int j = 0; j < n; ++j) {
        // Whole-number widths leave any remainder at the right. For 100 units and 3 buttons each
        // gets 33, and after the gap of 3 the boxes run 0 to 30, 33 to 63 and 66 to 96.
        CRect box(r.left + j * width, r.top, r.left + (j + 1) * width, r.bottom);
        if (n >= 2)
            box.right -= 3;
        // The value counts buttons from 1. It marks a button as pressed only while this row is the
        // panel's current item, so a value left from earlier does not show.
        const bool pressed = m.m_nCurrentItem == i && item.value == j + 1;
        ButtonBox(box, static_cast<size_t>(j) < parts.size() ? parts[static_cast<size_t>(j)] : CString(), pressed,
                  enabled);
    }
}

void CMultiPainter::PushButton(int i, const CRect& r, bool enabled)
{
    if (m_flat) {
        FlatPushButton(i, r, enabled);
        return;
    }
    const CMultiItem& item = m.m_items[i];
    COLORREF fill = m.m_crButtonFace, text = m.m_crButtonText;
    // Disabled comes before the value, so its grey hides the red of value 2 and the blue of value
    // 1.
    if (!enabled) {
        fill = 0xB4A7A2;
        text = 0x968984;
    } else if (item.value == 2) {
        fill = 0x4F67D3;
        text = 0xFAFAFA;
    } else if (item.value == 1) {
        fill = 0xDF9856;
        text = 0xFAFAFA;
    }
    cv.Fill(r, fill);
    Text(item.label, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, text);
}

void CMultiPainter::InfoText(int i, const CRect& r)
{
    CString text = m.m_items[i].label;
    // Here a bar is a line break, not a border between parts. The change is made on a copy of the
    // label.
    text.Replace(u"|", u"\n");
    Text(text, r, DT_WORDBREAK | DT_LEFT | DT_TOP, OnGround(kInfoText));
}

void CMultiPainter::XYText(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    CString caption;
    // The two coordinates are in value and extra, as in "Pos: 0.50, 1.25". The cast is needed
    // because Format takes variable arguments and %s expects a plain pointer. A finite extra ends
    // the caption in a digit, so ButtonBox finds no colour mark in it.
    caption.Format(u"%s: %.2f, %.2f", static_cast<LPCTSTR>(item.label), item.value, item.extra);
    ButtonBox(r, caption, m.m_nCurrentItem == i, enabled);
}

void CMultiPainter::RadioMark(const CRect& cell, bool chosen, bool enabled)
{
    if (m_flat) {
        FlatRadioMark(cell, chosen, enabled);
        return;
    }
    const int x = cell.left + 1, y = cell.top + 1;  // the 10 x 10 mark
    const COLORREF mark = MarkColour(enabled);
    if (enabled)
        cv.GradientV(CRect(x + 1, y + 1, x + 9, y + 9), chosen ? kOnTop : kOffTop, chosen ? kOnBottom : kOffBottom);
    // The four lines stop one unit short of the corners, which makes the square look round. The
    // gradient stays inside them.
    cv.HLine(x + 1, x + 9, y, mark);
    cv.HLine(x + 1, x + 9, y + 9, mark);
    cv.VLine(x, y + 1, y + 9, mark);
    cv.VLine(x + 9, y + 1, y + 9, mark);
    if (chosen) {
        // The dot has rows 2, 4, 4 and 2 units wide, a 4 x 4 block without its corners, centred in
        // the mark.
        cv.Fill(CRect(x + 4, y + 3, x + 6, y + 4), mark);
        cv.Fill(CRect(x + 3, y + 4, x + 7, y + 6), mark);
        cv.Fill(CRect(x + 4, y + 6, x + 6, y + 7), mark);
    }
}

void CMultiPainter::RadioList(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    const std::vector<CString> parts = SplitBars(item.label);
    const int entries = MultiCount(item.maximum + 1, 256);
    // An extra of 10 turns the radio marks into a framed list with a filled row for the choice.
    // The 17 unit spacing is the same in both forms.
    const bool list = item.extra == 10;
    for (int k = 0; k < entries; ++k) {
        const CRect entry(r.left, r.top + 17 * k, r.right, r.top + 17 * (k + 1));
        const bool chosen = MultiInt(item.value) == k;
        const CString caption = static_cast<size_t>(k) < parts.size() ? parts[static_cast<size_t>(k)] : CString();
        if (list) {
            const COLORREF chosenFill = m_flat ? m_ink.accent : 0xB27B4B;
            const COLORREF chosenText = m_flat ? m_ink.accentText : 0xFFFFFF;
            cv.Fill(entry, chosen ? chosenFill : m_flat ? m_ink.field : 0xE6D9D4);
            CRect text = entry;
            text.left += 5;
            // A disabled list still fills the chosen row, but its text takes the disabled colour.
            Text(caption, text, DT_SINGLELINE | DT_LEFT | DT_VCENTER,
                 chosen && enabled ? chosenText : FieldText(enabled));
        } else {
            RadioMark(CRect(0, entry.top + 2, 12, entry.top + 14), chosen, enabled);
            Text(caption, CRect(24, entry.top, entry.right, entry.bottom), DT_SINGLELINE | DT_LEFT | DT_TOP,
                 OnGround(enabled ? kText : kDisabled));
        }
    }
    // The frame comes last, or the row fills would cover it.
    if (list)
        cv.Frame(r, m_flat ? m_ink.line : 0x5A5A5A);
}

void CMultiPainter::Segments(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    const std::vector<CString> parts = SplitBars(item.label);
    const int n = std::max(1, MultiCount(item.maximum + 1, 256));
    // The loop reads the edge after each segment too, so n segments need n + 1 edges.
    const std::vector<int> edges = MultiSegmentEdges(item.label, n, r.left, r.right);
    for (int k = 0; k < n; ++k) {
        const int left = edges[static_cast<size_t>(k)];
        RadioMark(CRect(left, r.top + 2, left + 12, r.top + 14), MultiInt(item.value) == k, enabled);
        Text(static_cast<size_t>(k) < parts.size() ? parts[static_cast<size_t>(k)] : CString(),
             CRect(left + 14, r.top, edges[static_cast<size_t>(k) + 1], r.bottom), DT_SINGLELINE | DT_LEFT | DT_TOP,
             OnGround(enabled ? kText : kDisabled));
    }
}

void CMultiPainter::ColourItem(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    const int h = r.Height();
    // The label is measured in the font now selected, so the swatch can be placed by the text's
    // real width.
    const MultiSwatch swatch = MultiColourSwatch(r, int(dc.GetTextExtent(item.label).cx), h);
    Text(item.label, CRect(0, r.top, swatch.labelRight, r.bottom),
         DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS, OnGround(enabled ? kText : kDisabled));
    // The colour is stored in the value as a number; the mask leaves only its three colour bytes.
    const COLORREF colour = enabled ? static_cast<COLORREF>(item.value) & 0xFFFFFF : m_flat ? m_ink.faint : kDisabled;
    const int left = swatch.left, right = swatch.right;
    cv.Fill(CRect(left, r.top, right, r.bottom), colour);
    // Discs at both ends round the bar into a pill. The swatch's left and right are their centres,
    // so the shape reaches half the height beyond each: 7 units for a row of 14.
    cv.Disc(left, r.top + h / 2.0, h, colour);
    cv.Disc(right, r.top + h / 2.0, h, colour);
}

void CMultiPainter::DotsButton(const CRect& r, bool pressed, bool enabled, COLORREF pressedFill)
{
    if (m_flat) {
        FlatButtonBox(r, u"...", pressed, false, enabled);
        return;
    }
    cv.Fill(r, pressed && pressedFill != CLR_INVALID ? pressedFill : 0x968984);
    const COLORREF light = 0x969696, dark = 0x202020;
    // Light above and dark below makes the button look raised; swapping the two when pressed makes
    // it look sunk. The bottom and right lines are drawn later and so own the corners they share.
    const COLORREF tl = pressed ? dark : light, br = pressed ? light : dark;
    cv.HLine(r.left, r.right, r.top, tl);
    cv.VLine(r.left, r.top, r.bottom, tl);
    cv.HLine(r.left, r.right, r.bottom - 1, br);
    cv.VLine(r.right - 1, r.top, r.bottom, br);
    if (!enabled) {
        CRect inner = r;
        inner.DeflateRect(1, 1);
        cv.Frame(inner, 0xB4A7A2);
    }
    Text(u"...", r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, enabled ? kText : kDisabled);
}

void CMultiPainter::FileItem(int i, const CRect& r, bool enabled, int top, COLORREF fill)
{
    const CMultiItem& item = m.m_items[i];
    // The 24 units kept free at the right hold the 20 wide dots button and a gap of 4.
    const CRect box(r.left, top, r.right - 24, r.bottom);
    if (m_flat)
        Field(box, enabled, m_ink.field);
    else if (!enabled)
        cv.Frame(box, kDisabled);
    else {
        if (fill != CLR_INVALID)
            cv.Fill(box, fill);
        cv.Frame(box, kFieldFrame);
    }
    CRect text = box;
    text.left += 5;
    // Only the file name is shown, although the label holds the path; the ellipsis shortens a long
    // one.
    Text(FileNameOf(item.label), text, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS, FieldText(enabled));
    DotsButton(CRect(r.right - 20, top, r.right, r.bottom), m.m_nPressedButton == i, enabled,
               m.ShownKind(i) == 23 ? 0xA39D9A : CLR_INVALID);
}

void CMultiPainter::TextureItem(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    const int rowH = std::max(1, m.m_nTextureRowHeight);
    const int rows = MultiCount(item.extra, 1000);
    // extra is the number of visible texture rows, while the number of choices comes from the
    // panel's list.
    const CRect strip(r.left, r.top, r.right, r.bottom - 20);
    const int choices = static_cast<int>(m.m_textureChoices.size());
    const bool bar = choices > rows && rows > 0;
    const int textRight = bar ? strip.right - 10 : strip.right;
    CFont small;
    small.CreateFont(-9, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, u"Arial");
    CFont* old = dc.SelectObject(&small);
    // Saved after the small font is selected, so the restore below lifts only the clip and the
    // font stays for the matching SelectObject. The clip holds for drawing through the DC; cv.Fill
    // writes pixels directly and ignores it.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&strip);
    // Notes which choice was at the top when the strip was last drawn.
    m.m_nStripDrawnFirst = m.m_nStripFirst;
    for (int k = 0; k < rows; ++k) {
        const int c = m.m_nStripFirst + k;
        if (c < 0 || c >= choices)
            break;
        const CRect row(strip.left, strip.top + k * rowH, textRight, strip.top + (k + 1) * rowH);
        const bool chosen = MultiInt(item.value) == c;
        if (!enabled) {
            cv.Fill(row, m_flat ? m_ink.ground : 0x968984);
            dc.SetTextColor(m_flat ? m_ink.muted : 0x808080);
        } else if (chosen) {
            cv.Fill(row, m_flat ? m_ink.accent : 0xB8916D);
            dc.SetTextColor(m_flat ? m_ink.accentText : 0xFFFFFF);
        } else {
            cv.Fill(row, m_flat ? m_ink.field : kFieldFill);
            cv.HLine(row.left, row.right, row.bottom - 1, m_flat ? m_ink.faint : 0xB7B1AE);
            // DrawThumbnail is given no colour, so each branch sets the DC's text colour before
            // the call.
            dc.SetTextColor(FieldText(true));
        }
        m.DrawThumbnail(&dc, row, m.m_textureChoices[static_cast<size_t>(c)], enabled);
    }
    dc.RestoreDC(saved);
    if (bar) {
        const CRect track(strip.right - 10, strip.top, strip.right, strip.bottom);
        cv.Fill(track, m_flat ? m_ink.faint : 0x635952);
        CRect inner = track;
        inner.DeflateRect(1, 1);
        const int h = inner.Height();
        // The thumb's length is the visible share of the track. A bar exists only when choices
        // exceed a positive number of rows, so the division cannot be by zero.
        const int L = h * rows / choices;
        // Maps the first visible row onto the free part of the track. With h = 98, 4 rows of 10
        // choices and first row 6, L is 39, the centre lies 6 * 59 / 6 + 19 = 78 down, and the top
        // at 59, so the thumb ends at the track's end.
        int centre = inner.top + m.m_nStripFirst * (h - L) / std::max(1, choices - rows) + L / 2;
        int top = std::max(inner.top, std::min(inner.bottom - L, centre - L / 2));
        cv.Fill(CRect(inner.left, top, inner.right, top + L), m_flat ? m_ink.muted : 0xAFA9A6);
    }
    dc.SelectObject(old);
    // The file row in the bottom 15 px.
    const CRect fileRow(r.left, r.bottom - 15, r.right, r.bottom);
    const CRect field(fileRow.left, fileRow.top, fileRow.right - 24, fileRow.bottom);
    // The strip ends 20 units above the bottom and this row is 15 high, which leaves a gap of 5
    // between them.
    Field(field, enabled, m_flat ? m_ink.field : 0xD6D0CD);
    CRect text = field;
    text.left += 5;
    Text(FileNameOf(item.label), text, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS, FieldText(enabled));
    DotsButton(CRect(fileRow.right - 20, fileRow.top, fileRow.right, fileRow.bottom), m.m_nPressedButton == i, enabled,
               0xA39D9A);
}

// The given fill counts only in the classic look, since the flat one has its own. A disabled field
// is just a frame on the ground.
void CMultiPainter::Field(const CRect& r, bool enabled, COLORREF fill)
{
    if (enabled)
        cv.Fill(r, m_flat ? m_ink.field : fill);
    cv.Frame(r, FieldFrame(enabled));
}

// Draws the closed list and returns the rectangle for its caption, so callers need not know how
// either look divides the box. In the classic look the arrow button is as wide as a system scroll
// bar.
CRect CMultiPainter::ClosedList(const CRect& r, bool enabled)
{
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    if (!m_flat) {
        const CRect field(r.left, r.top, r.right - button, r.bottom);
        Field(field, enabled);
        DropButton(CRect(r.right - button, r.top, r.right, r.bottom), enabled);
        return CRect(field.left + 5, field.top, field.right, field.bottom);
    }
    // The flat look: a list of fixed choices as the desktop style draws one,
    // one piece with its arrow, as the lists beside the panel.
    RECT inside{};
    KitDrawDropList(m.GetSafeHwnd(), cv.Dc().GetSafeHdc(), r, enabled, &inside);
    return CRect(inside.left + 2, inside.top, inside.right, inside.bottom);
}

// Has to follow ClosedList: in the flat look that box is drawn in the desktop's style, so its text
// uses the system colours and not the panel's inks.
COLORREF CMultiPainter::ClosedListText(bool enabled) const
{
    if (!m_flat) return FieldText(enabled);
    return GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

void CMultiPainter::DropButton(const CRect& r, bool enabled)
{
    cv.Fill(r, !m_flat ? kDropFill : enabled ? m_ink.raised : m_ink.ground);
    if (m_flat)
        cv.Frame(r, FieldFrame(enabled));
    // A down arrow of 5, 3 and 1 units, edges per device pixel.
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const int k = cv.Ratio();
    const COLORREF c = m_flat ? (enabled ? m_ink.ink : m_ink.muted) : enabled ? 0x000000 : 0xC7C0BE;
    const int rows = 3 * k;
    const int top = static_cast<int>((cy - 1.5) * k);
    for (int y = 0; y < rows; ++y) {
        // The half width shrinks from row to row. At ratio 1 with the centre at 10.5 the halves
        // are 2.5, 1.67 and 0.83, which round to spans of 5, 3 and 1 pixels. A higher ratio adds
        // rows and smooths the slope.
        const double half = (5.0 * k / 2) * (1 - static_cast<double>(y) / rows);
        const int a = static_cast<int>(std::lround(cx * k - half));
        const int b = static_cast<int>(std::lround(cx * k + half));
        // At least one pixel is drawn in each row, even when rounding makes both edges equal.
        for (int x = a; x < std::max(b, a + 1); ++x)
            cv.Put(x, top + y, c);
    }
}

void CMultiPainter::DropList(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    const std::vector<CString> parts = SplitBars(item.label);
    const int chosen = MultiInt(item.value);
    const CRect text = ClosedList(r, enabled);
    // A value outside the entries leaves the list without a caption instead of reading past the
    // parts.
    if (chosen >= 0 && static_cast<size_t>(chosen) < parts.size())
        Text(parts[static_cast<size_t>(chosen)], text, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS,
             ClosedListText(enabled));
    const CRect drop(r.right - button, r.top, r.right, r.bottom);
    // An extra of 1 adds two step arrows just left of the drop button. With a 17 wide button they
    // take 29 units, split at the middle; a disabled list goes without them.
    if (item.extra == 1 && enabled) {
        const CRect steps(drop.left - button - 12, r.top, drop.left, r.bottom);
        const COLORREF pressedFill = m_flat ? m_ink.accent : 0xC7A884;
        // On the style's list the steps stand on its face, set off by a line.
        if (!m_flat) cv.Fill(steps, 0xB6AEAC);
        const int mid = (steps.left + steps.right) / 2;
        // The panel keeps one pressed arrow for all its lists, 1 for left and 2 for right, so the
        // item must match as well or every such list would light up.
        if (m.m_nPressedArrow == 1 && m.m_nListItem == i)
            cv.Fill(CRect(steps.left, steps.top, mid, steps.bottom), pressedFill);
        if (m.m_nPressedArrow == 2 && m.m_nListItem == i)
            cv.Fill(CRect(mid, steps.top, steps.right, steps.bottom), pressedFill);
        if (m_flat)
            cv.VLine(steps.left, steps.top + 4, steps.bottom - 4, GetSysColor(COLOR_BTNSHADOW));
        else
            cv.Frame(steps, FieldFrame(true));
        const double cy = (r.top + r.bottom) / 2.0;
        const double lx = (steps.left + mid) / 2.0, rx = (mid + steps.right) / 2.0;
        const COLORREF arrow = m_flat ? GetSysColor(COLOR_BTNTEXT) : kText;
        // Each arrow is two strokes that meet at its tip, 1.5 units to the side of the half's
        // centre.
        cv.Line(lx + 1.5, cy - 3, lx - 1.5, cy, 1.2, arrow);
        cv.Line(lx - 1.5, cy, lx + 1.5, cy + 3, 1.2, arrow);
        cv.Line(rx - 1.5, cy - 3, rx + 1.5, cy, 1.2, arrow);
        cv.Line(rx + 1.5, cy, rx - 1.5, cy + 3, 1.2, arrow);
    }
}

void CMultiPainter::FontItem(int i, const CRect& r, bool enabled)
{
    if (m_flat) {
        // The label is the font's name and is shown whole, not split at bars as in DropList.
        Text(m.m_items[i].label, ClosedList(r, enabled), DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS,
             ClosedListText(enabled));
        return;
    }
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    const CRect field(r.left, r.top, r.right - button, r.bottom);
    Field(field, enabled);
    CRect text = field;
    text.left += 5;
    Text(m.m_items[i].label, text, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS, FieldText(enabled));
    // ClosedList is not used for the classic look because a disabled font row shows an empty frame
    // where DropButton would draw its arrow.
    if (enabled)
        DropButton(CRect(r.right - button, r.top, r.right, r.bottom), enabled);
    else
        cv.Frame(CRect(r.right - button, r.top, r.right, r.bottom), FieldFrame(false));
}

void CMultiPainter::TextField(int i, const CRect& r, int y, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    // The field hangs on the row's y, 19 units high from y - 7 to y + 12, and takes only its sides
    // from the row's rectangle.
    const CRect field(r.left, y - 7, r.right, y + 12);
    Field(field, enabled);
    CRect text = field;
    text.left += 5;
    Text(item.label, text, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS, FieldText(enabled));
    // An extra of 10 leaves out the fixed caption, which stands in the 55 units ending 5 left of
    // the field.
    if (item.extra != 10)
        Text(u"Label", CRect(r.left - 60, r.top, r.left - 5, r.bottom), DT_SINGLELINE | DT_LEFT | DT_VCENTER,
             OnGround(enabled ? kText : kDisabled));
}

void CMultiPainter::IntegerField(int i, const CRect& r, int y, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    const CRect field(r.left, y - 7, r.right, y + 12);
    Field(field, enabled);
    CString value;
    value.Format(u"%d", MultiInt(item.value));
    CRect text = field;
    text.left += 5;
    Text(value, text, DT_SINGLELINE | DT_LEFT | DT_VCENTER, FieldText(enabled));
    // The label has a fixed column from 0 to 95, whatever the field's left edge, and is cut with
    // an ellipsis if it is longer.
    Text(item.label, CRect(0, r.top, 95, r.bottom), DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS,
         OnGround(enabled ? kText : kDisabled));
}

void CMultiPainter::MultiLineText(int i, const CRect& r, bool enabled)
{
    Field(r, enabled);
    CRect text = r;
    // Insets the text by 5 at the sides and 2 at the top, with nothing at the bottom, so the last
    // line gets all the height there is.
    text.DeflateRect(5, 2, 5, 0);
    Text(m.m_items[i].label, text, DT_WORDBREAK | DT_LEFT | DT_TOP,
         m_flat ? FieldText(enabled) : enabled ? kInfoText : kDisabled);
}

void CMultiPainter::ColourPad(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    const double range = item.maximum - item.minimum;
    // value and extra share one range and become fractions of it; an empty range gives 0 instead
    // of a division by zero. With 0 to 1, a value of 0.25 puts 63.75 into MultiInt for the pad's 0
    // to 255 scale.
    const double fx = range != 0 ? (item.value - item.minimum) / range : 0;
    const double fy = range != 0 ? (item.extra - item.minimum) / range : 0;
    const int kind = m.ShownKind(i);
    // The pad belongs to the panel, one for each item, and outlives this painter. Both names are
    // references, so what is assigned below is kept for the next paint.
    std::unique_ptr<CBlackXYSliderInline>& pad = m.m_pads[i];
    CMultiControl::PadKey& key = m.m_padKeys[i];
    const int x = MultiInt(255 * fx), y = MultiInt(255 * fy);
    // A new pad is built only when kind, size or pixel ratio differs from the key. Anything else
    // that the setup comes to depend on must join the key, or an old pad would go on being drawn.
    if (!pad || key.kind != kind || key.width != r.Width() || key.height != r.Height() || key.scale != cv.Ratio()) {
        pad = std::make_unique<CBlackXYSliderInline>();
        pad->m_nScale = cv.Ratio();
        pad->m_bSphere = kind == 20;
        pad->m_bCrosshair = !pad->m_bSphere;
        pad->m_bColorFromPosition = true;
        // The three markers put red and blue at the two ends where y is 255, and green in the
        // middle where y is 0.
        pad->AddMarker(0, 255, RGB(255, 0, 0));
        pad->AddMarker(255, 255, RGB(0, 0, 255));
        pad->AddMarker(127, 0, RGB(0, 255, 0));
        pad->SetSize(r.Width(), r.Height());
        pad->SetPosition(x, y);
        key = CMultiControl::PadKey{kind, r.Width(), r.Height(), cv.Ratio()};
    } else if (pad->m_nX != std::max(0, std::min(255, x)) || pad->m_nY != std::max(0, std::min(255, y))) {
        pad->SetPosition(x, y);
    }
    pad->Draw(&dc, r.left, r.top, r.Width(), r.Height());
    (void)enabled;
}

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
