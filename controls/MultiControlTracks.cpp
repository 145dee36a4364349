// The panel's figures that are more than a filled box with a caption: slider
// tracks in their five styles with the value text, the XY pad, the tags, the
// link bracket of segmented choices and the panel's own scroll bar.

#include "controls/MultiControlPaint.h"
#include "platform/framework/Constants.h"
#include "platform/uikit/KitStyleParts.h"

#include <algorithm>
#include <cmath>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

// Each channel scaled by num / 255 (darkening).
COLORREF Darken(COLORREF c, int by)
{
    // An amount of 0 keeps the colour and 255 gives black. With by = 40 a channel of 200 becomes
    // 200 * 215 / 255 = 168, the fraction cut off.
    const int f = 255 - by;
    return RGB(GetRValue(c) * f / 255, GetGValue(c) * f / 255, GetBValue(c) * f / 255);
}

// Moves each channel by / 255 of its remaining way to white, so no channel can pass 255. With by =
// 160 a channel of 100 becomes 100 + 155 * 160 / 255 = 197.
COLORREF Lighten(COLORREF c, int by)
{
    auto up = [by](int v) { return v + (255 - v) * by / 255; };
    return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

// Only kind 0 keeps a style number in extra. Kinds 11, 13 and 14 keep their position there, so a
// position of 20 must not be taken for a style. The comparison is exact, and any other number
// falls back to style 0. Styles 2 and 4 are drawn as rainbows, 1 and 3 share one set of gradient
// colours.
int TrackStyle(int kind, double extra)
{
    if (kind != 0)
        return 0;
    if (extra == 10)
        return 1;
    if (extra == 20)
        return 2;
    if (extra == 30)
        return 3;
    if (extra == 40)
        return 4;
    return 0;
}

// The classic HLS rule, every argument on a 0..360 scale, channels 0..255.
double HueChannel(double m1, double m2, double hue)
{
    // fmod keeps the sign of its argument, so the -120 that MutedHue passes for blue at hue 0
    // stays negative and needs a full turn added to become 240.
    hue = std::fmod(hue, 360.0);
    if (hue < 0)
        hue += 360;
    if (hue < 60)
        return m1 + (m2 - m1) * hue / 60;
    if (hue < 180)
        return m2;
    if (hue < 240)
        return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

// Turns hue into red, green and blue by reading one curve at three places 120 degrees apart, then
// flattens the result. At hue 0, m2 is about 0.935 and m1 about 0.287, so the raw channels 238, 73
// and 73 come out as RGB(195, 98, 103).
COLORREF MutedHue(double hue)
{
    const double l = 220.0 / 360, s = 300.0 / 360;
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    const double r = HueChannel(m1, m2, hue + 120) * 255;
    const double g = HueChannel(m1, m2, hue) * 255;
    const double b = HueChannel(m1, m2, hue - 120) * 255;
    // Keeps 60 percent of the contrast and lifts the dark end by a slightly different amount per
    // channel, which gives the greys a faint blue cast.
    auto mute = [](double v, double lift) { return std::max(0, std::min(255, static_cast<int>(v * 0.6 + lift))); };
    return RGB(mute(r, 52.8), mute(g, 54.8), mute(b, 60));
}

// Where the track's position lies between its ends, 0 to 1.
double TrackFraction(const CMultiItem& item, int kind)
{
    // Kinds 11, 13 and 14 are positioned by extra, the others by value. Track makes the same
    // choice, and the two must agree or the flat and the classic look would show different
    // positions.
    const double position = (kind == 11 || kind == 13 || kind == 14) ? item.extra : item.value;
    double range = item.maximum - item.minimum;
    // Equal ends would divide by zero. A range of 1 puts an item that sits on its minimum at the
    // start of the track.
    if (range == 0)
        range = 1;
    return std::max(0.0, std::min(1.0, (position - item.minimum) / range));
}

} // namespace

// The flat track: a thin groove, the accent from its start (or from zero on
// a range centred on it) to a round handle; the rainbow tracks keep their
// hues under a plain marker.
void CMultiPainter::FlatTrack(int i, const CRect& track, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    const int kind = m.ShownKind(i);
    const int style = TrackStyle(kind, item.extra);
    const double f = TrackFraction(item, kind);
    const CMultiFlatInks& ink = m_ink;
    if (style == 2 || style == 4) {
        if (enabled)
            Rainbow(i, track, style == 4);
        else
            cv.Fill(track, ink.faint);
        // The marker is three units wide around x, so x runs from left + 1 to right - 2. At both
        // ends the marker then just fits inside the track.
        const int x = MultiInt(track.left + 1 + (track.Width() - 3) * f);
        // The lighter or darker strip under the one-unit line keeps the line readable whatever hue
        // lies beneath it.
        cv.Fill(CRect(x - 1, track.top, x + 2, track.bottom), enabled ? ink.field : ink.ground);
        cv.VLine(x, track.top, track.bottom, enabled ? ink.fieldText : ink.muted);
        cv.Frame(track, enabled ? ink.line : ink.faint);
        return;
    }
    // The desktop style's slider, as beside the panel, its handle where the
    // panel's own mapping puts it, over the track's middle.
    const double radius = std::max(6, track.Height() - 3) / 2.0;
    // The handle's centre stays one radius away from each end. A track from 10 to 110 with a
    // height of 18 has a radius of 7.5, so the centre travels from 17.5 to 102.5.
    const double left = track.left + radius, right = track.right - radius;
    const int hx = MultiInt(left + (right - left) * f);
    // The band is at least as thick as the kit's slider and shares the track's middle, so it may
    // reach beyond a thin track. A thickness of 24 on a height of 18 starts 3 units above the
    // track.
    const int band = std::max(static_cast<int>(track.Height()), KitSliderThickness());
    const int top = (track.top + track.bottom - band) / 2;
    KitSliderFace face;
    face.enabled = enabled;
    face.pressed = enabled && m.m_bDragging && m.m_nCurrentItem == i;
    KitDrawSlider(m.GetSafeHwnd(), cv.Dc().GetSafeHdc(), CRect(track.left, top, track.right, top + band), hx, face);
}

// Paints in layers: base fill, then gradient with ridges or rainbow, then the cursor, then the
// frame. Each layer covers part of the one before, so the order matters. A disabled track skips
// the second layer and shows the plain fill.
void CMultiPainter::Track(int i, const CRect& track, bool enabled)
{
    if (m_flat) {
        FlatTrack(i, track, enabled);
        return;
    }
    const CMultiItem& item = m.m_items[i];
    const int kind = m.ShownKind(i);
    const int style = TrackStyle(kind, item.extra);
    cv.Fill(track, 0x968984);
    const double position = (kind == 11 || kind == 13 || kind == 14) ? item.extra : item.value;
    // True only for exactly mirrored ends such as -50 and 50, where zero falls in the middle of
    // the track.
    const bool centred = item.maximum == -item.minimum;
    if (enabled) {
        if (style == 2 || style == 4) {
            Rainbow(i, track, style == 4);
        } else {
            const bool warm = style == 1 || style == 3;
            // COLORREF literals hold blue in the high byte, so 0xB18764 is red 100, green 135,
            // blue 177.
            const COLORREF end = warm ? 0xB18764 : 0x65554E, middle = warm ? 0xDCBCB9 : 0xC8BCB9;
            const COLORREF bandEnd = warm ? 0xDCD0CD : 0x8D7D76, lineEnd = warm ? 0xA09491 : 0x51413A;
            int x0, y0, x1, y1;
            cv.DeviceBox(track, x0, y0, x1, y1);
            const double mid = (x0 + x1) / 2.0, half = std::max(1.0, (x1 - x0) / 2.0);
            const int k = cv.Ratio();
            for (int x = x0; x < x1; ++x) {
                // t is near 0 at both ends and near 1 in the middle, measured at pixel centres. On
                // 100 pixels the first has t = 0.01 and the one at 50 has 0.99. All three colours
                // blend towards the same middle, so the edge lines fade out there.
                const double t = 1 - std::fabs(x + 0.5 - mid) / half;
                const COLORREF body = MultiBlend(end, middle, t);
                const COLORREF band = MultiBlend(bandEnd, middle, t);
                const COLORREF line = MultiBlend(lineEnd, middle, t);
                for (int y = y0; y < y1; ++y) {
                    COLORREF c = body;
                    // The top two units take the band and the bottom unit the line. The band is
                    // tested first and wins on a track too short for both.
                    if (y < y0 + 2 * k)
                        c = band;
                    else if (y >= y1 - k)
                        c = line;
                    // Row does no clipping, which is fine here because DeviceBox has already
                    // clipped the loop bounds.
                    cv.Row(y)[x] = CMultiCanvas::Word(c);
                }
            }
            Ridges(i, track);
        }
    }
    // The cursor: one device pixel wide, at the position's place.
    {
        int x0, y0, x1, y1;
        cv.DeviceBox(track, x0, y0, x1, y1);
        double range = item.maximum - item.minimum;
        if (range == 0)
            range = 1;
        const int k = cv.Ratio();
        const double f = (position - item.minimum) / range;
        // Travel is the width less two units: 200 device pixels at ratio 2 put the maximum at
        // offset 196. The fraction is not limited beforehand, so the clamp is what holds an
        // out-of-range position on the track.
        const int cx = std::max(x0, std::min(x1 - 1, MultiInt(x0 + (x1 - x0 - 2 * k) * f)));
        const COLORREF c = enabled ? 0x0000FF : 0x796962;
        for (int y = y0; y < y1; ++y)
            cv.Put(cx, y, c);
        if (centred && style != 2) {
            // The bar from zero to the cursor above the track, and the zero tick.
            const int centre = (x0 + x1) / 2;
            // These rows lie above the track's own box, where DeviceBox has not clipped them, so
            // the pixels go through Put. The bar is reddish left of zero and greenish right of it.
            for (int y = y0 - 2 * k; y < y0; ++y) {
                for (int x = std::min(centre, cx); x <= std::max(centre, cx); ++x)
                    cv.Put(x, y, x == centre ? 0x695952 : x < centre ? 0x616174 : 0x527464);
            }
            // Drawn after the bar and one unit taller, so the tick stays visible over it.
            for (int y = y0 - 3 * k; y < y0; ++y)
                for (int x = centre; x < centre + k; ++x)
                    cv.Put(x, y, 0x55453E);
        }
    }
    if (enabled)
        cv.Frame(CRect(track.left, track.top, track.right, track.bottom + 1), 0x19191C);
    else
        cv.Frame(track, RGB(155, 158, 170));
}

// Draws the ridges of a wheel seen from the side: 17 lines at equal angles, projected by cosine so
// that they crowd towards the ends, and shaded by sine so that they darken there. On a width of
// 100 the angle 5 lands at 99.8 with grey 11, the angle 85 at 54.4 with grey 127.
void CMultiPainter::Ridges(int i, const CRect& track)
{
    const CMultiItem& item = m.m_items[i];
    int x0, y0, x1, y1;
    cv.DeviceBox(track, x0, y0, x1, y1);
    const int k = cv.Ratio();
    const double width = track.Width();
    // The wheel turns with the drag: every 10 px of travel repeat.
    const double turn = std::fmod(static_cast<double>(item.dragStart.x - item.dragLast.x), 10.0);
    for (int n = 0; n < 17; ++n) {
        const double angle = 5 + 10 * n + turn;
        const double radians = angle * kPi / 180;
        const double x = track.left + std::cos(radians) * width / 2 + width / 2;
        const int grey = std::max(0, std::min(255, static_cast<int>(128 * std::sin(radians))));
        const int dx = static_cast<int>(x * k);
        if (dx < x0 || dx >= x1)
            continue;
        // Leaves out the two-unit band at the top and the one-unit line at the bottom that Track
        // has just painted.
        for (int y = y0 + 2 * k; y < y1 - k; ++y)
            cv.Put(dx, y, RGB(grey, grey, grey));
    }
}

// Fills the track with one full circle of hues. When shifted, the upper half is rotated by the
// item's value while the lower half stays put, so each original hue can be read against the hue
// above it.
void CMultiPainter::Rainbow(int i, const CRect& track, bool shifted)
{
    const CMultiItem& item = m.m_items[i];
    int x0, y0, x1, y1;
    cv.DeviceBox(track, x0, y0, x1, y1);
    const int width = x1 - x0;
    if (width <= 0)
        return;
    // One entry per device pixel, kept while the width stays.
    if (m.m_nHueWidth != width || width < 10 || static_cast<int>(m.m_hueTable.size()) != width) {
        m.m_hueTable.resize(static_cast<size_t>(width));
        for (int j = 0; j < width; ++j)
            m.m_hueTable[static_cast<size_t>(j)] = static_cast<int>(MutedHue(j * 360.0 / width));
        m.m_nHueWidth = width;
    }
    // A value of 180 moves the hues by half the width. On 400 pixels a value of 90 gives -100, so
    // the first pixel of the upper half reads entry 300.
    const int shift = shifted ? MultiInt(item.value * (-1.0 / 180) * width / 2) % width : 0;
    const int middle = (y0 + y1) / 2;
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = cv.Row(y);
        // A separator one unit high divides the shifted half from the unshifted one.
        if (shifted && y >= middle && y < middle + cv.Ratio()) {
            std::fill(row + x0, row + x1, CMultiCanvas::Word(0x645550));
            continue;
        }
        const int offset = shifted && y < middle ? shift : 0;
        for (int x = x0; x < x1; ++x) {
            int j = (x - x0 + offset) % width;
            // The remainder keeps the sign of a negative shift, so it is brought back into the
            // table's range before indexing.
            if (j < 0)
                j += width;
            row[x] = CMultiCanvas::Word(static_cast<COLORREF>(m.m_hueTable[static_cast<size_t>(j)]));
        }
    }
}

