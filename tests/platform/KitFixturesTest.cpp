// Variants of the formats that the kit's writers do not produce, built byte by
// byte: run-length BMPs, bit fields, OS/2 headers, TGA packets and origins,
// planar PCX, PSD run-length and 16-bit channels, bilevel and multi-page TIFF.

#include "KitTestSupport.h"

namespace kit_fixtures_test {

using namespace kittest;

// Adapts a reader to ReadFromMemory. The same bit depth goes to the reader and to the helper, so
// the two agree on the layout of the pixels; the reader's flags are 0.
Decoded Read(const Bytes& bytes, HGLOBAL (*read)(HISSRC, UINT*, UINT*, UINT, RGBQUAD*, UINT), UINT bits)
{
    return ReadFromMemory(bytes, [read, bits](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return read(s, w, h, bits, p, 0); }, bits);
}

// A BMP with a 40-byte header; `extra` follows the header (palette or masks).
ByteBuilder BmpHeader(int width, int height, unsigned bits, unsigned compression, unsigned colors, size_t extra)
{
    // The pixel offset is 14 bytes of file header, 40 of info header and the extra bytes: a
    // palette of 4 entries adds 16 and gives 70. The caller must append exactly that many bytes
    // before the pixels. A negative height is stored in two's complement. The file and image sizes
    // are left at 0.
    ByteBuilder b;
    b.Text("BM").U32LE(0).U32LE(0).U32LE(uint32_t(14 + 40 + extra));
    b.U32LE(40).U32LE(uint32_t(width)).U32LE(uint32_t(height)).U16LE(1).U16LE(bits).U32LE(compression);
    b.U32LE(0).U32LE(0).U32LE(0).U32LE(colors).U32LE(0);
    return b;
}

void GreyPaletteEntries(ByteBuilder& b, unsigned count)
{
    // Entry i is a grey of i * 16, so an index can be recognised by its colour; the fourth byte is
    // reserved. Sixteen entries end at 240, still within a byte.
    for (unsigned i = 0; i < count; ++i) b.Raw({i * 16, i * 16, i * 16, 0});
}

TEST(KitBmpFixtureTest, Rle8WithDeltaAndAbsoluteRuns)
{
    ByteBuilder b = BmpHeader(4, 3, 8, BI_RLE8, 4, 16);
    GreyPaletteEntries(b, 4);
    b.Raw({3, 1, 1, 2, 0, 0});                // bottom row: 1 1 1 2
    // The pair 0, 2 is a jump, followed by 2 columns right and 0 rows up. The pixels jumped over
    // come out as index 0.
    b.Raw({0, 2, 2, 0, 2, 3, 0, 0});          // middle row: skip two, 3 3
    // The pair 0, 3 announces three literal indices. Literal runs are padded to an even length,
    // hence the 0 after the 3.
    b.Raw({0, 3, 1, 2, 3, 0, 1, 2, 0, 1});    // top row: 1 2 3 absolute, then 2; end of bitmap
    const Decoded d = Read(b.bytes, _is6_ReadBMP, 8);
    ASSERT_TRUE(d.ok()) << d.error;
    // The file stores the bottom row first, while the reader returns the top row first.
    EXPECT_EQ(d.pixels, (Bytes{1, 2, 3, 2, 0, 0, 3, 3, 1, 1, 1, 2}));
    EXPECT_EQ(d.palette[3].rgbGreen, 48);
}

TEST(KitBmpFixtureTest, Rle4Nibbles)
{
    ByteBuilder b = BmpHeader(5, 2, 4, BI_RLE4, 16, 64);
    GreyPaletteEntries(b, 16);
    // A run repeats the two nibbles of its value in turn, high nibble first, until five pixels are
    // written.
    b.Raw({5, 0x12, 0, 0});                     // bottom row: 1 2 1 2 1
    // Five literal nibbles take three bytes, with the low half of 0x70 unused, and one more byte
    // pads the run to an even length.
    b.Raw({0, 5, 0x34, 0x56, 0x70, 0, 0, 1});   // top row: 3 4 5 6 7 absolute
    const Decoded d = Read(b.bytes, _is6_ReadBMP, 8);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.pixels, (Bytes{3, 4, 5, 6, 7, 1, 2, 1, 2, 1}));
}

