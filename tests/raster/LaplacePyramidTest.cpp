/*
 * Checks the Laplace pyramid and the 16-bit, three-channel image its levels are kept in. Most
 * tests build a pyramid from bytes, look at or alter its levels, then collapse it and write bytes
 * back, so that a lossless round trip, the level sizes and the limiting of output are all seen
 * from outside. Reduce and Expand are also run directly on small images whose weights can be
 * worked out by hand. One pyramid is often built several times in a test, which relies on each
 * build replacing the last.
 */
#include "raster/LaplacePyramid.h"

#include "common/NoiseBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace laplace_pyramid_test {

struct Size {
    int width, height;
};

TEST(LaplacePyramid, CollapseGivesBackTheColourBytesExactly)
{
    // The sizes cover odd sides and ones too small to halve. From 17 x 9 the levels can be 9 x 5,
    // 5 x 3 and 3 x 2; one more would be 2 x 1, which the checks on the sides below rule out.
    const Size sizes[] = {{1, 1}, {2, 100}, {3, 3}, {17, 9}, {64, 33}, {101, 77}};
    for (const Size& s : sizes) {
        const std::vector<BYTE> bgra = NoiseBytes(size_t(s.width) * s.height * 4, s.width * 31 + s.height);
        CLaplacePyramid pyramid;
        pyramid.BuildFromBGRA(bgra.data(), s.width, s.height, 10);
        ASSERT_GE(pyramid.GetLevelCount(), 1);
        for (int level = 1; level < pyramid.GetLevelCount(); ++level) {
            const SIZE above = pyramid.GetLevelSize(level - 1), here = pyramid.GetLevelSize(level);
            EXPECT_EQ(here.cx, (above.cx + 1) / 2);
            EXPECT_EQ(here.cy, (above.cy + 1) / 2);
            EXPECT_GE(here.cx, 2);
            EXPECT_GE(here.cy, 2);
        }
        pyramid.Collapse();
        // The filler shows which bytes ToBGRA writes: the fourth of each pixel must still be 0xA5
        // afterwards.
        std::vector<BYTE> out(bgra.size(), 0xA5);
        pyramid.ToBGRA(out.data(), s.width, s.height);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], i % 4 == 3 ? 0xA5 : bgra[i]) << s.width << "x" << s.height << " byte " << i;

        const std::vector<BYTE> rgb = NoiseBytes(size_t(s.width) * s.height * 3, s.height);
        // The same object is built again after a collapse, so nothing of the BGRA picture may leak
        // into this result.
        pyramid.BuildFromRGB(rgb.data(), s.width, s.height, 8, 0);
        pyramid.Collapse();
        std::vector<BYTE> back(rgb.size());
        pyramid.ToRGB(back.data(), s.width, s.height);
        EXPECT_EQ(back, rgb) << s.width << "x" << s.height;
    }
}

TEST(LaplacePyramid, LevelCountsAndAccessors)
{
    // 200 pixels are enough for the largest build here, 2 x 100.
    const std::vector<BYTE> pixels(200 * 4, 50);
    CLaplacePyramid pyramid;
    EXPECT_EQ(pyramid.GetLevelCount(), 0);
    EXPECT_EQ(pyramid.GetLevelData(0), nullptr);

    pyramid.BuildFromBGRA(pixels.data(), 3, 3, 2);
    ASSERT_EQ(pyramid.GetLevelCount(), 2);
    EXPECT_EQ(pyramid.GetLevelSize(1).cx, 2);
    EXPECT_EQ(pyramid.GetLevelSize(1).cy, 2);
    // An index outside the levels, on either side, gives a null pointer or a zero size, so callers
    // can probe without knowing the count.
    EXPECT_EQ(pyramid.GetLevelData(2), nullptr);
    EXPECT_EQ(pyramid.GetLevelData(-1), nullptr);
    EXPECT_EQ(pyramid.GetLevelSize(2).cx, 0);
    // A flat image has no detail; the coarsest level keeps the value.
    EXPECT_EQ(pyramid.GetLevelData(0)[4], 0);
    EXPECT_EQ(pyramid.GetLevelData(1)[0], 50);

    // Ten levels are allowed, but halving a width of 2 would give 1, so only the full-size level
    // is made.
    pyramid.BuildFromBGRA(pixels.data(), 2, 100, 10);
    EXPECT_EQ(pyramid.GetLevelCount(), 1);
    EXPECT_EQ(pyramid.GetWidth(), 2);
    EXPECT_EQ(pyramid.GetHeight(), 100);

    // A null source also drops the pyramid built before, rather than leaving its levels readable.
    pyramid.BuildFromBGRA(nullptr, 2, 2, 3);
    EXPECT_EQ(pyramid.GetLevelCount(), 0);
    EXPECT_EQ(pyramid.GetWidth(), 0);
}

