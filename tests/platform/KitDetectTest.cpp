// Detection by content, size and resolution queries, palette queries, JPEG decode scales.

#include "KitTestSupport.h"

#include "platform/imaging/KitStreams.h"

namespace kit_detect_test {

using namespace kittest;

// Has no state of its own; each instance gets one sample file as its parameter.
class KitDetectTest : public ::testing::TestWithParam<SampleFile> {};

// Each file is named as if it were a JPEG (or a BMP when it is one): the content decides.
TEST_P(KitDetectTest, ByContentWhateverTheExtension)
{
    const SampleFile& s = GetParam();
    const Bytes bytes = s.Make();
    ScratchFolder folder;
    // The extension must always contradict the content, so the one JPEG sample is named as a BMP.
    const std::string name = s.guess == IS6_FILETYPE_JPG ? "photo.bmp" : "photo.JPG";
    WriteFile(folder.Child(name), bytes);
    HISSRC source = _is6_OpenFileSourceW(folder.ChildC(name));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(_is6_GuessFileType(source, folder.ChildC(name)), s.guess);
    // The guess leaves the source where it found it.
    BYTE first = 0;
    // Detection has to read the header, so getting the first byte here shows that it moved the
    // position back to the start for the reader that follows.
    EXPECT_EQ(source->Read(&first, 1), 1u);
    EXPECT_EQ(first, bytes[0]);
    _is6_CloseSource(source);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, KitDetectTest, ::testing::ValuesIn(SampleFiles()),
                         [](const ::testing::TestParamInfo<SampleFile>& info) { return info.param.name; });

// A plain TEST may share the name KitDetectTest because the parameterised tests are registered
// under the prefix EveryFormat/.
TEST(KitDetectTest, UnknownAndUnreadableFormats)
{
    struct Case {
        Bytes bytes;
        UINT guess;
    } const cases[] = {
        {Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, IS6_FILETYPE_UNKNOWN},
        {Bytes{}, IS6_FILETYPE_UNKNOWN},
        {Bytes{0xD7, 0xCD, 0xC6, 0x9A, 0, 0}, IS6_FILETYPE_WMF},
        {Bytes{1, 0, 9, 0, 0, 3, 0, 0}, IS6_FILETYPE_WMF},
        // Two zero bytes with sizes that do not match the length are not a WBMP.
        {Bytes{0, 0, 4, 4, 0xFF}, IS6_FILETYPE_UNKNOWN},
    };
    // No file name is passed, so only the bytes can decide. The empty file must give an answer as
    // well.
    for (const Case& c : cases) {
        HISSRC source = _is6_OpenMemorySource(c.bytes.data(), UINT(c.bytes.size()));
        EXPECT_EQ(_is6_GuessFileType(source, nullptr), c.guess);
        _is6_CloseSource(source);
    }
    // Both buffers are zero apart from what detection looks for: a leading 1 and the signature at
    // offset 40 for the EMF, a marker at offset 2048 for the PCD.
    Bytes emf(64, 0);
    emf[0] = 1;
    std::copy_n(" EMF", 4, emf.begin() + 40);
    Bytes pcd(4096, 0);
    std::copy_n("PCD_IPI", 7, pcd.begin() + 2048);
    for (const auto& [bytes, guess] : {std::pair{emf, IS6_FILETYPE_EMF}, std::pair{pcd, IS6_FILETYPE_PCD}}) {
        HISSRC source = _is6_OpenMemorySource(bytes.data(), UINT(bytes.size()));
        EXPECT_EQ(_is6_GuessFileType(source, nullptr), UINT(guess));
        // Headers without their pictures: too short to read.
        EXPECT_EQ(_is6_ReadPCD(source, nullptr, nullptr, 3, 0), nullptr);
        EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_FILEREAD));
        _is6_CloseSource(source);
    }
    // The metafile reader takes a path instead of a source, and a missing file is an opening error
    // rather than a read error.
    EXPECT_EQ(_is6_ReadMetafile(u"/nowhere.wmf", nullptr, nullptr, 100, 100, 0, 0), nullptr);
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_FILEOPEN));
}

