// The kit's paint-like filter against a direct reading of its rule, and the
// displacement transform's checks.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kit_effects_test {

// The filter computed pixel by pixel with a fresh window each time.
std::vector<BYTE> PaintDirectly(const std::vector<BYTE>& rgb, int w, int h, int r, int L, bool blend, bool contrast)
{
    // Works as the reference for the fast filter: intensity is each pixel's weighted grey from 0
    // to 255, and level is the bucket from 0 to L which that grey falls into.
    std::vector<int> level(static_cast<size_t>(w) * h);
    std::vector<int> intensity(level.size());
    for (size_t i = 0; i < level.size(); ++i)
        intensity[i] = (306 * rgb[i * 3] + 601 * rgb[i * 3 + 1] + 117 * rgb[i * 3 + 2]) >> 10;
    // Equalises the greys from 10 to 245 by their cumulative count and leaves the others alone.
    // With in-range greys 20, 20 and 200, j is 3, so 20 becomes 255 * 2 / 3 = 170 and 200 becomes
    // 255.
    if (contrast) {
        int j = 0;
        for (int v : intensity)
            j += v >= 10 && v <= 245;
        // Results go to a copy because the counts below must keep seeing the original greys.
        std::vector<int> equalised(intensity);
        for (size_t i = 0; i < level.size(); ++i) {
            const int v = intensity[i];
            if (v < 10 || v > 245 || j == 0)
                continue;
            int c = 0;
            for (int u : intensity)
                c += u >= 10 && u <= v;
            equalised[i] = 255 * c / j;
        }
        intensity = equalised;
    }
    // Truncates: with L = 10 a grey of 200 gives 7.84 and so level 7.
    for (size_t i = 0; i < level.size(); ++i)
        level[i] = static_cast<int>(static_cast<double>(L) / 255 * intensity[i]);
    std::vector<BYTE> out(rgb.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Intensity 255 can reach level L itself, hence L + 1 buckets.
            std::vector<long> count(L + 1), sum(3 * (L + 1));
            for (int v = std::max(0, y - r); v <= std::min(h - 1, y + r); ++v)
                for (int u = std::max(0, x - r); u <= std::min(w - 1, x + r); ++u) {
                    const size_t i = static_cast<size_t>(v) * w + u;
                    ++count[level[i]];
                    for (int k = 0; k < 3; ++k)
                        sum[level[i] * 3 + k] += rgb[i * 3 + k];
                }
            // The comparison is strict, so a tie stays with the lower level. The second level is
            // the leader that best replaced, not the runner-up by count: counts 3, 5, 4 give best
            // 1 and second 0. If the first occupied level is never beaten, second stays -1 and no
            // blending happens.
            int best = -1, second = -1;
            long bestCount = 0;
            for (int l = 0; l <= L; ++l)
                if (count[l] > bestCount) {
                    second = best;
                    best = l;
                    bestCount = count[l];
                }
            BYTE* o = &out[(static_cast<size_t>(y) * w + x) * 3];
            for (int k = 0; k < 3; ++k) {
                // The window contains at least the pixel itself, so best is set and its count is
                // not zero.
                const long m1 = sum[best * 3 + k] / count[best];
                if (!blend || second < 0) {
                    o[k] = static_cast<BYTE>(m1);
                } else {
                    const long m2 = sum[second * 3 + k] / count[second];
                    // The weight is below 1 because best has strictly more pixels. Counts 3 and 5
                    // give 0.6, so means of 100 and 200 blend to 100 * 0.6 + 200 * 0.4 = 140.
                    const double e = static_cast<double>(count[second]) / count[best];
                    o[k] = static_cast<BYTE>(static_cast<int>(m2 * e + m1 * (1 - e)));
                }
            }
        }
    return out;
}


TEST(KitPaintFilter, MatchesItsRuleWithAnyWindowLevelsAndSwitches)
{
    const int w = 23, h = 17;
    std::vector<BYTE> rgb(static_cast<size_t>(w) * h * 3);
    unsigned x = 7;
    // A fixed linear congruential sequence gives the same picture on each run; unsigned overflow
    // wraps by definition.
    for (BYTE& b : rgb) {
        x = x * 1103515245u + 12345u;
        b = static_cast<BYTE>((x >> 16) & 255);
    }
    // Radius 30 is larger than both sides of the picture, so there each window is the whole image.
    const struct {
        int r, L;
        bool blend, contrast;
    } cases[] = {{1, 10, false, false}, {2, 42, true, true}, {5, 128, true, false}, {30, 10, false, true}};
    for (const auto& c : cases) {
        std::vector<BYTE> out(rgb.size());
        ASSERT_TRUE(_is6_PaintFilter(rgb.data(), w, h, w * 3, out.data(), w * 3, c.r, c.L, c.blend, c.contrast));
        EXPECT_EQ(out, PaintDirectly(rgb, w, h, c.r, c.L, c.blend, c.contrast)) << c.r << " " << c.L;
    }
    std::vector<BYTE> out(rgb.size());
    // A stride of 46 bytes cannot hold 23 pixels of 3 bytes, which need 69.
    EXPECT_FALSE(_is6_PaintFilter(rgb.data(), w, h, w * 2, out.data(), w * 3, 1, 10, 0, 0));
    EXPECT_EQ(_is6_GetLastError(), static_cast<UINT>(IS_ERR_BADPARAM));
}

TEST(KitDisplace, RefusesBadBuffersAndKeepsPixelsWhoseNeighboursAreAllOutside)
{
    std::vector<BYTE> src(4 * 4 * 4, 100), dst(src), map(16, 0);
    // The map is 4 wide but its stride is given as 3; the next call asks for 5 bytes a pixel.
    EXPECT_FALSE(_is6_DisplaceImage(src.data(), 4, 4, 4, 16, dst.data(), 16, map.data(), 4, 4, 3, 1.0));
    EXPECT_FALSE(_is6_DisplaceImage(src.data(), 4, 4, 5, 16, dst.data(), 16, map.data(), 4, 4, 4, 1.0));
    // A map with one bright pixel moves its neighbours far out of the picture.
    map[5] = 255;
    // One byte differs from the uniform 100, so a pixel moved into or out of the corner would
    // show.
    src[0] = 7;
    dst = src;
    ASSERT_TRUE(_is6_DisplaceImage(src.data(), 4, 4, 4, 16, dst.data(), 16, map.data(), 4, 4, 4, 100.0));
    EXPECT_EQ(dst, src);
}

}  // namespace kit_effects_test
