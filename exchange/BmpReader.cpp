/*
 * Decodes Windows bitmap files into rows of R, G, B bytes, top row first. Both loaders open the
 * file through OpenAndReadHeaders and share the palette, seek and size checks; LoadDIB passes
 * run-length files on to LoadRLE by path, which opens them afresh. Uncompressed rows go through
 * ConvertRow one at a time, while run-length data is first expanded to one index byte a pixel.
 * Each load sets m_status anew, and the caller's width and height are filled in only once the
 * whole picture has been decoded.
 */
#include "exchange/BmpReader.h"

#include "platform/imaging/KitLimits.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Built byte by byte, so the result depends neither on the machine's byte order nor on the
// alignment of p.
uint32_t U32(const BYTE* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const BYTE* p) { return uint16_t(p[0] | p[1] << 8); }

struct Headers {
    uint32_t dataOffset = 0;
    int32_t width = 0;
    // Positive when the file stores the bottom row first, negative when it stores the top row
    // first.
    int32_t height = 0;
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    // Stays 0 when the size cannot be found out; SeekToData then refuses any data offset above 0.
    uint64_t fileSize = 0;
};

// Opens the file and reads both headers; a status other than 0 on failure.
DWORD OpenAndReadHeaders(const CString& path, File& file, Headers& headers)
{
    if (path.IsEmpty()) return CBmpReader::kNoPath;
    file.reset(fopen(path.ToUtf8().c_str(), "rb"));
    if (!file) return CBmpReader::kCannotOpen;
    if (fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = ftell(file.get());
        headers.fileSize = size > 0 ? uint64_t(size) : 0;
    }
    rewind(file.get());
    BYTE bytes[kFileHeaderBytes + kInfoHeaderBytes];
    if (fread(bytes, 1, kFileHeaderBytes, file.get()) != kFileHeaderBytes) return CBmpReader::kShortRead;
    if (bytes[0] != 0x42 || bytes[1] != 0x4D) return CBmpReader::kNotSupported;
    if (fread(bytes + kFileHeaderBytes, 1, kInfoHeaderBytes, file.get()) != kInfoHeaderBytes)
        return CBmpReader::kShortRead;
    // The offsets below count from the start of the info header, so the width at info + 4 is byte
    // 18 of the file.
    const BYTE* info = bytes + kFileHeaderBytes;
    headers.dataOffset = U32(bytes + 10);
    headers.width = int32_t(U32(info + 4));
    headers.height = int32_t(U32(info + 8));
    headers.bitCount = U16(info + 14);
    headers.compression = U32(info + 16);
    headers.coloursUsed = U32(info + 32);
    return CBmpReader::kOk;
}

// Reads `entries` palette entries (4 bytes each) from right after the headers
// into a zeroed 256-entry table, so indices past the palette read as black.
bool ReadPalette(FILE* file, uint32_t entries, BYTE palette[1024])
{
    if (fseek(file, long(kFileHeaderBytes + kInfoHeaderBytes), SEEK_SET) != 0) return false;
    // The table has room for 256 entries, so callers must check the count before they call.
    return fread(palette, 4, entries, file) == entries;
}

bool SeekToData(FILE* file, const Headers& headers)
{
    // The comparison comes first so that the offset lies within the file. LoadDIB relies on this
    // when it subtracts dataOffset from fileSize: the unsigned difference cannot wrap round.
    return headers.dataOffset <= headers.fileSize && fseek(file, long(headers.dataOffset), SEEK_SET) == 0;
}

// The result's size in 64 bits; 0 when the picture is past what may be held.
uint64_t ResultBytes(uint64_t width, uint64_t height)
{
    return kit::SizeAllowed(width, height) ? width * height * 3 : 0;
}

} // namespace

void CBmpReader::ConvertRow(const BYTE* source, BYTE* destination, int count, int bitCount, const BYTE* palette)
{
    // Entries are stored blue, green, red, so the first and third bytes change places.
    auto fromPalette = [&](BYTE* out, int index) {
        const BYTE* entry = palette + 4 * index;
        out[0] = entry[2];
        out[1] = entry[1];
        out[2] = entry[0];
    };
    for (int x = 0; x < count; ++x, destination += 3) {
        switch (bitCount) {
        // The leftmost pixel sits in the highest bit: x = 9 reads byte 1 shifted right by 6.
        case 1: fromPalette(destination, (source[x / 8] >> (7 - x % 8)) & 1); break;
        // Even pixels take the high half of the byte, odd pixels the low half.
        case 4: fromPalette(destination, x % 2 ? source[x / 2] & 0x0F : source[x / 2] >> 4); break;
        case 8: fromPalette(destination, source[x]); break;
        case 16: {
            // Five bits a channel, red highest; the top bit is ignored. A channel value v becomes
            // v * 8 + 7, so 31 gives 255 and 0 gives 7.
            const int v = U16(source + 2 * x);
            destination[0] = BYTE(((v >> 10) & 31) * 8 + 7);
            destination[1] = BYTE(((v >> 5) & 31) * 8 + 7);
            destination[2] = BYTE((v & 31) * 8 + 7);
            break;
        }
        case 24:
        case 32: {
            const BYTE* p = source + size_t(x) * size_t(bitCount / 8);
            destination[0] = p[2];
            destination[1] = p[1];
            destination[2] = p[0];
            break;
        }
        default: break;
        }
    }
}

