#include "objects/MemDCzoom.h"

#include "platform/gdi/GdiSurface.h"

namespace {

// Large enough for any window; a bigger area draws straight through.
constexpr long long kMaxBufferPixels = 1LL << 26;

}  // namespace

CMemDCzoom::CMemDCzoom(CDC* target, CRect& area, double zoom) : m_target(target), m_zoom(zoom)
{
    m_inverseZoom = zoom != 0.0 ? 1.0 / zoom : 1.0;
    area.left = static_cast<int>(area.left * zoom);
    area.top = static_cast<int>(area.top * zoom);
    area.right = static_cast<int>(area.right * zoom);
    area.bottom = static_cast<int>(area.bottom * zoom);
    m_area = area;
    if (!target)
        return;
    const int width = m_area.Width(), height = m_area.Height();
    const int scale = VsGetDCScale(target->GetSafeHdc());
    const long long pixels = static_cast<long long>(width) * height * scale * scale;
    if (target->IsPrinting() || width < 1 || height < 1 || pixels > kMaxBufferPixels) {
        // The target's own handles, borrowed for the buffer's life.
        m_hDC = target->m_hDC;
        m_hAttribDC = target->m_hAttribDC;
        m_bPrinting = target->m_bPrinting;
        return;
    }
    m_ownBuffer = TRUE;
    if (scale > 1) {
        m_pixels.assign(static_cast<size_t>(pixels) * 4, 0);
        Attach(VsCreateDCOnPixels(m_pixels.data(), static_cast<std::ptrdiff_t>(width) * scale * 4, width * scale,
                                  height * scale, scale));
    }
    if (!m_hDC) {
        m_pixels.clear();
        CreateCompatibleDC(target);
        if (m_bitmap.CreateCompatibleBitmap(target, width, height))
            m_previousBitmap = SelectObject(&m_bitmap);
    }
    SetWindowOrg(m_area.left, m_area.top);
}

CMemDCzoom::~CMemDCzoom()
{
    if (!m_ownBuffer) {
        m_hDC = m_hAttribDC = nullptr;
        return;
    }
    const int width = m_area.Width(), height = m_area.Height();
    if (m_previousBitmap || !m_pixels.empty()) {
        if (m_zoom == 1.0) {
            m_target->BitBlt(m_area.left, m_area.top, width, height, this, m_area.left, m_area.top, SRCCOPY);
        } else {
            const int left = static_cast<int>(m_area.left * m_inverseZoom);
            const int top = static_cast<int>(m_area.top * m_inverseZoom);
            const int right = static_cast<int>(m_area.right * m_inverseZoom);
            const int bottom = static_cast<int>(m_area.bottom * m_inverseZoom);
            const int previous = m_target->SetStretchBltMode(HALFTONE);
            m_target->StretchBlt(left, top, right - left, bottom - top, this, m_area.left, m_area.top, width, height,
                                 SRCCOPY);
            if (previous)
                m_target->SetStretchBltMode(previous);
        }
    }
    if (m_previousBitmap)
        SelectObject(m_previousBitmap);
    m_bitmap.DeleteObject();
    if (!m_pixels.empty())
        DeleteDC();
}
