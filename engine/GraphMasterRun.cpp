// The evaluation: run entries, preparation and the sweeps over the node list.
//
// A sweep visits every node in list order. A node is processed once the
// nodes it reads have valid outputs; one that cannot be yet stays dirty for a
// later sweep. Every node is settled after 2 × n + 1 visits and a run never
// makes more than n × 100 sweeps, so a damaged graph still ends.

#include "engine/GraphMaster.h"

#include "engine/TorvaneApi.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Random.h"
#include "platform/framework/Time.h"
#include "platform/framework/WorkerPool.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/Wnd.h"

#include <cstdint>
#include <exception>
#include <new>
#include <typeinfo>

namespace torvane {

namespace {

constexpr int kMaxSweepsPerNode = 100;
constexpr int kOutputTypeId = 1;

void CopyTags(const CQuickBitmap& from, CQuickBitmap& to)
{
    to.SetColorSpaceTag(from.GetColorSpaceTag());
    to.SetChannelTag(from.GetChannelTag());
}

void CopyTagsFromNode(const CGraphNode* from, CGraphNode& to)
{
    if (from)
        CopyTags(from->m_output, to.m_output);
}

bool SameSize(const CQuickBitmap& a, const CQuickBitmap& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

int Percent(int done, int nodes)
{
    return static_cast<int>(static_cast<double>(done) / nodes * 100);
}

} // namespace

// Run entries ----------------------------------------------------------------------------

void CGraphMaster::StartFullRun(CWnd* notify)
{
    if (BeginRun(1, notify, true))
        Start();
}

void CGraphMaster::RunFullNow(CWnd* notify)
{
    if (BeginRun(1, notify, false))
        RunHere();
}

void CGraphMaster::StartQuickRun(CWnd* notify)
{
    if (BeginRun(0, notify, true))
        Start();
}

void CGraphMaster::RunQuickNow(CWnd* notify)
{
    if (BeginRun(0, notify, true))
        RunHere();
}

bool CGraphMaster::BeginRun(int finalRun, CWnd* notify, bool announce)
{
    AbortAndWait();
    m_runFailed = false;
    m_finalRun = finalRun;
    m_quickRun = 0;
    if (IsMainImageUnusable())
        return false;
    Prepare(finalRun != 0);
    ShowOutputPlaceholder();
    SetNotifyWindow(notify);
    if (announce)
        SendProgress(0, 0);
    return true;
}

void CGraphMaster::RunTest()
{
    AbortAndWait();
    m_runFailed = false;
    m_finalRun = 0;
    if (IsMainImageUnusable())
        return;
    PrepareQuickRun();
    if (CGraphNode* output = FindNode(m_outputId)) {
        CGraphNode* main = FindNode(m_mainImageId);
        output->Process(main ? &main->m_output : nullptr);
    }
    SetNotifyWindow(nullptr);
    m_quickRun = 1;
    RunHere();
}

void CGraphMaster::RunHere()
{
    // A stop request left from an earlier run (or a stop with no worker) must
    // not end this one before it starts.
    ClearStopRequest();
    Run();
}

// Preparation -------------------------------------------------------------------------------

void CGraphMaster::PrepareQuickRun()
{
    Prepare(false);
}

void CGraphMaster::PrepareFullRun()
{
    Prepare(true);
}

void CGraphMaster::Prepare(bool finalRun)
{
    m_quickRun = 0;
    for (const auto& slot : m_nodes) {
        CGraphNode* node = slot.get();
        if (!node)
            continue;
        node->m_useTotal = 0;
        node->m_useCount = 0;
        if (node->m_id == m_mainImageId)
            continue;
        node->m_state = 0;
        const bool kept = !finalRun && (node->m_isSlow || node->m_keepOutput);
        if (node->m_numInputs > 0 && !kept)
            node->m_output.Free();
        node->m_status.Empty();
        node->m_dirty = 1;
        node->m_outputValid = 0;
        node->m_visits = 0;
        node->m_maskChannel = 0;
    }
    for (const auto& group : m_groups)
        group->m_maskState = 0;
    if (finalRun)
        CountUsesFromLinks();
}

// A final run frees each output at its last use. The uses are counted from the
// links, not from an earlier run, so the first final run of a freshly loaded
// effect holds no more full-size images than later ones: once per input of
// every node the run processes (pins and setting nodes followed back), the
// main image once per node without inputs, a mask once per member of its group.
void CGraphMaster::CountUsesFromLinks()
{
    CGraphNode* main = FindNode(m_mainImageId);
    for (const auto& slot : m_nodes) {
        const CGraphNode* node = slot.get();
        if (!node || node->m_id == m_mainImageId || node->m_isControl || node->m_previewOnly || node->m_isPin ||
            node->m_isSetting || node->m_notProcessed)
            continue;
        const CGraphGroup* group = node->m_groupId ? FindGroup(node->m_groupId) : nullptr;
        if (group && group->m_isMask == 1 && group->m_maskNodeId) {
            if (CGraphNode* mask = ResolveSource(group->m_maskNodeId))
                ++mask->m_useTotal;
        }
        if (node->m_numInputs == 0) {
            if (main)
                ++main->m_useTotal;
        } else if (node->m_numInputs == 1) {
            if (CGraphNode* source = node->m_input1 ? ResolveSource(node->m_input1) : nullptr)
                ++source->m_useTotal;
        } else if (node->m_numInputs == 2) {
            CGraphNode* first = node->m_input1 ? ResolveSource(node->m_input1) : nullptr;
            CGraphNode* second = node->m_input2 ? ResolveSource(node->m_input2) : nullptr;
            if (first && second) {
                ++first->m_useTotal;
                ++second->m_useTotal;
            }
        }
    }
}

// The sweeps ---------------------------------------------------------------------------------

void CGraphMaster::Run()
{
    m_runFailed = false;
    m_runningNode = nullptr;
    // Every loop of every node, on whichever thread, ends soon after a stop,
    // and throws: nothing of the node that ran it goes on.
    const CWorkerPool::StopScope stopScope(StopFlag());
    // Nodes that scatter or dither draw from the running thread's sequence: a
    // run starts it afresh, so the same picture and values give the same
    // result on any thread, in the dialog as in a run without one.
    const VsRandSeedScope sameDraws(1);
    try {
        Sweep();
        return;
    } catch (const CWorkerPool::Stopped&) {
        if (CGraphNode* node = m_runningNode)
            DiscardStoppedOutput(*node);
        EndStoppedRun();
        // A stop of the run around this one (an embedded graph's host): that
        // run must end too, not go on with this one's missing output.
        if (!StopRequested())
            throw;
    } catch (CException* e) {
        FailRun(e->GetErrorMessage());
        e->Delete();
    } catch (const std::bad_alloc&) {
        FailRun(CMemoryException().GetErrorMessage());
    } catch (const std::exception&) {
        FailRun(CException().GetErrorMessage());
    }
}

// A node stopped in the middle leaves an unfinished picture: it must neither
// pass for a result nor let a node that keeps its output think it is current.
void CGraphMaster::DiscardStoppedOutput(CGraphNode& node)
{
    node.m_output.Free();
    node.m_outputValid = 0;
    node.m_dirty = 1;
}

// No node runs after a stop, whether it came between nodes or was thrown out
// of one's loop; the host hears the end by the aborted command.
void CGraphMaster::EndStoppedRun()
{
    // The step preview is settled whole, though the run's loops stop.
    const CWorkerPool::StopShield settling;
    m_runningNode = nullptr;
    SettleStepPreview();
    SendCommand(m_abortedId);
}

// A node that throws (out of memory, most often) ends the run: the node shows
// why, and the host hears the end through the aborted command, as for a stop.
void CGraphMaster::FailRun(const CString& reason)
{
    const CWorkerPool::StopShield settling;
    if (CGraphNode* node = m_runningNode) {
        node->m_dirty = 0;
        node->SetError();
        node->m_status = reason;
    }
    m_runningNode = nullptr;
    m_runFailed = true;
    m_quickRun = 0;
    m_lastRunTick = GetTickCount();
    SettleStepPreview();
    SendCommand(m_abortedId);
}

void CGraphMaster::Sweep()
{
    const int nodes = GetNodeCount();
    BeginStepPreview();
    int order = 0;
    int done = 1;
    const int64_t maxSweeps = static_cast<int64_t>(nodes) * kMaxSweepsPerNode;
    for (int64_t sweep = 0; sweep < maxSweeps; ++sweep) {
        int clean = 0;
        for (int j = 0; j < nodes; ++j) {
            if (StopRequested()) {
                EndStoppedRun();
                return;
            }
            if (CGraphNode* node = GetNodeAt(j)) {
                m_runningNode = node;
                clean += SweepNode(*node, nodes, order, done);
            }
        }
        if (clean >= nodes)
            break;
    }
    m_runningNode = nullptr;
    for (const auto& group : m_groups) {
        if (group->m_maskState == 3)
            group->m_maskState = 1;
    }
    m_quickRun = 0;
    m_lastRunTick = GetTickCount();
    SettleStepPreview();
    SendCommand(m_doneId);
}

int CGraphMaster::SweepNode(CGraphNode& node, int nodes, int& order, int& done)
{
    if (node.m_id == m_mainImageId)
        node.m_dirty = 0;
    if (node.m_isControl) {
        CopyTagsFromNode(FindNode(node.m_input1), node);
        node.m_dirty = 0;
    }
    if (node.m_previewOnly && m_finalRun == 1)
        node.m_dirty = 0;
    if (node.m_isPin || node.m_isSetting) {
        CopyTagsFromNode(FindNode(node.m_input1), node);
        node.m_dirty = 0;
        node.ApplySetting();
    }
    if (node.m_notProcessed)
        node.m_dirty = 0;
    if (!node.m_dirty)
        return 1;

    if (++node.m_visits > 2 * nodes) {
        node.m_dirty = 0;
        node.SetGaveUp();
        return 0;
    }

    const CQuickBitmap* mask = nullptr;
    int channel = 0;
    CGraphGroup* group = node.m_groupId ? FindGroup(node.m_groupId) : nullptr;
    if (group && group->m_isMask == 1) {
        CGraphNode* maskNode = group->m_maskNodeId ? ResolveSource(group->m_maskNodeId) : nullptr;
        if (!maskNode) {
            group->m_maskState = 2;
        } else if (!maskNode->HasValidOutput()) {
            group->m_maskState = 3;
            return 0;
        } else {
            group->m_maskState = 0;
            mask = &maskNode->m_output;
            channel = group->m_maskChannel;
            maskNode->m_maskChannel = static_cast<BYTE>(channel + 1);
            maskNode->NoteOutputUsed(0);
        }
    }

    switch (node.m_numInputs) {
    case 0:
        ProcessNoInput(node, order);
        break;
    case 1:
        ProcessOneInput(node, nodes, order, done, mask, channel);
        break;
    case 2:
        ProcessTwoInputs(node, nodes, order, done, mask, channel);
        break;
    default:
        node.m_dirty = 0;
        node.SetError();
        break;
    }
    if (StopRequested())
        DiscardStoppedOutput(node);
    return 0;
}

void CGraphMaster::ProcessNoInput(CGraphNode& node, int& order)
{
    CGraphNode* main = FindNode(m_mainImageId);
    const CQuickBitmap* image = main ? &main->m_output : nullptr;
    CopyTagsFromNode(main, node);
    const DWORD t0 = GetTickCount();
    if (m_finalRun && image)
        NoteStepSource(*image);
    const int ok = node.Process(image);
    node.m_order = order++;
    node.m_timeMs = static_cast<int>(GetTickCount() - t0);
    if (main)
        NoteOutputUsed(*main);
    if (ok) {
        node.SetValid();
    } else {
        node.m_dirty = 0;
        node.SetError();
    }
}

void CGraphMaster::ProcessOneInput(CGraphNode& node, int nodes, int& order, int& done, const CQuickBitmap* mask,
                                   int channel)
{
    const int id = node.m_input1;
    CGraphNode* source = id ? ResolveSource(id) : nullptr;
    if (!source) {
        node.m_dirty = 0;
        node.SetError();
        return;
    }
    if (!source->HasValidOutput())
        return;
    const CQuickBitmap& in = source->m_output;
    if (m_finalRun)
        NoteStepSource(in);
    SendProgress(Percent(++done, nodes), node.m_id);
    CopyTags(in, node.m_output);
    const DWORD t0 = GetTickCount();
    int ok;
    if (m_quickRun) {
        ok = node.QuickProcess(&in);
    } else if (!node.m_bypass && !mask && TakesLastUse(node, *source)) {
        node.m_output.TakeFrom(source->m_output);
        NoteOutputTaken(source->m_output, node.m_output);
        ok = 1;
    } else if (!node.m_bypass) {
        ok = node.Process(&in);
    } else {
        node.m_output.CopyFrom(in);
        node.OnBypassed();
        ok = 1;
    }
    node.m_order = order++;
    node.m_timeMs = static_cast<int>(GetTickCount() - t0);
    if (!ok)
        return;
    node.SetValid();
    if (mask) {
        const int r = ApplyGroupMask(&in, &node.m_output, mask, channel);
        if (r == 0)
            node.SetError();
        else if (r == 3)
            node.SetSizeMismatch();
    }
    NoteOutputUsed(*source);
}

void CGraphMaster::ProcessTwoInputs(CGraphNode& node, int nodes, int& order, int& done, const CQuickBitmap* mask,
                                    int channel)
{
    const int a = node.m_input1;
    const int b = node.m_input2;
    CGraphNode* first = a ? ResolveSource(a) : nullptr;
    CGraphNode* second = b ? ResolveSource(b) : nullptr;
    if (!first || !second) {
        node.m_dirty = 0;
        node.SetError();
        return;
    }
    const bool firstValid = first->HasValidOutput();
    const bool secondValid = second->HasValidOutput();
    // Inputs of two sizes: when the first is narrower the second is brought to
    // its size, else the first to the second's, so the node gets a matching pair.
    std::unique_ptr<CQuickBitmap> resized;
    bool resizedIsSecond = false;
    if (firstValid && secondValid && !node.m_bypass && !SameSize(first->m_output, second->m_output) &&
        !node.m_noAutoResize) {
        node.SetSizeMismatch();
        // A picture the step preview holds goes before another is made.
        SettleStepPreview(true);
        resized = std::make_unique<CQuickBitmap>();
        resizedIsSecond = first->m_output.GetWidth() < second->m_output.GetWidth();
        const CQuickBitmap& from = resizedIsSecond ? second->m_output : first->m_output;
        const CQuickBitmap& to = resizedIsSecond ? first->m_output : second->m_output;
        resized->ResizeFrom(from, to.GetWidth(), to.GetHeight());
    }
    if (!firstValid || !secondValid)
        return;

    const CQuickBitmap& in1 = first->m_output;
    const CQuickBitmap& in2 = second->m_output;
    if (m_finalRun)
        NoteStepSource(in1);
    SendProgress(Percent(++done, nodes), node.m_id);
    CopyTags(in1, node.m_output);
    const DWORD t0 = GetTickCount();
    int ok;
    if (m_quickRun) {
        ok = node.QuickProcessPair(&in1, &in2);
    } else if (!node.m_bypass) {
        const CQuickBitmap* pairFirst = resized && !resizedIsSecond ? resized.get() : &in1;
        const CQuickBitmap* pairSecond = resized && resizedIsSecond ? resized.get() : &in2;
        ok = node.ProcessPair(pairFirst, pairSecond);
    } else {
        node.m_output.CopyFrom(in1);
        node.OnBypassed();
        ok = 1;
    }
    resized.reset();
    node.m_timeMs = static_cast<int>(GetTickCount() - t0);
    node.m_order = order++;
    if (!ok)
        return;
    node.SetValid();
    if (mask) {
        const int r = ApplyGroupMask(&in1, &node.m_output, mask, channel);
        if (r == 0)
            node.SetError();
        else if (r == 3)
            node.SetSizeMismatch();
    }
    NoteOutputUsed(*first);
    NoteOutputUsed(*second);
}

// The Output node copies its input; in a final run whose source frees that
// picture right after this use, the pixels move instead: a full-size copy
// less at the end of every run, the same bytes shown.
bool CGraphMaster::TakesLastUse(const CGraphNode& node, const CGraphNode& source) const
{
    return m_finalRun && node.m_id == m_outputId && node.m_typeId == kOutputTypeId &&
           typeid(node) == typeid(CGraphNode) && source.m_useCount + 1 == source.m_useTotal &&
           source.m_output.IsValid();
}

// Messages ------------------------------------------------------------------------------------

void CGraphMaster::SetNotifyWindow(CWnd* notify)
{
    m_notifyWnd = notify;
    m_notifyHwnd = notify ? notify->GetSafeHwnd() : nullptr;
}

void CGraphMaster::SendProgress(int percent, int nodeId)
{
    if (m_notifyWnd)
        ::SendMessage(m_notifyHwnd, m_progressMsg, static_cast<WPARAM>(percent), static_cast<LPARAM>(nodeId));
}

void CGraphMaster::SendNodeRequest(CGraphNode* node, int request)
{
    if (m_notifyWnd)
        ::SendMessage(m_notifyHwnd, kTorvaneNodeRequestMessage, reinterpret_cast<WPARAM>(node),
                      static_cast<LPARAM>(request));
}

void CGraphMaster::SendCommand(UINT id)
{
    if (m_notifyWnd)
        ::SendMessage(m_notifyHwnd, WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0);
}

} // namespace torvane