TEST(KitBmpFixtureTest, RunLengthWithoutEndIsDamage)
{
    ByteBuilder b = BmpHeader(4, 3, 8, BI_RLE8, 4, 16);
    GreyPaletteEntries(b, 4);
    // Only the bottom row is given, and the data stops without the 0, 1 end mark.
    b.Raw({3, 1, 1, 2, 0, 0});
    EXPECT_EQ(Read(b.bytes, _is6_ReadBMP, 8).error, UINT(IS_ERR_INVALIDBMP));
    // Compression 4 is BI_JPEG, a valid header value that the reader answers with its own error
    // rather than as damage.
    ByteBuilder jpegInside = BmpHeader(4, 3, 24, 4, 0, 0);
    jpegInside.Zeros(64);
    EXPECT_EQ(Read(jpegInside.bytes, _is6_ReadBMP, 24).error, UINT(IS_ERR_BMPCOMPRESSION));
}

TEST(KitBmpFixtureTest, TopDownRows)
{
    // A negative height marks rows stored from the top. Each 3-byte row is padded to 4.
    ByteBuilder b = BmpHeader(1, -2, 24, BI_RGB, 0, 0);
    b.Raw({1, 2, 3, 0}).Raw({4, 5, 6, 0});  // first row stored is the top row; B, G, R and padding
    const Decoded d = Read(b.bytes, _is6_ReadBMP, 24);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.pixels, (Bytes{3, 2, 1, 6, 5, 4}));
}

TEST(KitBmpFixtureTest, SixteenBitFields)
{
    ByteBuilder fields = BmpHeader(2, 1, 16, BI_BITFIELDS, 0, 12);
    // The three 32-bit masks for red, green and blue are the 12 extra bytes. A full 5-bit or 6-bit
    // field must widen to 255, not to 248 or 252.
    fields.U32LE(0xF800).U32LE(0x07E0).U32LE(0x001F).U16LE(0xF800).U16LE(0x07E0);
    const Decoded d565 = Read(fields.bytes, _is6_ReadBMP, 24);
    ASSERT_TRUE(d565.ok());
    EXPECT_EQ(d565.pixels, (Bytes{255, 0, 0, 0, 255, 0}));

    ByteBuilder plain = BmpHeader(2, 1, 16, BI_RGB, 0, 0);
    // Without masks a 16-bit pixel has five bits a channel, so red sits at 0x7C00 and not at
    // 0xF800.
    plain.U16LE(0x7C00).U16LE(0x001F);  // 5-5-5
    const Decoded d555 = Read(plain.bytes, _is6_ReadBMP, 24);
    ASSERT_TRUE(d555.ok());
    EXPECT_EQ(d555.pixels, (Bytes{255, 0, 0, 0, 0, 255}));
}

TEST(KitBmpFixtureTest, ThirtyTwoBitAlpha)
{
    // When the fourth byte is 0 in all pixels it counts as unused and the picture comes out
    // opaque.
    ByteBuilder unused = BmpHeader(2, 1, 32, BI_RGB, 0, 0);
    unused.Raw({1, 2, 3, 0, 4, 5, 6, 0});
    EXPECT_EQ(Read(unused.bytes, _is6_ReadBMP, 32).pixels, (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));
    ByteBuilder used = BmpHeader(2, 1, 32, BI_RGB, 0, 0);
    // One nonzero fourth byte makes the whole channel real alpha, so the first pixel keeps its 0.
    used.Raw({1, 2, 3, 0, 4, 5, 6, 128});
    EXPECT_EQ(Read(used.bytes, _is6_ReadBMP, 32).pixels, (Bytes{3, 2, 1, 0, 6, 5, 4, 128}));
}

TEST(KitBmpFixtureTest, Os2CoreHeader)
{
    ByteBuilder b;
    // The old header is 12 bytes with 16-bit sizes, and its palette entries have 3 bytes instead
    // of 4, so the pixels start at 14 + 12 + 768 = 794.
    b.Text("BM").U32LE(0).U32LE(0).U32LE(14 + 12 + 3 * 256);
    b.U32LE(12).U16LE(3).U16LE(1).U16LE(1).U16LE(8);
    for (unsigned i = 0; i < 256; ++i) b.Raw({i, 255 - i, 7});  // B, G, R
    // Three indices and one padding byte. Index 1 is stored as blue 1, green 254, red 7 and is
    // returned as 7, 254, 1.
    b.Raw({0, 1, 255, 0});
    const Decoded d = Read(b.bytes, _is6_ReadBMP, 24);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.pixels, (Bytes{7, 255, 0, 7, 254, 1, 7, 0, 255}));
}

