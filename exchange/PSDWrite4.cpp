/*
 * Writes a layered document to a path through a replacement file, which is committed only once
 * everything has been written. Write checks the input and fixes each layer's bounds, and WriteAll
 * builds the header and layer records in memory, then adds the channel data and the merged
 * picture. Planes are measured first and stored packed only when that is smaller. Errors travel
 * back as false from helper to helper and end as -1.
 */
#include "exchange/PSDWrite4.h"

#include "exchange/PsdBytes.h"
#include "platform/framework/ReplacementFile.h"

#include <algorithm>

namespace {

constexpr size_t kLongestRun = 128;
constexpr size_t kRowCountLimit = 65535;

// An empty block counts as written, which also keeps the null data pointer of an empty vector away
// from fwrite.
bool Put(FILE* file, const void* data, size_t size) { return size == 0 || fwrite(data, 1, size, file) == size; }
bool Put(FILE* file, const PsdBytes& bytes) { return Put(file, bytes.bytes.data(), bytes.Size()); }

// Patches a field and returns to the end of the file, where the next Put has to continue.
bool PutU32At(FILE* file, long long at, uint32_t value)
{
    PsdBytes b;
    b.U32(value);
    return fseeko(file, off_t(at), SEEK_SET) == 0 && Put(file, b) && fseeko(file, 0, SEEK_END) == 0;
}

// One channel of bottom-up B, G, R, A pixels as a top-down plane.
void ExtractPlane(const BYTE* pixels, int width, int height, int channel, BYTE* plane)
{
    for (int y = 0; y < height; ++y) PsdChannelRow(pixels, width, height, y, channel, plane + size_t(y) * size_t(width));
}

// The row byte counts of a plane; false when a row outgrows its 16-bit count.
bool MeasureRows(const BYTE* plane, int width, int height, std::vector<uint16_t>& counts, size_t& total)
{
    std::vector<BYTE> encoded(CPSDWrite4::EncodedRowLimit(size_t(width)));
    // The total starts afresh but counts is appended to, which lets WriteMerged collect three
    // channels in one table.
    total = 0;
    for (int y = 0; y < height; ++y) {
        const size_t size = CPSDWrite4::EncodeRow(plane + size_t(y) * size_t(width), size_t(width), encoded.data());
        if (size > kRowCountLimit) return false;
        counts.push_back(uint16_t(size));
        total += size;
    }
    return true;
}

// Encodes the rows a second time rather than keeping them from MeasureRows. The plane must be
// unchanged in between, or the counts already written would not match.
bool PutEncodedRows(FILE* file, const BYTE* plane, int width, int height)
{
    std::vector<BYTE> encoded(CPSDWrite4::EncodedRowLimit(size_t(width)));
    for (int y = 0; y < height; ++y) {
        const size_t size = CPSDWrite4::EncodeRow(plane + size_t(y) * size_t(width), size_t(width), encoded.data());
        if (!Put(file, encoded.data(), size)) return false;
    }
    return true;
}

bool PutCounts(FILE* file, const std::vector<uint16_t>& counts)
{
    PsdBytes b;
    for (uint16_t c : counts) b.U16(c);
    return Put(file, b);
}

} // namespace

CPSDWrite4::CPSDWrite4() = default;
CPSDWrite4::~CPSDWrite4() = default;

// Splits the row greedily into repeat and literal packets of up to 128 bytes. The row 5 5 7 9 9
// becomes FF 05, 00 07, FF 09: two equal bytes already make a repeat, and the 7 stands alone
// because a new run follows it.
size_t CPSDWrite4::EncodeRow(const BYTE* row, size_t size, BYTE* out)
{
    size_t i = 0, o = 0;
    while (i < size) {
        size_t count = 1;
        while (i + count < size && count < kLongestRun && row[i + count] == row[i]) ++count;
        if (count >= 2) {
            out[o++] = BYTE(1 - int(count));
            out[o++] = row[i];
            i += count;
            continue;
        }
        // A byte joins the literal run unless the byte after it equals it.
        size_t length = 0;
        // The length comes out as at least 1, since the run test above has just found that the
        // byte at i differs from its successor or is the last one. Without that the outer loop
        // would not advance.
        while (length < kLongestRun && i + length < size &&
               (i + length + 1 == size || row[i + length] != row[i + length + 1]))
            ++length;
        out[o++] = BYTE(length - 1);
        std::memcpy(out + o, row + i, length);
        o += length;
        i += length;
    }
    return o;
}

