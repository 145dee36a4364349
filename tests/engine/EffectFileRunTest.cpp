// An effect file written by our own code runs on a picture through the
// library's exports alone, and gives what the same nodes give called directly.

#include "bench/EffectChain.h"
#include "engine/EndToEndEffect.h"
#include "engine/TorvaneApi.h"
#include "platform/framework/Time.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace effect_file_run_test {

using namespace torvane;
using namespace graphtest;
using namespace nodfxtest;
using namespace endtoend;

DWORD g_now = 500000;
DWORD TestClock()
{
    return g_now;
}


TEST(EffectFileRun, AnEffectOfOurOwnRunsThroughTheExportsAlone)
{
    ScopedHome home("docs");
    std::filesystem::create_directories(home.Folder().Child("docs"));
    VsSetTickCountHook(&TestClock);
    torvane_ReInitGraph();
    EffectSettings settings;
    settings.texture = WriteTexture(home.Folder(), 90, 70);
    const Bytes effect = MakeEffect(settings);
    const std::string effectPath = home.Folder().Child("run.nodfx");
    std::ofstream(effectPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(effect.data()), static_cast<std::streamsize>(effect.size()));
    const std::wstring widePath(effectPath.begin(), effectPath.end());
    ASSERT_EQ(torvane_LoadNodfx(widePath.c_str()), 1);
    EXPECT_EQ(torvane_GetNumObjects(), 7);

    CRecordingWnd window;
    torvane_SetMessages(kDone, 32817, 2049);
    const int width = 120;
    const int height = 80;
    std::vector<unsigned char> picture(static_cast<size_t>(width) * height * 4, 77);
    ASSERT_EQ(torvane_ProcessFullImage(picture.data(), width, height, &window), 1);
    ASSERT_TRUE(window.WaitForEnd(20000));
    EXPECT_EQ(window.messages.back().kind, Message::Done);
    while (torvane_IsRunning())
        VsWaitForMessage(10);
    EXPECT_EQ(torvane_HasErrors(), 0);

    int outWidth = 0;
    int outHeight = 0;
    torvane_GetOutputSize(outWidth, outHeight);
    ASSERT_EQ(outWidth, 60);
    ASSERT_EQ(outHeight, 40);
    std::vector<unsigned char> out(static_cast<size_t>(outWidth) * outHeight * 4);
    ASSERT_EQ(torvane_GetOutputBuffer(out.data(), outWidth, outHeight), 1);
    EXPECT_TRUE(out == RunDirectly(settings, width, height));

    // Without an output path from the host, Write File puts its PNG in the
    // documents folder; it reads back at the output's size.
    CISImageEx written;
    ASSERT_EQ(written.LoadFile(CString::FromUtf8(home.Folder().Child("docs/_thumb0001.png"))), 0);
    EXPECT_EQ(written.GetWidth(), 60);
    EXPECT_EQ(written.GetHeight(), 40);

    torvane_Abort(1);
    torvane_CleanMemory();
    VsSetTickCountHook(nullptr);
}

