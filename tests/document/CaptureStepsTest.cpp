// The steps of the after-capture chain on small synthetic pictures.

#include "document/BumpLighting.h"
#include "document/CaptureSteps.h"
#include "effects/GaussianBlur2.h"
#include "raster/LaplacePyramid.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <vector>

namespace capture_steps_test {

// Runs the picture steps on small synthetic images and compares the resulting bytes or sizes with
// known answers. Picture owns the pixels as R, G, B triples, row after row without padding, and
// the tests hand its buffer to the steps, most of which change it in place. Expected values come
// from arithmetic that can be done by hand or, for the blurred and pyramid steps, from a plain
// reference computed beside the step. At and Set check no bounds, so coordinates must stay inside
// the picture.
struct Picture {
    int width, height;
    std::vector<BYTE> rgb;
    Picture(int w, int h, BYTE r = 200, BYTE g = 200, BYTE b = 200) : width(w), height(h), rgb(size_t(w) * h * 3)
    {
        for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = r, rgb[i + 1] = g, rgb[i + 2] = b;
    }
    BYTE* At(int x, int y) { return &rgb[(size_t(y) * width + x) * 3]; }
    void Set(int x, int y, BYTE r, BYTE g, BYTE b)
    {
        BYTE* p = At(x, y);
        p[0] = r, p[1] = g, p[2] = b;
    }
    void Fill(const CRect& r, BYTE v)
    {
        // Right and bottom are exclusive, as usual for a CRect: (5, 3, 12, 7) fills columns 5 to
        // 11 and rows 3 to 6.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) Set(x, y, v, v, v);
    }
};

TEST(TightCrop, CutsTheUniformBorderAndKeepsEdgesThatChangeAtOnce)
{
    // A crop edge normally lies where the content starts, but a change directly beside the
    // picture's border keeps that whole side. A block from row 3 gives top 3, while one from row 1
    // gives top 0. At the far end, a block whose last row is 8 of 0 to 9 gives bottom 10, not 9.
    struct Case {
        const char* name;
        CRect content;  // a dark block on a light picture of 20 x 10
        CRect expected;
    } cases[] = {
        {"block inside", CRect(5, 3, 12, 7), CRect(5, 3, 12, 7)},
        // A difference right after the first row keeps the whole top.
        {"row 1 forces 0", CRect(5, 1, 12, 7), CRect(5, 0, 12, 7)},
        {"column 1 forces 0", CRect(1, 3, 12, 7), CRect(0, 3, 12, 7)},
        // A difference at the row before the last keeps the whole bottom.
        {"row H-2 gives H", CRect(5, 3, 12, 9), CRect(5, 3, 12, 10)},
        {"column W-2 gives W", CRect(5, 3, 19, 7), CRect(5, 3, 20, 7)},
    };
    for (const Case& c : cases) {
        Picture p(20, 10);
        p.Fill(c.content, 10);
        EXPECT_EQ(FindTightCrop(p.rgb.data(), 20, 10), c.expected) << c.name;
    }
}

TEST(TightCrop, OneColumnChangingAtRowOneKeepsTheTopDespiteAWideBandElsewhere)
{
    Picture p(20, 20);
    p.Fill(CRect(4, 8, 16, 16), 10);  // a wide uniform band above the content
    // The block alone would put the top at row 8. A single column that differs between rows 0 and
    // 1 must outweigh the sixteen that stay uniform down to there.
    p.Set(2, 1, 0, 0, 0);            // ... but column 2 changes right after row 0
    EXPECT_EQ(FindTightCrop(p.rgb.data(), 20, 20).top, 0);
}

TEST(TightCrop, OneColourAndTinyPicturesAreLeftWhole)
{
    // With one colour there is no content to find, and the result must be the full rectangle,
    // never an empty one. The sizes of one or two pixels have no inner rows or columns to search.
    for (const CSize size : {CSize(30, 20), CSize(1, 1), CSize(1, 7), CSize(7, 1), CSize(2, 2)}) {
        Picture p(size.cx, size.cy, 40, 50, 60);
        EXPECT_EQ(FindTightCrop(p.rgb.data(), size.cx, size.cy), CRect(0, 0, size.cx, size.cy))
            << size.cx << " x " << size.cy;
    }
}

TEST(ResizePreset, SizesByType)
{
    // The first preset number selects the rule: 0 scales by percent, 1 limits the width, 2 the
    // height, 3 both, 4 sets the size outright, and 9 stands for an unknown type that changes
    // nothing. Results are cut to whole pixels, so 50 percent of 101 x 51 is 50 x 25. With both
    // limits, 640 x 800 would still be 400 high at width 320, so the height decides: 640 * 200 /
    // 800 = 160.
    struct Case {
        CResizePreset preset;
        CSize in, out;
    } cases[] = {
        {{0, 200, 0, 0, 0}, {100, 50}, {200, 100}},
        {{0, 50, 0, 0, 0}, {101, 51}, {50, 25}},
        {{1, 0, 320, 0, 0}, {200, 100}, {200, 100}},   // narrower than Width: unchanged
        {{1, 0, 320, 0, 0}, {640, 481}, {320, 240}},
        {{2, 0, 0, 100, 0}, {300, 200}, {150, 100}},
        {{2, 0, 0, 100, 0}, {300, 90}, {300, 90}},
        {{3, 0, 320, 200, 0}, {640, 800}, {160, 200}},  // the height rule uses the size before resizing
        {{3, 0, 320, 200, 0}, {640, 300}, {320, 150}},
        {{4, 0, 33, 44, 0}, {640, 300}, {33, 44}},
        {{9, 0, 33, 44, 0}, {640, 300}, {640, 300}},
        // Below one pixel becomes one pixel.
        {{0, 0, 0, 0, 0}, {640, 300}, {1, 1}},
        {{0, 1, 0, 0, 0}, {50, 300}, {1, 3}},
        {{1, 0, 10, 0, 0}, {1000, 20}, {10, 1}},
        {{4, 0, 0, -5, 0}, {640, 300}, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResizedSize(c.preset, c.in.cx, c.in.cy), c.out)
            << "type " << c.preset.type << " from " << c.in.cx << " x " << c.in.cy;
}

TEST(Feather, FadesToTheCanvasOutsideTheEllipseAndKeepsTheCentre)
{
    Picture p(21, 11, 0, 0, 0);
    FeatherRGB(p.rgb.data(), 21, 11, RGB(255, 128, 0));
    // The centre keeps its colour; a corner takes (c * 0 + 255 * k) >> 8.
    EXPECT_EQ(p.At(10, 5)[0], 0);
    // The corner weight is 255 but the shift divides by 256, so the canvas colour is just missed:
    // 255 * 255 = 65025 gives 254, and 128 * 255 = 32640 gives 127.
    EXPECT_EQ(p.At(0, 0)[0], 254);
    EXPECT_EQ(p.At(0, 0)[1], 127);
    EXPECT_EQ(p.At(0, 0)[2], 0);
}

TEST(Feather, APictureOnePixelWideOrHighIsLeftAlone)
{
    for (const CSize size : {CSize(1, 9), CSize(9, 1), CSize(1, 1)}) {
        Picture p(size.cx, size.cy, 10, 20, 30);
        const std::vector<BYTE> before = p.rgb;
        // White is far from the picture's colour, so any blending would show in the bytes.
        FeatherRGB(p.rgb.data(), size.cx, size.cy, 0xFFFFFF);
        EXPECT_EQ(p.rgb, before) << size.cx << " x " << size.cy;
    }
}

TEST(Border, TheRingBecomesBlack)
{
    Picture p(5, 4, 9, 9, 9);
    DrawBorderRGB(p.rgb.data(), 5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // In a 5 x 4 picture the last column is 4 and the last row 3; the ring is one pixel
            // thick.
            const bool ring = x == 0 || y == 0 || x == 4 || y == 3;
            EXPECT_EQ(p.At(x, y)[1], ring ? 0 : 9) << x << ", " << y;
        }
}

TEST(DropShadow, GrowsBy20WithThePictureAt7And7)
{
    Picture p(100, 50, 1, 2, 3);
    // Ten more pixels on each side than the picture has. The buffer starts as zeros, so the 255s
    // expected in the corners must have been written by the step.
    std::vector<BYTE> target(size_t(120) * 70 * 3);
    AddDropShadowRGB(p.rgb.data(), 100, 50, 0xFFFFFF, target.data());
    auto at = [&](int x, int y) { return &target[(size_t(y) * 120 + x) * 3]; };
    EXPECT_EQ(at(7, 7)[0], 1);
    // The picture covers columns 7 to 106 and rows 7 to 56, so this is its last pixel.
    EXPECT_EQ(at(106, 56)[2], 3);
    // Outside the picture: the canvas far from the shadow, darker just below it.
    EXPECT_EQ(at(0, 0)[0], 255);
    // Row 58 is the second row below the picture, where the shadow shows.
    EXPECT_LT(at(60, 58)[0], 200);
    EXPECT_EQ(at(119, 69)[0], 255);
}

TEST(PhotoFilters, BoostAndAutoLevelsNumbers)
{
    // Boost: (510 c - a (sum of the others)) / (510 - 2a), clamped.
    Picture boost(1, 1, 100, 150, 200);
    CPhotoFilters b;
    b.boost = 1, b.iBoost = 100;
    ApplyPhotoFilters(boost.rgb.data(), 1, 1, b);
    // The three results are 16000 / 310 = 51, 46500 / 310 = 150 and 77000 / 310 = 248, so the
    // middle channel keeps its value while the outer two move apart.
    EXPECT_EQ(boost.At(0, 0)[0], (510 * 100 - 100 * 350) / 310);
    EXPECT_EQ(boost.At(0, 0)[1], (510 * 150 - 100 * 300) / 310);
    EXPECT_EQ(boost.At(0, 0)[2], (510 * 200 - 100 * 250) / 310);
    Picture clamped(1, 1, 100, 150, 200);
    // At 200 the divisor shrinks to 110: red becomes (51000 - 70000) / 110, below 0, and blue
    // 52000 / 110 = 472, above 255, so both ends of the clamp are used.
    b.iBoost = 200;
    ApplyPhotoFilters(clamped.rgb.data(), 1, 1, b);
    EXPECT_EQ(clamped.At(0, 0)[0], 0);
    EXPECT_EQ(clamped.At(0, 0)[2], 255);

    // Auto levels: values 50..150 spread evenly stretch to 0..255.
    Picture levels(101, 1);
    for (int x = 0; x <= 100; ++x) levels.Set(x, 0, BYTE(50 + x), BYTE(50 + x), BYTE(50 + x));
    CPhotoFilters a;
    a.autoLevel = 1;
    ApplyPhotoFilters(levels.rgb.data(), 101, 1, a);
    EXPECT_EQ(levels.At(0, 0)[0], 0);
    EXPECT_EQ(levels.At(100, 0)[0], 255);
    // Value 100 is halfway: 50 * 255 / 100 = 127.5, which comes out as 128, not cut to 127.
    EXPECT_EQ(levels.At(50, 0)[0], 128);
}

TEST(PhotoFilters, BlackAndWhiteUsesTheWeightedGrey)
{
    Picture p(1, 1, 100, 150, 200);
    CPhotoFilters f;
    f.blackWhite = 1;
    ApplyPhotoFilters(p.rgb.data(), 1, 1, f);
    // 30 + 88.5 + 22 is 140.5, cut to 140. The 0.001 keeps a sum that should be whole from
    // dropping by one when floating point lands just below it.
    const int grey = int(0.3 * 100 + 0.59 * 150 + 0.11 * 200 + 0.001);
    EXPECT_EQ(p.At(0, 0)[0], grey);
    EXPECT_EQ(p.At(0, 0)[2], grey);
}

TEST(BumpLighting, AFlatMapChangesNoPixelOfAOneColourPicture)
{
    Picture p(9, 7, 90, 100, 110);
    const std::vector<BYTE> before = p.rgb;
    // A constant map has no slope, so its height of 77 must not matter.
    std::vector<BYTE> flat(9 * 7, 77);
    ApplyBumpLighting(p.rgb.data(), flat.data(), 9, 7, 45, 30, 255, 75, FALSE);
    EXPECT_EQ(p.rgb, before);
}

TEST(BumpLighting, AFlatMapOnlyRepeatsTheInnerRingOntoTheEdges)
{
    Picture p(6, 5);
    // Red encodes the position, x * 10 + y, so a copied pixel reveals where it came from; the
    // one-colour picture above cannot show such copying.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) p.Set(x, y, BYTE(x * 10 + y), 0, 0);
    std::vector<BYTE> flat(6 * 5, 0);
    ApplyBumpLighting(p.rgb.data(), flat.data(), 6, 5, 45, 30, 255, 75, FALSE);
    // Rows 1 to 3 are the inner ones; the corners are not checked.
    for (int y = 1; y < 4; ++y) {
        EXPECT_EQ(p.At(0, y)[0], p.At(1, y)[0]) << y;
        EXPECT_EQ(p.At(5, y)[0], p.At(4, y)[0]) << y;
        EXPECT_EQ(p.At(2, y)[0], 20 + y) << "inner pixels keep their colour";
    }
    EXPECT_EQ(p.At(3, 0)[0], p.At(3, 1)[0]);
    EXPECT_EQ(p.At(3, 4)[0], p.At(3, 3)[0]);
}

TEST(BumpLighting, ASlopeFacingTheLightBrightensAndOneFacingAwayDarkens)
{
    // A ridge across the map: rising then falling from left to right.
    const int w = 12, h = 8;
    std::vector<BYTE> map(w * h);
    // The heights climb from 0 to 200 over columns 0 to 5 and fall back to 0 over columns 6 to 11,
    // staying within a byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) map[y * w + x] = BYTE(x < 6 ? x * 40 : (11 - x) * 40);
    // Middle grey leaves room to become both brighter and darker.
    Picture p(w, h, 128, 128, 128);
    ApplyBumpLighting(p.rgb.data(), map.data(), w, h, 0, 30, 255, 100, FALSE);
    // Light from azimuth 0 (along +x): gx > 0 where the map falls to the right.
    EXPECT_GT(p.At(8, 4)[0], 128);
    EXPECT_LT(p.At(3, 4)[0], 128);
}

TEST(Buttonize, GivesTheEdgesABevelAndLeavesTheMiddle)
{
    Picture p(40, 30, 128, 128, 128);
    ButtonizeRGB(p.rgb.data(), 40, 30);
    EXPECT_EQ(p.At(20, 15)[0], 128);
    int changed = 0;
    // Row 2 lies inside the outermost ring, which lighting merely fills from its neighbours, so a
    // change here comes from the bevel itself.
    for (int x = 0; x < 40; ++x) changed += p.At(x, 2)[0] != 128;
    EXPECT_GT(changed, 0);
}

// The steps blur large planes through a small one; the bytes must be those
// of blurring the whole plane.
TEST(Buttonize, MatchesLightingByTheWholeBlurredMap)
{
    // Long, narrow and tiny sizes matter as much as the ordinary one, since a small plane has to
    // stand in for the large one at each of them.
    for (const CSize size : {CSize(40, 30), CSize(17, 17), CSize(18, 90), CSize(120, 19), CSize(3, 2), CSize(1, 1)}) {
        Picture p(size.cx, size.cy);
        for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = BYTE(i * 13);
        // Copied before either path runs, so both start from the same bytes.
        Picture expected = p;
        std::vector<BYTE> map(size_t(size.cx) * size.cy, 0);
        GaussianBlur2().Apply(map.data(), size.cx, size.cy, 1.6);
        // The light settings must equal those ButtonizeRGB uses, or the two pictures differ for a
        // reason unrelated to the blur.
        ApplyBumpLighting(expected.rgb.data(), map.data(), size.cx, size.cy, 45, 30, 255, 75, FALSE);
        ButtonizeRGB(p.rgb.data(), size.cx, size.cy);
        EXPECT_EQ(p.rgb, expected.rgb) << size.cx << " x " << size.cy;
    }
}

TEST(DropShadow, MatchesTheWholeBlurredMask)
{
    for (const CSize size : {CSize(100, 50), CSize(1, 1), CSize(30, 200), CSize(7, 9)}) {
        const int W = size.cx + 20, H = size.cy + 20;
        std::vector<BYTE> mask(size_t(W) * H, 255);
        // The shadow's block starts at 10 and the picture at 7, so the shadow reaches 3 pixels
        // further right and down.
        for (int y = 10; y < 10 + size.cy; ++y)
            for (int x = 10; x < 10 + size.cx; ++x) mask[size_t(y) * W + x] = 0;
        GaussianBlur2().Apply(mask.data(), W, H, 3.2);
        Picture p(size.cx, size.cy, 5, 6, 7);
        std::vector<BYTE> target(size_t(W) * H * 3);
        AddDropShadowRGB(p.rgb.data(), size.cx, size.cy, RGB(250, 240, 230), target.data());
        const int k[3] = {250, 240, 230};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool inside = x >= 7 && y >= 7 && x < 7 + size.cx && y < 7 + size.cy;
                for (int c = 0; c < 3; ++c) {
                    // The shadow takes 255 - mask off each canvas channel and stops at 0. With a
                    // mask of 10, 250 becomes 5 while 230 would be -15 and becomes 0.
                    const int v = k[c] + mask[size_t(y) * W + x] - 255;
                    const int want = inside ? 5 + c : v < 1 ? 0 : v;
                    // Stops at the first wrong byte instead of reporting thousands.
                    ASSERT_EQ(target[(size_t(y) * W + x) * 3 + c], want) << x << ", " << y << " of " << W << " x " << H;
                }
            }
    }
}

TEST(Resample, BoxAndBilinearKeepAUniformColour)
{
    for (bool box : {false, true}) {
        Picture p(64, 48, 10, 120, 250);
        // 64 to 25 and 48 to 17 are not whole ratios, so source pixels get uneven weights; a
        // uniform colour survives exactly only if these add up to one.
        std::vector<BYTE> out(size_t(25) * 17 * 3);
        ResampleRGB(p.rgb.data(), 64, 48, out.data(), 25, 17, box);
        for (size_t i = 0; i < out.size(); i += 3) {
            ASSERT_EQ(out[i], 10);
            ASSERT_EQ(out[i + 1], 120);
            ASSERT_EQ(out[i + 2], 250);
        }
    }
}

TEST(Sharpen, LeavesAUniformPictureAndRaisesAnEdge)
{
    Picture p(8, 8, 100, 100, 100);
    p.Fill(CRect(4, 0, 8, 8), 200);
    SharpenRGB(p.rgb.data(), 8, 8, 100);
    // Column 1 is three pixels from the first bright column, out of the edge's reach, while
    // columns 3 and 4 on either side of it overshoot in opposite directions.
    EXPECT_EQ(p.At(1, 4)[0], 100);
    EXPECT_LT(p.At(3, 4)[0], 100);
    EXPECT_GT(p.At(4, 4)[0], 200);
}

TEST(Detail, GivesTheBytesOfAnEightLevelPyramid)
{
    Picture p(77, 53);
    for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = BYTE((i * 37) ^ (i / 97));
    std::vector<BYTE> expected = p.rgb;
    CLaplacePyramid pyramid;
    pyramid.BuildFromRGB(expected.data(), 77, 53, 8, 0);
    int16_t* detail = pyramid.GetLevelData(0);
    // Level 0 holds three values per pixel. Strength 60 multiplies them by 1.75 and cuts towards
    // zero, so -3 becomes -5. The clamp comes before the cast because 20000 would become 35000,
    // more than 16 bits hold.
    for (size_t i = 0; i < size_t(77) * 53 * 3; ++i)
        detail[i] = int16_t(std::clamp<double>(std::trunc(detail[i] * (1 + 60 / 80.0)), INT16_MIN, INT16_MAX));
    // Rebuilds the picture from the levels, so the finest one must already be scaled.
    pyramid.Collapse();
    pyramid.ToRGB(expected.data(), 77, 53);
    EnhanceDetailRGB(p.rgb.data(), 77, 53, 60);
    EXPECT_EQ(p.rgb, expected);
}

TEST(Detail, AmplifiesTheFinestDetailOnly)
{
    Picture flat(32, 32, 90, 90, 90);
    const std::vector<BYTE> before = flat.rgb;
    EnhanceDetailRGB(flat.rgb.data(), 32, 32, 80);
    EXPECT_EQ(flat.rgb, before);

    // A single bright pixel is nearly pure fine detail, so amplifying that level lifts it further
    // above its surroundings.
    Picture dot(32, 32, 100, 100, 100);
    dot.Set(16, 16, 140, 140, 140);
    EnhanceDetailRGB(dot.rgb.data(), 32, 32, 80);
    EXPECT_GT(dot.At(16, 16)[0], 140);
}

}  // namespace capture_steps_test
