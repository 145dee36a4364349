/*
 * Writes the document front to back into an open file, leaving zeros where a length is not yet
 * known and patching them later. Write checks the input and puts out the header, WriteLayerInfo
 * adds the layer records and then their channel data, and WriteMergedImage ends the file with the
 * flattened picture. Both pack their rows through EncodeRow. WriteLayerInfo hands its length and
 * position back to Write through members.
 */
#include "exchange/PSDWrite.h"

#include "exchange/PsdBytes.h"

#include <algorithm>

namespace {

constexpr size_t kChunk = 127;
constexpr size_t kLayerRecordSize = 150;
constexpr size_t kRowCountLimit = 65535;

// A repeat packet is a negative count byte and the value: 3 equal bytes give 1 - 3 = -2, stored as
// 0xFE, and 127 give 0x82.
size_t Repeat(BYTE* out, BYTE value, size_t count)
{
    out[0] = BYTE(1 - int(count));
    out[1] = value;
    return 2;
}

// A literal packet is the count less one, then the bytes themselves, so count must be at least 1;
// 5 bytes become a 4 and the five values.
size_t Literal(BYTE* out, const BYTE* bytes, size_t count)
{
    out[0] = BYTE(count - 1);
    std::memcpy(out + 1, bytes, count);
    return count + 1;
}

// Pending equal pairs go out as two-byte repeat packets.
size_t Pairs(BYTE* out, const BYTE* bytes, size_t count)
{
    size_t o = 0;
    // Stepping by 2 needs an even count, which holds because a group stays PendingPairs only while
    // runs of exactly two join it.
    for (size_t k = 0; k < count; k += 2) o += Repeat(out + o, bytes[k], 2);
    return o;
}

bool Fits(int width, int height)
{
    return width >= 0 && height >= 0 && width <= kPsdLargestSide && height <= kPsdLargestSide;
}

void WriteBytes(CFile& file, const PsdBytes& bytes)
{
    file.Write(bytes.bytes.data(), UINT(bytes.Size()));
}

// Overwrites four bytes already in the file and goes back to the end, so that later writes append
// again.
void WriteU32At(CFile& file, ULONGLONG at, uint32_t value)
{
    PsdBytes b;
    b.U32(value);
    file.Seek(LONGLONG(at), CFile::begin);
    WriteBytes(file, b);
    file.SeekToEnd();
}

} // namespace

CPSDWrite::CPSDWrite() = default;
CPSDWrite::~CPSDWrite() = default;

size_t CPSDWrite::EncodeRow(const BYTE* row, size_t size, BYTE* out)
{
    size_t o = 0;
    // No packet crosses a chunk border: 200 equal bytes become a repeat of 127 and one of 73.
    for (size_t start = 0; start < size; start += kChunk) {
        const size_t end = std::min(size, start + kChunk);
        // Runs of three or more go out at once, after whatever is pending. Shorter runs gather in
        // a group that remains PendingPairs until a single byte joins and makes it all one
        // literal. So 7 7 8 8 gives two repeat packets, 4 bytes where a literal takes 5, while 7 7
        // 8 gives one literal of three.
        enum { None, Pending, PendingPairs } group = None;
        size_t groupStart = 0, count = 0;
        for (size_t i = start; i < end;) {
            size_t j = i + 1;
            while (j < end && row[j] == row[i]) ++j;
            const size_t run = j - i;
            if (run >= 3) {
                if (group == Pending) o += Literal(out + o, row + groupStart, count);
                if (group == PendingPairs) o += Pairs(out + o, row + groupStart, count);
                o += Repeat(out + o, row[i], run);
                group = None;
            } else if (group == None) {
                group = run == 1 ? Pending : PendingPairs;
                groupStart = i;
                count = run;
            } else {
                if (run == 1) group = Pending;
                count += run;
            }
            i = j;
        }
        if (group == Pending) o += Literal(out + o, row + groupStart, count);
        if (group == PendingPairs) o += Pairs(out + o, row + groupStart, count);
    }
    // The padding zero counts in the returned length, so the row table still matches the bytes
    // that follow it.
    if (o % 2) out[o++] = 0;
    return o;
}

