#include "platform/imaging/NearestColor.h"

#include "platform/framework/WorkerPool.h"

#include "common/NoiseBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace nearest_color_test {

size_t ScanAll(const std::vector<std::array<BYTE, 3>>& colors, BYTE r, BYTE g, BYTE b)
{
    size_t best = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < colors.size(); ++i) {
        const int dr = colors[i][0] - r, dg = colors[i][1] - g, db = colors[i][2] - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// The answer of a whole-palette scan, ties to the lowest index included, for
// palettes of many shapes, searched lazily and fully prepared.
TEST(NearestColor, AnswersAsAScanOfTheWholePalette)
{
    std::vector<std::vector<std::array<BYTE, 3>>> palettes;
    const std::vector<unsigned char> noise = NoiseBytes(96 * 3, 11);
    std::vector<std::array<BYTE, 3>> random, greys, ties;
    for (size_t i = 0; i < 96; ++i)
        random.push_back({noise[i * 3], noise[i * 3 + 1], noise[i * 3 + 2]});
    for (int v = 0; v < 256; v += 17)
        greys.push_back({BYTE(v), BYTE(v), BYTE(v)});
    // Equal distances on purpose: a colour halfway between entries, and repeats.
    ties = {{10, 10, 10}, {30, 10, 10}, {10, 10, 10}, {20, 20, 20}, {20, 0, 20}, {255, 255, 255}, {30, 10, 10}};
    palettes = {random, greys, ties, {{7, 200, 13}}};

    const std::vector<unsigned char> probes = NoiseBytes(6000 * 3, 5);
    for (size_t p = 0; p < palettes.size(); ++p)
        for (bool prepared : {false, true}) {
            VsNearestColor search(palettes[p]);
            if (prepared)
                search.PrepareAll();
            for (size_t i = 0; i < probes.size(); i += 3) {
                const BYTE r = probes[i], g = probes[i + 1], b = probes[i + 2];
                ASSERT_EQ(search.Find(r, g, b), ScanAll(palettes[p], r, g, b))
                    << "palette " << p << " prepared " << prepared << " colour " << int(r) << "," << int(g) << "," << int(b);
            }
            // Every colour of one cell, the tie between entries 0 and 1 included.
            for (int r = 16; r < 24; ++r)
                for (int g = 8; g < 16; ++g)
                    for (int b = 8; b < 16; ++b)
                        ASSERT_EQ(search.Find(BYTE(r), BYTE(g), BYTE(b)), ScanAll(palettes[p], BYTE(r), BYTE(g), BYTE(b)));
        }
    VsNearestColor none({});
    EXPECT_EQ(none.Find(1, 2, 3), 0u);
}

}  // namespace nearest_color_test