ByteBuilder TgaHeader(unsigned type, unsigned width, unsigned height, unsigned depth, unsigned descriptor)
{
    ByteBuilder b;
    // Writes the 18-byte header without an id or a colour map. In the descriptor, 0x20 means that
    // rows start at the top and 0x10 that pixels run from right to left.
    b.U8(0).U8(0).U8(type).U16LE(0).U16LE(0).U8(0).U16LE(0).U16LE(0).U16LE(width).U16LE(height).U8(depth).U8(descriptor);
    return b;
}

TEST(KitTgaFixtureTest, RunLengthPacketsCrossRowsFromTheTop)
{
    ByteBuilder b = TgaHeader(10, 3, 2, 24, 0x20);
    // The high bit marks a run and the low seven bits hold the count less one, so 0x83 is four
    // pixels. The rows are three wide, so the fourth pixel belongs to the second row.
    b.Raw({0x83, 10, 20, 30});                  // four pixels of B 10, G 20, R 30
    b.Raw({0x01, 1, 2, 3, 4, 5, 6});            // two literal pixels
    const Decoded d = Read(b.bytes, _is6_ReadTGA, 24);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.pixels, (Bytes{30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10, 3, 2, 1, 6, 5, 4}));
}

TEST(KitTgaFixtureTest, FifteenBitColourAndRightToLeft)
{
    ByteBuilder b = TgaHeader(2, 2, 1, 16, 0x10);
    b.U16LE(0x7C00).U16LE(0x001F);  // stored right to left: red is the right pixel
    const Decoded d = Read(b.bytes, _is6_ReadTGA, 24);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.pixels, (Bytes{0, 0, 255, 255, 0, 0}));
}

ByteBuilder PcxHeader(unsigned bits, unsigned planes, unsigned width, unsigned height, unsigned bytesPerLine)
{
    ByteBuilder b;
    // The header stores the last column and row, not the size, hence width - 1 and height - 1. The
    // fields, the 48-byte palette and the 58 zeros add up to the fixed 128 bytes.
    b.U8(0x0A).U8(5).U8(1).U8(bits).U16LE(0).U16LE(0).U16LE(width - 1).U16LE(height - 1).U16LE(72).U16LE(72);
    for (unsigned i = 0; i < 16; ++i) b.Raw({i * 16, i * 8, i});  // EGA palette: R, G, B
    b.U8(0).U8(planes).U16LE(bytesPerLine).U16LE(1).Zeros(58);
    return b;
}

TEST(KitPcxFixtureTest, MonochromeAndPlanar)
{
    ByteBuilder mono = PcxHeader(1, 1, 10, 1, 2);
    // A byte with both top bits set is a run count. 0xA5 has only one of them set and stands for
    // itself, but 0xC0 has both, so it must be written as a run of one, 0xC1 followed by 0xC0.
    mono.Raw({0xA5, 0xC1, 0xC0});  // 10100101, then 11000000 written as a run
    const Decoded m = Read(mono.bytes, _is6_ReadPCX, 8);
    ASSERT_TRUE(m.ok()) << m.error;
    EXPECT_EQ(m.pixels, (Bytes{1, 0, 1, 0, 0, 1, 0, 1, 1, 1}));
    // Entry 1 of the header palette has red 16, so 255 shows that a one-plane bilevel picture gets
    // black and white instead.
    EXPECT_EQ(m.palette[1].rgbRed, 255);

    // Four one-bit planes: pixel 0 has index 5, pixel 1 index 10.
    ByteBuilder planar = PcxHeader(1, 4, 2, 1, 2);
    // Each plane has two bytes a row, with the lowest index bit first. Pixel 0 is set in planes 0
    // and 2, which is 1 + 4 = 5; pixel 1 is set in planes 1 and 3, which is 2 + 8 = 10.
    planar.Raw({0x80, 0, 0x40, 0, 0x80, 0, 0x40, 0});
    const Decoded p = Read(planar.bytes, _is6_ReadPCX, 8);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.pixels, (Bytes{5, 10}));
    EXPECT_EQ(p.palette[10].rgbRed, 160);
    EXPECT_EQ(p.palette[10].rgbBlue, 10);
}

