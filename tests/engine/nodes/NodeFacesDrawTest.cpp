// The faces of the compositing, channel, generator, gradient, screen-mask,
// kernel and displacement nodes on memory contexts at zoom 1 and 2: each case
// a node in some state, a region of its box in workspace units and what the
// region must (or must not) hold there.

#include "engine/NodeFaceProbes.h"

#include "engine/nodes/GraphBlend.h"
#include "engine/nodes/GraphChannelNodes.h"
#include "engine/nodes/GraphCompositeNodes.h"
#include "engine/nodes/GraphFFTNodes.h"
#include "engine/nodes/GraphFur.h"
#include "engine/nodes/GraphGenerator.h"
#include "engine/nodes/GraphGradientNodes.h"
#include "engine/nodes/GraphNoise.h"
#include "engine/nodes/GraphPyramidBlend.h"
#include "engine/nodes/GraphRemapNodes.h"
#include "engine/nodes/GraphScreenNodes.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace node_faces_draw_test {

using namespace torvane;
using namespace facetest;

// No icons: the faces are judged on what they draw themselves.
class NodeFacesDraw : public ::testing::Test {
protected:
    void SetUp() override { VsSetProgramFolder(CString::FromUtf8(m_empty.Path())); }
    void TearDown() override { VsSetProgramFolder(CString()); }
    ScratchFolder m_empty;
};

using Make = std::function<std::unique_ptr<CGraphNode>()>;

template <class Node>
std::unique_ptr<CGraphNode> Placed(std::unique_ptr<Node> node)
{
    node->m_id = 9;
    node->m_x = kNodeX;
    node->m_y = kNodeY;
    return node;
}

template <class Node, class Setup>
Make Node_(Setup setup)
{
    return [setup] {
        auto node = std::make_unique<Node>();
        setup(*node);
        return Placed(std::move(node));
    };
}

auto Nothing = [](auto&) {};

Make BlendOfType(int type)
{
    return Node_<CGraphBlend>([type](CGraphBlend& n) { n.SetParamValue(CGraphBlend::kType, type); });
}

Make GradientBlend(int swap, bool thumbnail, int stale)
{
    return Node_<CGraphGradientBlend>([=](CGraphGradientBlend& n) {
        n.SetParamValue(CGraphGradientBlend::kSwap, swap);
        if (thumbnail)
            Solid(n.m_preview, 40, 26, kThumb);
        n.m_thumbnailStale = stale;
    });
}

Make Split(int space)
{
    return Node_<CGraphSplitChannels>([space](CGraphSplitChannels& n) { n.m_inputSpace = space; });
}

Make Merge(int spaceA, int spaceB)
{
    return Node_<CGraphMergeChannels>([=](CGraphMergeChannels& n) {
        n.m_spaceA = spaceA;
        n.m_spaceB = spaceB;
        n.m_channelB = 1;
    });
}

Make Generator(int mode)
{
    return Node_<CGraphGenerator>([mode](CGraphGenerator& n) {
        n.SetParamValue(CGraphGenerator::kMode, mode);
        n.SetParamValue(CGraphGenerator::kSetColour, kSetColour);
    });
}

// A gradient that has run once on a 64 × 40 picture when `run`.
Make Gradient(bool run)
{
    return Node_<CGraphGradient>([run](CGraphGradient& n) {
        n.ResetParams();
        if (run) {
            CQuickBitmap in;
            Solid(in, 64, 40, RGB(90, 90, 90));
            n.Process(&in);
        }
    });
}

Make Kernel(bool preview)
{
    return Node_<CGraphEllipse>([preview](CGraphEllipse& n) {
        if (preview)
            Solid(n.m_preview, 16, 16, kThumb);
    });
}

struct FaceCase {
    const char* what;
    Make make;
    float zoom;
    RECT region; // workspace units from the box's top-left corner
    Match match;
    Expect expect;
};

