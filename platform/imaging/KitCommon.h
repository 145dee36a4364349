#pragma once
// Internal helpers of the imaging kit's pixel operations.

#include "platform/framework/WorkerPool.h"
#include "platform/imaging/ImagingKit.h"

#include <cstddef>
#include <cstdint>

namespace kit {

// Largest pixel block the kit works on: 2^31 bytes.
constexpr uint64_t kMaxBlockBytes = uint64_t(1) << 31;

// A buffer of `height` rows, each `rowBytes` apart, holding `width` pixels of `bitsPerPixel`.
inline bool ValidBuffer(const void* p, UINT width, UINT height, UINT rowBytes, UINT bitsPerPixel)
{
    if (!p || width == 0 || height == 0) return false;
    const uint64_t minRow = (uint64_t(width) * bitsPerPixel + 7) / 8;
    if (rowBytes < minRow) return false;
    return uint64_t(rowBytes) * height <= kMaxBlockBytes;
}

// Checks a packed DIB's header, table and rows against the `dibBytes` that
// hold it; IS_ERR_OK with its size, or the error its reader would report.
UINT CheckDib(const void* dib, size_t dibBytes, UINT& width, UINT& height);

inline BOOL Fail(UINT code)
{
    _is6_SetLastError(code);
    return FALSE;
}

inline BOOL Succeed()
{
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

inline BYTE ClampByte(int v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); }
inline BYTE ClampByte(double v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v + 0.5)); }

inline int BitAt(const BYTE* row, UINT x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }
inline void SetBit(BYTE* row, UINT x, int v)
{
    const BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
    if (v) row[x >> 3] |= mask;
    else row[x >> 3] &= static_cast<BYTE>(~mask);
}

// True when rows of a pass from src to dst may run in any order: the two
// blocks of `height` rows do not meet, or are one block row for row (each row
// then reads and writes only itself).
inline bool BlocksApart(const void* a, size_t aBytes, const void* b, size_t bBytes)
{
    const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x + aBytes <= y || y + bBytes <= x;
}

inline bool RowsIndependent(const void* src, size_t srcRowBytes, const void* dst, size_t dstRowBytes, UINT height)
{
    return (src == dst && srcRowBytes == dstRowBytes) ||
           BlocksApart(src, srcRowBytes * height, dst, dstRowBytes * height);
}

// Gaussian rows in single precision, shared by the unsharp mask and the edge
// detector. Both add their taps in a fixed order, from 0, with no fused
// multiply-add, so the baseline and AVX2 builds give the same bits.
// b[x] += weight × a[x] for x = 0 .. width - 1.
void AddWeightedRow(const float* a, int width, float weight, float* __restrict b);
// b[x] = the sum over i = -radius .. radius of weights[i] × a[x + i], added
// in that order, for x = 0 .. width - 1; a holds radius values beyond either
// end (the edge values repeated, for a clamped convolution).
void ConvolveRow(const float* a, int width, const float* weights, int radius, float* __restrict b);

// Runs rows(first, last) over rows 0 .. height - 1 in bands on the worker
// pool, a band holding about 128 KiB of rowBytes; a small picture is one band
// on the calling thread. Every row must be independent of the others, and
// the output then does not depend on the number of threads. With
// independent false the rows run in order on the calling thread.
template <class Rows>
void ForRowBands(UINT height, size_t rowBytes, Rows&& rows, bool independent = true)
{
    if (!independent) {
        rows(size_t(0), size_t(height));
        return;
    }
    CWorkerPool::Shared().ForBands(height, CWorkerPool::RowsPerBand(rowBytes),
                                   [&](size_t first, size_t last) { rows(first, last); });
}

} // namespace kit
