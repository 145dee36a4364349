/*
 * Keeps one 32-bit picture in a zero-filled heap block and scales, fills, draws and archives it.
 * Operations that change the size release the old block and then allocate the new one, with the
 * DIB header and the dimensions set together so that drawing can pass them straight to GDI. A
 * separate flag marks the picture as empty; scaling, filling and drawing do nothing while it is
 * set.
 */
#include "raster/DIBSection2.h"

#include "platform/framework/MessageBox.h"
#include "platform/framework/PixelMemory.h"
#include "raster/DibHeader.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cstring>

namespace {

const uint64_t kMaxPixelBytes = uint64_t(1) << 31;
const int kPlaceholderSide = 2;

} // namespace

CDIBSection2::CDIBSection2()
{
    // During construction this virtual call reaches this class's own version, not an override.
    AllocatePixels(kPlaceholderSide, kPlaceholderSide);
}

CDIBSection2::~CDIBSection2()
{
    VsFreePixels(m_pixels);
}

void CDIBSection2::AllocatePixels(int width, int height, WORD)
{
    // Negative sides become 0. The product of two non-negative ints times 4 still fits in 64 bits,
    // so the limit test sees the true size: 23170 x 23170 passes with 2147395600 bytes, 23171 x
    // 23171 throws.
    width = std::max(width, 0);
    height = std::max(height, 0);
    const uint64_t n = uint64_t(width) * uint64_t(height) * 4;
    if (n > kMaxPixelBytes) AfxThrowMemoryException();
    // At least 4 bytes are requested, so a picture without area still has a buffer.
    BYTE* pixels = static_cast<BYTE*>(VsAllocPixelsZeroed(std::max<size_t>(static_cast<size_t>(n), 4)));
    if (!pixels) AfxThrowMemoryException();
    // The old pointer is overwritten, not freed: callers run FreePixels first.
    m_pixels = pixels;
    m_header = MakeDibHeader32(width, height);
    m_width = width;
    m_height = height;
}

void CDIBSection2::FreePixels()
{
    VsFreePixels(m_pixels);
    m_pixels = nullptr;
}

void CDIBSection2::ResetPlaceholder()
{
    FreePixels();
    AllocatePixels(kPlaceholderSide, kPlaceholderSide);
}

void CDIBSection2::Create(int width, int height)
{
    m_empty = 0;
    FreePixels();
    AllocatePixels(width, height);
}

void CDIBSection2::CopyFrom(const CDIBSection2* source)
{
    // Copying onto itself must stop here, since the block is freed before it would be read.
    if (!source || source->IsEmpty() || source == this) return;
    m_empty = 0;
    FreePixels();
    AllocatePixels(source->m_width, source->m_height);
    std::memcpy(m_pixels, source->m_pixels, size_t(m_width) * m_height * 4);
    m_tag = source->m_tag;
}

void CDIBSection2::Resize(int width, int height)
{
    if (m_empty || (width == m_width && height == m_height) || width < 1 || height < 1) return;
    // Checked before anything is touched, so an oversized request throws with the picture intact.
    if (uint64_t(width) * uint64_t(height) * 4 > kMaxPixelBytes) AfxThrowMemoryException();
    VsPixelBuffer scaled(size_t(width) * size_t(height) * 4);
    if (!scaled) AfxThrowMemoryException();
    using Pixel = CDataRGBA_UBYTE::Element;
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE> scaler;
    // Scales into a separate buffer because Create frees the source pixels.
    scaler.Scale(reinterpret_cast<const Pixel*>(m_pixels), static_cast<UINT>(m_width), static_cast<UINT>(m_height),
                 reinterpret_cast<Pixel*>(scaled.Data()), static_cast<UINT>(width), static_cast<UINT>(height));
    Create(width, height);
    std::memcpy(m_pixels, scaled.Data(), size_t(width) * size_t(height) * 4);
}

void CDIBSection2::MakeEmpty()
{
    if (m_empty) return;
    m_empty = 1;
    FreePixels();
    AllocatePixels(kPlaceholderSide, kPlaceholderSide);
}

void CDIBSection2::FillColor(COLORREF colour)
{
    if (m_empty) return;
    const size_t n = size_t(m_width) * m_height;
    for (size_t i = 0; i < n; ++i) {
        // Bytes go in as B, G, R, so RGB(255, 128, 0) is stored as 0, 128, 255; alpha keeps its
        // value.
        m_pixels[i * 4] = GetBValue(colour);
        m_pixels[i * 4 + 1] = GetGValue(colour);
        m_pixels[i * 4 + 2] = GetRValue(colour);
    }
}

int CDIBSection2::StretchDraw(CDC* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const
{
    if (m_empty || !dc) return 0;
    StretchDIBits(dc->GetSafeHdc(), x, y, w, h, sx, sy, sw, sh, m_pixels, GetInfo(), DIB_RGB_COLORS, SRCCOPY);
    return 1;
}

void CDIBSection2::Draw(CDC* dc, int x, int y) const
{
    if (m_empty || !dc) return;
    SetDIBitsToDevice(dc->GetSafeHdc(), x, y, static_cast<DWORD>(m_width), static_cast<DWORD>(m_height), 0, 0, 0,
                      static_cast<UINT>(m_height), m_pixels, GetInfo(), DIB_RGB_COLORS);
}

int CDIBSection2::DrawSourceRect(CDC* dc, POINT at, const RECT* source) const
{
    if (m_empty || !dc || !source) return 0;
    // One width and height serve both source and destination, so the part is drawn unscaled.
    const int w = source->right - source->left, h = source->bottom - source->top;
    StretchDIBits(dc->GetSafeHdc(), at.x, at.y, w, h, source->left, source->top, w, h, m_pixels, GetInfo(),
                  DIB_RGB_COLORS, SRCCOPY);
    return 1;
}

void CDIBSection2::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<UINT>(m_empty);
        if (m_empty) return;
        // The allocation limit of 2^31 bytes keeps this count within a UINT.
        const UINT n = static_cast<UINT>(size_t(m_width) * m_height * 4);
        ar << static_cast<UINT>(m_width) << static_cast<UINT>(m_height) << n;
        ar.Write(m_pixels, n);
        return;
    }
    UINT empty = 0, width = 0, height = 0, count = 0;
    ar >> empty;
    if (empty) return;
    ar >> width >> height >> count;
    const uint64_t n = uint64_t(width) * uint64_t(height) * 4;
    // The side limits are tested first because larger values could wrap the 64-bit product. The
    // stored count must match exactly: 100 x 50 needs 20000.
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || n > kMaxPixelBytes || count != n) {
        AfxMessageBox(u"The data is damaged.", MB_OK);
        AfxThrowArchiveException(CArchiveException::badSchema);
    }
    // A record cut short raises before Create, so the current picture survives.
    if (ar.BytesRemaining() < n) {
        AfxMessageBox(u"The bitmap data could not be read.", MB_OK);
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    Create(static_cast<int>(width), static_cast<int>(height));
    ar.ReadExact(m_pixels, n);
}
