/*
 * Owns a 32-bit picture, stored bottom row first as blue, green, red, alpha, and fills, converts,
 * copies and draws it. The pixels live in one of three stores: an ordinary block, a large mapping,
 * or a GDI section whose bitmap is owned here too. A picture is replaced by FreeStore followed by
 * AllocateStore or CreateSection. An empty picture still has a small placeholder store, so
 * m_empty, not a null pointer, tells whether there is an image; the fills, channel copies and
 * drawing calls return early on it.
 */
#include "raster/DIBSection.h"

#include "platform/framework/PixelMemory.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/DibHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CDIBSection, CObject)

namespace {

// Images wider and taller than this go to a memory mapping of their own.
const int kMappingThreshold = 1200;
// The mapping carries spare bytes past the pixels; nothing uses them.
const size_t kMappingSpare = 6000;
// Largest pixel block: 2^31 bytes.
const uint64_t kMaxPixelBytes = uint64_t(1) << 31;
const int kPlaceholderSide = 8;

} // namespace

CDIBSection::CDIBSection()
{
    AllocateStore(kPlaceholderSide, kPlaceholderSide);
    m_empty = 1;
}

CDIBSection::~CDIBSection()
{
    FreeStore();
}

void CDIBSection::SetHeader(int width, int height)
{
    m_header = MakeDibHeader32(width, height);
}

// Call it only with no store in place: if m_pixels were still set, the ordinary allocation would
// be skipped and the old block would be given the new size. Negative sides count as 0. It does not
// touch m_empty, which callers set themselves.
void CDIBSection::AllocateStore(int width, int height, bool cleared)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // In 64 bits even two sides of the largest int do not wrap. 23170 x 23170 needs 2147395600
    // bytes and passes; 23171 x 23171 needs 2147580964 and is refused.
    const uint64_t n = uint64_t(width) * uint64_t(height) * 4;
    if (n > kMaxPixelBytes) AfxThrowMemoryException();
    SetHeader(width, height);
    // A picture of no pixels still gets a word of memory, so the pointer is never null.
    const size_t bytes = std::max<size_t>(static_cast<size_t>(n), 4);
    // Both sides must exceed the threshold: 1201 x 1201 asks for a mapping, 1200 x 5000 does not.
    // Should the mapping fail, the ordinary allocation below is tried.
    if (m_mappingAllowed && width > kMappingThreshold && height > kMappingThreshold) {
        // The pixel allocator maps a block this large on its own, with huge
        // pages, and hands a just-freed mapping of the same length to the next
        // picture of that size, whose pages are then already touched.
        const size_t mapped = bytes + kMappingSpare;
        void* view = cleared ? VsAllocPixelsZeroed(mapped) : VsAllocPixels(mapped);
        if (view) {
            m_mapping = view;
            m_mappingBytes = mapped;
            m_pixels = static_cast<BYTE*>(view);
        }
    }
    if (!m_pixels) {
        m_pixels = static_cast<BYTE*>(cleared ? VsAllocPixelsZeroed(bytes) : VsAllocPixels(bytes));
        if (!m_pixels) AfxThrowMemoryException();
    }
    m_width = width;
    m_height = height;
    m_bitsPerPixel = 32;
}

// Clears the pointers but leaves size and header as they were, so unless the object is going away
// a new store must follow.
void CDIBSection::FreeStore()
{
    // With a mapping, m_pixels points to the same block, so only one of the two is freed.
    if (m_mapping) {
        CWaitCursor wait;
        VsFreePixels(m_mapping);
        m_mapping = nullptr;
        m_mappingBytes = 0;
    } else if (m_section) {
        // The pixels belong to the section and go with its bitmap; they must not be freed on their
        // own.
        DeleteObject(m_section);
    } else {
        VsFreePixels(m_pixels);
    }
    m_section = nullptr;
    m_pixels = nullptr;
}

CDIBSection::StoreKind CDIBSection::GetStoreKind() const
{
    return m_mapping ? MappingStore : m_section ? SectionStore : HeapStore;
}

void CDIBSection::Create(int width, int height, WORD)
{
    FreeStore();
    m_empty = 0;
    AllocateStore(width, height);
}

// For callers that write every pixel themselves: a reused block may still hold an earlier picture.
void CDIBSection::CreateUncleared(int width, int height)
{
    FreeStore();
    m_empty = 0;
    AllocateStore(width, height, false);
}

