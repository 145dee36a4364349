// The Enhanced Metafile writer: one path bracket per run of a colour, built
// record by record. A counting pass over the same code gives the header its
// exact record and byte totals.

#include "exchange/VectorExport.h"
#include "exchange/VectorPaths.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

enum EmfRecord : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIERTO = 5,
    EMR_EOF = 14,
    EMR_SETPOLYFILLMODE = 19,
    EMR_MOVETOEX = 27,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_LINETO = 54,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_FILLPATH = 62,
    EMR_STROKEPATH = 64,
    EMR_POLYBEZIERTO16 = 88,
};

constexpr uint32_t kNullPen = 0x80000008;  // stock object NULL_PEN
constexpr uint32_t kHeaderFixedBytes = 100;
constexpr char kApplicationName[] = "Pentavo ZEN";

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// The description's units: the name, a zero, the title, two zeros; each
// 8-bit character masked to seven bits.
std::vector<uint16_t> Description(const CString& title)
{
    std::vector<uint16_t> units;
    for (const char* c = kApplicationName; *c; ++c)
        units.push_back(uint16_t(BYTE(*c) & 0x7F));
    units.push_back(0);
    for (const char c : title.ToWindows1252())
        units.push_back(uint16_t(BYTE(c) & 0x7F));
    units.push_back(0);
    units.push_back(0);
    return units;
}

bool FitsIn16Bits(const VectorPoint& p)
{
    const auto fits = [](float v) {
        const int32_t i = TruncateToInt32(v);
        return i >= std::numeric_limits<int16_t>::min() && i <= std::numeric_limits<int16_t>::max();
    };
    return fits(p.x) && fits(p.y);
}

// Writes records and counts them.
class EmfRecords {
public:
    EmfRecords(CVectorOutput& out, uint32_t& count) : m_out(out), m_count(count) {}

    CVectorOutput& Begin(uint32_t type, uint32_t size)
    {
        ++m_count;
        return m_out.Dword(type).Dword(size);
    }
    void Simple(uint32_t type) { Begin(type, 8); }
    void Value(uint32_t type, uint32_t value) { Begin(type, 12).Dword(value); }
    void Point(uint32_t type, const VectorPoint& p)
    {
        Begin(type, 16).Dword(uint32_t(TruncateToInt32(p.x))).Dword(uint32_t(TruncateToInt32(p.y)));
    }
    // EMR_STROKEPATH or EMR_FILLPATH over the whole picture.
    void Paint(bool open)
    {
        Begin(open ? EMR_STROKEPATH : EMR_FILLPATH, 24).Dword(0).Dword(0).Dword(uint32_t(-1)).Dword(uint32_t(-1));
    }
    void Beziers(std::vector<VectorPoint>& pending)
    {
        if (CVectorExport::FlushEmfBeziers(m_out, pending))
            ++m_count;
    }

private:
    CVectorOutput& m_out;
    uint32_t& m_count;
};

} // namespace

uint32_t CVectorExport::WriteEmfHeader(CVectorOutput& out, const CString& title, int width, int height,
                                       uint32_t bytes, uint32_t records, uint32_t handles)
{
    const std::vector<uint16_t> description = Description(title);
    const uint32_t units = uint32_t(description.size());
    const uint32_t padding = units % 2 ? 2 : 0;
    const uint32_t size = kHeaderFixedBytes + 2 * units + padding;
    // The frame in hundredths of a millimetre of a 1280 × 1024 pixel,
    // 320 × 240 mm reference device, in unsigned 32-bit arithmetic.
    const uint32_t frameRight = uint32_t(width) * 32000u / 1280u;
    const uint32_t frameBottom = uint32_t(height) * 24000u / 1024u;
    out.Dword(EMR_HEADER).Dword(size);
    out.Dword(0).Dword(0).Dword(uint32_t(width)).Dword(uint32_t(height));
    out.Dword(0).Dword(0).Dword(frameRight).Dword(frameBottom);
    out.Dword(0x464D4520).Dword(0x10000).Dword(bytes).Dword(records);
    out.Word(uint16_t(handles)).Word(0);
    out.Dword(units).Dword(kHeaderFixedBytes).Dword(0);
    out.Dword(1280).Dword(1024).Dword(320).Dword(240);
    out.Dword(0).Dword(0).Dword(0);
    for (const uint16_t unit : description)
        out.Word(unit);
    if (padding)
        out.Word(0);
    return size;
}

uint32_t CVectorExport::WriteEmfCreatePen(CVectorOutput& out, uint32_t handle, COLORREF colour)
{
    out.Dword(EMR_CREATEPEN).Dword(28).Dword(handle).Dword(0).Dword(0).Dword(0).Dword(colour);
    return 28;
}

