// Every format and depth the kit writes comes back from its reader, through a
// memory destination that has to grow and through a file.

#include "KitTestSupport.h"

#include "common/PinnedPictures.h"

#include <cmath>

namespace kit_round_trip_test {

using namespace kittest;

// Round trips through the imaging kit: a generated picture is encoded by a writer, decoded by the
// matching reader and compared with the original. A table of cases supplies writer, reader, depth
// and strictness, and two parameterised tests run each case, once through memory and once through
// a file. Lossless cases must match byte for byte, while JPEG cases get smoother pixels and a
// limit on the mean error. The separate tests at the end cover depth conversion, packed four-bit
// rows, 48-bit reads and PNG sizes, which the table does not express.
struct Picture {
    Bytes pixels;
    UINT width;
    UINT height;
    UINT bits;
    std::vector<RGBQUAD> palette;
};

using Writer = std::function<UINT(HISDEST, const Picture&)>;

// One row of the table. The write and read members must agree on the format, and the reader must
// deliver pixels at the depth in bits, because the decoded buffer is compared directly with the
// generated one.
struct Case {
    // Becomes the last part of the GoogleTest name, so it must be unique and hold only letters,
    // digits and underscores.
    std::string name;
    UINT bits;        // depth of the test picture and of the read
    // Also the number of palette entries compared at 8 bits. It is 0 at 24 and 32 bits, where no
    // indices exist.
    UINT colors;      // indices in use at 8 bits
    Writer write;
    Reader read;
    // Can be true only if the writer is handed the palette and the reader fills one in; the grey
    // and JPEG cases therefore have it false.
    bool comparePalette;
    double meanTolerance;  // 0: exact; else the largest mean difference a channel may have
};

// Fixes the depth and zero flags of a reader with the common six-argument signature, which leaves
// the four-argument Reader the tests call. The function pointer and depth are captured by value,
// so the result outlives this call.
Reader ReadAt(HGLOBAL (*read)(HISSRC, UINT*, UINT*, UINT, RGBQUAD*, UINT), UINT bits)
{
    return [read, bits](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return read(s, w, h, bits, p, 0); };
}

// _is6_ReadTIFF takes one argument more than the pointer type ReadAt accepts, so it needs its own
// wrapper.
Reader ReadTiffAt(UINT bits)
{
    return [bits](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return _is6_ReadTIFF(s, w, h, bits, p, 0, 0); };
}

// The JPEG reader has no palette argument. The caller's palette is ignored and stays as it was, so
// a JPEG case must not ask for a palette comparison.
Reader ReadJpegAt(UINT bits)
{
    return [bits](HISSRC s, UINT* w, UINT* h, RGBQUAD*) { return _is6_ReadJPG(s, w, h, bits, 0); };
}

// Rows are packed to whole bytes with no further alignment: 61 pixels take 8 bytes at 1 bit, 61 at
// 8 bits, 183 at 24 and 244 at 32.
UINT Stride(const Picture& p)
{
    return RowBytesOf(p.width, p.bits);
}

std::vector<Case> Cases()
{
    // The PNG lambdas copy this record. They run long after this function has returned, so
    // capturing it by reference would leave them with a dangling one.
    const KitResolution res{2835, 2835, IS6_RES_PNG_PER_METRE};
    // Argument order differs between writers: _is6_WritePNG takes the row size before the depth,
    // the BMP, TIFF, TGA, PCX, PSD and JPEG writers after it. PNG's depth is also per channel,
    // which is why the 24 and 32 bit cases pass 8.
    std::vector<Case> cases = {
        {"Bmp1", 1, 2, [](HISDEST d, const Picture& p) { return _is6_WriteBMP(d, p.pixels.data(), p.width, p.height, 1, Stride(p), 2, p.palette.data(), nullptr, 0); }, ReadAt(_is6_ReadBMP, 1), true, 0},
        {"Bmp8", 8, 200, [](HISDEST d, const Picture& p) { return _is6_WriteBMP(d, p.pixels.data(), p.width, p.height, 8, Stride(p), 256, p.palette.data(), nullptr, 0); }, ReadAt(_is6_ReadBMP, 8), true, 0},
        {"Bmp8Rle", 8, 5, [](HISDEST d, const Picture& p) { return _is6_WriteBMP(d, p.pixels.data(), p.width, p.height, 8, Stride(p), 256, p.palette.data(), nullptr, IS6_BMP_RLE); }, ReadAt(_is6_ReadBMP, 8), true, 0},
        {"Bmp24", 24, 0, [](HISDEST d, const Picture& p) { return _is6_WriteBMP(d, p.pixels.data(), p.width, p.height, 24, Stride(p), 16777216, nullptr, nullptr, 0); }, ReadAt(_is6_ReadBMP, 24), false, 0},
        {"Bmp32", 32, 0, [](HISDEST d, const Picture& p) { return _is6_WriteBMP(d, p.pixels.data(), p.width, p.height, 32, Stride(p), 0, nullptr, nullptr, 0); }, ReadAt(_is6_ReadBMP, 32), false, 0},
        {"Png1", 1, 2, [](HISDEST d, const Picture& p) { return _is6_WritePNG(d, p.pixels.data(), p.width, p.height, Stride(p), 1, 2, p.palette.data(), IS6_PNG_PALETTE, 0.0, nullptr, 0); }, ReadAt(_is6_ReadPNG, 1), true, 0},
        {"Png8Palette", 8, 256, [](HISDEST d, const Picture& p) { return _is6_WritePNG(d, p.pixels.data(), p.width, p.height, Stride(p), 8, 256, p.palette.data(), IS6_PNG_PALETTE, 0.345, nullptr, 0); }, ReadAt(_is6_ReadPNG, 8), true, 0},
        {"Png8Grey", 8, 256, [](HISDEST d, const Picture& p) { return _is6_WritePNG(d, p.pixels.data(), p.width, p.height, Stride(p), 8, 0, nullptr, IS6_PNG_GREY, 0.345, nullptr, 0); }, ReadAt(_is6_ReadPNG, 8), false, 0},
        {"Png24", 24, 0, [res](HISDEST d, const Picture& p) { return _is6_WritePNG(d, p.pixels.data(), p.width, p.height, Stride(p), 8, 0, nullptr, IS6_PNG_RGB, 0.345, &res, 0); }, ReadAt(_is6_ReadPNG, 24), false, 0},
        {"Png32", 32, 0, [res](HISDEST d, const Picture& p) { return _is6_WritePNG(d, p.pixels.data(), p.width, p.height, Stride(p), 8, 0, nullptr, IS6_PNG_RGBA, 0.345, &res, 0); }, ReadAt(_is6_ReadPNG, 32), false, 0},
        {"Tiff1", 1, 2, [](HISDEST d, const Picture& p) { return _is6_WriteTIFF(d, p.pixels.data(), p.width, p.height, 1, Stride(p), nullptr, IS6_TIFF_NONE, nullptr, 0); }, ReadTiffAt(1), false, 0},
        {"Tiff1G4", 1, 2, [](HISDEST d, const Picture& p) { return _is6_WriteTIFF(d, p.pixels.data(), p.width, p.height, 1, Stride(p), nullptr, IS6_TIFF_CCITT_G4, nullptr, 0); }, ReadTiffAt(1), false, 0},
        {"Tiff8Palette", 8, 256, [](HISDEST d, const Picture& p) { return _is6_WriteTIFF(d, p.pixels.data(), p.width, p.height, 8, Stride(p), p.palette.data(), IS6_TIFF_NONE, nullptr, 0); }, ReadTiffAt(8), true, 0},
        {"Tiff8Grey", 8, 256, [](HISDEST d, const Picture& p) { return _is6_WriteTIFF(d, p.pixels.data(), p.width, p.height, 8, Stride(p), nullptr, IS6_TIFF_LZW, nullptr, 0); }, ReadTiffAt(8), false, 0},
        {"Tiff24", 24, 0, [](HISDEST d, const Picture& p) { return _is6_WriteTIFF(d, p.pixels.data(), p.width, p.height, 24, Stride(p), nullptr, IS6_TIFF_NONE, nullptr, 0); }, ReadTiffAt(24), false, 0},
        {"Tiff24Deflate", 24, 0, [](HISDEST d, const Picture& p) { return _is6_WriteTIFF(d, p.pixels.data(), p.width, p.height, 24, Stride(p), nullptr, IS6_TIFF_DEFLATE, nullptr, 0); }, ReadTiffAt(24), false, 0},
        {"Tiff24PackBits", 24, 0, [](HISDEST d, const Picture& p) { return _is6_WriteTIFF(d, p.pixels.data(), p.width, p.height, 24, Stride(p), nullptr, IS6_TIFF_PACKBITS, nullptr, 0); }, ReadTiffAt(24), false, 0},
        {"Tiff32", 32, 0, [](HISDEST d, const Picture& p) { return _is6_WriteTIFF(d, p.pixels.data(), p.width, p.height, 32, Stride(p), nullptr, IS6_TIFF_LZW, nullptr, 0); }, ReadTiffAt(32), false, 0},
        {"Tga8Palette", 8, 256, [](HISDEST d, const Picture& p) { return _is6_WriteTGA(d, p.pixels.data(), p.width, p.height, 8, Stride(p), p.palette.data(), nullptr, 0); }, ReadAt(_is6_ReadTGA, 8), true, 0},
        {"Tga8Grey", 8, 256, [](HISDEST d, const Picture& p) { return _is6_WriteTGA(d, p.pixels.data(), p.width, p.height, 8, Stride(p), nullptr, nullptr, 0); }, ReadAt(_is6_ReadTGA, 8), false, 0},
        {"Tga24", 24, 0, [](HISDEST d, const Picture& p) { return _is6_WriteTGA(d, p.pixels.data(), p.width, p.height, 24, Stride(p), nullptr, nullptr, 0); }, ReadAt(_is6_ReadTGA, 24), false, 0},
        {"Tga32", 32, 0, [](HISDEST d, const Picture& p) { return _is6_WriteTGA(d, p.pixels.data(), p.width, p.height, 32, Stride(p), nullptr, nullptr, 0); }, ReadAt(_is6_ReadTGA, 32), false, 0},
        {"Pcx8", 8, 256, [](HISDEST d, const Picture& p) { return _is6_WritePCX(d, p.pixels.data(), p.width, p.height, 8, Stride(p), p.palette.data(), nullptr, 0); }, ReadAt(_is6_ReadPCX, 8), true, 0},
        {"Pcx24", 24, 0, [](HISDEST d, const Picture& p) { return _is6_WritePCX(d, p.pixels.data(), p.width, p.height, 24, Stride(p), nullptr, nullptr, 0); }, ReadAt(_is6_ReadPCX, 24), false, 0},
        {"Psd8Palette", 8, 256, [](HISDEST d, const Picture& p) { return _is6_WritePSD(d, p.pixels.data(), p.width, p.height, 8, Stride(p), p.palette.data(), 0); }, ReadAt(_is6_ReadPSD, 8), true, 0},
        {"Psd8Grey", 8, 256, [](HISDEST d, const Picture& p) { return _is6_WritePSD(d, p.pixels.data(), p.width, p.height, 8, Stride(p), nullptr, 0); }, ReadAt(_is6_ReadPSD, 8), false, 0},
        {"Psd24", 24, 0, [](HISDEST d, const Picture& p) { return _is6_WritePSD(d, p.pixels.data(), p.width, p.height, 24, Stride(p), nullptr, 0); }, ReadAt(_is6_ReadPSD, 24), false, 0},
        {"Psd32", 32, 0, [](HISDEST d, const Picture& p) { return _is6_WritePSD(d, p.pixels.data(), p.width, p.height, 32, Stride(p), nullptr, 0); }, ReadAt(_is6_ReadPSD, 32), false, 0},
        {"Wbmp", 8, 2, [](HISDEST d, const Picture& p) { return _is6_WriteWBMP(d, p.pixels.data(), p.width, p.height, Stride(p), 0); }, [](HISSRC s, UINT* w, UINT* h, RGBQUAD* pal) { return _is6_ReadWBMP(s, w, h, pal, 8, 0); }, false, 0},
        {"Gif8", 8, 256, [](HISDEST d, const Picture& p) { return _is6_WriteGIF(d, p.pixels.data(), p.width, p.height, Stride(p), 0, -1, 8, p.palette.data(), 0); }, [](HISSRC s, UINT* w, UINT* h, RGBQUAD* pal) { UINT bits; return _is6_ReadGIF(s, w, h, &bits, pal, 0); }, true, 0},
        {"Gif1Transparent", 8, 2, [](HISDEST d, const Picture& p) { return _is6_WriteGIF(d, p.pixels.data(), p.width, p.height, Stride(p), 2, 1, 1, p.palette.data(), 0); }, [](HISSRC s, UINT* w, UINT* h, RGBQUAD* pal) { UINT bits; return _is6_ReadGIF(s, w, h, &bits, pal, 0); }, false, 0},
        {"Jpeg24", 24, 0, [](HISDEST d, const Picture& p) { return _is6_WriteJPG(d, p.pixels.data(), p.width, p.height, 24, Stride(p), 95, nullptr, FALSE); }, ReadJpegAt(24), false, 3.0},
        {"Jpeg24Progressive", 24, 0, [](HISDEST d, const Picture& p) { return _is6_WriteJPG(d, p.pixels.data(), p.width, p.height, 24, Stride(p), 95, nullptr, TRUE); }, ReadJpegAt(24), false, 3.0},
        {"Jpeg8", 8, 256, [](HISDEST d, const Picture& p) { return _is6_WriteJPG(d, p.pixels.data(), p.width, p.height, 8, Stride(p), 95, nullptr, FALSE); }, ReadJpegAt(8), false, 3.0},
    };
    return cases;
}

// JPEG and the smooth-picture cases need pixels a lossy codec keeps; indices
// that jump around would only measure the codec's loss.
Picture MakePicture(const Case& c)
{
    // A width of 61 is a multiple of neither 4 nor 8. At 1 bit each row ends with three unused
    // bits, which TestPixels leaves at zero and the exact comparison includes.
    Picture p{{}, 61, 37, c.bits, TestPalette()};
    p.pixels = TestPixels(p.width, p.height, c.bits, c.colors ? c.colors : 256);
    if (c.meanTolerance > 0) {
        // Bytes per pixel: 3 for a 24-bit JPEG case, 1 for the 8-bit one. This loop would not work
        // at 1 bit, where the step would be 0.
        const UINT step = c.bits / 8;
        for (UINT y = 0; y < p.height; ++y) {
            // Overwrites the last byte of each pixel, the one TestPixels fills with jumping
            // values, with a diagonal ramp. At 24 bits the pixel x 2, y 1 has it at (61 + 2) * 3 +
            // 2 = 191 and gets 9. The ramp wraps once, where x + y reaches 86, so only the far
            // corner has a sharp step.
            for (UINT x = 0; x < p.width; ++x) p.pixels[(size_t(y) * p.width + x) * step + step - 1] = BYTE((x + y) * 3);
        }
    }
    return p;
}

// The ASSERT macros leave only this function, not the test that called it, so callers make it
// their last step. The size checks come first because the loops below index both buffers by the
// decoded size.
void ExpectSamePicture(const Case& c, const Picture& original, const Decoded& d)
{
    ASSERT_TRUE(d.ok()) << "error " << d.error;
    ASSERT_EQ(d.width, original.width);
    ASSERT_EQ(d.height, original.height);
    ASSERT_EQ(d.pixels.size(), original.pixels.size());
    if (c.meanTolerance == 0) {
        // Comparing with == inside EXPECT_TRUE keeps a failure from printing both buffers.
        EXPECT_TRUE(d.pixels == original.pixels);
    } else {
        double total = 0;
        // The mean is taken over bytes, not pixels. A 24-bit case has 61 * 37 * 3 = 6771 of them,
        // so a limit of 3.0 means the summed difference must stay below 20313; a single byte may
        // be much further off.
        for (size_t i = 0; i < d.pixels.size(); ++i) total += std::abs(int(d.pixels[i]) - int(original.pixels[i]));
        EXPECT_LT(total / double(d.pixels.size()), c.meanTolerance);
    }
    if (c.comparePalette) {
        // Only entries the picture can use are compared: 200 for Bmp8, 5 for Bmp8Rle. The reserved
        // byte of an entry is not checked.
        for (UINT i = 0; i < (c.bits == 1 ? 2u : c.colors); ++i) {
            EXPECT_EQ(d.palette[i].rgbRed, original.palette[i].rgbRed) << i;
            EXPECT_EQ(d.palette[i].rgbGreen, original.palette[i].rgbGreen) << i;
            EXPECT_EQ(d.palette[i].rgbBlue, original.palette[i].rgbBlue) << i;
        }
    }
}

// Holds no state; TEST_P needs a fixture class that carries the parameter type.
class KitRoundTripTest : public ::testing::TestWithParam<Case> {};

TEST_P(KitRoundTripTest, ThroughGrowingMemory)
{
    const Case& c = GetParam();
    const Picture original = MakePicture(c);
    UINT reported = 0;
    const Bytes bytes = WriteToMemory([&](HISDEST d) { return c.write(d, original); }, &reported);
    // Checked before decoding, so a failed write is not mistaken for a reader's fault.
    ASSERT_EQ(_is6_GetLastError(), 0u);
    // The writer's return value must equal the length the destination holds, even though the
    // buffer had to grow past its first 16 bytes.
    EXPECT_EQ(reported, bytes.size());
    ExpectSamePicture(c, original, ReadFromMemory(bytes, c.read, c.bits));
}

TEST_P(KitRoundTripTest, ThroughFile)
{
    const Case& c = GetParam();
    const Picture original = MakePicture(c);
    ScratchFolder folder;
    HISDEST dest = _is6_OpenFileDestW(folder.ChildC("picture.out"), 0);
    ASSERT_NE(dest, nullptr);
    EXPECT_GT(c.write(dest, original), 0u);
    // The destination is closed before the folder is listed and the file reopened, so both see the
    // finished output.
    EXPECT_TRUE(_is6_CloseDest(dest));
    ASSERT_EQ(_is6_GetLastError(), 0u);
    // Exactly one name may be present, so a temporary file left beside the output fails the test.
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"picture.out"});

    // Repeats the steps of ReadFromMemory for a file source. Decoded already holds 256 palette
    // entries, which gives the reader room to write them.
    Decoded d;
    HISSRC source = _is6_OpenFileSourceW(folder.ChildC("picture.out"));
    ASSERT_NE(source, nullptr);
    HGLOBAL block = c.read(source, &d.width, &d.height, d.palette.data());
    // Taken before the source is closed, so it belongs to the read and not to a later kit call.
    d.error = _is6_GetLastError();
    _is6_CloseSource(source);
    ASSERT_NE(block, nullptr) << "error " << d.error;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
    // The length comes from the size the reader reported and the case's depth, for example 8 * 37
    // = 296 bytes for Bmp1. The copy must be made before the block is freed.
    d.pixels.assign(p, p + size_t(RowBytesOf(d.width, c.bits)) * d.height);
    GlobalFree(block);
    ExpectSamePicture(c, original, d);
}

