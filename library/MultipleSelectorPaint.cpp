// The thumbnail grid's painting: cells, scroll bar, reorder overlay and search
// pill, drawn double-buffered; and the colour helpers other self-drawn
// controls share.

#include "library/MultipleSelector.h"

#include "controls/MenuFont.h"
#include "platform/windowing/DesktopShade.h"
#include "raster/MemDC2.h"
#include "raster/PictureInUnits.h"

#include <algorithm>
#include <cmath>

namespace {

// Colours as 0x00BBGGRR.
constexpr COLORREF kFrame = 0x787878;
constexpr COLORREF kGridFrame = 0x505050;
// The selected cell's gradient, from its top edge to its bottom edge.
constexpr COLORREF kSelectedTop = 0xcfa583;
constexpr COLORREF kSelectedBottom = 0xaa815d;
// Replaces the gradient while the thumb is dragged or when the selected cell is cut off by the
// grid's edge.
constexpr COLORREF kSelectedSolid = 0xc17a38;
constexpr COLORREF kSelectedDisabled = 0xab8e79;
constexpr COLORREF kReorderSource = 0x9ea3b5;
constexpr COLORREF kReorderSourceRight = 0x82758e;
// Marks the item selected before the current press, blended half and half with a darkened
// background.
constexpr COLORREF kPressedBefore = 0xb08763;
constexpr COLORREF kPill = 0x645752;
constexpr COLORREF kSearchLabel = 0x505050;
constexpr COLORREF kWhite = 0xffffff;

void FrameCell(CDC& dc, const CRect& rect, COLORREF colour)
{
    CBrush brush(colour);
    dc.FrameRect(&rect, &brush);
}

// The menu font at a height in pixels (negative: character height) and weight.
void MakeFont(CFont& font, int height, int weight)
{
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONT lf{};
    // If the system metrics cannot be read, lf stays zeroed and the font is chosen from height and
    // weight alone.
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        lf = metrics.lfMenuFont;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    font.CreateFontIndirect(&lf);
}

BYTE Channel(double value)
{
    // Drops the fraction and caps the value at 255, so a brightened channel saturates instead of
    // wrapping round. There is no lower bound, so values must not be negative.
    return static_cast<BYTE>(std::min(255, static_cast<int>(value)));
}

} // namespace

// ---- colour helpers --------------------------------------------------------------------

void CMultipleSelector::FillGradient(CDC* dc, const RECT& rect, COLORREF c1, COLORREF c2, BOOL horizontal)
{
    if (!dc)
        return;
    const CRect r(rect);
    // At least 1, because both are divisors in the blend below.
    const int width = std::max(1, static_cast<int>(r.Width()));
    const int height = std::max(1, static_cast<int>(r.Height()));
    CRect area;
    dc->GetClipBox(&area);
    // An empty clip box is taken as no limit, and the whole rectangle is painted.
    if (area.IsRectEmpty())
        area = r;
    else if (!area.IntersectRect(&area, &r))
        return;
    // Here a is the share of c1, 1 on the first line and falling towards 0. In a rectangle 10
    // high, row 5 has a = 0.5, so channels of 200 and 100 give 150. The last row has a = 0.1, one
    // step short of c2.
    auto mix = [c1, c2](float a) {
        return RGB(Channel(GetRValue(c2) * (1 - a) + GetRValue(c1) * a),
                   Channel(GetGValue(c2) * (1 - a) + GetGValue(c1) * a),
                   Channel(GetBValue(c2) * (1 - a) + GetBValue(c1) * a));
    };
    if (horizontal) {
        for (int x = area.left; x < area.right; ++x)
            dc->FillSolidRect(x, area.top, 1, area.Height(), mix(1.0f - float(x - r.left) / float(width)));
    } else {
        // Rows run over the clipped area, but the colour is measured from r.top, so a partial
        // repaint matches the pixels already on screen.
        for (int y = area.top; y < area.bottom; ++y)
            dc->FillSolidRect(area.left, y, area.Width(), 1, mix(1.0f - float(y - r.top) / float(height)));
    }
}

