/*
 * Builds small node graphs in memory, runs them and checks what each node, the host window and the
 * mask groups are left with. A typical test adds nodes, connects them to main image node 1 and
 * Output node 2, gives the main image a picture with SetMain, and then calls RunQuickNow,
 * RunFullNow or StartFullRun. The picture must come before the run, because without it a run does
 * nothing. Node results are read as m_state: 0 is a clean result, 1 a missing source, 2 a node
 * given up and 3 a result for which a picture was resized. Tests that change the thread count of
 * the shared worker pool set it back to 0 at their end.
 */
#include "engine/GraphMaster.h"
#include "engine/GraphTestNodes.h"
#include "common/PinnedPictures.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

namespace graph_evaluation_test {

using namespace torvane;
using namespace graphtest;

TEST(GraphEvaluation, TheDefaultGraphCopiesTheMainImage)
{
    CGraphMaster master;
    CRecordingWnd window;
    CQuickBitmap image;
    FillImage(image, 64, 48, 9);
    master.SetMainInput(image.GetBits(), 64, 48);
    // The node's own preview is made when the input is set, before any run.
    EXPECT_EQ(master.FindNode(1)->m_preview.GetWidth(), 50);
    master.RunFullNow(&window);
    EXPECT_TRUE(SamePixels(*master.FindNode(2)->GetOutput(), image));
    EXPECT_EQ(window.messages, (std::vector<Message>{{Message::Progress, 100, 2}, {Message::Done, 0, 0}}));
    // The in-thread full run leaves the master marked as being in a final run, even after Done.
    EXPECT_EQ(master.IsFinalRun(), 1);
    // The step preview keeps the picture's aspect inside 155 × 135.
    EXPECT_EQ(master.m_stepPreview.GetWidth(), 155);
    // 48 rows scaled by 155 / 64 give 116.25, truncated to 116, which is inside the 135 limit, so
    // the width decides the scale.
    EXPECT_EQ(master.m_stepPreview.GetHeight(), 116);
}

TEST(GraphEvaluation, ProgressCountsTheChain)
{
    // Declared before the master, so it is destroyed after it, and its types are in place when
    // Chain asks for kCopy.
    CTestTypes types;
    CGraphMaster master;
    CRecordingWnd window;
    const auto ids = Chain(master, {kCopy});
    SetMain(master, 8, 8);
    master.RunQuickNow(&window);
    // The chain has three nodes: main image, copy and Output. The copy is reported as the second
    // of them, 2 * 100 / 3 = 66 truncated, and the Output as the third, 100. The opening message
    // carries node id 0, so a receiver must not look that id up as a node.
    EXPECT_EQ(window.messages, (std::vector<Message>{{Message::Progress, 0, 0},
                                                     {Message::Progress, 66, ids[0]},
                                                     {Message::Progress, 100, 2},
                                                     {Message::Done, 0, 0}}));
    // A test run reports nothing and uses the quick operations.
    master.RunTest();
    // Still the four messages of the quick run above.
    EXPECT_EQ(window.messages.size(), 4u);
    EXPECT_EQ(NodeAs<CCopyNode>(master, ids[0])->quick, 1);
    // The copy node was run with its quick flag at 1, yet the master's own flag reads 0 once the
    // test run is over.
    EXPECT_EQ(master.m_quickRun, 0);
}

// Mixes a chain listed in the wrong order with three kinds of node that can't finish, and checks
// that the first still completes while the others end in an error state instead of keeping the run
// alive.
TEST(GraphEvaluation, SweepsWaitForSourcesAndGiveUp)
{
    CTestTypes types;
    CGraphMaster master;
    // The consumer comes before its source in the list: it runs in the second sweep.
    const int late = master.AddNode(kCopy, 0, 0, nullptr);
    const int early = master.AddNode(kCopy, 0, 0, nullptr);
    master.Connect(1, early, 1);
    master.Connect(early, late, 1);
    master.Connect(late, 2, 1);
    const int failing = master.AddNode(kFail, 0, 0, nullptr);
    master.Connect(1, failing, 1);
    const int afterFailing = master.AddNode(kCopy, 0, 0, nullptr);
    master.Connect(failing, afterFailing, 1);
    const int unlinked = master.AddNode(kCopy, 0, 0, nullptr);
    const int wide = master.AddNode(kCopy, 0, 0, nullptr);
    // Three inputs and no link to any of them, against the one-input node above; both must end in
    // the same state.
    master.FindNode(wide)->SetNumInputs(3);
    SetMain(master, 8, 8);
    master.RunQuickNow(nullptr);

    // Eight nodes here: the main image, the Output and the six added above.
    const int n = master.GetNodeCount();
    // The order of running follows the links, not the ids: late has the lower id but the higher
    // m_order.
    EXPECT_LT(master.FindNode(early)->m_order, master.FindNode(late)->m_order);
    EXPECT_EQ(master.FindNode(late)->m_state, 0);
    EXPECT_TRUE(master.FindNode(2)->m_outputValid);
    // A failing node is tried again in later sweeps, and the number of tries is bounded by twice
    // the node count: 2 * 8 = 16 calls. Adding a node to this graph changes the expected number,
    // which is why it is computed from n.
    EXPECT_EQ(NodeAs<CFailNode>(master, failing)->processed, 2 * n);
    EXPECT_EQ(master.FindNode(failing)->m_state, 2);
    EXPECT_EQ(master.FindNode(afterFailing)->m_state, 2);
    // Its source never had a valid output, so it was given up without a single Process call.
    EXPECT_EQ(NodeAs<CCopyNode>(master, afterFailing)->processed, 0);
    // State 1 tells a node with no source apart from one that waited in vain for a source, which
    // gets 2.
    EXPECT_EQ(master.FindNode(unlinked)->m_state, 1);
    EXPECT_EQ(master.FindNode(wide)->m_state, 1);
    // The failing node, the one behind it, the unlinked one and the wide one. States 1 and 2 both
    // count as errors.
    EXPECT_EQ(master.CountErrors(), 4);
}

// Feeds two sources of chosen sizes into one pair node and records the sizes that its processing
// really received, so the matching is seen from the node's side.
TEST(GraphEvaluation, PairsOfTwoSizesAreMatched)
{
    struct Case {
        int aw, ah, bw, bh;
        bool noAutoResize;
        // 3 when a picture was resized to match, 0 when both were passed on as they were.
        int state;
        CPairNode::Sizes got;
    };
    // The common size is not simply the smaller or the larger one. In the first row the second
    // picture goes from 200 x 50 to 100 x 50, the size of the first; in the third row the first
    // goes from 200 x 50 to 200 x 80, the size of the second. The second row repeats the first
    // with the flag set, and both sizes stay.
    const Case cases[] = {
        {100, 50, 200, 50, false, 3, {100, 50, 100, 50}},
        {100, 50, 200, 50, true, 0, {100, 50, 200, 50}},
        {200, 50, 200, 80, false, 3, {200, 80, 200, 80}},
        {30, 20, 30, 20, false, 0, {30, 20, 30, 20}},
    };
    CTestTypes types;
    for (const Case& c : cases) {
        CGraphMaster master;
        const int a = master.AddNode(kSource, 0, 0, nullptr);
        const int b = master.AddNode(kSource, 0, 0, nullptr);
        NodeAs<CSourceNode>(master, a)->width = c.aw;
        NodeAs<CSourceNode>(master, a)->height = c.ah;
        NodeAs<CSourceNode>(master, b)->width = c.bw;
        NodeAs<CSourceNode>(master, b)->height = c.bh;
        const int pair = master.AddNode(kPair, 0, 0, nullptr);
        master.Connect(a, pair, 1);
        master.Connect(b, pair, 2);
        if (c.noAutoResize)
            master.FindNode(pair)->SetNoAutoResizeFlag();
        // The pair doesn't read the main image, but a run starts only when there is a usable one.
        SetMain(master, 4, 4);
        master.RunFullNow(nullptr);
        auto* node = NodeAs<CPairNode>(master, pair);
        // One entry means one processing call. It is an assertion that stops the test, because the
        // next line reads entry 0.
        ASSERT_EQ(node->sizes.size(), 1u) << c.aw << "x" << c.ah;
        const auto& got = node->sizes[0];
        EXPECT_EQ(node->m_state, c.state) << c.aw << "x" << c.ah;
        EXPECT_EQ(std::vector<int>({got.aw, got.ah, got.bw, got.bh}),
                  std::vector<int>({c.got.aw, c.got.ah, c.got.bw, c.got.bh}));
        // State 3 is a notice and not a failure: the output is valid in the resized rows too.
        EXPECT_TRUE(node->m_outputValid);
    }
}

// Uses a node that fails whenever it is processed, so a correct Output can only come from the
// bypass path.
TEST(GraphEvaluation, ABypassedNodePassesItsInputOn)
{
    CTestTypes types;
    CGraphMaster master;
    const auto ids = Chain(master, {kFail});
    master.FindNode(ids[0])->m_bypass = 1;
    SetMain(master, 8, 8, 3);
    master.RunFullNow(nullptr);
    // Bypassing means that Process isn't called at all, not that its result is dropped.
    EXPECT_EQ(NodeAs<CFailNode>(master, ids[0])->processed, 0);
    EXPECT_EQ(master.FindNode(ids[0])->m_wasBypassed, 1);
    EXPECT_EQ(master.FindNode(ids[0])->m_state, 0);
    CQuickBitmap expected;
    FillImage(expected, 8, 8, 3);
    EXPECT_TRUE(SamePixels(*master.FindNode(2)->GetOutput(), expected));
    // Any size: the board's colours over the main image's alpha, the bytes a
    // copy of the image with the board painted over it has.
    for (const auto& [width, height] : {std::pair{47, 31}, std::pair{300, 7}, std::pair{15, 40}}) {
        SetMain(master, width, height, 9);
        master.ShowOutputPlaceholder();
        CQuickBitmap painted;
        FillImage(painted, width, height, 9);
        painted.FillChecker(width / 15, 0x646464, 0x828282);
        EXPECT_TRUE(SamePixels(*master.FindNode(2)->GetOutput(), painted)) << width << "x" << height;
    }
}

TEST(GraphEvaluation, MaskGroupStates)
{
    CTestTypes types;
    // Mask downstream of its member: the member waits, is given up, the group ends at 1.
    {
        CGraphMaster master;
        const auto ids = Chain(master, {kCopy, kCopy});
        master.FindNode(ids[0])->m_groupId = 4;
        CGraphGroup* group = master.CreateGroup(4);
        group->m_isMask = 1;
        // ids[1] reads ids[0], while ids[0] needs ids[1] as its mask, so each waits for the other
        // and neither can ever run.
        group->m_maskNodeId = ids[1];
        SetMain(master, 8, 8);
        master.RunQuickNow(nullptr);
        EXPECT_EQ(master.FindNode(ids[0])->m_state, 2);
        EXPECT_EQ(group->m_maskState, 1);
    }
    // A mask of another size is resized; a member that resizes is not masked;
    // no mask node: processed without one.
    struct Case {
        int maskWidth;
        int memberSize;   // 0: a copy of the main image; else the size it makes
        int maskNodeId;   // 0: the mask source
        int state;
        int groupState;
    };
    // The main image is 8 x 8. Row one scales a 16 x 16 mask down and reports 3 on the member. Row
    // two fits as it is. In row three the member makes a 5 x 5 picture, so the mask is left out
    // without an error. Row four names node 99, which doesn't exist: the member still succeeds and
    // the group alone records it, as state 2.
    const Case cases[] = {{16, 0, 0, 3, 0}, {8, 0, 0, 0, 0}, {8, 5, 0, 0, 0}, {8, 0, 99, 0, 2}};
    for (const Case& c : cases) {
        CGraphMaster master;
        const int mask = master.AddNode(kSource, 0, 0, nullptr);
        NodeAs<CSourceNode>(master, mask)->width = c.maskWidth;
        NodeAs<CSourceNode>(master, mask)->height = c.maskWidth;
        const int member = master.AddNode(kCopy, 0, 0, nullptr);
        NodeAs<CCopyNode>(master, member)->resizeTo = c.memberSize;
        master.Connect(1, member, 1);
        master.Connect(member, 2, 1);
        master.FindNode(member)->m_groupId = 4;
        CGraphGroup* group = master.CreateGroup(4);
        group->m_isMask = 1;
        group->m_maskNodeId = c.maskNodeId ? c.maskNodeId : mask;
        SetMain(master, 8, 8);
        master.RunQuickNow(nullptr);
        EXPECT_EQ(master.FindNode(member)->m_state, c.state) << c.maskWidth << " " << c.memberSize;
        // A valid output is expected in all four rows, so trouble with a mask never costs the
        // member its picture.
        EXPECT_TRUE(master.FindNode(member)->m_outputValid);
        EXPECT_EQ(group->m_maskState, c.groupState);
    }
}

// Checks the mixing arithmetic on two pixels, first with the mask's intensity as weight (last
// argument 0), then with its alpha (last argument 1). The result is written over the out picture.
TEST(GraphEvaluation, GroupMaskMixesByTheMask)
{
    CQuickBitmap in;
    CQuickBitmap out;
    CQuickBitmap mask;
    in.Create(2, 1);
    out.Create(2, 1);
    mask.Create(2, 1);
    // Four bytes per pixel with alpha last. The first mask pixel is full in colour and zero in
    // alpha, so the two modes pick opposite pictures for it.
    const BYTE inPixels[] = {200, 100, 0, 10, 0, 0, 0, 20};
    const BYTE outPixels[] = {0, 100, 200, 30, 255, 255, 255, 40};
    const BYTE maskPixels[] = {255, 255, 255, 0, 30, 60, 90, 128};
    std::copy(std::begin(inPixels), std::end(inPixels), in.GetBits());
    std::copy(std::begin(maskPixels), std::end(maskPixels), mask.GetBits());
    std::copy(std::begin(outPixels), std::end(outPixels), out.GetBits());
    EXPECT_EQ(CGraphMaster::ApplyGroupMask(&in, &out, &mask, 0), 1);
    // The weight is divided by 256, so even a full 255 loses a little: 100 * 255 / 256 = 99 and
    // 200 * 255 / 256 = 199. The second mask pixel has the mean 60, and 255 * 60 / 256 = 59. The
    // alpha bytes 30 and 40 are those of the out picture, untouched.
    const BYTE byIntensity[] = {0, 99, 199, 30, 59, 59, 59, 40};
    EXPECT_TRUE(std::equal(std::begin(byIntensity), std::end(byIntensity), out.GetBits()));
    // The first call changed out in place, so it has to be filled again before the second mode is
    // tried.
    std::copy(std::begin(outPixels), std::end(outPixels), out.GetBits());
    EXPECT_EQ(CGraphMaster::ApplyGroupMask(&in, &out, &mask, 1), 1);
    // Mask alpha 0 selects the in picture: 200 becomes 199 and 100 becomes 99. Alpha 128 mixes 0
    // with 255 to 255 * 128 / 256 = 127. The alpha bytes again come from out.
    const BYTE byAlpha[] = {199, 99, 0, 30, 127, 127, 127, 40};
    EXPECT_TRUE(std::equal(std::begin(byAlpha), std::end(byAlpha), out.GetBits()));
    // Without a mask the function reports 0 instead of 1.
    EXPECT_EQ(CGraphMaster::ApplyGroupMask(&in, &out, nullptr, 0), 0);
}

TEST(GraphEvaluation, UseCountsFreeIntermediatesInFinalRunsOnly)
{
    CTestTypes types;
    CGraphMaster master;
    const auto ids = Chain(master, {kCopy, kCopy, kCopy});
    // The middle node is the slow one, so it can be told apart from its two neighbours.
    master.FindNode(ids[1])->SetSlowFlag();
    SetMain(master, 8, 8);
    master.RunQuickNow(nullptr);
    for (int id : ids)
        EXPECT_TRUE(master.FindNode(id)->m_output.IsValid()) << id;
    // Quick runs keep a slow node's output between previews.
    master.PrepareQuickRun();
    // Preparing a quick run drops the ordinary outputs and spares the slow one, which would take
    // long to make again.
    EXPECT_TRUE(master.FindNode(ids[1])->m_output.IsValid());
    EXPECT_FALSE(master.FindNode(ids[0])->m_output.IsValid());

    // A final run after a quick one frees each intermediate after its last use.
    master.RunQuickNow(nullptr);
    // The slow flag gives no protection here: ids[1] is freed along with the other two.
    master.RunFullNow(nullptr);
    for (int id : ids)
        EXPECT_FALSE(master.FindNode(id)->m_output.IsValid()) << id;
    EXPECT_TRUE(master.FindNode(2)->m_output.IsValid());
    // A picture freed after its last use must not be taken for a missing source.
    EXPECT_EQ(master.CountErrors(), 0);
}

// The first final run of a graph, with no run before it, frees each
// intermediate as soon as its last reader has run: a source read by two
// nodes stays until both have run, and nothing is given up.
TEST(GraphEvaluation, TheFirstFinalRunFreesEachIntermediateAfterItsLastReader)
{
    CTestTypes types;
    CGraphMaster master;
    // main → a → b, a → c, pair(b, c) → Output; d masks c (group 4) and feeds nothing.
    const int a = master.AddNode(kCopy, 0, 0, nullptr);
    const int b = master.AddNode(kCopy, 0, 0, nullptr);
    const int d = master.AddNode(kCopy, 0, 0, nullptr);
    const int c = master.AddNode(kCopy, 0, 0, nullptr);
    const int pair = master.AddNode(kPair, 0, 0, nullptr);
    master.Connect(master.m_mainImageId, a, 1);
    master.Connect(a, b, 1);
    master.Connect(master.m_mainImageId, d, 1);
    master.Connect(a, c, 1);
    master.Connect(b, pair, 1);
    master.Connect(c, pair, 2);
    master.Connect(pair, master.m_outputId, 1);
    master.FindNode(c)->m_groupId = 4;
    CGraphGroup* group = master.CreateGroup(4);
    group->m_isMask = 1;
    // The group is the only reader of d, as no node has it as an input.
    group->m_maskNodeId = d;
    SetMain(master, 8, 8);
    master.RunFullNow(nullptr);
    EXPECT_EQ(master.CountErrors(), 0);
    // The main image's own picture is freed as well, once a and d have read it, so nothing may
    // rely on it after a final run.
    for (int id : {a, b, c, pair, master.m_mainImageId})
        EXPECT_FALSE(master.FindNode(id)->m_output.IsValid()) << id;
    // Reading a mask never frees it.
    EXPECT_TRUE(master.FindNode(d)->m_output.IsValid());
    EXPECT_TRUE(master.FindNode(master.m_outputId)->m_outputValid);
    EXPECT_EQ(NodeAs<CPairNode>(master, pair)->sizes.size(), 1u);
    // One call each: a picture freed too early would show up here as a second call or above as an
    // error.
    for (int id : {a, b, c, d})
        EXPECT_EQ(NodeAs<CCopyNode>(master, id)->processed, 1) << id;
    // Both b and c read a, so its picture must survive the first of them.
    EXPECT_EQ(master.FindNode(a)->m_useTotal, 2);
    // The read as a mask is counted as a use, although it doesn't lead to freeing.
    EXPECT_EQ(master.FindNode(d)->m_useTotal, 1);
    EXPECT_EQ(master.FindNode(master.m_mainImageId)->m_useTotal, 2);
}

// Tries the three ways to start a run on a master that was never given a picture.
TEST(GraphEvaluation, AnUnusableMainImageStartsNothing)
{
    CTestTypes types;
    CGraphMaster master;
    CRecordingWnd window;
    master.RunFullNow(&window);
    master.RunQuickNow(&window);
    master.StartFullRun(&window);
    EXPECT_FALSE(master.IsRunning());
    // Not even Done is posted, so a caller must not wait for a message after such a start.
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(master.IsFinalRun(), 1);
}

TEST(GraphEvaluation, TheOutputShowsAPlaceholderUntilTheRunEnds)
{
    CTestTypes types;
    CGraphMaster master;
    // Input 1 of the Output is set to node 0, which unlinks it. The run then has nothing to put in
    // the Output, and the placeholder stays to be examined.
    master.FindNode(2)->SetInputId(0, 1);
    SetMain(master, 30, 10);
    master.RunFullNow(nullptr);
    const CQuickBitmap& output = *master.FindNode(2)->GetOutput();
    ASSERT_EQ(output.GetWidth(), 30);
    // Cells of 30 / 15 = 2 pixels in greys 100 and 130.
    const BYTE* bits = output.GetBits();
    // With four bytes per pixel, offset 8 is pixel 2, the first pixel of the second cell.
    EXPECT_NE(bits[0], bits[2 * 4]);
    // Either grey may come first; the test fixes the two values and not the phase of the board.
    EXPECT_TRUE((bits[0] == 100 && bits[8] == 130) || (bits[0] == 130 && bits[8] == 100));
    // Narrower than 15 pixels: no checkerboard, the copy stays.
    SetMain(master, 14, 4, 5);
    master.RunFullNow(nullptr);
    CQuickBitmap expected;
    FillImage(expected, 14, 4, 5);
    EXPECT_TRUE(SamePixels(*master.FindNode(2)->GetOutput(), expected));
}

// The scale asked for is passed through until a scaling node is in the graph; after that the
// node's limit and flags can change it.
TEST(GraphEvaluation, PreviewScaleFromTheScaleIfNode)
{
    CTestTypes types;
    CGraphMaster master;
    EXPECT_DOUBLE_EQ(master.GetPreviewScale(0.25, 4000, 3000), 0.25);
    const int scaler = master.AddNode(kScaleIf, 0, 0, nullptr);
    CGraphNode* node = master.FindNode(scaler);
    struct Case {
        double scale;
        int w, h;
        int smaller, limit, correlate;
        double expected;
    };
    // Where the node acts, the result is the scaled side over the limit, capped at 1. Row one:
    // 4000 * 0.25 = 1000, and 1000 / 1080 is about 0.93. With smaller set, the short side counts:
    // 3000 * 0.25 = 750. At scale 0.5 the quotient 2000 / 1080 exceeds 1 and is capped. A 1000 x
    // 800 picture is already under 1080 and keeps 0.25, as does any picture here with correlate
    // off. A limit of 0 gives 1.
    const Case cases[] = {
        {0.25, 4000, 3000, 0, 1080, 1, 1000.0 / 1080}, {0.25, 4000, 3000, 0, 0, 1, 1.0},
        {1.0, 4000, 3000, 0, 1080, 1, 1.0},           {0.25, 1000, 800, 0, 1080, 1, 0.25},
        {0.25, 4000, 3000, 1, 1080, 1, 750.0 / 1080}, {0.25, 4000, 3000, 0, 1080, 0, 0.25},
        {0.5, 4000, 3000, 0, 1080, 1, 1.0},           {0.0001, 4000, 3000, 0, 0, 1, 1.0},
    };
    for (const Case& c : cases) {
        // The one node is reused for all rows, so the three parameters are set afresh each time.
        node->SetParamValue(1, c.smaller);
        node->SetParamValue(2, c.limit);
        node->SetParamValue(5, c.correlate);
        EXPECT_DOUBLE_EQ(master.GetPreviewScale(c.scale, c.w, c.h), c.expected) << c.scale << " " << c.limit;
    }
}

TEST(GraphEvaluation, ViewContextReachesEveryNode)
{
    class CViewNode : public CGraphNode {
    public:
        int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double, double, double,
                           double, double scale) override
        {
            // The scale is kept as a whole percentage, so one vector of ints can be compared in a
            // single step.
            got = {fullWidth, fullHeight, imageWidth, imageHeight, static_cast<int>(scale * 100)};
            return 1;
        }
        std::vector<int> got;
    };
    CGraphMaster master;
    auto* node = new CViewNode();
    master.AppendNode(node);
    SetMain(master, 40, 30);
    // Zero sizes stand for unknown ones, and the main image's 40 x 30 is filled in for both pairs.
    master.SetViewContext(0, 0, 0, 0, 1, 1, 0.5);
    EXPECT_EQ(node->got, (std::vector<int>{40, 30, 40, 30, 50}));
    // Only the pair that is zero is filled in; the given 20 x 15 reaches the node unchanged.
    master.SetViewContext(20, 15, 0, 0, 1, 1, 0.5);
    EXPECT_EQ(node->got, (std::vector<int>{20, 15, 40, 30, 50}));
}