TEST(LaplacePyramid, ReduceAndExpandWeights)
{
    CLaplacePyramid pyramid;
    CIntImage fine, coarse;
    ASSERT_EQ(fine.Create(4, 4), 1);
    std::fill(fine.GetData(), fine.GetData() + 4 * 4 * 3, int16_t(0));
    // 256 is the sum of the kernel's weights, so the reduced value reads directly as the weight
    // this pixel got.
    fine.GetData()[0] = 256; // channel 0 of pixel (0, 0)
    EXPECT_EQ(pyramid.Reduce(fine, coarse), 1);
    ASSERT_EQ(coarse.GetWidth(), 2);
    // The repeated border weighs the corner with (1 + 4 + 6)^2 = 121 of 256.
    EXPECT_EQ(coarse.GetData()[0], 121);
    EXPECT_EQ(coarse.GetData()[1], 0);

    CIntImage narrow;
    narrow.Create(1, 4);
    // An image one pixel wide is refused. The lines below go on writing to coarse, so it must
    // still be the 2 x 2 image of the first call.
    EXPECT_EQ(pyramid.Reduce(narrow, coarse), 0);

    // Coarse a = (0, 0), b = (1, 0), c = (0, 1), d = (1, 1).
    const int16_t a = 100, b = 50, c = 30, d = 7;
    const int16_t corners[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) coarse.GetData()[i * 3 + 1] = corners[i];
    pyramid.Expand(coarse, fine, 1, CLaplacePyramid::ExpandReplace);
    // With these values (3600 + 300 + 180 + 7) / 49 = 4087 / 49, which truncates to 83. The
    // weights are products of 6/7 and 1/7 along each axis.
    EXPECT_EQ(fine.GetData()[1], (36 * a + 6 * b + 6 * c + d) / 49);
    EXPECT_EQ(fine.GetData()[0], 256); // other channels stay
    pyramid.Expand(coarse, fine, 1, CLaplacePyramid::ExpandAdd);
    // Adding gives 83 + 83 = 166, and the subtraction that follows must return to exactly 83, the
    // property a lossless collapse rests on.
    EXPECT_EQ(fine.GetData()[1], 2 * ((36 * a + 6 * b + 6 * c + d) / 49));
    pyramid.Expand(coarse, fine, 1, CLaplacePyramid::ExpandSubtract);
    EXPECT_EQ(fine.GetData()[1], (36 * a + 6 * b + 6 * c + d) / 49);
    // A coarse level that is not the fine one halved is refused.
    CIntImage wrong;
    wrong.Create(3, 3);
    pyramid.Expand(wrong, fine, 1, CLaplacePyramid::ExpandReplace);
    EXPECT_EQ(fine.GetData()[1], (36 * a + 6 * b + 6 * c + d) / 49);
}

TEST(LaplacePyramid, DetailIsSignedAndOutputLimited)
{
    std::vector<BYTE> pixels(4 * 4 * 4, 100);
    CLaplacePyramid pyramid;
    pyramid.BuildFromBGRA(pixels.data(), 4, 4, 3);
    // The flat picture has zero detail here, so these values alone move the result: 100 - 300 =
    // -200 is cut to 0 and 100 + 400 = 500 to 255. They must be set before Collapse, which adds
    // the detail in.
    pyramid.GetLevelData(0)[0] = -300;
    pyramid.GetLevelData(0)[1] = 400;
    pyramid.Collapse();
    pyramid.ToBGRA(pixels.data(), 4, 4);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[2], 100);
    // Another size writes nothing.
    std::vector<BYTE> other(5 * 4 * 4, 7);
    pyramid.ToBGRA(other.data(), 5, 4);
    EXPECT_EQ(other[0], 7);
}

TEST(LaplacePyramid, LuminancePlanesPerLevel)
{
    // Every row of a 4 x 4 image: red, red, green, blue.
    const BYTE row[] = {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    std::vector<BYTE> rgb;
    for (int y = 0; y < 4; ++y) rgb.insert(rgb.end(), std::begin(row), std::end(row));
    CLaplacePyramid pyramid;
    pyramid.BuildFromRGB(rgb.data(), 4, 4, 3, 1);
    // Three levels are allowed, but 2 x 2 would halve to 1 x 1, so two remain.
    ASSERT_EQ(pyramid.GetLevelCount(), 2);
    ASSERT_NE(pyramid.GetPlane(1), nullptr);
    EXPECT_EQ(pyramid.GetPlane(2), nullptr);
    const BYTE* luma = pyramid.GetPlane(0);
    EXPECT_EQ(luma[0], 54);  // 255 x 0.21268
    EXPECT_EQ(luma[2], 182); // 255 x 0.7151
    EXPECT_EQ(luma[3], 18);  // 255 x 0.07217

    // Building with 0 as the last argument makes no planes and also drops those of the build
    // before.
    pyramid.BuildFromRGB(rgb.data(), 4, 2, 3, 0);
    EXPECT_EQ(pyramid.GetPlane(0), nullptr);
}

TEST(IntImage, MappingOrHeapStore)
{
    CIntImage heap;
    EXPECT_EQ(heap.Create(0, 5), 0);
    EXPECT_EQ(heap.GetData(), nullptr);
    ASSERT_EQ(heap.Create(3, 2), 1);
    EXPECT_FALSE(heap.IsMapped());

    CIntImage mapped;
    // The choice of store has to be made before Create, which allocates by it.
    mapped.m_useMapping = 1;
    ASSERT_EQ(mapped.Create(3, 2), 1);
    EXPECT_TRUE(mapped.IsMapped());
    // Index 17 is the last of the 3 x 2 x 3 values; a fresh mapping reads as zero up to its end.
    EXPECT_EQ(mapped.GetData()[17], 0);
    const std::vector<BYTE> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    mapped.LoadRGB(rgb.data(), 3, 2);
    std::vector<BYTE> back(18);
    mapped.StoreRGB(back.data(), 3, 2);
    EXPECT_EQ(back, rgb);
    mapped.Free();
    EXPECT_EQ(mapped.GetWidth(), 0);
    EXPECT_FALSE(mapped.IsMapped());
}

}  // namespace laplace_pyramid_test
