// The paper media, one pixel at a time: tone levels of one to three papers,
// the brightness offset, the media formulas; and the RGB/HSV conversions the
// coloured ink goes through.

#include "objects/DrawObject.h"
#include "objects/PaperMix.h"
#include "objects/RgbHsv.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace paper_mix_test {
using Bgr = std::array<int, 3>;
using Rgb = std::array<BYTE, 3>;

Bgr Mixed(Bgr pixel, int mode, double strength, Rgb paper1, const Rgb* paper2 = nullptr, const Rgb* paper3 = nullptr,
          int tonal = 0, int offset = 0)
{
    BYTE p[4] = {BYTE(pixel[0]), BYTE(pixel[1]), BYTE(pixel[2]), 77};
    CPaperMix mix;
    mix.mode = mode;
    mix.tonal = tonal;
    mix.offset = offset;
    mix.strength = strength;
    MixPaperPixel(p, paper1.data(), paper2 ? paper2->data() : nullptr, paper3 ? paper3->data() : nullptr, mix);
    EXPECT_EQ(p[3], 77) << "the mix leaves alpha alone";
    return {p[0], p[1], p[2]};
}

// Tone levels dark to light: blue, green, red of each paper, then white.
const Rgb kPaper1{60, 40, 20};
const Rgb kPaper2{120, 100, 80};
const Rgb kPaper3{220, 200, 180};

// A black pixel under WATERCOLOR at strength 1 takes the paper value as it
// is; the offset then sets the brightness the tone is picked by.
int Tone(int brightness, int papers)
{
    const Bgr out = Mixed({0, 0, 0}, WATERCOLOR, 1.0, kPaper1, papers >= 2 ? &kPaper2 : nullptr,
                          papers >= 3 ? &kPaper3 : nullptr, 1, brightness);
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(out[0], out[2]);
    return out[0];
}

TEST(PaperMix, TonalBandsOfOneTwoAndThreePapers)
{
    struct Case {
        int papers;
        int brightness;
        int tone;
    } cases[] = {
        // One paper, steps of 64: blue, fade, green, fade, red, fade, white.
        {1, 0, 20}, {1, 63, 20}, {1, 80, 30}, {1, 96, 40}, {1, 127, 40}, {1, 144, 50}, {1, 160, 60},
        {1, 191, 60}, {1, 208, 157}, {1, 224, 255}, {1, 255, 255},
        // Two papers, steps of 42.
        {2, 41, 20}, {2, 52, 29}, {2, 63, 40}, {2, 105, 60}, {2, 150, 80}, {2, 190, 100}, {2, 240, 120},
        {2, 255, 139},
        // Three papers, steps of 28.
        {3, 150, 114}, {3, 226, 202}, {3, 250, 220},
    };
    for (const Case& c : cases) EXPECT_EQ(Tone(c.brightness, c.papers), c.tone) << c.papers << " " << c.brightness;

    // A third paper without a second counts not: one paper's bands.
    EXPECT_EQ(Mixed({0, 0, 0}, WATERCOLOR, 1.0, kPaper1, nullptr, &kPaper3, 1, 150),
              Mixed({0, 0, 0}, WATERCOLOR, 1.0, kPaper1, nullptr, nullptr, 1, 150));
}

TEST(PaperMix, OffsetBrightensTonalChoiceAndPlainPaper)
{
    // Grey 30 picks the blue level (20); 50 brighter it lies halfway into
    // the first fade (30). Watercolour: ((255 - 30) P + 30²) / 255.
    EXPECT_EQ(Mixed({30, 30, 30}, WATERCOLOR, 1.0, kPaper1, nullptr, nullptr, 1, 0), (Bgr{21, 21, 21}));
    EXPECT_EQ(Mixed({30, 30, 30}, WATERCOLOR, 1.0, kPaper1, nullptr, nullptr, 1, 50), (Bgr{30, 30, 30}));
    // Plain paper: every channel raised by 50, clamped.
    EXPECT_EQ(Mixed({0, 0, 0}, WATERCOLOR, 1.0, Rgb{10, 220, 100}, nullptr, nullptr, 0, 50), (Bgr{150, 255, 60}));
}