TEST(GraphEvaluation, StepPreviewFitsAndStretches)
{
    CQuickBitmap preview;
    CQuickBitmap tall;
    FillImage(tall, 100, 400, 0);
    CGraphMaster::MakeStepPreview(&preview, &tall, 155, 135);
    // The height is the tighter limit: 135 * 100 / 400 = 33.75, truncated to 33.
    EXPECT_EQ(preview.GetWidth(), 33);
    EXPECT_EQ(preview.GetHeight(), 135);
    CQuickBitmap wide;
    FillImage(wide, 400, 100, 0);
    CGraphMaster::MakeStepPreview(&preview, &wide, 155, 135);
    EXPECT_EQ(preview.GetWidth(), 33);
    CQuickBitmap exact;
    FillImage(exact, 155, 135, 1);
    CGraphMaster::MakeStepPreview(&preview, &exact, 155, 135);
    // A picture that already has the size of the box comes through without any change to its
    // pixels.
    EXPECT_TRUE(SamePixels(preview, exact));
    CQuickBitmap empty;
    CGraphMaster::MakeStepPreview(&preview, &empty, 155, 135);
    // An empty source doesn't empty the preview; its width is still 155.
    EXPECT_EQ(preview.GetWidth(), 155);

    // Samples average: a picture of two halves gives their colours, with a
    // blend only where a preview pixel covers both.
    CQuickBitmap halves;
    halves.Create(1000, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 1000; ++x)
            std::fill_n(halves.GetBits() + (size_t(y) * 1000 + x) * 4, 4, BYTE(x < 500 ? 20 : 220));
    CQuickBitmap small;
    CGraphMaster::MakeStepPreview(&small, &halves, 155, 135);
    ASSERT_EQ(small.GetWidth(), 155);
    ASSERT_EQ(small.GetHeight(), 62);
    // One preview pixel covers 1000 / 155, about 6.45, source columns. Column 76 ends near 496.8
    // and lies wholly in the left half, column 77 spans the edge at 500, and column 78 starts near
    // 503.2. So 76 and 78 are the closest columns that must be pure, and 77 is left out.
    for (int x : {0, 30, 76}) {
        const BYTE* left = small.GetBits() + (size_t(31) * 155 + x) * 4;
        EXPECT_EQ(left[0], 20) << x;
        EXPECT_EQ(left[3], 20) << x;
    }
    for (int x : {78, 120, 154})
        EXPECT_EQ(small.GetBits()[(size_t(10) * 155 + x) * 4 + 2], 220) << x;
}

