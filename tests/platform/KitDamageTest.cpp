// Damaged, truncated and hostile files give the format's error code: no
// crash, no runaway allocation, no endless loop.

#include "KitTestSupport.h"

namespace kit_damage_test {

using namespace kittest;

class KitDamageTest : public ::testing::TestWithParam<SampleFile> {};

TEST_P(KitDamageTest, TruncatedFileGivesTheFormatsError)
{
    const SampleFile& s = GetParam();
    const Bytes whole = s.Make();
    ASSERT_TRUE(ReadFromMemory(whole, s.read, s.ReadBits()).ok());
    for (const size_t length : {size_t(0), size_t(5), size_t(20), whole.size() / 2, whole.size() * 9 / 10}) {
        const Bytes cut(whole.begin(), whole.begin() + length);
        const Decoded d = ReadFromMemory(cut, s.read, s.ReadBits());
        EXPECT_FALSE(d.ok()) << length;
        EXPECT_TRUE(d.pixels.empty()) << length;
        EXPECT_EQ(d.error, s.damageError) << length;
    }
}

// Every byte flipped in turn (and a few bytes set to extremes) never brings a
// reader down; most damage is found, some only changes pixels.
TEST_P(KitDamageTest, CorruptedBytesNeverCrash)
{
    const SampleFile& s = GetParam();
    const Bytes whole = s.Make();
    const size_t step = whole.size() > 600 ? whole.size() / 300 : 1;
    for (size_t i = 0; i < whole.size(); i += step) {
        for (const BYTE value : {BYTE(whole[i] ^ 0xFF), BYTE(0), BYTE(0xFF), BYTE(0x7F)}) {
            Bytes damaged = whole;
            damaged[i] = value;
            const Decoded d = ReadFromMemory(damaged, s.read, s.ReadBits());
            if (d.ok()) {
                EXPECT_EQ(d.pixels.size(), size_t(d.width) * d.height * s.ReadBits() / 8);
            } else {
                EXPECT_NE(d.error, 0u);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, KitDamageTest, ::testing::ValuesIn(SampleFiles()),
                         [](const ::testing::TestParamInfo<SampleFile>& info) { return info.param.name; });

// Headers that claim pictures far beyond the limits are refused before any
// allocation, with the format's error code.
TEST(KitHostileTest, HugeSizesAreRefused)
{
    struct Case {
        const char* name;
        Bytes bytes;
        Reader read;
        UINT error;
    };
    auto at24 = [](HGLOBAL (*read)(HISSRC, UINT*, UINT*, UINT, RGBQUAD*, UINT)) {
        return Reader([read](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return read(s, w, h, 24, p, 0); });
    };
    std::vector<Case> cases;

    Bytes bmp = WriteToMemory([](HISDEST d) { return _is6_WriteBMP(d, SampleRgb().data(), 20, 10, 24, 60, 0, nullptr, nullptr, 0); });
    PutLE(bmp, 18, 60000, 4);
    PutLE(bmp, 22, 60000, 4);
    cases.push_back({"Bmp", bmp, at24(_is6_ReadBMP), IS_ERR_INVALIDBMP});
    Bytes bmpNegative = bmp;
    PutLE(bmpNegative, 22, 0x80000000u, 4);
    cases.push_back({"BmpMinimumHeight", bmpNegative, at24(_is6_ReadBMP), IS_ERR_INVALIDBMP});

    Bytes psd = WriteToMemory([](HISDEST d) { return _is6_WritePSD(d, SampleRgb().data(), 20, 10, 24, 60, nullptr, 0); });
    PutBE(psd, 14, 0xFFFFFFFFu, 4);
    cases.push_back({"Psd", psd, at24(_is6_ReadPSD), IS_ERR_FILEREAD});

    Bytes tga = WriteToMemory([](HISDEST d) { return _is6_WriteTGA(d, SampleRgb().data(), 20, 10, 24, 60, nullptr, nullptr, 0); });
    PutLE(tga, 12, 65535, 2);
    PutLE(tga, 14, 65535, 2);
    cases.push_back({"Tga", tga, at24(_is6_ReadTGA), IS_ERR_BADTGA});

    Bytes gif = WriteToMemory([](HISDEST d) { return _is6_WriteGIF(d, SampleIndices().data(), 20, 10, 20, 0, -1, 8, SamplePalette().data(), 0); });
    const size_t descriptor = 13 + 768;  // after the header and the global table
    PutLE(gif, descriptor + 5, 60000, 2);
    PutLE(gif, descriptor + 7, 60000, 2);
    cases.push_back({"Gif", gif, [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { UINT b; return _is6_ReadGIF(s, w, h, &b, p, 0); }, IS_ERR_BADGIF});

    Bytes wbmp = {0, 0, 0x84, 0x80, 0x00, 0x84, 0x80, 0x00, 0xFF};  // 65536 × 65536
    cases.push_back({"Wbmp", wbmp, [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return _is6_ReadWBMP(s, w, h, p, 8, 0); }, IS_ERR_FILEREAD});

    for (const Case& c : cases) {
        const Decoded d = ReadFromMemory(c.bytes, c.read, 24);
        EXPECT_FALSE(d.ok()) << c.name;
        EXPECT_EQ(d.error, c.error) << c.name;
    }
}

// A tiny GIF whose frames claim the whole picture but carry no data is
// checked without decoding pixels that are not there.
TEST(KitHostileTest, EmptyGifFramesCostNothing)
{
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0x00, 0x40, 0x00, 0x40, 0x00, 0, 0};  // 16384 × 16384 screen
    for (int i = 0; i < 2000; ++i) {
        const BYTE frame[] = {0x2C, 0, 0, 0, 0, 0x00, 0x40, 0x00, 0x40, 0x00, 2, 0};
        gif.insert(gif.end(), frame, frame + sizeof frame);
    }
    gif.push_back(0x3B);
    HISSRC source = _is6_OpenMemorySource(gif.data(), UINT(gif.size()));
    HISGIFFRAMES frames = _is6_ReadMultiFrameGIF(source, 0);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(_is6_GetGIFFrameCount(frames), 2000u);
    _is6_DestroyMultiFrameGIF(frames);
    _is6_CloseSource(source);
}

}  // namespace kit_damage_test
