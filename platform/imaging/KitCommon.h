#pragma once
// Internal helpers of the imaging kit's pixel operations.

#include "platform/imaging/ImagingKit.h"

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

} // namespace kit
