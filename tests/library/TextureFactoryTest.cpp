/*
 * Checks the texture generator by drawing small pictures into memory and reading the pixels back.
 * Draw makes a fresh factory for one picture and returns its bytes in B, G, R, A order, so two
 * calls share no state. Some tests work out the expected pixels from a formula, while others
 * compare whole pictures with each other or with stored checksums. The pattern loops run from 0 to
 * 13, and numbers outside that range must draw pattern 0.
 */
#include "objects/TextureFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace texture_factory_test {

// Fills the whole buffer with the alpha value first, so a pattern that writes to a fourth byte
// shows up as a changed alpha.
std::vector<BYTE> Draw(int pattern, int first, int second, int third, int width = 32, int height = 32, BYTE alpha = 0x5A)
{
    std::vector<BYTE> pixels(size_t(width) * height * 4, alpha);
    CTextureFactory factory;
    factory.SetTarget(pixels.data(), width, height);
    factory.SetPattern(pattern);
    factory.SetParams(first, second, third);
    factory.Generate();
    return pixels;
}

// FNV-1a over the bytes in order; the unsigned product wraps modulo 2^32, which the stored
// checksums rely on.
uint32_t Fnv(const std::vector<BYTE>& bytes)
{
    uint32_t h = 2166136261u;
    for (BYTE b : bytes) h = (h ^ b) * 16777619u;
    return h;
}

// Parameters that give every pattern a busy picture: P1-P3, P4-P6, P7-P8.
constexpr int kFirst = 0x50A0C8, kSecond = 0xB4643C, kThird = 0x7896;

TEST(TextureFactory, UnpacksParametersAndClampsThePattern)
{
    CTextureFactory factory;
    // Parameters come out of each number lowest byte first: 0x030201 gives 1, 2, 3. The high bytes
    // 0xFF, 0xEE and 0xDDCC must be ignored.
    factory.SetParams(int(0xFF030201), int(0xEE060504), int(0xDDCC0807));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(factory.Param(i), i + 1);
    factory.SetPattern(-4);
    EXPECT_EQ(factory.Pattern(), 0);
    EXPECT_EQ(Draw(14, kFirst, kSecond, kThird), Draw(0, kFirst, kSecond, kThird));
    EXPECT_EQ(Draw(-1, kFirst, kSecond, kThird), Draw(0, kFirst, kSecond, kThird));
}

TEST(TextureFactory, SameInputSameImageAndAlphaKept)
{
    for (int pattern = 0; pattern < 14; ++pattern) {
        const std::vector<BYTE> a = Draw(pattern, kFirst, kSecond, kThird);
        EXPECT_EQ(a, Draw(pattern, kFirst, kSecond, kThird)) << pattern;
        for (size_t i = 3; i < a.size(); i += 4) ASSERT_EQ(a[i], 0x5A) << pattern;
    }
}

TEST(TextureFactory, SpectralPolarizationWithoutP3AndP4IsWhite)
{
    // 0x000080 sets P1 to 128 and leaves P3 at 0; 0x400000 sets P6 to 64 and leaves P4 at 0.
    const std::vector<BYTE> white = Draw(7, 0x000080, 0x400000, 0);
    for (size_t i = 0; i < white.size(); i += 4) ASSERT_EQ(white[i] + white[i + 1] + white[i + 2], 3 * 255);
    // With P3 = 0 alone only the first value, red, is fixed.
    const std::vector<BYTE> red = Draw(7, 0x004080, 0x402010, 0);
    bool varied = false;
    for (size_t i = 0; i < red.size(); i += 4) {
        ASSERT_EQ(red[i + 2], 255);
        varied |= red[i] != 255 || red[i + 1] != 255;
    }
    EXPECT_TRUE(varied);
}

TEST(TextureFactory, RainbowBeamsShowRawCornerAngles)
{
    // P1 = P2 = P3 = 128; P4, P5, P6 pick the corners 0, 1, 2; P7 = 200 keeps the angles raw.
    const std::vector<BYTE> px = Draw(2, 0x808080, 0x804000, 200, 16, 8);
    // A quarter turn gives 256, one more than a byte holds, hence the cap at 255 below; 45 degrees
    // gives 128.
    auto angle = [](int p, int q) { return (p == 0 && q == 0) ? 0 : int(std::atan2(double(p), double(q)) * 512 / 3.1415926535); };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const BYTE* p = &px[size_t(y * 16 + x) * 4];
            EXPECT_EQ(p[2], std::min(255, angle(y, x))) << x << "," << y;
            EXPECT_EQ(p[1], std::min(255, angle(8 - y, x))) << x << "," << y;
            EXPECT_EQ(p[0], std::min(255, angle(y, 16 - x))) << x << "," << y;
        }
}

TEST(TextureFactory, OnePixelTargetsDraw)
{
    for (int pattern = 0; pattern < 14; ++pattern) {
        const std::vector<BYTE> px = Draw(pattern, kFirst, kSecond, kThird, 1, 1);
        EXPECT_EQ(px[3], 0x5A);
    }
}

// Golden pictures of 32 × 32, kept as checksums of the B, G, R, A bytes: any
// change to a pattern's arithmetic shows here. Each is a busy picture.
TEST(TextureFactory, GoldenPictures)
{
    // Indexed by pattern number, so the order must follow the factory's numbering.
    const uint32_t golden[14] = {0x7C0232BA, 0xC413AE8A, 0x666B32CC, 0x6EEA756F, 0xEDE4393A, 0xF4905B41, 0x4A92610C,
                                  0xC283D05A, 0x0A072B06, 0x1DE2AEA7, 0x620B9A62, 0x278D747A, 0xD08CA2AC, 0x6C9DAB66};
    for (int pattern = 0; pattern < 14; ++pattern) {
        const std::vector<BYTE> px = Draw(pattern, kFirst, kSecond, kThird);
        std::set<uint32_t> colours;
        for (size_t i = 0; i < px.size(); i += 4) colours.insert(px[i] | px[i + 1] << 8 | px[i + 2] << 16);
        // Guards the checksum's worth: a nearly flat picture would hide most changes to the
        // arithmetic.
        EXPECT_GT(colours.size(), 20u) << "pattern " << pattern;
        EXPECT_EQ(Fnv(px), golden[pattern]) << "pattern " << pattern;
    }
}

}  // namespace texture_factory_test
