/*
 * Draws metafile content on a device context: coordinates pass through the window and viewport
 * mapping, then through the scaling that fits the picture's bounds to the output size. Record data
 * comes through RecordFields and is checked against the record's length before use. Created pens,
 * brushes and fonts sit in the m_objects slots, which own them; Keep, Select, Delete and FreeSlot
 * work on that table, and the destructor frees what is left. SaveDc and RestoreDc move the mapping
 * and the context's own state together.
 */
#include "platform/imaging/KitMetafilePlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kit {

namespace {

// Save and restore levels beyond this are damage, not drawing.
constexpr size_t kMaxSavedStates = 1024;
// Device coordinates are kept where the drawing layer's integers are safe.
constexpr double kCoordinateLimit = 1 << 24;

int Clamp(double v)
{
    // The limit is applied before rounding, since lround has no defined result for a value outside
    // long's range.
    return int(std::lround(std::max(-kCoordinateLimit, std::min(kCoordinateLimit, v))));
}

} // namespace

// Bounds 200 units wide on a 100-pixel output give a scale of 0.5; bounds without width or height
// scale by 1 instead of dividing by zero. The objects selected now are remembered, so that they
// can be put back later.
MetafilePlayer::MetafilePlayer(HDC dc, double left, double top, double right, double bottom, UINT width, UINT height)
    : m_dc(dc), m_left(left), m_top(top),
      m_scaleX(right != left ? width / (right - left) : 1.0), m_scaleY(bottom != top ? height / (bottom - top) : 1.0),
      m_originalPen(GetCurrentObject(dc, OBJ_PEN)), m_originalBrush(GetCurrentObject(dc, OBJ_BRUSH)),
      m_originalFont(GetCurrentObject(dc, OBJ_FONT))
{
}

MetafilePlayer::~MetafilePlayer()
{
    // GDI does not delete a pen, brush or font that is still selected, so the originals go back
    // first.
    SelectObject(m_dc, m_originalPen);
    SelectObject(m_dc, m_originalBrush);
    SelectObject(m_dc, m_originalFont);
    for (HGDIOBJ object : m_objects) {
        if (object) DeleteObject(object);
    }
}

void MetafilePlayer::SetWindowExt(double x, double y)
{
    // A zero extent is ignored and the old pair kept, because Map and MapWidth divide by the
    // window extent.
    if (x != 0 && y != 0) m_map.windowW = x, m_map.windowH = y;
}

void MetafilePlayer::SetViewportExt(double x, double y)
{
    if (x != 0 && y != 0) m_map.viewportW = x, m_map.viewportH = y;
}

POINT MetafilePlayer::Map(double x, double y) const
{
    if (m_map.mode == MM_ANISOTROPIC || m_map.mode == MM_ISOTROPIC) {
        // With both origins 0, a window 1000 wide and a viewport 500 wide, x = 200 becomes 100.
        // Other mapping modes skip this step, origins included.
        x = (x - m_map.windowX) * m_map.viewportW / m_map.windowW + m_map.viewportX;
        y = (y - m_map.windowY) * m_map.viewportH / m_map.windowH + m_map.viewportY;
    }
    return POINT{Clamp((x - m_left) * m_scaleX), Clamp((y - m_top) * m_scaleY)};
}

int MetafilePlayer::MapWidth(double width) const
{
    double scale = m_scaleX;
    if (m_map.mode == MM_ANISOTROPIC || m_map.mode == MM_ISOTROPIC) scale *= std::fabs(m_map.viewportW / m_map.windowW);
    // At least 1, so that thin lines do not vanish when scaled down.
    return std::max(1, Clamp(std::fabs(width) * scale));
}

