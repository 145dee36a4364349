#include "controls/SliderEx.h"

#include "controls/InplaceEdit.h"
#include "platform/uikit/KitTheme.h"
#include "raster/MemDC2.h"

#include <algorithm>

namespace {

struct SliderInks {
    COLORREF track, fill, fillBelow, handle, handleEdge, handleLine, thumb, dragged;
};

// The designed colours, or in the default interface theme the desktop
// palette's, flat, with its selection colour as the one accent on either
// side of a centred slider.
SliderInks InksNow()
{
    if (CKitPaintManager::GetInterfaceTheme() != kitThemeOffice2003)
        return {RGB(105, 105, 105), RGB(82, 155, 231), RGB(231, 82, 82), RGB(224, 230, 236), RGB(28, 25, 25),
                RGB(160, 160, 160), RGB(192, 128, 128), RGB(255, 255, 255)};
    const COLORREF face = GetSysColor(COLOR_BTNFACE), text = GetSysColor(COLOR_BTNTEXT);
    auto mix = [&](int a, int b) { return (a * 65 + b * 35 + 50) / 100; };
    const COLORREF line = RGB(mix(GetRValue(face), GetRValue(text)), mix(GetGValue(face), GetGValue(text)),
                              mix(GetBValue(face), GetBValue(text)));
    const COLORREF accent = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF field = GetSysColor(COLOR_WINDOW);
    return {line, accent, accent, field, line, line, accent, field};
}

} // namespace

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
    return std::max(m_nMin, std::min(m_nMax, value));
}

void CSliderEx::RedrawNow()
{
    if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CSliderEx::SetPos(int position)
{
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
    parent->PostMessage(WM_HSCROLL, (static_cast<WPARAM>(static_cast<unsigned>(m_nPos)) << 16) | static_cast<WORD>(code),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

void CSliderEx::PreSubclassWindow()
{
    CSliderCtrl::PreSubclassWindow();
    m_nPos = Clamp(m_nPos);
}

CPoint CSliderEx::ThumbCentre(int width, int height) const
{
    const int range = m_nMax + 1 - m_nMin;
    const float scale = static_cast<float>(width - 2 * m_nMargin) / static_cast<float>(range);
    const int p = std::max(m_nMin, std::min(m_nMax + 1, m_nPos));
    return CPoint(static_cast<int>(static_cast<float>(p - m_nMin) * scale) + m_nMargin, height - 5);
}

CString CSliderEx::ValueText() const
{
    const int range = m_nMax + 1 - m_nMin;
    const int p = std::max(m_nMin, std::min(m_nMax + 1, m_nPos));
    int v = p - m_nValueOffset;
    CString text;
    if (m_bCentred) {
        v -= range / 2 + m_nMin;
        text.Format(u"%d", v);
    } else if (m_dValueScale != 1.0) {
        text.Format(u"%.2lG", v / m_dValueScale);
    } else {
        text.Format(u"%d", v);
    }
    return text;
}

BOOL CSliderEx::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CSliderEx::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    m_bEnabledLook = IsWindowEnabled() ? 1 : 0;
    const bool enabled = m_bEnabledLook != 0;
    const int W = client.Width();
    const int H = client.Height();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF tick = enabled ? RGB(128, 128, 128) : RGB(192, 192, 192);
    dc.SelectStockObject(NULL_BRUSH);
    dc.FillSolidRect(&client, face);

    auto fill = [&](int l, int t, int r, int b, COLORREF c) {
        CRect box(l, t, r, b);
        dc.FillSolidRect(&box, c);
    };
    fill(W / 2 - 1, H - 11, W / 2, H - 8, tick);
    fill(6, H - 11, 7, H - 8, tick);
    if (!m_bCentred) {
        const int q = (W - 12) / 4;
        fill(W - 7, H - 11, W - 6, H - 8, tick);
        fill(q + 6, H - 11, q + 7, H - 9, tick);
        fill(3 * q + 6, H - 11, 3 * q + 7, H - 9, tick);
    }

    const CPoint thumb = ThumbCentre(W, H);
    const int X = thumb.x;
    const int Y = thumb.y;
    const SliderInks ink = InksNow();
    if (enabled) {
        fill(5, H - 7, W - 5, H - 3, ink.track);
        if (!m_bCentred) {
            fill(5, H - 7, X, H - 3, ink.fill);
        } else {
            const int C = (W - 10) / 2 + 5;
            if (X >= C)
                fill(C, H - 7, X, H - 3, ink.fill);
            else
                fill(X, H - 7, C, H - 3, ink.fillBelow);
        }
    } else {
        fill(6, H - 6, W - 6, H - 4, face);
    }
    const COLORREF frame = enabled ? RGB(128, 128, 128) : GetSysColor(COLOR_GRAYTEXT);
    CRect track(6, H - 7, W - 6, H - 3);
    dc.Draw3dRect(&track, frame, frame);

    COLORREF disc = face;
    if (enabled) {
        if (m_bDragging)
            disc = ink.dragged;
        else if (m_nThumbColourMode == 0)
            disc = ink.thumb;
        else if (m_nThumbColourMode == 1)
            disc = m_crThumb;
    }
    const int r = m_nMargin - 1;
    CRgn region;
    region.CreateEllipticRgn(X + 1 - r, Y + 1 - r, X + 1 + r, Y + 1 + r);
    CBrush discBrush;
    discBrush.CreateSolidBrush(disc);
    dc.FillRgn(&region, &discBrush);

    CRect handle(X - 6, Y - 5, X + 6, Y + 5);
    if (enabled) {
        dc.FillSolidRect(&handle, ink.handle);
        dc.Draw3dRect(&handle, ink.handleEdge, ink.handleEdge);
        fill(X, Y - 2, X + 1, Y + 2, ink.handleLine);
    } else {
        dc.FillSolidRect(&handle, face);
        const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
        dc.Draw3dRect(&handle, grey, grey);
    }

    if ((m_bDragging && m_bShowValue) || (!m_bDragging && m_bShowValue && m_bShowValueIdle)) {
        const CString text = ValueText();
        CFont font;
        font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, 0, u"Arial");
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        // Over the desktop's face, in its text colour.
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
        const int half = dc.GetTextExtent(text).cx / 2;
        int x = X;
        if (half + x >= W) x = W - half - 1;
        if (x - half < 1) x = half + 1;
        dc.TextOut(x, Y - m_nMargin, text);
        dc.SelectObject(old);
    }
}

bool CSliderEx::MapPoint(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const int range = m_nMax + 1 - m_nMin;
    const float step = static_cast<float>(client.Width() - 2 * m_nMargin) / static_cast<float>(range);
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
    m_bDragging = true;
    m_bChanged = false;
    SetCapture();
    SetFocus();
    if (MapPoint(point)) {
        m_bChanged = true;
        NotifyParent(5);
    }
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
    text.Format(u"%d", m_nPos);
    auto* edit = new CInplaceEdit;
    edit->m_nMax = m_nMax;
    if (!edit->Create(client, this, text)) delete edit;
    Default();
}

LRESULT CSliderEx::OnEditEnd(WPARAM, LPARAM lParam)
{
    const auto* text = reinterpret_cast<LPCTSTR>(lParam);
    const int number = text ? _ttoi(text) : 0;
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
