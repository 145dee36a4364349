/*
 * Checks the colour-space converters and the split and merge nodes on small bitmaps, by exact
 * pixel values and by round trips. Two tags on the bitmaps connect the nodes. The colour-space tag
 * says which model the bytes hold, 0 meaning none, and picks the direction when auto-sense is on.
 * The channel tag says which channel a grey picture came from, and merge uses it to put that
 * channel back. A tag lost or left behind would therefore send the next node the wrong way.
 */
#include "engine/nodes/GraphChannelNodes.h"
#include "engine/nodes/GraphColorSpaceNodes.h"
#include "engine/nodes/GraphToneNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace graph_color_space_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

using Px = std::array<int, 4>; // B, G, R, A

// Builds a one-row image from blue, green, red, alpha values and stamps its colour-space tag; 0
// leaves it untagged. Values are cut to a byte, so they have to lie in 0 to 255.
void Pixels(CQuickBitmap& image, std::initializer_list<Px> pixels, int space = 0)
{
    image.Create(static_cast<int>(pixels.size()), 1);
    BYTE* p = image.GetBits();
    for (const Px& px : pixels)
        for (int c = 0; c < 4; ++c)
            *p++ = static_cast<BYTE>(px[c]);
    image.SetColorSpaceTag(space);
}

// Counts i through the whole image as if the rows followed each other without a gap, so pixel (x,
// y) is y · width + x.
Px At(const CQuickBitmap& image, int i)
{
    const BYTE* p = image.GetBits() + i * 4;
    return {p[0], p[1], p[2], p[3]};
}


// HSL, HSV and Lab store their values from the red byte downwards: hue or L in red, saturation or
// a in green, the third value in blue. Pure green in HSV therefore has red byte 85, a third of a
// turn.
TEST(GraphColorSpaceNodes, WorkedNumbersOfEachModel)
{
    struct Case {
        std::unique_ptr<CGraphColorSpaceNode> node;
        int direction;
        Px in, out;
    };
    // Hue byte 254 lies 1/255 of a turn short of red, which is 6/255 of a sixth, so blue is left
    // at 6.
    Case cases[] = {
        // HSL: pure red is hue 0, full saturation, lightness (int)(0.5 × 255.999).
        {std::make_unique<CGraphHSL>(), 0, {0, 0, 255, 77}, {127, 255, 0, 77}},
        {std::make_unique<CGraphHSL>(), 0, {90, 90, 90, 255}, {90, 0, 0, 255}},
        // Lab: white and black sit on the neutral axis.
        {std::make_unique<CGraphXYZ>(), 0, {255, 255, 255, 9}, {128, 128, 255, 9}},
        {std::make_unique<CGraphXYZ>(), 0, {0, 0, 0, 255}, {128, 128, 0, 255}},
        // CMYK: K in the alpha byte; black is K alone, white nothing at all.
        {std::make_unique<CGraphCMYK>(), 0, {0, 0, 0, 255}, {0, 0, 0, 255}},
        {std::make_unique<CGraphCMYK>(), 0, {255, 255, 255, 255}, {0, 0, 0, 0}},
        {std::make_unique<CGraphCMYK>(), 1, {200, 100, 50, 255}, {0, 0, 0, 255}},
        {std::make_unique<CGraphCMYK>(), 1, {0, 0, 0, 0}, {255, 255, 255, 255}},
        // HSV: a hue byte of 255 is a whole turn, so it is red; 254 is the last sixth.
        {std::make_unique<CGraphHSV>(), 1, {255, 255, 255, 40}, {0, 0, 255, 40}},
        {std::make_unique<CGraphHSV>(), 1, {255, 255, 254, 40}, {6, 0, 255, 40}},
        {std::make_unique<CGraphHSV>(), 0, {0, 255, 0, 1}, {255, 255, 85, 1}},
    };
    // A Case owns its node through unique_ptr and cannot be copied, hence the reference.
    for (Case& c : cases) {
        CQuickBitmap in;
        Pixels(in, {c.in});
        // The inputs are untagged, so auto-sense would convert all of them to the model; with it
        // off, kDirection decides.
        c.node->SetParamValue(CGraphColorSpaceNode::kAutoSense, 0);
        c.node->SetParamValue(CGraphColorSpaceNode::kDirection, c.direction);
        ASSERT_EQ(c.node->Process(&in), 1);
        EXPECT_EQ(At(c.node->m_output, 0), c.out) << c.node->GetModel().toModelName << " " << c.direction;
        EXPECT_EQ(c.node->m_output.GetColorSpaceTag(), c.direction == 0 ? c.node->GetModel().tag : 0);
    }
}

