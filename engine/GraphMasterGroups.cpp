// Group upkeep, image files of the graph and the output settings.

#include "engine/EmbeddedGraph.h"
#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "platform/framework/Collections.h"

#include <algorithm>

namespace torvane {

namespace {

// The image input node's file parameter; the main-image node's resize pair.
constexpr int kImagePathParam = 1;
constexpr int kResizeInputParam = 0;
constexpr int kResizePercentParam = 1;

// Gives null unless the node has the virtual effect type and also implements IEmbeddedGraph; a
// holder may itself answer null, so callers test the result before they recurse.
CGraphMaster* EmbeddedGraphOf(CGraphNode& node)
{
    if (node.m_typeId != CGraphMaster::kVirtualEffectType)
        return nullptr;
    auto* holder = dynamic_cast<IEmbeddedGraph*>(&node);
    return holder ? holder->GetEmbeddedGraph() : nullptr;
}

} // namespace

// Does not look for an existing group with this id, so a caller that needs unique ids asks
// HasGroup first, as CreateMissingGroups does. The list keeps ownership: the returned pointer
// stays good while the list grows, but not after the group is erased.
CGraphGroup* CGraphMaster::CreateGroup(int id)
{
    auto group = std::make_unique<CGraphGroup>();
    group->SetId(id);
    CString name;
    name.Format(u"Group %d", id);
    group->SetName(name);
    m_groups.push_back(std::move(group));
    return m_groups.back().get();
}

bool CGraphMaster::HasGroup(int id) const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [id](const auto& group) { return group->m_id == id; });
}

// A group id of 0 means the node belongs to no group. Two nodes with group 7 still make one group,
// because HasGroup already finds it when the second node is reached.
void CGraphMaster::CreateMissingGroups()
{
    for (const auto& node : m_nodes) {
        if (node && node->m_groupId != 0 && !HasGroup(node->m_groupId))
            CreateGroup(node->m_groupId);
    }
}

// Drops at most one group per call, the first that no node belongs to. In a graph without nodes
// every group is unused, so the search is skipped and the first group goes; with no groups either,
// begin equals end and nothing happens.
void CGraphMaster::RemoveUnusedGroup()
{
    auto unused = m_groups.begin();
    if (!m_nodes.empty()) {
        unused = std::find_if(m_groups.begin(), m_groups.end(), [this](const auto& group) {
            return std::none_of(m_nodes.begin(), m_nodes.end(),
                                [&](const auto& node) { return node && node->m_groupId == group->m_id; });
        });
    }
    if (unused == m_groups.end())
        return;
    // The id is read before the erase destroys the group, and the open and current ids are cleared
    // so that neither names a group that is gone.
    const int id = (*unused)->m_id;
    if (m_openGroupId == id)
        m_openGroupId = 0;
    if (m_currentGroupId == id)
        m_currentGroupId = 0;
    m_groups.erase(unused);
}

// Removes at most one duplicate per call and keeps the earlier group: with ids 3, 5, 3 the pair is
// found at g = 0, h = 2 and the last one is erased.
void CGraphMaster::RemoveDuplicateGroup()
{
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const int id = m_groups[g]->m_id;
        for (size_t h = 0; h < m_groups.size(); ++h) {
            if (h == g || m_groups[h]->m_id != id)
                continue;
            if (m_currentGroupId == id)
                m_currentGroupId = 0;
            m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(h));
            return;
        }
    }
}

void CGraphMaster::SetGroupBypass(int groupId, int on)
{
    // Ids 1 and 2 are the main-image and Output nodes: never bypassed.
    for (const auto& node : m_nodes) {
        if (node && node->m_groupId == groupId && !node->IsUtility() && node->m_id > 2)
            node->m_bypass = on;
    }
}

// Appends to the caller's array without clearing it, in node order, going down into an embedded
// graph at the place of its node. A file used by two nodes is listed twice.
void CGraphMaster::CollectImagePaths(CStringArray& paths)
{
    for (const auto& node : m_nodes) {
        if (!node)
            continue;
        if (node->m_typeId == kImageInputType)
            paths.Add(node->GetParamText(kImagePathParam));
        else if (CGraphMaster* inner = EmbeddedGraphOf(*node))
            inner->CollectImagePaths(paths);
    }
}

// The two arrays are matched by index, and embedded graphs are remapped with the same pair. Paths
// compare without regard to case, but the new path is stored with its case as given.
void CGraphMaster::RemapImagePaths(const CStringArray& oldPaths, const CStringArray& newPaths)
{
    for (const auto& node : m_nodes) {
        if (!node)
            continue;
        if (CGraphMaster* inner = EmbeddedGraphOf(*node)) {
            inner->RemapImagePaths(oldPaths, newPaths);
            continue;
        }
        if (node->m_typeId != kImageInputType)
            continue;
        CString path = node->GetParamText(kImagePathParam);
        path.MakeLower();
        for (INT_PTR j = 0; j < oldPaths.GetSize(); ++j) {
            CString old = oldPaths[j];
            old.MakeLower();
            if (old == path) {
                if (j < newPaths.GetSize())
                    node->GetParams().SetText(kImagePathParam, newPaths[j]);
                // Stopping at the first match means a path is replaced only once, so a swap works:
                // with old paths A, B and new paths B, A, a node on A ends on B and is not turned
                // back.
                break;
            }
        }
    }
}

// Counts from 0 over the image input nodes of this graph alone; unlike CollectImagePaths it does
// not enter embedded graphs. An n past the last such node changes nothing.
void CGraphMaster::ReplaceInputImage(int n, const CString& path)
{
    int seen = 0;
    for (const auto& node : m_nodes) {
        if (!node || node->m_typeId != kImageInputType)
            continue;
        if (seen++ == n) {
            node->SetParameter(kImagePathParam, path, 0, 0, 0, kParamFile);
            // The output may still hold the picture of the previous path, so it is dropped
            // together with it.
            node->m_output.Free();
            return;
        }
    }
}

void CGraphMaster::CopyThumbnailToParamsNodes(const CQuickBitmap* thumbnail)
{
    if (!thumbnail || !thumbnail->IsValid())
        return;
    for (const auto& node : m_nodes) {
        if (node && node->m_typeId == kParamsGroupType)
            node->m_preview.CopyFrom(*thumbnail);
    }
}

// Writes the values straight into the parameters, without OnNodeParamChanged, so no control bound
// to them is updated from here.
void CGraphMaster::ResetMainImageResize()
{
    if (CGraphNode* main = FindNode(m_mainImageId)) {
        main->GetParams().SetValue(kResizeInputParam, 0);
        main->GetParams().SetValue(kResizePercentParam, 100);
    }
}

void CGraphMaster::SetOutputDPI(int dpi, int copyInputDpi, int format)
{
    m_outputDpi = dpi;
    m_copyInputDpi = copyInputDpi;
    m_outputFormat = format;
}

} // namespace torvane
