// The engine library's build of the lookup tables (these tests compile with
// TORVANE_BUILD): per-channel levels that leave a table alone for the neutral
// settings, and hue and saturation over any step and byte order with a mask.
#include "raster/LUTfunc.h"

#include "common/PinnedPictures.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace lu_tfunc_engine_build_test {

using torvane::CLUTfunc;

TEST(LUTfuncEngineBuild, LevelsPerChannel)
{
    CLUTfunc lut;
    lut.SetLevelsRed(50, 200, 0, 255, 1);
    const int* red = lut.GetTable(0);
    EXPECT_EQ(red[0], 0);
    EXPECT_EQ(red[50], 0);
    EXPECT_EQ(red[125], 128);
    EXPECT_EQ(red[200], 255);
    EXPECT_EQ(red[255], 255);

    // The neutral settings leave even a changed table as it is.
    lut.SetLevelsRed(0, 255, 0, 255, 1);
    EXPECT_EQ(lut.GetTable(0)[125], 128);

    // inLow = inHigh: the distance from inLow is used undivided.
    lut.SetLevelsGreen(100, 100, 0, 255, 1);
    EXPECT_EQ(lut.GetTable(1)[100], 0);
    EXPECT_EQ(lut.GetTable(1)[101], 255);

    lut.SetLevelsBlue(0, 255, 255, 0, 1);
    std::vector<BYTE> bgra = {10, 20, 125, 7};
    lut.ApplyChannelsToBGRA(bgra.data(), 1, 1);
    EXPECT_EQ(bgra, (std::vector<BYTE>{245, 0, 128, 7}));
    lut.ApplyChannelsToBGRA(nullptr, 1, 1);
}

TEST(LUTfuncEngineBuild, HueSaturationLightness)
{
    const std::vector<BYTE> bgra = {10, 200, 90, 255, 100, 100, 100, 1, 0, 128, 255, 3};

    std::vector<BYTE> grey = bgra;
    CLUTfunc::ApplyHueSaturation(grey.data(), nullptr, 3, 1, 4, 0, 0, -100, FALSE, TRUE);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(grey[p * 4], grey[p * 4 + 1]) << p;
        EXPECT_EQ(grey[p * 4], grey[p * 4 + 2]) << p;
        EXPECT_EQ(grey[p * 4 + 3], bgra[p * 4 + 3]) << p;
    }

    // Lightness 100 moves a grey half way to white: 100 + 155 × 127 / 255.
    std::vector<BYTE> light = bgra;
    CLUTfunc::ApplyHueSaturation(light.data(), nullptr, 3, 1, 4, 0, 100, 0, FALSE, TRUE);
    EXPECT_EQ(light[4], 177);
    EXPECT_EQ(light[6], 177);

    // Red-first pixels three bytes apart give the same colours.
    std::vector<BYTE> rgb;
    for (int p = 0; p < 3; ++p) rgb.insert(rgb.end(), {bgra[p * 4 + 2], bgra[p * 4 + 1], bgra[p * 4]});
    std::vector<BYTE> shifted = bgra;
    CLUTfunc::ApplyHueSaturation(shifted.data(), nullptr, 3, 1, 4, 120, 20, 30, FALSE, TRUE);
    CLUTfunc::ApplyHueSaturation(rgb.data(), nullptr, 3, 1, 3, 120, 20, 30, FALSE, FALSE);
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(rgb[p * 3 + c], shifted[p * 4 + 2 - c]) << p << "," << c;
}

TEST(LUTfuncEngineBuild, MaskBlendsByItsFourthByte)
{
    const std::vector<BYTE> bgra = {0, 0, 255, 9, 0, 0, 255, 9};
    std::vector<BYTE> full = bgra;
    CLUTfunc::ApplyHueSaturation(full.data(), nullptr, 2, 1, 4, 0, 0, -100, FALSE, TRUE);

    const std::vector<BYTE> mask = {0, 0, 0, 255, 0, 0, 0, 0};
    std::vector<BYTE> masked = bgra;
    CLUTfunc::ApplyHueSaturation(masked.data(), mask.data(), 2, 1, 4, 0, 0, -100, FALSE, TRUE);
    // (new × a + old × (255 − a)) >> 8
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(masked[c], full[c] * 255 >> 8) << c;
        EXPECT_EQ(masked[4 + c], bgra[4 + c] * 255 >> 8) << c;
    }
    EXPECT_EQ(masked[3], 9);
}

