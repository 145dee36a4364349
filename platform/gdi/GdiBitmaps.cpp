// Bitmaps: device bitmaps (32-bit or one-bit), DIB sections and the row
// transfers between bitmaps and caller memory.

#include "platform/gdi/GdiDib.h"
#include "platform/gdi/GdiInternal.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace vsgdi;

namespace {

// Device bitmaps keep 32-bit words top row first, also for one-bit bitmaps,
// whose words are 0 or 0xFFFFFF.
BitmapObj* NewDeviceBitmap(int width, int height, int bitsPixel)
{
    if (!SizeAllowed(width, height)) return nullptr;
    auto* b = new BitmapObj;
    b->width = width;
    b->height = height;
    b->bitsPixel = bitsPixel;
    b->stride = size_t(width) * 4;
    b->bits = AllocPixels(b->stride * height);
    if (!b->bits) {
        delete b;
        return nullptr;
    }
    return b;
}

// Stored rows of device bitmaps are word (2-byte) aligned, top row first.
size_t DeviceRowBytes(int width, int bitsPixel) { return ((size_t(width) * bitsPixel + 15) / 16) * 2; }

void ReadDeviceRows(BitmapObj& b, const uint8_t* bits, size_t available)
{
    const size_t rowBytes = DeviceRowBytes(b.width, b.bitsPixel);
    const Surface s = b.GetSurface();
    for (int y = 0; y < b.height && rowBytes * (y + 1) <= available; ++y) {
        const uint8_t* src = bits + rowBytes * y;
        uint32_t* row = s.Row(y);
        for (int x = 0; x < b.width; ++x) {
            if (b.bitsPixel == 1) {
                row[x] = (src[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFu : 0u;
            } else {
                std::memcpy(&row[x], src + size_t(x) * 4, 4);
            }
        }
    }
}

LONG WriteDeviceRows(const BitmapObj& b, uint8_t* bits, size_t available)
{
    const size_t rowBytes = DeviceRowBytes(b.width, b.bitsPixel);
    const Surface s = b.GetSurface();
    LONG written = 0;
    for (int y = 0; y < b.height && rowBytes * (y + 1) <= available; ++y) {
        uint8_t* dst = bits + rowBytes * y;
        const uint32_t* row = s.Row(y);
        if (b.bitsPixel == 1) {
            std::memset(dst, 0, rowBytes);
            for (int x = 0; x < b.width; ++x) {
                if (row[x] & 0xFFFFFF) dst[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        } else {
            std::memcpy(dst, row, size_t(b.width) * 4);
        }
        written += static_cast<LONG>(rowBytes);
    }
    return written;
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits)
{
    if (planes != 1) return nullptr;
    if (bitsPixel != 1 && bitsPixel != 32) return nullptr;
    BitmapObj* b = NewDeviceBitmap(width, height, static_cast<int>(bitsPixel));
    if (!b) return nullptr;
    if (bits) {
        ReadDeviceRows(*b, static_cast<const uint8_t*>(bits), DeviceRowBytes(width, b->bitsPixel) * height);
    }
    return static_cast<HBITMAP>(Register(b));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm)
{
    if (!bm) return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    DcObj* d = LookupDc(dc);
    if (!d) return nullptr;
    // As on the original platform: a zero size gives a 1 x 1 monochrome
    // bitmap, and so does a memory context that holds a monochrome bitmap.
    if (width == 0 || height == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
    const bool mono = d->kind == DcKind::Memory && d->state.bitmap && d->state.bitmap->bitsPixel == 1;
    BitmapObj* b = NewDeviceBitmap(width, height, mono ? 1 : 32);
    return b ? static_cast<HBITMAP>(Register(b)) : nullptr;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD)
{
    if (bits) *bits = nullptr;
    DibLayout layout;
    if (!ReadDibLayout(info, usage, layout) || layout.bitCount != 32) return nullptr;
    if (layout.masks[0] != 0xFF0000 || layout.masks[1] != 0xFF00 || layout.masks[2] != 0xFF) return nullptr;
    auto* b = new BitmapObj;
    b->width = layout.width;
    b->height = layout.height;
    b->bitsPixel = 32;
    b->dib = true;
    b->bottomUp = layout.bottomUp;
    b->stride = layout.stride;
    b->bits = AllocPixels(layout.stride * layout.height);
    if (!b->bits) {
        delete b;
        return nullptr;
    }
    b->header = info->bmiHeader;
    b->header.biSize = sizeof(BITMAPINFOHEADER);
    b->header.biSizeImage = static_cast<DWORD>(layout.stride * layout.height);
    if (bits) *bits = b->bits;
    return static_cast<HBITMAP>(Register(b));
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits)
{
    BitmapObj* b = LookupBitmap(bitmap);
    if (!b || !bits || size <= 0) return 0;
    return WriteDeviceRows(*b, static_cast<uint8_t*>(bits), size_t(size));
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    BitmapObj* b = LookupBitmap(bitmap);
    if (!b || !bits) return 0;
    const size_t rowBytes = DeviceRowBytes(b->width, b->bitsPixel);
    const size_t used = std::min<size_t>(size, rowBytes * b->height) / rowBytes * rowBytes;
    ReadDeviceRows(*b, static_cast<const uint8_t*>(bits), used);
    return static_cast<LONG>(used);
}

namespace {

// The stored row of a DIB that holds scan line `scan` (counted from the
// bottom for bottom-up layouts, from the top otherwise) as a device row.
int DeviceRowOfScan(const DibLayout& layout, int bitmapHeight, int scan)
{
    return layout.bottomUp ? bitmapHeight - 1 - scan : scan;
}

}  // namespace

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    BitmapObj* b = LookupBitmap(bitmap);
    if (!b || !info || !LookupDc(dc)) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    if (!bits) {
        // Query: describe the bitmap, or complete the caller's header.
        if (h.biBitCount == 0) {
            h.biWidth = b->width;
            h.biHeight = b->height;
            h.biPlanes = 1;
            h.biBitCount = static_cast<WORD>(b->bitsPixel);
            h.biCompression = BI_RGB;
        }
        h.biSizeImage = static_cast<DWORD>(((size_t(std::abs(h.biWidth)) * h.biBitCount + 31) / 32) * 4 *
                                           size_t(std::abs(h.biHeight)));
        return b->height;
    }
    if (h.biCompression != BI_RGB || (h.biBitCount != 32 && h.biBitCount != 24)) return 0;
    h.biPlanes = 1;
    DibLayout layout;
    if (!ReadDibLayout(info, usage, layout)) return 0;
    const Surface s = b->GetSurface();
    const int width = std::min(layout.width, b->width);
    int copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int scan = static_cast<int>(start + i);
        if (scan >= b->height || scan >= layout.height) break;
        const int deviceRow = DeviceRowOfScan(layout, b->height, scan);
        uint8_t* dst = static_cast<uint8_t*>(bits) + layout.stride * i;
        EncodeDibRow(layout, s.Row(deviceRow), width, dst);
        ++copied;
    }
    return copied;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    BitmapObj* b = LookupBitmap(bitmap);
    DibLayout layout;
    if (!b || !bits || !ReadDibLayout(info, usage, layout)) return 0;
    const Surface s = b->GetSurface();
    const int width = std::min(layout.width, b->width);
    std::vector<uint32_t> words(static_cast<size_t>(width));
    int copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int scan = static_cast<int>(start + i);
        if (scan >= b->height || scan >= layout.height) break;
        DecodeDibRow(layout, static_cast<const uint8_t*>(bits) + layout.stride * i, 0, width, words.data());
        uint32_t* row = s.Row(DeviceRowOfScan(layout, b->height, scan));
        for (int x = 0; x < width; ++x) row[x] = s.mono ? ((words[x] & 0xFFFFFF) ? 0xFFFFFFu : 0u) : words[x];
        ++copied;
    }
    return copied;
}
