/*
 * Paints and clears a mask by laying a brush kernel into the alpha bytes of the view's source
 * picture. Open fills those bytes from the caller's mask, after which the view's mouse messages
 * drive BeginStroke, ContinueStroke and EndStroke. Each dab changes alpha and recomposes just the
 * rectangle it touched, while the caller's mask is written only when the stroke ends. Mask and
 * brush are held as plain pointers, so both must outlive the editor's use of them.
 */
#include "engine/imaging/MaskEditor.h"

#include "engine/imaging/GeneralBrush.h"
#include "engine/imaging/QuickBitmap8.h"
#include "platform/windowing/Windowing.h"

#include <algorithm>

namespace torvane {

BEGIN_MESSAGE_MAP(CMaskEditor, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CMaskEditor::Open(CWnd* parent, const RECT& rect, const CQuickBitmap* background, CQuickBitmap8* mask,
                       const CGeneralBrush* brush, std::function<void()> edited)
{
    if (!background || !background->IsValid() || !mask || !brush)
        return FALSE;
    m_mask = mask;
    m_brush = brush;
    m_edited = std::move(edited);
    if (!Create(nullptr, u"Mask", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, 0))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    if (!m_view.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, client, this, 1))
        return FALSE;
    m_view.m_editor = this;
    SetImage(background);
    // The node's mask goes into the picture's alpha; a mask of another size
    // (or none) starts the picture unpainted.
    CQuickBitmap& source = m_view.m_source;
    const int w = source.GetWidth();
    const int h = source.GetHeight();
    if (m_mask->IsValid() && m_mask->GetWidth() == w && m_mask->GetHeight() == h) {
        m_mask->ToAlpha(source.GetBits(), w, h);
    } else {
        BYTE* bits = source.GetBits();
        for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
            bits[i * 4 + 3] = 0;
    }
    // SetImage composed the display with the alpha the picture brought along, so it is built again
    // now that those bytes hold the mask.
    m_view.Compose(0, 0, 0, 0);
    m_view.Invalidate(FALSE);
    return TRUE;
}

void CMaskEditor::SetImage(const CQuickBitmap* image)
{
    m_view.SetImage(image);
}

void CMaskEditor::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A size message can arrive while the editor's own window is being created, before the view
    // has one.
    if (m_view.GetSafeHwnd())
        m_view.MoveWindow(0, 0, cx, cy);
}

void CMaskEditor::BeginStroke(CPoint point, bool clear)
{
    if (!m_view.m_source.IsValid())
        return;
    m_stroking = true;
    m_clearing = clear;
    // With the mouse captured, moves and the button release still reach the view outside its area,
    // so a stroke dragged off the edge can end.
    m_view.SetCapture();
    Dab(point);
}

void CMaskEditor::ContinueStroke(CPoint point)
{
    if (m_stroking)
        Dab(point);
}

void CMaskEditor::EndStroke()
{
    // Releasing either button ends the stroke, so the release of a second one finds none running
    // and must not count or report again.
    if (!m_stroking)
        return;
    m_stroking = false;
    ReleaseCapture();
    CQuickBitmap& source = m_view.m_source;
    // The mask is updated before the callback runs, so the callback finds the finished stroke in
    // it.
    m_mask->FromAlpha(source.GetBits(), source.GetWidth(), source.GetHeight());
    ++m_strokes;
    if (m_edited)
        m_edited();
}

void CMaskEditor::Dab(CPoint point)
{
    const BYTE* kernel = m_brush->GetKernel();
    const int side = m_brush->GetSide();
    CQuickBitmap& source = m_view.m_source;
    CRect client;
    m_view.GetClientRect(&client);
    if (!kernel || side < 1 || client.Width() < 1 || client.Height() < 1)
        return;
    const int w = source.GetWidth();
    const int h = source.GetHeight();
    // The view shows the picture stretched over it, first stored row at the bottom.
    const int cx = static_cast<int>(static_cast<int64_t>(point.x) * w / client.Width());
    // Flips the row as well as scaling it: with 100 image rows in a view 200 high, point.y 50
    // gives 99 - 25 = 74.
    const int cy = h - 1 - static_cast<int>(static_cast<int64_t>(point.y) * h / client.Height());
    const int x0 = cx - side / 2;
    const int y0 = cy - side / 2;
    const int left = std::max(x0, 0);
    const int right = std::min(x0 + side, w);
    const int bottom = std::max(y0, 0);
    const int top = std::min(y0 + side, h);
    if (left >= right || bottom >= top)
        return;
    BYTE* bits = source.GetBits();
    for (int y = bottom; y < top; ++y) {
        // Kernel rows count from the unclipped y0, so a brush cut by the border keeps its shape:
        // with y0 = -2, image row 0 takes kernel row 2.
        const BYTE* k = kernel + static_cast<size_t>(y - y0) * side;
        for (int x = left; x < right; ++x) {
            BYTE& m = bits[(static_cast<size_t>(y) * w + x) * 4 + 3];
            // With v = 200, painting raises 120 to 200 and keeps 230; clearing lowers 120 to 55
            // and keeps 30.
            const BYTE v = k[x - x0];
            // A stroke raises the mask to the brush (or clears it as far), never past it.
            m = m_clearing ? std::min<BYTE>(m, static_cast<BYTE>(255 - v)) : std::max(m, v);
        }
    }
    m_view.Compose(left, bottom, right, top);
    m_view.Invalidate(FALSE);
}

} // namespace torvane
