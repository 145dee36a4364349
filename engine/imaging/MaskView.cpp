/*
 * Shows a picture with its mask as a tint, keeping the untouched source apart from the composed
 * display. Compose reads source and overlay and writes only the display, so an area can be
 * recomposed repeatedly without the tint building up. OnPaint then stretches the display over the
 * client area. Mouse messages go on to the editor, which changes the source's alpha and calls
 * Compose and Invalidate itself.
 */
#include "engine/imaging/MaskView.h"

#include "engine/imaging/MaskEditor.h"
#include "engine/imaging/QuickBitmap8.h"
#include "platform/windowing/Windowing.h"

#include <algorithm>

namespace torvane {

BEGIN_MESSAGE_MAP(CMaskView, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CMaskView::SetImage(const CQuickBitmap* image)
{
    if (!image || !image->IsValid())
        return;
    // The painted mask lives in the source's alpha, which the copy below overwrites, so it is set
    // aside first.
    CQuickBitmap8 mask;
    if (m_source.IsValid())
        mask.FromAlpha(m_source.GetBits(), m_source.GetWidth(), m_source.GetHeight());
    m_display.CopyFrom(*image);
    m_source.CopyFrom(*image);
    // Only a mask of the new size goes back.
    mask.ToAlpha(m_source.GetBits(), m_source.GetWidth(), m_source.GetHeight());
    Compose(0, 0, 0, 0);
    // A picture may be set before the window exists; the composed display then waits for the first
    // paint.
    if (GetSafeHwnd()) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CMaskView::Compose(int left, int top, int right, int bottom)
{
    if (!m_source.IsValid())
        return;
    const int w = m_source.GetWidth();
    const int h = m_source.GetHeight();
    if (m_display.GetWidth() != w || m_display.GetHeight() != h)
        m_display.Create(w, h);
    if (m_overlayOn && (m_overlay.GetWidth() != w || m_overlay.GetHeight() != h)) {
        m_overlay.Create(w, h);
        // A new overlay starts at zero, which means no tint and no markers until something is
        // drawn into it.
        std::fill_n(m_overlay.GetBits(), static_cast<size_t>(w) * h * 4, BYTE{0});
    }
    // Right and bottom are exclusive, so w and h are valid limits and the loops stay inside the
    // buffers.
    left = std::clamp(left, 0, w);
    right = std::clamp(right, 0, w);
    top = std::clamp(top, 0, h);
    bottom = std::clamp(bottom, 0, h);
    if (left == 0 && top == 0 && right == 0 && bottom == 0) {
        right = w;
        bottom = h;
    }
    const bool overlayMask = m_overlayOn && m_overlayMode < 2;
    const bool markers = m_overlayOn && m_highlight;
    const BYTE* src = m_source.GetBits();
    const BYTE* over = m_overlayOn ? m_overlay.GetBits() : nullptr;
    BYTE* dst = m_display.GetBits();
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            const BYTE* s = src + i;
            BYTE* d = dst + i;
            int m = s[3];
            // The overlay's alpha replaces the mask in the tint here, weakened while markers are
            // shown: 200 becomes 140.
            if (overlayMask)
                m = m_highlight ? over[i + 3] * 7 / 10 : over[i + 3];
            if (m != 0) {
                // The tint covers at most about half. For m = 255, g is 129: a blue of 100 drops
                // to 50 and a red of 100 rises to 176. A red of 255 stays 255, so the sum fits a
                // byte.
                const int g = 256 - m / 2;
                d[0] = static_cast<BYTE>(s[0] * g >> 8);
                d[1] = static_cast<BYTE>(s[1] * g >> 8);
                d[2] = static_cast<BYTE>((m / 2 * 255 + s[2] * g) >> 8);
            } else {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
            if (!markers)
                continue;
            if (over[i + 1] > 50) {
                d[2] /= 2;
                d[0] /= 2;
                d[1] = 255;
            }
            // Runs after the green marker, so blue wins where both are set: the green of 255 is
            // halved to 127.
            if (over[i] > 50) {
                d[1] /= 2;
                d[2] /= 2;
                d[0] = over[i];
            }
        }
    }
}

BOOL CMaskView::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area, so erasing first would only cause flicker.
    return TRUE;
}

void CMaskView::OnPaint()
{
    // Constructed even when there is no picture, because it validates the update region; otherwise
    // Windows would keep sending paint messages.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_display.IsValid())
        m_display.Draw(&dc, 0, 0, client.Width(), client.Height());
    else
        dc.FillSolidRect(&client, RGB(48, 48, 48));
}

void CMaskView::OnLButtonDown(UINT, CPoint point)
{
    if (m_editor)
        m_editor->BeginStroke(point, false);
}

void CMaskView::OnRButtonDown(UINT, CPoint point)
{
    if (m_editor)
        m_editor->BeginStroke(point, true);
}

void CMaskView::OnMouseMove(UINT, CPoint point)
{
    // Moves arrive with no button down too; ContinueStroke ignores those outside a stroke.
    if (m_editor)
        m_editor->ContinueStroke(point);
}

void CMaskView::OnLButtonUp(UINT, CPoint)
{
    if (m_editor)
        m_editor->EndStroke();
}

void CMaskView::OnRButtonUp(UINT, CPoint)
{
    if (m_editor)
        m_editor->EndStroke();
}

} // namespace torvane
