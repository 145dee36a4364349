/*
 * Keeps one picked colour, m_crPrimary, and changes it from the field during a drag or through the
 * colour dialog. A press on the field takes the mouse capture, moves then run Pick, and a release
 * ends the drag and posts the end code to the parent. OnPaint and FieldColor work out hue and
 * lightness by the same formula, so the two must change together. m_rcSwatch serves the painting,
 * the release test and the pointer shape; it follows the window's height only through
 * LayoutSwatch, which the class itself does not call.
 */
#include "controls/ColorSelect.h"

#include "controls/HSLColor.h"
#include "raster/MemDC2.h"

#include <algorithm>
#include <vector>

namespace {

constexpr COLORREF kBack = RGB(202, 202, 202);
constexpr UINT kSwatchCursor = 21800;
constexpr UINT kFieldCursor = 135;
// The field starts right of the swatch and its gap.
constexpr int kFieldLeft = 22;

} // namespace

IMPLEMENT_DYNAMIC(CColorSelect, CSliderCtrl)

BEGIN_MESSAGE_MAP(CColorSelect, CSliderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CColorSelect::CColorSelect() = default;

void CColorSelect::LoadCursors()
{
    // Our own pointers where the program registers them, the standard ones
    // otherwise; loaded once shown, as a pointer needs the toolkit running.
    if (m_hSwatchCursor) return;
    m_hSwatchCursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kSwatchCursor));
    if (!m_hSwatchCursor) m_hSwatchCursor = LoadCursor(nullptr, IDC_HAND);
    m_hFieldCursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kFieldCursor));
    if (!m_hFieldCursor) m_hFieldCursor = LoadCursor(nullptr, IDC_CROSS);
}

CColorSelect::~CColorSelect() = default;

int CColorSelect::LayoutSwatch()
{
    CRect client;
    GetClientRect(&client);
    m_rcSwatch = CRect(0, 1, 20, client.Height() - 1);
    return client.Height() - 1;
}

void CColorSelect::SetActive(BOOL active)
{
    const BOOL changed = (active != 0) != (m_bActive != 0);
    m_bActive = active ? TRUE : FALSE;
    if (changed && GetSafeHwnd()) RedrawWindow();
}

void CColorSelect::NotifyParent(int code)
{
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    // Posted, not sent, so the mouse handler finishes before the owner reacts. The code fills the
    // low word and the high word, the scroll position, stays 0.
    if (parent) parent->PostMessage(WM_VSCROLL, static_cast<WPARAM>(static_cast<WORD>(code)), reinterpret_cast<LPARAM>(m_hWnd));
}

COLORREF CColorSelect::FieldColor(CPoint point, int w, int h)
{
    const int W = w - kFieldLeft;
    // The point is held to columns 23..w-2 and rows 1..h-2, so a drag that leaves the control
    // picks the nearest edge colour. With w = 122 and h = 52, the point (71, 25) gives c = 49, hue
    // 49 * 360 / 98 = 180 and lightness 25 / 50 = 0.5.
    const int x = std::max(kFieldLeft + 1, std::min(w - 2, static_cast<int>(point.x)));
    const int y = std::max(1, std::min(h - 2, static_cast<int>(point.y)));
    const int c = x - kFieldLeft;
    const int r = y;
    CHSLColor color(0);
    color.SetSaturation(1.0f);
    color.SetHue(W - 2 > 0 ? static_cast<float>(c) * 360.0f / static_cast<float>(W - 2) : 0.0f);
    color.SetLightness(h - 2 > 0 ? static_cast<float>(r) / static_cast<float>(h - 2) : 0.0f);
    return color.GetRGB();
}

BOOL CColorSelect::OnEraseBkgnd(CDC*)
{
    // Reports the erasing as done: OnPaint covers the whole client itself, and a separate erase
    // would flicker.
    return TRUE;
}