// The run's own pictures keep their bytes whatever the number of threads: the
// Output's placeholder (a copy of the main image with the board painted over
// it), the step preview of a large picture, and a final run's output, which is
// its last node's picture.
TEST(GraphEvaluation, RunPicturesAtOneAndEightThreads)
{
    CTestTypes types;
    // There is one preview digest for each size, shared by both thread counts, so a result that
    // depends on how the rows are split fails at one of them.
    const struct {
        int width, height;
        uint64_t preview;
    } cases[] = {{1213, 907, 5631503323643271299ull}, {1500, 61, 14201234693648518611ull}, {97, 1400, 13410986670851197331ull}};
    for (const auto& c : cases)
        for (int threads : {1, 8}) {
            CWorkerPool::Shared().SetThreadCount(threads);
            CGraphMaster master;
            const auto ids = Chain(master, {kCopy});
            SetMain(master, c.width, c.height, 9);
            master.ShowOutputPlaceholder();
            CQuickBitmap painted;
            FillImage(painted, c.width, c.height, 9);
            painted.FillChecker(c.width / 15, 0x646464, 0x828282);
            EXPECT_TRUE(SamePixels(*master.FindNode(2)->GetOutput(), painted)) << c.width << " threads " << threads;

            CQuickBitmap preview;
            // Taken before the run, because a final run frees the main image's picture after its
            // last reader.
            CGraphMaster::MakeStepPreview(&preview, master.FindNode(1)->GetOutput(), 155, 135);
            EXPECT_EQ(Digest(preview.GetBits(), size_t(preview.GetWidth()) * preview.GetHeight() * 4), c.preview)
                << c.width << " threads " << threads;

            master.RunFullNow(nullptr);
            CQuickBitmap expected;
            FillImage(expected, c.width, c.height, 9);
            EXPECT_TRUE(SamePixels(*master.FindNode(2)->GetOutput(), expected)) << c.width << " threads " << threads;
            // The copy's own picture is gone although its pixels are in the Output.
            EXPECT_FALSE(master.FindNode(ids[0])->GetOutput()->IsValid());
        }
    // The pool is shared by the whole process, so a count left at 8 would carry over into later
    // tests.
    CWorkerPool::Shared().SetThreadCount(0);
}

