/*
 * Runs graphs on a worker thread and checks how a run reports, how it is stopped and how it ends
 * when a node is slow or throws. A node class goes into the factory before the graph makes its
 * nodes; then a run is started, and the test thread serves messages while it waits, because the
 * recording window is served there. While the worker runs, tests watch atomics or recorded
 * messages; plain fields such as ranOn are read after the end is reported.
 */
#include "engine/GraphMaster.h"
#include "engine/GraphTestNodes.h"
#include "engine/nodes/GraphBlurNodes.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Time.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace graph_thread_test {

using namespace torvane;
using namespace graphtest;

// Notes the thread it ran on.
class CThreadNoteNode : public CCopyNode {
public:
    int Process(const CQuickBitmap* in) override
    {
        ranOn = std::this_thread::get_id();
        return CCopyNode::Process(in);
    }
    std::thread::id ranOn;
};

// Ignores stop requests for a while.
class CStubbornNode : public CGraphNode {
public:
    int Process(const CQuickBitmap* in) override
    {
        // Set before the sleep, to tell the test that the worker is inside. The sleep looks at no
        // flag, so a stop has to wait out its 1500 ms.
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        m_output.CopyFrom(*in);
        return 1;
    }
    std::atomic<bool> started{false};
};

// Throws from its process what the test asks for.
class CThrowNode : public CGraphNode {
public:
    enum Kind { kMemory, kBadAlloc, kRuntime };
    int Process(const CQuickBitmap*) override
    {
        switch (kind) {
        case kMemory: AfxThrowMemoryException();
        case kBadAlloc: throw std::bad_alloc();
        default: throw std::runtime_error("node failed");
        }
    }
    // Static because the factory makes the node without arguments. It is set before a run starts,
    // since Process reads it.
    static inline Kind kind = kMemory;
};

