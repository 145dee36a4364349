/*
 * Runs colour nodes on small bitmaps and compares output pixels with values worked out by hand, so
 * that rounding and truncation are pinned as well as the formulas. A test fills a CQuickBitmap,
 * sets parameters, calls Process and reads m_output, which the next Process call on that node
 * writes again. Pixels are listed in memory order: blue, green, red, alpha. Parameters keep their
 * values between the runs of one test, so the order of its steps matters.
 */
#include "engine/nodes/GraphColorNodes.h"

#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

namespace graph_color_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;
using Pixel = std::array<BYTE, 4>;

TEST(GraphColorNodes, DesaturateMixesByAPercentDividingBy256)
{
    CQuickBitmap in;
    FillRow(in, {{90, 60, 30, 7}, {255, 255, 255, 0}});
    CGraphBW node;
    ASSERT_EQ(node.Process(&in), 1);
    // 0.2126·30 + 0.7152·60 + 0.0722·90 = 55.8
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{55, 55, 55, 7}));
    // The weighted sum of white falls a hair short of 255 and truncates.
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{254, 254, 254, 0}));

    // Amount 0 keeps the colours but costs each a level, in line with a full weight of 255 divided
    // by 256: 90 · 255 / 256 = 89.6, stored as 89.
    node.SetParamValue(CGraphBW::kAmount, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{89, 59, 29, 7}));
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{254, 254, 254, 0}));

    // Weights summing to 0 count as 0.3333 each: 180 × 0.3333 = 59.99.
    node.SetParamValue(CGraphBW::kAmount, 100);
    for (int i : {CGraphBW::kRed, CGraphBW::kGreen, CGraphBW::kBlue})
        node.SetParamValue(i, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{59, 59, 59, 7}));

    // Green still stands at 0 from the loop and the amount is moved off 100, so both reads below
    // show what the button wrote.
    node.SetParamValue(CGraphBW::kAmount, 10);
    EXPECT_EQ(node.OnButton(CGraphBW::kReset, 1), 1);
    EXPECT_EQ(node.GetParamValue(CGraphBW::kAmount), 100);
    EXPECT_EQ(node.GetParamValue(CGraphBW::kGreen), 0.7152);
}

TEST(GraphColorNodes, GammaSaturationLeadsByTheLargestOrTheChosenChannel)
{
    CQuickBitmap picture;
    FillPicture(picture, 40, 20);
    CGraphGammaSat node;
    node.SetParamValue(CGraphGammaSat::kEffect, 0);
    ASSERT_EQ(node.Process(&picture), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(picture));

    CQuickBitmap in;
    // Three cases for Blue Light: blue leads, red beats blue, and black, where the leading channel
    // is 0 and cannot serve as a divisor.
    FillRow(in, {{200, 50, 100, 9}, {10, 50, 100, 9}, {0, 0, 0, 9}});
    node.SetParamValue(CGraphGammaSat::kEffect, 50); // k = 3
    node.SetParamValue(CGraphGammaSat::kMode, 1);    // Blue Light
    ASSERT_EQ(node.Process(&in), 1);
    // 200 · (100/200)^3 = 25, 200 · (50/200)^3 = 3.125
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{200, 3, 25, 9}));
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{10, 50, 100, 9})) << "blue is not the largest";
    EXPECT_EQ(PixelOf(node.m_output, 2), (Pixel{0, 0, 0, 9}));
    // Mode 0 lets the largest channel lead, so the pixel that Blue Light left alone now changes.
    // Results round to nearest here: 12.5 becomes 13.
    node.SetParamValue(CGraphGammaSat::kMode, 0);
    ASSERT_EQ(node.Process(&in), 1);
    // Red leads the second pixel: 100 · (10/100)^3 = 0.1, 100 · (50/100)^3 = 12.5
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{0, 13, 100, 9}));
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphGammaSat::kEffect), 56.25);
}

TEST(GraphColorNodes, PolarizeMovesEveryChannelByTheChosenOnesExcess)
{
    CQuickBitmap in;
    FillRow(in, {{200, 50, 100, 3}});
    CGraphPolarize node;
    ASSERT_EQ(node.Process(&in), 1);
    // Blue Light at 50 %: o = (100 + 150) / 2 = 125, each c − 62.5
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{137, 0, 37, 3}));
    // A selector past the list (from a file) compares nothing.
    node.GetParamEntry(CGraphPolarize::kMode)->value = 7;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));
}