std::vector<BYTE> CBmpReader::LoadDIB(const CString& path, int* width, int* height)
{
    return LoadDIB(path, width, height, nullptr);
}

std::vector<BYTE> CBmpReader::LoadDIB(const CString& path, int* width, int* height, std::vector<BYTE>* alpha)
{
    *width = *height = 0;
    if (alpha) alpha->clear();
    File file;
    Headers headers;
    m_status = OpenAndReadHeaders(path, file, headers);
    if (m_status != kOk || headers.width <= 0) return {};
    const int bits = headers.bitCount;
    // LoadRLE opens the path itself, so this handle is closed first. Alpha has already been
    // cleared and stays empty for such files.
    if ((headers.compression == 1 && bits == 8) || (headers.compression == 2 && bits == 4)) {
        file.reset();
        return LoadRLE(path, width, height);
    }
    if (headers.compression != 0 || bits == 0 || bits > 32) {
        m_status = kNotSupported;
        return {};
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        m_status = kNotSupported;
        return {};
    }
    BYTE palette[1024] = {};
    if (bits <= 16) {
        // A count of 0 means the full palette for the depth: 2 entries for 1 bit, 256 for 8 bits.
        // For 16 bits that makes 65536, which the next test leaves unread, as those pixels carry
        // their colour themselves.
        const uint64_t entries = headers.coloursUsed ? headers.coloursUsed : uint64_t(1) << bits;
        if (entries <= 256 && !ReadPalette(file.get(), uint32_t(entries), palette)) {
            m_status = kShortRead;
            return {};
        }
    }
    // Comes after the palette, whose reading moves the file position.
    if (!SeekToData(file.get(), headers)) {
        m_status = kNotSupported;
        return {};
    }
    const uint64_t w = uint64_t(headers.width);
    // Widened to 64 bits before the sign is dropped, because the lowest 32-bit height has no
    // positive counterpart in 32 bits.
    const uint64_t h = uint64_t(std::llabs(int64_t(headers.height)));
    const uint64_t resultBytes = ResultBytes(w, h);
    if (resultBytes == 0) {
        // ResultBytes gives 0 both for no rows and for too many pixels; a height of 0 counts as a
        // valid, empty picture.
        m_status = h == 0 ? kOk : kNoMemory;
        return {};
    }
    // Bits are rounded up to whole bytes, then to a multiple of 4, as the format pads its rows.
    // Five pixels at 24 bits are 120 bits, 15 bytes, stored as 16.
    const uint64_t rowBytes = ((w * uint64_t(bits) + 7) / 8 + 3) / 4 * 4;
    // Rows the file does not hold would come back short: refuse before allocating for them.
    if (rowBytes * h > headers.fileSize - headers.dataOffset) {
        m_status = kShortRead;
        return {};
    }
    std::vector<BYTE> result, row, coverage;
    const bool wantAlpha = alpha && bits == 32;
    try {
        result.assign(resultBytes, 0);
        row.resize(rowBytes);
        if (wantAlpha) coverage.assign(size_t(w) * size_t(h), 0);
    } catch (const std::bad_alloc&) {
        m_status = kNoMemory;
        return {};
    }
    const size_t resultRow = size_t(w) * 3;
    for (uint64_t i = 0; i < h; ++i) {
        if (fread(row.data(), 1, rowBytes, file.get()) != rowBytes) {
            m_status = kShortRead;
            return {};
        }
        // Places the i-th stored row: with three rows and a positive height, the first one read
        // goes to row 2.
        const uint64_t y = headers.height > 0 ? h - 1 - i : i;
        ConvertRow(row.data(), result.data() + y * resultRow, int(w), bits, palette);
        if (wantAlpha)
            for (uint64_t x = 0; x < w; ++x) coverage[y * w + x] = row[x * 4 + 3];
    }
    *width = int(w);
    *height = int(h);
    m_status = kOk;
    // Handed over only after all rows were read, so a failed load leaves the caller's alpha empty.
    if (wantAlpha && std::any_of(coverage.begin(), coverage.end(), [](BYTE a) { return a != 0; }))
        *alpha = std::move(coverage);
    return result;
}