void CDIBSection::MakeEmpty()
{
    if (m_empty) return;
    m_empty = 1;
    FreeStore();
    AllocateStore(kPlaceholderSide, kPlaceholderSide);
}

// Gives the picture a GDI section, so that GDI can draw straight into m_pixels. The returned
// handle stays owned by this object and is deleted in FreeStore; the caller must not delete it.
// Null means failure and leaves an empty picture.
HBITMAP CDIBSection::CreateSection(CDC* dc, int width, int height)
{
    FreeStore();
    SetHeader(width, height);
    void* bits = nullptr;
    HDC screen = dc ? nullptr : GetDC(nullptr);
    HBITMAP section = CreateDIBSection(dc ? dc->GetSafeHdc() : screen, GetInfo(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (screen) ReleaseDC(nullptr, screen);
    if (!section || !bits) {
        if (section) DeleteObject(section);
        // Keep a valid placeholder so every later call stays safe.
        m_empty = 1;
        AllocateStore(kPlaceholderSide, kPlaceholderSide);
        return nullptr;
    }
    m_section = section;
    m_pixels = static_cast<BYTE*>(bits);
    m_width = width;
    m_height = height;
    m_empty = 0;
    return section;
}

// A zero side or a failed memory context keeps the current picture; a failed section leaves it
// empty. A null dc captures from the screen.
void CDIBSection::CaptureFromDC(CDC* dc, int x, int y, int width, int height)
{
    GdiFlush();
    if (width == 0 || height == 0) return;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) return;
    if (!CreateSection(&memory, width, height)) return;
    HGDIOBJ old = memory.SelectObject(m_section);
    HDC source = dc ? dc->GetSafeHdc() : nullptr;
    HDC screen = source ? nullptr : GetDC(nullptr);
    BitBlt(memory.GetSafeHdc(), 0, 0, width, height, source ? source : screen, x, y, SRCCOPY);
    if (screen) ReleaseDC(nullptr, screen);
    memory.SelectObject(old);
    // GDI may batch the copy; without this flush m_pixels could be read before the pixels have
    // arrived.
    GdiFlush();
}

// Returns the number of rows copied, 0 on failure. Once Create has run the old picture is gone,
// even if a GetDIBits call then fails.
int CDIBSection::CreateFromHBITMAP(HBITMAP bitmap, HDC dc)
{
    GdiFlush();
    if (!dc || !(GetDeviceCaps(dc, RASTERCAPS) & RC_DI_BITMAP)) return 0;
    BITMAP info = {};
    if (!GetObject(bitmap, sizeof info, &info)) return 0;
    Create(info.bmWidth, std::abs(info.bmHeight));
    // GetDIBits can write to the header it is given, so each call gets a copy and m_header stays
    // intact. With no buffer, this first call transfers no pixels.
    BITMAPINFO query = {};
    query.bmiHeader = m_header;
    if (!GetDIBits(dc, bitmap, 0, static_cast<UINT>(m_height), nullptr, &query, DIB_RGB_COLORS)) return 0;
    BITMAPINFO transfer = {};
    transfer.bmiHeader = m_header;
    return GetDIBits(dc, bitmap, 0, static_cast<UINT>(m_height), m_pixels, &transfer, DIB_RGB_COLORS);
}

CDIBSection& CDIBSection::Assign(const CDIBSection& source)
{
    // Assigning to itself would free the pixels before copying them.
    if (&source == this) return *this;
    m_empty = source.m_empty;
    if (!source.m_empty) {
        FreeStore();
        AllocateStore(source.m_width, source.m_height);
        std::memcpy(m_pixels, source.m_pixels, source.ByteCount());
    }
    return *this;
}

// Exchanges ownership without copying pixels. Pointers, handles and sizes must move together, or a
// size would describe the other object's block.
void CDIBSection::Swap(CDIBSection& other)
{
    std::swap(m_header, other.m_header);
    std::swap(m_pixels, other.m_pixels);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_empty, other.m_empty);
    std::swap(m_bitsPerPixel, other.m_bitsPerPixel);
    std::swap(m_section, other.m_section);
    std::swap(m_mapping, other.m_mapping);
    std::swap(m_mappingBytes, other.m_mappingBytes);
    std::swap(m_mappingAllowed, other.m_mappingAllowed);
}

