#pragma once
// Runs a one-dimensional line filter over every row or every column of an
// interleaved byte image, many lines side by side.
//
// A line filter sees `lanes` lines of `length` samples at once, sample i of
// lane l at [i × lanes + l], and writes its output in the same layout:
// Filter::RunLanes<FixedLanes>(const BYTE* in, BYTE* out, int length, int
// lanes), FixedLanes being the lane count when it is known at compile time (a
// full batch) and 0 otherwise. Its inner loops run over the lanes, which are
// independent, so a recursion that is serial along a line still vectorises
// across lines, and a column pass reads whole runs of bytes from each row
// instead of striding down one column.

#include "platform/framework/Types.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#ifdef TORVANE_BUILD
namespace torvane {
#endif
namespace blurlines {

// Sixteen lanes keep the double work lines of a column a few thousand pixels
// long (128 bytes a position each) in the second-level cache, and give the
// vectoriser enough independent recursions to hide their latency.
constexpr int kLanes = 16;

// Line filters mark RunLanes with this; RunBatch compiles it for both targets.
#define VS_BLUR_VECTOR_CLONES VS_VECTOR_INLINE

// Which bytes of a pixel a pass changes: bit c stands for byte c.
constexpr unsigned kEveryByte = 0xF;
constexpr unsigned kColourBytes = 0x7;

using ::SizeWorkBuffer;

// Batches per band. A band copies the line filter, work buffers included, so
// bands are few: about four per thread. Batches never depend on each other,
// so the bands change nothing in the result.
inline size_t BatchesPerBand(size_t batches)
{
    const size_t bands = 4 * static_cast<size_t>(CWorkerPool::Shared().ThreadCount());
    return std::max<size_t>(1, (batches + bands - 1) / bands);
}

// A lane count known when compiling lets the lane loops unroll into registers.
template <class Filter>
void RunBatch(Filter& filter, const BYTE* in, BYTE* out, int length, int lanes)
{
    VsRunVectorised([&]() VS_INLINE_LAMBDA {
        if (lanes == kLanes)
            filter.template RunLanes<kLanes>(in, out, length, lanes);
        else
            filter.template RunLanes<0>(in, out, length, lanes);
    });
}

// Truncates toward zero into 0..255; NaN gives 0. Written as two selections
// so that loops calling it vectorise.
inline BYTE ClampToByte(double value)
{
    value = value > 0.0 ? value : 0.0;
    value = value < 255.0 ? value : 255.0;
    return static_cast<BYTE>(static_cast<int>(value));
}

// Filters every column (one line per byte of a row) of width × height pixels
// of bytesPerPixel bytes; bytes whose bit is clear in `changed` keep their
// values.
template <class Filter>
void FilterColumns(BYTE* pixels, size_t width, size_t height, int bytesPerPixel, unsigned changed, Filter& filter)
{
    const size_t rowBytes = width * bytesPerPixel;
    const size_t batches = (rowBytes + kLanes - 1) / kLanes;
    // Batches are independent: bands of them run on the pool, each with its
    // own copy of the filter (whose work buffers it changes) and lines.
    CWorkerPool::Shared().ForBands(batches, BatchesPerBand(batches), [&](size_t first, size_t last) {
        Filter local(filter);
        std::vector<BYTE> in, out;
        SizeWorkBuffer(in, height * kLanes);
        SizeWorkBuffer(out, height * kLanes);
        bool write[kLanes];
        for (size_t x0 = first * kLanes; x0 < std::min(rowBytes, last * kLanes); x0 += kLanes) {
            const int lanes = static_cast<int>(std::min<size_t>(kLanes, rowBytes - x0));
            bool writeAll = true;
            for (int l = 0; l < lanes; ++l) {
                write[l] = (changed >> ((x0 + l) % bytesPerPixel)) & 1;
                writeAll = writeAll && write[l];
            }
            if (lanes == kLanes) {
                for (size_t i = 0; i < height; ++i)
                    std::memcpy(&in[i * kLanes], pixels + i * rowBytes + x0, kLanes);
            } else {
                for (size_t i = 0; i < height; ++i)
                    std::memcpy(&in[i * lanes], pixels + i * rowBytes + x0, lanes);
            }
            RunBatch(local, in.data(), out.data(), static_cast<int>(height), lanes);
            for (size_t i = 0; i < height; ++i) {
                BYTE* row = pixels + i * rowBytes + x0;
                const BYTE* result = &out[i * lanes];
                if (writeAll && lanes == kLanes) {
                    std::memcpy(row, result, kLanes);
                    continue;
                }
                for (int l = 0; l < lanes; ++l)
                    if (write[l])
                        row[l] = result[l];
            }
        }
    });
}

template <int BytesPerPixel, class Filter>
void FilterRowsOf(BYTE* pixels, size_t width, size_t height, unsigned changed, Filter& filter)
{
    constexpr int kRowsPerBatch = kLanes / BytesPerPixel;
    const size_t rowBytes = width * BytesPerPixel;
    const bool writeAll = (changed & ((1u << BytesPerPixel) - 1)) == (1u << BytesPerPixel) - 1;
    const size_t batches = (height + kRowsPerBatch - 1) / kRowsPerBatch;
    CWorkerPool::Shared().ForBands(batches, BatchesPerBand(batches), [&](size_t first, size_t last) {
        Filter local(filter);
        std::vector<BYTE> in, out;
        SizeWorkBuffer(in, width * kLanes);
        SizeWorkBuffer(out, width * kLanes);
        for (size_t y0 = first * kRowsPerBatch; y0 < std::min(height, last * kRowsPerBatch); y0 += kRowsPerBatch) {
            const int rows = static_cast<int>(std::min<size_t>(kRowsPerBatch, height - y0));
            const size_t lanes = static_cast<size_t>(rows) * BytesPerPixel;
            for (int r = 0; r < rows; ++r) {
                const BYTE* row = pixels + (y0 + r) * rowBytes;
                BYTE* lane = &in[r * BytesPerPixel];
                for (size_t i = 0; i < width; ++i)
                    std::memcpy(lane + i * lanes, row + i * BytesPerPixel, BytesPerPixel);
            }
            RunBatch(local, in.data(), out.data(), static_cast<int>(width), static_cast<int>(lanes));
            for (int r = 0; r < rows; ++r) {
                BYTE* row = pixels + (y0 + r) * rowBytes;
                const BYTE* lane = &out[r * BytesPerPixel];
                if (writeAll) {
                    for (size_t i = 0; i < width; ++i)
                        std::memcpy(row + i * BytesPerPixel, lane + i * lanes, BytesPerPixel);
                    continue;
                }
                for (size_t i = 0; i < width; ++i)
                    for (int c = 0; c < BytesPerPixel; ++c)
                        if ((changed >> c) & 1)
                            row[i * BytesPerPixel + c] = lane[i * lanes + c];
            }
        }
    });
}

// Filters every row, one line per byte of a pixel, of width × height pixels of
// bytesPerPixel (1 to 4) bytes; bytes whose bit is clear in `changed` keep
// their values.
template <class Filter>
void FilterRows(BYTE* pixels, size_t width, size_t height, int bytesPerPixel, unsigned changed, Filter& filter)
{
    // The pixel size fixed at compile time turns the per-byte copies into word moves.
    using Pass = void (*)(BYTE*, size_t, size_t, unsigned, Filter&);
    static constexpr Pass kPasses[] = {FilterRowsOf<1, Filter>, FilterRowsOf<2, Filter>, FilterRowsOf<3, Filter>,
                                       FilterRowsOf<4, Filter>};
    if (bytesPerPixel >= 1 && bytesPerPixel <= 4)
        kPasses[bytesPerPixel - 1](pixels, width, height, changed, filter);
}

} // namespace blurlines
#ifdef TORVANE_BUILD
} // namespace torvane
#endif