// Adds its id to every byte, so that each step starts from a picture of its own.
class CShiftNode : public CGraphNode {
public:
    int Process(const CQuickBitmap* in) override
    {
        // Returning 0 reports failure, and leaves m_output as it was.
        if (!in || !in->IsValid())
            return 0;
        m_output.CopyFrom(*in);
        BYTE* bits = m_output.GetBits();
        // The alpha bytes are shifted too, and sums wrap at 256: a byte of 250 in node 10 becomes
        // 4.
        for (size_t i = 0; i < size_t(in->GetWidth()) * in->GetHeight() * 4; ++i)
            bits[i] = static_cast<BYTE>(bits[i] + m_id);
        return 1;
    }
};

// Copies the pixels out, so that a preview can still be compared after the master has made the
// next one.
std::vector<BYTE> PreviewBytes(const CQuickBitmap& preview)
{
    return std::vector<BYTE>(preview.GetBits(), preview.GetBits() + size_t(preview.GetWidth()) * preview.GetHeight() * 4);
}


// The host sees, at each progress message and after the run, the step
// preview of the picture the step starts from, whether or not it read the
// preview at the steps before, on the worker at one and eight threads. The
// last step's source (main → A → B → C, the Output reading the main image
// first) is freed at its last use before the run ends.
TEST(GraphEvaluation, StepPreviewShowsTheLatestStepsSource)
{
    CTestTypes types;
    // From here on kCopy makes shifting nodes. With plain copies A, B and C would hold equal
    // pictures, and a preview taken from the wrong step would go unnoticed.
    ReplaceNodeMaker(kCopy, &MakeNode<CShiftNode>);
    for (bool hostReads : {true, false})
        for (int threads : {1, 8}) {
            CWorkerPool::Shared().SetThreadCount(threads);
            CGraphMaster master;
            int previous = master.m_mainImageId;
            std::vector<int> ids;
            for (int i = 0; i < 3; ++i) {
                ids.push_back(master.AddNode(kCopy, 0, 0, nullptr));
                master.Connect(previous, ids.back(), 1);
                previous = ids.back();
            }
            master.Connect(master.m_mainImageId, master.m_outputId, 1);
            SetMain(master, 911, 407, 3);
            CRecordingWnd window;
            std::vector<std::vector<BYTE>> expected, seen;
            window.onProgress = [&](int, int id) {
                // The opening progress message names no node, so there is no source to look up.
                if (id == 0)
                    return;
                const CGraphNode* source = master.FindNode(master.FindNode(id)->m_input1);
                CQuickBitmap preview;
                // The expected preview is computed here from the source's full picture, while that
                // picture still exists, and not taken from the master.
                CGraphMaster::MakeStepPreview(&preview, source->GetOutput(), 155, 135);
                expected.push_back(PreviewBytes(preview));
                if (hostReads) {
                    std::vector<BYTE> bytes(expected.back().size());
                    EXPECT_TRUE(master.CopyStepPreview(bytes.data(), preview.GetWidth(), preview.GetHeight()));
                    seen.push_back(bytes);
                }
            };
            master.StartFullRun(&window);
            ASSERT_TRUE(window.WaitForEnd(10000));
            // The end message can arrive before the worker thread has finished, and the nodes may
            // be examined only after it has.
            while (master.IsRunning())
                master.WaitForThreadWithMessages(100);
            // One for each of A, B, C and the Output.
            ASSERT_EQ(expected.size(), 4u);
            if (hostReads) {
                EXPECT_EQ(seen, expected) << threads;
            }
            // B is the source of the last step. Its picture is gone by now, so the preview checked
            // below can't be made from it any more.
            EXPECT_FALSE(master.FindNode(ids[1])->GetOutput()->IsValid());
            int width = 0, height = 0;
            master.GetStepPreviewSize(width, height);
            ASSERT_EQ(width * height * 4, int(expected.back().size()));
            std::vector<BYTE> after(expected.back().size());
            // When hostReads is false this is the first time that the host asks for the preview,
            // and it must still get the last step's picture.
            EXPECT_TRUE(master.CopyStepPreview(after.data(), width, height));
            EXPECT_EQ(after, expected.back()) << threads;
            EXPECT_EQ(PreviewBytes(master.m_stepPreview), expected.back());
        }
    CWorkerPool::Shared().SetThreadCount(0);
}

}  // namespace graph_evaluation_test