// The size queries report what the image objects refine the file type by.
TEST(KitDetectTest, SizeQueriesReportDepths)
{
    const Bytes grey = TestPixels(20, 10, 8);
    const Bytes bits = TestPixels(20, 10, 1);
    const Bytes rgba = TestPixels(20, 10, 32);
    // Opens a fresh source for each query, so each starts at the first byte whatever the one
    // before it read. The bytes belong to the caller and must outlive the call.
    auto query = [](const Bytes& bytes, auto call) {
        HISSRC source = _is6_OpenMemorySource(bytes.data(), UINT(bytes.size()));
        const auto answer = call(source);
        _is6_CloseSource(source);
        return answer;
    };
    // Shared by the queries below, each of which overwrites what it reports; check a value before
    // the next query runs.
    UINT w = 0, h = 0, depth = 0, type = 0;

    // At 1 bit per pixel a row of 20 pixels takes 20 / 8 rounded up, 3 bytes, which is the stride
    // passed here and for the TIFF below.
    const Bytes png1 = WriteToMemory([&](HISDEST d) { return _is6_WritePNG(d, bits.data(), 20, 10, 3, 1, 2, SamplePalette().data(), IS6_PNG_PALETTE, 0, nullptr, 0); });
    EXPECT_TRUE(query(png1, [&](HISSRC s) { return _is6_GetPNGDims(s, &w, &h, &depth, &type, nullptr); }));
    EXPECT_EQ(depth, 1u);
    EXPECT_EQ(type, UINT(IS6_PNG_PALETTE));
    const Bytes png32 = WriteToMemory([&](HISDEST d) { return _is6_WritePNG(d, rgba.data(), 20, 10, 80, 8, 0, nullptr, IS6_PNG_RGBA, 0, nullptr, 0); });
    EXPECT_TRUE(query(png32, [&](HISSRC s) { return _is6_GetPNGDims(s, &w, &h, &depth, &type, nullptr); }));
    EXPECT_EQ(depth, 8u);  // bits of one channel
    EXPECT_EQ(type, UINT(IS6_PNG_RGBA));
    EXPECT_EQ(w, 20u);
    EXPECT_EQ(h, 10u);

    const Bytes tiff1 = WriteToMemory([&](HISDEST d) { return _is6_WriteTIFF(d, bits.data(), 20, 10, 1, 3, nullptr, 1, nullptr, 0); });
    EXPECT_TRUE(query(tiff1, [&](HISSRC s) { return _is6_GetTIFFDims(s, &w, &h, &depth, nullptr); }));
    EXPECT_EQ(depth, 1u);
    const Bytes tiff32 = WriteToMemory([&](HISDEST d) { return _is6_WriteTIFF(d, rgba.data(), 20, 10, 32, 80, nullptr, 1, nullptr, 0); });
    EXPECT_TRUE(query(tiff32, [&](HISSRC s) { return _is6_GetTIFFDims(s, &w, &h, &depth, nullptr); }));
    // TIFF reports the bits of a whole pixel, 4 channels of 8, where the PNG query above gives 8
    // for the same pixels.
    EXPECT_EQ(depth, 32u);
    EXPECT_EQ(query(tiff32, [](HISSRC s) { return _is6_GetTIFFPageCount(s); }), 1u);

    const Bytes jpegGrey = WriteToMemory([&](HISDEST d) { return _is6_WriteJPG(d, grey.data(), 20, 10, 8, 20, 90, nullptr, FALSE); });
    EXPECT_TRUE(query(jpegGrey, [&](HISSRC s) { return _is6_GetJPGDims(s, &w, &h, &depth, nullptr); }));
    EXPECT_EQ(depth, 8u);

    const Bytes psd = WriteToMemory([&](HISDEST d) { return _is6_WritePSD(d, grey.data(), 20, 10, 8, 20, SamplePalette().data(), 0); });
    UINT mode = 0, channels = 0;
    EXPECT_TRUE(query(psd, [&](HISSRC s) { return _is6_GetPSDDims(s, &w, &h, &mode, &channels, &depth); }));
    // Written with a palette, the picture comes back in the PSD colour mode for indexed pictures,
    // with a single channel.
    EXPECT_EQ(mode, 2u);
    EXPECT_EQ(channels, 1u);

    const Bytes tga = WriteToMemory([&](HISDEST d) { return _is6_WriteTGA(d, rgba.data(), 20, 10, 32, 80, nullptr, nullptr, 0); });
    EXPECT_TRUE(query(tga, [&](HISSRC s) { return _is6_GetTGADims(s, &w, &h, &depth); }));
    EXPECT_EQ(depth, 32u);

    const Bytes pcx = WriteToMemory([&](HISDEST d) { return _is6_WritePCX(d, grey.data(), 20, 10, 8, 20, nullptr, nullptr, 0); });
    EXPECT_TRUE(query(pcx, [&](HISSRC s) { return _is6_GetPCXDims(s, &w, &h, &depth); }));
    EXPECT_EQ(depth, 8u);

    const Bytes sixteen = TestPixels(20, 10, 8, 16);
    // The indices still take one byte each in memory, hence a stride of 20, while the file is
    // written with 4 bits per pixel, enough for 16 colours.
    const Bytes gif = WriteToMemory([&](HISDEST d) { return _is6_WriteGIF(d, sixteen.data(), 20, 10, 20, 0, -1, 4, SamplePalette().data(), 0); });
    EXPECT_TRUE(query(gif, [&](HISSRC s) { return _is6_GetGIFDims(s, &w, &h, &depth); }));
    EXPECT_EQ(depth, 4u);
}

