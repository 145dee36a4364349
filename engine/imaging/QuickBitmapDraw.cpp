// Drawing of the engine's 32-bit bitmap into a device context, with the
// optional cache of the last stretched drawing.

#include "engine/imaging/BgraPixels.h"
#include "engine/imaging/QuickBitmap.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstdint>

namespace torvane {

namespace {

// A memory context compatible with dc with one bitmap selected, released in
// reverse order.
class CSelectedMemoryDC {
public:
    // The bitmap stays selected for the lifetime of this object. GDI allows a bitmap in one memory
    // context at a time and does not delete one that is selected, so keep the scope short and
    // leave the bitmap alone within it.
    CSelectedMemoryDC(CDC* dc, CBitmap& bitmap)
    {
        m_memory.CreateCompatibleDC(dc);
        m_previous = m_memory.SelectObject(&bitmap);
    }
    ~CSelectedMemoryDC()
    {
        // The previous bitmap goes back first, which frees the caller's bitmap from the context
        // before the context is deleted.
        m_memory.SelectObject(m_previous);
        m_memory.DeleteDC();
    }
    CSelectedMemoryDC(const CSelectedMemoryDC&) = delete;
    CSelectedMemoryDC& operator=(const CSelectedMemoryDC&) = delete;
    CDC* operator->() { return &m_memory; }
    CDC* Get() { return &m_memory; }

private:
    CDC m_memory;
    CBitmap* m_previous = nullptr;
};

// Compared in 64 bits: a far-off rectangle must not wrap into view.
struct Span {
    int64_t left, top, right, bottom;
};

Span ClipBoxOf(CDC* dc)
{
    CRect box;
    dc->GetClipBox(&box);
    return {box.left, box.top, box.right, box.bottom};
}

bool InsideClipBox(CDC* dc, int x, int y, int cx, int cy)
{
    const Span box = ClipBoxOf(dc);
    // Right and bottom edges are exclusive, hence <=: x = 10 with cx = 90 ends at 100 and still
    // fits a box whose right is 100.
    return x >= box.left && y >= box.top && int64_t(x) + cx <= box.right && int64_t(y) + cy <= box.bottom;
}

} // namespace

void CQuickBitmap::DropCache()
{
    if (!m_cacheOff && m_cache.GetSafeHandle())
        m_cache.DeleteObject();
}

BOOL CQuickBitmap::HasCache() const
{
    return !m_cacheOff && m_cache.GetSafeHandle();
}

// More than a query: a cache of the wrong size is deleted here, which StretchAndCache relies on
// when it comes to store a new one.
BOOL CQuickBitmap::IsCacheOfSize(int cx, int cy)
{
    if (!HasCache())
        return FALSE;
    BITMAP cached;
    if (m_cache.GetBitmap(&cached) && cached.bmWidth == cx && cached.bmHeight == cy)
        return TRUE;
    m_cache.DeleteObject();
    return FALSE;
}

BOOL CQuickBitmap::DrawFromCache(CDC* dc, int x, int y)
{
    if (!HasCache())
        return FALSE;
    BITMAP cached;
    m_cache.GetBitmap(&cached);
    CSelectedMemoryDC memory(dc, m_cache);
    dc->BitBlt(x, y, cached.bmWidth, cached.bmHeight, memory.Get(), 0, 0, SRCCOPY);
    return TRUE;
}

// False means that the caller has nothing left to do, either because nothing can be shown or
// because the cache has just been drawn.
bool CQuickBitmap::NeedsStretching(CDC* dc, int x, int y, int cx, int cy)
{
    if (!IsValid())
        return false;
    const Span box = ClipBoxOf(dc);
    // box.left is 64-bit, so the subtraction cannot wrap. With box.left = 0 and cx = 50, x = -51
    // is a miss, while x = -50 only touches the edge and still goes on.
    if (x > box.right || y > box.bottom || x < box.left - cx || y < box.top - cy)
        return false;
    if (IsCacheOfSize(cx, cy)) {
        DrawFromCache(dc, x, y);
        return false;
    }
    return true;
}

// The pixels come in as a parameter so that DrawWithOffset can pass its tinted copy; m_info
// describes both, as they have the same size and layout.
void CQuickBitmap::StretchAndCache(CDC* dc, int x, int y, int cx, int cy, const BYTE* bits)
{
    const int previousMode = dc->SetStretchBltMode(HALFTONE);
    StretchDIBits(dc->GetSafeHdc(), x, y, cx, cy, 0, 0, GetWidth(), GetHeight(), bits, &m_info, DIB_RGB_COLORS,
                  SRCCOPY);
    // SetStretchBltMode returns 0 on failure, in which case there is no earlier mode to restore.
    if (previousMode)
        dc->SetStretchBltMode(previousMode);
    // Any cache was of another size and deleted on the way here, so the
    // area's own test is all that decides.
    CacheDrawnArea(dc, x, y, cx, cy);
}

void CQuickBitmap::Draw(CDC* dc, int x, int y, int cx, int cy)
{
    if (NeedsStretching(dc, x, y, cx, cy))
        StretchAndCache(dc, x, y, cx, cy, GetBits());
}

void CQuickBitmap::DrawWithOffset(CDC* dc, int x, int y, int cx, int cy)
{
    // Tested before the copy is made, so a miss or a cache hit costs no allocation.
    if (!NeedsStretching(dc, x, y, cx, cy))
        return;
    // The tint goes into a copy, so the pixels are never changed, not even
    // for the length of the drawing.
    VsPixelBuffer tinted(m_pixels.ByteCount());
    if (!tinted)
        AfxThrowMemoryException();
    // Listed in blue, green, red order to match the pixel bytes that c runs over.
    const int add[3] = {GetBValue(m_displayOffset), GetGValue(m_displayOffset), GetRValue(m_displayOffset)};
    const BYTE* in = GetBits();
    BYTE* out = tinted.Data();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i, in += kBgraBytes, out += kBgraBytes) {
        // The sum is formed as an int before it is capped: 200 + 100 gives 300, stored as 255
        // instead of wrapping to 44.
        for (int c = kBlue; c <= kRed; ++c)
            out[c] = static_cast<BYTE>(std::min(in[c] + add[c], 255));
        out[kAlpha] = in[kAlpha];
    }
    StretchAndCache(dc, x, y, cx, cy, tinted.Data());
}

