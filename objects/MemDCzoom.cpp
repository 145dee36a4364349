/*
 * Gives the caller an off-screen device context to draw on in zoomed coordinates and copies the
 * result onto the target on destruction. The constructors scale the area, then MakeBuffer borrows
 * the target's handles, draws into its own pixel memory or selects a compatible bitmap. The
 * destructor undoes whichever was chosen, going by m_ownBuffer, m_pixels and m_previousBitmap, so
 * the target must outlive this object.
 */
#include "objects/MemDCzoom.h"

#include "platform/gdi/GdiSurface.h"

#include <cstring>

namespace {

// Large enough for any window; a bigger area draws straight through.
constexpr long long kMaxBufferPixels = 1LL << 26;

// Each coordinate times the zoom, truncated.
CRect Scaled(const CRect& r, double zoom)
{
    return CRect(static_cast<int>(r.left * zoom), static_cast<int>(r.top * zoom), static_cast<int>(r.right * zoom),
                 static_cast<int>(r.bottom * zoom));
}

}  // namespace

CMemDCzoom::CMemDCzoom(CDC* target, CRect& area, double zoom) : m_target(target), m_zoom(zoom)
{
    m_inverseZoom = zoom != 0.0 ? 1.0 / zoom : 1.0;
    area = Scaled(area, zoom);
    m_area = m_part = area;
    MakeBuffer(true);
}

CMemDCzoom::CMemDCzoom(CDC* target, CRect& area, double zoom, const CRect& part) : m_target(target), m_zoom(zoom)
{
    m_inverseZoom = zoom != 0.0 ? 1.0 / zoom : 1.0;
    CRect shown;
    shown.IntersectRect(&area, &part);
    area = Scaled(area, zoom);
    m_area = area;
    // Area and part are truncated alike, so a part covering the whole area equals m_area and
    // counts as whole.
    m_part = Scaled(shown, zoom);
    // Nothing of the area to show: no buffer, and nothing reaches the target.
    if (m_part.IsRectEmpty())
        return;
    MakeBuffer(m_part == m_area);
}

void CMemDCzoom::MakeBuffer(bool whole)
{
    if (!m_target)
        return;
    const int width = m_area.Width(), height = m_area.Height();
    const int scale = VsGetDCScale(m_target->GetSafeHdc());
    // Widened before multiplying, so the product cannot overflow int. At scale 1, 20000 × 20000
    // gives 400,000,000 pixels, above the limit of 67,108,864.
    const long long pixels = static_cast<long long>(width) * height * scale * scale;
    if (m_target->IsPrinting() || width < 1 || height < 1 || pixels > kMaxBufferPixels) {
        // The target's own handles, borrowed for the buffer's life.
        m_hDC = m_target->m_hDC;
        m_hAttribDC = m_target->m_hAttribDC;
        m_bPrinting = m_target->m_bPrinting;
        return;
    }
    m_ownBuffer = TRUE;
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(width) * scale * 4;
    if (scale > 1 || !whole) {
        // A part needs no cleared whole: only the part is cleared below.
        m_pixels = VsPixelBuffer(static_cast<size_t>(pixels) * 4, whole);
        if (m_pixels)
            Attach(VsCreateDCOnPixels(m_pixels.Data(), pitch, width * scale, height * scale, scale));
    }
    // Reached at scale 1 with the whole area, or when the pixel memory or its context failed.
    // whole becomes true because the clearing below writes to m_pixels, which is empty here.
    if (!m_hDC) {
        m_pixels.Reset();
        whole = true;
        CreateCompatibleDC(m_target);
        if (m_bitmap.CreateCompatibleBitmap(m_target, width, height))
            m_previousBitmap = SelectObject(&m_bitmap);
    }
    // Maps the area's top left corner to the buffer's first pixel, so the caller keeps using the
    // area's coordinates.
    SetWindowOrg(m_area.left, m_area.top);
    if (whole)
        return;
    // Buffer columns in device pixels: at scale 2, with the area starting at 100 and the part at
    // 130, clearing starts at column 60, byte 240.
    const int left = (m_part.left - m_area.left) * scale, right = (m_part.right - m_area.left) * scale;
    for (int y = (m_part.top - m_area.top) * scale; y < (m_part.bottom - m_area.top) * scale; ++y)
        std::memset(m_pixels.Data() + y * pitch + left * 4, 0, static_cast<size_t>(right - left) * 4);
    IntersectClipRect(&m_part);
}

CMemDCzoom::~CMemDCzoom()
{
    if (!m_ownBuffer) {
        m_hDC = m_hAttribDC = nullptr;
        return;
    }
    const CRect& shown = m_part;
    if (m_previousBitmap || m_pixels) {
        if (m_zoom == 1.0) {
            m_target->BitBlt(shown.left, shown.top, shown.Width(), shown.Height(), this, shown.left, shown.top,
                             SRCCOPY);
        } else {
            // Back to target units: at zoom 2, edges at 200 and 500 land on 100 and 250.
            const CRect onTarget = Scaled(shown, m_inverseZoom);
            const int previous = m_target->SetStretchBltMode(HALFTONE);
            m_target->StretchBlt(onTarget.left, onTarget.top, onTarget.Width(), onTarget.Height(), this, shown.left,
                                 shown.top, shown.Width(), shown.Height(), SRCCOPY);
            if (previous)
                m_target->SetStretchBltMode(previous);
        }
    }
    // GDI does not delete a bitmap that is still selected into a context, so the previous one goes
    // back first.
    if (m_previousBitmap)
        SelectObject(m_previousBitmap);
    m_bitmap.DeleteObject();
    // Members are destroyed before the CDC base, so the context must go before the pixel memory it
    // draws on.
    if (m_pixels)
        DeleteDC();
}
