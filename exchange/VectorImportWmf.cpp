// The Windows-metafile reader of the vector import: it walks the records,
// keeps pens, brushes, fonts, colours and the window mapping in the
// importer's state and hands every rectangle, ellipse, line, polyline,
// polygon and text to the importer's builders. Every record is read inside
// its own bounds and those of the file: a record cut short or a count beyond
// its record ends the reading with an error.

#include "exchange/VectorImport.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderBytes = 22;
constexpr size_t kStandardHeaderBytes = 18;
// Four bytes of size and two of function number; the same six bytes are the three words a record
// has at least.
constexpr size_t kRecordHeaderBytes = 6;
constexpr uint32_t kSmallestRecordWords = 3;
// Far beyond any drawing a person made; refusing more keeps a hostile path
// from filling the memory.
constexpr ULONGLONG kMaxFileBytes = ULONGLONG(1) << 30;
constexpr size_t kFaceNameBytes = 64;
constexpr int kNullPenStyle = 5;

// The function numbers of the metafile format that the reader acts on; a record with another
// number is passed over by its size.
enum WmfFunction : uint16_t {
    META_EOF = 0x0000,
    META_SETBKMODE = 0x0102,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_EXTTEXTOUT = 0x0A32,
};

// Put together byte by byte, low byte first, so neither the machine's byte order nor an odd
// address matters: D7 CD reads as 0xCDD7.
uint16_t U16At(const BYTE* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32At(const BYTE* p) { return uint32_t(U16At(p)) | uint32_t(U16At(p + 2)) << 16; }

// The parameters of one record, read in order; a read past their end marks
// the record damaged and answers 0.
class Params {
public:
    Params(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    // Take has already moved the position, so the value lies just behind it. This holds for the
    // other readers here too.
    uint16_t U16() { return Take(2) ? U16At(m_data + m_at - 2) : 0; }
    int16_t I16() { return int16_t(U16()); }
    BYTE Byte() { return Take(1) ? m_data[m_at - 1] : 0; }
    // The file stores red, green, blue and a spare byte, which is the layout of a COLORREF; the
    // mask drops the spare byte.
    COLORREF Colour() { return Take(4) ? U32At(m_data + m_at - 4) & 0xFFFFFF : 0; }
    // Points in a list have x first, while the single positions in other records have y first. The
    // locals fix the order of the two reads.
    POINT Point()
    {
        const int x = I16();
        const int y = I16();
        return {x, y};
    }
    // Bytes still in the record.
    size_t Left() const { return m_size - m_at; }
    bool Fits(uint64_t bytes) const
    {
        // Compared with what is left, in 64 bits, so a huge count cannot wrap around and appear to
        // fit. The mark is never taken back, which lets a handler read several values and test
        // once.
        if (bytes <= Left()) return true;
        m_damaged = true;
        return false;
    }
    void Skip(size_t bytes) { Take(bytes); }
    // Does not check anything: callers ask Fits for the length first or limit themselves to Left.
    const BYTE* Here() const { return m_data + m_at; }
    bool Damaged() const { return m_damaged; }

private:
    bool Take(size_t bytes)
    {
        if (!Fits(bytes)) return false;
        m_at += bytes;
        return true;
    }
    const BYTE* m_data;
    size_t m_size;
    size_t m_at = 0;
    mutable bool m_damaged = false;
};

// 8-bit text until a zero byte or the given length, taken as Windows-1252.
CString Text8(const BYTE* bytes, size_t length)
{
    const size_t end = std::find(bytes, bytes + length, BYTE(0)) - bytes;
    return CString::FromWindows1252(std::string_view(reinterpret_cast<const char*>(bytes), end));
}

struct WmfObject {
    // Tells Select which of the fields below count; the others keep their defaults.
    enum Kind { Pen = 0, Brush = 2, Font = 3 } kind;
    COLORREF colour = 0;
    LOGFONT font{};
    int penWidth = 0;  // width + 1, or 0 for a null pen
    int brushStyle = 0;
    int hatch = 0;
};

} // namespace

// The object table and the record handlers of one reading.
class CWmfReader {
public:
    explicit CWmfReader(CVectorImport& importer) : m_in(importer) {}

    // false on damage or when the importer could not make an object.
    bool Handle(uint16_t function, Params& p, bool& ended)
    {
        // Records that only change state fall through to the damage test at the end. Those that
        // draw test before calling a builder, because a cut record reads as zeros and would leave
        // a false shape in the drawing.
        switch (function) {
        case META_EOF: ended = true; break;
        case META_SETBKMODE: m_in.m_backMode = p.U16(); break;
        case META_SELECTOBJECT: Select(p.U16()); break;
        case META_SETTEXTALIGN: m_in.m_textAlign = p.U16(); break;
        case META_DELETEOBJECT: {
            const uint16_t index = p.U16();
            // The slot is emptied but not removed, since the indices of the later objects must not
            // shift. An unknown index is ignored.
            if (index < m_table.size()) m_table[index].reset();
            break;
        }
        case META_SETBKCOLOR: m_in.m_backColor = p.Colour(); break;
        case META_SETTEXTCOLOR: m_in.m_textColor = p.Colour(); break;
        case META_SETWINDOWORG: {
            // Parameters lie in the record in reverse order of the drawing call, so y comes before
            // x.
            const int y = p.I16();
            m_in.m_originX = p.I16();
            m_in.m_originY = y;
            break;
        }
        case META_SETWINDOWEXT: WindowExtent(p); break;
        case META_LINETO: {
            const int y = p.I16();
            const int x = p.I16();
            if (p.Damaged()) return false;
            const bool made = m_in.AddLine(m_in.m_currentX, m_in.m_currentY, x, y);
            // The end becomes the next start: a move to 10,10 and lines to 50,10 and 50,40 give a
            // second line starting at 50,10.
            m_in.m_currentX = x;
            m_in.m_currentY = y;
            return made;
        }
        case META_MOVETO: {
            const int y = p.I16();
            m_in.m_currentX = p.I16();
            m_in.m_currentY = y;
            break;
        }
        case META_CREATEPENINDIRECT: {
            WmfObject pen{WmfObject::Pen};
            const uint16_t style = p.U16();
            const int width = p.I16();
            // The pen's width is stored as a point; its y has no use but must be read to reach the
            // colour.
            p.I16();
            pen.colour = p.Colour();
            // One is added so that a pen of width 0, which still draws a thin line, differs from
            // the null pen: 0 becomes 1, 3 becomes 4.
            pen.penWidth = style == kNullPenStyle ? 0 : width + 1;
            if (!p.Damaged()) Keep(pen);
            break;
        }
        case META_CREATEFONTINDIRECT: CreateFont(p); break;
        case META_CREATEBRUSHINDIRECT: {
            WmfObject brush{WmfObject::Brush};
            brush.brushStyle = p.U16();
            brush.colour = p.Colour();
            brush.hatch = p.U16();
            if (!p.Damaged()) Keep(brush);
            break;
        }
        case META_POLYGON:
        case META_POLYLINE: {
            const uint16_t count = p.U16();
            std::vector<POINT> points;
            if (!ReadPoints(p, count, points)) return false;
            return function == META_POLYGON ? m_in.AddPolygon(points.data(), count)
                                            : m_in.AddPolyline(points.data(), count);
        }
        case META_ELLIPSE:
        case META_RECTANGLE:
        case META_ROUNDRECT: {
            if (function == META_ROUNDRECT) p.Skip(4);  // the corners are not kept
            // Again reversed: bottom, right, top, left.
            const int bottom = p.I16();
            const int right = p.I16();
            const int top = p.I16();
            const int left = p.I16();
            if (p.Damaged()) return false;
            return function == META_ELLIPSE ? m_in.AddEllipse(left, top, right, bottom, 1)
                                            : m_in.AddRectangle(left, top, right, bottom, 1);
        }
        case META_TEXTOUT: {
            const uint16_t length = p.U16();
            // Text is padded to a whole word, so 5 characters take 6 bytes, and the position
            // follows the padding. The room is checked before the bytes are touched.
            if (!p.Fits(uint64_t(length) + (length & 1))) return false;
            const CString text = Text8(p.Here(), length);
            p.Skip(size_t(length) + (length & 1));
            const int y = p.I16();
            const int x = p.I16();
            if (p.Damaged()) return false;
            return m_in.AddText(x, y, text);
        }
        case META_POLYPOLYGON: return PolyPolygon(p);
        case META_EXTTEXTOUT: {
            const int y = p.I16();
            const int x = p.I16();
            const uint16_t length = p.U16();
            const uint16_t options = p.U16();
            // With options set, a rectangle of four 16-bit values stands before the text. It is
            // stepped over; anything after the text stays unread.
            if (options != 0) p.Skip(8);
            if (!p.Fits(length)) return false;
            const CString text = Text8(p.Here(), length);
            return m_in.AddText(x, y, text);
        }
        default: break;  // skipped by its size
        }
        return !p.Damaged();
    }

private:
    // The file never names the index of a new object: it is the lowest free slot. After a pen in 0
    // and a brush in 1, deleting 0 puts the next object into 0. Filling slots in another order
    // would make later selections pick the wrong object.
    void Keep(const WmfObject& object)
    {
        for (auto& slot : m_table) {
            if (!slot) {
                slot = object;
                return;
            }
        }
        m_table.push_back(object);
    }

    void Select(uint16_t index)
    {
        // Selecting an empty or unknown slot changes nothing and is not treated as damage.
        if (index >= m_table.size() || !m_table[index]) return;
        const WmfObject& object = *m_table[index];
        switch (object.kind) {
        case WmfObject::Pen:
            // Values are copied into the importer's state, so deleting the object later does not
            // affect what is drawn.
            m_in.m_strokeColor = object.colour;
            m_in.m_strokeWidth = object.penWidth;
            break;
        case WmfObject::Brush:
            m_in.m_fillColor = object.colour;
            m_in.m_brushStyle = object.brushStyle;
            m_in.m_hatch = object.hatch;
            break;
        case WmfObject::Font: m_in.m_font = object.font; break;
        }
    }

    void WindowExtent(Params& p)
    {
        const int y = p.I16();
        const int x = p.I16();
        // No width to scale by: the previous mapping stays.
        if (p.Damaged() || x == 0) return;
        m_in.m_sourceWidth = x;
        m_in.m_sourceHeight = y;
        // One scale serves both directions and keeps the proportions: 640 units on a target of 400
        // give 0.625. The height contributes only its sign, which tells whether y runs upwards.
        m_in.m_scale = double(m_in.m_targetWidth) / x;
        m_in.m_verticalFactor = y < 0 ? -1.0 : 1.0;
    }

    void CreateFont(Params& p)
    {
        WmfObject font{WmfObject::Font};
        LOGFONT& f = font.font;
        f.lfHeight = p.I16();
        f.lfWidth = p.I16();
        f.lfEscapement = p.I16();
        f.lfOrientation = p.I16();
        f.lfWeight = p.I16();
        // Weight 0 means "don't care" and is taken as normal.
        if (f.lfWeight == 0) f.lfWeight = 400;
        f.lfItalic = p.Byte();
        f.lfUnderline = p.Byte();
        f.lfStrikeOut = p.Byte();
        f.lfCharSet = p.Byte();
        f.lfOutPrecision = p.Byte();
        f.lfClipPrecision = p.Byte();
        f.lfQuality = p.Byte();
        f.lfPitchAndFamily = p.Byte();
        // The fixed fields must be complete; only the name may be short.
        if (p.Damaged()) return;
        // The name ends at a zero byte, after 64 bytes or with the record.
        const CString face = Text8(p.Here(), std::min(p.Left(), kFaceNameBytes));
        // One place is kept for the terminating zero, so longer names are cut.
        const int kept = std::min(face.GetLength(), int(LF_FACESIZE) - 1);
        for (int i = 0; i < kept; ++i) f.lfFaceName[i] = face[i];
        f.lfFaceName[kept] = 0;
        Keep(font);
    }

    static bool ReadPoints(Params& p, uint32_t count, std::vector<POINT>& points)
    {
        // A point takes 4 bytes. The check comes before the reservation, so a false count cannot
        // claim more memory than its record justifies; a count that could not be read is refused
        // as well.
        if (p.Damaged() || !p.Fits(uint64_t(count) * 4)) return false;
        points.reserve(count);
        for (uint32_t i = 0; i < count; ++i) points.push_back(p.Point());
        return true;
    }

    bool PolyPolygon(Params& p)
    {
        const uint16_t polygons = p.U16();
        if (p.Damaged() || !p.Fits(uint64_t(polygons) * 2)) return false;
        std::vector<uint16_t> counts(polygons);
        uint64_t total = 0;
        // Stores each count and adds it up in one step. The sum of at most 65535 counts of at most
        // 65535 still fits 32 bits, so the cast below loses nothing.
        for (uint16_t& count : counts) total += count = p.U16();
        std::vector<POINT> points;
        if (!ReadPoints(p, uint32_t(total), points)) return false;
        size_t at = 0;
        // The points of all the polygons follow each other without gaps, and at is where the
        // current one begins: counts 3 and 4 start at 0 and 3. Each polygon becomes an object of
        // its own, so one lying inside another cuts no hole.
        for (uint16_t count : counts) {
            if (!m_in.AddPolygon(points.data() + at, count)) return false;
            at += count;
        }
        return true;
    }

    CVectorImport& m_in;
    // The position in the table is the object index the file uses; an empty entry is a deleted
    // object waiting to be refilled.
    std::vector<std::optional<WmfObject>> m_table;
};

int CVectorImport::ImportWmf(const CString& path, IExchangeDocumentServices* document, int targetWidth, CWnd* parent)
{
    std::vector<BYTE> bytes;
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return 0;
        const ULONGLONG length = file.GetLength();
        if (length > kMaxFileBytes) return 0;
        bytes.resize(size_t(length));
        size_t got = 0;
        // Read in pieces of at most 16 MB, as one read may deliver less than asked. If the file
        // ends early, the buffer is cut to what arrived.
        while (got < bytes.size()) {
            const UINT n = file.Read(bytes.data() + got, UINT(std::min<size_t>(bytes.size() - got, 1u << 24)));
            if (n == 0) break;
            got += n;
        }
        bytes.resize(got);
    }
    return ImportWmfBytes(bytes.data(), bytes.size(), document, targetWidth, parent);
}

