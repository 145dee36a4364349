#pragma once
// The embedded-effect node: a whole effect inside one node. It owns a graph
// of its own, loaded from an effect-graph file, shows that effect's published
// parameters as its own, and when processed feeds its input to the inner
// main-image node, runs the inner graph to the end in the calling thread and
// returns the inner Output node's image. The node record carries the whole
// inner graph in the node's own record, so an outer file holds the effect.

#include "engine/EmbeddedGraph.h"
#include "engine/GraphNode.h"

#include <memory>

namespace torvane {

class CGraphMaster;

class CGraphVirtualDevice : public CGraphNode, public IEmbeddedGraph {
public:
    static constexpr int kTypeId = 72;
    // A crafted file could nest effects without end; real ones stay shallow.
    static constexpr int kMaxNesting = 8;
    static constexpr int kMinBox = 50;
    static constexpr int kMaxBox = 150;

    CGraphVirtualDevice();
    ~CGraphVirtualDevice() override;

    CGraphMaster* GetEmbeddedGraph() override { return m_graph.get(); }

    // Help text (scrambled), the parameter list with its bindings, the inner
    // graph section. Reading refuses an effect nested deeper than kMaxNesting.
    void SerializeExtra(CArchive& ar, int mode) override;
    // The entries' bound nodes, in the inner graph, refresh what they publish.
    void OnGraphLoaded() override;
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    int Process(const CQuickBitmap* in) override;
    // Stops a running inner graph too: its run is part of this node's.
    void Abort() override;
    int OnButton(int index, int value) override;
    int OnButtonNotify(int index, int value, CWnd* wnd) override;
    int OnParamChanged(int index) override;
    int SetViewContext(int viewWidth, int viewHeight, int mainWidth, int mainHeight, double left, double top,
                       double f3, double f4, double scale) override;
    int ReadEditorWindow(CWnd* wnd) override;

    // The open-file dialog in the user's NODFX folder; a chosen file is loaded.
    void LoadEffectDialog();
    // 1 when the file was read. A file that cannot be opened, is not an
    // effect-graph file or is damaged changes nothing.
    int LoadEffectFile(const CString& path);

    CString m_helpText;
    std::unique_ptr<CGraphMaster> m_graph;
    int m_fullWidth = 0;
    int m_fullHeight = 0;
};

} // namespace torvane