// Palette queries give the palette a reader would fill, and refuse true colour.
TEST(KitDetectTest, PaletteQueries)
{
    const Bytes indices = TestPixels(8, 4, 8, 16);
    using Query = BOOL (*)(HISSRC, UINT*, RGBQUAD*, UINT);
    struct Case {
        const char* name;
        // The queries share one signature and fit a plain function pointer; the writers capture
        // the pixels and need std::function.
        Query query;
        std::function<UINT(HISDEST)> write;
        // BMP and PNG are told to store 16 colours and report 16. The other three writers are
        // given no count, and their palettes come back with 256 entries.
        UINT count;
    } const cases[] = {
        {"Bmp", _is6_GetBMPPalette, [&](HISDEST d) { return _is6_WriteBMP(d, indices.data(), 8, 4, 8, 8, 16, SamplePalette().data(), nullptr, 0); }, 16},
        {"Pcx", _is6_GetPCXPalette, [&](HISDEST d) { return _is6_WritePCX(d, indices.data(), 8, 4, 8, 8, SamplePalette().data(), nullptr, 0); }, 256},
        {"Png", _is6_GetPNGPalette, [&](HISDEST d) { return _is6_WritePNG(d, indices.data(), 8, 4, 8, 8, 16, SamplePalette().data(), IS6_PNG_PALETTE, 0, nullptr, 0); }, 16},
        {"Tga", _is6_GetTGAPalette, [&](HISDEST d) { return _is6_WriteTGA(d, indices.data(), 8, 4, 8, 8, SamplePalette().data(), nullptr, 0); }, 256},
        {"Psd", _is6_GetPSDPalette, [&](HISDEST d) { return _is6_WritePSD(d, indices.data(), 8, 4, 8, 8, SamplePalette().data(), 0); }, 256},
    };
    for (const Case& c : cases) {
        const Bytes bytes = WriteToMemory(c.write);
        HISSRC source = _is6_OpenMemorySource(bytes.data(), UINT(bytes.size()));
        UINT count = 0;
        RGBQUAD palette[256] = {};
        EXPECT_TRUE(c.query(source, &count, palette, 0)) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        // Entry 15 is the last one that all the cases store. Checking red and blue separately
        // would show swapped channels.
        EXPECT_EQ(palette[15].rgbRed, SamplePalette()[15].rgbRed) << c.name;
        EXPECT_EQ(palette[15].rgbBlue, SamplePalette()[15].rgbBlue) << c.name;
        _is6_CloseSource(source);
    }
    const Bytes rgb = WriteToMemory([](HISDEST d) { return _is6_WriteBMP(d, SampleRgb().data(), 20, 10, 24, 60, 0, nullptr, nullptr, 0); });
    HISSRC source = _is6_OpenMemorySource(rgb.data(), UINT(rgb.size()));
    // Starts at a value that is neither 0 nor a likely count, so the 0 below must have been
    // written by the refused query.
    UINT count = 7;
    EXPECT_FALSE(_is6_GetBMPPalette(source, &count, nullptr, 0));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_DEPTHMISMATCH));
    _is6_CloseSource(source);

    // A grey PNG of 2 bits answers with its four greys.
    const Bytes greyBits(2 * 3, 0x1B);
    // Eight pixels of 2 bits fill 2 bytes per row, so three rows take the 6 bytes above. Each byte
    // 0x1B is 00 01 10 11 in binary, the four greys in order.
    const Bytes grey = WriteToMemory([&](HISDEST d) { return _is6_WritePNG(d, greyBits.data(), 8, 3, 2, 2, 0, nullptr, IS6_PNG_GREY, 0, nullptr, 0); });
    source = _is6_OpenMemorySource(grey.data(), UINT(grey.size()));
    RGBQUAD ramp[256] = {};
    EXPECT_TRUE(_is6_GetPNGPalette(source, &count, ramp, 0));
    EXPECT_EQ(count, 4u);
    // Four levels spread over 0 to 255 are 85 apart: 0, 85, 170, 255.
    EXPECT_EQ(ramp[1].rgbGreen, 85);
    EXPECT_EQ(ramp[3].rgbRed, 255);
    _is6_CloseSource(source);
}