int CPSDWrite4::Write(const char* path, const BYTE* pixels, int width, int height)
{
    if (!path || !pixels || width < 1 || height < 1 || width > kPsdLargestSide || height > kPsdLargestSide ||
        layers.size() > 32767)
        return -1;
    m_width = uint32_t(width);
    m_height = uint32_t(height);
    m_layerCount = int32_t(layers.size());
    // The bounds are taken once here and used for both the records and the channel data, so the
    // two agree on each layer's size.
    m_bounds.clear();
    for (const PsdLayer* layer : layers) {
        if (!layer) return -1;
        Bounds bounds;
        PsdImageSize(layer->image.get(), bounds.width, bounds.height);
        if (bounds.width > kPsdLargestSide || bounds.height > kPsdLargestSide) return -1;
        bounds.left = layer->left;
        bounds.top = layer->top;
        m_bounds.push_back(bounds);
    }
    // Opened only after all checks, so refused input does not get as far as the target.
    CReplacementFile target(path);
    FILE* file = target.Open();
    if (!file) return -1;
    if (!WriteAll(file, pixels)) return -1;  // the new file is removed
    return target.Commit() ? 1 : -1;
}

bool CPSDWrite4::WriteAll(FILE* file, const BYTE* pixels)
{
    PsdBytes head;
    head.Tag("8BPS");
    head.U16(1);
    head.Zeros(6);
    head.U16(3);
    head.U32(m_height);
    head.U32(m_width);
    head.U16(8);
    head.U16(3);
    head.U32(0);  // colour mode data
    // The 14 bytes are the tag 4, the identifier 2, the empty name 2, the data length 4 and the
    // data 2.
    head.U32(14); // image resources: the layer state block
    head.Tag("8BIM");
    head.U16(1024);
    head.U16(0);
    head.U32(2);
    head.U16(0);
    // The buffer starts at file offset 0, so its size doubles as a file position here and for the
    // channel lengths below.
    const size_t sectionField = head.Size();
    head.U32(0);  // section length, patched
    head.U32(0);  // layer info length, patched
    head.U16(unsigned(m_layerCount));

    std::vector<std::vector<long long>> lengthPositions(layers.size());
    for (size_t index = 0; index < layers.size(); ++index) {
        const PsdLayer& layer = *layers[index];
        const Bounds& bounds = m_bounds[index];
        head.I32(bounds.top);
        head.I32(bounds.left);
        head.I32(bounds.top + bounds.height);
        head.I32(bounds.left + bounds.width);
        head.U16(4);
        // The length of an unpacked channel with its 2-byte compression word, 102 for a 10 by 10
        // layer. It stays in the record unless WriteLayerChannels packs the channel and patches
        // it.
        const uint32_t raw = uint32_t(uint64_t(bounds.width) * uint64_t(bounds.height) + 2);
        // Alpha comes first here, and WriteLayerChannels must write its planes in the same order.
        static const int ids[] = {-1, 0, 1, 2};
        for (int id : ids) {
            head.U16(unsigned(id) & 0xFFFF);
            lengthPositions[index].push_back((long long)head.Size());
            head.U32(raw);
        }
        head.Tag("8BIM");
        head.Tag(PsdBlendKey(layer.blend));
        head.U8(255);
        head.U8(0);
        head.U8(0);
        head.U8(0);
        const size_t extraField = head.Size();
        head.U32(0);
        head.U32(0);  // no layer mask
        head.U32(0);  // no blending ranges
        const std::string name = PsdLayerName(layer.name, 255);
        head.U8(unsigned(name.size()));
        head.Append(reinterpret_cast<const BYTE*>(name.data()), name.size());
        // Pads the length byte and name together to a multiple of four: a 5-letter name takes 6
        // bytes and gets 2 zeros, a 3-letter name gets none.
        head.Zeros((4 - (name.size() + 1) % 4) % 4);
        // The extra length leaves out its own four bytes; with a 5-letter name it is 4 + 4 + 8 =
        // 16.
        head.PatchU32(extraField, uint32_t(head.Size() - extraField - 4));
    }
    if (!Put(file, head)) return false;

    for (size_t index = 0; index < layers.size(); ++index)
        if (!WriteLayerChannels(file, *layers[index], m_bounds[index], lengthPositions[index])) return false;

    const long long sectionEnd = ftello(file);
    if (sectionEnd < 0) return false;
    // The section length counts what follows its own field. The layer info length sits in the next
    // four bytes and counts from after itself, so it is 4 less: 1000 goes with 996.
    const long long sectionLength = sectionEnd - (long long)(sectionField + 4);
    if (sectionLength > (long long)UINT32_MAX) return false;
    if (!PutU32At(file, (long long)sectionField, uint32_t(sectionLength)) ||
        !PutU32At(file, (long long)sectionField + 4, uint32_t(sectionLength - 4)))
        return false;
    return WriteMerged(file, pixels);
}

