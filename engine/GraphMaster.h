#pragma once
// One effect graph: the node list (its order is the order of a sweep and of
// painting), the groups, the factory that makes nodes by type id, lookups
// that follow links through bridge pins and setting nodes, the changes of
// published and control parameters, and the evaluation, in the caller's
// thread or on the worker (CThread).
//
// Every graph has a main-image node (id 1), which receives the host's image,
// and an Output node (id 2), whose image is the result. Node ids are positive
// and unique; 0 means no node. The master owns its nodes and groups.
//
// The graph takes no lock but the step preview's: while a threaded run goes,
// the host reads the lookups, run state and step preview only and changes
// nothing.

#include "engine/GraphGroup.h"
#include "engine/GraphNode.h"
#include "engine/MiniBoxDraw.h"
#include "engine/Thread.h"
#include "engine/Undo.h"
#include "engine/imaging/QuickBitmap.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CStringArray;
class CWnd;

namespace torvane {

class CGraphMaster : public CThread, public CUndo {
public:
    static constexpr int kMainImageType = 0;
    static constexpr int kOutputType = 1;
    static constexpr int kImageInputType = 7;
    static constexpr int kVirtualEffectType = 72;
    static constexpr int kScaleIfType = 94;
    static constexpr int kParamsGroupType = 100;
    // The workspace: boxes stay inside it, 10 units off its edges.
    static constexpr int kWorkspaceWidth = 3000;
    static constexpr int kWorkspaceHeight = 2000;
    static constexpr int kWorkspaceMargin = 10;
    // The step preview of a final run fits into this.
    static constexpr int kStepPreviewWidth = 155;
    static constexpr int kStepPreviewHeight = 135;
    // Threaded runs closer than this to the last request or run end are refused.
    static constexpr int kStartGuardMs = 300;

    CGraphMaster();
    // Stops a running worker and waits for it before anything is freed.
    ~CGraphMaster() override;

    // Graph building (GraphMaster.cpp) -----------------------------------------------
    void Reset();
    void ClearGraph();
    // 0 when no node could be made.
    int AddNode(int type, int x, int y, CWnd* editor);
    void Connect(int sourceId, int targetId, int which);
    // Unknown type ids give a bridge pin registered as type 8.
    CGraphNode* CreateNode(int type, int withOnCreate);

    // Lookups --------------------------------------------------------------------------
    CGraphNode* FindNode(int id) const;
    // Also ids 1000001..1499999, for the group of id - 1000000.
    CGraphGroup* FindGroup(int id) const;
    // The node whose image a link to id reads, past pins and setting nodes;
    // the pins passed take its colour-space and channel tags. Null for a broken
    // link or a loop.
    CGraphNode* ResolveSource(int id);
    // The id that feeds input which of node, past pins and setting nodes; 0
    // for none or a loop. Changes nothing.
    int SourceOfInput(const CGraphNode* node, int which) const;
    int GetNodeCount() const { return static_cast<int>(m_nodes.size()); }
    // The node in slot i; null outside the list.
    CGraphNode* GetNodeAt(int i) const;
    int CountErrors() const;
    int IsFinalRun() const { return m_finalRun; }
    // The Output node's pixels (null without), rebuilding its preview picture.
    BYTE* GetOutput(int* width, int* height);
    // Appends a node the caller made (the graph section when it loads).
    void AppendNode(CGraphNode* node);

    // The graph section of effect-graph files, both directions (GraphMasterRecord.cpp).
    // Loading replaces every node and group; node ids must lie in 1..kMaxNodeId.
    void Serialize(CArchive& ar, int mode) override;
    static constexpr int kMaxNodeId = 999999;

    // Groups (GraphMasterGroups.cpp) -----------------------------------------------------
    CGraphGroup* CreateGroup(int id);
    bool HasGroup(int id) const;
    void CreateMissingGroups();
    // At most one group per call.
    void RemoveUnusedGroup();
    void RemoveDuplicateGroup();
    void SetGroupBypass(int groupId, int on);

    // Image inputs and files ---------------------------------------------------------------
    void CollectImagePaths(CStringArray& paths);
    void RemapImagePaths(const CStringArray& oldPaths, const CStringArray& newPaths);
    void ReplaceInputImage(int n, const CString& path);
    void CopyThumbnailToParamsNodes(const CQuickBitmap* thumbnail);
    void ResetMainImageResize();
    void SetOutputDPI(int dpi, int copyInputDpi, int format);

    // Published and control parameters (GraphMasterParams.cpp) ---------------------------------
    void ApplyPublishedEntry(CGraphParameter& list, int i);
    int PressPublishedButton(CGraphParameter& list, int i, int value, CWnd* notify);
    void OnNodeParamChanged(CGraphNode* node, int index);
    int PropagateControl(int nodeId);
    void SyncLinkedControls(int exceptId, int group, double value);
    // A control linked at input 1 binds to its source's first parameter it may
    // drive and no other control of that source drives: parameter 0 becomes the
    // source's parameter summary selecting it, and the control takes its value.
    // Without such a parameter the link is undone and false returned.
    bool BindControl(CGraphNode& control);
    // -1 when none.
    int FindBindableParam(const CGraphNode& control, const CGraphNode& bound) const;
    void MarkPublishedNodes(CGraphParameter& list);
    void MarkPublishedNodesAfterLoad();
    // Every node's Abort, then the short stop of the worker.
    void StopAll();

