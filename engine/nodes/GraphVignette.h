#pragma once
// Vignette: darkens towards the edges, optionally keeping some of a channel
// there so the edges take a colour, and optionally stronger towards one corner.

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphVignette : public CGraphViewNode {
public:
    static constexpr int kTypeId = 97;
    enum Param { kAmount = 0, kEdgeTint = 1, kRed = 2, kGreen = 3, kBlue = 4, kDiagonal = 5, kBlack = 6 };
    CGraphVignette();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    // "Black" darkens the edges to black again.
    int OnButton(int index, int value) override;
};

} // namespace torvane