bool CPSDWrite4::WriteLayerChannels(FILE* file, const PsdLayer& layer, const Bounds& bounds,
                                    const std::vector<long long>& lengthPositions)
{
    const int width = bounds.width, height = bounds.height;
    const size_t raw = size_t(width) * size_t(height);
    std::vector<BYTE> plane(raw, 0);
    static const int channels[] = {PsdAlpha, PsdRed, PsdGreen, PsdBlue};
    for (int k = 0; k < 4; ++k) {
        if (raw) ExtractPlane(layer.image->GetBits(), width, height, channels[k], plane.data());
        std::vector<uint16_t> counts;
        size_t total = 0;
        if (!MeasureRows(plane.data(), width, height, counts, total)) return false;
        const size_t compressed = 2 + 2 * size_t(height) + total;
        PsdBytes word;
        // A 10 by 10 plane of one value packs to 2 + 20 + 20 = 42 bytes against 102 and is packed.
        // A tie goes out raw, as does an empty layer, where both sides are 2 and only the word is
        // written.
        if (compressed >= raw + 2) {
            word.U16(0);
            if (!Put(file, word) || !Put(file, plane.data(), raw)) return false;
            continue;
        }
        word.U16(1);
        if (!Put(file, word) || !PutCounts(file, counts) || !PutEncodedRows(file, plane.data(), width, height) ||
            !PutU32At(file, lengthPositions[size_t(k)], uint32_t(compressed)))
            return false;
    }
    return true;
}

bool CPSDWrite4::WriteMerged(FILE* file, const BYTE* pixels)
{
    const int width = int(m_width), height = int(m_height);
    const size_t raw = size_t(width) * size_t(height);
    std::vector<BYTE> plane(raw, 0);
    static const int channels[] = {PsdRed, PsdGreen, PsdBlue};
    std::vector<uint16_t> counts;
    size_t total = 0;
    // One compression word covers the whole picture and all counts come before the first row, so
    // the three planes are measured before anything is written.
    for (int channel : channels) {
        ExtractPlane(pixels, width, height, channel, plane.data());
        size_t planeTotal = 0;
        if (!MeasureRows(plane.data(), width, height, counts, planeTotal)) return false;
        // Adds the plane's share of the count table plus two bytes, so packing is chosen only when
        // it saves a little more than that.
        total += planeTotal + 2 * (size_t(height) + 1);
    }
    PsdBytes word;
    const bool compressed = total < raw * 3;
    word.U16(compressed ? 1 : 0);
    if (!Put(file, word)) return false;
    if (compressed && !PutCounts(file, counts)) return false;
    // The planes are extracted again in the order they were measured, because one buffer serves
    // all three and the counts are already in the file.
    for (int channel : channels) {
        ExtractPlane(pixels, width, height, channel, plane.data());
        const bool written =
            compressed ? PutEncodedRows(file, plane.data(), width, height) : Put(file, plane.data(), raw);
        if (!written) return false;
    }
    return true;
}
