#pragma once
// Neural Pattern: the input's intensity, thresholded, grown into a pattern
// by a cellular network whose rings of neighbours excite or inhibit a cell.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphFur : public CGraphNode {
public:
    static constexpr int kTypeId = 116;
    enum Param { kThreshold = 0, kIterations = 1, kPattern = 2, kAngleIterations = 3, kDither = 4, kNote = 5 };
    CGraphFur();
    int Process(const CQuickBitmap* in) override;
    // Its display name becomes "Neural".
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

} // namespace torvane
