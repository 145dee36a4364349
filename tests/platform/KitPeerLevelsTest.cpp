// Files from other programs: levels scaled as their peers scale them, and
// header fields that claim more than the file holds.

#include "KitTestSupport.h"

#include <array>

using namespace kittest;

namespace {

using Rgb = std::array<BYTE, 3>;

Rgb PixelOf(const Decoded& d, UINT x)
{
    return Rgb{d.pixels[3 * x], d.pixels[3 * x + 1], d.pixels[3 * x + 2]};
}

Reader At24(HGLOBAL (*read)(HISSRC, UINT*, UINT*, UINT, RGBQUAD*, UINT))
{
    return [read](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return read(s, w, h, 24, p, 0); };
}

void PngChunk(ByteBuilder& b, const char* type, const Bytes& data)
{
    b.U32BE(uint32_t(data.size()));
    const size_t start = b.bytes.size();
    b.Text(type);
    b.bytes.insert(b.bytes.end(), data.begin(), data.end());
    b.U32BE(Crc32(b.bytes.data() + start, b.bytes.size() - start));
}

// A one-row PNG of 16-bit grey samples, deflated as a stored block.
Bytes Grey16Png(const std::vector<WORD>& samples)
{
    ByteBuilder row;
    row.U8(0);
    for (WORD s : samples) row.U16BE(s);
    uint32_t a = 1, b = 0;
    for (BYTE v : row.bytes) a = (a + v) % 65521, b = (b + a) % 65521;
    ByteBuilder z;
    z.Raw({0x78, 0x01, 0x01}).U16LE(unsigned(row.bytes.size())).U16LE(unsigned(~row.bytes.size() & 0xFFFF));
    z.bytes.insert(z.bytes.end(), row.bytes.begin(), row.bytes.end());
    z.U32BE(b << 16 | a);

    ByteBuilder png;
    png.Raw({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    ByteBuilder header;
    header.U32BE(uint32_t(samples.size())).U32BE(1).Raw({16, 0, 0, 0, 0});
    PngChunk(png, "IHDR", header.bytes);
    PngChunk(png, "IDAT", z.bytes);
    PngChunk(png, "IEND", {});
    return png.bytes;
}

// A 2 × 1 palette TIFF whose colour map has `mapCount` values (768 in full);
// entry 0 is the given 16-bit red, green and blue, the rest black.
Bytes PaletteTiff(UINT mapCount, WORD red, WORD green, WORD blue)
{
    const uint32_t mapAt = 8 + 2 + 10 * 12 + 4, stripAt = mapAt + 2 * mapCount;
    ByteBuilder t;
    t.Text("II").U16LE(42).U32LE(8).U16LE(10);
    auto entry = [&t](unsigned tag, unsigned type, uint32_t count, uint32_t value) {
        t.U16LE(tag).U16LE(type).U32LE(count).U32LE(value);
    };
    entry(256, 3, 1, 2);
    entry(257, 3, 1, 1);
    entry(258, 3, 1, 8);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 3);
    entry(273, 4, 1, stripAt);
    entry(277, 3, 1, 1);
    entry(278, 3, 1, 1);
    entry(279, 4, 1, 2);
    entry(320, 3, mapCount, mapAt);
    t.U32LE(0);
    const UINT perChannel = mapCount / 3;
    for (UINT c = 0; c < 3; ++c) {
        for (UINT i = 0; i < perChannel; ++i) t.U16LE(i == 0 ? (c == 0 ? red : c == 1 ? green : blue) : 0);
    }
    t.Raw({0, 1});
    return t.bytes;
}

// A 1 × 1 16-bit BMP: 5-5-5 without masks, or the given masks.
Bytes SixteenBitBmp(WORD pixel, bool masks565)
{
    const uint32_t pixelsAt = 14 + 40 + (masks565 ? 12 : 0);
    ByteBuilder b;
    b.Text("BM").U32LE(pixelsAt + 4).U32LE(0).U32LE(pixelsAt);
    b.U32LE(40).U32LE(1).U32LE(1).U16LE(1).U16LE(16).U32LE(masks565 ? BI_BITFIELDS : BI_RGB).U32LE(4);
    b.U32LE(2835).U32LE(2835).U32LE(0).U32LE(0);
    if (masks565) b.U32LE(0xF800).U32LE(0x07E0).U32LE(0x001F);
    b.U16LE(pixel).U16LE(0);
    return b.bytes;
}

// Levels as ImageMagick and libpng give them for the same files: rounded to
// nearest, where a shift or a truncating division lands one level low.
TEST(KitPeerLevelsTest, NarrowAndWideLevelsRoundToNearest)
{
    // 5-bit 16, 6-bit 32: 131.6 and 129.5 → 132 and 130.
    Decoded d = ReadFromMemory(SixteenBitBmp(16 << 11 | 32 << 5 | 16, true), At24(_is6_ReadBMP), 24);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(PixelOf(d, 0), (Rgb{132, 130, 132}));
    d = ReadFromMemory(SixteenBitBmp(16 << 10 | 1 << 5 | 30, false), At24(_is6_ReadBMP), 24);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(PixelOf(d, 0), (Rgb{132, 8, 247}));

    // 0x01FF, 0x02FF, 0x80FF of 65535: 1.99, 2.99, 128.49 → 2, 3, 128.
    d = ReadFromMemory(PaletteTiff(768, 0x01FF, 0x02FF, 0x80FF), [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) {
        return _is6_ReadTIFF(s, w, h, 24, p, 0, 0);
    }, 24);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(PixelOf(d, 0), (Rgb{2, 3, 128}));
    EXPECT_EQ(PixelOf(d, 1), (Rgb{0, 0, 0}));

    d = ReadFromMemory(Grey16Png({0x01FF, 0x80FF, 0xFF7F}), At24(_is6_ReadPNG), 24);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(PixelOf(d, 0), (Rgb{2, 2, 2}));
    EXPECT_EQ(PixelOf(d, 1), (Rgb{128, 128, 128}));
    EXPECT_EQ(PixelOf(d, 2), (Rgb{255, 255, 255}));
}

TEST(KitPeerLevelsTest, APaletteTiffWithoutItsFullColourMapIsAnError)
{
    const Reader read = [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return _is6_ReadTIFF(s, w, h, 24, p, 0, 0); };
    for (const UINT mapCount : {0u, 48u, 765u}) {
        const Decoded d = ReadFromMemory(PaletteTiff(mapCount, 0xFFFF, 0, 0), read, 24);
        EXPECT_FALSE(d.ok()) << mapCount;
        EXPECT_EQ(d.error, UINT(IS_ERR_BADTIFF)) << mapCount;
    }
}

// Colours-used past what the depth allows, or past the bytes before the
// pixels: the table is what lies there, and the pixels are where the header says.
TEST(KitPeerLevelsTest, ColoursUsedIsBoundedByTheDepthAndTheBytes)
{
    for (const uint32_t used : {0xFFFFFFFFu, 256u, 3u}) {
        ByteBuilder b;
        b.Text("BM").U32LE(14 + 40 + 8 + 4).U32LE(0).U32LE(14 + 40 + 8);
        b.U32LE(40).U32LE(2).U32LE(1).U16LE(1).U16LE(8).U32LE(BI_RGB).U32LE(4);
        b.U32LE(2835).U32LE(2835).U32LE(used).U32LE(0);
        b.Raw({0, 0, 255, 0, 255, 0, 0, 0});  // red, blue
        b.Raw({1, 0, 0, 0});
        const Decoded d = ReadFromMemory(b.bytes, At24(_is6_ReadBMP), 24);
        ASSERT_TRUE(d.ok()) << used << " " << d.error;
        EXPECT_EQ(PixelOf(d, 0), (Rgb{0, 0, 255})) << used;
        EXPECT_EQ(PixelOf(d, 1), (Rgb{255, 0, 0})) << used;

        UINT count = 0;
        HISSRC source = _is6_OpenMemorySource(b.bytes.data(), UINT(b.bytes.size()));
        RGBQUAD palette[256];
        EXPECT_TRUE(_is6_GetBMPPalette(source, &count, palette, 0));
        EXPECT_EQ(count, 2u) << used;
        _is6_CloseSource(source);
    }
}

} // namespace
