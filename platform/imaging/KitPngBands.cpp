// PNG writing in bands on the worker pool (see KitPngBands.h). Two passes,
// both banded: the rows are filtered into one buffer, then each band of it
// is deflated; the chunks are written in band order.

#include "platform/imaging/KitPngBands.h"
#include "platform/framework/WorkerPool.h"
#include "platform/imaging/KitStreams.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr size_t kWindow = 32768;
// Bands of about this many filtered bytes: 8 threads share a full-HD capture
// evenly, and a band is long enough that starting afresh from a dictionary
// costs next to nothing in size.
constexpr size_t kBandBytes = 256 * 1024;
// Below this much raw data one thread ends sooner than the bands' setup.
constexpr size_t kGainBytes = 1024 * 1024;

enum Filter : BYTE { None, Sub, Up, Average, Paeth };

int PaethPredict(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// The row filtered with each filter in turn; the one whose bytes, read as
// signed, sum to the least in absolute value is kept, the earlier filter on
// a tie (libpng's heuristic). prior is all zeros above the first row.
void FilterRow(const BYTE* row, const BYTE* prior, size_t bytes, size_t bpp, BYTE* out, BYTE* scratch)
{
    const auto cost = [](const BYTE* v, size_t n) {
        size_t sum = 0;
        for (size_t i = 0; i < n; ++i) sum += v[i] < 128 ? v[i] : 256 - v[i];
        return sum;
    };
    BYTE* best = out + 1;
    std::memcpy(best, row, bytes);
    out[0] = None;
    size_t least = cost(best, bytes);
    for (BYTE filter = Sub; filter <= Paeth; ++filter) {
        for (size_t i = 0; i < bytes; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0;
            const int b = prior[i];
            const int c = i >= bpp ? prior[i - bpp] : 0;
            int predicted = 0;
            switch (filter) {
            case Sub: predicted = a; break;
            case Up: predicted = b; break;
            case Average: predicted = (a + b) / 2; break;
            default: predicted = PaethPredict(a, b, c); break;
            }
            scratch[i] = BYTE(row[i] - predicted);
        }
        const size_t sum = cost(scratch, bytes);
        if (sum < least) {
            least = sum;
            out[0] = filter;
            std::memcpy(best, scratch, bytes);
        }
    }
}

void PutU32(BYTE* at, uint32_t v)
{
    at[0] = BYTE(v >> 24);
    at[1] = BYTE(v >> 16);
    at[2] = BYTE(v >> 8);
    at[3] = BYTE(v);
}

class ChunkWriter {
public:
    explicit ChunkWriter(KitDest* dest) : m_dest(dest) {}
    UINT error() const { return m_error; }

    void Raw(const void* data, size_t bytes)
    {
        if (m_error || m_dest->Write(data, bytes))
            return;
        const UINT written = m_dest->WriteError();
        m_error = written ? written : static_cast<UINT>(IS_ERR_FILEWRITE);
    }
    // One chunk: length, type, data (two pieces, either may be empty), CRC.
    void Chunk(const char* type, const BYTE* data, size_t bytes, const BYTE* more = nullptr, size_t moreBytes = 0)
    {
        BYTE head[8];
        PutU32(head, uint32_t(bytes + moreBytes));
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0, head + 4, 4);
        if (bytes) crc = crc32_z(crc, data, bytes);
        if (moreBytes) crc = crc32_z(crc, more, moreBytes);
        BYTE tail[4];
        PutU32(tail, uint32_t(crc));
        Raw(head, 8);
        if (bytes) Raw(data, bytes);
        if (moreBytes) Raw(more, moreBytes);
        Raw(tail, 4);
    }

private:
    KitDest* m_dest;
    UINT m_error = IS_ERR_OK;
};

struct Band {
    std::vector<BYTE> deflated;
    uLong adler = 1;
    size_t bytes = 0;
    bool failed = false;
};

// Deflates one band: the dictionary first, then the band, ended by a sync
// flush or, for the last band, by the stream's end.
void DeflateBand(const BYTE* data, size_t bytes, const BYTE* dictionary, size_t dictionaryBytes, bool last, int level,
                 int strategy, Band& band)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 9, strategy) != Z_OK) {
        band.failed = true;
        return;
    }
    if (dictionaryBytes && deflateSetDictionary(&z, dictionary, uInt(dictionaryBytes)) != Z_OK) band.failed = true;
    band.deflated.resize(deflateBound(&z, bytes) + 64);
    z.next_in = const_cast<BYTE*>(data);
    z.avail_in = uInt(bytes);
    size_t produced = 0;
    int state = Z_OK;
    while (!band.failed) {
        if (produced == band.deflated.size()) band.deflated.resize(band.deflated.size() * 2);
        z.next_out = band.deflated.data() + produced;
        z.avail_out = uInt(band.deflated.size() - produced);
        state = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        produced = band.deflated.size() - z.avail_out;
        if (state == Z_STREAM_END || (!last && state == Z_OK && z.avail_out > 0)) break;
        if (state != Z_OK && state != Z_BUF_ERROR) band.failed = true;
    }
    deflateEnd(&z);
    band.deflated.resize(produced);
    band.adler = adler32_z(1, data, bytes);
    band.bytes = bytes;
}

