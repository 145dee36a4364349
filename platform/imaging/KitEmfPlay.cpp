// Enhanced metafiles: the header's frame sizes the picture, the records are
// checked by libuemf and played through the device-context layer.

#include "platform/imaging/KitMetafilePlayer.h"

#include <uemf.h>
#include <uemf_safe.h>

#include <cmath>

namespace kit {

namespace {

// Beyond this many handles a header is damage rather than a drawing.
constexpr uint32_t kMaxHandles = 65535;

struct Frame {
    double left, top, right, bottom;  // in the reference device's pixels
};

// Turns the frame into pixels of the reference device, whose size is given in pixels at 72 and 76
// and in millimetres at 80 and 84. On a device 1920 pixels and 480 mm wide, a right edge of 10000
// (100 mm) becomes 10000 * 1920 / 48000 = 400. An empty or reversed frame is refused.
bool ReadFrame(RecordFields& f, Frame& frame)
{
    if (f.U32(0) != U_EMR_HEADER || f.U32(40) != U_ENHMETA_SIGNATURE) return false;
    const double devW = f.I32(72), devH = f.I32(76), mmW = f.I32(80), mmH = f.I32(84);
    // Both pairs are divisors, here or in EmfSize, so zero must not get past this line.
    if (devW <= 0 || devH <= 0 || mmW <= 0 || mmH <= 0) return false;
    // The frame is in hundredths of a millimetre.
    frame = Frame{f.I32(24) * devW / (mmW * 100), f.I32(28) * devH / (mmH * 100), f.I32(32) * devW / (mmW * 100),
                  f.I32(36) * devH / (mmH * 100)};
    return !f.Damaged() && frame.right > frame.left && frame.bottom > frame.top;
}

// The next record, checked; false at the end or on damage.
bool NextRecord(const BYTE* bytes, size_t size, size_t& at, RecordFields& record, bool& damaged)
{
    // Eight bytes hold the type and the length. Testing at > size first keeps the subtraction from
    // wrapping. Running out of bytes counts as damage too, since PlayEmf stops by itself at the
    // end record.
    if (at > size || size - at < 8) return damaged = true, false;
    RecordFields head(bytes + at, size - at);
    const uint32_t length = head.U32(4);
    // The length includes its own eight bytes, so the minimum also makes sure that at moves
    // forward and the loop in PlayEmf ends.
    if (length < 8 || length % 4 || length > size - at) return damaged = true, false;
    // libuemf knows each record type's fixed part and the counts inside it.
    if (!U_emf_record_safe(reinterpret_cast<const char*>(bytes + at))) return damaged = true, false;
    // From here on the view covers this record alone, so the field offsets used by PlayRecord are
    // held against its own length and not the rest of the file.
    record = RecordFields(bytes + at, length);
    at += length;
    return true;
}

// Only the low byte of the style, the line pattern, is kept; caps and joins are dropped. Patterned
// pens get width 1 because CreatePen draws dashes only on thin lines: style 0x10201 becomes
// pattern 1 at width 1, while pattern 0 uses the mapped width.
HPEN PenOf(uint32_t style, double width, COLORREF colour, const MetafilePlayer& player)
{
    return CreatePen(int(style & 0xFF), style & 0xFF ? 1 : player.MapWidth(width), colour);
}

// Plays one record; false when its fields are damaged.
bool PlayRecord(MetafilePlayer& p, RecordFields& f)
{
    HDC dc = p.Dc();
    // Fields are addressed by byte offset within the record: type at 0, length at 4, the first
    // parameter at 8.
    switch (f.U32(0)) {
    case U_EMR_SETWINDOWEXTEX: p.SetWindowExt(f.I32(8), f.I32(12)); break;
    // Window, viewport and map mode go to the player rather than to dc. Coordinates are then
    // converted by its Map functions before each GDI call; setting them on dc as well would apply
    // the scaling twice.
    case U_EMR_SETWINDOWORGEX: p.SetWindowOrg(f.I32(8), f.I32(12)); break;
    case U_EMR_SETVIEWPORTEXTEX: p.SetViewportExt(f.I32(8), f.I32(12)); break;
    case U_EMR_SETVIEWPORTORGEX: p.SetViewportOrg(f.I32(8), f.I32(12)); break;
    case U_EMR_SETMAPMODE: p.SetMapMode(int(f.U32(8))); break;
    case U_EMR_SETBKMODE: SetBkMode(dc, int(f.U32(8))); break;
    case U_EMR_SETPOLYFILLMODE: SetPolyFillMode(dc, int(f.U32(8))); break;
    case U_EMR_SETTEXTCOLOR: SetTextColor(dc, f.U32(8)); break;
    case U_EMR_SETBKCOLOR: SetBkColor(dc, f.U32(8)); break;
    case U_EMR_SAVEDC: p.SaveDc(); break;
    case U_EMR_RESTOREDC: p.RestoreDc(f.I32(8)); break;
    case U_EMR_SELECTOBJECT: return p.Select(f.U32(8));
    case U_EMR_DELETEOBJECT: return p.Delete(f.U32(8));
    // Create records name the slot at offset 8 under which the object is kept; later select and
    // delete records refer to it by that number.
    case U_EMR_CREATEPEN: return p.Keep(f.U32(8), PenOf(f.U32(12), f.I32(16), f.U32(24), p));
    case U_EMR_EXTCREATEPEN: return p.Keep(f.U32(8), PenOf(f.U32(28), f.U32(32), f.U32(40), p));
    case U_EMR_CREATEBRUSHINDIRECT: {
        LOGBRUSH brush{f.U32(12), f.U32(16), ULONG_PTR(f.U32(20))};
        return p.Keep(f.U32(8), CreateBrushIndirect(&brush));
    }
    case U_EMR_MOVETOEX: {
        const POINT at = p.Map(f.I32(8), f.I32(12));
        MoveToEx(dc, at.x, at.y, nullptr);
        break;
    }
    case U_EMR_LINETO: {
        const POINT at = p.Map(f.I32(8), f.I32(12));
        LineTo(dc, at.x, at.y);
        break;
    }
    case U_EMR_RECTANGLE:
    case U_EMR_ELLIPSE:
    case U_EMR_ROUNDRECT: {
        const POINT a = p.Map(f.I32(8), f.I32(12)), b = p.Map(f.I32(16), f.I32(20));
        if (f.U32(0) == U_EMR_RECTANGLE) Rectangle(dc, a.x, a.y, b.x, b.y);
        else if (f.U32(0) == U_EMR_ELLIPSE) Ellipse(dc, a.x, a.y, b.x, b.y);
        else RoundRect(dc, a.x, a.y, b.x, b.y, p.MapWidth(f.I32(24)), p.MapWidth(f.I32(28)));
        break;
    }
    case U_EMR_POLYGON:
    case U_EMR_POLYLINE:
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYLINETO:
    case U_EMR_POLYGON16:
    case U_EMR_POLYLINE16:
    case U_EMR_POLYBEZIER16:
    case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYLINETO16: {
        const uint32_t type = f.U32(0);
        // Among the types of this case group, the 16-bit forms are all numbered from
        // U_EMR_POLYBEZIER16 upwards, so one comparison separates them. A new case label must
        // respect that order.
        const bool sixteen = type >= U_EMR_POLYBEZIER16;
        const std::vector<POINT> points = p.MapPoints(f, 28, f.U32(24), sixteen);
        if (f.Damaged()) return false;
        const int n = int(points.size());
        // No points is a valid record that draws nothing, so playback goes on.
        if (n == 0) break;
        if (type == U_EMR_POLYGON || type == U_EMR_POLYGON16) Polygon(dc, points.data(), n);
        else if (type == U_EMR_POLYLINE || type == U_EMR_POLYLINE16) Polyline(dc, points.data(), n);
        else if (type == U_EMR_POLYBEZIER || type == U_EMR_POLYBEZIER16) PolyBezier(dc, points.data(), DWORD(n));
        else if (type == U_EMR_POLYBEZIERTO || type == U_EMR_POLYBEZIERTO16) PolyBezierTo(dc, points.data(), DWORD(n));
        else PolylineTo(dc, points.data(), DWORD(n));
        break;
    }
    case U_EMR_POLYPOLYGON16:
    case U_EMR_POLYPOLYGON: {
        const uint32_t polygons = f.U32(24), total = f.U32(28);
        // The space for the counts is checked before the vector is sized from them, so a false
        // polygon count cannot cause a huge allocation.
        if (!f.Has(32, uint64_t(polygons) * 4)) return false;
        std::vector<INT> counts(polygons);
        uint64_t sum = 0;
        for (uint32_t i = 0; i < polygons; ++i) sum += counts[i] = INT(f.U32(32 + 4 * size_t(i)));
        // The counts must add up to the stated total: polygons of 4 and 3 points need a total of
        // 7. With two polygons the points start at 32 + 4 * 2 = 40, behind the counts.
        if (sum != total) return false;
        const std::vector<POINT> points =
            p.MapPoints(f, 32 + 4 * size_t(polygons), total, f.U32(0) == U_EMR_POLYPOLYGON16);
        if (f.Damaged()) return false;
        if (polygons) PolyPolygon(dc, points.data(), counts.data(), int(polygons));
        break;
    }
    case U_EMR_SETTEXTALIGN: SetTextAlign(dc, f.U32(8)); break;
    case U_EMR_EXTCREATEFONTINDIRECTW: return p.Keep(f.U32(8), p.FontFrom(f, 12, true));
    case U_EMR_EXTTEXTOUTW:
        // The call takes the string's offset (48) before its character count (44), the reverse of
        // their order in the record.
        return p.Text(f, f.I32(36), f.I32(40), f.U32(48), f.U32(44), true, f.U32(52));
    case U_EMR_BEGINPATH: BeginPath(dc); break;
    case U_EMR_ENDPATH: EndPath(dc); break;
    case U_EMR_CLOSEFIGURE: CloseFigure(dc); break;
    case U_EMR_FILLPATH: FillPath(dc); break;
    case U_EMR_STROKEPATH: StrokePath(dc); break;
    case U_EMR_STROKEANDFILLPATH: StrokeAndFillPath(dc); break;
    case U_EMR_STRETCHDIBITS:
        // In order: offset and size of the bitmap header, offset and size of its bits, target
        // corner and size, source corner and size, raster operation. The target size lies at 72,
        // far from its corner at 24.
        return p.StretchDib(f, f.U32(48), f.U32(52), f.U32(56), f.U32(60), f.I32(24), f.I32(28), f.I32(72), f.I32(76),
                            f.I32(32), f.I32(36), f.I32(40), f.I32(44), f.U32(68));
    default: break;  // records that do not draw, and those this player leaves out
    }
    // Most cases read fields without checking each one, so a record that proved too short is
    // caught here and ends playback.
    return !f.Damaged();
}

} // namespace

// Sizes the picture without playing it. The 400-pixel frame from the example at ReadFrame is 400 *
// 480 / 1920 = 100 mm, and at 96 dpi 100 / 25.4 * 96 rounds to 378 pixels.
UINT EmfSize(const BYTE* bytes, size_t size, UINT dpiX, UINT dpiY, UINT& width, UINT& height)
{
    RecordFields header(bytes, size);
    const double mmW = header.I32(80), mmH = header.I32(84);
    Frame frame;
    if (!ReadFrame(header, frame)) return IS_ERR_BADWMF;
    // Frame units to millimetres, then to pixels at the resolution asked for.
    const double devW = header.I32(72), devH = header.I32(76);
    width = UINT(std::lround((frame.right - frame.left) * mmW / devW / 25.4 * dpiX));
    height = UINT(std::lround((frame.bottom - frame.top) * mmH / devH / 25.4 * dpiY));
    // A very small frame can round to zero pixels, which is reported as a bad file.
    return width && height ? IS_ERR_OK : IS_ERR_BADWMF;
}

// Scales the frame to width x height on dc and plays records until the end record. Drawing is not
// undone on failure, so dc may hold part of the picture when IS_ERR_BADWMF is returned.
UINT PlayEmf(const BYTE* bytes, size_t size, HDC dc, UINT width, UINT height)
{
    RecordFields header(bytes, size);
    Frame frame;
    if (!ReadFrame(header, frame)) return IS_ERR_BADWMF;
    MetafilePlayer player(dc, frame.left, frame.top, frame.right, frame.bottom, width, height);
    player.ReserveSlots(std::min<uint32_t>(header.U16(56), kMaxHandles));
    // Playback starts at the header, which is itself a record: it is checked like the others and
    // then falls into the default case.
    size_t at = 0;
    bool damaged = false;
    RecordFields record(bytes, 0);
    while (NextRecord(bytes, size, at, record, damaged)) {
        // The end record is the only way to succeed; bytes behind it are not looked at.
        if (record.U32(0) == U_EMR_EOF) return IS_ERR_OK;
        if (!PlayRecord(player, record)) return IS_ERR_BADWMF;
    }
    // A file must end with its end record.
    return IS_ERR_BADWMF;
}

} // namespace kit
