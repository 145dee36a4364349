#pragma once
// Runs a one-dimensional line filter over every row or every column of an
// interleaved byte image, many lines side by side.
//
// A line filter sees `lanes` lines of `length` samples at once, sample i of
// lane l at [i × lanes + l], and writes its output in the same layout. Its
// inner loops run over the lanes, which are independent, so a recursion that
// is serial along a line still vectorises across lines, and a column pass
// reads whole runs of bytes from each row instead of striding down one column.

#include "platform/framework/Exceptions.h"
#include "platform/framework/Types.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#ifdef TORVANE_BUILD
namespace torvane {
#endif
namespace blurlines {

// Sixteen lanes keep the double work lines of a 4000-sample column (0.5 MB)
// in the second-level cache and give the vectoriser enough independent
// recursions to hide their latency.
constexpr int kLanes = 16;

// Which bytes of a pixel a pass changes: bit c stands for byte c.
constexpr unsigned kEveryByte = 0xF;
constexpr unsigned kColourBytes = 0x7;

// Sizes a work buffer, turning an allocation failure into the framework's
// out-of-memory exception.
template <class T>
void SizeWorkBuffer(std::vector<T>& buffer, size_t count)
{
    try {
        buffer.resize(count);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

// Truncates toward zero into 0..255; NaN gives 0.
inline BYTE ClampToByte(double value)
{
    return value > 0.0 ? (value < 255.0 ? static_cast<BYTE>(value) : BYTE(255)) : BYTE(0);
}

// Filters every column (one line per byte of a row) of width × height pixels
// of bytesPerPixel bytes; bytes whose bit is clear in `changed` keep their
// values. Filter::Run(const BYTE* in, BYTE* out, int length, int lanes).
template <class Filter>
void FilterColumns(BYTE* pixels, size_t width, size_t height, int bytesPerPixel, unsigned changed, Filter& filter)
{
    const size_t rowBytes = width * bytesPerPixel;
    std::vector<BYTE> in, out;
    SizeWorkBuffer(in, height * kLanes);
    SizeWorkBuffer(out, height * kLanes);
    bool write[kLanes];
    for (size_t x0 = 0; x0 < rowBytes; x0 += kLanes) {
        const int lanes = static_cast<int>(std::min<size_t>(kLanes, rowBytes - x0));
        bool writeAll = true;
        for (int l = 0; l < lanes; ++l) {
            write[l] = (changed >> ((x0 + l) % bytesPerPixel)) & 1;
            writeAll = writeAll && write[l];
        }
        for (size_t i = 0; i < height; ++i)
            std::memcpy(&in[i * lanes], pixels + i * rowBytes + x0, lanes);
        filter.Run(in.data(), out.data(), static_cast<int>(height), lanes);
        for (size_t i = 0; i < height; ++i) {
            BYTE* row = pixels + i * rowBytes + x0;
            const BYTE* result = &out[i * lanes];
            if (writeAll) {
                std::memcpy(row, result, lanes);
                continue;
            }
            for (int l = 0; l < lanes; ++l)
                if (write[l])
                    row[l] = result[l];
        }
    }
}

// Filters every row, one line per byte of a pixel, of width × height pixels of
// bytesPerPixel (1 to 4) bytes; bytes whose bit is clear in `changed` keep
// their values.
template <class Filter>
void FilterRows(BYTE* pixels, size_t width, size_t height, int bytesPerPixel, unsigned changed, Filter& filter)
{
    const size_t rowBytes = width * bytesPerPixel;
    const int rowsPerBatch = kLanes / bytesPerPixel;
    std::vector<BYTE> in, out;
    SizeWorkBuffer(in, width * kLanes);
    SizeWorkBuffer(out, width * kLanes);
    for (size_t y0 = 0; y0 < height; y0 += rowsPerBatch) {
        const int rows = static_cast<int>(std::min<size_t>(rowsPerBatch, height - y0));
        const int lanes = rows * bytesPerPixel;
        for (int r = 0; r < rows; ++r) {
            const BYTE* row = pixels + (y0 + r) * rowBytes;
            BYTE* lane = &in[r * bytesPerPixel];
            for (size_t i = 0; i < width; ++i)
                for (int c = 0; c < bytesPerPixel; ++c)
                    lane[i * lanes + c] = row[i * bytesPerPixel + c];
        }
        filter.Run(in.data(), out.data(), static_cast<int>(width), lanes);
        for (int r = 0; r < rows; ++r) {
            BYTE* row = pixels + (y0 + r) * rowBytes;
            const BYTE* lane = &out[r * bytesPerPixel];
            for (size_t i = 0; i < width; ++i)
                for (int c = 0; c < bytesPerPixel; ++c)
                    if ((changed >> c) & 1)
                        row[i * bytesPerPixel + c] = lane[i * lanes + c];
        }
    }
}

} // namespace blurlines
#ifdef TORVANE_BUILD
} // namespace torvane
#endif
