/*
 * Draws the slider and turns mouse, key and typed input into a position in m_nPos. ThumbCentre
 * maps a position to a pixel and MapPoint maps a pixel back; both, like OnPaint, take the width
 * from ValueRoom, so the three must change together. A drag runs from OnLButtonDown through
 * OnMouseMove to OnLButtonUp under mouse capture, with m_bDragging and m_bChanged carrying its
 * state. User changes go out through NotifyParent, while SetPos redraws without telling the
 * parent. A right click opens an edit whose result comes back to OnEditEnd.
 */
#include "controls/SliderEx.h"

#include "controls/InplaceEdit.h"
#include "platform/uikit/KitStyleParts.h"
#include "raster/MemDC2.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSliderEx, CSliderCtrl)

BEGIN_MESSAGE_MAP(CSliderEx, CSliderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_TIMER()
    ON_WM_ENABLE()
    ON_MESSAGE(WM_INPLACE_EDIT_END, &CSliderEx::OnEditEnd)
END_MESSAGE_MAP()

int CSliderEx::Clamp(int value) const
{
    // The outer max decides when the range is empty: with m_nMin above m_nMax the result is
    // m_nMin.
    return std::max(m_nMin, std::min(m_nMax, value));
}

void CSliderEx::RedrawNow()
{
    // RDW_UPDATENOW paints before returning, so the handle keeps up with a drag instead of waiting
    // for the queue to empty of mouse messages. Without a window it does nothing, which lets
    // SetPos run before creation.
    if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CSliderEx::SetPos(int position)
{
    // The clamp uses the range as it stands now, so set m_nMin and m_nMax before calling this.
    m_nPos = Clamp(position);
    RedrawNow();
}

void CSliderEx::SetThumbColor(COLORREF color)
{
    m_crThumb = color;
    RedrawNow();
}

void CSliderEx::SetEnabledLook(BOOL enabled)
{
    m_bEnabledLook = enabled ? 1 : 0;
    if (GetSafeHwnd()) Invalidate();
}

void CSliderEx::NotifyParent(int code)
{
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    if (!parent) return;
    // The position sits from bit 16 up and the code in the low 16 bits: position 100 with code 5
    // gives 0x640005. The message is posted, so the parent handles it after the input handler has
    // returned.
    parent->PostMessage(WM_HSCROLL, (static_cast<WPARAM>(static_cast<unsigned>(m_nPos)) << 16) | static_cast<WORD>(code),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

void CSliderEx::PreSubclassWindow()
{
    CSliderCtrl::PreSubclassWindow();
    // Owners may have written the range and position fields directly, so the position is brought
    // into range once the window is attached.
    m_nPos = Clamp(m_nPos);
}

void CSliderEx::CreateValueFont(CFont& font)
{
    // A negative height asks for the height of the characters rather than of the whole cell.
    // Measuring and painting share this font, so the room fits the text.
    font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, 0, u"Arial");
}

int CSliderEx::ValueRoom() const
{
    // The room depends on m_bShowValue alone, not on m_bShowValueIdle, so the track keeps its
    // width when a drag makes a hidden value appear.
    if (!m_bShowValue) return 0;
    CDC measure;
    if (!measure.CreateCompatibleDC(nullptr)) return 0;
    CFont font;
    CreateValueFont(font);
    CFont* old = measure.SelectObject(&font);
    // The widest text the range gives: at its ends (a centred or offset
    // value is negative at the low one) and between them (scaled values).
    int widest = 0;
    // The difference is taken in long long because the two ends of a wide range can lie further
    // apart than an int holds. For 0..255 the samples are 0, 255 and 85.
    for (int position : {m_nMin, m_nMax, m_nMin + static_cast<int>((static_cast<long long>(m_nMax) - m_nMin) / 3)})
        widest = std::max(widest, static_cast<int>(measure.GetTextExtent(TextAt(position)).cx));
    measure.SelectObject(old);
    return widest + 6;
}

CPoint CSliderEx::ThumbCentre(int width, int height) const
{
    const int range = m_nMax + 1 - m_nMin;
    // At least one pixel is left between the margins, so the scale stays positive in a very narrow
    // control.
    const int track = std::max(2 * m_nMargin + 1, width - ValueRoom());
    // With no value shown, width 268, margin 6 and range 0..255, the scale is 256 / 256 = 1, so
    // position 100 has its centre at x = 106.
    const float scale = static_cast<float>(track - 2 * m_nMargin) / static_cast<float>(range);
    const int p = std::max(m_nMin, std::min(m_nMax + 1, m_nPos));
    const int band = std::min(height, KitSliderThickness());
    // Both halves are rounded separately to match the band's top in OnPaint: height 24 and band 21
    // give 1 + 10 = 11, where height / 2 would give 12.
    return CPoint(static_cast<int>(static_cast<float>(p - m_nMin) * scale) + m_nMargin, (height - band) / 2 + band / 2);
}

CString CSliderEx::ValueText() const { return TextAt(m_nPos); }

CString CSliderEx::TextAt(int position) const
{
    const int range = m_nMax + 1 - m_nMin;
    const int p = std::max(m_nMin, std::min(m_nMax + 1, position));
    int v = p - m_nValueOffset;
    CString text;
    if (m_bCentred) {
        // Zero moves to the middle of the range: for 0..255 with no offset, position 100 shows as
        // 100 - 128 = -28. A centred value ignores m_dValueScale.
        v -= range / 2 + m_nMin;
        text.Format(u"%d", v);
    } else if (m_dValueScale != 1.0) {
        // Two significant digits: a value of 25 with scale 10 shows as 2.5.
        text.Format(u"%.2lG", v / m_dValueScale);
    } else {
        text.Format(u"%d", v);
    }
    return text;
}

BOOL CSliderEx::OnEraseBkgnd(CDC*)
{
    // Reports the background as done, since OnPaint fills the whole client area itself; erasing
    // first would only add flicker.
    return TRUE;
}

void CSliderEx::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    // The mouse and key handlers test this field, so they act on the enabled state seen by the
    // latest paint.
    m_bEnabledLook = IsWindowEnabled() ? 1 : 0;
    const int W = client.Width();
    const int H = client.Height();
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));

    // The desktop style's slider across the middle, as its own sliders look
    // beside this one; the handle where this slider's mapping puts it, the
    // value (when shown) in a room of its own at the right end.
    const CPoint thumb = ThumbCentre(W, H);
    const int band = std::min(H, KitSliderThickness());
    const int room = ValueRoom();
    KitSliderFace face;
    face.pressed = m_bDragging;
    const int top = (H - band) / 2;
    KitDrawSlider(m_hWnd, dc.GetSafeHdc(), CRect(0, top, std::max(1, W - room), top + band), thumb.x, face);

    if ((m_bDragging && m_bShowValue) || (!m_bDragging && m_bShowValue && m_bShowValueIdle)) {
        CFont font;
        CreateValueFont(font);
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(m_bEnabledLook ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        CRect box(W - room, top, W, top + band);
        dc.DrawText(ValueText(), &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(old);
    }
}

// Inverse of ThumbCentre, using the same track and scale. In its example x = 106 gives 100, while
// x = 262 gives 256, which the clamp brings to 255. The result tells callers whether there is
// anything to report.
bool CSliderEx::MapPoint(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const int range = m_nMax + 1 - m_nMin;
    const int track = std::max(2 * m_nMargin + 1, static_cast<int>(client.Width()) - ValueRoom());
    const float step = static_cast<float>(track - 2 * m_nMargin) / static_cast<float>(range);
    int value = m_nMin;
    if (step > 0.0f) {
        const float mapped = static_cast<float>(point.x - m_nMargin) / step + static_cast<float>(m_nMin);
        // Far outside the track the float may pass what an int holds.
        const float bounded = std::max(static_cast<float>(m_nMin), std::min(static_cast<float>(m_nMax + 1), mapped));
        value = static_cast<int>(bounded);
    }
    // One past the end maps to the end itself: a click there changes
    // nothing when the thumb is already at the end.
    value = Clamp(value);
    if (value == m_nPos) return false;
    m_nPos = value;
    RedrawNow();
    return true;
}

void CSliderEx::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bEnabledLook) return;
    if (m_bDragging) {
        Default();
        return;
    }
    // Set before MapPoint, whose immediate redraw must already show the pressed handle and the
    // value.
    m_bDragging = true;
    m_bChanged = false;
    // Capture keeps moves and the release coming here when the pointer leaves the control.
    SetCapture();
    SetFocus();
    if (MapPoint(point)) {
        m_bChanged = true;
        NotifyParent(5);
    }
    // MapPoint redraws only on a change, so a press on the current position needs this to show as
    // pressed.
    RedrawNow();
}