void CColorSelect::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    const int w = client.Width();
    const int h = client.Height();
    const int W = w - kFieldLeft;
    dc.FillSolidRect(&client, kBack);
    if (m_bActive) {
        dc.FillSolidRect(&m_rcSwatch, m_crPrimary);
        // Sunken: shadow top and left, highlight bottom and right.
        dc.Draw3dRect(&m_rcSwatch, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    } else {
        const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
        dc.Draw3dRect(&m_rcSwatch, grey, grey);
        CRect field(23, 1, w, h - 1);
        dc.FillSolidRect(&field, kBack);
        dc.Draw3dRect(&field, grey, grey);
        return;
    }
    // The field: columns 1..W-2, rows 1..h-2, one colour per pixel.
    const int columns = W - 2;
    const int rows = h - 2;
    if (columns < 1 || rows < 1 || W - 2 <= 0 || h - 2 <= 0) return;
    std::vector<DWORD> pixels(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    CHSLColor color(0);
    color.SetSaturation(1.0f);
    for (int r = 1; r <= rows; ++r) {
        color.SetLightness(static_cast<float>(r) / static_cast<float>(h - 2));
        for (int c = 1; c <= columns; ++c) {
            color.SetHue(static_cast<float>(c) * 360.0f / static_cast<float>(W - 2));
            const COLORREF rgb = color.GetRGB();
            // A 32-bit bitmap wants red in bits 16 to 23 and blue lowest, the reverse of COLORREF.
            // Column c lands at x = 22 + c, the same c that FieldColor derives from a point.
            pixels[static_cast<size_t>(r - 1) * columns + (c - 1)] =
                (DWORD(GetRValue(rgb)) << 16) | (DWORD(GetGValue(rgb)) << 8) | GetBValue(rgb);
        }
    }
    const BITMAPINFO info = VsTopDownBitmapInfo(columns, rows);
    SetDIBitsToDevice(dc.GetSafeHdc(), 1 + kFieldLeft, 1, columns, rows, 0, 0, 0, rows, pixels.data(), &info,
                      DIB_RGB_COLORS);
}

void CColorSelect::Pick(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // The colour comes from the field's formula, so a pick is exact whatever
    // the screen does to the pixels shown.
    m_crPrimary = FieldColor(point, client.Width(), client.Height());
    // Only the swatch is invalidated, as the field does not depend on the picked colour.
    // UpdateWindow paints it at once, so it keeps up with the drag.
    InvalidateRect(&m_rcSwatch, FALSE);
    UpdateWindow();
    if (m_bNotifyPicking) NotifyParent(TB_THUMBPOSITION);
}

void CColorSelect::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bActive) return;
    // The swatch acts on the release, in OnLButtonUp, so a press there starts nothing.
    if (point.x >= 1 && point.x <= 21) return;
    CRect client;
    GetClientRect(&client);
    client.left = kFieldLeft;
    if (client.PtInRect(point)) {
        m_nPickMode = 1;
        SetCapture();
        Pick(point);
    }
}

void CColorSelect::OnMouseMove(UINT, CPoint point)
{
    if (!m_bActive) return;
    // Stored first because OnSetCursor reads it. The direct call is needed as Windows sends no
    // WM_SETCURSOR while the mouse is captured.
    m_ptLast = point;
    OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
    if (m_nPickMode == 1) Pick(point);
}

void CColorSelect::OnLButtonUp(UINT, CPoint point)
{
    // The drag and its capture end before the modal dialog opens, since the dialog needs the
    // mouse.
    m_nPickMode = 0;
    if (GetCapture() == this) ReleaseCapture();
    if (m_rcSwatch.PtInRect(point)) {
        CColorDialog dialog(m_crPrimary, CC_FULLOPEN, this);
        if (dialog.DoModal() == IDOK) m_crPrimary = dialog.GetColor();
        InvalidateRect(&m_rcSwatch, FALSE);
        UpdateWindow();
    }
    NotifyParent(TB_ENDTRACK);
}

void CColorSelect::OnRButtonDown(UINT, CPoint)
{
}

void CColorSelect::OnRButtonUp(UINT, CPoint)
{
    m_nPickMode = 0;
    if (GetCapture() == this) ReleaseCapture();
    NotifyParent(TB_ENDTRACK);
}

BOOL CColorSelect::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (m_bActive) {
        LoadCursors();
        if (m_rcSwatch.PtInRect(m_ptLast)) {
            SetCursor(m_hSwatchCursor);
            return TRUE;
        }
        // Columns 20 to 22, between swatch and field, fall through to the base class's pointer.
        if (m_ptLast.x >= 23) {
            SetCursor(m_hFieldCursor);
            return TRUE;
        }
    }
    return CSliderCtrl::OnSetCursor(wnd, hitTest, message);
}