void CQuickBitmap::CacheDrawnArea(CDC* dc, int x, int y, int cx, int cy)
{
    if (m_cacheOff)
        return;
    // Deleted before the tests below, so an area that cannot be cached leaves no cache instead of
    // an outdated one.
    m_cache.DeleteObject();
    if (cx < 1 || cy < 1 || !InsideClipBox(dc, x, y, cx, cy))
        return;
    // Made from dc and not from a memory context, whose initial bitmap is monochrome and would
    // give a monochrome cache.
    if (!m_cache.CreateCompatibleBitmap(dc, cx, cy))
        return;
    CSelectedMemoryDC memory(dc, m_cache);
    memory->BitBlt(0, 0, cx, cy, dc, x, y, SRCCOPY);
}

void CQuickBitmap::SetDisplayOffset(COLORREF offset)
{
    // The cache holds pixels as drawn, with any offset already added, so it cannot serve a new
    // offset. Setting the same value again keeps it.
    if (offset != m_displayOffset)
        DropCache();
    m_displayOffset = offset;
}

// Neither reads nor fills the cache and adds no display offset. The result is TRUE even without
// pixels, so it does not tell whether anything was drawn.
BOOL CQuickBitmap::StretchDraw(CDC* dc, int x, int y, int cx, int cy, int sourceX, int sourceY, int sourceWidth,
                               int sourceHeight)
{
    if (GetBits())
        StretchDIBits(dc->GetSafeHdc(), x, y, cx, cy, sourceX, sourceY, sourceWidth, sourceHeight, GetBits(),
                      &m_info, DIB_RGB_COLORS, SRCCOPY);
    return TRUE;
}

void CQuickBitmap::DrawUnscaled(CDC* dc, int x, int y)
{
    if (!GetBits())
        return;
    // The 0 and GetHeight() after the source origin are the first scan line and the number of
    // lines: the whole image goes over in one call.
    SetDIBitsToDevice(dc->GetSafeHdc(), x, y, GetWidth(), GetHeight(), 0, 0, 0, GetHeight(), GetBits(), &m_info,
                      DIB_RGB_COLORS);
}

} // namespace torvane
