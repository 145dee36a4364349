/*
 * Draws labelled wheels one under the other and turns horizontal mouse drags on them into values.
 * Painting stores each slot's wheel rectangle, and the mouse handlers hit-test and scale against
 * it, so a slot cannot be dragged before it has been painted. A press picks the active slot and
 * remembers its value; each move computes the value afresh from that start instead of adding
 * steps; the release reports the end and clears the drag. MarkerX and DragValue hold the
 * arithmetic between pixels and values.
 */
#include "library/MultiRoller.h"

#include "platform/uikit/KitStyleParts.h"

#include "controls/MultiControlPaint.h"
#include "library/MultipleSelector.h"
#include "platform/framework/Constants.h"
#include "raster/MemDC2.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const int kWheelFill = 0x968984;
// A cylinder lit from the front: dark at both ends, light in the middle,
// with a brighter top edge and a darker bottom one.
const COLORREF kBodyEnd = 0x65554e, kBodyMiddle = 0xc8bcb9;
const COLORREF kTopEnd = 0x8d7d76, kTopMiddle = 0xdcd0cd;
const COLORREF kBottomEnd = 0x51413a, kBottomMiddle = 0xa09491;
const COLORREF kMarker = 0x0000ff;
const COLORREF kFrame = 0x19191c;
// Slots stand one under the other, this far apart.
const int kSlotPitch = 30;

// Converting a double outside the range of int is undefined, so the value is limited first.
int ToInt(double v) { return static_cast<int>(std::max(double(INT_MIN), std::min(double(INT_MAX), v))); }

} // namespace

IMPLEMENT_DYNCREATE(CMultiRoller, CWnd)

BEGIN_MESSAGE_MAP(CMultiRoller, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CMultiRoller::CMultiRoller() { m_items[0].label = u"Default"; }

BOOL CMultiRoller::Create(const RECT& rect, CWnd* parent)
{
    const BOOL made = CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kChildId);
    if (made)
        ShowWindow(SW_SHOW);
    return made;
}

// Only stores the slot: it neither repaints nor notifies, so a visible roller shows the new value
// at its next paint.
void CMultiRoller::SetItem(int index, const CString& label, int value, int minimum, int maximum)
{
    if (index < 0 || index >= kSlots)
        return;
    Item& item = m_items[index];
    item.label = label;
    item.value = value;
    item.minimum = minimum;
    item.maximum = maximum;
}

int CMultiRoller::GetValue(int index) const { return index >= 0 && index < kSlots ? m_items[index].value : 0; }

void CMultiRoller::NotifyParent(int code)
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    const int value = m_active >= 0 && m_active < kSlots ? m_items[m_active].value : 0;
    // Just the low 16 bits of the value fit in the high word: code 5 with value 50 gives
    // 0x00320005, and -1 gives 0xFFFF0005, so the parent has to read that word as signed.
    const WPARAM wParam = (UINT(code) & 0xFFFF) | (UINT(value) << 16);
    parent->PostMessage(WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(m_hWnd));
}

int CMultiRoller::MarkerX(const CRect& wheel, int value, int minimum, int maximum)
{
    // Equal limits count as a range of 1, which avoids a division by zero.
    float range = float(maximum) - float(minimum);
    if (range < 1)
        range = 1.0f;
    // For a wheel from 5 to 107 and a range of 0 to 100, value 50 gives 5 + 1 + 50 = 56. Value 100
    // would give 106 and is held at 105, inside the right edge.
    const double offset = (wheel.Width() - 2) / range * (double(value) - minimum);
    const int m = ToInt(wheel.left + 1 + std::trunc(offset));
    return std::max(wheel.left + 1, std::min(wheel.right - 2, m));
}

int CMultiRoller::DragValue(const CRect& wheel, int startValue, int minimum, int maximum, int pressX, int x)
{
    // A wheel 100 wide with a range of 0 to 100 gives 101 / 101, one unit per pixel, so a drag of
    // 12 to the right from 50 answers 62. The moved part is cut towards zero before the start is
    // added, so both directions behave alike.
    const int w1 = std::max(1, wheel.Width() + 1);
    const float perPixel = (float(maximum) + 1 - float(minimum)) / float(w1);
    return ToInt(double(ToInt(perPixel * float(x - pressX))) + startValue);
}

void CMultiRoller::OnPaint()
{
    CPaintDC paint(this);
    CMemDC2 dc(&paint);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CFont font;
    font.CreateFont(-10, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, u"Arial");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.SetBkMode(TRANSPARENT);
    const int W = client.Width();
    for (int slot = 0; slot < m_count; ++slot) {
        Item& item = m_items[slot];
        const int y = client.top + 1 + kSlotPitch * slot;
        // The hit test and the drag scale read this rectangle later, so it has to be the one
        // drawn.
        item.wheel = CRect(5, y + 13, W - 5, y + 28);
        DrawWheel(dc, item.wheel, item);
        CRect text(5, y, W - 5, y + 16);
        dc.DrawText(item.label, &text, DT_SINGLELINE);
        CString value;
        value.Format(u"%d", item.value);
        dc.DrawText(value, &text, DT_SINGLELINE | DT_RIGHT);
    }
    // The font is destroyed before dc, being declared after it, so it must be deselected first.
    dc.SelectObject(oldFont);
}

