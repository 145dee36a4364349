// Reduce Colors and Segmentation.

#include "engine/nodes/GraphSegmentNodes.h"

#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <set>

namespace graph_segment_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

// Four flat quarters of different colours, alpha varied.
void FillQuarters(CQuickBitmap& bitmap, int w, int h)
{
    bitmap.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = bitmap.GetBits() + (static_cast<size_t>(y) * w + x) * 4;
            // The quarter number runs from 0 to 3: one for the right half plus two for the upper
            // stored rows. Quarter 0 gets the bytes 30, 200, 0 and quarter 3 gets 210, 80, 180, so
            // the four colours differ and none overflows a byte.
            const int q = (x >= w / 2) + 2 * (y >= h / 2);
            p[0] = static_cast<BYTE>(30 + 60 * q);
            p[1] = static_cast<BYTE>(200 - 40 * q);
            p[2] = static_cast<BYTE>(q * q * 20);
            // Alpha changes from pixel to pixel, so a node that averages or overwrites it is
            // noticed. At the sizes used here it peaks at 23 * 7 + 15 = 176 and does not wrap.
            p[3] = static_cast<BYTE>(x * 7 + y);
        }
}

std::set<uint32_t> Colours(const CQuickBitmap& bitmap)
{
    std::set<uint32_t> colours;
    // Read as one little-endian number, a pixel has blue in the low byte and alpha in the top one.
    // The mask drops alpha, so pixels that differ only there count as one colour.
    const auto* p = reinterpret_cast<const uint32_t*>(bitmap.GetBits());
    for (int i = 0; i < bitmap.GetWidth() * bitmap.GetHeight(); ++i)
        colours.insert(p[i] & 0xFFFFFF);
    return colours;
}


TEST(GraphMorphoSegment, FewColoursStayAndEachMethodTreatsAlphaItsWay)
{
    CQuickBitmap in;
    FillQuarters(in, 20, 14);
    CGraphMorphoSegment node;
    // The budget equals the number of colours in the picture, so the starting method must return
    // them exactly. It makes every pixel opaque, whereas the octree below keeps the input's alpha.
    node.SetParamValue(CGraphMorphoSegment::kColors, 4);
    ASSERT_EQ(node.Process(&in), 1);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 20; ++x) {
            const auto p = PixelOf(node.m_output, x, y), q = PixelOf(in, x, y);
            EXPECT_EQ((std::array<BYTE, 3>{p[0], p[1], p[2]}), (std::array<BYTE, 3>{q[0], q[1], q[2]}));
            EXPECT_EQ(p[3], 255);
        }

    CQuickBitmap picture;
    FillPicture(picture, 30, 20);
    node.SetParamValue(CGraphMorphoSegment::kMethod, CGraphMorphoSegment::kOctree);
    ASSERT_EQ(node.Process(&picture), 1);
    // Four is an upper bound: the method may settle on fewer.
    EXPECT_LE(Colours(node.m_output).size(), 4u);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(PixelOf(node.m_output, x, y)[3], PixelOf(picture, x, y)[3]);
    node.SetParamValue(CGraphMorphoSegment::kMethod, CGraphMorphoSegment::kBinarySplit);
    ASSERT_EQ(node.Process(&picture), 1);
    EXPECT_LE(Colours(node.m_output).size(), 4u);
}

TEST(GraphSegmentation, SettingsFollowTheParametersAndTheViewScale)
{
    CGraphSegmentation node;
    auto s = node.GetSettings();
    EXPECT_FLOAT_EQ(s.k, 300);
    EXPECT_EQ(s.minSize, 500);
    // Coarse multiplies the smallest region by five, 500 to 2500.
    node.SetParamValue(CGraphSegmentation::kMode, CGraphSegmentation::kCoarse);
    EXPECT_EQ(node.GetSettings().minSize, 2500);
    // The threshold follows the scale, 300 * 0.5 = 150, but the smallest region is an area and
    // follows its square: 2500 * 0.25 = 625.
    SetViewScale(node, 0.5);
    s = node.GetSettings();
    EXPECT_FLOAT_EQ(s.k, 150);
    EXPECT_EQ(s.minSize, 625);
    node.ResetParams();
    // Both reset values are exact in binary, so plain equality is sound.
    EXPECT_EQ(node.GetParamValue(CGraphSegmentation::kPatchSize), 3.125);
    EXPECT_EQ(node.GetParamValue(CGraphSegmentation::kThreshold), 28.125);
}