// Draws the value right-aligned at right, or the text being typed if this item is under entry. The
// font must already be selected into dc, since the selection is measured with it.
void CMultiPainter::ValueText(int i, int y, int right, bool bandAboveTop)
{
    const CString text = i == m.m_nEntryItem ? m.m_sEntryText : m.FormatValueText(i);
    const bool enabled = m.IsItemEnabled(i) != FALSE;
    const int shift = bandAboveTop ? 2 : 0;
    if (i == m.m_nEntryItem) {
        const CRect box(right - 40, y - 12, right + 4, y + 6);
        cv.Fill(box, m_flat ? m_ink.field : 0xDCDCDC);
        if (m_flat)
            cv.Frame(box, m_ink.accent);
        // The highlight takes the measured size of the text and must be filled before the text
        // goes over it. An empty entry has nothing to highlight and is handled below as an
        // ordinary one.
        if (m.m_bEntryAllSelected && !text.IsEmpty()) {
            const CSize extent = dc.GetTextExtent(text);
            cv.Fill(CRect(right - extent.cx, y - 10 + shift, right, y - 10 + shift + extent.cy),
                    m_flat ? m_ink.accent : 0x645752);
            Text(text, CRect(0, y - 10 + shift, right, y + 10 + shift), DT_SINGLELINE | DT_RIGHT | DT_TOP,
                 m_flat ? m_ink.accentText : 0xFFFFFF);
            return;
        }
        if (m_flat) {
            Text(text, CRect(0, y - 10 + shift, right, y + 10 + shift), DT_SINGLELINE | DT_RIGHT | DT_TOP,
                 m_ink.fieldText);
            return;
        }
    }
    // Reached by items not under entry and by a classic entry without a selection. The flat entry
    // has returned already, because its ink belongs to the field and not to the panel's ground.
    Text(text, CRect(0, y - 10 + shift, right, y + 10 + shift), DT_SINGLELINE | DT_RIGHT | DT_TOP,
         OnGround(enabled ? 0x000000 : 0xB4A7A2));
}