int CPSDWrite::Write(CFile& file, const BYTE* pixels, int width, int height)
{
    // The layer limit is the largest value of a signed 16-bit count. This check and the loop below
    // come before the first write, so a refusal leaves the file untouched.
    if (!pixels || width < 1 || height < 1 || !Fits(width, height) || layers.size() > 32767) return 0;
    for (const PsdLayer* layer : layers) {
        int w = 0, h = 0;
        PsdImageSize(layer ? layer->image.get() : nullptr, w, h);
        if (!layer || !Fits(w, h)) return 0;
    }
    // Results of an earlier call are cleared; a position left over would make Write patch a length
    // into a file without layers.
    m_channelLengthPositions.clear();
    m_layerInfoLength = 0;
    m_layerInfoPosition = 0;

    PsdBytes head;
    head.Tag("8BPS");
    head.U16(1);
    head.Zeros(6);
    head.U16(4);
    head.U32(uint32_t(height));
    head.U32(uint32_t(width));
    head.U16(8);
    head.U16(3);
    head.U32(0);  // colour mode data
    head.U32(0);  // image resources
    head.U32(0);  // layer and mask section length, patched below
    WriteBytes(file, head);
    // In a file that started empty this is 38: 26 bytes of header and three 4-byte lengths. The
    // last of those, at 34, is the section length patched below.
    const ULONGLONG sectionStart = file.GetPosition();

    if (!layers.empty()) WriteLayerInfo(file, sectionStart);
    const ULONGLONG sectionEnd = file.GetPosition();
    WriteMergedImage(file, pixels, width, height);

    if (sectionEnd - sectionStart > UINT32_MAX) AfxThrowFileException(CFileException::diskFull, -1, file.GetFilePath());
    WriteU32At(file, sectionStart - 4, uint32_t(sectionEnd - sectionStart));
    if (m_layerInfoPosition) WriteU32At(file, m_layerInfoPosition - 4, m_layerInfoLength);
    return 1;
}

void CPSDWrite::WriteLayerInfo(CFile& file, ULONGLONG start)
{
    PsdBytes records;
    records.U32(0);  // layer info length, patched
    records.U16(unsigned(layers.size()));
    const ULONGLONG infoPosition = start + 4;
    for (size_t index = 0; index < layers.size(); ++index) {
        const PsdLayer& layer = *layers[index];
        int w = 0, h = 0;
        PsdImageSize(layer.image.get(), w, h);
        records.I32(layer.top);
        records.I32(layer.left);
        records.I32(layer.top + h);
        records.I32(layer.left + w);
        records.U16(4);
        // The channel data further down follows this order, red, green, blue, alpha; change both
        // lists together.
        static const int ids[] = {0, 1, 2, -1};
        for (int id : ids) {
            records.U16(unsigned(id) & 0xFFFF);
            // The records go to the file at start, so an offset in the buffer plus start is the
            // file position. With start 38 the first length field is at 38 + 26 = 64.
            m_channelLengthPositions.push_back(uint32_t(start + records.Size()));
            records.U32(0);
        }
        records.Tag("8BIM");
        records.Tag(PsdBlendKey(layer.blend));
        records.U8(255);
        records.U8(0);
        records.U8(0);
        records.U8(0);
        // The 92 bytes are 4 for the empty mask, 4 + 40 for the blending ranges, 28 for the name
        // field and 16 for the layer id block. Any change to those parts must change this number.
        records.U32(92);
        records.U32(0);
        records.U32(40);
        for (int k = 0; k < 10; ++k) {
            records.U16(0x0000);
            records.U16(0xFFFF);
        }
        const std::string name = PsdLayerName(layer.name, 24);
        records.U8(24);
        records.Append(reinterpret_cast<const BYTE*>(name.data()), name.size());
        // The name field has a fixed width of 24, filled with spaces; a name longer than that
        // would make the subtraction wrap.
        records.bytes.insert(records.bytes.end(), 24 - name.size(), ' ');
        records.Zeros(3);
        records.Tag("8BIM");
        records.Tag("lyid");
        records.U32(4);
        records.U32(uint32_t(index + 2));
    }
    WriteBytes(file, records);

    static const int channels[] = {PsdRed, PsdGreen, PsdBlue, PsdAlpha};
    // Runs through the noted positions in the order they were pushed, four for each layer.
    size_t position = 0;
    for (const PsdLayer* layer : layers) {
        int w = 0, h = 0;
        PsdImageSize(layer->image.get(), w, h);
        for (int channel : channels) {
            const uint32_t length = WriteChannel(file, h ? layer->image->GetBits() : nullptr, w, h, channel);
            WriteU32At(file, m_channelLengthPositions[position++], length);
        }
    }
    const ULONGLONG infoBytes = file.GetPosition() - infoPosition;
    if (infoBytes % 2) {
        const BYTE pad = 0;
        file.Write(&pad, 1);
    }
    if (infoBytes + 1 > UINT32_MAX) AfxThrowFileException(CFileException::diskFull, -1, file.GetFilePath());
    // Rounds up to even, counting the pad byte written above: 101 becomes 102 and 100 stays 100.
    m_layerInfoLength = uint32_t((infoBytes + 1) & ~ULONGLONG(1));
    m_layerInfoPosition = uint32_t(infoPosition);
    const uint32_t noGlobalMask = 0;
    PsdBytes tail;
    tail.U32(noGlobalMask);
    WriteBytes(file, tail);
}

