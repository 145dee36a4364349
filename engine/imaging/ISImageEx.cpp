// The engine's image object: storage, copies, palette, drawing and fills.

#include "engine/imaging/ISImageEx.h"

#include "platform/framework/PixelMemory.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitDraw.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace torvane {

namespace {

// Largest block the kit works on.
constexpr uint64_t kMaxPixelBytes = uint64_t(1) << 31;

// Stores one picture in either a global memory block or a pixel allocator block, with
// m_pixelsInGlobal telling GetPixels which of the two to hand out. Creating, adopting, copying and
// taking over all release the old picture first, so a refused request leaves the image empty and
// not with its former content. Rows are packed without padding, and the row size worked out here
// serves allocation, block checks, copies, drawing and fills alike. Drawing and filling then
// choose the kit call by depth, and the palette matters only at 1 and 8 bits.
uint64_t RowBytesOf(int width, int bits)
{
    switch (bits) {
    // Rounds up to whole bytes: 10 pixels give (10 + 7) / 8 = 2 bytes, with 6 bits unused at the
    // end of the row.
    case 1: return (uint64_t(width) + 7) / 8;
    case 8: return uint64_t(width);
    case 24: return uint64_t(width) * 3;
    case 32: return uint64_t(width) * 4;
    case 48: return uint64_t(width) * 6;
    default: return 0;
    }
}

} // namespace

CISImageEx::CISImageEx()
{
    // The number is the low 32 bits of the object's address, so it can print as negative.
    m_tempName.Format(u"GKL%d.tmp", static_cast<int>(reinterpret_cast<uintptr_t>(this)));
}

CISImageEx::~CISImageEx()
{
    CISImageEx::FreeImage();
    if (!m_tempFilePath.IsEmpty()) {
        // The error_code overload reports a failed removal in its argument, so a file that is gone
        // or still open does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove(m_tempFilePath.ToUtf8(), ignored);
    }
}

// Resets only the pixels, the sizes and the entry count. The palette colours, file attributes and
// m_pixelsInGlobal keep their values, and GetPixels still gives null because both pointers are
// cleared.
void CISImageEx::FreeImage()
{
    if (m_globalPixels) GlobalFree(m_globalPixels);
    VsFreePixels(m_heapPixels);
    m_globalPixels = nullptr;
    m_heapPixels = nullptr;
    m_width = m_height = m_bits = m_paletteEntries = 0;
}

BYTE* CISImageEx::GetPixels() const
{
    return m_pixelsInGlobal ? static_cast<BYTE*>(GlobalLock(m_globalPixels)) : m_heapPixels;
}

int CISImageEx::GetRowBytes() const
{
    return static_cast<int>(RowBytesOf(m_width, m_bits));
}

int CISImageEx::Create(int width, int height, int bits)
{
    return Allocate(width, height, bits, false);
}

int CISImageEx::Allocate(int width, int height, int bits, bool zeroed)
{
    FreeImage();
    const uint64_t rowBytes = width > 0 && height > 0 ? RowBytesOf(width, bits) : 0;
    // An unknown depth arrives here as 0 row bytes. The product is taken in 64 bits: 30000 × 30000
    // at 24 bits is 2,700,000,000 bytes, which exceeds the limit of 2,147,483,648 and is refused.
    if (rowBytes == 0 || rowBytes * uint64_t(height) > kMaxPixelBytes) return resultBadArgument;
    const size_t bytes = size_t(rowBytes * uint64_t(height));
    m_heapPixels = static_cast<BYTE*>(zeroed ? VsAllocPixelsZeroed(bytes) : VsAllocPixels(bytes));
    if (!m_heapPixels) return resultNoMemory;
    m_pixelsInGlobal = 0;
    m_width = width;
    m_height = height;
    m_bits = bits;
    m_paletteEntries = bits <= 8 ? 1 << bits : 0;
    return resultOk;
}

// Owns the block from the call on, whatever the answer, so the caller must not free it after a
// false. The side limits are tested before the casts to int. At 24 bits, 100 × 50 pixels need a
// block of at least 300 × 50 = 15000 bytes.
bool CISImageEx::AdoptGlobal(HGLOBAL block, UINT width, UINT height, int bits)
{
    FreeImage();
    const bool sized = width >= 1 && height >= 1 && width <= 65536 && height <= 65536;
    if (!sized || GlobalSize(block) < RowBytesOf(int(width), bits) * height) {
        GlobalFree(block);
        return false;
    }
    m_globalPixels = block;
    m_pixelsInGlobal = 1;
    m_width = int(width);
    m_height = int(height);
    m_bits = bits;
    return true;
}

int CISImageEx::CopyFrom(const CISImageEx& source)
{
    // Must come before FreeImage, which would otherwise destroy the very pixels to be copied.
    if (&source == this) return HasPixels() ? resultOk : resultBadArgument;
    FreeImage();
    if (!source.HasPixels()) return resultBadArgument;
    const int result = Create(source.m_width, source.m_height, source.m_bits);
    if (result != resultOk) return result;
    std::memcpy(GetPixels(), source.GetPixels(), size_t(GetRowBytes()) * m_height);
    CopyPaletteAndInfoFrom(source);
    return resultOk;
}