TEST_F(NodeFacesDraw, EachFaceShowsWhatItsStateCallsFor)
{
    const COLORREF tagOf0 = CGraphNode::GetPaletteColor(0);
    const COLORREF tagOf3 = CGraphNode::GetPaletteColor(3);
    const COLORREF tagOf30 = CGraphNode::GetPaletteColor(30);
    // Tags hang from the middle of the bottom edge, 6 units below it.
    const auto tagBand = [](int width, int height) { return RECT{width / 2 - 8, height + 1, width / 2 + 8, height + 5}; };
    const std::vector<FaceCase> cases = {
        // Blend Layers (80 × 60): the type's palette colour in the tag, A and B at the pins (16 and 44).
        {"blend type 0 tag", BlendOfType(0), 1, tagBand(80, 60), Is(tagOf0), kSome},
        {"blend type 3 tag", BlendOfType(3), 2, tagBand(80, 60), Is(tagOf3), kSome},
        {"blend type 3 tag is not type 0's", BlendOfType(3), 1, tagBand(80, 60), Is(tagOf0), kNone},
        {"blend type 30 tag", BlendOfType(30), 1, tagBand(80, 60), Is(tagOf30), kSome},
        {"blend letter A", BlendOfType(0), 1, RECT{5, 10, 16, 22}, Near(kDark), kSome},
        {"blend letter B", BlendOfType(0), 2, RECT{5, 38, 16, 50}, Near(kDark), kSome},
        {"blend fill", BlendOfType(0), 2, RECT{40, 4, 70, 12}, Is(0x724372), kAll},
        // Merge Alpha (80 × 60): the dotted line on the row of A's pin and the output's (20).
        {"merge alpha dots", Node_<CGraphAlphaMerge>(Nothing), 1, RECT{10, 20, 70, 21}, Is(kDark), kSome},
        {"merge alpha dots leave gaps", Node_<CGraphAlphaMerge>(Nothing), 1, RECT{10, 20, 70, 21}, Is(0x818181),
         kSome},
        {"merge alpha word", Node_<CGraphAlphaMerge>(Nothing), 2, RECT{25, 42, 55, 57}, Is(RGB(150, 150, 150)),
         kSome},
        // Gradient Blend: the tag dark or, swapped, white; the thumbnail only above zoom 1 and when not stale.
        {"gradient blend tag", GradientBlend(0, false, 1), 1, tagBand(80, 60), Is(kDark), Over(kWhite)},
        {"gradient blend tag swapped", GradientBlend(1, false, 1), 2, tagBand(80, 60), Is(kWhite), Over(kDark)},
        {"gradient blend thumbnail at 2", GradientBlend(0, true, 0), 2, RECT{34, 26, 54, 34}, Is(kThumb), kAll},
        {"gradient blend thumbnail not at 1", GradientBlend(0, true, 0), 1, RECT{0, 0, 80, 60}, Is(kThumb), kNone},
        {"gradient blend stale thumbnail", GradientBlend(0, true, 1), 2, RECT{0, 0, 80, 60}, Is(kThumb), kNone},
        // Channel Split (50 × 50): the fill of the space, its name left of the box.
        {"split RGB fill", Split(0), 1, RECT{3, 28, 6, 34}, Is(0x483D38), kAll},
        {"split HSL fill", Split(1), 2, RECT{3, 28, 6, 34}, Is(0x28A6A8), kAll},
        {"split Lab fill", Split(3), 1, RECT{3, 28, 6, 34}, Is(0x945F14), kAll},
        {"split space label", Split(3), 2, RECT{-40, 17, -8, 33}, Near(kDark), kSome},
        {"split no label before a run", Split(-1), 1, RECT{-40, 17, -8, 33}, Near(kDark), kNone},
        // Channel Merge (50 × 50): outer box in A's colour, inner in B's, "Mismatch" when they differ.
        {"merge outer fill", Merge(0, 3), 2, RECT{2, 28, 4, 34}, Is(0x483D38), kAll},
        {"merge inner fill", Merge(0, 3), 1, RECT{9, 30, 12, 33}, Is(0x945F14), kAll},
        {"merge text on RGB", Merge(0, 3), 2, RECT{12, 24, 38, 44}, Is(RGB(200, 200, 200)), kSome},
        {"merge mismatch", Merge(0, 3), 1, tagBand(50, 50), Is(0x26B4CC), kSome},
        {"merge no mismatch", Merge(3, 3), 2, tagBand(50, 50), Is(0x26B4CC), kNone},
        // Generator (100 × 50): the set colour as fill in "Solid Color", the mode's colour in the tag.
        {"generator solid fill", Generator(CGraphGenerator::kSolidColour), 1, RECT{5, 25, 10, 35}, Is(kSetColour),
         kAll},
        {"generator bars fill", Generator(CGraphGenerator::kTestBars), 2, RECT{5, 25, 10, 35}, Is(0x1E2977), kAll},
        {"generator solid tag", Generator(CGraphGenerator::kSolidColour), 1, tagBand(100, 50),
         Is(CGraphNode::GetPaletteColor(CGraphGenerator::kSolidColour)), kSome},
        {"generator bars tag", Generator(CGraphGenerator::kTestBars), 2, tagBand(100, 50), Is(tagOf0), kSome},
        // Gradient (70 × 70): its preview below the caption band only after a run and above zoom 1.
        {"gradient before a run", Gradient(false), 1.5f, RECT{4, 20, 66, 66}, Bright(), kNone},
        {"gradient after a run at 1", Gradient(true), 1, RECT{4, 20, 66, 66}, Bright(), kNone},
        {"gradient after a run at 1.5", Gradient(true), 1.5f, RECT{4, 20, 66, 66}, Bright(), kSome},
        // Screen Mask (80 × 50) and Displacement (100 × 50): the inputs named beside pins 12 and 37.
        {"screen mask image", Node_<CGraphLinescreen>(Nothing), 1, RECT{6, 6, 40, 19}, Near(kDark), kSome},
        {"screen mask screen", Node_<CGraphLinescreen>(Nothing), 2, RECT{6, 31, 70, 44}, Near(kDark), kSome},
        {"displacement image", Node_<CGraphDisplacement>(Nothing), 2, RECT{6, 6, 40, 19}, Near(kDark), kSome},
        {"displacement map", Node_<CGraphDisplacement>(Nothing), 1, RECT{6, 31, 90, 44}, Near(kDark), kSome},
        // Kernels (50 × 50): the preview inset by 2 × zoom.
        {"kernel preview", Kernel(true), 2, RECT{3, 3, 44, 47}, Is(kThumb), kAll},
        {"kernel preview inset", Kernel(true), 2, RECT{0, 24, 1, 26}, Is(kThumb), kNone},
        {"kernel without preview", Kernel(false), 1, RECT{0, 0, 50, 50}, Is(kThumb), kNone},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(c.zoom);
        std::unique_ptr<CGraphNode> node = c.make();
        Canvas canvas;
        ASSERT_EQ(node->Draw(canvas.Dc(), 0, 0, 0, c.zoom), 1);
        ExpectRegion(canvas, c.region, c.zoom, c.match, c.expect);
    }
}

