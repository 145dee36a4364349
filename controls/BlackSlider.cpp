/*
 * Paints a slider control by hand and turns mouse, key, wheel and timer input into changes of
 * m_position, which are posted to the parent as WM_HSCROLL. The handlers change the shared state
 * (position, hot part, pressed flag, tick count) and force a repaint, and painting draws from that
 * state. In mode 3 a click or wheel step restarts a countdown whose end posts TB_ENDTRACK, while
 * keys post it on release. In mode 4 painting also measures the two button widths, which hit
 * testing then uses, so no button can be hit before the first paint.
 */
#include "controls/BlackSlider.h"

#include "controls/MenuFont.h"
#include "platform/uikit/KitTheme.h"
#include "raster/MemDC2.h"

#include <algorithm>

namespace {

constexpr COLORREF kFrame = RGB(99, 105, 124);

struct Gradient {
    COLORREF top;
    COLORREF bottom;
};
constexpr Gradient kHover{RGB(192, 216, 239), RGB(98, 140, 176)};
constexpr Gradient kPushed{RGB(174, 205, 224), RGB(68, 120, 183)};
constexpr Gradient kIdleArrow{RGB(211, 217, 223), RGB(177, 186, 194)};

// Row by row from the top colour to the bottom one, each row at t = offset /
// extent; only the rows inside the clip box are drawn.
void FillGradient(CDC& dc, const CRect& rect, Gradient g)
{
    CRect clip;
    dc.GetClipBox(&clip);
    CRect area = rect;
    // With an empty clip box the whole rectangle is drawn.
    if (!clip.IsRectEmpty())
        area.IntersectRect(&rect, &clip);
    // The extent comes from the full rectangle, not the clipped area, so a partial repaint gives
    // each row the same colour as a full one. With height 20, row 10 has t = 0.5 and mixes 192 and
    // 98 to 145. The minimum of 1 avoids a division by zero.
    const int extent = std::max(1, static_cast<int>(rect.Height()));
    for (int y = area.top; y < area.bottom; ++y) {
        const double t = static_cast<double>(y - rect.top) / extent;
        auto mix = [t](int a, int b) { return std::min(255, static_cast<int>(a * (1 - t) + b * t)); };
        const COLORREF c = RGB(mix(GetRValue(g.top), GetRValue(g.bottom)), mix(GetGValue(g.top), GetGValue(g.bottom)),
                               mix(GetBValue(g.top), GetBValue(g.bottom)));
        CRect row(area.left, y, area.right, y + 1);
        dc.FillSolidRect(&row, c);
    }
}

COLORREF Mix(COLORREF a, COLORREF b, int percentOfB)
{
    // Adding 50 rounds to the nearest value: 10 and 15 at 35 percent give (650 + 525 + 50) / 100 =
    // 12.
    auto mix = [percentOfB](int x, int y) { return (x * (100 - percentOfB) + y * percentOfB + 50) / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

}  // namespace

// The flat look of the default interface theme: the desktop's face and list
// colours, its selection colour the one accent.
bool CBlackSlider::FlatLook()
{
    return CKitPaintManager::GetInterfaceTheme() == kitThemeOffice2003;
}

COLORREF CBlackSlider::CountdownColour()
{
    return FlatLook() ? Mix(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT), 40) : RGB(224, 128, 128);
}

namespace {

void Frame(CDC& dc, const CRect& rect, COLORREF colour)
{
    dc.Draw3dRect(&rect, colour, colour);
}

void SetPixels(CDC& dc, int x, int top, int bottom, COLORREF colour)
{
    // The bottom row is included, hence the + 1; equal top and bottom draw a single pixel.
    CRect column(x, top, x + 1, bottom + 1);
    dc.FillSolidRect(&column, colour);
}

// The arrow glyphs of the stop chooser, a few pixels each.
void Arrow(CDC& dc, const CRect& button, bool left, COLORREF colour)
{
    // The glyph is three columns of 5, 3 and 1 pixels, and the offsets centre it. In a 20 by 20
    // button at the origin cx is 9 and cy is 8, so the rows run from 8 to 12 and the columns from
    // 8 to 10 for left, 9 to 11 for right.
    const int cx = (button.left - 2 + button.right) / 2;
    const int cy = (button.top - 4 + button.bottom) / 2;
    if (left) {
        SetPixels(dc, cx + 1, cy, cy + 4, colour);
        SetPixels(dc, cx, cy + 1, cy + 3, colour);
        SetPixels(dc, cx - 1, cy + 2, cy + 2, colour);
    } else {
        SetPixels(dc, cx, cy, cy + 4, colour);
        SetPixels(dc, cx + 1, cy + 1, cy + 3, colour);
        SetPixels(dc, cx + 2, cy + 2, cy + 2, colour);
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CBlackSlider, CSliderCtrl)

BEGIN_MESSAGE_MAP(CBlackSlider, CSliderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSELEAVE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CBlackSlider::AddStop(LPCTSTR label, int value)
{
    m_labels.emplace_back(label);
    // A negative value stands for the stop's own index. The label is already in the list, so its
    // index is the size less one.
    m_values.push_back(static_cast<UINT>(value < 0 ? static_cast<int>(m_labels.size()) - 1 : value));
    // Each added stop resets the upper end of the range, so a maximum set earlier through SetRange
    // is lost.
    m_max = static_cast<int>(m_labels.size()) - 1;
}

CString CBlackSlider::GetStopText(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_labels.size()))
        return CString();
    return m_labels[static_cast<size_t>(index)];
}

void CBlackSlider::SetStopText(int index, LPCTSTR label)
{
    if (index >= 0 && index < static_cast<int>(m_labels.size()))
        m_labels[static_cast<size_t>(index)] = label;
}

void CBlackSlider::NotifyParent(int code)
{
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    if (!parent)
        return;
    // The low word carries the code and the bits above it the position: position 3 with
    // TB_ENDTRACK (8) is 0x30008. The message is posted, so the parent handles it later, when
    // m_position may already have moved on.
    parent->PostMessage(WM_HSCROLL, (static_cast<WPARAM>(static_cast<unsigned>(m_position)) << 16) | static_cast<WORD>(code),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

void CBlackSlider::SetRange(int minimum, int maximum, int mode)
{
    // The position is neither clamped nor repainted here; painting clamps what it shows, and the
    // next SetPosition clamps the value itself.
    m_min = minimum;
    m_max = maximum;
    m_mode = mode;
}

int CBlackSlider::GetValue() const
{
    if (m_mode == 3) {
        // The values are indexed from m_min. A position past the end of the list is returned as it
        // is.
        const int index = std::max(0, m_position - m_min);
        if (index < static_cast<int>(m_values.size()))
            return static_cast<int>(m_values[static_cast<size_t>(index)]);
    }
    return m_position;
}

void CBlackSlider::SetValue(int value, BOOL flag)
{
    if (m_mode == 3) {
        // The last of several equal values wins. An unknown value leaves -1, which SetPosition
        // clamps into the range, so with m_min at 0 the first stop is chosen.
        int found = -1;
        for (size_t i = 0; i < m_values.size(); ++i)
            if (static_cast<int>(m_values[i]) == value)
                found = static_cast<int>(i);
        SetPosition(found, flag);
    } else if (m_mode == 4) {
        // Mode 4 ignores the value and goes back to 0, the state in which neither button has been
        // chosen.
        SetPosition(0, flag);
    }
}

void CBlackSlider::SetPosition(int position, BOOL)
{
    // If the range is inverted, the minimum wins. The parent is not notified, so a position set
    // from code does not come back as a message.
    m_position = std::max(m_min, std::min(m_max, position));
    RedrawNow();
}

void CBlackSlider::RedrawNow()
{
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CRect CBlackSlider::PartRect(int part) const
{
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    // Mode 3 has square buttons as wide as the control is high; mode 4 uses the widths
    // PaintCodeField measured last.
    const int first = m_mode == 3 ? h : m_leftWidth;
    const int second = m_mode == 3 ? h : m_rightWidth;
    if (part == 1)
        return CRect(client.left, client.top, client.left + first, client.bottom);
    if (part == 2)
        return CRect(client.right - second, client.top, client.right, client.bottom);
    return CRect(0, 0, 0, 0);
}

int CBlackSlider::PartAt(CPoint point) const
{
    for (int part : {1, 2})
        if (PartRect(part).PtInRect(point))
            return part;
    return 0;
}

void CBlackSlider::StartCountdown()
{
    // Setting a timer whose id is already running restarts it, so each new step puts off the
    // closing TB_ENDTRACK by the full time.
    m_ticks = 0;
    SetTimer(kCountdownTimer, kCountdownMs);
}

// ---- mouse, keys, wheel, timer ------------------------------------------------------

void CBlackSlider::OnLButtonDown(UINT, CPoint point)
{
    m_pressed = 0;
    // A new press stops the running countdown, so TB_ENDTRACK cannot arrive while the button is
    // held; in mode 3 the release starts it again.
    KillTimer(kCountdownTimer);
    m_hot = PartAt(point);
    if (m_hot == 0)
        return;
    m_pressed = 1;
    SetCapture();
    RedrawNow();
}

void CBlackSlider::OnMouseMove(UINT, CPoint point)
{
    // The hot part stays frozen while pressed, so the release acts on the button that was pressed
    // even if the pointer has left it.
    if (m_pressed)
        return;
    if (!m_trackingLeave) {
        // Windows reports a leave only once per request; OnMouseLeave clears the flag so that the
        // next move asks again.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        m_trackingLeave = TrackMouseEvent(&track);
    }
    const int part = PartAt(point);
    if (part != m_hot) {
        m_hot = part;
        RedrawNow();
    }
}

void CBlackSlider::OnMouseLeave()
{
    m_trackingLeave = FALSE;
    if (m_hot) {
        m_hot = 0;
        RedrawNow();
    }
}

void CBlackSlider::OnLButtonUp(UINT, CPoint)
{
    m_pressed = 0;
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_mode == 3) {
        // Steps wrap at both ends: in a range of 0..4, left from 0 goes to 4 and right from 4 goes
        // to 0.
        if (m_hot == 1)
            m_position = m_position - 1 < m_min ? m_max : m_position - 1;
        else if (m_hot == 2)
            m_position = m_position + 1 > m_max ? m_min : m_position + 1;
        StartCountdown();
        // TB_THUMBTRACK goes out at once only if the owner asked for it; TB_ENDTRACK follows when
        // the countdown ends.
        if (m_notifyAtOnce)
            NotifyParent(TB_THUMBTRACK);
        RedrawNow();
    } else if (m_mode == 4) {
        if (m_hot)
            m_position = m_hot;
        NotifyParent(TB_ENDTRACK);
        RedrawNow();
    }
}

void CBlackSlider::OnTimer(UINT_PTR id)
{
    if (id != kCountdownTimer) {
        CSliderCtrl::OnTimer(id);
        return;
    }
    // The test is passed on the 11th tick, about 880 ms after the last step. Zeroing the count
    // then removes the bar at the repaint below.
    if (++m_ticks > kCountdownTicks) {
        KillTimer(kCountdownTimer);
        NotifyParent(TB_ENDTRACK);
        m_ticks = 0;
    }
    RedrawNow();
}

void CBlackSlider::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    int step = 0;
    int code = 0;
    switch (key) {
    // Page and line sizes are asked of the underlying trackbar; moves back are negative.
    case VK_PRIOR: step = -static_cast<int>(SendMessage(TBM_GETPAGESIZE)), code = TB_PAGEUP; break;
    case VK_NEXT: step = static_cast<int>(SendMessage(TBM_GETPAGESIZE)), code = TB_PAGEDOWN; break;
    case VK_LEFT:
    case VK_UP: step = -static_cast<int>(SendMessage(TBM_GETLINESIZE)), code = TB_LINEUP; break;
    case VK_RIGHT:
    case VK_DOWN: step = static_cast<int>(SendMessage(TBM_GETLINESIZE)), code = TB_LINEDOWN; break;
    // Home and End are swallowed, so the base class does not see them.
    case VK_HOME:
    case VK_END: return;
    default: CSliderCtrl::OnKeyDown(key, repeat, flags); return;
    }
    // Past an end the position wraps round; a step of many spans wraps as often.
    const long long span = static_cast<long long>(m_max) + 1 - m_min;
    long long p = static_cast<long long>(m_position) + step;
    // In a range of 0..4 the span is 5. From 3 a step of 4 gives 7 and wraps to 0 + 7 % 5 = 2;
    // from 1 a step of -3 gives -2 and wraps to 4 - 6 % 5 = 3. An empty span skips the remainder,
    // which would divide by zero, and the clamp below yields m_min.
    if (span > 0) {
        if (p > m_max)
            p = m_min + (p - m_min) % span;
        else if (p < m_min)
            p = m_max - (m_max - p) % span;
    }
    m_position = static_cast<int>(std::max<long long>(m_min, std::min<long long>(m_max, p)));
    RedrawNow();
    NotifyParent(code);
}

void CBlackSlider::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    // Auto-repeat sends many key-downs, each posting its own step code, but one key-up, so a held
    // key ends in a single TB_ENDTRACK without a countdown.
    case VK_DOWN: NotifyParent(TB_ENDTRACK); return;
    case VK_HOME:
    case VK_END: return;
    default: CSliderCtrl::OnKeyUp(key, repeat, flags);
    }
}

BOOL CBlackSlider::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    // Wheel messages carry screen coordinates, hence the window rectangle. With the pointer
    // elsewhere, focus goes to the parent so that later wheel turns no longer land here.
    if (!IsWindowVisible() || !window.PtInRect(point)) {
        if (CWnd* parent = GetParent())
            parent->SetFocus();
        return CSliderCtrl::OnMouseWheel(flags, delta, point);
    }
    if (delta == 0)
        return TRUE;
    // Towards the user is the next position; the wheel stops at the ends.
    const int next = delta < 0 ? m_position + 1 : m_position - 1;
    // One message moves one stop, however large its delta.
    m_position = std::max(m_min, std::min(m_max, next));
    RedrawNow();
    NotifyParent(TB_THUMBTRACK);
    StartCountdown();
    return TRUE;
}

