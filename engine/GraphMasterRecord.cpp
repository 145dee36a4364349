// The graph section: the node list (type id and node record each, in
// evaluation order) and the group list. Loading makes every node through the
// factory, so each class reads its own record.

#include "engine/GraphMaster.h"

#include "engine/RecordCount.h"
#include "platform/framework/Random.h"

#include <algorithm>
#include <climits>

namespace torvane {

namespace {

// The fewest bytes a node can take in the section: its type id, the 38
// int32 of a record that ends at its first marker, a double and three
// one-byte narrow empty strings.
constexpr ULONGLONG kMinNodeBytes = 4 + 38 * 4 + 8 + 3;
// A group: eight int32, a one-byte empty name and two single bytes.
constexpr ULONGLONG kMinGroupBytes = 8 * 4 + 1 + 2;

} // namespace

void CGraphMaster::Serialize(CArchive& ar, int mode)
{
    if (ar.IsStoring()) {
        CreateMissingGroups();
        RemoveUnusedGroup();
        RemoveDuplicateGroup();
        int lowest = INT_MAX;
        int highest = 0;
        for (const auto& node : m_nodes) {
            lowest = std::min(lowest, node->m_id);
            highest = std::max(highest, node->m_id);
        }
        ar << lowest << highest << GetNodeCount();
        for (const auto& node : m_nodes) {
            ar << node->m_typeId;
            node->Serialize(ar, 0, 0, 0, 0, 0, mode);
        }
        ar << static_cast<int>(m_groups.size());
        for (const auto& group : m_groups)
            group->Serialize(ar, mode);
        ar << 0;
        return;
    }

    m_nodes.clear();
    // Nodes fill their noise tables from the thread's sequence as they are
    // made: a graph loaded starts it afresh, so an effect gives the same
    // result in every host and every time it is opened, whatever drew before.
    const VsRandSeedScope sameNoise(1);
    int lowest = 0;
    int highest = 0;
    ar >> lowest >> highest;
    const int nodes = ReadRecordCount(ar, kMinNodeBytes);
    m_nextId = 0;
    for (int i = 0; i < nodes; ++i) {
        int type = 0;
        ar >> type;
        std::unique_ptr<CGraphNode> node(CreateNode(type, 1));
        node->Serialize(ar, 0, 0, 0, 0, 0, mode);
        // New nodes take the last id + 1: an id past this range could not
        // be followed by another, and ids from 1000000 up address groups.
        // The writer puts the node's type id before its record and inside
        // it; two different ones would make the class record that was read
        // another class's when the graph is stored again.
        if (node->m_id < 1 || node->m_id > kMaxNodeId || node->m_typeId != type)
            AfxThrowArchiveException(CArchiveException::badSchema);
        m_nextId = std::max(m_nextId, node->m_id);
        m_nodes.push_back(std::move(node));
    }

    m_groups.clear();
    const int groups = ReadRecordCount(ar, kMinGroupBytes);
    for (int i = 0; i < groups; ++i) {
        auto group = std::make_unique<CGraphGroup>();
        group->Serialize(ar, mode);
        m_groups.push_back(std::move(group));
    }
    int end = 0;
    ar >> end;

    for (const auto& node : m_nodes)
        node->OnGraphLoaded();
    MarkPublishedNodesAfterLoad();
}

} // namespace torvane
