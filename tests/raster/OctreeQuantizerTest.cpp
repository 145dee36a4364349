/*
 * Checks the quantizer that reduces a BGRA picture in place to at most N colours and fills a
 * palette of N entries. Small pictures with hand-computed results fix the merging, the order of
 * the palette and the filler of unused entries. A noisy picture checks the general promises, and
 * digests of generated pictures catch a change in any byte. Since the pixels are overwritten,
 * tests that need the source again keep a copy. Alpha stays with each pixel, while palette entries
 * carry 0 there, so colours are compared with that byte set apart.
 */
#include "raster/OctreeQuantizer.h"

#include "common/PinnedPictures.h"
#include "platform/framework/WorkerPool.h"
#include "platform/framework/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <vector>

namespace octree_quantizer_test {

using Bgra = std::array<BYTE, 4>;

// Flattens the colours into the packed byte row the quantizer takes, four bytes per pixel with
// alpha last.
std::vector<BYTE> Pixels(const std::vector<Bgra>& colors)
{
    std::vector<BYTE> pixels;
    for (const Bgra& c : colors)
        pixels.insert(pixels.end(), c.begin(), c.end());
    return pixels;
}

Bgra BgraAt(const std::vector<BYTE>& pixels, size_t i)
{
    return {pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2], pixels[i * 4 + 3]};
}


TEST(OctreeQuantizer, MergesTheCheapestLeavesIntoTruncatedMeans)
{
    std::vector<BYTE> pixels = Pixels({{10, 20, 30, 1}, {11, 20, 30, 2}, {0, 0, 0, 3}, {200, 200, 200, 4}});
    // The filler makes an entry, or a fourth byte, that was left unwritten show up in the
    // comparison.
    std::vector<BYTE> palette(2 * 4, 0xEE);
    OctreeQuantize(pixels.data(), 2, 2, 2, palette.data());

    // The first three colours become one: (10 + 11 + 0) / 3 = 7, (20 + 20 + 0) / 3 = 13 after
    // truncation, and (30 + 30 + 0) / 3 = 20. The darker entry comes first.
    EXPECT_EQ(palette, (std::vector<BYTE>{7, 13, 20, 0, 200, 200, 200, 0}));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(BgraAt(pixels, i), (Bgra{7, 13, 20, BYTE(i + 1)})) << i;
    EXPECT_EQ(BgraAt(pixels, 3), (Bgra{200, 200, 200, 4}));
}

struct OctreeCase {
    const char* name;
    std::vector<Bgra> image; // one row
    // Also the number of entries the palette buffer must hold, even when fewer colours come out.
    int maxColors;
    std::vector<Bgra> palette; // the colours produced, in order
    // The pixels afterwards, with the alpha each had in the image.
    std::vector<Bgra> result;
};

TEST(OctreeQuantizer, PaletteAndMappingOfSmallImages)
{
    const Bgra grey{90, 90, 90, 7};
    const OctreeCase cases[] = {
        {"one colour, whatever N", {grey, grey, grey}, 5, {{90, 90, 90, 0}}, {grey, grey, grey}},
        {"no more colours than N stay as they are, sorted by sum",
         {{255, 0, 0, 1}, {0, 0, 9, 2}, {1, 1, 1, 3}},
         3,
         {{1, 1, 1, 0}, {0, 0, 9, 0}, {255, 0, 0, 0}},
         {{255, 0, 0, 1}, {0, 0, 9, 2}, {1, 1, 1, 3}}},
        // Three leaves of equal cost go in one pass: the mean of all is left.
        {"equal costs fall together",
         {{0, 0, 0, 1}, {0, 0, 255, 2}, {0, 255, 0, 3}},
         2,
         {{0, 85, 85, 0}},
         {{0, 85, 85, 1}, {0, 85, 85, 2}, {0, 85, 85, 3}}},
    };
    for (const OctreeCase& c : cases) {
        std::vector<BYTE> pixels = Pixels(c.image);
        std::vector<BYTE> palette(size_t(c.maxColors) * 4, 0xEE);
        OctreeQuantize(pixels.data(), int(c.image.size()), 1, c.maxColors, palette.data());
        // Only the entries listed are compared, as a case may produce fewer than maxColors: the
        // first one yields a single entry out of 5.
        for (size_t i = 0; i < c.palette.size(); ++i)
            EXPECT_EQ(BgraAt(palette, i), c.palette[i]) << c.name << " entry " << i;
        for (size_t i = 0; i < c.result.size(); ++i)
            EXPECT_EQ(BgraAt(pixels, i), c.result[i]) << c.name << " pixel " << i;
    }
}

TEST(OctreeQuantizer, EntriesNotProducedHoldAGreyNoPixelHas)
{
    // Black is taken, so the unused entries become the next grey.
    std::vector<BYTE> pixels = Pixels({{0, 0, 0, 0}, {0, 0, 0, 0}, {50, 60, 70, 0}});
    std::vector<BYTE> palette(4 * 4, 0xEE);
    OctreeQuantize(pixels.data(), 3, 1, 4, palette.data());
    // Entries 0 and 1 hold the two colours of the picture, which leaves 2 and 3 to be filled.
    EXPECT_EQ(BgraAt(palette, 2), (Bgra{1, 1, 1, 0}));
    EXPECT_EQ(BgraAt(palette, 3), (Bgra{1, 1, 1, 0}));
}

