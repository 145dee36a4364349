/*
 * Checks a filter that grows or shrinks the alpha of a picture by a disc, taking the largest or
 * smallest alpha under it. A slow version written straight from the definition serves as the
 * measure for noise pictures, while small drawn shapes and fixed profiles pin the disc itself. The
 * last test covers borders, radii far beyond the picture and input that must be left alone.
 */
#include "objects/AlphaProcess.h"

#include "common/NoiseBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace alpha_process_test {

// The disc filter by its definition, pixel by pixel.
std::vector<BYTE> Reference(const std::vector<BYTE>& pixels, int width, int height, int r, int bpp, bool spread)
{
    const std::vector<int> half = CAlphaProcess::MakeDiscProfile(r, r);
    // Alpha at a point that may lie outside. Spread sees 0 there. Shrink sees 255 beside the
    // picture, but above and below it repeats the nearest row, so a transparent top row also
    // counts from outside.
    auto alpha = [&](int x, int y) -> int {
        if (x < 0 || x >= width) return spread ? 0 : 255;
        if (y < 0 || y >= height) {
            if (spread) return 0;
            y = std::clamp(y, 0, height - 1);
        }
        return pixels[(size_t(y) * width + x) * bpp + 3];
    };
    std::vector<BYTE> out = pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Starts at the value that cannot win, 0 for a maximum and 255 for a minimum.
            int best = spread ? 0 : 255;
            for (int d = -r; d <= r; ++d)
                for (int k = -half[d + r]; k <= half[d + r]; ++k)
                    best = spread ? std::max(best, alpha(x + d, y + k)) : std::min(best, alpha(x + d, y + k));
            // Written to a copy, so that pixels already done do not feed into their neighbours.
            out[(size_t(y) * width + x) * bpp + 3] = BYTE(best);
        }
    return out;
}

TEST(CAlphaProcess, DiscProfiles)
{
    const std::vector<std::vector<int>> expected = {
        {1, 1, 1},
        {1, 2, 2, 2, 1},
        {2, 3, 3, 3, 3, 3, 2},
        {2, 3, 4, 4, 4, 4, 4, 3, 2},
        {2, 4, 4, 5, 5, 5, 5, 5, 4, 4, 2},
    };
    // Entry d + r is how far the disc reaches up and down in the column d from its centre; radius
    // 1 gives {1, 1, 1}, a full 3 x 3 square.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(CAlphaProcess::MakeDiscProfile(r, r), expected[r - 1]) << r;
    // The first radius sets the number of columns, 2 * 2 + 1 = 5, and the second the height,
    // giving an ellipse.
    EXPECT_EQ(CAlphaProcess::MakeDiscProfile(2, 4), (std::vector<int>{3, 4, 4, 4, 3}));
    EXPECT_EQ(CAlphaProcess::MakeDiscProfile(0, 3), std::vector<int>{0});
}

TEST(CAlphaProcess, SmallRadiiShapes)
{
    // One opaque pixel in the middle of 7 x 7 grows to the disc.
    auto grow = [](int r) {
        std::vector<BYTE> p(7 * 7 * 4, 0);
        p[(3 * 7 + 3) * 4 + 3] = 255;
        CAlphaProcess().Spread(p.data(), 7, 7, r, 4);
        std::string s;
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) s += p[(y * 7 + x) * 4 + 3] ? '#' : '.';
            s += '\n';
        }
        return s;
    };
    EXPECT_EQ(grow(1), ".......\n"
                       ".......\n"
                       "..###..\n"
                       "..###..\n"
                       "..###..\n"
                       ".......\n"
                       ".......\n");
    // From the profile {1, 2, 2, 2, 1}: only the middle three columns reach two rows away, which
    // cuts the corners.
    EXPECT_EQ(grow(2), ".......\n"
                       "..###..\n"
                       ".#####.\n"
                       ".#####.\n"
                       ".#####.\n"
                       "..###..\n"
                       ".......\n");
    EXPECT_EQ(grow(0), grow(-3));
    const std::string unchanged = grow(0);
    EXPECT_EQ(std::count(unchanged.begin(), unchanged.end(), '#'), 1);
}

TEST(CAlphaProcess, MatchesTheDefinitionAtEveryEdge)
{
    struct Case {
        // The cases include radii as large as the picture or larger, pictures one pixel wide or
        // high, and pixels of five bytes.
        int width, height, r, bpp;
    } cases[] = {{13, 9, 1, 4}, {13, 9, 2, 4}, {17, 11, 3, 4}, {12, 16, 5, 5}, {9, 7, 7, 4},
                 {5, 3, 9, 4},  {1, 6, 2, 4},  {6, 1, 2, 4},   {31, 23, 6, 4}};
    uint32_t seed = 1;
    for (const Case& c : cases) {
        for (bool spread : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " r" << c.r
                                            << (spread ? " spread" : " shrink"));
            std::vector<BYTE> p = NoiseBytes(size_t(c.width) * c.height * c.bpp, seed++);
            // Sparse opaque and transparent spots make the extremes matter.
            for (size_t i = 3; i < p.size(); i += size_t(c.bpp))
                p[i] = p[i] < 200 ? BYTE(p[i] / 8) : BYTE(255 - p[i] % 8);
            const std::vector<BYTE> expected = Reference(p, c.width, c.height, c.r, c.bpp, spread);
            CAlphaProcess process;
            if (spread)
                process.Spread(p.data(), c.width, c.height, c.r, c.bpp);
            else
                process.Shrink(p.data(), c.width, c.height, c.r, c.bpp);
            // Compares whole buffers, so a changed colour byte fails too.
            EXPECT_EQ(p, expected);
        }
    }
}

TEST(CAlphaProcess, EdgesAndHugeRadii)
{
    // Shrink keeps an opaque picture opaque; Spread leaves a transparent one transparent.
    std::vector<BYTE> opaque(8 * 6 * 4, 255);
    CAlphaProcess().Shrink(opaque.data(), 8, 6, 3, 4);
    EXPECT_EQ(std::count(opaque.begin(), opaque.end(), 255), 8 * 6 * 4);

    std::vector<BYTE> p = NoiseBytes(9 * 5 * 4, 77);
    std::vector<BYTE> alphas;
    for (size_t i = 3; i < p.size(); i += 4) alphas.push_back(p[i]);
    const BYTE top = *std::max_element(alphas.begin(), alphas.end());
    const BYTE bottom = *std::min_element(alphas.begin(), alphas.end());
    std::vector<BYTE> q = p;
    // The disc covers the whole picture from any pixel, so each alpha becomes the overall extreme.
    CAlphaProcess().Spread(p.data(), 9, 5, 1 << 30, 4);
    CAlphaProcess().Shrink(q.data(), 9, 5, 1 << 30, 4);
    for (size_t i = 3; i < p.size(); i += 4) {
        EXPECT_EQ(p[i], top);
        EXPECT_EQ(q[i], bottom);
    }
    CAlphaProcess().Spread(nullptr, 9, 5, 2, 4);
    // Three bytes per pixel leave no room for alpha at offset 3; the call must not change p[3].
    CAlphaProcess().Spread(p.data(), 9, 5, 2, 3);
    EXPECT_EQ(p[3], top);
}

}  // namespace alpha_process_test