void CSliderEx::OnMouseMove(UINT, CPoint point)
{
    if (!m_bEnabledLook) return;
    if (!m_bDragging) {
        Default();
        return;
    }
    if (MapPoint(point)) {
        m_bChanged = true;
        NotifyParent(5);
        RedrawNow();
    }
}

void CSliderEx::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bEnabledLook) {
        if (GetCapture() == this) ReleaseCapture();
        return;
    }
    if (!m_bDragging) {
        Default();
        return;
    }
    m_bDragging = false;
    if (GetCapture() == this) ReleaseCapture();
    // The release point may differ from the last move, so it is mapped too. Code 5 then goes out
    // before the closing 8, and a click that changed nothing posts neither.
    if (MapPoint(point)) {
        NotifyParent(5);
        m_bChanged = true;
    }
    if (m_bChanged) {
        NotifyParent(8);
        m_bChanged = false;
    }
    RedrawNow();
}

void CSliderEx::OnKeyDown(UINT key, UINT, UINT)
{
    // Home and End are swallowed here and in OnKeyUp, so the trackbar underneath does not act on
    // them.
    if (key == VK_HOME || key == VK_END) return;
    int step = 0;
    int code = 0;
    switch (key) {
    case VK_LEFT:
    case VK_UP: step = -m_nLineSize; code = 0; break;
    case VK_PRIOR: step = -m_nPageSize; code = 2; break;
    case VK_RIGHT:
    case VK_DOWN: step = m_nLineSize; code = 1; break;
    case VK_NEXT: step = m_nPageSize; code = 3; break;
    default: Default(); return;
    }
    if (!m_bEnabledLook) return;
    const int range = m_nMax + 1 - m_nMin;
    // Widened so that adding the step cannot overflow near the limits of int.
    long long p = static_cast<long long>(m_nPos) + step;
    // Stepping past an end comes in again from the other end.
    if (range > 0) {
        while (p < m_nMin) p += range;
        while (p >= static_cast<long long>(m_nMax) + 1) p -= range;
    }
    m_nPos = Clamp(static_cast<int>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, p))));
    RedrawNow();
    NotifyParent(code);
}

