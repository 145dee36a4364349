// Construction, the default graph, the factory, the node list and lookups.

#include "engine/GraphMaster.h"

#include "engine/GraphPin.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/ISImageEx.h"
#include "platform/framework/Paths.h"

#include <algorithm>

namespace torvane {

namespace {

// Longer side of the Output node's preview picture.
constexpr int kNodePreviewSide = 50;

} // namespace

CGraphMaster::CGraphMaster()
{
    Reset();
}

CGraphMaster::~CGraphMaster()
{
    // The worker reads the nodes: it must have ended before they go.
    AbortAndWait();
    ReleaseNodes();
}

void CGraphMaster::ReleaseNodes()
{
    ClearUndoLists();
    m_nodes.clear();
    m_groups.clear();
}

// Adds the default nodes without removing old ones, so the lists must be empty: the constructor
// starts that way and ClearGraph releases them first. Otherwise the restarted ids would repeat
// those of nodes still in the list.
void CGraphMaster::Reset()
{
    m_outputDpi = 300;
    m_copyInputDpi = 0;
    // Restarted before the two AddNode calls, which gives the main image id 1 and the output id 2.
    m_nextId = 0;
    m_mainImageId = AddNode(kMainImageType, 15, 15, nullptr);
    m_outputId = AddNode(kOutputType, 300, 200, nullptr);
    Connect(m_mainImageId, m_outputId, 1);
    // Cleared after the AddNode calls, since each of them makes its node the current one.
    // ClearGraph then selects the main image.
    m_currentNode = 0;
    m_openGroupId = 0;
    m_currentGroupId = 0;
    m_notifyWnd = nullptr;
    m_finalRun = 0;
    m_decorations = 1;
    LoadLibraryIcon();
    m_outputFormat = 0;
}

void CGraphMaster::LoadLibraryIcon()
{
    // Freed first, so a missing or unsuitable file leaves no icon instead of the previous one.
    m_libraryIcon.Free();
    const CString modules = VsFindFileNoCase(VsProgramFolder(), u"Modules");
    const CString path = modules.IsEmpty() ? CString() : VsFindFileNoCase(modules, u"library.png");
    if (path.IsEmpty())
        return;
    // FromRGB24 reads three bytes per pixel, so other depths are turned away.
    CISImageEx image;
    if (image.LoadFile(path) == CISImageEx::resultOk && image.GetBits() == 24 && image.HasPixels())
        m_libraryIcon.FromRGB24(image.GetPixels(), image.GetWidth(), image.GetHeight());
}

void CGraphMaster::ClearGraph()
{
    ReleaseNodes();
    Reset();
    m_currentNode = m_mainImageId;
}

int CGraphMaster::AddNode(int type, int x, int y, CWnd* editor)
{
    CGraphNode* node = CreateNode(type, 1);
    if (!node)
        return 0;
    node->SetEditorWindow(editor);
    // Applied once the node exists, because its box size is needed. A box 100 wide asked for at x
    // = 2950 would pass 2990 and moves to 2890; x = 3 becomes 10.
    const auto clamp = [](int v, int size, int limit) {
        v = std::max(v, kWorkspaceMargin);
        return v + size > limit - kWorkspaceMargin ? limit - kWorkspaceMargin - size : v;
    };
    node->m_x = clamp(x, node->m_width, kWorkspaceWidth);
    node->m_y = clamp(y, node->m_height, kWorkspaceHeight);
    AppendNode(node);
    m_currentNode = node->m_id;
    return node->m_id;
}

// The list takes ownership, so the caller must not delete the node. Its id and master must already
// be set, as nothing is assigned here.
void CGraphMaster::AppendNode(CGraphNode* node)
{
    m_nodes.emplace_back(node);
}

void CGraphMaster::Connect(int sourceId, int targetId, int which)
{
    CGraphNode* source = FindNode(sourceId);
    CGraphNode* target = FindNode(targetId);
    if (!source || !target || sourceId == targetId || source->m_numOutputs <= 0)
        return;
    target->SetInputId(sourceId, which);
    // Input 1 of a control is the link to the node it drives. Binding follows the link, so it has
    // to come after SetInputId, and it may undo the link again.
    if (which == 1 && target->IsControl())
        BindControl(*target);
}

// The node returned is not yet in the list and belongs to the caller until AppendNode takes it. A
// type that is unknown, has no maker or whose maker throws a std::exception yields a bridge pin,
// so links can still pass through its place.
CGraphNode* CGraphMaster::CreateNode(int type, int withOnCreate)
{
    const NodeTypeEntry* entry = FindNodeType(type);
    CGraphNode* node = nullptr;
    if (entry && entry->make) {
        try {
            node = entry->make();
        } catch (const std::exception&) {
            node = nullptr;
        }
    }
    if (!node) {
        node = new CGraphPin();
        type = CGraphPin::kTypeId;
        withOnCreate = 0;
    }
    node->m_master = this;
    // Incremented before use, so the first id is 1 and 0 stays free to mean no node.
    node->m_id = ++m_nextId;
    node->SetTypeId(type);
    // Called last, so OnCreate can rely on the master, id and type.
    if (withOnCreate)
        node->OnCreate();
    return node;
}

CGraphNode* CGraphMaster::FindNode(int id) const
{
    if (id == 0)
        return nullptr;
    for (const auto& node : m_nodes) {
        if (node && node->m_id == id)
            return node.get();
    }
    return nullptr;
}

CGraphGroup* CGraphMaster::FindGroup(int id) const
{
    constexpr int kLastAddressed = 1499999;
    for (const auto& group : m_groups) {
        if (group->m_id == id)
            return group.get();
    }
    // Tried only after no group has the id itself; 1000003 then means group 3.
    if (id > CGraphGroup::kIdBase && id <= kLastAddressed) {
        for (const auto& group : m_groups) {
            if (group->m_id == id - CGraphGroup::kIdBase)
                return group.get();
        }
    }
    return nullptr;
}

CGraphNode* CGraphMaster::GetNodeAt(int i) const
{
    return i >= 0 && i < GetNodeCount() ? m_nodes[static_cast<size_t>(i)].get() : nullptr;
}

// Walks up input 1 until it meets a node that is neither pin nor setting node, and returns that
// one unvisited. In a ring, visit has already seen nodes, some perhaps repeatedly, before null
// comes back, so a visitor should not change them on the way.
template <class Visit>
CGraphNode* CGraphMaster::FollowPins(int id, Visit visit) const
{
    CGraphNode* node = FindNode(id);
    // A damaged file can link pins into a ring; a chain longer than the node
    // list has come back to itself.
    for (size_t steps = 0; node && (node->m_isPin || node->m_isSetting); ++steps) {
        // With 5 nodes, at most 5 different ones can be passed; needing a sixth step proves a
        // repeat.
        if (steps >= m_nodes.size())
            return nullptr;
        visit(*node);
        node = FindNode(node->GetInputId(1));
    }
    return node;
}

CGraphNode* CGraphMaster::ResolveSource(int id)
{
    // Collected first and tagged only once a source is found, so a broken link or a ring leaves
    // the pins' tags unchanged.
    std::vector<CGraphNode*> passed;
    CGraphNode* source = FollowPins(id, [&passed](CGraphNode& pin) { passed.push_back(&pin); });
    // Every pin of the chain shows the kind of image it relays: the source's.
    if (source) {
        for (CGraphNode* pin : passed) {
            pin->m_output.SetColorSpaceTag(source->m_output.GetColorSpaceTag());
            pin->m_output.SetChannelTag(source->m_output.GetChannelTag());
        }
    }
    return source;
}

int CGraphMaster::SourceOfInput(const CGraphNode* node, int which) const
{
    if (!node)
        return 0;
    const CGraphNode* source = FollowPins(node->GetInputId(which), [](const CGraphNode&) {});
    return source ? source->m_id : 0;
}

int CGraphMaster::CountErrors() const
{
    return static_cast<int>(std::count_if(m_nodes.begin(), m_nodes.end(),
                                          [](const auto& node) { return node && node->m_state != 0; }));
}

BYTE* CGraphMaster::GetOutput(int* width, int* height)
{
    CGraphNode* output = FindNode(m_outputId);
    if (!output) {
        if (width)
            *width = 0;
        if (height)
            *height = 0;
        return nullptr;
    }
    // Local sizes are needed because the caller may pass null for either, while the thumbnail
    // needs both.
    int w = 0;
    int h = 0;
    BYTE* bits = output->GetOutputBits(&w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
    // Without pixels the preview keeps its earlier picture.
    if (bits)
        output->m_preview.MakeThumbnail(bits, w, h, kNodePreviewSide);
    return bits;
}

} // namespace torvane