// Maps value across and extra down the pad, both over the same minimum and maximum, so the minimum
// of both is the top left. Guide lines come first, then the fraction knob, the main knob and the
// labels, each drawn over the earlier ones.
void CMultiPainter::XYPad(int i, const CRect& r, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    const bool current = m.m_nCurrentItem == i;
    // The flat look: a field with the accent for the knob.
    const CMultiFlatInks& f = m_ink;
    const COLORREF fill = m_flat ? (!enabled ? f.ground : current ? MultiBlend(f.field, f.accent, 0.12) : f.field)
                          : !enabled ? 0xB4A7A2
                          : current  ? 0xA68C72
                                     : 0x9C8268;
    const COLORREF outline = m_flat ? FieldFrame(enabled) : enabled ? 0x462C12 : 0xB4A7A2;
    CPen pen(PS_SOLID, 1, outline);
    CBrush brush(fill);
    // The previous pen and brush are kept so they can be selected back before the local ones are
    // destroyed, as GDI objects must not be deleted while a device context holds them.
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.RoundRect(r.left, r.top, r.right, r.bottom, 15, 15);
    const double range = item.maximum - item.minimum;
    // With equal ends both fractions are 0, which rests the knob at the top left instead of
    // dividing by zero.
    auto fraction = [&](double v) { return range != 0 ? (v - item.minimum) / range : 0.0; };
    const double fx = fraction(item.value), fy = fraction(item.extra);
    // The inset of 10 leaves room for the knob's half size of 8. On a pad 120 wide the centre runs
    // from 10 to 110 and the knob stays 2 units clear of each edge.
    const int kx = MultiInt(r.left + 10 + (r.Width() - 20) * fx);
    const int ky = MultiInt(r.top + 10 + (r.Height() - 20) * fy);
    const bool ctrl = m.m_bCtrlHeld;
    if (enabled) {
        CPen dotted(PS_DOT, 1, m_flat ? f.line : 0x363636);
        dc.SelectObject(&dotted);
        dc.MoveTo(r.left + 2, ky);
        dc.LineTo(r.right - 2, ky);
        dc.MoveTo(kx, r.top + 2);
        dc.LineTo(kx, r.bottom - 2);
        // Puts the solid pen back before the dotted one goes out of scope, and so the knobs get a
        // solid outline.
        dc.SelectObject(&pen);
    }
    if (ctrl) {
        CBrush second(m_flat ? MultiBlend(f.accent, f.field, 0.5) : 0x9C8259);
        dc.SelectObject(&second);
        // The second knob shows only the part after the decimal point, on a scale of 0 to 1 across
        // the pad. A value of 12.25 on a pad 120 wide puts it at 10 + 100 * 0.25 = 35.
        const double ffx = item.value - std::trunc(item.value), ffy = item.extra - std::trunc(item.extra);
        const int sx = MultiInt(r.left + 10 + (r.Width() - 20) * ffx);
        const int sy = MultiInt(r.top + 10 + (r.Height() - 20) * ffy);
        dc.RoundRect(sx - 8, sy - 8, sx + 8, sy + 8, 6, 6);
        dc.SelectObject(&brush);
    }
    CBrush knob(m_flat ? (enabled ? f.accent : f.faint) : 0x9C82BD);
    dc.SelectObject(&knob);
    dc.RoundRect(kx - 8, ky - 8, kx + 8, ky + 8, 6, 6);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    if (current) {
        const COLORREF colour = m_flat ? f.fieldText : ctrl ? 0x30284A : 0x000000;
        CString x, y;
        x.Format(u"%.2f", item.value);
        y.Format(u"%.2f", item.extra);
        // The value's label sits above the horizontal guide, or below it when the knob is in the
        // top fifth, where it would run out of the pad. On a height of 100 a knob at 50 gives 25
        // to 45, a knob at 15 gives 20 to 40.
        const bool topFifth = ky < r.top + r.Height() / 5;
        const int xTop = topFifth ? ky + 5 : ky - 25;
        Text(x, CRect(r.left + 10, xTop, r.right, xTop + 20), DT_SINGLELINE | DT_LEFT | DT_TOP, colour);
        // Likewise the extra's label moves to the left of the vertical guide in the last 15
        // percent of the width.
        const bool rightEdge = kx > r.left + r.Width() * 85 / 100;
        const int yLeft = rightEdge ? kx - 35 : kx + 10;
        Text(y, CRect(yLeft, r.top + 5, r.right, r.top + 25), DT_SINGLELINE | DT_LEFT | DT_TOP, colour);
        // The hint gives way when the knob is low enough to meet it, and is left out for ranges
        // that end at 1 or below.
        if (!ctrl && ky < r.bottom - r.Height() * 15 / 100 && item.maximum > 1)
            Text(u"Ctrl - Edit Fractions", CRect(r.left, r.bottom - 20, r.right, r.bottom),
                 DT_SINGLELINE | DT_CENTER | DT_VCENTER, m_flat ? MultiBlend(f.field, f.fieldText, 0.55) : 0x715F4D);
    }
}

