/*
 * Compares Dilate and Erode with a slow reference that scans the whole box around each element.
 * Even window sizes have no middle element, so the two operations lean to opposite sides, which a
 * few hand-made lines pin down before the reference is relied on. The remaining cases vary window
 * and image sizes, and results must match exactly because an extremum is one of the input values.
 */
#include "engine/imaging/FloatImg.h"
#include "FloatImgTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace float_img_morphology_test {

using torvane::CFloatImg;
using namespace floatimgtest;

// The box extremum by its definition: element k of a line looks at
// k - before .. k + after, clipped to the line.
CFloatImg BoxReference(const CFloatImg& image, unsigned sx, unsigned sy, unsigned sz, bool dilate)
{
    // Signed copies are needed because x - bx and its siblings go below zero near the start of a
    // line before they are clipped.
    const int w = int(image.GetWidth()), h = int(image.GetHeight()), d = int(image.GetDepth());
    // For s = 2, small is 1 and large is 0: dilation looks at k and k + 1, erosion at k - 1 and k.
    // Odd sizes are symmetric, 3 giving one on either side. A size of 0 would make large -1, hence
    // the reset for s <= 1.
    auto reach = [dilate](unsigned s, int& before, int& after) {
        const int small = int(s / 2), large = int(s) - int(s / 2) - 1;
        before = dilate ? large : small;
        after = dilate ? small : large;
        if (s <= 1)
            before = after = 0;
    };
    int bx, ax, by, ay, bz, az;
    reach(sx, bx, ax);
    reach(sy, by, ay);
    reach(sz, bz, az);
    CFloatImg out = image;
    for (unsigned c = 0; c < image.GetChannels(); ++c)
        for (int z = 0; z < d; ++z)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Reads come from the untouched input and writes go to the copy, so results
                    // already stored do not feed later windows.
                    float best = image.GetData()[image.Index(x, y, z, c)];
                    for (int k = std::max(0, z - bz); k <= std::min(d - 1, z + az); ++k)
                        for (int j = std::max(0, y - by); j <= std::min(h - 1, y + ay); ++j)
                            for (int i = std::max(0, x - bx); i <= std::min(w - 1, x + ax); ++i) {
                                const float v = image.GetData()[image.Index(i, j, k, c)];
                                best = dilate ? std::max(best, v) : std::min(best, v);
                            }
                    out.GetData()[out.Index(x, y, z, c)] = best;
                }
    return out;
}


TEST(FloatImgMorphology, EvenWindowsAreMirrorImages)
{
    CFloatImg line;
    const float bright[] = {0, 0, 9, 0};
    line.AssignFrom(bright, 4, 1, 1, 1);
    // The 9 at index 2 spreads to index 1, which looks one ahead, and not to index 3.
    line.Dilate(2, 1, 1);
    EXPECT_EQ(ValuesOf(line), (std::vector<float>{0, 9, 9, 0}));
    const float dark[] = {9, 9, 0, 9};
    line.AssignFrom(dark, 4, 1, 1, 1);
    // Mirrored, the 0 at index 2 spreads to index 3, which looks one back.
    line.Erode(2, 1, 1);
    EXPECT_EQ(ValuesOf(line), (std::vector<float>{9, 9, 0, 0}));
}

TEST(FloatImgMorphology, UnitAndZeroSizesChangeNothing)
{
    const CFloatImg noise = Noise(9, 7, 2, 3, 1000);
    for (unsigned s : {0u, 1u}) {
        CFloatImg image = noise;
        image.Dilate(s, s, s).Erode(s, 1, s);
        EXPECT_EQ(ValuesOf(image), ValuesOf(noise));
    }
    CFloatImg empty;
    EXPECT_TRUE(empty.Dilate(3, 3, 3).IsEmpty());
}

TEST(FloatImgMorphology, MatchesTheBoxDefinition)
{
    const CFloatImg noise = Noise(37, 11, 3, 2, 1000);
    struct Case {
        unsigned sx, sy, sz;
    };
    // Odd and even sizes, a window as long as a line and one far longer.
    const Case cases[] = {{3, 1, 1}, {1, 4, 1}, {1, 1, 2}, {5, 3, 3}, {2, 2, 2}, {37, 11, 3}, {100, 1, 1},
                          {1, 1000, 1}, {6, 7, 1}, {33, 1, 5}};
    for (const Case& c : cases)
        for (bool dilate : {true, false}) {
            // Starts again from the noise for each case, since both operations work in place.
            CFloatImg image = noise;
            if (dilate)
                image.Dilate(c.sx, c.sy, c.sz);
            else
                image.Erode(c.sx, c.sy, c.sz);
            EXPECT_EQ(ValuesOf(image), ValuesOf(BoxReference(noise, c.sx, c.sy, c.sz, dilate)))
                << (dilate ? "dilate " : "erode ") << c.sx << "," << c.sy << "," << c.sz;
        }
}

TEST(FloatImgMorphology, ManyRowsAtOnce)
{
    // More rows than are filtered side by side in one batch, and a width that
    // does not fill the last batch.
    const CFloatImg noise = Noise(13, 70, 1, 1, 1000);
    CFloatImg image = noise;
    // An even and an odd window together, so the lopsided reach along x and the symmetric one
    // along y are both used.
    image.Dilate(4, 5, 1);
    EXPECT_EQ(ValuesOf(image), ValuesOf(BoxReference(noise, 4, 5, 1, true)));
}

}  // namespace float_img_morphology_test