std::vector<BYTE> CBmpReader::LoadRLE(const CString& path, int* width, int* height)
{
    *width = *height = 0;
    File file;
    Headers headers;
    m_status = OpenAndReadHeaders(path, file, headers);
    if (m_status != kOk) return {};
    const int bits = headers.bitCount;
    // LoadDIB makes the same test before it passes a file on; a direct call can bring any bitmap.
    if (!((headers.compression == 1 && bits == 8) || (headers.compression == 2 && bits == 4))) {
        m_status = kWrongRleDepth;
        return {};
    }
    if (headers.width <= 0) return {};
    const uint64_t entries = headers.coloursUsed ? headers.coloursUsed : uint64_t(1) << bits;
    // A top-down run-length file does not exist in the format; the palette holds 256 entries.
    if (headers.height < 0 || entries > 256) {
        m_status = kNotSupported;
        return {};
    }
    BYTE palette[1024] = {};
    if (!ReadPalette(file.get(), uint32_t(entries), palette)) {
        m_status = kShortRead;
        return {};
    }
    if (!SeekToData(file.get(), headers)) {
        m_status = kNotSupported;
        return {};
    }
    const int w = headers.width, h = headers.height;
    const uint64_t resultBytes = ResultBytes(uint64_t(w), uint64_t(h));
    if (resultBytes == 0) {
        m_status = h == 0 ? kOk : kNoMemory;
        return {};
    }
    std::vector<BYTE> result;
    try {
        result.assign(resultBytes, 0);
    } catch (const std::bad_alloc&) {
        m_status = kNoMemory;
        return {};
    }

    FILE* in = file.get();
    uint64_t count = 0; // bytes read, counted from 1
    auto next = [&](int& value) {
        value = getc(in);
        if (value == EOF) return false;
        ++count;
        return true;
    };
    // Counts are single bytes, so no run exceeds 255 indices.
    BYTE run[256];
    int x = 0, y = h - 1;
    // Puts n indices of the run buffer at (x, y); false on a row above the
    // top. Pixels past the row's end are dropped: writers pad rows to whole
    // words with runs of their own, and ImageMagick is one of them.
    auto put = [&](int n) {
        if (y < 0) return false;
        // x stays between 0 and w, so this cannot go negative. With w = 5, x = 3 and n = 4, two
        // pixels are written and x stops at 5.
        const int inside = std::min(n, w - x);
        BYTE* out = result.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
        // The run buffer holds one index a byte for both depths, hence 8 and not the file's bit
        // count.
        if (inside > 0) ConvertRow(run, out, inside, 8, palette);
        x = std::min(x + n, w);
        return true;
    };
    for (;;) {
        int first, second;
        if (!next(first)) break;
        // Codes come in pairs, so a first byte normally has an odd count. After 00 03 and three
        // literal bytes the next byte is the sixth; a zero there only fills up the word and is not
        // the start of an escape.
        if (first == 0 && count % 2 == 0) continue; // padding after an odd-length literal run
        if (!next(second)) break;
        if (first != 0) {
            for (int i = 0; i < first; ++i)
                run[i] = BYTE(bits == 8 ? second : i % 2 ? second & 0x0F : second >> 4);
            if (!put(first)) {
                m_status = kNotSupported;
                return {};
            }
            continue;
        }
        // End of row. After the top row y becomes -1, which is accepted as long as no more pixels
        // follow.
        if (second == 0) {
            x = 0;
            --y;
        } else if (second == 1) {
            *width = w;
            *height = h;
            // The end marker is the only way to success; pixels that no run has reached keep the
            // zeros the buffer was filled with.
            m_status = kOk;
            return result;
        } else if (second == 2) {
            int dx, dy;
            if (!next(dx) || !next(dy)) break;
            x += static_cast<signed char>(dx);
            y -= static_cast<signed char>(dy);
            // x may rest at w, just past the last pixel, as put leaves it too, but y has to name
            // an existing row.
            if (x < 0 || x > w || y < 0 || y >= h) {
                m_status = kNotSupported;
                return {};
            }
        } else {
            const int n = second;
            // At 4 bits two indices share a byte, the last one possibly alone: 5 indices take 3
            // bytes, and the longest run, 255, takes 128 and exactly fills packed.
            const int bytes = bits == 8 ? n : (n + 1) / 2;
            BYTE packed[128];
            for (int i = 0; i < bytes; ++i) {
                int v;
                if (!next(v)) {
                    m_status = kShortRead;
                    return {};
                }
                if (bits == 8) run[i] = BYTE(v);
                else packed[i] = BYTE(v);
            }
            if (bits == 4)
                for (int i = 0; i < n; ++i) run[i] = BYTE(i % 2 ? packed[i / 2] & 0x0F : packed[i / 2] >> 4);
            if (!put(n)) {
                m_status = kNotSupported;
                return {};
            }
        }
    }
    // Reached when the data ends before the end marker; the rows decoded so far are dropped.
    m_status = kShortRead;
    return {};
}
