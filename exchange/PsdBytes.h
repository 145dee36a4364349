#pragma once
// Big-endian numbers and the channel planes of a layer, as both PSD writers
// lay them out.

#include "raster/DIBSection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

struct PsdBytes {
    std::vector<BYTE> bytes;

    void U8(unsigned value) { bytes.push_back(BYTE(value)); }
    void U16(unsigned value)
    {
        U8(value >> 8);
        U8(value);
    }
    void U32(uint32_t value)
    {
        U16(value >> 16);
        U16(value & 0xFFFF);
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Tag(const char* four) { bytes.insert(bytes.end(), four, four + 4); }
    void Zeros(size_t count)
    {
        Grow(count);
        bytes.insert(bytes.end(), count, 0);
    }
    void Append(const BYTE* data, size_t size)
    {
        Grow(size);
        bytes.insert(bytes.end(), data, data + size);
    }
    // Room for count more bytes, at least doubling the capacity: a channel is
    // appended row by row (measured: four times faster than leaving the
    // growth to insert).
    void Grow(size_t count)
    {
        if (bytes.size() + count > bytes.capacity()) bytes.reserve(std::max(bytes.capacity() * 2, bytes.size() + count));
    }
    size_t Size() const { return bytes.size(); }
    // Overwrites the four bytes at `at` with value.
    void PatchU32(size_t at, uint32_t value)
    {
        const BYTE b[4] = {BYTE(value >> 24), BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
        std::memcpy(bytes.data() + at, b, 4);
    }
};

// Offsets of red, green, blue and alpha within a stored B, G, R, A pixel.
enum PsdChannel { PsdRed = 2, PsdGreen = 1, PsdBlue = 0, PsdAlpha = 3 };

// The image's width and height, 0 × 0 for a missing or empty image.
inline void PsdImageSize(const CDIBSection* image, int& width, int& height)
{
    const bool has = image && !image->IsEmpty();
    width = has ? image->GetWidth() : 0;
    height = has ? image->GetHeight() : 0;
}

// Row `row` of one channel counted from the top, out of bottom-up B, G, R, A pixels.
inline void PsdChannelRow(const BYTE* pixels, int width, int height, int row, int channel, BYTE* out)
{
    const BYTE* source = pixels + (size_t(height - 1 - row) * size_t(width)) * 4 + channel;
    for (int x = 0; x < width; ++x) out[x] = source[size_t(x) * 4];
}
