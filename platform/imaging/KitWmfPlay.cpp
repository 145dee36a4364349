// Windows metafiles: the placeable header's box (or the file's window) sizes
// the picture, each record's size is checked by libuemf, and the records are
// played through the device-context layer.

#include "platform/imaging/KitMetafilePlayer.h"

#include <uwmf.h>

#include <cmath>

namespace kit {

namespace {

// Sizes and plays Windows metafiles held in memory. ReadLayout finds the picture's box, its units
// an inch and the first record; WmfSize turns these into pixels, and PlayWmf gives the same box to
// a MetafilePlayer and feeds it the records one at a time through PlayRecord. The player holds the
// mapping and the object table between records, so they must be played in file order.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableBytes = 22;
constexpr size_t kHeaderBytes = 18;

// Record functions, as the records store them.
enum : uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkColor = 0x0201,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetPolyFillMode = 0x0106,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kCreatePen = 0x02FA,
    kCreateBrush = 0x02FC,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kPolyPolygon = 0x0538,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
    kSetTextAlign = 0x012E,
    kCreateFont = 0x02FB,
    kTextOut = 0x0521,
    kExtTextOut = 0x0A32,
};

// Records that take a slot of the object table without drawing anything we play.
bool CreatesObject(uint16_t function)
{
    switch (function) {
    case 0x00F7:  // palette
    case 0x01F9:  // pattern brush
    case 0x0142:  // DIB pattern brush
    case 0x06FF:  // region
        return true;
    }
    return false;
}

// recordsAt first points at the standard header and, once that is accepted, at the first record
// behind it.
struct Layout {
    size_t recordsAt = 0;
    uint32_t objects = 0;
    bool placeable = false;
    double left = 0, top = 0, right = 0, bottom = 0, unitsPerInch = 0;
};

bool ReadLayout(const BYTE* bytes, size_t size, Layout& l)
{
    RecordFields f(bytes, size);
    if (f.U32(0) == kPlaceableKey) {
        l.placeable = true;
        l.left = f.I16(6), l.top = f.I16(8), l.right = f.I16(10), l.bottom = f.I16(12);
        l.unitsPerInch = f.U16(14);
        l.recordsAt = kPlaceableBytes;
    }
    const uint16_t type = f.U16(l.recordsAt), headerWords = f.U16(l.recordsAt + 2);
    l.objects = f.U16(l.recordsAt + 10);
    // The header gives its own size in 16-bit words, so 18 bytes must read as 9.
    if (!f.Has(l.recordsAt, kHeaderBytes) || (type != 1 && type != 2) || headerWords != kHeaderBytes / 2) return false;
    l.recordsAt += kHeaderBytes;
    if (!l.placeable) {
        // Without the placeable header the first window the file sets is its box, at 96 units an inch.
        bool origin = false, extent = false;
        // A record starts with a 32-bit size in words and a 16-bit function, hence the 6-byte
        // minimum. Because length never exceeds what is left, size - at cannot wrap. A bad size
        // only ends this search; the box found so far is judged below.
        for (size_t at = l.recordsAt; size - at >= 6 && !(origin && extent);) {
            RecordFields r(bytes + at, size - at);
            const uint64_t length = uint64_t(r.U32(0)) * 2;
            if (length < 6 || length > size - at) break;
            if (r.U16(4) == kSetWindowOrg && !origin) l.top = r.I16(6), l.left = r.I16(8), origin = true;
            if (r.U16(4) == kSetWindowExt && !extent) l.bottom = r.I16(6), l.right = r.I16(8), extent = true;
            at += size_t(length);
        }
        // The extent is relative to the origin, so it becomes a far edge here. It may be negative:
        // left 100 and extent -50 give right 50, and the swap below orders them.
        l.right += l.left, l.bottom += l.top;
        l.unitsPerInch = 96;
    }
    if (l.left > l.right) std::swap(l.left, l.right);
    if (l.top > l.bottom) std::swap(l.top, l.bottom);
    // An empty box or zero units would leave nothing to scale by, and WmfSize divides by the
    // units.
    return l.right > l.left && l.bottom > l.top && l.unitsPerInch > 0;
}

// Plays one record and answers false when it is damaged or a step it needs fails, which ends
// playback. Parameters start at byte 6 and are stored last first, so y is read before x.
bool PlayRecord(MetafilePlayer& p, RecordFields& f, bool placeable)
{
    HDC dc = p.Dc();
    const uint16_t function = f.U16(4);
    switch (function) {
    // With a placeable header the box already fits the records to the picture.
    case kSetWindowOrg: if (!placeable) p.SetWindowOrg(f.I16(8), f.I16(6)); break;
    case kSetWindowExt: if (!placeable) p.SetWindowExt(f.I16(8), f.I16(6)); break;
    case kSetViewportOrg: if (!placeable) p.SetViewportOrg(f.I16(8), f.I16(6)); break;
    case kSetViewportExt: if (!placeable) p.SetViewportExt(f.I16(8), f.I16(6)); break;
    case kSetMapMode: if (!placeable) p.SetMapMode(f.U16(6)); break;
    case kSetBkMode: SetBkMode(dc, f.U16(6)); break;
    case kSetPolyFillMode: SetPolyFillMode(dc, f.U16(6)); break;
    case kSetBkColor: SetBkColor(dc, f.U32(6)); break;
    case kSetTextColor: SetTextColor(dc, f.U32(6)); break;
    case kSetTextAlign: SetTextAlign(dc, f.U16(6)); break;
    case kSaveDc: p.SaveDc(); break;
    case kRestoreDc: p.RestoreDc(f.I16(6)); break;
    case kSelectObject: return p.Select(f.U16(6));
    case kDeleteObject: return p.Delete(f.U16(6));
    case kCreateFont: {
        uint32_t slot = 0;
        return p.FreeSlot(slot) && p.Keep(slot, p.FontFrom(f, 6, false));
    }
    case kTextOut: {
        // The text, padded to a whole word, comes before the point.
        const uint16_t count = f.U16(6);
        // For 5 characters the text fills 6 bytes from byte 8, so y is at 14 and x at 16.
        const size_t after = 8 + (size_t(count) + 1) / 2 * 2;
        return p.Text(f, f.I16(after + 2), f.I16(after), 8, count, false, 0);
    }
    case kExtTextOut: {
        const uint16_t count = f.U16(10), options = f.U16(12);
        // With either option an 8-byte rectangle sits before the text, moving it from 14 to 22.
        const size_t textAt = options & (ETO_OPAQUE | ETO_CLIPPED) ? 22 : 14;
        return p.Text(f, f.I16(8), f.I16(6), textAt, count, false, options);
    }
    case kCreatePen:
    case kCreateBrush: {
        uint32_t slot = 0;
        if (!p.FreeSlot(slot)) return false;
        HGDIOBJ object;
        if (function == kCreatePen) {
            const UINT style = f.U16(6);
            // Windows draws dashed and dotted pens only at width 1, so just style 0 takes the
            // mapped width. The width is stored as a point, which puts the colour at 12.
            object = CreatePen(int(style & 0xFF), style & 0xFF ? 1 : p.MapWidth(f.I16(8)), f.U32(12));
        } else {
            LOGBRUSH brush{f.U16(6), f.U32(8), ULONG_PTR(f.U16(12))};
            object = CreateBrushIndirect(&brush);
        }
        return p.Keep(slot, object);
    }
    case kMoveTo:
    case kLineTo: {
        const POINT at = p.Map(f.I16(8), f.I16(6));
        if (function == kMoveTo) MoveToEx(dc, at.x, at.y, nullptr);
        else LineTo(dc, at.x, at.y);
        break;
    }
    case kRectangle:
    case kEllipse: {
        // The corners are stored as bottom, right, top, left.
        const POINT a = p.Map(f.I16(12), f.I16(10)), b = p.Map(f.I16(8), f.I16(6));
        if (function == kRectangle) Rectangle(dc, a.x, a.y, b.x, b.y);
        else Ellipse(dc, a.x, a.y, b.x, b.y);
        break;
    }
    case kPolygon:
    case kPolyline: {
        const std::vector<POINT> points = p.MapPoints(f, 8, f.U16(6), true);
        if (f.Damaged()) return false;
        if (points.empty()) break;
        if (function == kPolygon) Polygon(dc, points.data(), int(points.size()));
        else Polyline(dc, points.data(), int(points.size()));
        break;
    }
    case kPolyPolygon: {
        const uint16_t polygons = f.U16(6);
        // The counts must be present before the vector is filled from them.
        if (!f.Has(8, uint64_t(polygons) * 2)) return false;
        std::vector<INT> counts(polygons);
        uint32_t total = 0;
        // The sum fits 32 bits: 65535 counts of 65535 make 4294836225.
        for (uint16_t i = 0; i < polygons; ++i) total += counts[i] = f.U16(8 + 2 * size_t(i));
        const std::vector<POINT> points = p.MapPoints(f, 8 + 2 * size_t(polygons), total, true);
        if (f.Damaged()) return false;
        if (polygons) PolyPolygon(dc, points.data(), counts.data(), polygons);
        break;
    }
    case kStretchDib:
    case kDibStretchBlt: {
        // Parameters run backwards: source extent and origin, destination
        // extent and origin, then the packed DIB.
        const size_t b = function == kStretchDib ? 12 : 10, dib = b + 16;
        if (dib >= f.Size()) break;  // a blit without a bitmap draws nothing we keep
        const uint32_t headerBytes = f.U32(dib);
        const uint16_t bits = f.U16(dib + 14);
        const uint32_t used = f.U32(dib + 32);
        if (f.Damaged()) return false;
        // A used count of 0, or one beyond the depth, means a full table: 256 entries at 8 bits.
        // Deeper bitmaps have none here, except three masks with BI_BITFIELDS. A 40-byte header
        // with 256 entries puts the pixels 1064 bytes into the bitmap.
        const uint64_t colours = bits <= 8 ? (used && used < (1u << bits) ? used : 1u << bits)
                                           : (f.U32(dib + 16) == BI_BITFIELDS ? 3 : 0);
        const uint64_t tableBytes = uint64_t(headerBytes) + colours * 4;
        if (tableBytes > f.Size() - dib) return false;
        return p.StretchDib(f, dib, size_t(tableBytes), dib + size_t(tableBytes), f.Size() - dib - size_t(tableBytes),
                            f.I16(b + 14), f.I16(b + 12), f.I16(b + 10), f.I16(b + 8), f.I16(b + 6), f.I16(b + 4),
                            f.I16(b + 2), f.I16(b), f.U32(6));
    }
    default:
        if (CreatesObject(function)) {
            uint32_t slot = 0;
            if (!p.FreeSlot(slot)) return false;
            // A placeholder keeps the later objects' numbers right.
            return p.Keep(slot, CreateSolidBrush(0));
        }
        break;
    }
    return !f.Damaged();
}

} // namespace

