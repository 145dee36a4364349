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
    // A size SizeAllowed refuses ends here with null, before the stride and the byte count are
    // computed from it.
    if (!SizeAllowed(width, height)) return nullptr;
    auto* b = new BitmapObj;
    b->width = width;
    b->height = height;
    b->bitsPixel = bitsPixel;
    // Four bytes a pixel whatever bitsPixel says: a one-bit row of 10 pixels takes 40 bytes here,
    // but only 2 in the packed rows callers pass.
    b->stride = size_t(width) * 4;
    b->bits = AllocPixels(b->stride * height);
    if (!b->bits) {
        delete b;
        return nullptr;
    }
    return b;
}

// Unit row y of a bitmap as words, one per unit: at more than one pixel per
// unit each unit reads as its first pixel, where a one-pixel line lies.
const uint32_t* UnitRow(const BitmapObj& b, const Surface& s, int y, std::vector<uint32_t>& holder)
{
    const int k = b.scale;
    // At one pixel per unit the answer points into the bitmap itself; otherwise into holder, where
    // the next call with the same holder overwrites it. Use a row before asking for the next.
    if (k == 1) return s.Row(y);
    holder.resize(static_cast<size_t>(b.UnitWidth()));
    const uint32_t* row = s.Row(y * k);
    // At a scale of 2, unit row 3 is read from pixel row 6, taking pixels 0, 2, 4 and so on.
    for (size_t x = 0; x < holder.size(); ++x) holder[x] = row[x * k];
    return holder.data();
}

// Words written to the first count units of unit row y: every pixel of each unit.
void PutUnitRow(const BitmapObj& b, const Surface& s, int y, const uint32_t* words, int count)
{
    const int k = b.scale;
    // The inverse of UnitRow: at a scale of 2, unit 1 of unit row 3 fills pixels 2 and 3 of rows 6
    // and 7. All k rows must be written, or the unit would show two colours.
    for (int r = 0; r < k; ++r) {
        uint32_t* row = s.Row(y * k + r);
        if (k == 1) {
            std::memcpy(row, words, size_t(count) * 4);
            continue;
        }
        for (int x = 0; x < count; ++x) std::fill(row + x * k, row + (x + 1) * k, words[x]);
    }
}

// Stored rows of device bitmaps are word (2-byte) aligned, top row first,
// one pixel per unit.
size_t DeviceRowBytes(int width, int bitsPixel) { return ((size_t(width) * bitsPixel + 15) / 16) * 2; }