    // Evaluation (GraphMasterRun.cpp, GraphMasterRunSupport.cpp) ---------------------------------
    int CanStartRun();
    void AbortAndWait();
    void AbortNodes();
    void FreeAllOutputs();
    void SetMainInput(const void* bgra, int width, int height);
    void SetViewContext(int viewWidth, int viewHeight, double left, double top, double f3, double f4, double scale);
    double GetPreviewScale(double scale, int fullWidth, int fullHeight) const;
    void PrepareQuickRun();
    void PrepareFullRun();
    void StartFullRun(CWnd* notify);
    void RunFullNow(CWnd* notify);
    void StartQuickRun(CWnd* notify);
    void RunQuickNow(CWnd* notify);
    void RunTest();
    void Run() override;
    // True when the last run ended because a node threw (the node holds the reason).
    bool RunFailed() const { return m_runFailed; }
    // The Output node takes the main image painted over as a grey
    // checkerboard: what shows until a run reaches the Output node.
    void ShowOutputPlaceholder();
    // Forgets a stop request, before a run in the caller's thread (an embedded graph's).
    void ClearStop() { ClearStopRequest(); }
    static void MakeStepPreview(CQuickBitmap* preview, const CQuickBitmap* source, int maxWidth, int maxHeight);
    // Copies the step preview of the run's latest step into dst when it has
    // that size; false when it has not. Safe while a threaded run goes.
    bool CopyStepPreview(unsigned char* dst, int width, int height);
    void GetStepPreviewSize(int& width, int& height);
    // 0 when an image is absent, 3 when the mask had to be resized, else 1.
    static int ApplyGroupMask(const CQuickBitmap* input, CQuickBitmap* output, const CQuickBitmap* mask,
                              int channel);
    void SetMessages(unsigned done, unsigned aborted, unsigned progress);
    // A node's request to the host (kTorvaneNodeRequestMessage), to the
    // notify window of the last run; nothing without one.
    void SendNodeRequest(CGraphNode* node, int request);

    // Workspace drawing (GraphMasterDraw.cpp, GraphMasterDrawGroups.cpp,
    // GraphMasterDrawLabels.cpp). Boxes are in workspace units; a point (x, y)
    // is painted at int((x + ox) × zoom), int((y + oy) × zoom); clip is in view
    // units (workspace plus origin). Nothing changes in the graph but each
    // group's outer and label rectangles.
    void DrawWorkspace(CDC* dc, int ox, int oy, const RECT& clip, float zoom, int plain);
    void DrawNodeCard(CDC* dc, int nodeId, int px, int py, float zoom, int cardMode);
    // The union of every node box inflated by 20 units; 0 × 0 without nodes.
    CSize GetDrawSize() const;
    static RECT DrawLabel(CDC* dc, const CString& text, int x, int y, int ox, int oy, COLORREF fill,
                          COLORREF textColour, float zoom, int leftAligned);
    static RECT DrawBandLabel(CDC* dc, const CString& text, const RECT& band, int ox, int oy, COLORREF fill,
                              COLORREF textColour, float zoom);
    static RECT DrawOutlinedLabel(CDC* dc, const CString& text, int x, int y, int ox, int oy, COLORREF colour,
                                  float zoom, int leftAligned);
    RECT DrawFramedBox(CDC* dc, const RECT& box, int ox, int oy, float zoom, const CString& text, COLORREF body,
                       COLORREF label, int minimised, int withLabel, int maskGroup);
    static void DrawRoundPanel(CDC* dc, const RECT& rect, int ox, int oy, COLORREF fill, COLORREF penColour,
                               float zoom);
    static void DrawTextInRect(CDC* dc, const CString& text, const RECT& rect, int ox, int oy, COLORREF colour,
                               float zoom);
    static void DrawNodeHalo(CDC* dc, const CGraphNode& node, int ox, int oy, float zoom);
    static void DrawGroupHalo(CDC* dc, const RECT& rect, int ox, int oy, COLORREF fill, int inset, float zoom);
    static void DrawGroupErrorBadge(CDC* dc, const RECT& rect, int ox, int oy, float zoom);
    void DrawGroupMaskStatus(CDC* dc, const CGraphGroup& group, int ox, int oy, float zoom);
    void DrawGroupMaskWire(CDC* dc, int ox, int oy, float zoom, const CGraphGroup& group, const RECT& clip);
    void DrawNodeWires(CDC* dc, int ox, int oy, float zoom, CGraphNode& node, int minimisedGroup, int deviceGroup,
                       const RECT& clip);
    void DrawNode(CDC* dc, CGraphNode& node, int ox, int oy, float zoom);
    CString GetChannelCaption(const CGraphNode& node) const;