void CSliderEx::OnKeyUp(UINT key, UINT, UINT)
{
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        // Held keys post a step code per repeat; this single 8 on release marks the change as
        // complete.
        if (m_bEnabledLook) NotifyParent(8);
        return;
    case VK_HOME:
    case VK_END: return;
    default: Default();
    }
}

void CSliderEx::OnRButtonDown(UINT, CPoint)
{
    if (!m_bEnabledLook) return;
    m_nEditStartPos = m_nPos;
    CRect client;
    GetClientRect(&client);
    CString text;
    // The edit starts with the raw position, not the offset, centred or scaled text that ValueText
    // gives, and OnEditEnd reads the number back the same way.
    text.Format(u"%d", m_nPos);
    auto* edit = new CInplaceEdit;
    edit->m_nMax = m_nMax;
    // The edit is deleted here only if its creation fails; after success this class keeps no
    // pointer to it.
    if (!edit->Create(client, this, text)) delete edit;
    Default();
}

LRESULT CSliderEx::OnEditEnd(WPARAM, LPARAM lParam)
{
    const auto* text = reinterpret_cast<LPCTSTR>(lParam);
    const int number = text ? _ttoi(text) : 0;
    // Compared before clamping with the position saved at the right click, so an unedited number
    // posts nothing. Typing 300 in a 0..255 range ends at 255.
    if (number != m_nEditStartPos) {
        m_nPos = Clamp(number);
        RedrawNow();
        NotifyParent(8);
    }
    return 0;
}

void CSliderEx::OnEnable(BOOL)
{
    // The look follows the window's state at the next paint.
    Invalidate();
}

void CSliderEx::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    Default();
}
