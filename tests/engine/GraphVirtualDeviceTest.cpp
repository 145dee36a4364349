/*
 * Tests CGraphVirtualDevice, a node that holds a whole graph of its own in m_graph: making it,
 * running it inside Process, aborting it from another thread, loading it from a file and nesting
 * it. Effects are built in memory as a CGraphMaster, turned into bytes by StoreNodfx and written
 * to a scratch folder, from where the device loads them by path. A fresh graph already has two
 * nodes, so the first one added is found at index 2 and under id 3, which several checks rely on.
 */
#include "engine/GraphTestNodes.h"
#include "engine/GraphVirtualDevice.h"
#include "engine/NodfxFixtures.h"
#include "engine/ScopedHome.h"
#include "platform/windowing/FileDialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace graph_virtual_device_test {

using namespace torvane;
using namespace graphtest;
using namespace nodfxtest;

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    // Binary mode keeps the bytes as they are, and the temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// An effect nested depth devices deep, each device the only extra node of the graph above.
Bytes NestedEffect(int depth)
{
    CGraphMaster outer;
    CGraphMaster* graph = &outer;
    // Each pass steps down into the graph of the device just added. The devices own their graphs,
    // so the pointer holds as long as outer does.
    for (int i = 0; i < depth; ++i) {
        const int id = graph->AddNode(CGraphVirtualDevice::kTypeId, 100, 100, nullptr);
        graph = NodeAs<CGraphVirtualDevice>(*graph, id)->m_graph.get();
    }
    return StoreNodfx(outer);
}


TEST(GraphVirtualDevice, FactoryMakesTheNodeWithItsLoadButton)
{
    CGraphMaster graph;
    const int id = graph.AddNode(CGraphVirtualDevice::kTypeId, 100, 100, nullptr);
    auto* device = NodeAs<CGraphVirtualDevice>(graph, id);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->m_name, u"Virtual Effect");
    EXPECT_EQ(device->GetParamKind(0), 12);
    EXPECT_EQ(device->m_graph->GetNodeCount(), 2);
    EXPECT_EQ(device->GetEmbeddedGraph(), device->m_graph.get());
}

TEST(GraphVirtualDevice, ProcessRunsTheEffectAndShowsTheCheckerWhenItsOutputIsNeverReached)
{
    CTestTypes types;
    CGraphVirtualDevice device;
    CQuickBitmap in;
    FillImage(in, 30, 20, 3);
    EXPECT_EQ(device.Process(nullptr), 0);
    EXPECT_EQ(device.m_status, u"Serious Error");
    CQuickBitmap empty;
    EXPECT_EQ(device.Process(&empty), 0);
    EXPECT_EQ(device.m_status, u"No Valid Input");

    // The fresh effect passes the picture through.
    ASSERT_EQ(device.Process(&in), 1);
    EXPECT_TRUE(SamePixels(device.m_output, in));

    Chain(*device.m_graph, {kFail});
    // A failing inner node does not make Process fail: it returns 1, sets m_state to 1 and puts
    // out a checker in the size of the input.
    ASSERT_EQ(device.Process(&in), 1);
    EXPECT_EQ(device.m_state, 1);
    CQuickBitmap checker;
    checker.CopyFrom(in);
    checker.FillChecker(30 / 15, 0x646464, 0x828282);
    EXPECT_TRUE(SamePixels(device.m_output, checker));

    // An effect without nodes, or without its main-image node, gives the input back.
    device.m_graph->m_mainImageId = 99;
    // No node has id 99. Process now returns 0, yet m_output still gets the picture.
    EXPECT_EQ(device.Process(&in), 0);
    EXPECT_TRUE(SamePixels(device.m_output, in));
    device.m_graph->m_nodes.clear();
    EXPECT_EQ(device.Process(&in), 0);
    EXPECT_TRUE(SamePixels(device.m_output, in));
}

