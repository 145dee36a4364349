#pragma once
// Hand-made files whose fields are wider or narrower than 8 bits: 16-bit
// BMP pixels (5-5-5, or 5-6-5 through bit-field masks), a palette TIFF with
// its 16-bit colour map, and 16-bit grey PNG samples.

#include "KitTestSupport.h"

#include <array>

namespace kittest {

inline void PngChunk(ByteBuilder& b, const char* type, const Bytes& data)
{
    b.U32BE(uint32_t(data.size()));
    const size_t start = b.bytes.size();
    b.Text(type);
    b.bytes.insert(b.bytes.end(), data.begin(), data.end());
    b.U32BE(Crc32(b.bytes.data() + start, b.bytes.size() - start));
}

// A PNG of 16-bit grey samples, `width` a row, each row deflated as a stored block.
inline Bytes Grey16Png(const std::vector<WORD>& samples, UINT width = 0)
{
    if (!width) width = UINT(samples.size());
    const UINT height = UINT(samples.size() / width);
    ByteBuilder z;
    z.Raw({0x78, 0x01});
    uint32_t a = 1, b = 0;
    for (UINT y = 0; y < height; ++y) {
        ByteBuilder row;
        row.U8(0);
        for (UINT x = 0; x < width; ++x) row.U16BE(samples[size_t(y) * width + x]);
        for (BYTE v : row.bytes) a = (a + v) % 65521, b = (b + a) % 65521;
        z.U8(y + 1 == height ? 1 : 0).U16LE(unsigned(row.bytes.size())).U16LE(unsigned(~row.bytes.size() & 0xFFFF));
        z.bytes.insert(z.bytes.end(), row.bytes.begin(), row.bytes.end());
    }
    z.U32BE(b << 16 | a);

    ByteBuilder png;
    png.Raw({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    ByteBuilder header;
    header.U32BE(width).U32BE(height).Raw({16, 0, 0, 0, 0});
    PngChunk(png, "IHDR", header.bytes);
    PngChunk(png, "IDAT", z.bytes);
    PngChunk(png, "IEND", {});
    return png.bytes;
}

using MapEntry = std::array<WORD, 3>;  // red, green, blue

// A one-row 8-bit palette TIFF of the given indices whose colour map has
// `mapCount` values (768 in full): the given entries first, the rest black.
inline Bytes PaletteTiff(UINT mapCount, const std::vector<MapEntry>& entries, const std::vector<BYTE>& indices)
{
    const uint32_t width = uint32_t(indices.size());
    const uint32_t mapAt = 8 + 2 + 10 * 12 + 4, stripAt = mapAt + 2 * mapCount;
    ByteBuilder t;
    t.Text("II").U16LE(42).U32LE(8).U16LE(10);
    auto entry = [&t](unsigned tag, unsigned type, uint32_t count, uint32_t value) {
        t.U16LE(tag).U16LE(type).U32LE(count).U32LE(value);
    };
    entry(256, 3, 1, width);
    entry(257, 3, 1, 1);
    entry(258, 3, 1, 8);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 3);
    entry(273, 4, 1, stripAt);
    entry(277, 3, 1, 1);
    entry(278, 3, 1, 1);
    entry(279, 4, 1, width);
    entry(320, 3, mapCount, mapAt);
    t.U32LE(0);
    const UINT perChannel = mapCount / 3;
    for (UINT c = 0; c < 3; ++c)
        for (UINT i = 0; i < perChannel; ++i) t.U16LE(i < entries.size() ? entries[i][c] : 0);
    for (BYTE i : indices) t.U8(i);
    return t.bytes;
}

// A 16-bit BMP of the pixels, `width` a row, top row first: 5-5-5 without
// masks, or 5-6-5 through bit-field masks.
inline Bytes SixteenBitBmp(const std::vector<WORD>& pixels, UINT width, bool masks565)
{
    const UINT height = UINT(pixels.size() / width);
    const UINT rowBytes = (width * 2 + 3) / 4 * 4;
    const uint32_t pixelsAt = 14 + 40 + (masks565 ? 12 : 0);
    const uint32_t size = rowBytes * height;
    ByteBuilder b;
    b.Text("BM").U32LE(pixelsAt + size).U32LE(0).U32LE(pixelsAt);
    b.U32LE(40).U32LE(width).U32LE(height).U16LE(1).U16LE(16).U32LE(masks565 ? BI_BITFIELDS : BI_RGB).U32LE(size);
    b.U32LE(2835).U32LE(2835).U32LE(0).U32LE(0);
    if (masks565) b.U32LE(0xF800).U32LE(0x07E0).U32LE(0x001F);
    for (UINT y = height; y-- > 0;) {
        for (UINT x = 0; x < width; ++x) b.U16LE(pixels[size_t(y) * width + x]);
        b.Zeros(rowBytes - width * 2);
    }
    return b.bytes;
}

} // namespace kittest