TEST_F(NodeFacesDraw, TheCurrentNodeIsLightened)
{
    for (float zoom : {1.0f, 2.0f}) {
        auto node = BlendOfType(0)();
        Canvas canvas;
        node->Draw(canvas.Dc(), 0, 0, node->m_id, zoom);
        ExpectRegion(canvas, RECT{40, 6, 70, 12}, zoom, Is(CGraphNode::LightenColor(0x724372)), kSome);
        auto split = Split(0)();
        Canvas other;
        split->Draw(other.Dc(), 0, 0, split->m_id, zoom);
        ExpectRegion(other, RECT{6, 28, 9, 34}, zoom, Is(CGraphNode::LightenColor(0x483D38)), kAll);
    }
}

TEST_F(NodeFacesDraw, MergeAlphaDrawsADottedLineNotASolidOne)
{
    auto node = Node_<CGraphAlphaMerge>(Nothing)();
    Canvas canvas;
    node->Draw(canvas.Dc(), 0, 0, 0, 1);
    int dark = 0;
    const int y = kNodeY + 20;
    for (int x = kNodeX + 10; x < kNodeX + 70; ++x)
        dark += canvas.ColorAt(x, y) == kDark;
    EXPECT_GT(dark, 20);
    EXPECT_LT(dark, 40);
}