TEST(GraphColorNodes, RemoveAlphaOpaqueOrComposedOverItsColour)
{
    CQuickBitmap in;
    FillRow(in, {{10, 20, 30, 0}, {10, 20, 30, 255}, {200, 100, 50, 128}});
    CGraphRemoveAlpha node;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(PixelOf(node.m_output, 2), (Pixel{200, 100, 50, 255}));

    // Mode 1 computes (alpha · c + (255 − alpha) · colour) >> 8. The weights add up to 255 but the
    // shift divides by 256, so even an opaque pixel drops a level: 10 · 255 >> 8 = 9.
    node.SetParamValue(CGraphRemoveAlpha::kMode, 1);
    node.SetParamValue(CGraphRemoveAlpha::kColor, 0xFF8040); // red 0x40, green 0x80, blue 0xFF
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{254, 127, 63, 255})) << "colour × 255 >> 8";
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{9, 19, 29, 255}));
    // (128·200 + 127·255) >> 8 = 226
    EXPECT_EQ(PixelOf(node.m_output, 2)[0], 226);
    // A reset selects composing, whereas the fresh node above made pixels opaque and kept their
    // colours.
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphRemoveAlpha::kMode), 1);
}

TEST(GraphColorNodes, TemperatureFactorOneIsTheIdentityAtEveryLevel)
{
    // The table is built from a float factor, so a product landing just under a whole number would
    // show up here as a level lost.
    BYTE table[256];
    CGraphTemperature::BuildTable(1.0f, table);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(table[i], i) << i;

    CQuickBitmap in;
    FillPicture(in, 30, 10);
    CGraphTemperature node;
    for (int n = 0; n <= 10; ++n) {
        node.SetParamValue(CGraphTemperature::kTemperature, n);
        ASSERT_EQ(node.Process(&in), 1);
        for (size_t i = 2; i < Bytes(in).size(); i += 4)
            ASSERT_EQ(Bytes(node.m_output)[i], Bytes(in)[i]) << "red at " << n;
    }
    // 3200 K: green and blue darken, so the light warms no further.
    node.SetParamValue(CGraphTemperature::kTemperature, 0);
    // From a neutral grey, differences between the channels can come only from the node.
    FillRow(in, {{128, 128, 128, 1}});
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_LT(PixelOf(node.m_output, 0)[0], PixelOf(node.m_output, 0)[1]);
    EXPECT_EQ(PixelOf(node.m_output, 0)[2], 128);
    // Writing the entry directly leaves it to Process to bound the index before it uses its table.
    node.GetParamEntry(CGraphTemperature::kTemperature)->value = 18;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in)) << "an index past the table leaves the copy";
}

TEST(GraphColorNodes, ColorBoostZeroIsTheIdentityAndGreyStaysGrey)
{
    CQuickBitmap in;
    FillPicture(in, 30, 10);
    CGraphColorBoost node;
    node.SetParamValue(CGraphColorBoost::kBoost, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));

    // D = 510 − 2 · 64, and each channel becomes 510 · c minus 64 times the sum of the other two.
    // Grey 77 gives 77 · 382 / 382, so it cannot drift; other quotients truncate, 91.6 to 91.
    FillRow(in, {{77, 77, 77, 5}, {100, 50, 200, 5}});
    node.SetParamValue(CGraphColorBoost::kBoost, 50); // e = 64, D = 382
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{77, 77, 77, 5}));
    // (510·100 − 64·250) / 382 = 91, (510·50 − 64·300) / 382 = 16, (510·200 − 64·150) / 382 = 241
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{91, 16, 241, 5}));
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Boost")) << "renamed for good";
}

TEST(GraphColorNodes, TritoneRampMeetsMidAt127AndHighAt255)
{
    CQuickBitmap in;
    // The last pixel's level is the mean of its channels: (90 + 0 + 0) / 3 = 30.
    FillRow(in, {{127, 127, 127, 1}, {255, 255, 255, 2}, {0, 0, 0, 3}, {90, 0, 0, 4}});
    CGraphTritone node;
    // A COLORREF holds red in its lowest byte, so 0x102030 reads blue, green, red, just like the
    // expected pixels.
    node.SetParamValue(CGraphTritone::kLow, 0x102030);
    node.SetParamValue(CGraphTritone::kMid, 0x405060);
    node.SetParamValue(CGraphTritone::kHigh, 0xA0B0C0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelOf(node.m_output, 0), (Pixel{0x40, 0x50, 0x60, 1}));
    EXPECT_EQ(PixelOf(node.m_output, 1), (Pixel{0xA0, 0xB0, 0xC0, 2}));
    EXPECT_EQ(PixelOf(node.m_output, 2), (Pixel{0x10, 0x20, 0x30, 3}));
    // Level 30 of 127 between the low and the mid colour: 0x10 + 48 · 30/127 = 27.3
    EXPECT_EQ(PixelOf(node.m_output, 3)[0], 27);

    // With one colour at all three stops, each level must return exactly that colour, so
    // interpolation weights that do not add up to one would show.
    for (int i : {CGraphTritone::kLow, CGraphTritone::kMid, CGraphTritone::kHigh})
        node.SetParamValue(i, 0x336699);
    FillPicture(in, 20, 7);
    ASSERT_EQ(node.Process(&in), 1);
    for (int x = 0; x < 20; ++x)
        ASSERT_EQ(PixelOf(node.m_output, x, 3), (Pixel{0x33, 0x66, 0x99, PixelAt(in, x, 3)[3]}));
}

}  // namespace graph_color_nodes_test