TEST(PaperMix, MediaFormulas)
{
    struct Case {
        const char* what;
        int mode;
        double strength;
        Bgr pixel;
        Rgb paper;
        Bgr result;
    } cases[] = {
        {"colour wash mixes 128/256", COLORWASH, 1.0, {200, 100, 0}, {0, 50, 100}, {149, 74, 0}},
        {"oil on white paper", OIL, 1.0, {13, 128, 250}, {255, 255, 255}, {13, 128, 250}},
        {"chalk on black paper", CHALK, 1.0, {13, 128, 250}, {0, 0, 0}, {13, 128, 250}},
        {"darken at strength 0", DARKEN, 0.0, {13, 128, 250}, {90, 90, 90}, {0, 0, 0}},
        {"gouache on grey 128", GOUACHE, 1.0, {13, 128, 250}, {128, 128, 128}, {13, 128, 250}},
        {"pencil on white", PENCIL, 1.0, {255, 255, 255}, {200, 100, 0}, {254, 254, 254}},
        {"pencil on black takes the paper", PENCIL, 1.0, {0, 0, 0}, {200, 100, 0}, {0, 99, 199}},
        {"smear pencil uses Q", SMEARPENCIL, 0.5, {0, 0, 0}, {200, 200, 200}, {99, 99, 99}},
        {"tempera", TEMPERA, 0.5, {200, 200, 200}, {100, 100, 100}, {170, 170, 170}},
        {"hard light, light and dark", HARDLIGHT, 1.0, {200, 50, 200}, {100, 100, 100}, {189, 39, 189}},
        {"overlay keys on the paper", OVERLAY, 1.0, {50, 50, 50}, {200, 200, 200}, {167, 167, 167}},
        {"soft light", SOFTLIGHT, 1.0, {100, 100, 100}, {50, 50, 50}, {6, 6, 6}},
        {"desaturate", DESATURATE, 1.0, {30, 60, 90}, {200, 200, 200}, {171, 171, 171}},
        {"acrylic keeps the chroma", ACRYLIC, 1.0, {100, 100, 100}, {30, 60, 90}, {60, 60, 60}},
        {"coloured ink turns black into the paper's grey", COLOREDINK, 1.0, {0, 0, 0}, {90, 120, 150},
         {120, 120, 120}},
        // Lifted to (24, 24, 100) first: saturation 193, not 255.
        {"coloured ink lifts every channel to 24", COLOREDINK, 1.0, {100, 0, 0}, {120, 120, 120}, {120, 29, 29}},
        {"an unknown mode leaves the pixel", 17, 1.0, {1, 2, 3}, {9, 9, 9}, {1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(Mixed(c.pixel, c.mode, c.strength, c.paper), c.result) << c.what;
}

// A strength only a damaged file holds mixes as the nearest sane one: past
// ±16 as ±16, not a number as 0.
TEST(PaperMix, DamagedStrengthMixesAsTheNearestSaneOne)
{
    const struct {
        double damaged, sane;
    } cases[] = {{1e300, 16}, {-1e300, -16}, {std::numeric_limits<double>::infinity(), 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        for (int mode = COLORWASH; mode <= COLOREDINK; ++mode)
            for (const Bgr& pixel : {Bgr{10, 200, 90}, Bgr{250, 3, 128}})
                EXPECT_EQ(Mixed(pixel, mode, c.damaged, Rgb{1, 128, 255}), Mixed(pixel, mode, c.sane, Rgb{1, 128, 255}))
                    << c.damaged << " mode " << mode;
}

TEST(RgbHsv, ConversionsTruncate)
{
    struct Case {
        int r, g, b, h, s, v;
    } toHsv[] = {{255, 0, 0, 0, 255, 255}, {0, 0, 255, 240, 255, 255}, {77, 77, 77, 0, 0, 77},
                 {255, 128, 0, 30, 255, 255}, {24, 24, 100, 240, 193, 100}};
    for (const Case& c : toHsv) {
        int h, s, v;
        RgbToHsv(c.r, c.g, c.b, h, s, v);
        EXPECT_EQ((std::array<int, 3>{h, s, v}), (std::array<int, 3>{c.h, c.s, c.v})) << c.r << " " << c.g << " " << c.b;
    }
    struct Back {
        int h, s, v, r, g, b;
    } toRgb[] = {{120, 255, 255, 0, 255, 0}, {30, 255, 255, 255, 127, 0}, {0, 0, 90, 90, 90, 90},
                 {240, 193, 120, 29, 29, 120}, {330, 255, 255, 255, 0, 127}};
    for (const Back& c : toRgb) {
        int r, g, b;
        HsvToRgb(c.h, c.s, c.v, r, g, b);
        EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{c.r, c.g, c.b})) << c.h;
    }
}

}  // namespace paper_mix_test