TEST(OctreeQuantizer, ANoisyImageEndsWithAtMostNColoursAllInThePalette)
{
    const int width = 61, height = 47, maxColors = 16;
    std::vector<BYTE> pixels(size_t(width) * height * 4);
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    VsSrand(5);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = BYTE(VsRand() & 0xFF);
    std::vector<BYTE> before = pixels;
    std::vector<BYTE> palette(maxColors * 4);
    OctreeQuantize(pixels.data(), width, height, maxColors, palette.data());

    std::set<Bgra> entries;
    for (int i = 0; i < maxColors; ++i)
        entries.insert(BgraAt(palette, i));
    std::set<Bgra> used;
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        Bgra p = BgraAt(pixels, i);
        ASSERT_EQ(p[3], before[i * 4 + 3]);
        // Alpha is replaced by 0 to match the palette's entries; otherwise one colour with two
        // alphas would count as two and be missing from the palette.
        used.insert({p[0], p[1], p[2], 0});
    }
    EXPECT_LE(used.size(), size_t(maxColors));
    // Without this, a quantizer that merged the whole picture into one colour would pass.
    EXPECT_GT(used.size(), size_t(1));
    for (const Bgra& c : used)
        EXPECT_EQ(entries.count(c), 1u);
}

TEST(OctreeQuantizer, NothingHappensBelowOneColourOrForAnEmptyImage)
{
    std::vector<BYTE> pixels = Pixels({{1, 2, 3, 4}, {5, 6, 7, 8}});
    std::vector<BYTE> before = pixels;
    // The palette pointer is null in both calls, so the early return has to come before any write
    // to the palette, filler included.
    OctreeQuantize(pixels.data(), 2, 1, 0, nullptr);
    OctreeQuantize(pixels.data(), 0, 1, 4, nullptr);
    EXPECT_EQ(pixels, before);
}

// Palettes and pixels as first built, so that faster trees and searches
// change nothing.
TEST(OctreeQuantizer, PalettesAndPixelsOfPinnedPicturesStayTheSame)
{
    // A picture, its number of colours and the digests expected of the two outputs. The counts run
    // from 256 down to 3, so both light and heavy merging are pinned.
    struct Case {
        bool photo;
        int colors;
        uint64_t pixels, palette;
    } cases[] = {
        {true, 256, 0xb612c17d71ade76eull, 0x25209259e4a9033bull},
        {true, 64, 0x9cccd3cccdd884c0ull, 0xeeaa24f6221b7af3ull},
        {true, 7, 0x205a60c2c9ad40f8ull, 0xcab4a114ca65f43cull},
        {false, 16, 0x432509414c1a2f81ull, 0x24609bdfb73604beull},
        {false, 3, 0x76b08389dabf6883ull, 0x6858969a30f662acull},
    };
    const int w = 200, h = 150;
    for (const Case& c : cases) {
        std::vector<BYTE> pixels = c.photo ? PhotoLikePicture(w, h, 4) : ScreenLikePicture(w, h, 4);
        // The whole buffer is digested, so the order of the entries and the filler of unused ones
        // are pinned along with the colours.
        std::vector<BYTE> palette(size_t(c.colors) * 4);
        OctreeQuantize(pixels.data(), w, h, c.colors, palette.data());
        EXPECT_EQ(Digest(pixels), c.pixels) << c.photo << " " << c.colors;
        EXPECT_EQ(Digest(palette), c.palette) << c.photo << " " << c.colors;
    }
}

// Large pictures are mapped on the pool: the same bytes at any thread count.
TEST(OctreeQuantizer, LargePicturesComeOutTheSameOnOneThreadAndOnEight)
{
    const int w = 1024, h = 1024;
    const std::vector<BYTE> original = ScreenLikePicture(w, h, 4);
    std::vector<BYTE> results[2];
    std::vector<BYTE> palettes[2];
    const int threads[2] = {1, 8};
    for (int i = 0; i < 2; ++i) {
        // The count is set on the process-wide pool because OctreeQuantize takes no pool of its
        // own.
        CWorkerPool::Shared().SetThreadCount(threads[i]);
        // Each run needs a fresh copy: the first call has already overwritten its pixels with
        // palette colours.
        results[i] = original;
        palettes[i].resize(24 * 4);
        OctreeQuantize(results[i].data(), w, h, 24, palettes[i].data());
    }
    // The shared pool outlives this test, so the forced count of eight is taken back before the
    // checks.
    CWorkerPool::Shared().SetThreadCount(0);
    EXPECT_TRUE(results[0] == results[1]);
    EXPECT_EQ(palettes[0], palettes[1]);
    // Two runs that both did nothing would also agree; this makes sure the picture was really
    // changed.
    EXPECT_NE(results[0], original);
}

// Pictures past a megapixel count their colours in a table and map through
// it: pinned as the sorting build made them.
TEST(OctreeQuantizer, LargePinnedPicturesStayTheSame)
{
    struct Case {
        int colors;
        uint64_t pixels, palette;
    } cases[] = {
        {256, 0x54326e5e7b5b95f4ull, 0xdefedb386c2e9f0dull},
        {7, 0xccfce2072031c93cull, 0x39e667ae3e81f395ull},
    };
    // 1024 x 1024 is 1,048,576 pixels, enough to take the path for large pictures, which the 200 x
    // 150 ones above do not reach.
    const int w = 1024, h = 1024;
    const std::vector<BYTE> original = PhotoLikePicture(w, h, 4, 11);
    for (const Case& c : cases) {
        // The source is generated once and copied for each case, since quantizing to 256 colours
        // first would change what the run with 7 sees.
        std::vector<BYTE> pixels = original;
        std::vector<BYTE> palette(size_t(c.colors) * 4);
        OctreeQuantize(pixels.data(), w, h, c.colors, palette.data());
        EXPECT_EQ(Digest(pixels), c.pixels) << c.colors;
        EXPECT_EQ(Digest(palette), c.palette) << c.colors;
    }
}

}  // namespace octree_quantizer_test
