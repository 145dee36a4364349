// Files from other programs: levels scaled as their peers scale them, and
// header fields that claim more than the file holds.

#include "LevelFiles.h"

#include <array>

namespace kit_peer_levels_test {

using namespace kittest;

using Rgb = std::array<BYTE, 3>;

Rgb PixelOf(const Decoded& d, UINT x)
{
    return Rgb{d.pixels[3 * x], d.pixels[3 * x + 1], d.pixels[3 * x + 2]};
}

Reader At24(HGLOBAL (*read)(HISSRC, UINT*, UINT*, UINT, RGBQUAD*, UINT))
{
    return [read](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return read(s, w, h, 24, p, 0); };
}

// Levels as other readers give them for the same files: floor(value × 255 /
// max), never rounded up (Pillow on the BMP fields, ImageMagick on the TIFF
// colour map and the PNG samples).
TEST(KitPeerLevelsTest, NarrowAndWideLevelsAreTruncated)
{
    // 5-bit 16, 6-bit 32: 131.6 and 129.5 → 131 and 129.
    Decoded d = ReadFromMemory(SixteenBitBmp({16 << 11 | 32 << 5 | 16}, 1, true), At24(_is6_ReadBMP), 24);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(PixelOf(d, 0), (Rgb{131, 129, 131}));
    // 5-bit 16, 1, 30: 131.6, 8.2, 246.8 → 131, 8, 246.
    d = ReadFromMemory(SixteenBitBmp({16 << 10 | 1 << 5 | 30}, 1, false), At24(_is6_ReadBMP), 24);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(PixelOf(d, 0), (Rgb{131, 8, 246}));

    // 0x01FF, 0x02FF, 0x80FF of 65535: 1.99, 2.99, 128.49 → 1, 2, 128.
    d = ReadFromMemory(PaletteTiff(768, {{0x01FF, 0x02FF, 0x80FF}}, {0, 1}), [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) {
        return _is6_ReadTIFF(s, w, h, 24, p, 0, 0);
    }, 24);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(PixelOf(d, 0), (Rgb{1, 2, 128}));
    EXPECT_EQ(PixelOf(d, 1), (Rgb{0, 0, 0}));

    // 0x01FF, 0x80FF, 0xFF7F: 1.99, 128.49, 254.50 → 1, 128, 254, at every depth the reader gives.
    const Bytes png = Grey16Png({0x01FF, 0x80FF, 0xFF7F});
    for (const UINT bits : {8u, 24u, 32u}) {
        d = ReadFromMemory(png, [bits](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return _is6_ReadPNG(s, w, h, bits, p, 0); },
                           bits);
        ASSERT_TRUE(d.ok()) << bits << " " << d.error;
        const UINT step = bits / 8;
        for (UINT x = 0; x < 3; ++x)
            for (UINT c = 0; c < std::min(step, 3u); ++c)
                EXPECT_EQ(d.pixels[x * step + c], (std::array<BYTE, 3>{1, 128, 254}[x])) << bits << " " << x;
        if (bits == 32) {
            EXPECT_EQ(d.pixels[3], 255) << "the alpha added to a 16-bit row";
        }
    }
}

TEST(KitPeerLevelsTest, APaletteTiffWithoutItsFullColourMapIsAnError)
{
    const Reader read = [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return _is6_ReadTIFF(s, w, h, 24, p, 0, 0); };
    for (const UINT mapCount : {0u, 48u, 765u}) {
        const Decoded d = ReadFromMemory(PaletteTiff(mapCount, {{0xFFFF, 0, 0}}, {0, 1}), read, 24);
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

}  // namespace kit_peer_levels_test
