// An effect with a Math Expression, a Monitor, a Scope Monitor, a Label and
// a Text Note, stored and read back, runs: the expression maps the picture,
// the monitors compute in preview runs only, the text nodes never run.

#include "engine/GraphMaster.h"
#include "engine/GraphTestNodes.h"
#include "engine/NodfxFixtures.h"
#include "engine/nodes/GraphMathNodes.h"
#include "engine/nodes/GraphMonitors.h"
#include "engine/nodes/GraphTextNodes.h"
#include "engine/nodes/NodeFolders.h"

#include <gtest/gtest.h>

namespace workspace_nodes_run_test {

using namespace torvane;
using namespace graphtest;

TEST(WorkspaceNodesRun, MonitorsInPreviewRunsTextNodesNever)
{
    nodetest::ScopedNodeFolders folders;
    Bytes stored;
    {
        CGraphMaster master;
        const int expression = master.AddNode(CGraphMathCond::kTypeId, 200, 100, nullptr);
        const int monitor = master.AddNode(CGraphMonitor::kTypeId, 200, 200, nullptr);
        const int scope = master.AddNode(CGraphMonitorVect::kTypeId, 300, 200, nullptr);
        master.AddNode(CGraphLabel::kTypeId, 10, 10, nullptr);
        master.AddNode(CGraphTextNote::kTypeId, 10, 40, nullptr);
        master.Connect(master.m_mainImageId, expression, 1);
        master.Connect(expression, master.m_outputId, 1);
        master.Connect(expression, monitor, 1);
        master.Connect(expression, scope, 1);
        CGraphNode* node = master.FindNode(expression);
        node->SetParamValue(CGraphMathCond::kTest1, 0);
        node->GetParams().SetText(CGraphMathCond::kThen, u"255 - PIXEL");
        stored = nodfxtest::StoreNodfx(master);
    }
    CGraphMaster master;
    ASSERT_EQ(nodfxtest::LoadNodfx(stored, master), nodfxtest::NodfxLoad::loaded);
    CGraphMonitor* monitor = nullptr;
    CGraphMonitorVect* scope = nullptr;
    for (int i = 0; i < master.GetNodeCount(); ++i) {
        CGraphNode* node = master.GetNodeAt(i);
        if (!monitor)
            monitor = dynamic_cast<CGraphMonitor*>(node);
        if (!scope)
            scope = dynamic_cast<CGraphMonitorVect*>(node);
    }
    ASSERT_TRUE(monitor && scope);

    CRecordingWnd window;
    CQuickBitmap image;
    FillImage(image, 64, 48, 3);
    master.SetMainInput(image.GetBits(), 64, 48);
    master.RunFullNow(&window);
    const CQuickBitmap& out = *master.FindNode(master.m_outputId)->GetOutput();
    ASSERT_TRUE(out.IsValid());
    for (int i = 0; i < 64 * 48 * 4; ++i)
        ASSERT_EQ(out.GetBits()[i], i % 4 == 3 ? image.GetBits()[i] : 255 - image.GetBits()[i]) << i;
    EXPECT_FALSE(monitor->GetThumbnail().IsValid());
    EXPECT_FALSE(scope->GetDisplay().IsValid());

    // The final run freed the main image's copy after its last reader; a host
    // hands its picture in before every run.
    master.SetMainInput(image.GetBits(), 64, 48);
    master.RunQuickNow(&window);
    EXPECT_TRUE(monitor->GetThumbnail().IsValid());
    EXPECT_EQ(scope->GetDisplay().GetWidth(), 200);
}

}  // namespace workspace_nodes_run_test