TEST(GraphVirtualDevice, ViewContextDecidesTheFinalRun)
{
    CGraphVirtualDevice device;
    // The fourth argument is 0, so the call is refused and the 30 before it is not stored either.
    EXPECT_EQ(device.SetViewContext(30, 20, 30, 0, 0, 0, 1, 1, 1), 0);
    EXPECT_EQ(device.m_fullWidth, 0);
    EXPECT_EQ(device.SetViewContext(30, 20, 30, 20, 0, 0, 1, 1, 1), 1);
    CQuickBitmap in;
    FillImage(in, 30, 20, 3);
    device.Process(&in);
    EXPECT_EQ(device.m_graph->IsFinalRun(), 1);
    // At 15 by 10 the picture no longer has the 30 by 20 set above, so the inner run stops
    // counting as final.
    FillImage(in, 15, 10, 3);
    device.Process(&in);
    EXPECT_EQ(device.m_graph->IsFinalRun(), 0);
}

TEST(GraphVirtualDevice, AbortReachesTheInnerRun)
{
    CTestTypes types;
    CGraphVirtualDevice device;
    Chain(*device.m_graph, {kLong});
    auto* longNode = dynamic_cast<CLongNode*>(device.m_graph->GetNodeAt(2));
    ASSERT_NE(longNode, nullptr);
    CQuickBitmap in;
    FillImage(in, 8, 8, 1);
    const auto start = std::chrono::steady_clock::now();
    // Process returns when the inner run ends, so it needs a thread of its own for Abort to be
    // called meanwhile. The lambda refers to device and the picture, hence the join before either
    // goes.
    std::thread run([&] { device.Process(&in); });
    while (!longNode->started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    device.Abort();
    run.join();
    EXPECT_TRUE(longNode->aborted);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(GraphVirtualDevice, EffectFileLoadsWithItsHeaderAndParameters)
{
    ScratchFolder folder;
    CGraphMaster effect;
    Chain(effect, {8});
    CGraphParameter published;
    // The last two arguments bind the entry to parameter 1 of node 3, the node that Chain has
    // added.
    published.AddEntry(u"Pin Color", 5, 0, 16777215, 4, 0, 3, 1);
    NodfxHeader header;
    header.m_name = u"Inner";
    header.m_description = u"About";
    header.m_color1 = 0x112233;
    header.m_boxWidth = 20;
    header.m_boxHeight = 400;
    header.m_helpText = u"Help me";
    header.m_thumbnail.Create(5, 5);
    WriteBytes(folder.Child("inner.nodfx"), StoreNodfx(effect, published, header));

    CGraphMaster outer;
    auto* device = NodeAs<CGraphVirtualDevice>(outer, outer.AddNode(CGraphVirtualDevice::kTypeId, 100, 100, nullptr));
    ASSERT_EQ(device->LoadEffectFile(folder.ChildC("inner.nodfx")), 1);
    EXPECT_EQ(device->m_name, u"Inner");
    EXPECT_EQ(device->m_description, u"About");
    EXPECT_EQ(device->m_color, 0x112233u);
    // The stored box is held to limits on loading: width 20 is raised to 50 and height 400 lowered
    // to 150.
    EXPECT_EQ(device->m_width, 50);
    EXPECT_EQ(device->m_height, 150);
    EXPECT_EQ(device->m_helpText, u"Help me");
    EXPECT_EQ(device->m_preview.GetWidth(), 5);
    EXPECT_EQ(device->m_graph->GetNodeCount(), 3);
    ASSERT_EQ(device->GetParamCount(), 1);
    EXPECT_EQ(device->GetParams().GetBoundNode(0), 3);

    // A published change reaches the inner node it is bound to.
    device->GetParams().SetValue(0, 255);
    // SetValue changes the published list; this call takes the value on to parameter 1 of node 3.
    device->OnParamChanged(0);
    EXPECT_DOUBLE_EQ(device->m_graph->FindNode(3)->GetParamValue(1), 255);

    // The outer file carries the whole inner effect.
    const Bytes outerBytes = StoreNodfx(outer);
    CGraphMaster read;
    ASSERT_EQ(LoadNodfx(outerBytes, read), NodfxLoad::loaded);
    auto* readDevice = NodeAs<CGraphVirtualDevice>(read, device->m_id);
    ASSERT_NE(readDevice, nullptr);
    EXPECT_EQ(readDevice->m_graph->GetNodeCount(), 3);
    EXPECT_EQ(readDevice->m_helpText, u"Help me");
    EXPECT_EQ(readDevice->GetParams().GetBoundNode(0), 3);
    EXPECT_EQ(readDevice->m_preview.GetWidth(), 5);
    // Storing what was read gives the same bytes again, so nothing is lost or reordered on the
    // way.
    EXPECT_EQ(StoreNodfx(read), outerBytes);

    // A refused or damaged file, or one that cannot be opened, changes nothing.
    folder.WriteFile("other.nodfx", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    WriteBytes(folder.Child("cut.nodfx"), Bytes(outerBytes.begin(), outerBytes.begin() + 100));
    // Three ways to fail: foreign content, a good file cut after 100 bytes, and a name never
    // written. The device must keep its old state until the new file has proved good.
    for (const char* name : {"other.nodfx", "cut.nodfx", "missing.nodfx"}) {
        EXPECT_EQ(device->LoadEffectFile(folder.ChildC(name)), 0) << name;
        EXPECT_EQ(device->m_name, u"Inner");
        EXPECT_EQ(device->m_width, 50);
        EXPECT_EQ(device->m_graph->GetNodeCount(), 3);
        EXPECT_EQ(device->GetParamCount(), 1);
    }
}

TEST(GraphVirtualDevice, ButtonOfAFreshNodeOpensTheDialogInTheNodfxFolder)
{
    ScopedHome home("Docs");
    CGraphMaster effect;
    Chain(effect, {8});
    const std::string path = home.Folder().Child("Docs/Torvane/NODFX/fx.nodfx");
    CGraphVirtualDevice device;
    std::vector<VsFileDialogRequest> requests;
    // Answers in place of the dialog and notes each request. It refers to path and requests, so it
    // has to be taken out before they go.
    const VsFileDialogHook saved = VsSetFileDialogHook([&](const VsFileDialogRequest& r, VsFileDialogAnswer& a) {
        requests.push_back(r);
        a.paths = {CString::FromUtf8(path)};
        return true;
    });
    EXPECT_EQ(device.OnButton(1, 1), 1);
    EXPECT_TRUE(requests.empty());
    // The answer names a file that does not exist yet, so the dialog is asked for but the two
    // nodes stay.
    device.OnButton(0, 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, u"Load Nodfx file");
    EXPECT_EQ(requests[0].initialFolder, home.Folder().ChildC("Docs/Torvane/NODFX"));
    ASSERT_EQ(requests[0].filters.size(), 1u);
    EXPECT_EQ(requests[0].filters[0].first, u"Torvane Zazovur Izuvuz");
    EXPECT_EQ(requests[0].filters[0].second, u"*.nodfx");
    EXPECT_EQ(device.m_graph->GetNodeCount(), 2);

    // Now the file exists: the same button loads it.
    WriteBytes(path, StoreNodfx(effect));
    device.OnButton(0, 1);
    EXPECT_EQ(device.m_graph->GetNodeCount(), 3);
    // A loaded effect's buttons belong to its published entries: no dialog.
    device.OnButton(0, 1);
    // One request came from the failed load and one from the good one; the third press adds none.
    EXPECT_EQ(requests.size(), 2u);
    VsSetFileDialogHook(saved);
}

TEST(GraphVirtualDevice, EffectsNestEightDeepAndNoDeeper)
{
    CGraphMaster read;
    EXPECT_EQ(LoadNodfx(NestedEffect(8), read), NodfxLoad::loaded);
    EXPECT_EQ(LoadNodfx(NestedEffect(9), read), NodfxLoad::damaged);
    // The effect eight deep gave read three nodes; the refused load leaves two, the count of a
    // fresh graph, and not the earlier content.
    EXPECT_EQ(read.GetNodeCount(), 2);
}

}  // namespace graph_virtual_device_test