uint32_t CPSDWrite::WriteChannel(CFile& file, const BYTE* pixels, int width, int height, int channel)
{
    // The rows go out with their table in one write: the bytes are those of
    // patching each count after its row.
    PsdBytes out;
    out.U16(compression);
    out.Zeros(size_t(height) * 2);
    std::vector<BYTE> row(static_cast<size_t>(width));
    std::vector<BYTE> encoded(EncodedRowLimit(size_t(width)));
    for (int y = 0; y < height; ++y) {
        PsdChannelRow(pixels, width, height, y, channel, row.data());
        const size_t size = EncodeRow(row.data(), row.size(), encoded.data());
        if (size > kRowCountLimit) AfxThrowFileException(CFileException::genericException, -1, file.GetFilePath());
        // The row's byte count goes high byte first into the table reserved after the compression
        // word.
        out.bytes[2 + size_t(y) * 2] = BYTE(size >> 8);
        out.bytes[3 + size_t(y) * 2] = BYTE(size);
        out.Append(encoded.data(), size);
    }
    WriteBytes(file, out);
    return uint32_t(out.Size());
}

void CPSDWrite::WriteMergedImage(CFile& file, const BYTE* pixels, int width, int height)
{
    PsdBytes head;
    head.U16(compression);
    WriteBytes(file, head);
    const ULONGLONG table = file.GetPosition();
    PsdBytes counts;
    // Two bytes for each row of four channels. The table precedes all rows, so zeros hold its
    // place until the counts are known.
    counts.Zeros(size_t(height) * 8);
    WriteBytes(file, counts);

    static const int channels[] = {PsdRed, PsdGreen, PsdBlue, PsdAlpha};
    std::vector<BYTE> row(static_cast<size_t>(width));
    std::vector<BYTE> encoded(EncodedRowLimit(size_t(width)));
    PsdBytes rows;
    size_t entry = 0;
    for (int channel : channels) {
        rows.bytes.clear();
        // entry runs on across the channels: with 3 rows, the first green row is entry 3, at bytes
        // 6 and 7.
        for (int y = 0; y < height; ++y, ++entry) {
            PsdChannelRow(pixels, width, height, y, channel, row.data());
            const size_t size = EncodeRow(row.data(), row.size(), encoded.data());
            if (size > kRowCountLimit) AfxThrowFileException(CFileException::genericException, -1, file.GetFilePath());
            counts.bytes[entry * 2] = BYTE(size >> 8);
            counts.bytes[entry * 2 + 1] = BYTE(size);
            rows.Append(encoded.data(), size);
        }
        WriteBytes(file, rows);
    }
    file.Seek(LONGLONG(table), CFile::begin);
    WriteBytes(file, counts);
    file.SeekToEnd();
}
