/*
 * Checks the disc operations Expand and Thin, and the edge pictures EdgeMap and GradientNorm, all
 * of which change a pixel buffer in place. Expand and Thin are compared with a slow reference that
 * visits every disc pixel, with a small hand-drawn disc, and with stored digests across thread
 * counts and code paths. The edge pictures are checked on flat and two-tone input, where the
 * outcome can be told in advance. Inputs that must leave the buffer alone have a test of their
 * own.
 */
#include "engine/imaging/AnisotropicSmoothing.h"

#include "common/PinnedPictures.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace anisotropic_smoothing_test {

using torvane::CAnisotropicSmoothing;

// Repeatable noise from the byte index and seed: bits 11 to 18 of the sum become the byte, so seed
// 1 starts with 40503 >> 11 = 19. The fourth byte of a pixel is noise as well, which makes a stray
// write to it show up.
std::vector<BYTE> NoisePixels(int w, int h, unsigned seed)
{
    std::vector<BYTE> p(size_t(w) * h * 4);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = BYTE((i * 2654435761u + seed * 40503u) >> 11);
    return p;
}

// One entry for each column of the disc, from -r to r, so column dx sits at index dx + r.
// DiscReference relies on that offset.
std::vector<int> HalfWidths(int r)
{
    std::vector<int> table(2 * r + 1);
    CAnisotropicSmoothing::DiscHalfWidths(table.data(), r, r);
    return table;
}

// The disc operation by its definition, over the whole disc clipped to the image.
std::vector<BYTE> DiscReference(const std::vector<BYTE>& pixels, int w, int h, int r, int channel, bool expand)
{
    // The shape comes from the class under test, so this reference checks how the disc is applied;
    // the shape itself is pinned by the DiscHalfWidths test and the hand-drawn disc.
    const std::vector<int> heights = HalfWidths(r);
    std::vector<BYTE> values(size_t(w) * h);
    // Reads the whole picture as a single row of w * h pixels, giving one value per pixel. The
    // search below reads only these values, so results already written to out cannot spread into
    // later pixels.
    CAnisotropicSmoothing::ExtractRow(pixels.data(), w, 0, 0, w * h, values.data(), channel, 4);
    std::vector<BYTE> out = pixels;
    // Selectors outside 1 to 3 are clamped: 7 writes byte 2 and -2 writes byte 0. Only exactly 0
    // writes all three colour bytes, further down.
    const int byte = channel <= 0 ? 0 : std::min(channel, 3) - 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The neutral start for each search: any value is at least 0 for the maximum and at
            // most 255 for the minimum. The centre pixel is always inside the image, so at least
            // one value is taken.
            int best = expand ? 0 : 255;
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -heights[dx + r]; dy <= heights[dx + r]; ++dy) {
                    const int i = x + dx, j = y + dy;
                    if (i < 0 || j < 0 || i >= w || j >= h)
                        continue;
                    const int v = values[size_t(j) * w + i];
                    best = expand ? std::max(best, v) : std::min(best, v);
                }
            BYTE* p = out.data() + (size_t(y) * w + x) * 4;
            if (channel == 0)
                p[0] = p[1] = p[2] = BYTE(best);
            else
                p[byte] = BYTE(best);
        }
    return out;
}