ByteBuilder PsdHeader(unsigned channels, unsigned width, unsigned height, unsigned depth, unsigned mode)
{
    ByteBuilder b;
    // PSD numbers are big-endian, and the height comes before the width.
    b.Text("8BPS").U16BE(1).Zeros(6).U16BE(channels).U32BE(height).U32BE(width).U16BE(depth).U16BE(mode);
    b.U32BE(0).U32BE(0).U32BE(0);  // colour mode data, resources, layers
    return b;
}

TEST(KitPsdFixtureTest, RunLengthRgb)
{
    ByteBuilder b = PsdHeader(3, 3, 1, 8, 3);
    b.U16BE(1).U16BE(2).U16BE(4).U16BE(2);          // compression and row byte counts
    // A count byte above 128 is negative when signed: 0xFE is -2 and repeats the next byte 1 + 2 =
    // 3 times. A count of 0x02 copies the next 3 bytes.
    b.Raw({0xFE, 200});                             // red: 200 three times
    b.Raw({0x02, 1, 2, 3});                         // green: literal
    b.Raw({0xFE, 9});                               // blue
    const Decoded d = Read(b.bytes, _is6_ReadPSD, 24);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.pixels, (Bytes{200, 1, 9, 200, 2, 9, 200, 3, 9}));
}

TEST(KitPsdFixtureTest, SixteenBitGreyAndBitmap)
{
    ByteBuilder grey = PsdHeader(1, 2, 1, 16, 1);
    // After compression 0 come the samples; the reader keeps the high byte, so 0x1234 becomes
    // 0x12.
    grey.U16BE(0).U16BE(0x1234).U16BE(0xFF00);
    const Decoded g = Read(grey.bytes, _is6_ReadPSD, 8);
    ASSERT_TRUE(g.ok()) << g.error;
    EXPECT_EQ(g.pixels, (Bytes{0x12, 0xFF}));

    ByteBuilder bitmap = PsdHeader(1, 3, 1, 1, 0);
    // Mode 0 is bilevel, where a set bit is black.
    bitmap.U16BE(0).U8(0x40);  // 0 1 0: white, black, white
    const Decoded m = Read(bitmap.bytes, _is6_ReadPSD, 24);
    ASSERT_TRUE(m.ok()) << m.error;
    EXPECT_EQ(m.pixels, (Bytes{255, 255, 255, 0, 0, 0, 255, 255, 255}));

    // Mode 4 is CMYK, which is refused even though the pixel data is complete.
    ByteBuilder cmyk = PsdHeader(4, 1, 1, 8, 4);
    cmyk.U16BE(0).Raw({0, 0, 0, 0});
    EXPECT_EQ(Read(cmyk.bytes, _is6_ReadPSD, 24).error, UINT(IS_ERR_UNSUPPORTED));
}

// A 0 bit is white in what the reader returns, whichever way the file stores it.
TEST(KitTiffFixtureTest, BilevelPhotometrics)
{
    const Bytes bits = {0xF0, 0x0F};  // 8 × 2
    for (const UINT flags : {0u, UINT(IS6_TIFF_1BIT_ZERO_IS_BLACK)}) {
        const Bytes tiff = WriteToMemory([&](HISDEST d) { return _is6_WriteTIFF(d, bits.data(), 8, 2, 1, 1, nullptr, IS6_TIFF_NONE, nullptr, flags); });
        const Decoded d = ReadFromMemory(tiff, [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return _is6_ReadTIFF(s, w, h, 1, p, 0, 0); }, 1);
        ASSERT_TRUE(d.ok());
        // With the flag the file means the opposite, so the reader flips the bits to keep 0 as
        // white: 0xF0 comes back as 0x0F.
        EXPECT_EQ(d.pixels, flags ? (Bytes{0x0F, 0xF0}) : bits);
        EXPECT_EQ(d.palette[0].rgbRed, 255);
        EXPECT_EQ(d.palette[1].rgbRed, 0);
        // In colour the file's meaning shows: with the flag the first four pixels are white.
        const Decoded rgb = ReadFromMemory(tiff, [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return _is6_ReadTIFF(s, w, h, 24, p, 0, 0); }, 24);
        EXPECT_EQ(rgb.pixels[0], flags ? 255 : 0);
    }
}