BYTE ColourType(UINT channels)
{
    switch (channels) {
    case 1: return 0;
    case 2: return 4;
    case 3: return 2;
    default: return 6;
    }
}

} // namespace

namespace kit {

bool PngBandsGain(UINT width, UINT height, UINT channels)
{
    return size_t(width) * height * channels >= kGainBytes && CWorkerPool::Shared().ThreadCount() > 1;
}

UINT WritePngBands(const PngBandsJob& job)
{
    if (!job.dest || !job.pixels || job.width == 0 || job.height == 0 || job.channels < 1 || job.channels > 4)
        return IS_ERR_BADPARAM;
    const size_t rowBytes = size_t(job.width) * job.channels;
    const size_t filteredRow = rowBytes + 1;
    const size_t rowsPerBand = job.rowsPerBand ? job.rowsPerBand : std::max<size_t>(1, kBandBytes / filteredRow);
    // A stop asked of work around the save leaves the file whole: it is
    // short, and the caller decides what to keep.
    CWorkerPool::StopShield shield;
    std::vector<BYTE> filtered;
    std::vector<Band> bands;
    try {
        filtered.resize(filteredRow * job.height);
        bands.resize((job.height + rowsPerBand - 1) / rowsPerBand);
        CWorkerPool& pool = CWorkerPool::Shared();
        pool.ForBands(job.height, rowsPerBand, [&](size_t first, size_t last) {
            const std::vector<BYTE> zeros(rowBytes, 0);
            std::vector<BYTE> scratch(rowBytes);
            for (size_t y = first; y < last; ++y) {
                const BYTE* row = job.pixels + job.stride * y;
                const BYTE* prior = y ? row - job.stride : zeros.data();
                FilterRow(row, prior, rowBytes, job.channels, filtered.data() + filteredRow * y, scratch.data());
            }
        });
        pool.ForBands(job.height, rowsPerBand, [&](size_t first, size_t last) {
            const size_t start = filteredRow * first;
            const size_t dictionary = std::min(start, kWindow);
            DeflateBand(filtered.data() + start, filteredRow * (last - first), filtered.data() + start - dictionary,
                        dictionary, last == job.height, job.level, job.strategy, bands[first / rowsPerBand]);
        });
    } catch (const std::bad_alloc&) {
        return IS_ERR_MEM;
    }
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& band : bands) {
        if (band.failed) return IS_ERR_PNGINTERNAL;
        adler = adler32_combine(adler, band.adler, z_off_t(band.bytes));
    }

    ChunkWriter out(job.dest);
    static const BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.Raw(signature, sizeof signature);
    BYTE header[13];
    PutU32(header, job.width);
    PutU32(header + 4, job.height);
    header[8] = 8;
    header[9] = ColourType(job.channels);
    header[10] = header[11] = header[12] = 0;
    out.Chunk("IHDR", header, sizeof header);
    if (job.hasResolution) {
        BYTE phys[9];
        PutU32(phys, job.xPerUnit);
        PutU32(phys + 4, job.yPerUnit);
        phys[8] = job.unit;
        out.Chunk("pHYs", phys, sizeof phys);
    }
    // The zlib header says a 32 KiB window and, as zlib would, how hard the
    // encoder tried; the check bits make it a multiple of 31.
    const int level = job.level < 0 ? 6 : job.level;
    const int effort = job.strategy >= Z_HUFFMAN_ONLY || level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned zlibHeader = 0x78u << 8 | unsigned(effort) << 6;
    zlibHeader += 31 - zlibHeader % 31;
    const BYTE streamHead[2] = {BYTE(zlibHeader >> 8), BYTE(zlibHeader)};
    BYTE streamTail[4];
    PutU32(streamTail, uint32_t(adler));
    for (size_t i = 0; i < bands.size(); ++i) {
        const std::vector<BYTE>& d = bands[i].deflated;
        if (i == 0 && bands.size() == 1) {
            std::vector<BYTE> whole(streamHead, streamHead + 2);
            whole.insert(whole.end(), d.begin(), d.end());
            out.Chunk("IDAT", whole.data(), whole.size(), streamTail, 4);
        } else if (i == 0) {
            out.Chunk("IDAT", streamHead, 2, d.data(), d.size());
        } else if (i + 1 == bands.size()) {
            out.Chunk("IDAT", d.data(), d.size(), streamTail, 4);
        } else {
            out.Chunk("IDAT", d.data(), d.size());
        }
    }
    out.Chunk("IEND", nullptr, 0);
    return out.error();
}

} // namespace kit
