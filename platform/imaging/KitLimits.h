#pragma once
// Inner helpers of the kit's file functions: the size limits every reader
// applies before it allocates, and the null answer of a failed call.

#include "platform/imaging/DataBounds.h"
#include "platform/imaging/KitCommon.h"

#include <cstddef>
#include <cstdint>

namespace kit {

// Larger than any real picture, small enough that every buffer size fits in
// 32 bits and a hostile header cannot make a reader allocate the machine away.
constexpr uint64_t kMaxSide = 65536;

// True when a picture of width × height may be read: both sides 1..kMaxSide
// and width × height × 4 bytes within the pixel-byte limit (kMaxBlockBytes
// unless lowered).
bool SizeAllowed(uint64_t width, uint64_t height);
uint64_t MaxPixelBytes();
// Lowers (or restores) the pixel-byte limit; the fuzzing target uses it so
// that a header claiming a huge picture cannot exhaust its memory budget.
void SetMaxPixelBytes(uint64_t bytes);

// Records the error and answers null, for the last line of a failing call.
inline std::nullptr_t FailNull(UINT error)
{
    _is6_SetLastError(error);
    return nullptr;
}

} // namespace kit
