// The control, recall, parameter-group, external-program and plug-in nodes as
// the catalogue makes them: their node records byte for byte, and parameter
// values from damaged files that their operations take without harm.

#include "engine/GraphMaster.h"
#include "engine/NodeTypes.h"
#include "engine/ScopedHome.h"
#include "engine/nodes/GraphRecall.h"
#include "engine/nodes/GraphRotary.h"
#include "engine/nodes/GraphSlider.h"
#include "engine/nodes/GraphSwitch.h"
#include "engine/nodes/NodeRecordChecks.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace control_node_records_test {

using namespace torvane;

TEST(ControlNodeRecords, EveryClassStoresItsGoldenRecord)
{
    ScopedHome home("Documents"); // no recent programs of the machine's
    struct Golden {
        int type;
        size_t size;
        uint64_t fingerprint;
    } golden[] = {
        {6, 1534, 0x19a91b497a9381b2ull},
        {19, 1058, 0x4281e0d83a52e25aull},
        {24, 1190, 0xf12746265374f9feull},
        {25, 656, 0x873e1ca81ba67f6eull},
        {51, 1300, 0x922293880433f8b9ull},
        {69, 1264, 0xb2fdb202096956b0ull},
        {100, 708, 0xe5cb6d99f75cc2fdull},
        {106, 1960, 0xb6a6a0be8e76e453ull},
        {CGraphNode::kPluginTypeId, 212, 0x6d845e66fc0d206eull},
    };
    for (const Golden& g : golden) {
        // A new master for each type, so nodes made in earlier rounds cannot influence this
        // record.
        CGraphMaster master;
        CGraphNode* node = master.FindNode(master.AddNode(g.type, 100, 100, nullptr));
        ASSERT_NE(node, nullptr);
        const std::vector<BYTE> bytes = nodetest::NodeRecord(*node);
        // Setting PRINT_GOLDEN prints rows in the form of the table above, ready to paste after an
        // intended format change. The checks still run.
        if (std::getenv("PRINT_GOLDEN"))
            std::printf("        {%d, %zu, 0x%016llxull},\n", g.type, bytes.size(),
                        static_cast<unsigned long long>(nodetest::Fingerprint(bytes)));
        EXPECT_EQ(bytes.size(), g.size) << g.type;
        EXPECT_EQ(nodetest::Fingerprint(bytes), g.fingerprint) << g.type;
        // The record is read into a second node of the same type, which must then store the same
        // bytes again; that shows loading restores what storing wrote.
        CGraphNode* loaded = master.FindNode(master.AddNode(g.type, 100, 100, nullptr));
        CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        loaded->Serialize(ar, 0, 0, 0, 0, 0, 0);
        // Run External App forgets a connection image that does not exist
        // ("<image file>" included), so its record comes back without it.
        if (g.type == 106)
            EXPECT_EQ(loaded->GetParamText(8), CString());
        else
            EXPECT_EQ(nodetest::NodeRecord(*loaded), bytes) << g.type;
    }
}

// The calls themselves are most of the test: they have to return on such values. NaN fails ordered
// comparisons, so a plain range check can let it through; 1e300 and -1e300 do not fit an int, so
// converting them unclamped is undefined; 37 is an ordinary number outside a range such as 0 to 1.
TEST(ControlNodeRecords, DamagedValuesAreTakenWithoutHarm)
{
    const double damaged[] = {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, 37};
    for (double value : damaged) {
        CGraphMaster master;
        CGraphNode* main = master.FindNode(master.m_mainImageId);
        std::vector<CGraphNode*> nodes;
        for (int type : {6, 19, 24, 25, 51, 69}) {
            CGraphNode* node = master.FindNode(master.AddNode(type, 100, 100, nullptr));
            node->SetInputId(main->m_id, 1);
            for (int i = 0; i < node->GetParamCount(); ++i) {
                // Written into the entry itself, so no setter gets the chance to adjust the value
                // first.
                node->GetParamEntry(i)->value = value;
                node->GetParamEntry(i)->extra = value;
            }
            nodes.push_back(node);
        }
        // Starts after all six nodes are damaged and connected, so each operation meets a graph in
        // which the other controls are damaged too.
        for (CGraphNode* node : nodes) {
            master.PropagateControl(node->m_id);
            master.OnNodeParamChanged(node, 0);
            node->OnButton(1, 1);
            node->OnButton(4, 1);
            // A press and then a move to a point 15 units further left, both given relative to the
            // node's own position.
            node->OnLButtonDown(CPoint(node->m_x + 20, node->m_y + 30), 0);
            node->OnMouseMove(CPoint(node->m_x + 5, node->m_y + 30), 0);
            node->OnMouseWheel(CPoint(0, 0), 0, -120);
            node->Draw(nullptr, 0, 0, 0, 1);
            node->OnGraphLoaded();
        }
        // The indices follow the type list above: 0 is type 6, 2 is type 24 and 4 is type 51.
        // Reordering that list can make these casts give null.
        auto* knob = dynamic_cast<CGraphRotary*>(nodes[0]);
        EXPECT_FALSE(knob->GetValueText().IsEmpty());
        dynamic_cast<CGraphSlider*>(nodes[2])->GetValueText();
        dynamic_cast<CGraphSwitchBypass*>(nodes[4])->IsShownOn();
        EXPECT_TRUE(main->m_bypass == 0 || main->m_bypass == 1);
    }
}

}  // namespace control_node_records_test