void CMultiRoller::DrawWheel(CDC& dc, const CRect& rect, const Item& item) const
{
    if (MultiFlatLook()) {
        DrawFlatWheel(dc, rect, item);
        return;
    }
    const int w = rect.Width();
    dc.FillSolidRect(&rect, kWheelFill);
    const int cx = rect.left + w / 2;
    // Each band is two gradients mirrored at the centre; the narrow edge bands go over the body
    // and so must follow it.
    auto shade = [&](int top, int bottom, COLORREF end, COLORREF middle) {
        CMultipleSelector::FillGradient(&dc, CRect(rect.left, top, cx, bottom), end, middle, TRUE);
        CMultipleSelector::FillGradient(&dc, CRect(cx, top, rect.right, bottom), middle, end, TRUE);
    };
    shade(rect.top, rect.bottom, kBodyEnd, kBodyMiddle);
    shade(rect.top, rect.top + 2, kTopEnd, kTopMiddle);
    shade(rect.bottom - 1, rect.bottom, kBottomEnd, kBottomMiddle);

    // One degree of turn per pixel dragged, repeating every ten.
    const int turn = (item.current.x - item.press.x) % 10;
    // The cosine places the ridges, crowding them towards both ends, and the sine sets their
    // brightness: with no turn the one at 5 degrees gets 11, the one at 85 gets 127. The remainder
    // keeps the drag's sign, so an angle can fall to -4, where the sine is negative and is held at
    // 0.
    for (int a = 5; a <= 165; a += 10) {
        const float theta = float((a + turn) * kPi / 180);
        const int x = static_cast<int>(std::cos(theta) * w * 0.5f + w / 2 + rect.left);
        if (x <= rect.left || x >= rect.right)
            continue;
        const int v = std::max(0, static_cast<int>(std::sin(theta) * 128));
        dc.FillSolidRect(CRect(x, rect.top + 1, x + 1, rect.bottom - 1), RGB(v, v, v));
    }

    const int m = MarkerX(rect, item.value, item.minimum, item.maximum);
    dc.FillSolidRect(CRect(m, rect.top + 1, m + 1, rect.bottom), kMarker);

    CBrush frame(kFrame);
    CRect outline(rect.left, rect.top - 1, rect.right, rect.bottom + 1);
    dc.FrameRect(&outline, &frame);
}

// The default interface theme's flat look: the desktop style's slider, as
// the sliders beside it, its handle at the value's marker.
void CMultiRoller::DrawFlatWheel(CDC& dc, const CRect& rect, const Item& item) const
{
    KitSliderFace face;
    // Compares addresses, so item must be an element of m_items itself; a copy would never look
    // pressed.
    face.pressed = m_dragging && m_active >= 0 && &m_items[m_active] == &item;
    KitDrawSlider(m_hWnd, dc.GetSafeHdc(), rect, MarkerX(rect, item.value, item.minimum, item.maximum), face);
}

void CMultiRoller::OnLButtonDown(UINT flags, CPoint point)
{
    m_active = -1;
    if (!m_dragging) {
        for (int slot = 0; slot < m_count; ++slot) {
            Item& item = m_items[slot];
            if (!item.wheel.PtInRect(point))
                continue;
            m_active = slot;
            m_dragging = true;
            item.press = item.current = point;
            m_startValue = item.value;
            // Capture keeps the moves and the release coming here when the pointer leaves the
            // window.
            SetCapture();
            break;
        }
    }
    CWnd::OnLButtonDown(flags, point);
}

void CMultiRoller::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dragging && m_active >= 0) {
        Item& item = m_items[m_active];
        item.current = point;
        if (!item.wheel.IsRectEmpty()) {
            int value = DragValue(item.wheel, m_startValue, item.minimum, item.maximum, item.press.x, point.x);
            // A value equal to the start changes nothing: the last one stays.
            if (value != m_startValue) {
                // Limited after the comparison, so a drag beyond the end still redraws: the ridges
                // go on turning while the value stands at its limit.
                value = std::max(item.minimum, std::min(item.maximum, value));
                item.value = value;
                NotifyParent(SB_THUMBTRACK);
                RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            }
        }
    }
    CWnd::OnMouseMove(flags, point);
}

void CMultiRoller::OnLButtonUp(UINT flags, CPoint point)
{
    ReleaseCapture();
    // Has to come before the drag is cleared, since NotifyParent finds the value through m_active
    // and would send 0 without it.
    NotifyParent(SB_ENDSCROLL);
    m_dragging = false;
    m_startValue = -1;
    m_active = -1;
    CWnd::OnLButtonUp(flags, point);
}