int CVectorImport::ImportWmfBytes(const BYTE* data, size_t size, IExchangeDocumentServices* document, int targetWidth,
                                  CWnd* parent)
{
    // Without a progress window the import still goes on.
    if (m_progress.Create(parent)) m_progress.ShowWindow(SW_SHOW);
    ResetDrawingState(targetWidth);
    m_document = document;
    m_failed = false;
    size_t recordsAt = 0;
    if (!ReadWmfHeader(data, size, recordsAt)) return 0;
    try {
        return ReadWmfRecords(data, size, recordsAt);
    } catch (CException* e) {
        // A shape mapped larger than any picture can be: what was made stays.
        e->Delete();
        return 0;
    }
}

int CVectorImport::ReadWmfHeader(const BYTE* data, size_t size, size_t& recordsAt)
{
    if (!data || size < 4) return 0;
    // The placeable header is an extra 22 bytes before the standard one, so records start at 40
    // with it and at 18 without.
    const size_t start = U32At(data) == kPlaceableKey ? kPlaceableHeaderBytes : 0;
    if (size < start + kStandardHeaderBytes) return 0;
    const uint16_t type = U16At(data + start);
    if (type != 1 && type != 2) return 0;
    // Kept for information: the object table grows as objects are created and does not rely on
    // this number.
    m_handleCount = U16At(data + start + 10);
    recordsAt = start + kStandardHeaderBytes;
    return 1;
}

