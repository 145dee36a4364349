/*
 * Draws pixel buffers onto device contexts and converts between them, packed DIBs and device
 * bitmaps. Most paths meet in one format, top-down 32-bit B, G, R, X, which is described to GDI by
 * a single header helper. Indexed pictures are widened step by step, from 1 bit to 8 bits to R, G,
 * B, and then drawn like any other; DIBs likewise pass through R, G, B on their way to a bitmap.
 * Alpha drawing instead blends in a temporary section holding a copy of the target. The only
 * shared state is the atomic choice of how bitmaps are created.
 */
#include "platform/imaging/KitDraw.h"

#include "platform/gdi/Gdi.h"
#include "platform/imaging/KitCommon.h"

#include <atomic>
#include <cstring>
#include <vector>

using namespace kit;

namespace {

// Applies to the whole process, not to one thread or device context. Zero selects DIB sections,
// and any other value selects compatible bitmaps.
std::atomic<UINT> g_createMethod{0};

BITMAPINFO TopDown32(UINT width, UINT height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    // A negative height makes the rows top-down, so buffers pass to GDI without flipping. At 32
    // bits a row is exactly width * 4 bytes and needs no padding, which the tightly packed vectors
    // here rely on.
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Top-down B, G, R, A words from top-down R, G, B bytes.
std::vector<BYTE> BgraFromRgb(const BYTE* rgb, UINT width, UINT height, UINT rowBytes)
{
    // May throw std::bad_alloc, so each caller holds it inside a try block and turns the exception
    // into IS_ERR_MEM.
    std::vector<BYTE> out(size_t(width) * height * 4);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = rgb + size_t(y) * rowBytes;
        BYTE* d = out.data() + size_t(y) * width * 4;
        for (UINT x = 0; x < width; ++x, s += 3, d += 4) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = 0;
        }
    }
    return out;
}

BOOL Blit(HDC dc, const std::vector<BYTE>& bgra, UINT width, UINT height, int x, int y)
{
    const BITMAPINFO info = TopDown32(width, height);
    // The call answers the number of scan lines set, so zero means failure.
    if (!SetDIBitsToDevice(dc, x, y, width, height, 0, 0, 0, height, bgra.data(), &info, DIB_RGB_COLORS))
        return Fail(IS_ERR_DC);
    return Succeed();
}

} // namespace

