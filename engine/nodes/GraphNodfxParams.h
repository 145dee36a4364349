#pragma once
// The Parameters Group node (type 100): a list of entries that point at
// parameters of other nodes of the same graph, in the form of an effect's
// published list. Every change or button press on an entry goes on to the
// parameter it points at; after a load each bound node refreshes the entries
// that stand for its parameters. The first such node of a loaded graph
// decides which parameters show as published.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphNodfxParams : public CGraphNode {
public:
    static constexpr int kTypeId = 100;

    CGraphNodfxParams();

    // The node's list once more in the published form, after its parameter
    // list; loading replaces the list.
    void SerializeExtra(CArchive& ar, int mode) override;
    void OnGraphLoaded() override;
    int OnButton(int index, int value) override;
    int OnParamChanged(int index) override;
    // Never called by the evaluation (the node is not processed): a copy.
    int Process(const CQuickBitmap* in) override { return CopyInput(in); }
    // The editor opens the node for editing.
    int OnDoubleClick(CPoint, UINT) override { return 1; }
    // Its icon above a band that reads "PARAMS".
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
};

} // namespace torvane
