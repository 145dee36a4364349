/*
 * Lays out, paints and hit-tests a strip of tabs drawn by the window itself. Texts, ids and kind
 * codes sit in parallel vectors filled by AddTab, so one index reads all three. Layout turns
 * measured texts into rectangles, which painting shifts 2h to the right and hit testing shifts
 * back. Painting lays out again for the current client width before it indexes the rectangles, so
 * tabs added since the last pass have one. A press selects, and the release posts the tab's id to
 * the parent.
 */
#include "controls/NewTabBar.h"

#include "controls/MenuFont.h"
#include "library/MultipleSelector.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/DesktopShade.h"
#include "raster/MemDC2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kFontShare = 0.84;
constexpr COLORREF kClientFill = 0x968984;
constexpr COLORREF kRowTop = 0x8A7868;
constexpr COLORREF kRowBottom = 0xBEA392;
constexpr COLORREF kDarkLine = 0x201F1E;
constexpr COLORREF kSingleRowLine = 0x9C613B;
// A row ends when the next tab would reach this close to the right edge.
constexpr int kRightMargin = 10;

// The last layout x a tab may reach: tabs are drawn 2h to the right of their
// layout rectangles, and one reaching further would be cut off at the edge.
int RowEnd(int W, int h)
{
    // With h = 10 and W = 200 the limit is min(190, 180) = 180; the fixed margin decides only when
    // h is below 5.
    return std::min(W - kRightMargin, W - 2 * h);
}
// How far the top corners of a tab are cut.
constexpr int kCorner = 4;

constexpr COLORREF kPalette[14] = {0xE4A88A, 0x75DBFF, 0x9FCDBD, 0x9F9EF0, 0xE1A6BA, 0xB4BF9A, 0x83B6F7,
                                   0xC0ABD8, 0x83F7BB, 0x8AC1E4, 0x8AE492, 0xC38AE4, 0xF7F183, 0x8398F7};

struct BodyPair {
    COLORREF selectedTop, selectedBottom, top, bottom;
};
constexpr BodyPair kNeutral{0xFFDBB3, 0xD38B48, 0xCCA38F, 0xAE8A72};
constexpr BodyPair kRed{0xAEADE2, 0x807EC4, 0xB7B3CE, 0x9691AA};
constexpr BodyPair kGreen{0xAEE2AD, 0x80C47E, 0xB7CEB3, 0x96AA91};
constexpr BodyPair kYellow{0x8BB2C4, 0x81AAC3, 0xB6B6B8, 0x9A9BA4};

// The outline of a tab with cut top corners, from the bottom left round to the bottom right.
int TabOutline(const CRect& d, int inset, POINT* points)
{
    // The inset moves the sides and the top but not the bottom. The corner shrinks with it, 3
    // instead of 4 for inset 1, which keeps the inner slant close to the outer one.
    const int l = d.left + inset, r = d.right - 1 - inset, t = d.top + inset, b = d.bottom;
    const int corner = std::max(1, kCorner - inset);
    points[0] = {l, b};
    points[1] = {l, t + corner};
    points[2] = {l + corner, t};
    points[3] = {r - corner, t};
    points[4] = {r, t + corner};
    points[5] = {r, b};
    return 6;
}

// The default interface theme draws the bar flat in the desktop's colours,
// the chosen tab its one accent; the others keep their designed gradients.
bool FlatLook()
{
    return CKitPaintManager::GetInterfaceTheme() == kitThemeOffice2003;
}

