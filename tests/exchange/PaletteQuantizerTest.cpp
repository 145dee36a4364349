// The palette quantiser: colour counts, the tree's averages, nearest-colour
// mapping by 8 × 8 × 8 cells and the limited Floyd-Steinberg error.

#include "exchange/PaletteQuantizer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace palette_quantizer_test {

struct Rgb {
    BYTE r, g, b;
};

std::vector<BYTE> Pixels(const std::vector<Rgb>& colours)
{
    std::vector<BYTE> out;
    for (const Rgb& c : colours) out.insert(out.end(), {c.r, c.g, c.b});
    return out;
}

Rgb Entry(const std::vector<BYTE>& palette, int i)
{
    return {palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]};
}

bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(PaletteQuantizer, ColourCountIsTakenWithinOneTo256AndTheRestStaysBlack)
{
    const std::vector<BYTE> pixels = Pixels({{10, 200, 30}, {10, 200, 30}});
    struct Case {
        int asked, written;
    };
    for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{3, 3}, Case{300, 256}}) {
        // Entries past those written keep their marker: the palette receives exactly `written` entries.
        std::vector<BYTE> palette(4 * 257, 0xAB);
        std::vector<BYTE> indices(2, 0xEE);
        CPaletteQuantizer quantizer;
        ASSERT_EQ(quantizer.Quantize(pixels.data(), indices.data(), 2, 1, c.asked, palette.data(), 0), 1);
        EXPECT_TRUE((Entry(palette, 0) == Rgb{10, 200, 30})) << c.asked;
        for (int i = 1; i < c.written; ++i) EXPECT_TRUE((Entry(palette, i) == Rgb{0, 0, 0})) << c.asked << " " << i;
        EXPECT_EQ(palette[4 * c.written], 0xAB) << c.asked;
        EXPECT_EQ(palette[3], 0xAB) << "the fourth byte is not written";
        EXPECT_EQ(indices[0], 0);
        EXPECT_EQ(indices[1], 0);
    }
}

TEST(PaletteQuantizer, FewCellsKeepTheirRoundedAveragesAndCellsShareIndices)
{
    // Three occupied cells; two pixels share the first cell (same top five bits).
    const std::vector<BYTE> pixels = Pixels({{8, 8, 8}, {9, 14, 15}, {200, 0, 0}, {0, 0, 200}, {8, 8, 8}});
    std::vector<BYTE> palette(4 * 16), indices(5);
    for (int dither : {0, 1, 2}) {
        CPaletteQuantizer quantizer;
        ASSERT_EQ(quantizer.Quantize(pixels.data(), indices.data(), 5, 1, 16, palette.data(), dither), 1);
        // Depth first from child 7 down: red (first component high), then blue, then the dark cell.
        EXPECT_TRUE((Entry(palette, 0) == Rgb{200, 0, 0}));
        EXPECT_TRUE((Entry(palette, 1) == Rgb{0, 0, 200}));
        // (8 + 9 + 8 + 1) / 3, (8 + 14 + 8 + 1) / 3, (8 + 15 + 8 + 1) / 3
        EXPECT_TRUE((Entry(palette, 2) == Rgb{8, 10, 10}));
        if (dither == 0) {
            EXPECT_EQ(indices, (std::vector<BYTE>{2, 2, 0, 1, 2}));
        }
    }
}

TEST(PaletteQuantizer, ZeroSizeSucceedsAndMissingBuffersFail)
{
    BYTE pixel[3] = {1, 2, 3}, index = 7, palette[1024] = {};
    CPaletteQuantizer quantizer;
    EXPECT_EQ(quantizer.Quantize(pixel, &index, 0, 0, 16, palette, 2), 1);
    EXPECT_EQ(index, 7);
    EXPECT_EQ(quantizer.Quantize(nullptr, &index, 1, 1, 16, palette, 0), 0);
    EXPECT_EQ(quantizer.Quantize(pixel, nullptr, 1, 1, 16, palette, 0), 0);
    EXPECT_EQ(quantizer.Quantize(pixel, &index, 1, 1, 16, nullptr, 0), 0);
}

TEST(PaletteQuantizer, MergingLeavesTheColoursOfMostPixels)
{
    // Many black and white pixels and two mid greys: with two colours the
    // greys merge into the dark side and the palette is black and white.
    std::vector<Rgb> row = {{100, 100, 100}, {100, 100, 100}};
    row.insert(row.end(), 1000, Rgb{0, 0, 0});
    row.insert(row.end(), 900, Rgb{255, 255, 255});
    const std::vector<BYTE> pixels = Pixels(row);
    std::vector<BYTE> palette(8), indices(row.size());
    CPaletteQuantizer quantizer;
    ASSERT_EQ(quantizer.Quantize(pixels.data(), indices.data(), int(row.size()), 1, 2, palette.data(), 0), 1);
    const int black = Entry(palette, 0) == Rgb{0, 0, 0} ? 0 : 1;
    EXPECT_TRUE((Entry(palette, black) == Rgb{0, 0, 0}));
    EXPECT_TRUE((Entry(palette, 1 - black) == Rgb{255, 255, 255}));
    EXPECT_EQ(indices[0], black);
    EXPECT_EQ(indices[2], black);
    EXPECT_EQ(indices.back(), 1 - black);

    // Floyd-Steinberg: the first grey leaves an error of 100, passed on as 20,
    // so the second grey becomes 100 + (7 × 20 + 8) / 16 = 109, still black
    // (the full error would make it 144, white).
    ASSERT_EQ(quantizer.Quantize(pixels.data(), indices.data(), int(row.size()), 1, 2, palette.data(), 2), 1);
    EXPECT_EQ(indices[0], black);
    EXPECT_EQ(indices[1], black);
}

TEST(PaletteQuantizer, DitheringMixesTheTwoColoursAlongARamp)
{
    // A grey ramp reduced to two colours: mapped plainly each row changes
    // colour once; dithered, the middle of each row mixes both.
    const int w = 64, h = 16;
    std::vector<Rgb> picture;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.push_back(Rgb{BYTE(4 * x), BYTE(4 * x), BYTE(4 * x)});
    const std::vector<BYTE> pixels = Pixels(picture);
    std::vector<BYTE> palette(8), indices(size_t(w * h));
    auto changesInRow = [&](int y) {
        int changes = 0;
        for (int x = 1; x < w; ++x) changes += indices[size_t(y * w + x)] != indices[size_t(y * w + x - 1)];
        return changes;
    };
    CPaletteQuantizer quantizer;
    ASSERT_EQ(quantizer.Quantize(pixels.data(), indices.data(), w, h, 2, palette.data(), 0), 1);
    for (int y = 0; y < h; ++y) EXPECT_EQ(changesInRow(y), 1) << y;
    for (int dither : {1, 2}) {
        ASSERT_EQ(quantizer.Quantize(pixels.data(), indices.data(), w, h, 2, palette.data(), dither), 1);
        int changes = 0;
        for (int y = 0; y < h; ++y) changes += changesInRow(y);
        EXPECT_GT(changes, 3 * h) << dither;
        // The ends of the ramp are the palette's own colours.
        EXPECT_NE(indices[0], indices[size_t(w - 1)]) << dither;
    }
}

}  // namespace palette_quantizer_test