TEST(AnisotropicSmoothing, DiscHalfWidths)
{
    // Radius 1 is thus a full 3 by 3 square, and radius 2 a 5 by 5 square without its corners, 3 +
    // 5 + 5 + 5 + 3 = 21 pixels.
    EXPECT_EQ(HalfWidths(1), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(HalfWidths(2), (std::vector<int>{1, 2, 2, 2, 1}));
}

TEST(AnisotropicSmoothing, ExpandOfOneBrightPixelDrawsTheDisc)
{
    const int w = 7, h = 6;
    std::vector<BYTE> pixels(size_t(w) * h * 4, 0);
    // The fourth byte is neither 0 nor 200, so both a write to it and its use as a source value
    // would be noticed.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 77;
    // One pixel in from the corner, so the disc is cut at the left and top. Row 3 is two below the
    // centre, where only columns 0 to 2 are reached.
    BYTE* bright = pixels.data() + (size_t(1) * w + 1) * 4;
    bright[0] = bright[1] = bright[2] = 200;
    CAnisotropicSmoothing().Expand(pixels.data(), w, h, 2, 0, 4);
    // Radius 2 around (1, 1): |dx| <= 2 and |dy| <= 2, except |dy| <= 1 at |dx| = 2.
    const char* expected[] = {
        "####...",
        "####...",
        "####...",
        "###....",
        ".......",
        ".......",
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const BYTE* p = pixels.data() + (size_t(y) * w + x) * 4;
            const BYTE want = expected[y][x] == '#' ? 200 : 0;
            EXPECT_EQ(p[0], want) << x << "," << y;
            EXPECT_EQ(p[1], want);
            EXPECT_EQ(p[2], want);
            EXPECT_EQ(p[3], 77);
        }
    // The same pixel dark on white, thinned, draws the same disc in dark.
    std::vector<BYTE> light(size_t(w) * h * 4, 255);
    BYTE* dark = light.data() + (size_t(1) * w + 1) * 4;
    dark[0] = dark[1] = dark[2] = 10;
    CAnisotropicSmoothing().Thin(light.data(), w, h, 2, 0, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(light[(size_t(y) * w + x) * 4 + 1], expected[y][x] == '#' ? 10 : 255) << x << "," << y;
}

TEST(AnisotropicSmoothing, DiscOperationsMatchTheirDefinition)
{
    struct Case {
        int w, h, radius, channel;
    };
    // Radii beyond the image, images shorter than the radius, every selector.
    const Case cases[] = {{23, 17, 1, 0}, {23, 17, 2, 1}, {23, 17, 3, 2}, {31, 9, 5, 3}, {12, 30, 4, 7},
                          {12, 30, 6, -2}, {9, 4, 7, 0}, {5, 5, 40, 0}, {1, 9, 2, 1}, {9, 1, 2, 2}};
    for (const Case& c : cases)
        for (bool expand : {true, false}) {
            // The operations work in place, so the untouched input is kept for the reference. The
            // seed changes with radius and selector.
            const std::vector<BYTE> original = NoisePixels(c.w, c.h, unsigned(c.radius * 7 + c.channel));
            std::vector<BYTE> pixels = original;
            if (expand)
                CAnisotropicSmoothing().Expand(pixels.data(), c.w, c.h, c.radius, c.channel, 4);
            else
                CAnisotropicSmoothing().Thin(pixels.data(), c.w, c.h, c.radius, c.channel, 4);
            EXPECT_EQ(pixels, DiscReference(original, c.w, c.h, c.radius, c.channel, expand))
                << (expand ? "expand " : "thin ") << c.w << "x" << c.h << " r" << c.radius << " ch" << c.channel;
        }
}

// Photo-like pictures tall enough for many bands, at one thread and at
// eight, and on the baseline path: the bytes this build was checked with.
TEST(AnisotropicSmoothing, DiscOperationsPinnedAtOneAndEightThreads)
{
    struct Case {
        int w, h, radius, channel, bytesPerPixel;
        bool expand;
        uint64_t digest;
    };
    // One digest serves all three runs of a case, so the bytes may depend neither on the number of
    // threads nor on the code path. A deliberate change of output needs new digests.
    const Case cases[] = {
        {400, 300, 2, 0, 4, true, 12914458428264796319ull},   {400, 300, 40, 0, 4, true, 16562083771837916605ull},
        {400, 300, 17, 2, 4, false, 12248386703750748005ull}, {400, 300, 40, 3, 3, false, 3289627069058683773ull},
        {331, 257, 9, 1, 3, true, 4563097952593007616ull},    {60, 500, 70, 0, 4, true, 9112141950223870613ull},
    };
    for (const Case& c : cases)
        for (int threads : {1, 8, -1}) {
            // The entry -1 stands for one thread with the baseline path forced; its sign carries
            // the flag and its size the count.
            CWorkerPool::Shared().SetThreadCount(std::abs(threads));
            vsvector::g_forceBaseline = threads < 0;
            std::vector<BYTE> pixels = PhotoLikePicture(c.w, c.h, c.bytesPerPixel);
            if (c.expand)
                CAnisotropicSmoothing().Expand(pixels.data(), c.w, c.h, c.radius, c.channel, c.bytesPerPixel);
            else
                CAnisotropicSmoothing().Thin(pixels.data(), c.w, c.h, c.radius, c.channel, c.bytesPerPixel);
            // This flag is global and would otherwise push later runs and tests onto the baseline
            // path.
            vsvector::g_forceBaseline = false;
            EXPECT_EQ(Digest(pixels), c.digest) << (c.expand ? "expand " : "thin ") << c.w << "x" << c.h << " r"
                                                << c.radius << " threads " << threads;
        }
    // The pool is shared too, so the last run's thread count must not stay behind for other tests.
    CWorkerPool::Shared().SetThreadCount(0);
}

TEST(AnisotropicSmoothing, SaturatedAreasAndChannelTwo)
{
    // Large saturated regions exercise the kept maximum; channel 2 changes only G.
    const int w = 40, h = 20;
    std::vector<BYTE> original = NoisePixels(w, h, 3);
    // In this block of 22 by 7 pixels two of three G values are 255: (8, 5) gives 13 % 3 = 1 and
    // so 255, while (10, 5) gives 0. Maximum and minimum searches therefore both meet their
    // extreme again and again.
    for (int y = 5; y < 12; ++y)
        for (int x = 8; x < 30; ++x)
            original[(size_t(y) * w + x) * 4 + 1] = (x + y) % 3 ? 255 : 0;
    for (bool expand : {true, false}) {
        std::vector<BYTE> pixels = original;
        if (expand)
            CAnisotropicSmoothing().Expand(pixels.data(), w, h, 3, 2, 4);
        else
            CAnisotropicSmoothing().Thin(pixels.data(), w, h, 3, 2, 4);
        EXPECT_EQ(pixels, DiscReference(original, w, h, 3, 2, expand));
        // The reference comparison covers these bytes already; checking them against the input as
        // well does not depend on the reference being right.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            EXPECT_EQ(pixels[i], original[i]);
            EXPECT_EQ(pixels[i + 2], original[i + 2]);
            EXPECT_EQ(pixels[i + 3], original[i + 3]);
        }
    }
}

// The refused calls share one buffer that is compared once at the end, so a failure tells that
// some call wrote to it but not which.
TEST(AnisotropicSmoothing, WhatTheDiscOperationsRefuse)
{
    const std::vector<BYTE> original = NoisePixels(8, 6, 1);
    std::vector<BYTE> pixels = original;
    CAnisotropicSmoothing s;
    s.Expand(pixels.data(), 8, 6, 0, 0, 4);
    s.Thin(pixels.data(), 8, 6, -3, 0, 4);
    s.Expand(pixels.data(), 8, 6, 2, 0, 2); // two bytes cannot give a mean of three
    s.Expand(pixels.data(), 8, 6, 2, 3, 2); // nor byte 2
    s.Expand(nullptr, 8, 6, 2, 0, 4);
    s.Thin(pixels.data(), 0, 6, 2, 0, 4);
    EXPECT_EQ(pixels, original);
    // Single-byte pixels are fine for byte 0.
    std::vector<BYTE> grey = {0, 0, 0, 9, 0, 0};
    // Selector 1 means byte 0, the only byte here. The 9 at index 3 spreads by radius 1 to indices
    // 2 to 4, and the disc's rows above and below fall outside the single line.
    s.Expand(grey.data(), 6, 1, 1, 1, 1);
    EXPECT_EQ(grey, (std::vector<BYTE>{0, 0, 9, 9, 9, 0}));
}

TEST(AnisotropicSmoothing, FlatImagesGiveBlackEdgesAndWhiteNorm)
{
    const int w = 9, h = 7;
    for (bool edges : {true, false}) {
        std::vector<BYTE> pixels(size_t(w) * h * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 90;
            pixels[i + 1] = 120;
            pixels[i + 2] = 150;
            pixels[i + 3] = 33;
        }
        if (edges)
            CAnisotropicSmoothing().EdgeMap(pixels.data(), w, h, 1.0f, 20.0f);
        else
            CAnisotropicSmoothing().GradientNorm(pixels.data(), w, h, 0.5f, 1.0f, 0.0f, 100.0f);
        // EdgeMap gives 0 only because the whole picture is flat: in the step test below, flat
        // areas beside a real edge come out as 255. GradientNorm gives light flat areas in both
        // tests.
        const BYTE want = edges ? 0 : 255;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            EXPECT_EQ(pixels[i], want);
            EXPECT_EQ(pixels[i + 1], want);
            EXPECT_EQ(pixels[i + 2], want);
            EXPECT_EQ(pixels[i + 3], 33);
        }
    }
}