void ReadDeviceRows(BitmapObj& b, const uint8_t* bits, size_t available)
{
    const int width = b.UnitWidth();
    const size_t rowBytes = DeviceRowBytes(width, b.bitsPixel);
    const Surface s = b.GetSurface();
    std::vector<uint32_t> words(static_cast<size_t>(width));
    // Only rows that fit completely into the available bytes are read; the bitmap's remaining rows
    // keep their pixels.
    for (int y = 0; y < b.UnitHeight() && rowBytes * (y + 1) <= available; ++y) {
        const uint8_t* src = bits + rowBytes * y;
        for (int x = 0; x < width; ++x) {
            if (b.bitsPixel == 1) {
                // The highest bit of a byte is the leftmost pixel: x = 10 is bit 5 of byte 1. The
                // bit is widened to the 0 or 0xFFFFFF that one-bit bitmaps hold.
                words[x] = (src[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFu : 0u;
            } else {
                // Copied bytewise because the caller's memory need not be aligned for 32-bit
                // reads.
                std::memcpy(&words[x], src + size_t(x) * 4, 4);
            }
        }
        PutUnitRow(b, s, y, words.data(), width);
    }
}

LONG WriteDeviceRows(const BitmapObj& b, uint8_t* bits, size_t available)
{
    const int width = b.UnitWidth();
    const size_t rowBytes = DeviceRowBytes(width, b.bitsPixel);
    const Surface s = b.GetSurface();
    std::vector<uint32_t> holder;
    LONG written = 0;
    // Stops before a row that would overrun the buffer. A 32-bit bitmap 3 pixels wide has rows of
    // 12 bytes, so 30 bytes receive two rows and the result is 24.
    for (int y = 0; y < b.UnitHeight() && rowBytes * (y + 1) <= available; ++y) {
        uint8_t* dst = bits + rowBytes * y;
        const uint32_t* row = UnitRow(b, s, y, holder);
        if (b.bitsPixel == 1) {
            // The loop below only sets bits, so the row, padding included, has to start at zero.
            std::memset(dst, 0, rowBytes);
            for (int x = 0; x < width; ++x) {
                // The alpha byte is masked out: a pixel counts as white when any of its colour
                // bits is set. For x = 10 this sets 0x20 in byte 1.
                if (row[x] & 0xFFFFFF) dst[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        } else {
            std::memcpy(dst, row, size_t(width) * 4);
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
        // The byte count is worked out from the dimensions, not known from the caller: bits must
        // hold height full rows, each padded to 2 bytes.
        ReadDeviceRows(*b, static_cast<const uint8_t*>(bits), DeviceRowBytes(width, b->bitsPixel) * height);
    }
    return static_cast<HBITMAP>(Register(b));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm)
{
    if (!bm) return nullptr;
    // bmWidthBytes is not consulted; the rows are taken to be packed as DeviceRowBytes computes.
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    DcObj* d = LookupDc(dc);
    if (!d) return nullptr;
    // A zero size gives a 1 x 1 monochrome
    // bitmap, and so does a memory context that holds a monochrome bitmap.
    if (width == 0 || height == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
    const bool mono = d->kind == DcKind::Memory && d->state.bitmap && d->state.bitmap->bitsPixel == 1;
    // One too large at the finer pixels is made at one pixel per unit.
    int k = CompatibleScale(*d);
    // Multiplied in 64 bits, since a large width times the scale could overflow an int before the
    // check sees it.
    if (!SizeAllowed(int64_t(width) * k, int64_t(height) * k)) k = 1;
    BitmapObj* b = NewDeviceBitmap(width * k, height * k, mono ? 1 : 32);
    if (!b) return nullptr;
    // Must equal the factor the pixel size was multiplied by, as UnitRow and PutUnitRow step
    // through the pixels with it.
    b->scale = k;
    return static_cast<HBITMAP>(Register(b));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD)
{
    // Cleared first, so that every failing return below leaves the caller a null pointer.
    if (bits) *bits = nullptr;
    DibLayout layout;
    if (!ReadDibLayout(info, usage, layout) || layout.bitCount != 32) return nullptr;
    // Only the layout whose words match the drawing layer's own B, G, R, A order is accepted,
    // because the section's memory is the bitmap's pixel store and no conversion takes place.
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
    // Only the BITMAPINFOHEADER part was copied, so the size is set to match even if the caller
    // passed a longer header.
    b->header.biSize = sizeof(BITMAPINFOHEADER);
    b->header.biSizeImage = static_cast<DWORD>(layout.stride * layout.height);
    // The caller gets the bitmap's own pixels, not a copy: writes through this pointer change the
    // bitmap directly.
    if (bits) *bits = b->bits;
    return static_cast<HBITMAP>(Register(b));
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits)
{
    BitmapObj* b = LookupBitmap(bitmap);
    // A negative size must be stopped here, as the conversion to size_t below would turn it into a
    // huge one.
    if (!b || !bits || size <= 0) return 0;
    return WriteDeviceRows(*b, static_cast<uint8_t*>(bits), size_t(size));
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    BitmapObj* b = LookupBitmap(bitmap);
    if (!b || !bits) return 0;
    const size_t rowBytes = DeviceRowBytes(b->UnitWidth(), b->bitsPixel);
    // Dividing and multiplying again rounds down to whole rows: with 5 rows of 12 bytes, a size of
    // 30 gives 24, which is also the result.
    const size_t used = std::min<size_t>(size, rowBytes * b->UnitHeight()) / rowBytes * rowBytes;
    ReadDeviceRows(*b, static_cast<const uint8_t*>(bits), used);
    return static_cast<LONG>(used);
}

namespace {

// The stored row of a DIB that holds scan line `scan` (counted from the
// bottom for bottom-up layouts, from the top otherwise) as a device row.
int DeviceRowOfScan(const DibLayout& layout, int bitmapHeight, int scan)
{
    // In a bitmap 10 rows high, scan 0 of a bottom-up layout is row 9. The height is the bitmap's,
    // not the layout's, so scan 0 meets the bitmap's bottom row even when the two differ.
    return layout.bottomUp ? bitmapHeight - 1 - scan : scan;
}

}  // namespace

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    BitmapObj* b = LookupBitmap(bitmap);
    if (!b || !info || !LookupDc(dc)) return 0;
    // A reference into the caller's structure: the assignments below are part of the answer.
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    // A bit count of 0 asks for a full description; otherwise the caller's format stays and only
    // the image size is filled in.
    if (!bits) {
        // Query: describe the bitmap, or complete the caller's header.
        if (h.biBitCount == 0) {
            h.biWidth = b->UnitWidth();
            h.biHeight = b->UnitHeight();
            h.biPlanes = 1;
            h.biBitCount = static_cast<WORD>(b->bitsPixel);
            h.biCompression = BI_RGB;
        }
        // Rows are padded to 4 bytes: 10 pixels of 24 bits make 32 bytes. The height is negative
        // for top-down images, hence the absolute value.
        h.biSizeImage = static_cast<DWORD>(((size_t(std::abs(h.biWidth)) * h.biBitCount + 31) / 32) * 4 *
                                           size_t(std::abs(h.biHeight)));
        return b->UnitHeight();
    }
    if (h.biCompression != BI_RGB || (h.biBitCount != 32 && h.biBitCount != 24)) return 0;
    h.biPlanes = 1;
    DibLayout layout;
    if (!ReadDibLayout(info, usage, layout)) return 0;
    const Surface s = b->GetSurface();
    const int height = b->UnitHeight();
    const int width = std::min(layout.width, b->UnitWidth());
    std::vector<uint32_t> holder;
    int copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int scan = static_cast<int>(start + i);
        // Ends at whichever is shorter, bitmap or layout, so the count returned can be less than
        // lines.
        if (scan >= height || scan >= layout.height) break;
        const int unitRow = DeviceRowOfScan(layout, height, scan);
        // The buffer starts with scan line start, not scan 0: with start = 2 in a bottom-up layout
        // and a bitmap of 10 rows, row 7 goes to offset 0.
        uint8_t* dst = static_cast<uint8_t*>(bits) + layout.stride * i;
        EncodeDibRow(layout, UnitRow(*b, s, unitRow, holder), width, dst);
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
    const int height = b->UnitHeight();
    // Only the width both have is transferred; bitmap units further right keep their pixels.
    const int width = std::min(layout.width, b->UnitWidth());
    std::vector<uint32_t> words(static_cast<size_t>(width));
    int copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int scan = static_cast<int>(start + i);
        if (scan >= height || scan >= layout.height) break;
        DecodeDibRow(layout, static_cast<const uint8_t*>(bits) + layout.stride * i, 0, width, words.data());
        if (s.mono) {
            // Keeps the rule that one-bit bitmaps hold only 0 or 0xFFFFFF: every colour but black
            // becomes white, whatever its alpha.
            for (uint32_t& w : words) w = (w & 0xFFFFFF) ? 0xFFFFFFu : 0u;
        }
        PutUnitRow(*b, s, DeviceRowOfScan(layout, height, scan), words.data(), width);
        ++copied;
    }
    return copied;
}
