// The engine's image object in memory: storage, depth conversions and geometry.

#include "ISImageExTestSupport.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace imaging_is_image_ex_test {

using namespace isimagetest;

// Takes whole rows, so a comparison also covers any spare bits at the end of a 1-bit row.
std::vector<BYTE> PixelBytes(const CISImageEx& image)
{
    return {image.GetPixels(), image.GetPixels() + size_t(image.GetRowBytes()) * image.GetHeight()};
}

// An 8-bit image of indices x + y * width over a palette of distinct colours.
void MakeIndexed(CISImageEx& image, int width, int height)
{
    ASSERT_EQ(image.Create(width, height, 8), 0);
    // RGBQUAD lists blue, green, red, and BYTE wraps the red: entry 100 is blue 100, green 155,
    // red 700 - 512 = 188. The fill and grey checks below rely on these numbers.
    for (int i = 0; i < 256; ++i)
        image.m_palette[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
    for (int i = 0; i < width * height; ++i)
        image.GetPixels()[i] = BYTE(i);
}


TEST(ISImageExTest, CreateCopyAndTakeOverKeepSizesPalettesAndInfo)
{
    CISImageEx image;
    EXPECT_EQ(image.m_fileType, CISImageEx::typeUnknown);
    EXPECT_EQ(image.m_jpegQuality, 92);
    EXPECT_EQ(image.m_writeResX, 300.0);
    const struct {
        int bits;
        int rowBytes;
        int entries;
    } depths[] = {{1, 2, 2}, {8, 13, 256}, {24, 39, 0}, {32, 52, 0}};
    // Rows are rounded up to whole bytes and no further: 13 one-bit pixels need 2 bytes, 13 at 24
    // bits need 39. Reusing one image also checks that the palette count follows the new depth,
    // falling from 256 to 0.
    for (const auto& d : depths) {
        ASSERT_EQ(image.Create(13, 3, d.bits), 0);
        EXPECT_EQ(image.GetRowBytes(), d.rowBytes) << d.bits;
        EXPECT_EQ(image.m_paletteEntries, d.entries) << d.bits;
    }
    EXPECT_EQ(image.Create(0, 3, 24), CISImageEx::resultBadArgument);
    // 70000 * 70000 * 4 is 19.6 billion bytes, beyond 32 bits, so the size must be refused rather
    // than wrapped to a small one.
    EXPECT_EQ(image.Create(70000, 70000, 32), CISImageEx::resultBadArgument);
    EXPECT_EQ(image.Create(4, 4, 12), CISImageEx::resultBadArgument);
    // The loop left a good 32-bit picture here, so the refused calls to Create also dropped what
    // the image held before.
    EXPECT_FALSE(image.HasPixels());

    CISImageEx source;
    MakeIndexed(source, 5, 4);
    source.m_fileType = CISImageEx::typeBmp8;
    source.m_sourcePath = u"/pictures/a.bmp";
    source.m_fileResX = 72;
    source.m_jpegQuality = 50;
    ASSERT_EQ(image.CopyFrom(source), 0);
    EXPECT_EQ(PixelBytes(image), PixelBytes(source));
    EXPECT_EQ(std::memcmp(image.m_palette, source.m_palette, sizeof image.m_palette), 0);
    EXPECT_EQ(image.m_fileType, CISImageEx::typeBmp8);
    EXPECT_EQ(image.m_sourcePath, CString(u"/pictures/a.bmp"));
    EXPECT_EQ(image.m_fileResX, 72);
    EXPECT_EQ(image.m_jpegQuality, 92) << "write options are not copied";

    // The address is noted before the move: finding it again in the taker shows that the pixel
    // block changes owner without a copy. The source is left empty, so a second TakeOver from it
    // is refused.
    const BYTE* block = source.GetPixels();
    CISImageEx taker;
    ASSERT_EQ(taker.TakeOver(source), 0);
    EXPECT_EQ(taker.GetPixels(), block);
    EXPECT_EQ(taker.GetWidth(), 5);
    EXPECT_EQ(taker.m_fileType, CISImageEx::typeBmp8);
    EXPECT_FALSE(source.HasPixels());
    EXPECT_EQ(taker.TakeOver(source), CISImageEx::resultBadArgument);
}

TEST(ISImageExTest, FillsReachEveryPixelAtEveryDepth)
{
    CISImageEx image;
    EXPECT_EQ(image.FillSolid(RGB(1, 2, 3)), CISImageEx::resultBadArgument);
    ASSERT_EQ(image.Create(3, 2, 32), 0);
    ASSERT_EQ(image.FillSolid(RGB(10, 20, 30)), 0);
    EXPECT_EQ(std::vector<BYTE>(image.GetPixels(), image.GetPixels() + 4), (std::vector<BYTE>{10, 20, 30, 255}));
    ASSERT_EQ(image.Fill(0), 0);
    EXPECT_EQ(PixelBytes(image), std::vector<BYTE>(24, 0)) << "colour 0 clears alpha too";

    MakeIndexed(image, 4, 4);
    // The colour is one off entry 100 in each channel, so this passes only if the fill looks for
    // the nearest entry instead of needing an exact match.
    ASSERT_EQ(image.FillSolid(RGB(187, 156, 101)), 0) << "entry 100 is red 188, green 155, blue 100";
    EXPECT_EQ(PixelBytes(image), std::vector<BYTE>(16, 100));

    ASSERT_EQ(image.Create(11, 2, 1), 0);
    ASSERT_EQ(image.FillSolid(RGB(255, 255, 255)), 0);
    EXPECT_EQ(image.GetPixels()[0], 0xFF);
    // Eleven pixels fill byte 0 and the top three bits of byte 1, the leftmost pixel being the
    // highest bit. The mask leaves out the five spare bits.
    EXPECT_EQ(image.GetPixels()[1] & 0xE0, 0xE0);
}

TEST(ISImageExTest, DepthConversionsKeepColoursAndTheFileInfo)
{
    CISImageEx blocks;
    MakeBlocks(blocks);
    blocks.m_fileType = CISImageEx::typeJpeg;

    // 24 → 8 → 24 and 24 → 32 → 24 keep the eight colours exactly.
    CISImageEx indexed, back, rgba;
    ASSERT_EQ(blocks.ConvertTo8Bit(indexed), 0);
    EXPECT_EQ(indexed.GetBits(), 8);
    EXPECT_EQ(indexed.m_paletteEntries, 256);
    EXPECT_EQ(indexed.m_fileType, CISImageEx::typeJpeg);
    ASSERT_EQ(indexed.ConvertTo24Bit(back), 0);
    EXPECT_EQ(PixelBytes(back), PixelBytes(blocks));
    ASSERT_EQ(blocks.ConvertTo32Bit(rgba), 0);
    EXPECT_EQ(rgba.GetPixels()[3], 255);
    ASSERT_EQ(rgba.ConvertTo24Bit(back), 0);
    EXPECT_EQ(PixelBytes(back), PixelBytes(blocks));

    // 8 bits reach 32 only through 24.
    EXPECT_EQ(indexed.ConvertTo32Bit(rgba), CISImageEx::resultBadArgument);
    // Works in place and accepts the 8-bit picture that ConvertTo32Bit has just refused. Pixel
    // (40, 20) below lies in block 2 + 4 * 1 = 6, which is cyan.
    ASSERT_EQ(indexed.To32Bit(), 0);
    EXPECT_EQ(indexed.GetBits(), 32);
    EXPECT_EQ(PixelAt(indexed, 40, 20), BlockColourAt(40, 20));
    EXPECT_EQ(indexed.GetPixels()[size_t(20) * indexed.GetRowBytes() + 40 * 4 + 3], 255);

    // Grey: 299 R + 587 G + 114 B per mille; palette images through their palette.
    CISImageEx grey;
    ASSERT_EQ(blocks.ConvertToGrey8(grey), 0);
    // The offsets are pixels of row 0 at one byte each: 40 / 16 is block 2, red, 0.299 * 255 =
    // 76.2; 50 / 16 is block 3, green, 0.587 * 255 = 149.7, so the result is rounded, not cut off.
    EXPECT_EQ(grey.GetPixels()[40], 76) << "red";
    EXPECT_EQ(grey.GetPixels()[50], 150) << "green";
    EXPECT_EQ(grey.m_palette[150].rgbGreen, 150);
    CISImageEx palette;
    MakeIndexed(palette, 2, 1);
    ASSERT_EQ(palette.ConvertToGrey8(grey), 0);
    // Index 1 stands for red 7, green 254, blue 1, about 151.3 in grey; cutting and rounding both
    // give 151.
    EXPECT_EQ(grey.GetPixels()[1], int(0.587 * 254 + 0.299 * 7 + 0.114 * 1));

    // Two colours and one bit: white within the tolerance, else black.
    CISImageEx mono, two, bits, wide;
    MakeMono(mono);
    ASSERT_EQ(mono.ConvertToTwoColour(two, 10), 0);
    EXPECT_EQ(two.m_paletteEntries, 2);
    ASSERT_EQ(mono.ConvertTo1Bit(bits, 0, 8), 0);
    ASSERT_EQ(bits.ConvertTo24Bit(wide), 0);
    // Width 37 leaves three spare bits in each 5-byte row, so a wrong bit order or row step would
    // show in the widened picture.
    EXPECT_EQ(PixelBytes(wide), PixelBytes(mono));
    for (int x = 0; x < mono.GetWidth(); ++x)
        EXPECT_EQ(two.GetPixels()[x], MonoWhiteAt(x, 0) ? 1 : 0);

    CISImageEx light;
    ASSERT_EQ(light.Create(3, 1, 24), 0);
    const BYTE lightPixels[] = {250, 250, 250, 200, 200, 200, 255, 255, 255};
    std::memcpy(light.GetPixels(), lightPixels, 9);
    ASSERT_EQ(light.To8Bit(), 0);
    ASSERT_EQ(light.ConvertTo1Bit(bits, 10, 100), 0);
    EXPECT_EQ(bits.GetPixels()[0] & 0xE0, 0xA0) << "250 and 255 lie within 10 of white, 200 does not";
}

TEST(ISImageExTest, QuarterTurnsAndMirrorsMoveAMarkedPixel)
{
    // Angles turn clockwise: at 90 degrees row 2 becomes column 20 - 1 - 2 = 17 and column 3
    // becomes row 3. Flip 1 mirrors left to right, flip 2 top to bottom. A case with angle 0 runs
    // Flip instead of Rotate.
    const struct {
        int angle;
        int flip;
        int width;
        int height;
        int x;
        int y;
    } cases[] = {
        {90, 0, 20, 30, 20 - 1 - 2, 3}, {180, 0, 30, 20, 30 - 1 - 3, 20 - 1 - 2}, {270, 0, 20, 30, 2, 30 - 1 - 3},
        {0, 1, 30, 20, 30 - 1 - 3, 2},  {0, 2, 30, 20, 3, 20 - 1 - 2},
    };
    for (int bits : {1, 8, 24, 32})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << " bits, angle " << c.angle << ", flip " << c.flip);
            CISImageEx image;
            ASSERT_EQ(image.Create(30, 20, bits), 0);
            std::memset(image.GetPixels(), 0, size_t(image.GetRowBytes()) * 20);
            // The marked pixel at (3, 2).
            if (bits == 1) image.GetPixels()[2 * image.GetRowBytes()] = 0x10;
            else image.GetPixels()[2 * image.GetRowBytes() + 3 * (bits / 8)] = 9;
            ASSERT_EQ(c.angle ? image.Rotate(c.angle) : image.Flip(c.flip), 0);
            ASSERT_EQ(image.GetWidth(), c.width);
            ASSERT_EQ(image.GetHeight(), c.height);
            const BYTE* row = image.GetPixels() + size_t(c.y) * image.GetRowBytes();
            // At 1 bit the whole byte is compared, so its other bits must be clear too. For x = 17
            // that is byte 2 with 0x80 >> 1 = 0x40.
            if (bits == 1) EXPECT_EQ(row[c.x / 8], 0x80 >> (c.x % 8));
            else EXPECT_EQ(row[c.x * (bits / 8)], 9);
        }
    CISImageEx image;
    EXPECT_EQ(image.Rotate(90), CISImageEx::resultBadArgument);
    MakeBlocks(image);
    EXPECT_EQ(image.Rotate(45), CISImageEx::resultBadArgument);
    EXPECT_EQ(image.Flip(3), CISImageEx::resultBadArgument);
    EXPECT_EQ(image.Rotate(0), 0);
    EXPECT_EQ(image.Flip(0), 0);
}