std::vector<POINT> MetafilePlayer::MapPoints(RecordFields& f, size_t at, uint32_t count, bool sixteen) const
{
    const size_t step = sixteen ? 4 : 8;
    // Checked before the allocation, so a false count cannot ask for more points than the record
    // holds; a short record gives an empty list.
    if (!f.Has(at, uint64_t(count) * step)) return {};
    std::vector<POINT> points(count);
    for (uint32_t i = 0; i < count; ++i, at += step) {
        points[i] = sixteen ? Map(f.I16(at), f.I16(at + 2)) : Map(f.I32(at), f.I32(at + 4));
    }
    return points;
}

HFONT MetafilePlayer::FontFrom(RecordFields& f, size_t at, bool wide) const
{
    LOGFONT font{};
    if (!f.Has(at, wide ? sizeof font : 18)) return nullptr;
    if (wide) {
        std::memcpy(&font, f.At(at), sizeof font);
        font.lfFaceName[31] = 0;
    } else {
        font.lfHeight = f.I16(at), font.lfWidth = f.I16(at + 2), font.lfEscapement = f.I16(at + 4);
        font.lfOrientation = f.I16(at + 6), font.lfWeight = f.I16(at + 8);
        std::memcpy(&font.lfItalic, f.At(at + 10), 8);
        // The face is a zero-terminated 8-bit name of up to 32 bytes, cut by the record's end.
        for (size_t i = 0; i < 31 && at + 18 + i < f.Size() && *f.At(at + 18 + i); ++i) {
            font.lfFaceName[i] = char16_t(*f.At(at + 18 + i));
        }
    }
    double scale = m_scaleY;
    if (m_map.mode == MM_ANISOTROPIC || m_map.mode == MM_ISOTROPIC) scale *= std::fabs(m_map.viewportH / m_map.windowH);
    // The sign is kept, since a negative height means character height and a positive one cell
    // height.
    font.lfHeight = LONG(Clamp(font.lfHeight * scale));
    font.lfWidth = LONG(Clamp(std::fabs(font.lfWidth * scale)));
    return CreateFontIndirect(&font);
}

bool MetafilePlayer::Text(RecordFields& f, double x, double y, size_t textAt, uint32_t count, bool wide, UINT options)
{
    if (!f.Has(textAt, uint64_t(count) * (wide ? 2 : 1))) return false;
    std::u16string text(count, u'\0');
    for (uint32_t i = 0; i < count; ++i) text[i] = wide ? char16_t(f.U16(textAt + 2 * size_t(i))) : char16_t(*f.At(textAt + i));
    const POINT at = Map(x, y);
    // Placement arrays and clipping rectangles are left to the font's own advances.
    ExtTextOut(m_dc, at.x, at.y, options & ~UINT(ETO_CLIPPED | ETO_OPAQUE), nullptr, text.data(), count, nullptr);
    return true;
}

void MetafilePlayer::SaveDc()
{
    if (m_saved.size() >= kMaxSavedStates) return;
    m_saved.push_back(m_map);
    ::SaveDC(m_dc);
}

void MetafilePlayer::RestoreDc(int relative)
{
    // Only relative levels are recorded: -1 the last saved state, -2 the one before.
    if (relative >= 0 || size_t(-int64_t(relative)) > m_saved.size()) return;
    // With three saved states, -2 brings back the second and leaves one on the stack, just as
    // RestoreDC discards the levels above the one it restores.
    m_map = m_saved[m_saved.size() - size_t(-int64_t(relative))];
    m_saved.resize(m_saved.size() - size_t(-int64_t(relative)));
    ::RestoreDC(m_dc, relative);
}

bool MetafilePlayer::Keep(uint32_t slot, HGDIOBJ object)
{
    if (slot >= m_objects.size()) {
        // The object belongs to the table from this call on, so one without a slot is deleted here
        // rather than leaked.
        if (object) DeleteObject(object);
        return false;
    }
    // Goes through Delete, which first takes a still selected object out of the context.
    if (m_objects[slot]) Delete(slot);
    m_objects[slot] = object;
    return true;
}