// Runs both tests above for each table row, under names such as
// EveryFormat/KitRoundTripTest.ThroughFile/Png24.
INSTANTIATE_TEST_SUITE_P(EveryFormat, KitRoundTripTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Reading at another depth than the file's converts where it can and refuses where it cannot.
TEST(KitDepthTest, ReadersConvertOrRefuse)
{
    const Bytes palettePicture = TestPixels(9, 5, 8, 16);
    const std::vector<RGBQUAD> palette = TestPalette();
    const Bytes bmp = WriteToMemory([&](HISDEST d) { return _is6_WriteBMP(d, palettePicture.data(), 9, 5, 8, 9, 16, palette.data(), nullptr, 0); });

    const Decoded rgb = ReadFromMemory(bmp, ReadAt(_is6_ReadBMP, 24), 24);
    ASSERT_TRUE(rgb.ok());
    // The first index is 0, whose palette entry has red 1, green 255 and blue 0. The three values
    // differ, so swapped channels would show.
    const RGBQUAD& first = palette[palettePicture[0]];
    EXPECT_EQ(rgb.pixels[0], first.rgbRed);
    EXPECT_EQ(rgb.pixels[1], first.rgbGreen);
    EXPECT_EQ(rgb.pixels[2], first.rgbBlue);

    const Decoded rgba = ReadFromMemory(bmp, ReadAt(_is6_ReadBMP, 32), 32);
    ASSERT_TRUE(rgba.ok());
    // TestPalette sets the reserved byte to 0, so an opaque 255 has to come from the reader and
    // not from the palette.
    EXPECT_EQ(rgba.pixels[3], 255);

    // Sixteen colours cannot become one bit; true colour cannot become indices.
    EXPECT_FALSE(ReadFromMemory(bmp, ReadAt(_is6_ReadBMP, 1), 1).ok());
    // A refusal must also give its reason: the depth mismatch code, not one for a damaged file.
    EXPECT_EQ(ReadFromMemory(bmp, ReadAt(_is6_ReadBMP, 1), 1).error, UINT(IS_ERR_DEPTHMISMATCH));
    const Bytes colour = TestPixels(9, 5, 24);
    const Bytes png = WriteToMemory([&](HISDEST d) { return _is6_WritePNG(d, colour.data(), 9, 5, 27, 8, 0, nullptr, IS6_PNG_RGB, 0, nullptr, 0); });
    EXPECT_EQ(ReadFromMemory(png, ReadAt(_is6_ReadPNG, 8), 8).error, UINT(IS_ERR_DEPTHMISMATCH));
}

// Four-bit BMPs take rows of two indices a byte, the left pixel in the high nibble.
TEST(KitDepthTest, FourBitBmp)
{
    const UINT w = 5, h = 3;
    const Bytes indices = TestPixels(w, h, 8, 16);
    // Five indices need three bytes a row, and the low nibble of the third stays zero.
    Bytes packed(3 * h, 0);
    for (UINT y = 0; y < h; ++y) {
        // Even x goes to the high nibble, odd x to the low one. The first row's indices 0, 7, 14,
        // 5, 12 become the bytes 07, E5, C0 in hex.
        for (UINT x = 0; x < w; ++x) packed[y * 3 + x / 2] |= BYTE(indices[y * w + x] << (x & 1 ? 0 : 4));
    }
    const std::vector<RGBQUAD> palette = TestPalette(16);
    const Bytes bmp = WriteToMemory([&](HISDEST d) { return _is6_WriteBMP(d, packed.data(), w, h, 4, 3, 16, palette.data(), nullptr, 0); });
    const Decoded d = ReadFromMemory(bmp, ReadAt(_is6_ReadBMP, 8), 8);
    ASSERT_TRUE(d.ok());
    // Reading at 8 bits unpacks the nibbles again, so the result must equal the indices from
    // before packing, without the spare nibble.
    EXPECT_EQ(d.pixels, indices);
    EXPECT_EQ(d.palette[9].rgbRed, palette[9].rgbRed);
}

// A 16-bit PNG gives its full channels at 48 bits, in the machine's byte order.
TEST(KitDepthTest, PngAt48Bits)
{
    // Grey 16-bit PNGs are not written by the kit; an 8-bit RGB file widens to 16 bits a channel.
    const Bytes colour = TestPixels(4, 3, 24);
    const Bytes png = WriteToMemory([&](HISDEST d) { return _is6_WritePNG(d, colour.data(), 4, 3, 12, 8, 0, nullptr, IS6_PNG_RGB, 0, nullptr, 0); });
    const Decoded wide = ReadFromMemory(png, ReadAt(_is6_ReadPNG, 48), 48);
    ASSERT_TRUE(wide.ok());
    for (size_t i = 0; i < colour.size(); ++i) {
        const UINT value = wide.pixels[2 * i] | wide.pixels[2 * i + 1] << 8;
        // Multiplying by 257 puts the same byte in both halves, so 0x80 becomes 0x8080 and 255
        // becomes 65535, the full 16-bit range.
        EXPECT_EQ(value, colour[i] * 257u) << i;
    }
}

// Photographs and screen captures are deflated differently; both come back
// exactly, and the capture's runs compress far better than the photograph.
TEST(KitDepthTest, PngOfAPhotographAndOfAScreenCapture)
{
    const UINT w = 320, h = 200;
    const Bytes pictures[2] = {PhotoLikePicture(w, h, 3), ScreenLikePicture(w, h, 3)};
    // Index 0 is the photograph and index 1 the capture, in the order of the pictures above.
    size_t sizes[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Bytes png = WriteToMemory([&](HISDEST d) { return _is6_WritePNG(d, pictures[i].data(), w, h, w * 3, 8, 0, nullptr, IS6_PNG_RGB, 0.345, nullptr, 0); });
        const Decoded back = ReadFromMemory(png, ReadAt(_is6_ReadPNG, 24), 24);
        ASSERT_TRUE(back.ok()) << i;
        EXPECT_EQ(back.pixels, pictures[i]) << i;
        sizes[i] = png.size();
    }
    // The capture's file must be smaller than a twentieth of the photograph's: against 100000
    // bytes it has to stay below 5000. Multiplying avoids the truncation of an integer division.
    EXPECT_LT(sizes[1] * 20, sizes[0]);
}

}  // namespace kit_round_trip_test