TEST_F(NodeFacesDraw, ChannelMergeNamesWhatGoesWhere)
{
    struct Case {
        int autoSense, spaceA, spaceB, channelB, source, target;
        const char16_t* text;
    } cases[] = {
        {1, 0, 0, 1, 0, 0, u"R"},    {1, 0, 3, 2, 0, 0, u"a"},   {1, 0, 1, 0, 0, 0, u"HSL"},
        {0, 0, 0, 0, 0, 1, u"R->G"}, {0, 0, 0, 0, 2, 2, u"B"},   {0, 1, 3, 0, 0, 2, u"L"},
        {0, 3, 1, 0, 0, 0, u"H->L"}, {0, 4, 4, 0, 3, 3, u"K"},
    };
    for (const Case& c : cases) {
        CGraphMergeChannels node;
        node.SetParamValue(CGraphMergeChannels::kAutoSense, c.autoSense);
        node.SetParamValue(CGraphMergeChannels::kSource, c.source);
        node.SetParamValue(CGraphMergeChannels::kTarget, c.target);
        node.m_spaceA = c.spaceA;
        node.m_spaceB = c.spaceB;
        node.m_channelB = c.channelB;
        EXPECT_EQ(node.GetChannelText(), CString(c.text)) << c.source << " " << c.target;
    }
    // The wider text takes more of the box.
    const auto textWidth = [](int source, int target) {
        auto node = Merge(0, 0)();
        node->SetParamValue(CGraphMergeChannels::kAutoSense, 0);
        node->SetParamValue(CGraphMergeChannels::kSource, source);
        node->SetParamValue(CGraphMergeChannels::kTarget, target);
        Canvas canvas;
        node->Draw(canvas.Dc(), 0, 0, 0, 2);
        return InkWidth(canvas, RECT{0, 27, 50, 42}, 2, RGB(200, 200, 200));
    };
    EXPECT_GT(textWidth(0, 1), 2 * textWidth(0, 0));
}

TEST_F(NodeFacesDraw, NamesAfterDrawingAreTheLastingOnes)
{
    struct Case {
        Make make;
        const char16_t* name;
    } cases[] = {
        {Node_<CGraphFractalNoise>(Nothing), u"Fractal Noise"},
        {Node_<CGraphPyramidBlend>(Nothing), u"Harmonic Blend"},
        {Node_<CGraphFur>(Nothing), u"Neural"},
        {Node_<CGraphDisplacement>(Nothing), u"Displacement Map"},
        {Node_<CGraphBlend>(Nothing), u"Blend Layers"},
        {Node_<CGraphNoise>(Nothing), u"Noise"},
    };
    for (const Case& c : cases) {
        auto node = c.make();
        Canvas canvas;
        for (float zoom : {1.0f, 2.0f})
            node->Draw(canvas.Dc(), 0, 0, 0, zoom);
        EXPECT_EQ(node->m_name, CString(c.name));
    }
    // The kernel boxes lose their caption for good.
    auto kernel = Kernel(false)();
    kernel->m_showCaption = 1;
    Canvas canvas;
    kernel->Draw(canvas.Dc(), 0, 0, 0, 1);
    EXPECT_EQ(kernel->m_showCaption, 0);
}

}  // namespace node_faces_draw_test