int CVectorImport::ReadWmfRecords(const BYTE* data, size_t size, size_t recordsAt)
{
    CWmfReader reader(*this);
    size_t at = recordsAt;
    bool ended = false;
    while (at < size && !ended) {
        if (size - at < kRecordHeaderBytes) return 0;
        const uint32_t words = U32At(data + at);
        const uint16_t function = U16At(data + at + 4);
        // The size includes the header, so a smaller one is impossible; a size of 0 would also
        // keep the loop on the same record forever.
        if (words < kSmallestRecordWords) return 0;
        // Sizes count 16-bit words: 5 words are 10 bytes, 4 of them parameters. A record reaching
        // beyond the file is cut at its end and fails only if its handler needs the lost part.
        // Both limits are at least 6 bytes, so the parameter length below cannot go negative.
        const size_t end = size_t(std::min<uint64_t>(uint64_t(words) * 2, size - at)) + at;
        // Looked at between records, so a cancelled import leaves only finished objects.
        if (m_progress.m_cancel) return 1;
        Params params(data + at + kRecordHeaderBytes, end - at - kRecordHeaderBytes);
        if (!reader.Handle(function, params, ended) || m_failed) return 0;
        at = end;
    }
    // Running out of bytes exactly after a record counts as success, even without an end record.
    return 1;
}