// A flat tab: the chosen one in the list's colour over an accent line, the
// others on the face with a thin line between them.
void DrawFlatTab(CDC& dc, const CRect& d, const CString& text, bool selected, CFont& font)
{
    if (selected) {
        dc.FillSolidRect(&d, GetSysColor(COLOR_WINDOW));
        dc.FillSolidRect(d.left, d.bottom - 2, d.Width(), 2, GetSysColor(COLOR_HIGHLIGHT));
    } else {
        dc.FillSolidRect(d.right - 1, d.top + 3, 1, d.Height() - 6, GetSysColor(COLOR_BTNSHADOW));
    }
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(selected ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    CRect box(d.left + 8, d.top + 1, d.right - 4, d.bottom - 1);
    dc.DrawText(text, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SelectObject(oldFont);
}

}  // namespace

IMPLEMENT_DYNAMIC(CNewTabBar, CWnd)

BEGIN_MESSAGE_MAP(CNewTabBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CNewTabBar::CNewTabBar()
{
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    const LONG menuHeight =
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) ? metrics.lfMenuFont.lfHeight : -12;
    // The font height is commonly negative, hence the abs. The fallback of -12 gives -10.08, cut
    // to 10. This is h, half a row, so a row is 20 high.
    m_tabHeight = std::abs(static_cast<int>(menuHeight * kFontShare));
    CreateMenuFont(m_font, kFontShare);
}

CNewTabBar::~CNewTabBar() = default;

BOOL CNewTabBar::Create(CWnd* parent, DWORD style, UINT id)
{
    m_parent = parent;
    // A system colour index plus one stands for a brush in a window class. The bar is created with
    // an empty rectangle, so the holder has to size it.
    LPCTSTR className = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    return CWnd::Create(className, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, CRect(0, 0, 0, 0), parent,
                        id);
}

void CNewTabBar::AddTab(const CString& text, UINT id, UINT kind, int)
{
    m_texts.push_back(text);
    m_ids.push_back(id);
    m_kinds.push_back(kind);
}

void CNewTabBar::SetCurSel(int index)
{
    if (!ValidIndex(index))
        return;
    m_current = index;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CNewTabBar::SelectById(UINT id, BOOL notify)
{
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    if (found == m_ids.end())
        return;
    m_current = static_cast<int>(found - m_ids.begin());
    if (notify)
        Notify(m_current);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

int CNewTabBar::GetCurSelId() const
{
    return ValidIndex(m_current) ? static_cast<int>(m_ids[static_cast<size_t>(m_current)]) : -1;
}

CRect CNewTabBar::GetTabRect(int index) const
{
    return index >= 0 && index < static_cast<int>(m_rects.size()) ? m_rects[static_cast<size_t>(index)] : CRect();
}

// Goes through the tabs once and spreads a row only when the next tab no longer fits, so the last
// row keeps its natural widths. With widths 50, 50, 50, h = 10 and W = 200 the tabs would end at
// 70, 140 and 210. As 210 is past 180, the third starts a second row and the first two become 0 to
// 83 and 83 to 179.
std::vector<CRect> CNewTabBar::LayoutTabs(const std::vector<int>& widths, const std::vector<UINT>& kinds, int W,
                                          int h, bool wrap, int& rows)
{
    std::vector<CRect> rects;
    rows = 1;
    int x = 0, y = 0;
    size_t rowStart = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        const int tw = widths[i];
        const UINT kind = i < kinds.size() ? kinds[i] : 0;
        if (kind >= 100)
            x += h;
        int x0 = x, x1 = x0 + tw + 2 * h;
        // A tab at the left edge stays there even when it is too wide, since a new row would give
        // it no more room. A tab that does wrap loses its group gap, as it restarts at 0.
        if (wrap && x1 > RowEnd(W, h) && x0 >= 1) {
            // The finished row is spread over the whole width.
            const double step = static_cast<double>(W - x0 - 2 * h - 1) / static_cast<double>(i - rowStart + 1);
            // Each tab grows by step and moves by the growth of those before it. In the example
            // step is (200 - 140 - 20 - 1) / 3 = 13, so the second tab moves from 70 to 83.
            for (size_t k = rowStart; k < i; ++k) {
                CRect& r = rects[k];
                const int shift = static_cast<int>(static_cast<double>(k - rowStart) * step);
                r.left += shift;
                r.right = static_cast<int>(shift + step + r.right);
            }
            // The last tab takes what is left, including fractions lost in the casts: it ends at
            // 179 and is drawn up to 199. The test keeps the row above untouched when the finished
            // row holds no tab.
            if (i > rowStart)
                rects[i - 1].right = W - 2 * h - 1;
            y += 2 * h;
            ++rows;
            rowStart = i;
            x0 = 0;
            x1 = tw + 2 * h;
        }
        rects.emplace_back(x0, y, x1, y + 2 * h);
        x = x1;
        // A text 50 wide whose tab ends at 140 of 200 leaves 60, less than 100, so the row ends
        // here and stays unspread.
        if (wrap && kind >= 1000 && W - x1 < 2 * tw) {
            y += 2 * h;
            ++rows;
            x = 0;
            // The next row starts here, so its spreading leaves this row alone.
            rowStart = i + 1;
        }
    }
    return rects;
}

std::vector<int> CNewTabBar::MeasureTexts()
{
    std::vector<int> widths;
    // Before the bar has a window the screen's context measures the same font.
    CClientDC dc(GetSafeHwnd() ? this : nullptr);
    CFont* old = dc.SelectObject(&m_font);
    for (const CString& text : m_texts)
        widths.push_back(dc.GetTextExtent(text).cx);
    dc.SelectObject(old);
    return widths;
}

void CNewTabBar::Layout(int width)
{
    // The call also fills m_rows, which comes back as 1 without wrap mode.
    m_rects = LayoutTabs(MeasureTexts(), m_kinds, width, m_tabHeight, m_wrap != 0, m_rows);
}

void CNewTabBar::RecalcLayout(int width)
{
    if (m_wrap)
        Layout(width);
}

int CNewTabBar::GetBarHeight() const
{
    // Reads the rectangles of the last layout, so after a change of tabs or width RecalcLayout has
    // to run first.
    if (m_wrap && !m_rects.empty())
        return m_rects.back().bottom;
    return 2 * m_tabHeight;
}

UINT CNewTabBar::BodyKind(UINT kind)
{
    // Takes off at most one 1000 and one 100: 1101 becomes 101 and then 1.
    if (kind >= 1000)
        kind -= 1000;
    if (kind >= 100)
        kind -= 100;
    return kind;
}

UINT CNewTabBar::OutlineKind(UINT kind)
{
    // The 1000 stays in, so 1101 gives 1001 and 1001 gives 901; both get the default colour in
    // LightLineColor.
    return kind >= 100 ? kind - 100 : kind;
}

void CNewTabBar::BodyColors(UINT kind, int index, bool selected, COLORREF& top, COLORREF& bottom)
{
    const UINT body = BodyKind(kind);
    if (body == 12) {
        const COLORREF c = kPalette[static_cast<size_t>(std::abs(index) % 14)];
        int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        if (!selected) {
            // Pulls an unselected tab towards a common tone: palette entry 0 has red 138, green
            // 168, blue 228 and becomes 136, 157, 189.
            g = (g * 30 + 10690) / 100;
            r = (r * 30 + 9500) / 100;
            b = (b + 403) * 30 / 100;
        }
        bottom = RGB(r, g, b);
        // A fifth of the bottom colour plus 204.5: 136 gives 231 and 255 gives 255, so no channel
        // overflows.
        top = RGB((r * 20 + 20450) / 100, (g * 20 + 20450) / 100, (b * 20 + 20450) / 100);
        return;
    }
    const BodyPair& pair = body == 1 || body == 3 ? kRed : body == 2 ? kGreen : body == 4 ? kYellow : kNeutral;
    top = selected ? pair.selectedTop : pair.top;
    bottom = selected ? pair.selectedBottom : pair.bottom;
}

COLORREF CNewTabBar::LightLineColor(UINT kind, bool selected)
{
    if (!selected)
        return 0xB0A39F;
    switch (OutlineKind(kind)) {
    case 1:
    case 3:
        return 0x8C8FE7;
    case 2:
        return 0x8CE78F;
    case 4:
        return 0x8CC5E2;
    default:
        return 0xECA56A;
    }
}

BOOL CNewTabBar::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    return TRUE;
}

void CNewTabBar::DrawTab(CDC& dc, int index)
{
    const int h = m_tabHeight;
    CRect d = m_rects[static_cast<size_t>(index)];
    d.OffsetRect(2 * h, 0);
    d.right -= 1;
    d.top += 2;
    const bool selected = index == m_current;
    const UINT kind = m_kinds[static_cast<size_t>(index)];
    POINT outline[6];
    const int n = TabOutline(d, 0, outline);
    CRgn body;
    body.CreatePolygonRgn(outline, n, WINDING);
    // The gradient fills a rectangle; the clip keeps it out of the cut corners. It is lifted
    // before the outline is drawn, because a polygon region leaves out its own right edge.
    dc.SelectClipRgn(&body);
    COLORREF top = 0, bottom = 0;
    BodyColors(kind, index, selected, top, bottom);
    // The designed colours, turned over on a dark palette.
    const CDesktopShade shade;
    CMultipleSelector::FillGradient(&dc, d, shade(top), shade(bottom), FALSE);
    dc.SelectClipRgn(nullptr);

    CPen dark(PS_SOLID, 1, shade(kDarkLine));
    CPen light(PS_SOLID, 1, shade(LightLineColor(kind, selected)));
    CPen* oldPen = dc.SelectObject(&dark);
    // Polyline does not close the shape, so the tab stays open at the bottom.
    dc.Polyline(outline, n);
    POINT inner[6];
    TabOutline(d, 1, inner);
    dc.SelectObject(&light);
    dc.Polyline(inner, n);
    dc.SelectObject(oldPen);

    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(shade(RGB(0, 0, 0)));
    CRect text(d.left + 10, d.top + 1, d.right - 2, d.bottom - 1);
    dc.DrawText(m_texts[static_cast<size_t>(index)], &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SelectObject(oldFont);
}

void CNewTabBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    if (FlatLook()) {
        dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        Layout(client.Width());
        for (int i = 0; i < GetTabCount(); ++i) {
            CRect d = m_rects[static_cast<size_t>(i)];
            d.OffsetRect(2 * m_tabHeight, 0);
            DrawFlatTab(dc, d, m_texts[static_cast<size_t>(i)], i == m_current, m_font);
        }
        dc.FillSolidRect(0, client.bottom - 1, client.Width(), 1, GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    const CDesktopShade shade;
    dc.FillSolidRect(&client, shade(kClientFill));
    // Left to right below orientation 2, else top to bottom.
    CMultipleSelector::FillGradient(&dc, client, shade(m_backTop), shade(m_backBottom), m_orientation < 2);
    Layout(client.Width());
    const int h = m_tabHeight;
    if (m_rows >= 2) {
        for (int row = 0; row < m_rows; ++row)
            CMultipleSelector::FillGradient(&dc, CRect(0, row * 2 * h, client.right, (row + 1) * 2 * h),
                                            shade(kRowTop), shade(kRowBottom), FALSE);
    }
    for (int i = GetTabCount() - 1; i >= 0; --i)
        DrawTab(dc, i);
    dc.FillSolidRect(0, client.bottom - 2, client.Width(), 2, shade(kBand));
    if (!ValidIndex(m_current))
        return;
    const UINT outline = OutlineKind(m_kinds[static_cast<size_t>(m_current)]);
    // A selected tab with one of these codes tints the band. Passing the reduced code on is
    // harmless, as OutlineKind leaves values below 100 alone.
    if (outline == 1 || outline == 2 || outline == 4)
        dc.FillSolidRect(0, client.bottom - 2, client.Width(), 2, shade(LightLineColor(outline, true)));
    if (m_rows == 1)
        dc.FillSolidRect(0, m_rects[static_cast<size_t>(m_current)].bottom - 1, client.Width(), 1,
                         shade(kSingleRowLine));
    // Drawn a second time, the selected tab covers the band and the line where they cross it; with
    // code 3 they stay on top.
    if (outline != 3)
        DrawTab(dc, m_current);
}

int CNewTabBar::HitTab(CPoint point) const
{
    // Undoes the drawing shift. PtInRect leaves out the right and bottom edges, so a shared edge
    // belongs to the tab on the right, and a group gap gives -1.
    point.x -= 2 * m_tabHeight;
    for (size_t i = 0; i < m_rects.size(); ++i) {
        if (m_rects[i].PtInRect(point))
            return static_cast<int>(i);
    }
    return -1;
}

void CNewTabBar::OnLButtonDown(UINT, CPoint point)
{
    // The capture brings the release here even when the mouse has left the bar.
    SetCapture();
    m_down = 1;
    m_downPoint = point;
    const int hit = HitTab(point);
    if (hit >= 0)
        m_current = m_pressed = hit;
    Invalidate(FALSE);
}

void CNewTabBar::OnLButtonUp(UINT, CPoint)
{
    ReleaseCapture();
    // The release point is not looked at. A press that hit no tab leaves m_pressed at its idle -1,
    // and a selection changed in between differs from it; neither notifies.
    if (m_down && m_pressed == m_current && ValidIndex(m_pressed))
        Notify(m_pressed);
    m_down = 0;
    m_pressed = -1;
    Invalidate(FALSE);
}

// The index must be valid, which both callers see to. The id travels in the 16-bit high word, so
// larger ids would lose their upper bits. Posting returns without waiting for the parent.
void CNewTabBar::Notify(int index)
{
    CWnd* parent = m_parent ? m_parent : GetParent();
    if (parent && parent->GetSafeHwnd())
        parent->PostMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, m_ids[static_cast<size_t>(index)]),
                            reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CNewTabBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The band's right end moves with the width.
    const CRect oldEnd(m_lastWidth - 2, cy - 6, m_lastWidth, cy), newEnd(cx - 2, cy - 6, cx, cy);
    // Growing from 300 to 400 marks the strips 298 to 300 and 398 to 400, each 6 high. Tabs are
    // not laid out here but when painting.
    InvalidateRect(&oldEnd, FALSE);
    InvalidateRect(&newEnd, FALSE);
    m_lastWidth = cx;
}