UINT WmfSize(const BYTE* bytes, size_t size, UINT dpiX, UINT dpiY, UINT& width, UINT& height)
{
    Layout l;
    if (!ReadLayout(bytes, size, l)) return IS_ERR_BADWMF;
    // A box 1440 units wide at 1440 an inch and 96 dpi is 96 pixels; a side that rounds to 0 is
    // refused.
    width = UINT(std::lround((l.right - l.left) / l.unitsPerInch * dpiX));
    height = UINT(std::lround((l.bottom - l.top) / l.unitsPerInch * dpiY));
    return width && height ? IS_ERR_OK : IS_ERR_BADWMF;
}

// Success needs an end record: running out of bytes first is an error, though whatever was drawn
// before it stays on dc.
UINT PlayWmf(const BYTE* bytes, size_t size, HDC dc, UINT width, UINT height)
{
    Layout l;
    if (!ReadLayout(bytes, size, l)) return IS_ERR_BADWMF;
    MetafilePlayer player(dc, l.left, l.top, l.right, l.bottom, width, height);
    player.ReserveSlots(l.objects);
    const char* limit = reinterpret_cast<const char*>(bytes + size);
    for (size_t at = l.recordsAt; at < size;) {
        // libuemf answers the record's size when the record fits before the limit, else 0.
        const size_t length = U_WMRRECSAFE_get(reinterpret_cast<const char*>(bytes + at), limit);
        // Also catches the 0 answer, and ensures that the function word is there and the loop
        // moves on.
        if (length < 6) return IS_ERR_BADWMF;
        RecordFields record(bytes + at, length);
        if (record.U16(4) == kEof) return IS_ERR_OK;
        if (!PlayRecord(player, record, l.placeable)) return IS_ERR_BADWMF;
        at += length;
    }
    return IS_ERR_BADWMF;
}

} // namespace kit
