#include "raster/MemDC2.h"

#include "platform/gdi/GdiSurface.h"

#ifdef TORVANE_BUILD
namespace torvane {
#endif

CMemDC2::CMemDC2(CDC* target)
{
    Begin(target, nullptr);
}

CMemDC2::CMemDC2(CDC* target, const CRect& rect)
{
    Begin(target, &rect);
}

CMemDC2::CMemDC2(CDC* target, const CRect& rect, CMemDC2Buffer& kept) : m_buffer(&kept)
{
    Begin(target, &rect);
}

void CMemDC2::Begin(CDC* target, const CRect* rect)
{
    m_pDC = target;
    m_oldBitmap = nullptr;
    m_rect.SetRectEmpty();
    if (!target)
        return;
    m_bMemDC = !target->IsPrinting();
    if (!m_bMemDC) {
        // Printing: the target's own handles, borrowed for the object's life.
        m_hDC = target->m_hDC;
        m_hAttribDC = target->m_hAttribDC;
        m_bPrinting = target->m_bPrinting;
        return;
    }
    if (rect)
        m_rect = *rect;
    else
        target->GetClipBox(&m_rect);
    const int scale = VsGetDCScale(target->GetSafeHdc());
    if (scale > 1 && m_rect.Width() > 0 && m_rect.Height() > 0 &&
        static_cast<long long>(m_rect.Width()) * m_rect.Height() * scale * scale <= (1LL << 28)) {
        const int w = m_rect.Width() * scale;
        const int h = m_rect.Height() * scale;
        std::vector<BYTE>& pixels = m_buffer->pixels;
        const size_t bytes = static_cast<size_t>(w) * h * 4;
        if (pixels.size() != bytes)
            pixels.assign(bytes, 0);
        Attach(VsCreateDCOnPixels(pixels.data(), static_cast<std::ptrdiff_t>(w) * 4, w, h, scale));
        m_onPixels = m_hDC != nullptr;
    }
    if (!m_hDC) {
        CreateCompatibleDC(target);
        // The content is left as it is: every caller paints its whole area first.
        CBitmap& bitmap = m_buffer->bitmap;
        BITMAP kept = {};
        const bool fits = bitmap.GetSafeHandle() && bitmap.GetBitmap(&kept) &&
                          kept.bmWidth == m_rect.Width() && kept.bmHeight == m_rect.Height();
        if (!fits && m_rect.Width() > 0 && m_rect.Height() > 0) {
            bitmap.DeleteObject();
            bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height());
        }
        if (bitmap.GetSafeHandle())
            m_oldBitmap = SelectObject(&bitmap);
    }
    // The rectangle's corner lands on the bitmap's first pixel.
    SetWindowOrg(m_rect.left, m_rect.top);
}

CMemDC2::~CMemDC2()
{
    if (!m_bMemDC) {
        // The target's handles are not ours to delete.
        m_hDC = m_hAttribDC = nullptr;
        return;
    }
    if (!m_pDC)
        return;
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if ((m_oldBitmap || m_onPixels) && width > 0 && height > 0) {
#ifdef TORVANE_BUILD
        if (m_scale != 1.0) {
            const int previous = m_pDC->SetStretchBltMode(HALFTONE);
            m_pDC->StretchBlt(static_cast<int>(m_rect.left * m_scale), static_cast<int>(m_rect.top * m_scale),
                              static_cast<int>(width * m_scale), static_cast<int>(height * m_scale), this, m_rect.left,
                              m_rect.top, width, height, SRCCOPY);
            if (previous)
                m_pDC->SetStretchBltMode(previous);
        } else
#endif
        {
            m_pDC->BitBlt(m_rect.left, m_rect.top, width, height, this, m_rect.left, m_rect.top, SRCCOPY);
        }
    }
    if (m_oldBitmap)
        SelectObject(m_oldBitmap);
    // The context goes before the pixels it draws on, which a kept buffer
    // outlives and the own buffer goes with the members.
    if (m_onPixels)
        DeleteDC();
}

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
