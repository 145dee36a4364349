#pragma once
// A node that holds a whole graph of its own (the embedded-effect node). The
// master reaches the inner graph through this, to gather and remap the image
// files of both graphs.

namespace torvane {

class CGraphMaster;

class IEmbeddedGraph {
public:
    virtual ~IEmbeddedGraph() = default;
    // Null while the node holds no graph.
    virtual CGraphMaster* GetEmbeddedGraph() = 0;
};

} // namespace torvane