void CMultiPainter::Tag(int i, const CMultiLayout::Row& row, bool enabled)
{
    const CMultiItem& item = m.m_items[i];
    if (item.tag == 0)
        return;
    // The mark's centre lies 12 units into the right margin, at half the row's height.
    const double cx = W - row.margin + 12;
    const double cy = (row.rect.top + row.rect.bottom) / 2.0;
#ifdef TORVANE_BUILD
    (void)enabled;
    cv.Disc(cx, cy, 8, 0x525CE7);
#else
    COLORREF colour = 0x525CE7;
    // Tag 2 is the first entry of the style list. Tag 1 would wrap to a huge index here, so the
    // test below checks the tag itself first; it and tags past the list keep the default colour.
    const size_t style = static_cast<size_t>(item.tag - 2);
    if (item.tag >= 2 && style < m.m_tagStyles.size())
        colour = m.m_tagStyles[style].colour;
    if (!enabled)
        colour = 0xC7C0BE;
    if (m.m_bDiamondTags) {
        // Half-diagonal 6, per device pixel; outline the colour darkened by 50.
        const COLORREF outline = RGB(GetRValue(colour) * 205 / 255, GetGValue(colour) * 205 / 255,
                                     GetBValue(colour) * 205 / 255);
        const int k = cv.Ratio();
        const double dcx = cx * k, dcy = cy * k, half = 6.0 * k;
        for (int y = static_cast<int>(dcy - half); y <= static_cast<int>(dcy + half); ++y) {
            for (int x = static_cast<int>(dcx - half); x <= static_cast<int>(dcx + half); ++x) {
                // The sum of the two distances is constant along a diamond's edge. At ratio 2 the
                // half diagonal is 12 device pixels, and pixels beyond 10 form the outline.
                const double d = std::fabs(x + 0.5 - dcx) + std::fabs(y + 0.5 - dcy);
                if (d <= half)
                    cv.Put(x, y, d > half - k ? outline : colour);
            }
        }
    } else {
        cv.Disc(cx, cy, 8, colour);
    }
#endif
}