// Serves messages between looks at the flag. The time-out after five seconds is not reported, so
// the checks that follow must notice a flag that was not set.
void WaitUntil(const std::atomic<bool>& flag)
{
    const auto start = std::chrono::steady_clock::now();
    while (!flag && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        VsWaitForMessage(5);
}

// Takes a condition instead of a flag, for state such as window.messages that is written on this
// thread and so needs no lock.
template <class Ready>
void WaitUntilMessage(Ready ready)
{
    const auto start = std::chrono::steady_clock::now();
    while (!ready() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        VsWaitForMessage(5);
}

// Time stands still here until a test moves it.
DWORD g_now = 0;
DWORD TestClock()
{
    return g_now;
}


TEST(GraphThread, AThreadedRunReportsToTheWindowsThreadInOrder)
{
    CTestTypes types;
    // Displaces the maker that types has just put in for kCopy; putting it back at the end leaves
    // types to restore the original.
    const NodeMaker saved = ReplaceNodeMaker(kCopy, &MakeNode<CThreadNoteNode>);
    CGraphMaster master;
    CRecordingWnd window;
    const auto ids = Chain(master, {kCopy, kCopy});
    const int a = ids[0];
    const int b = ids[1];
    SetMain(master, 32, 32);
    master.StartFullRun(&window);
    ASSERT_TRUE(window.WaitForEnd(5000));
    // The graph has four nodes, and the figures match their places: a is second (2 / 4 = 50), b
    // third (75) and the output, node 2, fourth (100). The opening 0 names no node.
    EXPECT_EQ(window.messages, (std::vector<Message>{{Message::Progress, 0, 0},
                                                     {Message::Progress, 50, a},
                                                     {Message::Progress, 75, b},
                                                     {Message::Progress, 100, 2},
                                                     {Message::Done, 0, 0}}));
    for (const auto& id : window.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_NE(NodeAs<CThreadNoteNode>(master, a)->ranOn, std::this_thread::get_id());
    // Done arriving is not taken as the worker's end, so messages are served until IsRunning
    // drops, before the output is read.
    while (master.IsRunning())
        master.WaitForThreadWithMessages(100);
    EXPECT_TRUE(master.FindNode(2)->m_outputValid);
    ReplaceNodeMaker(kCopy, saved);
}

TEST(GraphThread, TheStartGuardRefusesRequestsCloserThan300Ms)
{
    VsSetTickCountHook(&TestClock);
    {
        CGraphMaster master;
        master.m_lastRunTick = 0;
        // A refused request moves the reference too: 1450 is 450 after the accepted 1000 but only
        // 250 after the refused 1200, so it is refused, and 1800 passes as 350 after 1450.
        const std::pair<DWORD, int> calls[] = {{1000, 1}, {1200, 0}, {1450, 0}, {1800, 1}};
        for (const auto& [at, accepted] : calls) {
            g_now = at;
            EXPECT_EQ(master.CanStartRun(), accepted) << at;
        }
        // The end of a run is a reference too.
        SetMain(master, 4, 4);
        g_now = 5000;
        master.RunQuickNow(nullptr);
        g_now = 5200;
        EXPECT_EQ(master.CanStartRun(), 0);
        // The tick count wraps; differences still count.
        master.m_lastRunTick = 0xFFFFFF00u;
        // Unsigned, 0x10 - 0xFFFFFF00 is 0x110, or 272 ms, which is too soon.
        g_now = 0x10;
        EXPECT_EQ(master.CanStartRun(), 0);
        // The refusal has set the reference to 0x10, and a gap of exactly 300 is enough.
        g_now = 0x10 + 300;
        EXPECT_EQ(master.CanStartRun(), 1);
    }
    VsSetTickCountHook(nullptr);
}

TEST(GraphThread, AStopAbortsALongNodeWithinTheWait)
{
    CTestTypes types;
    CGraphMaster master;
    CRecordingWnd window;
    const int slow = Chain(master, {kLong})[0];
    CGraphGroup* group = master.CreateGroup(3);
    SetMain(master, 16, 16);
    master.StartFullRun(&window);
    WaitUntil(NodeAs<CLongNode>(master, slow)->started);
    group->m_maskState = 3;
    const auto start = std::chrono::steady_clock::now();
    master.AbortAndWait();
    // CLongNode gives up by itself after ten seconds, so an end within three shows that the abort
    // reached it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
    EXPECT_FALSE(master.IsRunning());
    EXPECT_TRUE(NodeAs<CLongNode>(master, slow)->aborted);
    ASSERT_FALSE(window.messages.empty());
    EXPECT_EQ(window.messages.back().kind, Message::Aborted);
    for (const auto& m : window.messages)
        EXPECT_NE(m.kind, Message::Done);
    // A stopped run leaves the groups and the run kind as they were.
    EXPECT_EQ(group->m_maskState, 3);
    EXPECT_EQ(master.IsFinalRun(), 1);
}

// Motion Blur at its longest on a large picture is one call into the kit's
// line blur, which knows nothing of the graph: the run's stop still ends it
// within a band of rows, and the half-blurred picture passes for nothing.
TEST(GraphThread, AStopEndsANodesPixelLoopsAndItsUnfinishedPictureIsDropped)
{
    CGraphMaster master;
    CRecordingWnd window;
    const int blur = master.AddNode(CGraphMotionBlur::kTypeId, 0, 0, nullptr);
    master.Connect(master.m_mainImageId, blur, 1);
    master.Connect(blur, master.m_outputId, 1);
    master.FindNode(blur)->SetParamValue(CGraphMotionBlur::kRadius, 100);
    SetMain(master, 2000, 1500);
    master.StartFullRun(&window);
    // Once the latest message names the blur node the run has got to it; the sleep then gives the
    // worker time to get into the pixel loops before the stop.
    WaitUntilMessage([&] { return !window.messages.empty() && window.messages.back().nodeId == blur; });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto start = std::chrono::steady_clock::now();
    master.AbortAndWait();
    // Loose, as a test under the sanitizers must be; the benchmark holds the figure.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_FALSE(master.IsRunning());
    ASSERT_FALSE(window.messages.empty());
    EXPECT_EQ(window.messages.back().kind, Message::Aborted);
    // Flag and bitmap are both checked: no part of the picture may stay behind in the node.
    EXPECT_FALSE(master.FindNode(blur)->HasValidOutput());
    EXPECT_FALSE(master.FindNode(blur)->m_output.IsValid());
    EXPECT_FALSE(master.FindNode(master.m_outputId)->HasValidOutput());
}

TEST(GraphThread, AWorkerThatDoesNotEndInTimeIsLeftToEnd)
{
    const NodeMaker saved = ReplaceNodeMaker(kFail, &MakeNode<CStubbornNode>);
    auto master = std::make_unique<CGraphMaster>();
    const int stubborn = master->AddNode(kFail, 0, 0, nullptr);
    master->Connect(1, stubborn, 1);
    SetMain(*master, 8, 8);
    master->StartQuickRun(nullptr);
    WaitUntil(NodeAs<CStubbornNode>(*master, stubborn)->started);
    // StopShort waits less than the node's 1500 ms, so it reports failure with the worker still
    // busy.
    EXPECT_FALSE(master->StopShort());
    EXPECT_TRUE(master->IsRunning());
    // Deleting the graph waits for the worker before the nodes go.
    master.reset();
    ReplaceNodeMaker(kFail, saved);
}

// A node that throws ends the run like a stop: the running flag drops, the
// aborted command arrives, a stop returns at once and the node says why.
TEST(GraphThread, ANodeThatThrowsEndsTheRunWithTheAbortedCommand)
{
    const struct {
        CThrowNode::Kind kind;
        bool onWorker;
        const char16_t* status;
    } cases[] = {
        {CThrowNode::kMemory, true, u"Out of memory."},
        {CThrowNode::kBadAlloc, true, u"Out of memory."},
        {CThrowNode::kRuntime, true, u"An unknown error occurred."},
        {CThrowNode::kMemory, false, u"Out of memory."},
    };
    CTestTypes types;
    const NodeMaker saved = ReplaceNodeMaker(kFail, &MakeNode<CThrowNode>);
    for (const auto& c : cases) {
        CThrowNode::kind = c.kind;
        CGraphMaster master;
        CRecordingWnd window;
        // The thrower stands between two nodes, so that one is left that must not run.
        const auto ids = Chain(master, {kCopy, kFail, kCopy});
        SetMain(master, 16, 16);
        if (c.onWorker) {
            master.StartFullRun(&window);
            ASSERT_TRUE(window.WaitForEnd(5000));
        } else {
            // Runs on this thread, where an exception that left the run would land in the test
            // itself.
            master.RunFullNow(&window);
        }
        const auto start = std::chrono::steady_clock::now();
        master.AbortAndWait();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
        EXPECT_FALSE(master.IsRunning());
        ASSERT_FALSE(window.messages.empty());
        EXPECT_EQ(window.messages.back().kind, Message::Aborted);
        EXPECT_TRUE(master.RunFailed());
        const CGraphNode* thrower = master.FindNode(ids[1]);
        EXPECT_EQ(thrower->m_state, 1);
        EXPECT_EQ(thrower->m_status, CString(c.status));
        // Nothing after the failed node ran.
        EXPECT_EQ(NodeAs<CCopyNode>(master, ids[2])->processed, 0);
    }
    ReplaceNodeMaker(kFail, saved);
}

}  // namespace graph_thread_test