TEST(AnisotropicSmoothing, EdgeMapAndGradientNormOfAStep)
{
    const int w = 20, h = 8;
    // Columns 0 to 9 become black and 10 to 19 stay white, so the edge runs between 9 and 10. The
    // fourth byte is 255 throughout.
    std::vector<BYTE> step(size_t(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            for (int b = 0; b < 3; ++b)
                step[(size_t(y) * w + x) * 4 + b] = 0;
    std::vector<BYTE> edges = step, norm = step;
    CAnisotropicSmoothing().EdgeMap(edges.data(), w, h, 0.5f, 30.0f);
    CAnisotropicSmoothing().GradientNorm(norm.data(), w, h, 0.5f, 0.5f, 0.0f, 100.0f);
    // Reads byte 0 only. The samples use row 4, away from the top and bottom borders, and columns
    // 2 and 17 lie well clear of the edge.
    auto at = [w](const std::vector<BYTE>& p, int x, int y) { return p[(size_t(y) * w + x) * 4]; };
    EXPECT_EQ(at(edges, 9, 4), 0);
    EXPECT_EQ(at(edges, 2, 4), 255);
    EXPECT_EQ(at(edges, 17, 4), 255);
    // The norm is inverted, dark at the edge and light in flat areas. Bounds rather than exact
    // values leave room for the smoothing and scaling.
    EXPECT_LT(at(norm, 10, 4), 10);
    EXPECT_GT(at(norm, 2, 4), 240);
}

}  // namespace anisotropic_smoothing_test