TEST(GraphSegmentation, Threshold0JoinsOnlyEqualNeighbours)
{
    CQuickBitmap in;
    FillPicture(in, 25, 18);
    CGraphSegmentation node;
    // With both values at 0, regions join only across equal pixels and no small region is merged
    // away, so each mean is the colour already there.
    node.SetParamValue(CGraphSegmentation::kThreshold, 0);
    node.SetParamValue(CGraphSegmentation::kPatchSize, 0);
    ASSERT_EQ(node.Process(&in), 1);
    // Regions of equal pixels have those pixels' colour.
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));

    // The small-region pass then gathers tiny regions into bigger ones.
    node.SetParamValue(CGraphSegmentation::kPatchSize, 10); // 100 pixels
    ASSERT_EQ(node.Process(&in), 1);
    // If each region holds at least 100 pixels, 25 * 18 = 450 pixels have room for four; the
    // integer division gives that 4.
    EXPECT_LE(Colours(node.m_output).size(), 25u * 18 / 100);
}

TEST(GraphSegmentation, RandomColoursMixWithTheMeans)
{
    CQuickBitmap in;
    FillQuarters(in, 24, 16);
    CGraphSegmentation node;
    node.SetParamValue(CGraphSegmentation::kMode, CGraphSegmentation::kRandomColours);
    node.SetParamValue(CGraphSegmentation::kPatchSize, 0);
    node.SetParamValue(CGraphSegmentation::kThreshold, 1);
    // A mix of 0 uses the region means alone. The quarters are flat and further apart than the
    // threshold of 1, so the output equals the input.
    node.SetParamValue(CGraphSegmentation::kColorMix, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));

    // At 100 the random colours replace the means. There must still be four, one to a quarter, but
    // not the same set as before.
    node.SetParamValue(CGraphSegmentation::kColorMix, 100);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Colours(node.m_output).size(), 4u);
    EXPECT_NE(Colours(node.m_output), Colours(in));
    for (int x = 0; x < 24; ++x)
        EXPECT_EQ(PixelOf(node.m_output, x, 3)[3], PixelOf(in, x, 3)[3]);
}

TEST(GraphSegmentation, TheSecondInputGivesColoursWhenSwitchedOn)
{
    CGraphSegmentation node;
    node.SetParamValue(CGraphSegmentation::kSecondImage, 1);
    node.OnParamChanged(CGraphSegmentation::kSecondImage);
    EXPECT_EQ(node.GetNumInputs(), 2);
    CQuickBitmap in, pattern, narrow, low;
    FillQuarters(in, 24, 16);
    // The pattern's alpha is 0, so the check at (3, 3), where the input has 3 * 7 + 3 = 24, shows
    // that alpha comes from the first picture. The bytes 5, 6, 7 read back as 0x070605.
    FillFlat(pattern, 24, 16, 5, 6, 7, 0);
    FillFlat(narrow, 20, 16, 5, 6, 7, 0);
    FillFlat(low, 24, 10, 5, 6, 7, 0);
    node.SetParamValue(CGraphSegmentation::kColorMix, 100);
    ASSERT_EQ(node.ProcessPair(&in, &pattern), 1);
    EXPECT_EQ(Colours(node.m_output), (std::set<uint32_t>{0x070605}));
    EXPECT_EQ(PixelOf(node.m_output, 3, 3)[3], PixelOf(in, 3, 3)[3]);
    // A second picture that is too narrow (20 of 24 columns) or too low (10 of 16 rows) is
    // refused, as is a null one.
    EXPECT_EQ(node.ProcessPair(&in, &narrow), 0);
    EXPECT_EQ(node.ProcessPair(&in, &low), 0);
    EXPECT_EQ(node.ProcessPair(&in, nullptr), 0);
    EXPECT_EQ(node.m_status, CString(u"Serious Error"));

    // Switching the option off and passing the change on takes the second input away again.
    node.SetParamValue(CGraphSegmentation::kSecondImage, 0);
    node.OnParamChanged(0);
    EXPECT_EQ(node.GetNumInputs(), 1);
}

}  // namespace graph_segment_nodes_test
