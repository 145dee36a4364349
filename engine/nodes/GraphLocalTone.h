#pragma once
// Nodes that correct tones against each pixel's neighbourhood: Tone Mapper
// (against a blurred base of the image, or of a second input) and Local
// Contrast (the local-contrast filter). Both scale their pixel radii with
// the preview scale.

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphToneMapBlender : public CGraphViewNode {
public:
    static constexpr int kTypeId = 108;
    enum Param { kShadowRecovery = 0, kHighlightCompression = 1, kDetail = 2, kRadius = 3, kSecondInput = 4 };
    CGraphToneMapBlender();
    int Process(const CQuickBitmap* in) override;
    // The base comes from b, the second input.
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    void ResetParams() override;
    // The input count follows "Use 2nd Input as Mask" at once.
    int OnParamChanged(int index) override;

private:
    int ToneMap(const CQuickBitmap& image, const CQuickBitmap& baseSource);
};

class CGraphLocal : public CGraphViewNode {
public:
    static constexpr int kTypeId = 71;
    enum Param {
        kStrength = 0,
        kRadius = 1,
        kShadowRecovery = 2,
        kHighlightRecovery = 3,
        kMode = 4,
        kHaloReduction = 5,
        kReset = 6
    };
    // Radius and halo reduction in pixels per slider unit.
    static constexpr double kPixelsPerUnit = 4.5;
    CGraphLocal();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
};

} // namespace torvane