void CMultipleSelector::FillBand(CDC* dc, const RECT& rect, COLORREF c1, COLORREF c2, BOOL horizontal)
{
    if (!dc || CRect(rect).IsRectEmpty())
        return;
    if (c1 == c2)
        dc->FillSolidRect(&rect, c1);
    else
        FillGradient(dc, rect, c1, c2, horizontal);
}

// Scales each channel by the factor and drops the fraction: 200 at 0.9 gives 180. A factor outside
// 0 up to but not including 1 returns the colour unchanged.
COLORREF CMultipleSelector::DarkenColor(COLORREF c, double factor)
{
    if (factor < 0 || factor >= 1)
        return c;
    return RGB(static_cast<int>(GetRValue(c) * factor), static_cast<int>(GetGValue(c) * factor),
               static_cast<int>(GetBValue(c) * factor));
}

// The factor is the amount added, not a multiplier: 0.1 turns a channel of 200 into 220, and 250
// stops at 255. Outside the range above 0 up to 1 the colour comes back unchanged.
COLORREF CMultipleSelector::BrightenColor(COLORREF c, double factor)
{
    if (factor <= 0 || factor > 1)
        return c;
    return RGB(Channel(GetRValue(c) * (1 + factor)), Channel(GetGValue(c) * (1 + factor)),
               Channel(GetBValue(c) * (1 + factor)));
}

// A weighted sum for each channel. Nothing caps the result here, so the weights should be
// non-negative and add up to no more than 1, as the 0.5 and 0.5 in PaintCells do.
COLORREF CMultipleSelector::MixColors(COLORREF c1, double a, COLORREF c2, double b)
{
    return RGB(static_cast<int>(GetRValue(c1) * a + GetRValue(c2) * b),
               static_cast<int>(GetGValue(c1) * a + GetGValue(c2) * b),
               static_cast<int>(GetBValue(c1) * a + GetBValue(c2) * b));
}

void CMultipleSelector::FillDisc(CDC* dc, int x, int y, int diameter, COLORREF colour)
{
    if (!dc || diameter <= 0)
        return;
    // Pixel centres within the circle through the given centre.
    const double r = diameter / 2.0;
    // One pixel more than the truncated radius, so an odd diameter is covered too; the distance
    // test discards the surplus.
    const int reach = diameter / 2 + 1;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (dx * dx + dy * dy <= r * r)
                dc->SetPixelV(x + dx, y + dy, colour);
}

// Darkens the pixels already there along the right and bottom edges, so it must run after whatever
// lies underneath. Each channel is multiplied by k / 256. For size 3, f is 85 * 0.6 = 51, and k
// runs 102, 153, 204 from the edge outwards, fading the shadow.
void CMultipleSelector::DrawShadow(CDC* dc, const RECT& rect, int size)
{
    if (!dc || size <= 0)
        return;
    const double f = (255 / size) * 0.6;
    auto darken = [dc](int x, int y, int k) {
        const COLORREF c = dc->GetPixel(x, y);
        dc->SetPixelV(x, y, RGB((GetRValue(c) * k) >> 8, (GetGValue(c) * k) >> 8, (GetBValue(c) * k) >> 8));
    };
    const int s = size;
    for (int i = 0; i < s; ++i) {
        const int k = 102 + static_cast<int>(i * f);
        for (int x = rect.left + s; x < rect.right; ++x)
            darken(x, rect.bottom + i, k);
        for (int y = rect.top + s; y < rect.bottom; ++y)
            darken(rect.right + i, y, k);
    }
    // The three corners use the distance from the corner point, so the fade is round and joins the
    // straight strips. The cap holds because the diagonal reaches further than the strips: for
    // large sizes k would pass 255 and lighten pixels.
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j) {
            const int k = std::min(255, 102 + static_cast<int>(std::sqrt(double(i * i + j * j)) * f));
            darken(rect.right + i, rect.bottom + j, k);
            darken(rect.left + s - 1 - i, rect.bottom + j, k);
            darken(rect.right + i, rect.top + s - 1 - j, k);
        }
}

