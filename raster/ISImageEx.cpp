// CISImageEx basics: storage, copies, palette and resolution settings.

#include "raster/ISImageEx.h"

#include "platform/framework/PixelMemory.h"

#include <cstring>

namespace {

// The kit works on blocks up to 2^31 bytes; larger images could not be read,
// written or converted, so they are not made either.
constexpr uint64_t kMaxPixelBytes = uint64_t(1) << 31;

bool SupportedDepth(UINT bits) { return bits == 1 || bits == 8 || bits == 24 || bits == 32; }

} // namespace

CISImageEx::CISImageEx() = default;

CISImageEx::~CISImageEx()
{
    // A virtual call here would not reach an override, so a derived class must release its own
    // resources in its own destructor.
    CISImageEx::FreeImage();
}

void CISImageEx::FreeImage()
{
    // The allocator is chosen by globalBlock, so code that moves or replaces the block must keep
    // both pointers in step.
    if (globalBlock) GlobalFree(globalBlock);
    else VsFreePixels(pixels);
    globalBlock = nullptr;
    pixels = nullptr;
    width = height = bitCount = paletteCount = 0;
}

UINT CISImageEx::RowBytes(UINT w, UINT bits)
{
    // Ten pixels at 1 bit take (10 + 7) / 8 = 2 bytes. The 0 for other depths makes ByteCount 0
    // for a freed image, whose bitCount is 0.
    switch (bits) {
    case 1: return (w + 7) / 8;
    case 8: return w;
    case 24: return 3 * w;
    case 32: return 4 * w;
    default: return 0;
    }
}

UINT CISImageEx::Create(UINT w, UINT h, UINT bits)
{
    return Allocate(w, h, bits, false);
}

UINT CISImageEx::Allocate(UINT w, UINT h, UINT bits, bool zeroed)
{
    // The old block goes before the arguments are checked, so a failure below leaves the image
    // empty.
    FreeImage();
    if (w == 0 || h == 0 || !SupportedDepth(bits)) return IS_ERR_BADPARAM;
    // 100000 by 8000 at 24 bits is 300000 x 8000 = 2400000000 bytes, above the limit, and answers
    // IS_ERR_MEM before an allocation is tried.
    const uint64_t rowBytes = (uint64_t(w) * bits + 7) / 8;
    if (rowBytes * h > kMaxPixelBytes) return IS_ERR_MEM;
    const size_t bytes = size_t(rowBytes * h);
    pixels = static_cast<BYTE*>(zeroed ? VsAllocPixelsZeroed(bytes) : VsAllocPixels(bytes));
    if (!pixels) return IS_ERR_MEM;
    pixelsInGlobalMemory = false;
    width = w;
    height = h;
    bitCount = bits;
    // 2 entries for 1 bit, 256 for 8 bits; the palette's colours stay as they were.
    paletteCount = bits <= 8 ? 1u << bits : 0;
    return IS_ERR_OK;
}

UINT CISImageEx::CreateFromSize(CSize size, UINT bits)
{
    // A negative side would turn into a huge UINT; freeing here matches Create, which also empties
    // the image on failure.
    if (size.cx < 0 || size.cy < 0) {
        FreeImage();
        return IS_ERR_BADPARAM;
    }
    return Create(UINT(size.cx), UINT(size.cy), bits);
}

UINT CISImageEx::CreateRGB(CSize size)
{
    return CreateFromSize(size, 24);
}

UINT CISImageEx::CreateZeroed(UINT w, UINT h, UINT bits)
{
    return Allocate(w, h, bits, true);
}

void CISImageEx::AdoptKitBlock(HGLOBAL block, UINT w, UINT h, UINT bits)
{
    FreeImage();
    globalBlock = block;
    pixels = static_cast<BYTE*>(GlobalLock(block));
    pixelsInGlobalMemory = true;
    width = w;
    height = h;
    bitCount = bits;
}

UINT CISImageEx::CopyFrom(const CISImageEx& other)
{
    // Create would free the very pixels to be copied.
    if (&other == this) return IS_ERR_OK;
    const UINT result = Create(other.width, other.height, other.bitCount);
    if (result != IS_ERR_OK) return result;
    std::memcpy(pixels, other.pixels, ByteCount());
    std::memcpy(palette, other.palette, sizeof palette);
    // Replaces the count Create derived from the depth, since the source may use fewer entries.
    paletteCount = other.paletteCount;
    CopyAttributesFrom(other);
    return IS_ERR_OK;
}

void CISImageEx::CopyFileResolutionFrom(const CISImageEx& other)
{
    fileXResolution = other.fileXResolution;
    fileYResolution = other.fileYResolution;
    fileResolutionUnit = other.fileResolutionUnit;
}

void CISImageEx::CopyAttributesFrom(const CISImageEx& other)
{
    CopyFileResolutionFrom(other);
    filePath = other.filePath;
    pageIndex = other.pageIndex;
    fileType = other.fileType;
}

UINT CISImageEx::TakePixelsFrom(CISImageEx& other)
{
    // Both checks come before FreeImage, so a refused call leaves this image intact.
    if (other.IsEmpty()) return IS_ERR_BADPARAM;
    if (&other == this) return IS_ERR_OK;
    FreeImage();
    pixels = other.pixels;
    globalBlock = other.globalBlock;
    pixelsInGlobalMemory = other.pixelsInGlobalMemory;
    width = other.width;
    height = other.height;
    bitCount = other.bitCount;
    std::memcpy(palette, other.palette, sizeof palette);
    paletteCount = other.paletteCount;
    fileType = other.fileType;
    CopyFileResolutionFrom(other);
    // The block now belongs here; with its pointers cleared, FreeImage resets the other's sizes
    // without releasing it.
    other.pixels = nullptr;
    other.globalBlock = nullptr;
    other.FreeImage();
    return IS_ERR_OK;
}

bool CISImageEx::HasAlpha() const
{
    if (IsEmpty()) return false;
    return bitCount == 32 || hasAlpha;
}

void CISImageEx::SetPreviewSize(int w, int h)
{
    previewWidth = w;
    previewHeight = h;
}

void CISImageEx::SetDPI(int dpi)
{
    dpiX = dpiY = dpi;
    dpiUnit = IS_UNIT_INCH;
}

UINT CISImageEx::AddPaletteColour(BYTE red, BYTE green, BYTE blue)
{
    if (bitCount != 8) return 0;
    // Create already counts 256 entries for 8 bits, so colours are appended only after
    // paletteCount has been lowered; a full palette drops the colour and answers 256.
    if (paletteCount < 256) palette[paletteCount++] = RGBQUAD{blue, green, red, 0};
    return paletteCount;
}

void CISImageEx::SetGreyPalette()
{
    for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    paletteCount = 256;
}

void CISImageEx::SetFullGreyPalette()
{
    for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), BYTE(i)};
    paletteCount = 256;
}