// Two pages of 8-bit grey, 2 × 1 and 1 × 1, each with its own directory.
Bytes TwoPageTiff()
{
    ByteBuilder b;
    b.Text("II").U16LE(42).U32LE(8);
    auto directory = [&](uint32_t width, uint32_t dataOffset, uint32_t next) {
        // Tags must be in ascending order. Tag 273 is where the pixel data starts and 279 its byte
        // count, equal to the width for one row of 8-bit grey.
        const unsigned tags[][2] = {{256, width}, {257, 1}, {258, 8}, {259, 1}, {262, 1}, {273, dataOffset}, {277, 1}, {278, 1}, {279, width}};
        b.U16LE(9);
        // Type 3 is a 16-bit value and type 4 a 32-bit one. In little-endian order a short value
        // fills the first bytes of its 4-byte field, so U32LE suits both.
        for (const auto& t : tags) b.U16LE(t[0]).U16LE(t[0] == 258 || t[0] == 259 || t[0] == 262 || t[0] == 277 ? 3 : 4).U32LE(1).U32LE(t[1]);
        b.U32LE(next);
    };
    // A directory takes 2 + 9 * 12 + 4 = 114 bytes, so the second starts at 122 and the pixels at
    // 236.
    const uint32_t first = 8, second = first + 2 + 9 * 12 + 4, data = second + 2 + 9 * 12 + 4;
    directory(2, data, second);
    // A next offset of 0 ends the chain of pages.
    directory(1, data + 2, 0);
    b.Raw({10, 20, 30});
    return b.bytes;
}

TEST(KitTiffFixtureTest, Pages)
{
    const Bytes tiff = TwoPageTiff();
    HISSRC source = _is6_OpenMemorySource(tiff.data(), UINT(tiff.size()));
    EXPECT_EQ(_is6_GetTIFFPageCount(source), 2u);
    // Rewinds because the page count may have moved the read position.
    _is6_Seek(source, 0, 0);
    UINT w = 0, h = 0;
    EXPECT_TRUE(_is6_GetTIFFDims(source, &w, &h, nullptr, nullptr, 1));
    EXPECT_EQ(w, 1u);
    _is6_Seek(source, 0, 0);
    // Page numbers start at 0, so 2 is one past the last page.
    EXPECT_FALSE(_is6_GetTIFFDims(source, &w, &h, nullptr, nullptr, 2));
    _is6_CloseSource(source);
    for (const UINT page : {0u, 1u}) {
        const Decoded d = ReadFromMemory(tiff, [page](HISSRC s, UINT* pw, UINT* ph, RGBQUAD* p) { return _is6_ReadTIFF(s, pw, ph, 8, p, page, 0); }, 8);
        ASSERT_TRUE(d.ok()) << d.error;
        EXPECT_EQ(d.pixels, page ? Bytes{30} : (Bytes{10, 20}));
    }
}

// A JPEG whose end marker is missing still gives its picture: every row was there.
TEST(KitJpegFixtureTest, MissingEndMarkerIsForgiven)
{
    const Bytes pixels = TestPixels(16, 16, 24);
    Bytes jpeg = WriteToMemory([&](HISDEST d) { return _is6_WriteJPG(d, pixels.data(), 16, 16, 24, 48, 90, nullptr, FALSE); });
    // Makes sure that the two bytes cut off below are the end marker FF D9 and not picture data.
    ASSERT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    ASSERT_EQ(jpeg[jpeg.size() - 1], 0xD9);
    jpeg.resize(jpeg.size() - 2);
    EXPECT_TRUE(ReadFromMemory(jpeg, [](HISSRC s, UINT* w, UINT* h, RGBQUAD*) { return _is6_ReadJPG(s, w, h, 24, 0); }, 24).ok());
}

}  // namespace kit_fixtures_test