// ---- painting --------------------------------------------------------------------------

BOOL CMultipleSelector::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area through its buffer, so erasing first would only cause
    // flicker.
    return TRUE;
}

void CMultipleSelector::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    const COLORREF bg = GetSysColor(COLOR_BTNFACE);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    dc.FillSolidRect(&client, bg);
    const Layout layout = ComputeLayout();
    if (layout.cellH < 1)
        return;
    // Starts the spring when the content is past either end. While the button is down it waits, so
    // that it does not pull against the user's drag.
    if ((m_scroll < layout.minScroll || m_scroll > 0) && !m_buttonDown)
        SetTimer(kSpringTimer, kSpringPeriod, nullptr);

    CFont listFont;
    // The negative height asks for a character height, here 80 percent of m_H rounded to the
    // nearest pixel: 12 gives 9.6, so -10.
    MakeFont(listFont, -static_cast<int>(m_H * 0.8 + 0.5), FW_NORMAL);
    CFont* oldFont = dc.SelectObject(&listFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);

    PaintCells(dc, layout, bg, text);
    PaintScrollBar(dc, layout, bg);
    // Partly scrolled cells spill over the grid's top and bottom. These two strips cover the
    // spill, so they must come after the cells and before the frame, overlay and search bar.
    dc.FillSolidRect(CRect(client.left, client.top, client.right, layout.grid.top), bg);
    dc.FillSolidRect(CRect(client.left, layout.grid.bottom, client.right, client.bottom), bg);
    FrameCell(dc, layout.grid, kGridFrame);
    if (m_reorderActive)
        PaintReorderOverlay(dc, layout, bg);
    if (SearchBarShown())
        PaintSearchBar(dc, layout, bg, text);
    // The old font goes back before listFont is destroyed, since a font still selected into a
    // device context must not be deleted.
    dc.SelectObject(oldFont);
}

