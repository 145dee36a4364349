#pragma once
// Dramatic Tone: contrast-limited adaptive equalisation of the luminance.
// The image is cut into tiles whose luminance histograms are clipped and
// turned into mapping curves; every pixel's luminance goes through the
// curves of the four nearest tiles, interpolated, and its colour is scaled
// by the change.

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphDramaticTone : public CGraphViewNode {
public:
    static constexpr int kTypeId = 45;
    enum Param { kStrength = 0, kTiles = 1 };
    static constexpr int kBins = 500;
    // The clip factor of the tile histograms, (1 − 0.5) × 7 + 1.5.
    static constexpr float kClipLimit = 5.0f;

    CGraphDramaticTone();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

} // namespace torvane