BOOL _is6_DrawRGB(HDC dc, const BYTE* rgb, UINT width, UINT height, UINT rowBytes, int x, int y, UINT)
{
    if (!dc || !ValidBuffer(rgb, width, height, rowBytes, 24)) return Fail(IS_ERR_BADPARAM);
    try {
        return Blit(dc, BgraFromRgb(rgb, width, height, rowBytes), width, height, x, y);
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
}

BOOL _is6_StretchDrawRGB(HDC dc, const BYTE* rgb, UINT width, UINT height, UINT rowBytes, int x, int y, int outWidth,
                         int outHeight, UINT)
{
    if (!dc || !ValidBuffer(rgb, width, height, rowBytes, 24)) return Fail(IS_ERR_BADPARAM);
    try {
        const std::vector<BYTE> bgra = BgraFromRgb(rgb, width, height, rowBytes);
        const BITMAPINFO info = TopDown32(width, height);
        if (!StretchDIBits(dc, x, y, outWidth, outHeight, 0, 0, int(width), int(height), bgra.data(), &info,
                           DIB_RGB_COLORS, SRCCOPY))
            return Fail(IS_ERR_DC);
        return Succeed();
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
}

// The colours are taken as not premultiplied by alpha. The blend happens in a DIB section because
// its pixels can be reached both by GDI and through a plain pointer.
BOOL _is6_DrawRGBA(HDC dc, const BYTE* rgba, UINT width, UINT height, UINT rowBytes, int x, int y, UINT, UINT)
{
    if (!dc || !ValidBuffer(rgba, width, height, rowBytes, 32)) return Fail(IS_ERR_BADPARAM);
    // Read what is under the picture, blend, and put the result back.
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info = TopDown32(width, height);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Any of the two handles may exist when the other failed, so each is released on its own.
    if (!memory || !section || !bits) {
        if (section) DeleteObject(section);
        if (memory) DeleteDC(memory);
        return Fail(IS_ERR_DC);
    }
    // The previous bitmap is kept because a bitmap cannot be deleted properly while it is
    // selected: it goes back in before the section and then the memory context are deleted.
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, static_cast<int>(width), static_cast<int>(height), dc, x, y, SRCCOPY);
    BYTE* under = static_cast<BYTE*>(bits);
    for (UINT row = 0; row < height; ++row) {
        const BYTE* s = rgba + size_t(row) * rowBytes;
        BYTE* d = under + size_t(row) * width * 4;
        for (UINT col = 0; col < width; ++col, s += 4, d += 4) {
            const int a = s[3];
            // Adding 127 rounds to the nearest value. With alpha 128, 200 over 100 gives (25600 +
            // 12700 + 127) / 255 = 150. Alpha 0 returns the old byte exactly, and alpha 255 the
            // new one.
            d[0] = static_cast<BYTE>((s[2] * a + d[0] * (255 - a) + 127) / 255);
            d[1] = static_cast<BYTE>((s[1] * a + d[1] * (255 - a) + 127) / 255);
            d[2] = static_cast<BYTE>((s[0] * a + d[2] * (255 - a) + 127) / 255);
        }
    }
    GdiFlush();
    const BOOL ok = BitBlt(dc, x, y, static_cast<int>(width), static_cast<int>(height), memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    return ok ? Succeed() : Fail(IS_ERR_BITBLT);
}

BOOL _is6_Draw8Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, const RGBQUAD* palette, int x,
                   int y, UINT lastArgument)
{
    if (!dc || !palette || !ValidBuffer(pixels, width, height, rowBytes, 8)) return Fail(IS_ERR_BADPARAM);
    try {
        std::vector<BYTE> rgb(size_t(width) * height * 3);
        // A palette count of 256 is passed whatever the picture uses, so palette must hold 256
        // entries; _is6_Draw1Bit fills up its two colours for this reason.
        _is6_8BitToRGB(pixels, width, height, rowBytes, rgb.data(), width * 3, 256, palette, 0);
        return _is6_DrawRGB(dc, rgb.data(), width, height, width * 3, x, y, lastArgument);
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
}

BOOL _is6_Draw1Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, const RGBQUAD* palette, int x,
                   int y, UINT lastArgument)
{
    if (!dc || !palette || !ValidBuffer(pixels, width, height, rowBytes, 1)) return Fail(IS_ERR_BADPARAM);
    try {
        // One byte per pixel, with rows packed to exactly width bytes, so width also serves as the
        // stride in the call to _is6_Draw8Bit.
        std::vector<BYTE> indices(size_t(width) * height);
        for (UINT row = 0; row < height; ++row)
            _is6_UnpackBufferTo8Bit(pixels + size_t(row) * rowBytes, width, 1, indices.data() + size_t(row) * width);
        // Only two entries are read from the caller's palette; the remaining ones are zero.
        RGBQUAD two[256] = {palette[0], palette[1]};
        return _is6_Draw8Bit(dc, indices.data(), width, height, width, two, x, y, lastArgument);
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
}

// Takes effect for later calls of _is6_RGBToHBITMAP, and through it of _is6_DIBToHBITMAP; existing
// bitmaps do not change.
void _is6_SetHBITMAPCreateMethod(UINT method)
{
    g_createMethod = method;
}

// The caller receives the bitmap and must delete it. The upper bounds on width and height are
// there because the bitmap header and CreateCompatibleBitmap take signed values.
HBITMAP _is6_RGBToHBITMAP(const BYTE* rgb, UINT width, UINT height, UINT rowBytes, UINT, HDC dc)
{
    if (!ValidBuffer(rgb, width, height, rowBytes, 24) || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        _is6_SetLastError(IS_ERR_BADPARAM);
        return nullptr;
    }
    try {
        const std::vector<BYTE> bgra = BgraFromRgb(rgb, width, height, rowBytes);
        const BITMAPINFO info = TopDown32(width, height);
        HBITMAP bitmap = nullptr;
        if (g_createMethod == 0) {
            void* bits = nullptr;
            bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            // The section has the same row order and stride as bgra, so one copy fills it.
            if (bitmap && bits) std::memcpy(bits, bgra.data(), bgra.size());
        } else {
            // Here dc decides the colour format, and SetDIBits converts into it. If that fails the
            // bitmap is deleted, so no half-made handle is leaked or returned.
            bitmap = CreateCompatibleBitmap(dc, static_cast<int>(width), static_cast<int>(height));
            if (bitmap && !SetDIBits(dc, bitmap, 0, height, bgra.data(), &info, DIB_RGB_COLORS)) {
                DeleteObject(bitmap);
                bitmap = nullptr;
            }
        }
        _is6_SetLastError(bitmap ? IS_ERR_OK : IS_ERR_CREATEBITMAP);
        return bitmap;
    } catch (const std::bad_alloc&) {
        _is6_SetLastError(IS_ERR_MEM);
        return nullptr;
    }
}

HBITMAP _is6_DIBToHBITMAP(HGLOBAL dib, UINT conversionArgument, HDC dc)
{
    const void* block = GlobalLock(dib);
    if (!block) {
        _is6_SetLastError(IS_ERR_INVALIDBMP);
        return nullptr;
    }
    // The rows the header claims must lie in the block before a buffer of
    // their size is made: a short hostile header cannot ask for gigabytes.
    UINT width = 0, height = 0;
    if (const UINT code = CheckDib(block, GlobalSize(dib), width, height); code != IS_ERR_OK) {
        _is6_SetLastError(code);
        return nullptr;
    }
    // Passing CheckDib bounds the stored rows, not the expanded ones: 1-bit pixels grow about 24
    // times as R, G, B. The product is therefore held against the limit before the vector is made.
    if (uint64_t(width) * height * 3 > kMaxBlockBytes) {
        _is6_SetLastError(IS_ERR_INVALIDBMP);
        return nullptr;
    }
    try {
        std::vector<BYTE> rgb(size_t(width) * height * 3);
        // _is6_DIBToRGB has already recorded its error, so a plain null is enough here.
        if (!_is6_DIBToRGB(block, GlobalSize(dib), rgb.data(), width * 3, 0)) return nullptr;
        return _is6_RGBToHBITMAP(rgb.data(), width, height, width * 3, conversionArgument, dc);
    } catch (const std::bad_alloc&) {
        _is6_SetLastError(IS_ERR_MEM);
        return nullptr;
    }
}

BOOL _is6_GetHBITMAPDimensions(HBITMAP bitmap, UINT* width, UINT* height)
{
    BITMAP info = {};
    // GetObject answers zero for a handle it cannot describe, which is reported like a null
    // argument.
    if (!bitmap || !width || !height || !GetObject(bitmap, sizeof info, &info)) return Fail(IS_ERR_BADPARAM);
    *width = static_cast<UINT>(info.bmWidth);
    *height = static_cast<UINT>(info.bmHeight < 0 ? -info.bmHeight : info.bmHeight);
    return Succeed();
}

BOOL _is6_HBITMAPToRGB(HBITMAP bitmap, HDC dc, UINT, BYTE* rgb)
{
    UINT width = 0, height = 0;
    if (!rgb || !_is6_GetHBITMAPDimensions(bitmap, &width, &height)) return Fail(IS_ERR_BADPARAM);
    try {
        std::vector<BYTE> bgra(size_t(width) * height * 4);
        BITMAPINFO info = TopDown32(width, height);
        // Anything but the full number of rows counts as failure, so a partly read picture never
        // reaches rgb.
        if (GetDIBits(dc, bitmap, 0, height, bgra.data(), &info, DIB_RGB_COLORS) != static_cast<int>(height))
            return Fail(IS_ERR_GETDIBITS);
        // Both buffers are free of padding, so one running pixel index serves for all rows.
        for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
            rgb[i * 3] = bgra[i * 4 + 2];
            rgb[i * 3 + 1] = bgra[i * 4 + 1];
            rgb[i * 3 + 2] = bgra[i * 4];
        }
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}