// Paints the cells that touch the grid and, on the way, records m_selectionRect, m_gapTop and
// m_lastCellBottom. PaintReorderOverlay reads all three, so it depends on this pass having run
// first.
void CMultipleSelector::PaintCells(CDC& dc, const Layout& layout, COLORREF bg, COLORREF text)
{
    const BOOL enabled = IsWindowEnabled();
    const int columns = std::max(1, m_nColumns);
    const CRect& grid = layout.grid;
    m_lastCellBottom = grid.top + m_scroll;
    for (int row = 0; row < layout.rows; ++row) {
        const int y = grid.top + m_scroll + row * layout.cellH;
        const bool rowHasItems = !Searching() || row * columns < static_cast<int>(m_visible.size());
        // Row 0 gets its background even when the filter matches nothing, so an empty result still
        // shows a band.
        if (row == 0 || rowHasItems)
            dc.FillSolidRect(CRect(grid.left, y, grid.right, y + layout.cellH + 1), DarkenColor(bg, 0.9));
        for (int column = 0; column < columns; ++column) {
            const int position = row * columns + column;
            // While searching, a position is an index into the filtered list and must be
            // translated before m_items is read.
            const int raw = Searching() ? VisibleToRaw(position) : position;
            if (raw < 0 || raw >= GetCount())
                continue;
            const CRect cell = CellRect(layout, position);
            if (!(cell.bottom > grid.top && cell.top < grid.bottom))
                continue;
            COLORREF textColour = enabled ? text : kFrame;
            // The order of these branches sets the precedence: selection first, then the hovered
            // cell, then the item selected before the press, and the plain frame last.
            if (position == m_selected) {
                if (m_reorderActive) {
                    dc.FillSolidRect(&cell, m_draggedRight ? kReorderSourceRight : kReorderSource);
                } else if (!enabled) {
                    dc.FillSolidRect(&cell, kSelectedDisabled);
                } else if (cell.bottom < grid.bottom + 5 && cell.top > grid.top - 1 && !m_thumbDrag) {
                    FillGradient(&dc, cell, kSelectedTop, kSelectedBottom, FALSE);
                } else {
                    dc.FillSolidRect(&cell, kSelectedSolid);
                }
                FrameCell(dc, cell, kFrame);
                textColour = (!enabled || m_reorderActive) ? kFrame : kWhite;
                m_selectionRect = cell;
            } else if (position == m_hover && !m_buttonDown) {
                if (enabled) {
                    dc.FillSolidRect(&cell, DarkenColor(bg, 0.95));
                    FrameCell(dc, cell, kFrame);
                    textColour = text;
                }
            } else if (position == m_hover && m_buttonDown) {
                dc.FillSolidRect(&cell, DarkenColor(bg, 0.8));
                FrameCell(dc, cell, kFrame);
                textColour = text;
            } else if (position == m_selectedBeforePress && m_buttonDown) {
                dc.FillSolidRect(&cell, MixColors(kPressedBefore, 0.5, DarkenColor(bg, 0.8), 0.5));
                FrameCell(dc, cell, kGridFrame);
                textColour = text;
            } else {
                FrameCell(dc, cell, kFrame);
            }
            // The target cell's background is blanked and its top kept, which is where the overlay
            // draws the insertion line.
            if (m_reorderActive && position == m_reorderTarget) {
                dc.FillSolidRect(&cell, bg);
                m_gapTop = cell.top;
            }
            dc.SetTextColor(textColour);
            DrawItem(dc, cell, raw, m_reorderActive && position == m_selected);
            m_lastCellBottom = cell.bottom;
        }
    }
}

void CMultipleSelector::PaintScrollBar(CDC& dc, const Layout& layout, COLORREF bg)
{
    const CRect& grid = layout.grid;
    const CRect& client = layout.client;
    // The track is as wide as the label height. An odd width loses a pixel on the left, so the
    // thumb's round ends can sit on its centre line.
    CRect track(client.right - m_L, grid.top, client.right, grid.bottom);
    if (track.Width() % 2)
        track.left += 1;
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    m_thumbRect.SetRectEmpty();
    // Also protects the division below, as minScroll is the divisor.
    if (layout.minScroll < 0) {
        COLORREF fill = (m_overScrollBar || m_thumbDrag) ? BrightenColor(shadow, 0.1) : shadow;
        if (!IsWindowEnabled())
            fill = bg;
        dc.FillSolidRect(&track, fill);
        int length = 0, free = 0;
        ThumbRun(layout, length, free);
        const double share = static_cast<double>(-m_scroll) / static_cast<double>(-layout.minScroll);
        // Past the lower end the share exceeds 1 and the bottom is cut off at the grid, so the
        // thumb shrinks: in a grid 200 high with a length of 50, a share of 1.1 puts the top at
        // 165 and leaves 35 pixels.
        int thumbTop = grid.top + static_cast<int>((grid.Height() - length) * share);
        thumbTop = std::max(thumbTop, static_cast<int>(grid.top));
        const int thumbBottom = std::min(thumbTop + length, static_cast<int>(grid.bottom));
        CRect thumb(track.left, thumbTop, track.right, thumbBottom);
        thumb.DeflateRect(2, 1);
        if (IsWindowEnabled()) {
            CRect inner = thumb;
            if (thumb.Width() > 8)
                inner.DeflateRect(1, 0);
            int w = inner.Width();
            if (w > 3) {
                if (w % 2) {
                    inner.right += 1;
                    ++w;
                }
                // The straight part gives up one width at each end, and a disc of that diameter
                // rounds it off.
                inner.top += w;
                inner.bottom -= w;
                FillDisc(&dc, inner.left + w / 2, inner.top - 1, w, bg);
                FillDisc(&dc, inner.left + w / 2, inner.bottom + 1, w, bg);
            }
            dc.FillSolidRect(&inner, bg);
        }
        // Back to the full width of the track, so that OnLButtonDown accepts a press on the margin
        // beside the painted thumb.
        thumb.InflateRect(2, 1);
        m_thumbRect = thumb;
    } else {
        dc.FillSolidRect(&track, shadow);
    }
    m_trackRect = track;
}