    // Pictures of the graph for the drawing exports (GraphMasterDraw.cpp,
    // GraphMasterDrawLabels.cpp). dst is B, G, R, A, first row the bottom row.
    // The whole graph at the extent's size, drawn at zoom 3 and smoothed back.
    void GetDrawFlow(unsigned char* dst, int width, int height);
    // False without nodes.
    bool RenderGraphToBitmap(CQuickBitmap* picture);
    void GrabNode(CDC* dc, unsigned char* dst, int width, int height, int nodeId, COLORREF background, int x, int y);

    // Fields ---------------------------------------------------------------------------------
    CQuickBitmap m_stepPreview;
    // Where the host saves the full output; empty unless the host sets it.
    CString m_outputPath;
    int m_outputDpi = 300;
    int m_outputFormat = 0;
    int m_copyInputDpi = 0;
    int m_finalRun = 0;
    int m_mainImageId = 0;
    int m_outputId = 0;
    std::vector<std::unique_ptr<CGraphNode>> m_nodes;
    std::vector<std::unique_ptr<CGraphGroup>> m_groups;
    int m_currentNode = 0;
    CWnd* m_notifyWnd = nullptr;
    int m_decorations = 1;
    CMiniBoxDraw m_questionBox;
    CQuickBitmap m_libraryIcon;
    int m_nextId = 0;
    BYTE m_quickRun = 0;
    CString m_filePath;
    // The main image's file, for plug-ins that work on it in window mode; the host sets it.
    CString m_mainImagePath;
    // Written by the worker at the end of a run, read by the start guard.
    std::atomic<DWORD> m_lastRunTick{0};
    int m_starting = 0;
    UINT m_doneId = 32813;
    UINT m_abortedId = 32817;
    UINT m_progressMsg = 2049;
    // Workspace view state: the open group and the current group (0: none).
    int m_openGroupId = 0;
    int m_currentGroupId = 0;

private:
    // The notify window's handle, taken when a run starts: a window destroyed
    // meanwhile is never reached through a stale pointer.
    HWND m_notifyHwnd = nullptr;
    // The node the sweep is at, blamed when the run throws.
    CGraphNode* m_runningNode = nullptr;
    bool m_runFailed = false;
    // The step preview is sampled when someone reads it, not at every step:
    // the source of the latest step whose samples m_stepPreview still owes
    // (null when it owes none), and the pixels of such a source that its
    // node let go meanwhile. The lock is shared with a host reading the
    // preview during a threaded run.
    const CQuickBitmap* m_stepSource = nullptr;
    CQuickBitmap m_stepHeld;
    std::mutex m_stepLock;

    // Run support.
    // Ends a running worker, prepares the nodes and shows the placeholder;
    // false when the main image is unusable (nothing is sent then).
    bool BeginRun(int finalRun, CWnd* notify, bool announce);
    bool IsMainImageUnusable();
    void SendProgress(int percent, int nodeId);
    // The step preview of a final run (GraphMasterRunSupport.cpp): a step
    // fits the preview to its source and leaves the samples owed; a source's
    // last use keeps its pixels while they are owed; a read or the run's end
    // samples them.
    void BeginStepPreview();
    void NoteStepSource(const CQuickBitmap& source);
    void NoteOutputUsed(CGraphNode& source);
    void NoteOutputTaken(const CQuickBitmap& from, const CQuickBitmap& to);
    // heldOnly: only samples owed of pixels held aside.
    void SettleStepPreview(bool heldOnly = false);
    void SendCommand(UINT id);
    void SetNotifyWindow(CWnd* notify);
    // Runs the evaluation in the caller's thread.
    void RunHere();
    void ReleaseNodes();
    void Sweep();
    void FailRun(const CString& reason);
    void DiscardStoppedOutput(CGraphNode& node);
    void EndStoppedRun();
    int SweepNode(CGraphNode& node, int nodes, int& order, int& done);
    void ProcessNoInput(CGraphNode& node, int& order);
    bool TakesLastUse(const CGraphNode& node, const CGraphNode& source) const;
    void ProcessOneInput(CGraphNode& node, int nodes, int& order, int& done, const CQuickBitmap* mask, int channel);
    void ProcessTwoInputs(CGraphNode& node, int nodes, int& order, int& done, const CQuickBitmap* mask,
                          int channel);
    void Prepare(bool finalRun);
    void CountUsesFromLinks();
    // The node upstream of id past pins and setting nodes; null for a broken
    // link or a loop. visit sees each pin or setting node passed.
    template <class Visit>
    CGraphNode* FollowPins(int id, Visit visit) const;
    void LoadLibraryIcon();
    // The workspace painted into dc, the buffer copied back at outputScale.
    void PaintWorkspace(CDC* dc, int ox, int oy, const RECT& clip, float zoom, int plain, double outputScale);
    void DrawGroup(CDC* dc, CGraphGroup& group, int ox, int oy, const RECT& clip, float zoom, CGraphNode*& current);
    // The node a card paints for nodeId: a bridge pin stands for the node it relays.
    void PaintNodeCard(CDC* dc, CGraphNode& node, int px, int py, float zoom, int cardMode);
};

} // namespace torvane