// Decode scales: sizes divide and round up; the setting stays until changed.
TEST(KitJpegScaleTest, DctScaledSizes)
{
    // Neither side divides evenly by 2, 4 or 8, so rounding shows: 801 / 8 = 100.125 gives 101 and
    // 603 / 8 = 75.375 gives 76.
    const UINT w = 801, h = 603;
    const Bytes pixels = TestPixels(w, h, 24);
    const Bytes jpeg = WriteToMemory([&](HISDEST d) { return _is6_WriteJPG(d, pixels.data(), w, h, 24, w * 3, 80, nullptr, FALSE); });
    struct Case {
        UINT denominator, width, height;
    } const cases[] = {{8, 101, 76}, {4, 201, 151}, {2, 401, 302}, {1, 801, 603}};
    // The scale is a setting that outlives the call, so the order of the cases matters: 1 comes
    // last and leaves full-size decoding for whatever runs next in this process.
    for (const Case& c : cases) {
        ASSERT_TRUE(_is6_SetJPGDCTScaleFactors(1, c.denominator));
        const Decoded d = ReadFromMemory(jpeg, [](HISSRC s, UINT* pw, UINT* ph, RGBQUAD*) { return _is6_ReadJPG(s, pw, ph, 24, 0); }, 24);
        EXPECT_EQ(d.width, c.width) << c.denominator;
        EXPECT_EQ(d.height, c.height) << c.denominator;
        // The size query always reports the full size.
        HISSRC source = _is6_OpenMemorySource(jpeg.data(), UINT(jpeg.size()));
        UINT fw = 0, fh = 0;
        EXPECT_TRUE(_is6_GetJPGDims(source, &fw, &fh, nullptr, nullptr));
        EXPECT_EQ(fw, w);
        EXPECT_EQ(fh, h);
        _is6_CloseSource(source);
    }
    // A denominator of 0 has no meaning as a scale and is refused.
    EXPECT_FALSE(_is6_SetJPGDCTScaleFactors(1, 0));
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_BADPARAM));
}

// Full-resolution chroma makes a sharper colour edge than the default 4:2:0.
TEST(KitJpegScaleTest, DownsampleFactors)
{
    const UINT w = 32, h = 32;
    Bytes pixels(w * h * 3, 0);
    // Even columns are blue and odd ones red. Colour that changes at every pixel is the hardest
    // case for subsampling, because each 2 × 2 block averages both colours into one chroma value.
    for (UINT i = 0; i < w * h; ++i) pixels[3 * i + ((i % w) & 1 ? 0 : 2)] = 255;  // red and blue columns
    // Adds up the absolute differences of all channels. It indexes the decoded pixels by the
    // original size, so it needs a successful decode at full scale.
    auto error = [&](const Bytes& jpeg) {
        const Decoded d = ReadFromMemory(jpeg, [](HISSRC s, UINT* pw, UINT* ph, RGBQUAD*) { return _is6_ReadJPG(s, pw, ph, 24, 0); }, 24);
        long total = 0;
        for (size_t i = 0; i < pixels.size(); ++i) total += std::abs(int(d.pixels[i]) - int(pixels[i]));
        return total;
    };
    const UINT ones[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Ones for every component mean no subsampling. The setting holds for later writes until it is
    // changed.
    ASSERT_TRUE(_is6_SetJPGDownsampleFactors(ones, ones));
    const Bytes full = WriteToMemory([&](HISDEST d) { return _is6_WriteJPG(d, pixels.data(), w, h, 24, w * 3, 95, nullptr, FALSE); });
    // Null brings back the default factors, both for the second file and for JPEG writes in later
    // tests.
    ASSERT_TRUE(_is6_SetJPGDownsampleFactors(nullptr, nullptr));
    const Bytes subsampled = WriteToMemory([&](HISDEST d) { return _is6_WriteJPG(d, pixels.data(), w, h, 24, w * 3, 95, nullptr, FALSE); });
    // At the same quality of 95 only the sampling differs, and full chroma must at least halve the
    // error.
    EXPECT_LT(error(full) * 2, error(subsampled));
    // JPEG allows sampling factors from 1 to 4, so a single 5 is enough to have the whole set
    // refused.
    const UINT bad[10] = {5, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(_is6_SetJPGDownsampleFactors(bad, ones));
}

}  // namespace kit_detect_test