bool MetafilePlayer::Select(uint32_t slot)
{
    // Stock objects are named by their index with the top bit set.
    if (slot & 0x80000000u) {
        HGDIOBJ stock = GetStockObject(int(slot & 0x7FFFFFFFu));
        if (stock) SelectObject(m_dc, stock);
        return true;
    }
    if (slot >= m_objects.size()) return false;
    // An empty slot is accepted and leaves the selection as it is; only an index outside the table
    // gives false.
    if (m_objects[slot]) SelectObject(m_dc, m_objects[slot]);
    return true;
}

bool MetafilePlayer::Delete(uint32_t slot)
{
    if (slot >= m_objects.size()) return false;
    HGDIOBJ object = m_objects[slot];
    if (!object) return true;
    // An object still selected goes out of the context before it is deleted.
    if (GetCurrentObject(m_dc, OBJ_PEN) == object) SelectObject(m_dc, m_originalPen);
    if (GetCurrentObject(m_dc, OBJ_BRUSH) == object) SelectObject(m_dc, m_originalBrush);
    if (GetCurrentObject(m_dc, OBJ_FONT) == object) SelectObject(m_dc, m_originalFont);
    DeleteObject(object);
    m_objects[slot] = nullptr;
    return true;
}

bool MetafilePlayer::FreeSlot(uint32_t& slot) const
{
    // The lowest free slot is taken, because WMF records number their objects that way.
    for (uint32_t i = 0; i < m_objects.size(); ++i) {
        if (!m_objects[i]) {
            slot = i;
            return true;
        }
    }
    return false;
}

bool MetafilePlayer::StretchDib(RecordFields& f, size_t bmiAt, size_t bmiBytes, size_t bitsAt, size_t bitsBytes,
                                double x, double y, double w, double h, int sx, int sy, int sw, int sh, DWORD rop)
{
    if (!f.Has(bmiAt, bmiBytes) || !f.Has(bitsAt, bitsBytes) || bmiBytes < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, f.At(bmiAt), sizeof header);
    // Negative heights mark top-down bitmaps. Widening to 64 bits first keeps abs defined for the
    // smallest 32-bit value.
    const uint64_t width = uint64_t(std::abs(int64_t(header.biWidth)));
    const uint64_t height = uint64_t(std::abs(int64_t(header.biHeight)));
    const uint64_t bits = header.biBitCount;
    if (header.biSize < sizeof header || header.biSize > bmiBytes || width == 0 || height == 0 || width > 65536 ||
        height > 65536 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
        (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS)) {
        return false;
    }
    // At 8 bits, a biClrUsed of 16 gives 16 entries; 0, or 256 and more, gives 256.
    const uint64_t colours = bits <= 8 ? (header.biClrUsed && header.biClrUsed < (1u << bits) ? header.biClrUsed : 1u << bits) : 0;
    // With bit fields, a plain 40-byte header is followed by three 4-byte masks; longer headers
    // contain them.
    const uint64_t masks = header.biCompression == BI_BITFIELDS && header.biSize == sizeof header ? 12 : 0;
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, which take 32 bytes.
    const uint64_t stride = (width * bits + 31) / 32 * 4;
    if (header.biSize + masks + colours * 4 > bmiBytes || stride * height > bitsBytes) return false;
    // The drawing layer reads the header and the table from one block.
    std::vector<BYTE> info(std::max<size_t>(bmiBytes, sizeof(BITMAPINFO) + 256 * sizeof(RGBQUAD)), 0);
    std::memcpy(info.data(), f.At(bmiAt), bmiBytes);
    // Both corners are mapped and then subtracted, so a negative w or h still mirrors the picture,
    // and pieces that share an edge meet without a gap.
    const POINT a = Map(x, y), b = Map(x + w, y + h);
    StretchDIBits(m_dc, a.x, a.y, b.x - a.x, b.y - a.y, sx, sy, sw, sh, f.At(bitsAt),
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, rop);
    return true;
}

} // namespace kit