uint32_t CVectorExport::WriteEmfWorldTransform(CVectorOutput& out)
{
    out.Dword(EMR_SETWORLDTRANSFORM).Dword(32);
    for (const float value : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        out.Dword(FloatBits(value));
    return 32;
}

uint32_t CVectorExport::FlushEmfBeziers(CVectorOutput& out, std::vector<VectorPoint>& pending)
{
    if (pending.empty())
        return 0;
    // Sixteen-bit points where they all fit; a batch with a point beyond
    // that range keeps its geometry in 32-bit points.
    bool sixteen = true;
    for (const VectorPoint& p : pending)
        sixteen = sixteen && FitsIn16Bits(p);
    const uint32_t count = uint32_t(pending.size());
    const uint32_t size = 28 + count * (sixteen ? 4 : 8);
    out.Dword(sixteen ? EMR_POLYBEZIERTO16 : EMR_POLYBEZIERTO).Dword(size);
    out.Dword(0).Dword(0).Dword(uint32_t(-1)).Dword(uint32_t(-1)).Dword(count);
    for (const VectorPoint& p : pending) {
        const int32_t x = TruncateToInt32(p.x), y = TruncateToInt32(p.y);
        if (sixteen)
            out.Word(uint16_t(x)).Word(uint16_t(y));
        else
            out.Dword(uint32_t(x)).Dword(uint32_t(y));
    }
    pending.clear();
    return size;
}

int CVectorExport::ColourIndex(COLORREF colour) const
{
    const auto found = m_colourIndex.find(colour);
    return found == m_colourIndex.end() ? 0 : found->second;
}

void CVectorExport::WriteEmfBody(CVectorOutput& out, uint32_t& records) const
{
    EmfRecords emf(out, records);
    WriteEmfWorldTransform(out);
    ++records;
    for (size_t j = 0; j < m_colourTable.size(); ++j) {
        WriteEmfCreatePen(out, uint32_t(2 * j + 1), m_colourTable[j]);
        ++records;
        emf.Begin(EMR_CREATEBRUSHINDIRECT, 24).Dword(uint32_t(2 * j + 2)).Dword(0).Dword(m_colourTable[j]).Dword(0);
    }
    // Winding: the figures are turned so that a run adds up as the canvas
    // paints its paths one over another.
    emf.Value(EMR_SETPOLYFILLMODE, 2);

    const ExportPathList& paths = *m_paths;
    std::vector<VectorPoint> pending;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const CPolynome& path = *paths[i];
        if (StartsRun(paths, i)) {
            if (i > 0) {
                emf.Simple(EMR_ENDPATH);
                emf.Paint(paths[i - 1]->open != 0);
            }
            const uint32_t j = uint32_t(ColourIndex(path.exportColor));
            emf.Simple(EMR_BEGINPATH);
            emf.Value(EMR_SELECTOBJECT, path.open ? 2 * j + 1 : kNullPen);
            emf.Value(EMR_SELECTOBJECT, 2 * j + 2);
        }
        ForEachPaintStep(path, [&](const VectorStep& step) {
            if (step.kind == VectorStep::Curve) {
                pending.insert(pending.end(), step.p, step.p + 3);
                return;
            }
            emf.Beziers(pending);
            emf.Point(step.kind == VectorStep::Line ? EMR_LINETO : EMR_MOVETOEX, step.p[0]);
        });
        emf.Beziers(pending);
    }
    if (paths.GetSize() > 0) {
        emf.Simple(EMR_ENDPATH);
        emf.Paint(paths[paths.GetSize() - 1]->open != 0);
    }
    emf.Begin(EMR_EOF, 20).Dword(0).Dword(16).Dword(20);
}

void CVectorExport::MeasureEmf(EmfCounts& counts, const CString& title)
{
    // Each run's colour goes to the front of the table when it is new there:
    // the table is the colours in reverse order of their first run.
    m_colourTable.clear();
    m_colourIndex.clear();
    const ExportPathList& paths = *m_paths;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const COLORREF colour = paths[i]->exportColor;
        if (StartsRun(paths, i) && m_colourIndex.emplace(colour, 0).second)
            m_colourTable.push_back(colour);
    }
    std::reverse(m_colourTable.begin(), m_colourTable.end());
    for (size_t j = 0; j < m_colourTable.size(); ++j)
        m_colourIndex[m_colourTable[j]] = int(j);
    CVectorOutput none;
    uint32_t records = 1;  // the header
    WriteEmfBody(none, records);
    CVectorOutput headerOnly;
    counts.colours = uint32_t(m_colourTable.size());
    counts.records = records;
    const uint64_t bytes = WriteEmfHeader(headerOnly, title, 0, 0, 0, 0, 0) + none.Count();
    // The header states the size in 32 bits and the handles in 16.
    counts.tooLarge = bytes > UINT32_MAX || 2 * uint64_t(counts.colours) + 1 > UINT16_MAX;
    counts.bytes = uint32_t(bytes);
}

void CVectorExport::WriteEmfRecords(CVectorOutput& out, const EmfCounts& counts, const CString& title, int width,
                                    int height)
{
    WriteEmfHeader(out, title, width, height, counts.bytes, counts.records, 2 * counts.colours + 1);
    uint32_t records = 1;
    WriteEmfBody(out, records);
}

void CVectorExport::WriteEmf(CVectorOutput& out, const CString& title, int width, int height)
{
    EmfCounts counts;
    MeasureEmf(counts, title);
    if (counts.tooLarge) {
        out.Fail();  // the header could not describe the file
        return;
    }
    WriteEmfRecords(out, counts, title, width, height);
}
