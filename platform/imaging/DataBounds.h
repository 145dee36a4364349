#pragma once
// How far a format's best compression can expand its input. Every reader of
// outside data compares what a header claims with what the bytes behind it
// could hold, and refuses a tiny file claiming a huge picture before anything
// is allocated for it.

#include <cstdint>

namespace kit {

// At most `out` units (pixels or decoded bytes, as the caller counts) come
// from `in` bytes of input.
struct Expansion {
    uint64_t out;
    uint64_t in;
};

// Deflate codes a 258-byte match in two bits at best: about 1032:1.
constexpr Expansion kDeflate{1032, 1};
// A 12-bit LZW code stands for at most 4096 bytes.
constexpr Expansion kLzw12{4096 * 2, 3};
// PackBits repeats one byte 128 times for two bytes of input.
constexpr Expansion kPackBits{128, 2};
// A Huffman-coded JPEG needs at least one bit for each 8 × 8 block of its
// largest component: 512 pixels a byte.
constexpr Expansion kJpegBlocks{512, 1};

// kJpegBlocks counted in decoded bytes of `bytesPerPixel`.
constexpr Expansion JpegBlockBytes(uint64_t bytesPerPixel)
{
    return Expansion{kJpegBlocks.out * bytesPerPixel, kJpegBlocks.in};
}

// True when `units` of output can come from `bytes` of input at `most`.
inline bool DataCanHold(uint64_t units, uint64_t bytes, Expansion most)
{
    // Both products stay far below 2^64: units come from sides of at most
    // 2^16 and a few bytes a pixel, bytes from a file.
    return units * most.in <= bytes * most.out + most.out;
}

// A level of 0..max scaled to 0..255, truncated: floor(value × 255 / max),
// as ImageMagick, GraphicsMagick and Pillow scale fields of other widths.
inline uint8_t ScaleLevel(uint64_t value, uint64_t max)
{
    return uint8_t(value * 255 / max);
}

} // namespace kit