// Draws the dragged item floating at the pointer's height and, unless it was dragged right, a line
// at the gap where it would land.
void CMultipleSelector::PaintReorderOverlay(CDC& dc, const Layout& layout, COLORREF /*bg*/)
{
    const CRect& grid = layout.grid;
    CRect floating = m_selectionRect;
    const int height = floating.Height();
    floating.top = m_reorderPoint.y - height / 2;
    floating.bottom = floating.top + height;
    if (m_draggedRight)
        floating.OffsetRect(30, 0);
    if (!m_draggedRight && m_reorderTarget >= 0) {
        // A target at the end of the list has no cell of its own, so the line goes below the last
        // painted cell.
        const int y = m_reorderTarget >= GetCount() ? m_lastCellBottom : m_gapTop;
        // An arrowhead pointing left, one pixel high at its tip and seven at its base. For target
        // 0 the half above the line is left out.
        for (int c = 0; c < 4; ++c) {
            const int x = grid.right - 6 + c;
            for (int d = -c; d <= c; ++d)
                if (!(d < 0 && m_reorderTarget == 0))
                    dc.SetPixelV(x, y + d, kGridFrame);
        }
        const int right = layout.client.right - 9;
        dc.FillSolidRect(CRect(grid.left, y - 1, right, y), 0x101010);
        dc.FillSolidRect(CRect(grid.left, y, right, y + 1), 0xe9ad7c);
        dc.FillSolidRect(CRect(grid.left, y + 1, right, y + 2), 0x101010);
    }
    const int cellRight = floating.right;
    floating.left += 5;
    floating.right -= 5 + 3;
    if (m_draggedRight)
        FillGradient(&dc, floating, 0xaeade2, 0x817ec4, FALSE);
    else
        FillGradient(&dc, floating, 0xf3ac6a, 0xb7702e, FALSE);
    FrameCell(dc, floating, 0x404040);
    dc.SetTextColor(0xdcdcdc);
    DrawItem(dc, floating, PositionToRaw(m_reorderSource), FALSE);
    if (m_draggedRight) {
        const CRect strip(cellRight - 20, floating.top + 1, grid.right, floating.bottom - 1);
        FillGradient(&dc, strip, 0x9a99ce, 0x6d6ab0, TRUE);
        const CPoint centre = strip.CenterPoint();
        FillDisc(&dc, centre.x, centre.y, 20, 0x7f7dbc);
        dc.FillSolidRect(CRect(centre.x - 5, centre.y - 1, centre.x + 5, centre.y + 1), 0xdcdcdc);
    }
    DrawShadow(&dc, floating, 3);
}