void CMultiPainter::TagName(int i, const CMultiLayout::Row& row)
{
#ifndef TORVANE_BUILD
    const CMultiItem& item = m.m_items[i];
    const size_t style = static_cast<size_t>(item.tag - 2);
    if (item.tag < 2 || style >= m.m_tagStyles.size())
        return;
    // Spans from the panel's left edge to the margin, so the filled box hides what the row has
    // drawn there before.
    const CRect box(0, row.rect.top, W - row.margin, row.rect.bottom);
    cv.Fill(box, m.m_tagStyles[style].colour);
    Text(m.m_tagStyles[style].name, box, DT_SINGLELINE | DT_CENTER | DT_VCENTER, 0xFFFFFF);
#else
    (void)i;
    (void)row;
#endif
}

void CMultiPainter::ScrollBar()
{
    const CMultiLayout& layout = m.m_layout;
    if (!layout.scrollBar)
        return;
    // A drag counts as hot on its own, so the track keeps its look when the pointer leaves the bar
    // while dragging.
    const bool hot = m.m_bScrollHovered || m.m_bScrollDragged;
#ifdef TORVANE_BUILD
    const COLORREF track = hot ? 0x5A4D48 : 0x6E615C;
    const COLORREF thumb = m.m_bScrollDragged ? 0xE6D9D4 : m.m_bScrollHovered ? 0xD2C5C0 : 0xB4A7A2;
#else
    const COLORREF base = m.m_crScrollBar;
    const COLORREF track = hot ? Darken(base, 40) : base;
    const COLORREF thumb = Lighten(base, m.m_bScrollDragged ? 200 : m.m_bScrollHovered ? 180 : 160);
#endif
    const COLORREF shownTrack = !m_flat ? track : hot ? m_ink.faint : m_ink.raised;
    const COLORREF shownThumb = !m_flat                ? thumb
                                : m.m_bScrollDragged ? m_ink.accent
                                : m.m_bScrollHovered ? m_ink.muted
                                                     : m_ink.line;
    cv.Fill(CRect(W - 12, 0, W, H), shownTrack);
    const int L = m.ThumbLength();
    // The thumb travels the height less its own length in proportion to the offset. With H = 400,
    // L = 100 and half the scroll range it starts at 150. A lowest offset of 0 means nothing to
    // scroll and would divide by zero.
    const int top = layout.lowestOffset != 0
                        ? static_cast<int>(static_cast<double>(m.m_nScrollOffset) / layout.lowestOffset * (H - L))
                        : 0;
    // Inset by 3 across and 2 along; a disc at each end, the width made odd.
    const double left = W - 12 + 3, width = 5;
    const double cx = left + width / 2;
    // These are the centres of the two end discs. A thumb of 100 at the top has them at 4.5 and
    // 95.5, so with a radius of 2.5 it covers 2 to 98.
    const double t = top + 2 + width / 2, b = top + L - 2 - width / 2;
    if (b > t)
        cv.Fill(CRect(static_cast<int>(left), static_cast<int>(t), static_cast<int>(left + width), static_cast<int>(b)),
                shownThumb);
    cv.Disc(cx, t, width, shownThumb);
    // For a thumb shorter than 9 units b falls above t. Taking the larger puts both discs in one
    // place, leaving a single dot.
    cv.Disc(cx, std::max(t, b), width, shownThumb);
    (void)Darken;
    (void)Lighten;
}