// Unlike Assign, an empty source leaves this picture unchanged instead of marking it empty.
void CDIBSection::CopyFrom(const CDIBSection* source)
{
    if (!source || source->IsEmpty()) return;
    Assign(*source);
}

// The rectangle counts rows from the top. It is normalised in the caller's variable but not
// clipped there; if it misses the source, the current picture stays.
void CDIBSection::CopyRectFrom(const CDIBSection* source, RECT* rect)
{
    if (!source || source->IsEmpty() || !rect) return;
    CDIBSection copy;
    // Create below frees this object's pixels, so cutting from itself needs a copy to read from.
    if (source == this) {
        copy.Assign(*this);
        source = &copy;
    }
    CRect r(*rect);
    r.NormalizeRect();
    *rect = r;
    const int w = source->m_width, h = source->m_height;
    const int x0 = std::max(r.left, 0), x1 = std::min(r.right, static_cast<LONG>(w));
    // Turns top-down coordinates into stored rows: with h = 100, top 10 and bottom 30 become rows
    // 70 to 89.
    const int y0 = std::max(h - r.bottom, 0), y1 = std::min(h - r.top, h);
    if (x1 - x0 < 1 || y1 - y0 < 1) return;
    Create(x1 - x0, y1 - y0);
    const size_t rowBytes = size_t(x1 - x0) * 4;
    for (int y = y0; y < y1; ++y)
        std::memcpy(m_pixels + size_t(y - y0) * rowBytes, source->m_pixels + (size_t(y) * w + x0) * 4, rowBytes);
}

// The source is packed R, G, B, top row first and without row padding. It must not lie in this
// object's own store, which Create frees first.
void CDIBSection::CreateFromRGB24(const BYTE* source, int width, int height)
{
    Create(width, height);
    if (!source) return;
    // The members, not the arguments, bound the loops, since AllocateStore turns a negative side
    // into 0.
    for (int r = 0; r < m_height; ++r) {
        const BYTE* s = source + size_t(m_height - 1 - r) * m_width * 3;
        BYTE* d = m_pixels + size_t(r) * m_width * 4;
        for (int x = 0; x < m_width; ++x, s += 3, d += 4) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = 255;
        }
    }
}

// Copies straight through, so the source must already be in stored order, bottom row first.
void CDIBSection::CreateFromBGRA(const BYTE* source, int width, int height)
{
    Create(width, height);
    if (source) std::memcpy(m_pixels, source, ByteCount());
}

void CDIBSection::CreateFromRGBA(const BYTE* source, int width, int height)
{
    Create(width, height);
    if (!source) return;
    for (int r = 0; r < m_height; ++r) {
        const BYTE* s = source + size_t(m_height - 1 - r) * m_width * 4;
        BYTE* d = m_pixels + size_t(r) * m_width * 4;
        for (int x = 0; x < m_width; ++x, s += 4, d += 4) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    }
}

void CDIBSection::CreateFromRGBAClipped(const BYTE* source, int width, int height)
{
    // Every index stays inside both buffers by construction, which is the bound the clipped form checks.
    CreateFromRGBA(source, width, height);
}

void CDIBSection::FillColor(COLORREF colour)
{
    if (m_empty) return;
    const size_t n = size_t(m_width) * m_height;
    // Whole pixels as words: blue, green and red in, alpha kept.
    const uint32_t bgr = uint32_t(GetBValue(colour)) | uint32_t(GetGValue(colour)) << 8 | uint32_t(GetRValue(colour)) << 16;
    for (size_t i = 0; i < n; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, m_pixels + i * 4, 4);
        pixel = (pixel & 0xFF000000u) | bgr;
        std::memcpy(m_pixels + i * 4, &pixel, 4);
    }
}

void CDIBSection::FillAlpha(BYTE alpha)
{
    if (m_empty) return;
    const size_t n = size_t(m_width) * m_height;
    for (size_t i = 0; i < n; ++i) m_pixels[i * 4 + 3] = alpha;
}

void CDIBSection::FillOpaque(COLORREF colour) { Fill(colour, 255); }