// Resize at 400 % of 6000 × 6000 asks the kit for a block past 2 GiB, which
// it refuses: the node fails with the out-of-memory text and both kinds of
// run say so (0 from the caller's-thread run, the aborted command from the
// worker), never a blank picture handed out as the result.
TEST(EffectFileRun, AResizeTheKitRefusesFailsTheRunWithoutABlankPicture)
{
    ScopedHome home("docs");
    VsSetTickCountHook(&TestClock);
    CGraphMaster master;
    const int resize = master.AddNode(CGraphResize::kTypeId, 200, 100, nullptr);
    master.Connect(master.m_mainImageId, resize, 1);
    master.Connect(resize, master.m_outputId, 1);
    CGraphNode* node = master.FindNode(resize);
    node->SetParamValue(CGraphResize::kRange, 2);
    master.OnNodeParamChanged(node, CGraphResize::kRange);
    node->SetParamValue(CGraphResize::kPercent, 400);
    ASSERT_EQ(node->GetParamValue(CGraphResize::kPercent), 400);
    const Bytes effect = StoreNodfx(master);
    const std::string effectPath = home.Folder().Child("large.nodfx");
    std::ofstream(effectPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(effect.data()), static_cast<std::streamsize>(effect.size()));
    const std::wstring widePath(effectPath.begin(), effectPath.end());
    torvane_ReInitGraph();
    torvane_SetMessages(kDone, 32817, 2049);
    ASSERT_EQ(torvane_LoadNodfx(widePath.c_str()), 1);

    const int side = 6000;
    std::vector<unsigned char> picture(static_cast<size_t>(side) * side * 4, 90);
    for (bool worker : {false, true}) {
        SCOPED_TRACE(worker ? "worker" : "caller's thread");
        CRecordingWnd window;
        if (worker) {
            g_now += 1000;
            ASSERT_EQ(torvane_ProcessFullImage(picture.data(), side, side, &window), 1);
            ASSERT_TRUE(window.WaitForEnd(60000));
            torvane_Abort(1);
            EXPECT_EQ(torvane_IsRunning(), 0);
        } else {
            EXPECT_EQ(torvane_ProcessFullImageNoMT(picture.data(), side, side, &window), 0);
        }
        ASSERT_FALSE(window.messages.empty());
        EXPECT_EQ(window.messages.back().kind, Message::Aborted);
        EXPECT_EQ(torvane_HasErrors(), 1);
        int width = 0;
        int height = 0;
        torvane_GetOutputSize(width, height);
        EXPECT_NE(width, 4 * side);
    }
    torvane_CleanMemory();
    VsSetTickCountHook(nullptr);
}

// The ten-node chain of the effect-file benchmark gives the same bytes
// through the exports at one and at eight pool threads, and the same as its
// nodes called one after the other.
TEST(EffectFileRun, AChainGivesTheSameBytesAtAnyThreadCountAndAsItsNodes)
{
    ScopedHome home("docs");
    CGraphMaster master;
    AddEffectChain(master);
    const Bytes effect = StoreNodfx(master);
    const std::string effectPath = home.Folder().Child("chain.nodfx");
    std::ofstream(effectPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(effect.data()), static_cast<std::streamsize>(effect.size()));
    const std::wstring widePath(effectPath.begin(), effectPath.end());

    const int width = 331;
    const int height = 217;
    std::vector<unsigned char> picture(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<unsigned char>((i / 4 % width) * 255 / width + (i * 2654435761u >> 28));

    // The nodes one after the other, outside any graph.
    CQuickBitmap direct;
    direct.FromBGRA(picture.data(), width, height);
    std::vector<std::unique_ptr<CGraphNode>> nodes;
    for (const EffectChainStep& s : kEffectChain) {
        nodes.emplace_back(master.CreateNode(s.type, 0));
        if (s.param >= 0)
            nodes.back()->SetParamValue(s.param, s.value);
        nodes.back()->SetViewContext(width, height, width, height, 0, 0, 1, 1, 1.0);
        ASSERT_EQ(nodes.back()->Process(nodes.size() == 1 ? &direct : nodes[nodes.size() - 2]->GetOutput()), 1);
    }
    const CQuickBitmap& last = *nodes.back()->GetOutput();
    const std::vector<unsigned char> expected(last.GetBits(), last.GetBits() + picture.size());

    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        CWorkerPool::Shared().SetThreadCount(threads);
        torvane_ReInitGraph();
        ASSERT_EQ(torvane_LoadNodfx(widePath.c_str()), 1);
        ASSERT_EQ(torvane_ProcessFullImageNoMT(picture.data(), width, height, nullptr), 1);
        std::vector<unsigned char> out(picture.size());
        ASSERT_EQ(torvane_GetOutputBuffer(out.data(), width, height), 1);
        EXPECT_TRUE(out == expected);
    }
    CWorkerPool::Shared().SetThreadCount(0);
    torvane_CleanMemory();
}

}  // namespace effect_file_run_test