TEST(GraphColorSpaceNodes, AutoSenseRoundTripsEndUntagged)
{
    CQuickBitmap in;
    FillPicture(in, 64, 48, 2);
    // Planted so that the conversion can be seen to clear it.
    in.SetChannelTag(2);
    std::unique_ptr<CGraphColorSpaceNode> makers[] = {std::make_unique<CGraphHSL>(), std::make_unique<CGraphHSV>(),
                                                      std::make_unique<CGraphXYZ>(), std::make_unique<CGraphCMYK>()};
    // A hue byte is 1/256 of a turn: saturated colours come back a few levels off.
    const int tolerance[] = {6, 6, 6, 1};
    for (int k = 0; k < 4; ++k) {
        CGraphColorSpaceNode& there = *makers[k];
        ASSERT_EQ(there.Process(&in), 1);
        EXPECT_EQ(there.m_output.GetColorSpaceTag(), there.GetModel().tag);
        EXPECT_EQ(there.m_output.GetChannelTag(), 0);
        EXPECT_EQ(there.m_lastSensedToModel, 1);
        // Draw names the node after the direction last sensed, so it has to follow the Process
        // call it reports on.
        there.Draw(nullptr, 0, 0, 0, 1);
        EXPECT_EQ(there.m_name, CString(there.GetModel().toModelName));
        // The second run rewrites this node's m_output, so its input has to be a separate copy.
        // The copy must carry the colour-space tag too, since that is what turns the direction
        // round.
        CQuickBitmap converted;
        converted.CopyFrom(there.m_output);
        ASSERT_EQ(there.Process(&converted), 1);
        EXPECT_EQ(there.m_output.GetColorSpaceTag(), 0);
        EXPECT_EQ(there.m_lastSensedToModel, 0);
        there.Draw(nullptr, 0, 0, 0, 1);
        EXPECT_EQ(there.m_name, CString(there.GetModel().toRgbName));
        // Alpha stays out of the comparison because CMYK keeps K in that byte and comes back
        // opaque.
        int worst = 0;
        for (int i = 0; i < 64 * 48; ++i)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(At(there.m_output, i)[c] - At(in, i)[c]));
        EXPECT_LE(worst, tolerance[k]) << k;
    }
}