// Paints the pill and stores m_searchRect and m_clearRect, which OnLButtonDown tests. The press
// areas are therefore those of the last paint.
void CMultipleSelector::PaintSearchBar(CDC& dc, const Layout& layout, COLORREF bg, COLORREF text)
{
    const CRect& client = layout.client;
    // A bar kept open is a field a person can see before typing: the
    // palette's base inside a rim, as the desktop's search fields are.
    const bool field = m_bSearchBar && IsWindowEnabled();
    const COLORREF fill = field ? GetSysColor(COLOR_WINDOW) : IsWindowEnabled() ? bg : DarkenColor(bg, 0.8);
    if (field)
        text = GetSysColor(COLOR_WINDOWTEXT);
    CRect bar(client.left + 9, client.top, client.right - 9, client.top + 16);
    const auto pill = [&](const CRect& r, COLORREF colour) {
        dc.FillSolidRect(&r, colour);
        FillDisc(&dc, r.left, r.top + r.Height() / 2, r.Height(), colour);
        FillDisc(&dc, r.right, r.top + r.Height() / 2, r.Height(), colour);
    };
    if (field) {
        pill(bar, GetSysColor(COLOR_BTNSHADOW));
        pill(CRect(bar.left, bar.top + 1, bar.right, bar.bottom - 1), fill);
    } else {
        pill(bar, fill);
    }
    m_searchRect = bar;
    CRect textBar = bar;
    textBar.InflateRect(6, 0);
    // Stays empty unless a search text exists. An empty rectangle contains no point, so a press
    // cannot hit a button that is not shown.
    m_clearRect.SetRectEmpty();
    if (Searching()) {
        CRect button = textBar;
        button.DeflateRect(0, 1);
        button.left = button.right - 30;
        button.DeflateRect(8, 1);
        if (m_bSearchBar) {
            button.DeflateRect(5, 0);
            button.OffsetRect(4, 0);
            button.left += 1;
        }
        dc.FillSolidRect(&button, kPill);
        FillDisc(&dc, button.left, button.top + 6, 12, kPill);
        FillDisc(&dc, button.right, button.top + 6, 12, kPill);
        CRect label = button;
        if (m_bSearchBar) {
            label.InflateRect(4, 1);
            label.bottom -= 3;
            label.left += 1;
        } else {
            label.InflateRect(8, 1);
        }
        dc.SetTextColor(kWhite);
        dc.DrawText(CString(m_bSearchBar ? u"x" : u"Esc"), &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The press area is taken from the widened label rectangle, so it takes in part of the
        // rounded ends and not just the strip between them.
        m_clearRect = label;
    }
    CFont font;
    MakeFont(font, -m_H, FW_NORMAL);
    CFont* old = dc.SelectObject(&font);
    // The designed grey label, turned over on a dark face.
    dc.SetTextColor(CDesktopShade(fill, text)(kSearchLabel));
    CRect labelRect(textBar.left + 5, textBar.top, textBar.right, textBar.bottom);
    dc.DrawText(CString(u"Search:  "), &labelRect, DT_VCENTER | DT_SINGLELINE);
    const int x = textBar.left + 5 + 48;
    CRect textRect(x, textBar.top, textBar.right, textBar.bottom);
    // Armed and focused text is shown as if selected, because the next key will replace it; with
    // no text yet, a thin caret line stands there instead.
    if (m_armed && m_focus) {
        if (m_search.IsEmpty()) {
            dc.FillSolidRect(CRect(x, bar.top + 1, x + 1, bar.bottom - 1), kPill);
        } else {
            CRect extent = textRect;
            dc.DrawText(m_search, &extent, DT_CALCRECT | DT_VCENTER | DT_SINGLELINE);
            extent.OffsetRect(0, 1);
            extent.InflateRect(2, 0);
            dc.FillSolidRect(&extent, kPill);
            dc.SetTextColor(kWhite);
            dc.DrawText(m_search, &textRect, DT_VCENTER | DT_SINGLELINE);
        }
    } else {
        dc.SetTextColor(text);
        dc.DrawText(m_search, &textRect, DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectObject(old);
}

void CMultipleSelector::DrawItem(CDC& dc, const CRect& cell, int raw, BOOL dimmed)
{
    if (raw < 0 || raw >= GetCount())
        return;
    const Item& item = *m_items[raw];
    int left = cell.left;
    if (m_bNumbers) {
        CString number;
        // Numbered by raw index from 1, so an item keeps its number while a filter hides others.
        number.Format(u"%d", raw + 1);
        CRect box(cell.left, cell.top, cell.left + 18, cell.bottom);
        dc.DrawText(number, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        left = cell.left + 20;
    }
    const bool hasThumb = !item.thumbnail.IsEmpty();
    // Reserves room for a 4:3 picture of the row's height plus a margin: with m_R 30 and m_L 10
    // the text starts 30 / 0.75 + 10 = 50 pixels in. Without a thumbnail only the margin remains.
    const int textLeft = hasThumb ? static_cast<int>(m_R / 0.75f + m_L + left) : left + m_L;
    CRect textArea(textLeft, cell.top, cell.right, cell.bottom);
    const CRect box(left, cell.top, cell.right, cell.bottom - m_L / 5);

    // Two lines need a row more than 2.5 font heights tall: with m_H 12, m_R must be at least 31.
    // Lower rows fall back to the label alone.
    if (m_bTwoLines && !item.extra.IsEmpty() && m_R > m_H * 2.5) {
        CString extra = item.extra;
        const int bar = extra.Find(u'|');
        // Only the part before the first bar is shown. A bar in first place does not cut, as that
        // would leave nothing.
        if (bar > 0)
            extra = extra.Left(bar);
        // DrawText treats a single ampersand as an underline mark, so each is doubled to appear as
        // itself.
        extra.Replace(u"&", u"&&");
        CFont bold;
        MakeFont(bold, -m_H, FW_BOLD);
        CFont* old = dc.SelectObject(&bold);
        CRect labelRect = textArea;
        labelRect.OffsetRect(0, 6);
        dc.DrawText(item.label, &labelRect, DT_SINGLELINE);
        dc.SelectObject(old);
        labelRect.OffsetRect(0, 14);
        dc.DrawText(extra, &labelRect, DT_SINGLELINE);
    } else {
        dc.DrawText(item.label, &textArea, DT_VCENTER | DT_SINGLELINE);
    }

    const CISImageEx& thumb = item.thumbnail;
    if (!hasThumb || thumb.width == 0 || thumb.height == 0)
        return;
    // Shrunk to the cell left of the label, never grown; a small margin.
    const CRect avail(box.left + 5, box.top + 3, std::min(box.right - 3, textLeft - m_L / 2), box.bottom - 1);
    CRect at = FitPictureInBox(int(thumb.width), int(thumb.height), avail);
    // Moves the fitted picture to the left edge of its space, so thumbnails of different widths
    // line up.
    at.OffsetRect(avail.left - at.left, 0);
    if (at.Width() < 1 || at.Height() < 1) return;
    if (!IsWindowEnabled() || dimmed)
        DrawWashedImage(dc, thumb, at);
    else
        DrawPictureInUnits(dc, thumb, at);
}

// Draws a pale, nearly grey copy for disabled or dimmed items, leaving the stored thumbnail
// untouched. If the conversion or the new image fails, no picture is drawn.
void CMultipleSelector::DrawWashedImage(CDC& dc, const CISImageEx& image, const CRect& at)
{
    // Any depth is washed from its 24-bit form.
    CISImageEx rgb;
    if (image.To24(rgb) != 0)
        return;
    CISImageEx washed;
    if (washed.Create(rgb.width, rgb.height, 24) != 0)
        return;
    // The loop walks the pixels as one run of three bytes each, so it relies on rows without
    // padding between them.
    const size_t count = size_t(rgb.width) * rgb.height;
    const BYTE* from = rgb.GetBits();
    BYTE* to = washed.GetBits();
    for (size_t i = 0; i < count; ++i, from += 3, to += 3) {
        // The average of the three channels is mixed half and half with a fixed tint, which
        // flattens the contrast. An average of 0 gives 64, 69, 82 and 255 gives 191, 196, 209, so
        // the results fit a byte.
        const int m = (from[0] + from[1] + from[2]) / 3;
        to[0] = static_cast<BYTE>((m + 128) / 2);
        to[1] = static_cast<BYTE>((m + 138) / 2);
        to[2] = static_cast<BYTE>((m + 164) / 2);
    }
    DrawPictureInUnits(dc, washed, at);
}