TEST(ISImageExTest, CropsKeepTheAskedPart)
{
    CISImageEx image;
    EXPECT_EQ(image.CropFractions(0, 0, 1, 1), CISImageEx::resultBadArgument);
    // An empty image is refused by CropFractions but accepted by CropTopLeft.
    EXPECT_EQ(image.CropTopLeft(5, 5, FALSE), 0);
    ASSERT_EQ(image.Create(100, 50, 24), 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            // Red holds x and green holds y, so a cropped pixel tells where it came from; 300 is
            // the row size, 100 pixels of 3 bytes.
            BYTE* p = image.GetPixels() + size_t(y) * 300 + x * 3;
            p[0] = BYTE(x);
            p[1] = BYTE(y);
            p[2] = 7;
        }
    CISImageEx piece;
    ASSERT_EQ(piece.CopyFrom(image), 0);
    ASSERT_EQ(piece.CropFractions(0.25, 0, 0.75, 1), 0);
    EXPECT_EQ(piece.GetWidth(), 50);
    EXPECT_EQ(piece.GetHeight(), 50);
    EXPECT_EQ(PixelAt(piece, 0, 10), RGB(25, 10, 7));
    // Zero width and a value that is not a number are refused, and the piece keeps its 50 by 50
    // pixels, since the crop after them starts from that size.
    EXPECT_EQ(piece.CropFractions(0.5, 0, 0.5, 1), CISImageEx::resultBadArgument);
    EXPECT_EQ(piece.CropFractions(0, 0, std::nan(""), 1), CISImageEx::resultBadArgument);
    ASSERT_EQ(piece.CropFractions(-1, 0.5, 2, 2), 0) << "fractions are limited to the picture";
    EXPECT_EQ(piece.GetWidth(), 50);
    EXPECT_EQ(piece.GetHeight(), 25);

    ASSERT_EQ(piece.CopyFrom(image), 0);
    // TRUE takes the part from the middle of the picture; the asked width of 500 is cut to the 100
    // there is.
    ASSERT_EQ(piece.CropTopLeft(500, 10, TRUE), 0);
    EXPECT_EQ(piece.GetWidth(), 100);
    EXPECT_EQ(piece.GetHeight(), 10);
    EXPECT_EQ(PixelAt(piece, 0, 0), RGB(0, 20, 7)) << "rows from 50 / 2 - 10 / 2";
    EXPECT_EQ(piece.CropTopLeft(0, 10, FALSE), CISImageEx::resultEmpty);
}