// Every 24-bit colour once (4096 x 4096 pixels, blue in the low bits), each
// setting's result pinned: any colour that came out different would show.
TEST(LUTfuncEngineBuild, HueSaturationOfEveryColourStaysPinned)
{
    struct Case {
        int hue, lightness, saturation;
        BOOL colorize;
        uint64_t digest;
    } cases[] = {
        {30, 20, 0, FALSE, 0xe7486f99ba107c2cull},
        {-150, -40, 75, FALSE, 0xe660461a37c9a03cull},
        {200, 0, -60, FALSE, 0xe8bbcfd33166bd3eull},
        {90, 55, 40, TRUE, 0xc83ae00c6a7a1f89ull},
    };
    std::vector<BYTE> every(size_t(1) << 26);
    for (uint32_t c = 0; c < (1u << 24); ++c) {
        BYTE* p = &every[size_t(c) * 4];
        p[0] = BYTE(c), p[1] = BYTE(c >> 8), p[2] = BYTE(c >> 16), p[3] = BYTE(c * 7);
    }
    for (const Case& c : cases) {
        std::vector<BYTE> out = every;
        CLUTfunc::ApplyHueSaturation(out.data(), nullptr, 4096, 4096, 4, c.hue, c.lightness, c.saturation, c.colorize,
                                     TRUE);
        EXPECT_EQ(Digest(out), c.digest) << c.hue << " " << c.colorize;
    }
}

// A photo-like picture with a mask, in both byte orders and pixel sizes: the
// same pinned bytes on one thread and on eight.
TEST(LUTfuncEngineBuild, HueSaturationOfAPictureIsTheSameOnOneThreadAndOnEight)
{
    const int w = 301, h = 203;
    const std::vector<BYTE> mask = PhotoLikePicture(w, h, 4, 11);
    struct Case {
        int step;
        BOOL bgr, masked;
        uint64_t digest;
    } cases[] = {
        {4, TRUE, FALSE, 0xa363b784ea3f0dd6ull},
        {4, TRUE, TRUE, 0x402e084e882c1d5full},
        {3, FALSE, FALSE, 0x83f8871c18b2b159ull},
        {4, FALSE, TRUE, 0xed52aa74a5dca84eull},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> out[2];
        for (int i = 0; i < 2; ++i) {
            CWorkerPool::Shared().SetThreadCount(i == 0 ? 1 : 8);
            out[i] = PhotoLikePicture(w, h, c.step);
            CLUTfunc::ApplyHueSaturation(out[i].data(), c.masked ? mask.data() : nullptr, w, h, c.step, -70, 15, 35,
                                         FALSE, c.bgr);
        }
        CWorkerPool::Shared().SetThreadCount(0);
        EXPECT_TRUE(out[0] == out[1]) << c.step;
        EXPECT_EQ(Digest(out[0]), c.digest) << c.step << " " << c.bgr << " " << c.masked;
    }
}

// Packed pixels in either byte order, one pass after another with the same
// hue: the vector pass gives the pixel-by-pixel bytes each time.
TEST(LUTfuncEngineBuild, HueSaturationInEitherByteOrderGivesThePixelByPixelBytes)
{
    const int w = 509, h = 131;
    const std::vector<BYTE> picture = PhotoLikePicture(w, h, 4, 5);
    for (BOOL bgr : {TRUE, FALSE, TRUE}) {
        std::vector<BYTE> out[2];
        for (int run = 0; run < 2; ++run) {
            vsvector::g_forceBaseline = run == 1;
            out[run] = picture;
            CLUTfunc::ApplyHueSaturation(out[run].data(), nullptr, w, h, 4, 100, -25, 60, FALSE, bgr);
        }
        vsvector::g_forceBaseline = false;
        EXPECT_TRUE(out[0] == out[1]) << bgr;
    }
}

}  // namespace lu_tfunc_engine_build_test