TEST(GraphColorSpaceNodes, DirectionsTheSenseSeesAndTheResets)
{
    // Only whether the tag is non-zero counts: HSL data fed to CMYK is read as CMYK.
    CGraphCMYK cmyk;
    CQuickBitmap tagged;
    Pixels(tagged, {{0, 0, 0, 255}}, 1);
    ASSERT_EQ(cmyk.Process(&tagged), 1);
    EXPECT_EQ(At(cmyk.m_output, 0), (Px{0, 0, 0, 255}));
    // The pixel alone proves nothing, as opaque black and K alone are the same four bytes. The
    // cleared tag shows that the data was converted back to RGB.
    EXPECT_EQ(cmyk.m_output.GetColorSpaceTag(), 0);
    // Direction 1 with auto-sense off converts an untagged image back all the same.
    CGraphHSL hsl;
    hsl.SetParamValue(CGraphColorSpaceNode::kAutoSense, 0);
    hsl.SetParamValue(CGraphColorSpaceNode::kDirection, 1);
    CQuickBitmap plain;
    // Read as HSL these bytes are lightness 127, saturation 255 and hue 0, so red becomes 2 · 127
    // = 254.
    Pixels(plain, {{127, 255, 0, 255}});
    ASSERT_EQ(hsl.Process(&plain), 1);
    // Red's lightness byte 127 is just under one half.
    EXPECT_EQ(At(hsl.m_output, 0), (Px{0, 0, 254, 255}));
    // A stored direction outside 0..1 leaves the copy.
    hsl.GetParams().GetEntry(CGraphColorSpaceNode::kDirection)->value = NAN;
    // NaN compares equal to neither 0 nor 1, so neither conversion may run.
    ASSERT_EQ(hsl.Process(&plain), 1);
    EXPECT_EQ(Bytes(hsl.m_output), Bytes(plain));

    // A reset turns auto-sense off for CMYK but on for HSV, although a fresh CMYK node senses, as
    // the round trip relies on.
    cmyk.SetParamValue(CGraphColorSpaceNode::kDirection, 1);
    cmyk.ResetParams();
    EXPECT_EQ(cmyk.IsParamOn(CGraphColorSpaceNode::kAutoSense), 0);
    EXPECT_EQ(cmyk.GetParamValue(CGraphColorSpaceNode::kDirection), 0);
    CGraphHSV hsv;
    hsv.SetParamValue(CGraphColorSpaceNode::kDirection, 1);
    hsv.ResetParams();
    EXPECT_NE(hsv.IsParamOn(CGraphColorSpaceNode::kAutoSense), 0);
    EXPECT_EQ(hsv.GetParamValue(CGraphColorSpaceNode::kDirection), 0);

    // A null pointer and a bitmap that was never created both return 0; only the status text tells
    // them apart.
    CQuickBitmap empty;
    EXPECT_EQ(hsv.Process(nullptr), 0);
    EXPECT_EQ(hsv.m_status, CString(u"Serious Error"));
    EXPECT_EQ(hsv.Process(&empty), 0);
    EXPECT_EQ(hsv.m_status, CString(u"No Valid Input"));
}

// Channel numbers run red, green, blue, alpha, unlike the byte order: 3 takes the alpha 70 and 0
// takes the red 60. The value fills all three colour bytes, alpha becomes 255, and the channel tag
// is the number plus one.
TEST(GraphChannelNodes, SplitTakesAChannelAndTagsIt)
{
    CGraphSplitChannels split;
    CQuickBitmap in;
    Pixels(in, {{10, 20, 30, 0}, {40, 50, 60, 70}}, 1);
    split.SetParamValue(CGraphSplitChannels::kChannel, 3);
    ASSERT_EQ(split.Process(&in), 1);
    EXPECT_EQ(At(split.m_output, 0), (Px{0, 0, 0, 255}));
    EXPECT_EQ(At(split.m_output, 1), (Px{70, 70, 70, 255}));
    EXPECT_EQ(split.m_output.GetChannelTag(), 4);
    EXPECT_EQ(split.m_output.GetColorSpaceTag(), 1);
    // The labels follow the colour space of the input just processed, here tag 1.
    EXPECT_EQ(split.GetParamText(CGraphSplitChannels::kChannel),
              CString(u"H (Hue)|S (Saturation)|L (Lightness)|Alpha Channel"));
    split.SetParamValue(CGraphSplitChannels::kChannel, 0);
    ASSERT_EQ(split.Process(&in), 1);
    EXPECT_EQ(At(split.m_output, 1), (Px{60, 60, 60, 255}));
    EXPECT_EQ(split.m_output.GetChannelTag(), 1);
    split.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(split.m_color, CGraphNode::GetCategoryColor(1, 0));
    EXPECT_EQ(split.m_showCaption, 0);
}