TEST(ISImageExTest, ResizingKeepsAFlatPictureFlatInEveryPath)
{
    // From 16 by 12, side 7 shrinks and side 33 enlarges in both directions, and the unequal sides
    // would show a swap of width and height. Averaging equal pixels must give the same colour,
    // give or take one step of rounding.
    for (int bits : {24, 32})
        for (int mode : {0, 14, 15, 17, 18, 20})
            for (int side : {7, 33}) {
                SCOPED_TRACE(testing::Message() << bits << " bits, mode " << mode << ", side " << side);
                CISImageEx image;
                ASSERT_EQ(image.Create(16, 12, bits), 0);
                image.FillSolid(RGB(40, 90, 200));
                image.m_fileType = CISImageEx::typeTga;
                ASSERT_EQ(image.Resize(CSize(side, side + 1), mode, FALSE), 0);
                ASSERT_EQ(image.GetWidth(), side);
                ASSERT_EQ(image.GetHeight(), side + 1);
                EXPECT_EQ(image.m_fileType, CISImageEx::typeTga);
                for (int y = 0; y <= side; ++y)
                    for (int x = 0; x < side; ++x)
                        ASSERT_LE(ChannelDistance(PixelAt(image, x, y), RGB(40, 90, 200)), 1) << x << "," << y;
            }

    // The own size is a copy whatever the mode says.
    CISImageEx source, copy;
    MakeBlocks(source);
    ASSERT_EQ(copy.ResizeInto(source, 64, 32, 999, FALSE), 0);
    EXPECT_EQ(PixelBytes(copy), PixelBytes(source));

    // One bit to grey: set bits take the grey of their palette entry.
    CISImageEx bits;
    ASSERT_EQ(bits.Create(8, 4, 1), 0);
    std::memset(bits.GetPixels(), 0xFF, 4);
    // The bits stay set while the palette is inverted, entry 1 being white first and black second.
    // The 16 * 8 = 128 grey bytes come out right both times only if the palette decides, not the
    // bit.
    for (BYTE setBits : {255, 0}) {
        bits.m_palette[0] = RGBQUAD{BYTE(255 - setBits), BYTE(255 - setBits), BYTE(255 - setBits), 0};
        bits.m_palette[1] = RGBQUAD{setBits, setBits, setBits, 0};
        ASSERT_EQ(copy.ResizeInto(bits, 16, 8, 16, TRUE), 0);
        EXPECT_EQ(copy.GetBits(), 8);
        EXPECT_EQ(copy.m_paletteEntries, 256);
        EXPECT_EQ(PixelBytes(copy), std::vector<BYTE>(128, setBits));
    }
    // With FALSE a 1-bit picture stays at 1 bit. Twenty pixels take 3 bytes, and the 0x0F below
    // fills in the four spare bits of the last one so that only real pixels are checked.
    ASSERT_EQ(bits.Resize(CSize(20, 10), 18, FALSE), 0);
    EXPECT_EQ(bits.GetBits(), 1);
    for (int y = 0; y < 10; ++y) {
        const BYTE* row = bits.GetPixels() + y * 3;
        EXPECT_EQ(row[0] & row[1] & (row[2] | 0x0F), 0xFF) << y;
    }
}

}  // namespace imaging_is_image_ex_test