void CBlackSlider::OnSetFocus(CWnd*)
{
    if (!m_hasFocus) {
        m_hasFocus = TRUE;
        RedrawNow();
    }
}

void CBlackSlider::OnKillFocus(CWnd*)
{
    if (m_hasFocus) {
        m_hasFocus = FALSE;
        RedrawNow();
    }
}

// ---- painting -----------------------------------------------------------------------

BOOL CBlackSlider::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    return TRUE;
}

void CBlackSlider::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    dc.FillSolidRect(&client, RGB(132, 137, 150));
    dc.SelectStockObject(NULL_BRUSH);
    if (m_mode == 3)
        PaintStopChooser(dc, client);
    else if (m_mode == 4)
        PaintCodeField(dc, client);
}

void CBlackSlider::PaintStopChooser(CDC& dc, const CRect& client)
{
    const bool flat = FlatLook();
    const COLORREF face = GetSysColor(COLOR_BTNFACE), ink = GetSysColor(COLOR_BTNTEXT);
    const COLORREF line = Mix(face, ink, 35), accent = GetSysColor(COLOR_HIGHLIGHT);
    if (flat)
        dc.FillSolidRect(&client, Mix(face, ink, 7));
    else
        FillGradient(dc, client, Gradient{RGB(191, 197, 203), RGB(157, 166, 174)});
    CFont font;
    CreateMenuFont(font, 1.0);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(flat ? ink : RGB(0, 0, 0));
    if (m_ticks > 0) {
        CRect bar = client;
        bar.InflateRect(1, 1);
        bar.OffsetRect(0, -1);
        // The bar grows by a tenth of the width per tick. A client 200 wide gives a bar 202 wide,
        // 20 pixels a tick, so after 5 ticks it ends at -1 + 100 = 99. It is drawn before the
        // label and buttons, which therefore stay on top.
        bar.right = bar.left + bar.Width() / 10 * std::min(m_ticks, static_cast<int>(kCountdownTicks));
        dc.FillSolidRect(&bar, CountdownColour());
    }
    // The position may lie outside a range changed after it was set, so only the displayed value
    // is clamped. A position without a label is shown as a number.
    const int shown = std::max(m_min, std::min(m_max, m_position));
    CString label;
    if (shown >= 0 && shown < static_cast<int>(m_labels.size()))
        label = m_labels[static_cast<size_t>(shown)];
    else
        label.Format(u"%d", shown);
    CRect text = client;
    dc.DrawText(label, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    for (int part : {1, 2}) {
        const CRect button = PartRect(part);
        const bool hot = m_hot == part;
        if (flat) {
            dc.FillSolidRect(&button, hot ? (m_pressed ? accent : Mix(face, accent, 20)) : face);
            Arrow(dc, button, part == 1, hot && m_pressed ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
            Frame(dc, button, line);
        } else {
            FillGradient(dc, button, hot ? (m_pressed ? kPushed : kHover) : kIdleArrow);
            Arrow(dc, button, part == 1, RGB(0, 0, 0));
            Frame(dc, button, kFrame);
        }
    }
    Frame(dc, client, flat ? line : kFrame);
    // The font is local while the device context belongs to the caller, so the old font must
    // return before this one is destroyed.
    dc.SelectObject(oldFont);
}

void CBlackSlider::PaintCodeField(CDC& dc, const CRect& client)
{
    const bool flat = FlatLook();
    const COLORREF face = GetSysColor(COLOR_BTNFACE), ink = GetSysColor(COLOR_BTNTEXT);
    const COLORREF line = flat ? Mix(face, ink, 35) : kFrame, accent = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF back = flat ? GetSysColor(COLOR_WINDOW) : RGB(250, 250, 250);
    // While a button is held, the field behind the code text takes a pressed colour too.
    if (m_pressed && m_hot == 1)
        back = flat ? Mix(back, accent, 25) : RGB(255, 150, 150);
    else if (m_pressed && m_hot == 2)
        back = flat ? Mix(back, accent, 25) : RGB(65, 154, 248);
    dc.FillSolidRect(&client, back);
    CFont buttonFont;
    CreateMenuFont(buttonFont, 0.75, 0, u"Tahoma");
    CFont* oldFont = dc.SelectObject(&buttonFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(flat ? GetSysColor(COLOR_WINDOWTEXT) : RGB(0, 0, 0));
    const CString fallback[3] = {u"text 0", u"text 1", u"text 2"};
    // Label 0 is the text in the middle, 1 and 2 the buttons; the fallback fills in for labels not
    // added.
    auto label = [&](int i) { return i < static_cast<int>(m_labels.size()) ? m_labels[static_cast<size_t>(i)] : fallback[i]; };
    for (int part : {1, 2}) {
        const CString text = label(part);
        // The width is the text plus one text height, half of it as margin on each side: 40 by 12
        // gives 52, with 6 left and right. It must be stored before PartRect is called, which
        // reads it.
        const CSize size = dc.GetTextExtent(text);
        (part == 1 ? m_leftWidth : m_rightWidth) = size.cx + size.cy;
        CRect button = PartRect(part);
        const bool hot = m_hot == part;
        if (flat)
            dc.FillSolidRect(&button, hot ? (m_pressed ? accent : Mix(face, accent, 20)) : face);
        else if (hot)
            FillGradient(dc, button, m_pressed ? kPushed : kHover);
        else
            dc.FillSolidRect(&button, RGB(200, 200, 200));
        const COLORREF saved = dc.GetTextColor();
        if (flat)
            dc.SetTextColor(hot && m_pressed ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
        dc.DrawText(text, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SetTextColor(saved);
        Frame(dc, button, line);
    }
    Frame(dc, client, line);
    CFont codeFont;
    CreateMenuFont(codeFont, 0.85, 0, u"Courier New");
    dc.SelectObject(&codeFont);
    // The middle field is what the buttons leave over, so both widths must have been measured by
    // the loop above.
    CRect code(client.left + m_leftWidth, client.top, client.right - m_rightWidth, client.bottom);
    dc.DrawText(label(0), &code, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(oldFont);
}
