/*
 * Checks the node type table against the nodes that CGraphMaster::CreateNode makes from it. The
 * first two tests walk the rows by index until GetNodeTypeRow returns null, make a node for each
 * row and compare the two. The last test asks for ids that have no row, where CreateNode still
 * returns a node, a bridge pin, while FindNodeType returns null.
 */
#include "engine/GraphMaster.h"
#include "engine/GraphPin.h"
#include "engine/NodeTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace node_types_test {

using namespace torvane;

TEST(NodeTypes, EveryRowMakesItsNodeWithTheRowsNamePinsBoxAndColours)
{
    CGraphMaster master;
    std::set<int> seen;
    int rows = 0;
    for (const NodeTypeEntry* row = GetNodeTypeRow(0); row; row = GetNodeTypeRow(++rows)) {
        SCOPED_TRACE(row->className);
        EXPECT_TRUE(seen.insert(row->type).second);
        // Looking the id up must lead back to this very row, which a second row with the same id
        // would break.
        EXPECT_EQ(FindNodeType(row->type), row);
        std::unique_ptr<CGraphNode> node(master.CreateNode(row->type, 0));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->m_typeId, row->type);
        EXPECT_EQ(node->m_name, CString(row->name));
        EXPECT_EQ(node->m_icon, CString(row->icon));
        EXPECT_EQ(node->GetNumInputs(), row->inputs);
        EXPECT_EQ(node->m_numOutputs, row->outputs);
        EXPECT_EQ(node->m_width, row->boxWidth);
        EXPECT_EQ(node->m_height, row->boxHeight);
        EXPECT_EQ(node->m_color, row->fill);
        EXPECT_EQ(node->m_color2, row->caption);
        EXPECT_EQ(node->IsUtility() != 0, (row->flags & NodeFlag::kUtility) != 0);
        EXPECT_EQ(node->IsControl() != 0, (row->flags & NodeFlag::kControl) != 0);
        EXPECT_EQ(node->m_notProcessed != 0, (row->flags & NodeFlag::kNotProcessed) != 0);
        EXPECT_EQ(node->m_previewOnly != 0, (row->flags & NodeFlag::kPreviewOnly) != 0);
        EXPECT_EQ(node->m_storedOption != 0, (row->flags & NodeFlag::kStoredOption) != 0);
        EXPECT_EQ(node->m_isPin != 0, (row->flags & NodeFlag::kPin) != 0);
        // Option 2 wins when a row carries both option flags.
        const int category = (row->flags & NodeFlag::kOption2) ? 2 : (row->flags & NodeFlag::kOption1) ? 1 : 0;
        EXPECT_EQ(node->m_category, category);
    }
    // Every numbered type and the plug-in node.
    EXPECT_EQ(rows, 119);
    // A new type with id 118 would change the count above and also the 118 in the unknown-id test
    // below.
    EXPECT_EQ(std::string(FindNodeType(CGraphNode::kPluginTypeId)->className), "CGraphPlugin");
}

TEST(NodeTypes, EveryTypeHasItsMaker)
{
    CGraphMaster master;
    for (int i = 0; const NodeTypeEntry* row = GetNodeTypeRow(i); ++i) {
        ASSERT_NE(row->make, nullptr) << row->type;
        std::unique_ptr<CGraphNode> node(master.CreateNode(row->type, 0));
        ASSERT_NE(node, nullptr) << row->type;
        // A non-null node proves little, since an id without a row gives a pin; the type id shows
        // that the right kind was made.
        EXPECT_EQ(node->m_typeId, row->type) << row->type;
    }
}

TEST(NodeTypes, UnknownIdsGiveABridgePin)
{
    CGraphMaster master;
    for (int type : {-1, 118, 5000, CGraphNode::kPluginTypeId + 1}) {
        std::unique_ptr<CGraphNode> node(master.CreateNode(type, 1));
        EXPECT_EQ(node->m_typeId, CGraphPin::kTypeId) << type;
        EXPECT_NE(dynamic_cast<CGraphPin*>(node.get()), nullptr) << type;
        EXPECT_EQ(FindNodeType(type), nullptr) << type;
    }
}

}  // namespace node_types_test
