#pragma once
// Camera RAW files for the image-input node, decoded by LibRaw with fixed
// options (camera white balance, sRGB, highlights clipped, full size) and
// reduced to 8-bit RGB by our own output step: a white level from the
// picture's histogram and the BT.709 curve.
//
// The result of a decode is width × height × 3 bytes from new[] (the caller
// frees it with delete[]): red, green, blue, rows packed, the top row of the
// upright picture first. Each decode has its own decoder, so decodes may
// run at once.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <cstddef>
#include <cstdint>

namespace torvane {

// The decoder's processed picture before orientation: four 16-bit samples a
// pixel (red, green, blue, unused; a one-colour picture uses the first),
// rows of width pixels.
struct RawProcessedImage {
    const uint16_t (*pixels)[4] = nullptr;
    int width = 0;
    int height = 0;
    int colors = 3;
    // Bit 0 mirrors the columns, bit 1 the rows, bit 2 transposes.
    int flip = 0;
    // A Fuji sensor of the rotated layout: the white level counts half the
    // pixels.
    bool fujiRotatedLayout = false;
};

// By the text after the last "." (lower-cased): one of the 19 RAW extensions.
BOOL IsRawFileName(const CString& path);

// Decodes a RAW file (path in UTF-8). Null, with width and height untouched,
// when the file cannot be opened, is no RAW file the decoder knows, the
// decoder fails or runs out of memory, or the picture would pass 2^31 bytes.
// An allocation failure of the result throws CMemoryException.
BYTE* DecodeRawFile(const char* path, int& width, int& height);
// The same over RAW bytes in memory.
BYTE* DecodeRawMemory(const void* data, size_t size, int& width, int& height);

// The size of the picture after orientation.
void RawOutputSize(const RawProcessedImage& image, int& width, int& height);
// The 8-bit output step: fills buffer (width × height × 3 bytes, the size
// RawOutputSize gives; nothing happens for another size).
void RawOutputRgb8(const RawProcessedImage& image, BYTE* buffer, int width, int height);

} // namespace torvane