void CISImageEx::CopyPaletteAndInfoFrom(const CISImageEx& source)
{
    std::memcpy(m_palette, source.m_palette, sizeof m_palette);
    m_paletteEntries = source.m_paletteEntries;
    // The depth travels with the palette, so the pixels held here must already have the source's
    // layout. TakeOver relies on this line to set m_bits.
    m_bits = source.m_bits;
    CopyInfoFrom(source);
}

void CISImageEx::CopyInfoFrom(const CISImageEx& source)
{
    m_fileResX = source.m_fileResX;
    m_fileResY = source.m_fileResY;
    m_fileResUnit = source.m_fileResUnit;
    m_sourcePath = source.m_sourcePath;
    m_tiffPage = source.m_tiffPage;
    m_fileType = source.m_fileType;
}

int CISImageEx::TakeOver(CISImageEx& source)
{
    if (&source == this) return HasPixels() ? resultOk : resultBadArgument;
    FreeImage();
    if (!source.HasPixels()) return resultBadArgument;
    m_pixelsInGlobal = source.m_pixelsInGlobal;
    m_globalPixels = source.m_globalPixels;
    m_heapPixels = source.m_heapPixels;
    // Clearing the source's pointers hands over ownership; without it the source.FreeImage below
    // would free the block now held here. That call must also stay after the palette copy, since
    // it zeroes the depth and entry count being read.
    source.m_globalPixels = nullptr;
    source.m_heapPixels = nullptr;
    m_width = source.m_width;
    m_height = source.m_height;
    CopyPaletteAndInfoFrom(source);
    source.FreeImage();
    return resultOk;
}

void CISImageEx::SetGreyPalette()
{
    // Entry i is grey level i, so an 8-bit pixel's index can be read directly as its brightness.
    for (int i = 0; i < 256; ++i)
        m_palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    m_paletteEntries = 256;
}

int CISImageEx::FromHBITMAP(HBITMAP bitmap)
{
    FreeImage();
    if (!bitmap) return resultBadArgument;
    UINT width = 0, height = 0;
    if (!_is6_GetHBITMAPDimensions(bitmap, &width, &height)) return resultOk;
    if (width > 65536 || height > 65536) return resultBadArgument;
    const int created = Create(int(width), int(height), 24);
    if (created != resultOk) return created;
    m_paletteEntries = 0;
    HDC screen = GetDC(nullptr);
    const BOOL converted = _is6_HBITMAPToRGB(bitmap, screen, 0, GetPixels());
    const UINT error = _is6_GetLastError();
    ReleaseDC(nullptr, screen);
    if (converted) return resultOk;
    // The new pixels were never initialised and the conversion failed, so they are dropped.
    FreeImage();
    // A failure without a kit error code must not answer 0, which callers read as success.
    return error ? int(error) : resultBadArgument;
}

int CISImageEx::Draw(CDC* dc, CPoint point, HPALETTE)
{
    if (!HasPixels() || !dc) return resultBadArgument;
    // The palette handle has no use on a true-colour drawing layer.
    const HDC hdc = dc->GetSafeHdc();
    const BYTE* pixels = GetPixels();
    const UINT w = m_width, h = m_height, rowBytes = GetRowBytes();
    switch (m_bits) {
    case 32: _is6_DrawRGBA(hdc, pixels, w, h, rowBytes, point.x, point.y, 0, 0); break;
    case 24: _is6_DrawRGB(hdc, pixels, w, h, rowBytes, point.x, point.y, 0); break;
    case 8: _is6_Draw8Bit(hdc, pixels, w, h, rowBytes, m_palette, point.x, point.y, 0); break;
    case 1: _is6_Draw1Bit(hdc, pixels, w, h, rowBytes, m_palette, point.x, point.y, 0); break;
    default: return resultBadArgument;
    }
    return int(_is6_GetLastError());
}

int CISImageEx::FillSolid(COLORREF colour)
{
    if (!HasPixels()) return resultBadArgument;
    const RECT whole{0, 0, m_width, m_height};
    BYTE* pixels = GetPixels();
    switch (m_bits) {
    case 1: _is6_FillSolidRect1Bit(pixels, m_width, m_height, GetRowBytes(), &whole, colour); break;
    case 8: {
        // An entry count of 0, as AdoptGlobal leaves it, makes the search use all 256 entries.
        HISCOLORMATCH matcher = _is6_CreateColorMatcher(m_palette, m_paletteEntries > 0 ? m_paletteEntries : 256);
        const UINT index = _is6_FindClosestColor(matcher, GetRValue(colour), GetGValue(colour), GetBValue(colour));
        _is6_DestroyColorMatcher(matcher);
        _is6_FillSolidRect(pixels, m_width, m_height, 1, GetRowBytes(), &whole, index, 0);
        break;
    }
    case 24:
    case 32: _is6_FillSolidRect(pixels, m_width, m_height, m_bits / 8, GetRowBytes(), &whole, colour, 0); break;
    default: return resultBadArgument;
    }
    return resultOk;
}

int CISImageEx::Fill(COLORREF colour)
{
    if (!HasPixels()) return resultBadArgument;
    if (colour != 0) return FillSolid(colour);
    // Works on raw bytes at any depth, including 48 bits, which FillSolid refuses. At 1 and 8 bits
    // it writes index 0, whatever colour the palette holds there.
    std::memset(GetPixels(), 0, size_t(GetRowBytes()) * m_height);
    return resultOk;
}

} // namespace torvane