// For a current item of kind 24 whose extra is 50 to 69, tints the row it points to and joins the
// two rows with an arrow in the right margin. The tint works on pixels already there, so the rows
// must be painted first.
void CMultiPainter::LinkBracket()
{
    const int i = m.m_nCurrentItem;
    if (i < 0 || i >= CMultiControl::kItems || m.ShownKind(i) != 24)
        return;
    const double extra = m.m_items[i].extra;
    if (extra < 50 || extra > 69)
        return;
    // An extra of 53 means item 3. The index is checked against the item count before the row is
    // read, and a row that is not shown gets no bracket.
    const int target = static_cast<int>(extra) - 50;
    if (target >= std::min(m.m_nCount, CMultiControl::kItems) || !m.m_layout.rows[target].shown)
        return;
    const CRect& from = m.m_layout.rows[i].rect;
    const CRect& to = m.m_layout.rows[target].rect;
    CRect grown = to;
    grown.InflateRect(2, 2);
    cv.Tint(grown, [](COLORREF c) {
        // Only blue changes: 0 becomes 74, 100 becomes 145 and 255 becomes 254. Dark pixels turn
        // clearly blue while light ones hardly change.
        return RGB(GetRValue(c), GetGValue(c), std::min(255, (GetBValue(c) * 180 + 19125) / 256));
    });
    const double y0 = (from.top + from.bottom) / 2.0, y1 = (to.top + to.bottom) / 2.0;
    // In COLORREF order this is red 31, green 34, blue 200, so the bracket is blue like the tint.
    const COLORREF red = 0xC8221F;
    cv.Line(W - 14, y0, W - 6, y0, 1, red);
    cv.Line(W - 6, y0, W - 6, y1, 1, red);
    cv.Line(W - 6, y1, W - 14, y1, 1, red);
    // The two short strokes form an arrowhead whose tip at W - 14 points left at the target row.
    cv.Line(W - 14, y1, W - 10, y1 - 3, 1, red);
    cv.Line(W - 14, y1, W - 10, y1 + 3, 1, red);
}

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
