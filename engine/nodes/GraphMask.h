#pragma once
// The Mask node (type 78): its own record in effect-graph files, so files
// holding masks load in step and store again unchanged. The mask is kept as
// the stored GIF bytes until the node can paint and decode it.

#include "engine/GraphNode.h"

#include <vector>

namespace torvane {

class CGraphMask : public CGraphNode {
public:
    static constexpr int kTypeId = 78;
    static constexpr int kRecordVersion = 2;
    // A GIF holds at most this many pixels a side.
    static constexpr int kMaxSide = 65535;

    CGraphMask();

    // Only records of mode 0: version (0 when there is no mask), the source
    // node id (version 2), width, height, width × height, the GIF's length and
    // bytes. Versions 1 and 2 read; sizes and lengths the record cannot hold
    // are damage.
    void SerializeExtra(CArchive& ar, int mode) override;

    bool HasMask() const { return !m_gif.empty(); }

    int m_sourceId = 1; // 1 stands for the main image
    int m_maskWidth = 0;
    int m_maskHeight = 0;
    std::vector<BYTE> m_gif;
};

} // namespace torvane