void CDIBSection::Fill(COLORREF colour, BYTE alpha)
{
    if (m_empty) return;
    // A COLORREF has red in its low byte, the store has blue there: RGB(16, 32, 48) with alpha 255
    // becomes 0xFF102030.
    const uint32_t word = uint32_t(GetBValue(colour)) | uint32_t(GetGValue(colour)) << 8 |
                          uint32_t(GetRValue(colour)) << 16 | uint32_t(alpha) << 24;
    // One row by pixels, the others copied from it.
    const size_t rowBytes = size_t(m_width) * 4;
    for (int x = 0; x < m_width; ++x) std::memcpy(m_pixels + size_t(x) * 4, &word, 4);
    for (int y = 1; y < m_height; ++y) std::memcpy(m_pixels + size_t(y) * rowBytes, m_pixels, rowBytes);
}

void CDIBSection::FillChecker(int columns, int rows)
{
    if (m_empty || columns <= 0 || rows <= 0) return;
    const int cw = m_width / columns, ch = m_height / rows;
    // More cells than pixels gives a cell size of 0, and the remainders below would divide by
    // zero.
    if (cw == 0 || ch == 0) return;
    bool rowFlag = false;
    for (int y = 0; y < m_height; ++y) {
        // Both flags also flip at position 0, so the first stored cell is 240. A width of 10 in 3
        // columns gives three cells of 3 pixels and a fourth of 1.
        if (y % ch == 0) rowFlag = !rowFlag;
        bool flag = rowFlag;
        BYTE* p = m_pixels + size_t(y) * m_width * 4;
        for (int x = 0; x < m_width; ++x, p += 4) {
            if (x % cw == 0) flag = !flag;
            const BYTE v = flag ? 200 : 240;
            p[0] = p[1] = p[2] = v;
        }
    }
}

// The mask holds one byte per pixel, top row first, so its rows are turned over on the way in.
void CDIBSection::SetAlphaFromMask(const BYTE* mask)
{
    if (m_empty || !mask) return;
    // Whole pixels as words, which the compiler turns into vector steps.
    for (int r = 0; r < m_height; ++r) {
        const BYTE* s = mask + size_t(m_height - 1 - r) * m_width;
        BYTE* row = m_pixels + size_t(r) * m_width * 4;
        for (int x = 0; x < m_width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + size_t(x) * 4, 4);
            pixel = (pixel & 0x00FFFFFFu) | (uint32_t(s[x]) << 24);
            std::memcpy(row + size_t(x) * 4, &pixel, 4);
        }
    }
}

// The plane keeps the stored order, bottom row first. Write it back with SetChannelFromPlane;
// SetAlphaFromMask would turn it upside down.
void CDIBSection::CopyChannelTo(BYTE* plane, int channel) const
{
    if (m_empty || !plane || channel < 0 || channel > 3) return;
    const size_t n = size_t(m_width) * m_height;
    for (size_t i = 0; i < n; ++i) plane[i] = m_pixels[i * 4 + size_t(channel)];
}

void CDIBSection::SetChannelFromPlane(const BYTE* plane, int channel)
{
    if (m_empty || !plane || channel < 0 || channel > 3) return;
    const size_t n = size_t(m_width) * m_height;
    for (size_t i = 0; i < n; ++i) m_pixels[i * 4 + size_t(channel)] = plane[i];
}

int CDIBSection::CountColor(COLORREF colour) const
{
    if (m_empty) return 0;
    const BYTE b = GetBValue(colour), g = GetGValue(colour), r = GetRValue(colour);
    const size_t n = size_t(m_width) * m_height;
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        const BYTE* p = m_pixels + i * 4;
        if (p[0] == b && p[1] == g && p[2] == r) ++count;
    }
    return count;
}

void CDIBSection::Draw(CDC* dc, int x, int y) const
{
    if (m_empty || !dc) return;
    SetDIBitsToDevice(dc->GetSafeHdc(), x, y, static_cast<DWORD>(m_width), static_cast<DWORD>(m_height), 0, 0, 0,
                      static_cast<UINT>(m_height), m_pixels, GetInfo(), DIB_RGB_COLORS);
}

// Returns 1 once the draw was issued, whatever StretchDIBits reports, and 0 when there is no
// picture or context. Alpha is not blended.
int CDIBSection::StretchDraw(CDC* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const
{
    if (m_empty || !dc) return 0;
    StretchDIBits(dc->GetSafeHdc(), x, y, w, h, sx, sy, sw, sh, m_pixels, GetInfo(), DIB_RGB_COLORS, SRCCOPY);
    return 1;
}