TEST(GraphChannelNodes, SplitThenAGreyFilterThenMergePutsTheChannelBack)
{
    CQuickBitmap in;
    FillPicture(in, 37, 29, 8);
    CGraphSplitChannels split;
    split.SetParamValue(CGraphSplitChannels::kChannel, 1);
    ASSERT_EQ(split.Process(&in), 1);
    CGraphMergeChannels merge;
    // Unfiltered, the channel goes back where it came from: A again.
    ASSERT_EQ(merge.ProcessPair(&in, &split.m_output), 1);
    EXPECT_EQ(Bytes(merge.m_output), Bytes(in));
    EXPECT_EQ(merge.m_channelB, 2);
    // Through Invert, only that channel changes.
    CGraphInvert invert;
    // Invert has to pass the channel tag on. Without it, merge would take the grey picture for a
    // whole B and copy it into all three colour channels.
    ASSERT_EQ(invert.Process(&split.m_output), 1);
    EXPECT_EQ(invert.m_output.GetChannelTag(), 2);
    ASSERT_EQ(merge.ProcessPair(&in, &invert.m_output), 1);
    for (int i = 0; i < 37 * 29; ++i) {
        const Px a = At(in, i), o = At(merge.m_output, i);
        ASSERT_EQ(o, (Px{a[0], 255 - a[1], a[2], a[3]})) << i;
    }
    // The result is a whole picture again, so a leftover tag would mislead the next merge.
    EXPECT_EQ(merge.m_output.GetChannelTag(), 0);
}

TEST(GraphChannelNodes, MergeModesAndInputChecks)
{
    CGraphMergeChannels merge;
    CQuickBitmap a, b, other, empty;
    // The differing tags show whose space counts where: the result and the target list follow A's
    // 2, the source list follows B's 3.
    Pixels(a, {{1, 2, 3, 4}}, 2);
    Pixels(b, {{50, 60, 70, 80}}, 3);
    // Auto with a whole B: B's colours, A's alpha.
    ASSERT_EQ(merge.ProcessPair(&a, &b), 1);
    EXPECT_EQ(At(merge.m_output, 0), (Px{50, 60, 70, 4}));
    EXPECT_EQ(merge.m_output.GetColorSpaceTag(), 2);
    EXPECT_EQ(merge.GetParamText(CGraphMergeChannels::kTarget),
              CString(u"H (Hue)|S (Saturation)|V (Value)|Alpha Channel"));
    EXPECT_EQ(merge.GetParamText(CGraphMergeChannels::kSource),
              CString(u"L Channel|a Channel|b Channel|Alpha Channel"));
    // Manual: alpha into alpha, then B's red into A's green.
    merge.SetParamValue(CGraphMergeChannels::kAutoSense, 0);
    merge.SetParamValue(CGraphMergeChannels::kSource, 3);
    merge.SetParamValue(CGraphMergeChannels::kTarget, 3);
    ASSERT_EQ(merge.ProcessPair(&a, &b), 1);
    EXPECT_EQ(At(merge.m_output, 0), (Px{1, 2, 3, 80}));
    // Source 0 is B's red, 70, and target 1 is A's green, so only the second byte changes.
    merge.SetParamValue(CGraphMergeChannels::kSource, 0);
    merge.SetParamValue(CGraphMergeChannels::kTarget, 1);
    ASSERT_EQ(merge.ProcessPair(&a, &b), 1);
    EXPECT_EQ(At(merge.m_output, 0), (Px{1, 70, 3, 4}));
    merge.ResetParams();
    EXPECT_NE(merge.IsParamOn(CGraphMergeChannels::kAutoSense), 0);

    // Two pixels against one: a size mismatch is reported like an invalid bitmap.
    Pixels(other, {{1, 2, 3, 4}, {1, 2, 3, 4}});
    EXPECT_EQ(merge.ProcessPair(&a, nullptr), 0);
    EXPECT_EQ(merge.m_status, CString(u"Serious Error"));
    EXPECT_EQ(merge.ProcessPair(&a, &empty), 0);
    EXPECT_EQ(merge.m_status, CString(u"No Valid Input"));
    EXPECT_EQ(merge.ProcessPair(&a, &other), 0);
    EXPECT_EQ(merge.m_status, CString(u"No Valid Input"));

    // B comes in from below the box.
    merge.m_x = 100;
    merge.m_y = 200;
    // Pins are offsets from the box corner: input 2 lies 25 right and 50 down, the output 16 down.
    EXPECT_EQ(merge.GetInputPinPos(2).x, 125);
    EXPECT_EQ(merge.GetInputPinPos(2).y, 250);
    EXPECT_EQ(merge.GetOutputPinPos().y, 216);
}

}  // namespace graph_color_space_nodes_test
