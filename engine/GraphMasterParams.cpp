// Published and control parameters: the master finds the nodes, follows the
// links and announces the changes; GraphBindings carries the values.

#include "engine/GraphBindings.h"
#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"

namespace torvane {

// Entries whose bound node is not in the graph are skipped. A negative index from the helper means
// there is no change to announce.
void CGraphMaster::ApplyPublishedEntry(CGraphParameter& list, int i)
{
    CGraphNode* node = FindNode(list.GetBoundNode(i));
    if (!node)
        return;
    // The torvane:: prefix is required: inside the class the plain name finds this member and
    // hides the free function.
    const int index = torvane::ApplyPublishedEntry(list, i, *node);
    if (index >= 0)
        OnNodeParamChanged(node, index);
}

int CGraphMaster::PressPublishedButton(CGraphParameter& list, int i, int value, CWnd* notify)
{
    CGraphNode* node = FindNode(list.GetBoundNode(i));
    if (!node)
        return 0;
    // The press travels as an entry's value: a copy of entry i carries it,
    // so the published list keeps its own.
    CGraphParamItem entry;
    list.GetEntryCopy(i, &entry);
    CGraphParameter press;
    press.AddEntry(entry.text, value, entry.min, entry.max, entry.kind, entry.extra, entry.boundNode,
                   entry.boundIndex);
    // The temporary list holds just the one copied entry, so the index is 0 here, not i.
    torvane::PressPublishedButton(press, 0, *node, notify);
    return 0;
}

// Parameter 0 of a control selects which parameter of the bound node it works on; m_valueParam is
// the one that holds its value. The control's value is brought up to date first, because the
// propagation at the end passes on GetValue().
void CGraphMaster::OnNodeParamChanged(CGraphNode* node, int index)
{
    if (!node)
        return;
    if (node->IsControl() && node->m_valueParam > 0 && node->m_valueParam == index)
        node->SetValue(node->GetParamValue01(index));
    node->FireButtons();
    node->OnParamChanged(index);
    if (node->IsControl() && index == 0) {
        // After a new selection the propagation starts from the bound node, not the control. For
        // an ordinary node this makes the control follow the newly selected parameter instead of
        // pushing its old value onto it.
        const int input = node->GetInputId(1);
        CGraphNode* target = input ? ResolveSource(input) : nullptr;
        if (target)
            PropagateControl(target->m_id);
        return;
    }
    PropagateControl(node->m_id);
}

// Works in two directions. A control drives the node at its input 1; any other node has the
// controls bound to it follow. Either way the controls' link groups are synced afterwards. The
// result is 1 when a bound pair was updated; a group sync alone leaves it 0.
int CGraphMaster::PropagateControl(int nodeId)
{
    CGraphNode* node = FindNode(nodeId);
    if (!node)
        return 0;
    int result = 0;
    if (node->IsControl()) {
        const int input = node->GetInputId(1);
        if (CGraphNode* target = input ? ResolveSource(input) : nullptr) {
            DriveBoundParameter(*node, *target);
            result = 1;
        }
        if (const int group = GetControlGroupLink(*node))
            SyncLinkedControls(node->m_id, group, node->GetValue());
        return result;
    }
    for (const auto& control : m_nodes) {
        if (!control || !control->IsControl() || SourceOfInput(control.get(), 1) != nodeId)
            continue;
        FollowBoundParameter(*control, *node);
        if (const int group = GetControlGroupLink(*control))
            SyncLinkedControls(control->m_id, group, control->GetValue());
        result = 1;
    }
    return result;
}

// Hands the value to the other controls of the link group, each of which then drives its own
// target. It does not go back through PropagateControl, so linked controls cannot call each other
// endlessly: if 4, 5 and 6 share a group and 4 changes, 5 and 6 are each set once.
void CGraphMaster::SyncLinkedControls(int exceptId, int group, double value)
{
    for (const auto& control : m_nodes) {
        if (!control || !control->IsControl() || control->m_syncParam < 0 || control->m_id == exceptId)
            continue;
        if (control->m_valueParam <= 0 || GetControlGroupLink(*control) != group)
            continue;
        TakeGroupLinkValue(*control, value);
        const int input = control->GetInputId(1);
        if (CGraphNode* target = input ? ResolveSource(input) : nullptr)
            DriveBoundParameter(*control, *target);
    }
}

// Expects the control's input 1 to be set already. When that input leads to no node, or the node
// has no free parameter of a fitting kind, the input is cleared and false is returned.
bool CGraphMaster::BindControl(CGraphNode& control)
{
    CGraphNode* bound = ResolveSource(control.GetInputId(1));
    const int index = bound ? FindBindableParam(control, *bound) : -1;
    if (index < 0) {
        control.SetInputId(0, 1);
        return false;
    }
    // The selector runs over all parameter names of the bound node: with 5 parameters its range is
    // 0 to 4 and index is the initial choice.
    control.SetParameter(0, bound->GetParamNames(), index, 0, bound->GetParamCount() - 1, kParamSelector);
    // Starting from the bound node makes the control take the parameter's present value, so
    // binding alone does not alter the picture's settings.
    PropagateControl(bound->m_id);
    return true;
}

// Returns the lowest index that fits, or -1. If parameters 0 and 1 are both bindable and another
// control holds 0, the answer is 1. The control itself is left out of the check, so its own
// earlier choice does not block it.
int CGraphMaster::FindBindableParam(const CGraphNode& control, const CGraphNode& bound) const
{
    const bool isSwitch = control.GetParamKind(control.m_valueParam) == kParamOnOff;
    for (int i = 0; i < bound.GetParamCount(); ++i) {
        if (!IsBindableKind(bound.GetParamKind(i), isSwitch))
            continue;
        bool taken = false;
        for (const auto& other : m_nodes) {
            if (other && other.get() != &control && other->IsControl() &&
                SourceOfInput(other.get(), 1) == bound.m_id && GetControlBoundIndex(*other) == i)
                taken = true;
        }
        if (!taken)
            return i;
    }
    return -1;
}

// All marks are cleared before the list is read, so a parameter no longer published loses its
// mark. Entries bound to a missing node or to a parameters group node are passed over.
void CGraphMaster::MarkPublishedNodes(CGraphParameter& list)
{
    for (const auto& node : m_nodes) {
        if (!node)
            continue;
        node->m_hasPublished = 0;
        node->ClearPublishedMarks();
    }
    for (int i = 0; i < list.GetCount(); ++i) {
        CGraphNode* node = FindNode(list.GetBoundNode(i));
        if (!node || node->m_typeId == kParamsGroupType)
            continue;
        node->m_hasPublished = 1;
        node->MarkParamPublished(list.GetBoundIndex(i));
    }
}

// Needs the complete node list, since the entries are looked up by node id; Serialize therefore
// calls it last. Only the first parameters group node in list order supplies the published list.
void CGraphMaster::MarkPublishedNodesAfterLoad()
{
    for (const auto& node : m_nodes) {
        if (node && node->m_typeId == kParamsGroupType) {
            MarkPublishedNodes(node->GetParams());
            return;
        }
    }
    for (const auto& node : m_nodes) {
        if (node)
            node->ClearPublishedMarks();
    }
}

void CGraphMaster::StopAll()
{
    AbortNodes();
    StopShort();
}

} // namespace torvane
