// The oil-painting filter: the most frequent value of each channel in the
// 9 x 9 window, the lowest on a tie, alpha kept, and the same bytes as scanning
// every window afresh whatever the number of threads.

#include "raster/OilPaint.h"

#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace oil_paint_test {

// Every window scanned afresh, the lowest value winning a tie.
std::vector<BYTE> PlainScan(const std::vector<BYTE>& in, int width, int height)
{
    std::vector<BYTE> out = in;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                int bins[256] = {};
                for (int yy = std::max(0, y - 4); yy <= std::min(height - 1, y + 4); ++yy)
                    for (int xx = std::max(0, x - 4); xx <= std::min(width - 1, x + 4); ++xx)
                        ++bins[in[(size_t(yy) * width + xx) * 4 + c]];
                int best = 0;
                for (int v = 1; v < 256; ++v)
                    if (bins[v] > bins[best])
                        best = v;
                out[(size_t(y) * width + x) * 4 + c] = BYTE(best);
            }
    return out;
}

std::vector<BYTE> Speckled(int width, int height, unsigned seed, int levels)
{
    std::vector<BYTE> p(size_t(width) * height * 4);
    for (BYTE& b : p) {
        seed = seed * 1103515245u + 12345u;
        b = BYTE((seed >> 16) % levels * (256 / levels));
    }
    return p;
}

TEST(OilPaint, UniformPicturesStayAndAlphaIsKept)
{
    std::vector<BYTE> p(size_t(13) * 11 * 4);
    for (size_t i = 0; i < p.size(); i += 4) {
        p[i] = 10, p[i + 1] = 20, p[i + 2] = 30;
        p[i + 3] = BYTE(i / 4);
    }
    const std::vector<BYTE> before = p;
    OilPaintBGRA(p.data(), 13, 11);
    EXPECT_EQ(p, before);
}

TEST(OilPaint, ATieGivesTheLowerValueAndTheBorderCountsOnlyInsidePixels)
{
    // Two columns of 2 x 2: each window holds two of 200 and two of 100.
    std::vector<BYTE> tie = {200, 200, 200, 0, 100, 100, 100, 0, 200, 200, 200, 0, 100, 100, 100, 0};
    OilPaintBGRA(tie.data(), 2, 2);
    for (size_t i = 0; i < tie.size(); i += 4)
        EXPECT_EQ(tie[i], 100) << i;

    // A 20 x 1 row of 0 with the last six pixels 50: pixel 0's window reaches
    // x 0..4 (all 0), pixel 19's x 15..19 (all 50), pixel 14's x 10..18
    // (four 0, five 50), pixel 13's x 9..17 (five 0, four 50).
    std::vector<BYTE> row(20 * 4, 0);
    for (int x = 14; x < 20; ++x)
        row[size_t(x) * 4 + 1] = 50;
    OilPaintBGRA(row.data(), 20, 1);
    EXPECT_EQ(row[0 * 4 + 1], 0);
    EXPECT_EQ(row[13 * 4 + 1], 0);
    EXPECT_EQ(row[14 * 4 + 1], 50);
    EXPECT_EQ(row[19 * 4 + 1], 50);
}

TEST(OilPaint, BandsOnThePoolGiveThePlainScansBytes)
{
    struct Case {
        int width, height, levels;
    };
    CWorkerPool pool(4);
    for (Case c : {Case{1, 1, 4}, Case{3, 17, 3}, Case{37, 23, 5}, Case{64, 70, 256}, Case{9, 9, 2}}) {
        const std::vector<BYTE> in = Speckled(c.width, c.height, unsigned(c.width * 31 + c.height), c.levels);
        std::vector<BYTE> pooled = in;
        std::vector<BYTE> single = in;
        OilPaintBGRA(pooled.data(), c.width, c.height, &pool);
        CWorkerPool one(1);
        OilPaintBGRA(single.data(), c.width, c.height, &one);
        const std::vector<BYTE> expected = PlainScan(in, c.width, c.height);
        EXPECT_EQ(pooled, expected) << c.width << "x" << c.height;
        EXPECT_EQ(single, expected) << c.width << "x" << c.height;
    }
}

}  // namespace oil_paint_test
