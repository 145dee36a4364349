#pragma once
// Nodes that correct tones by lightness band: Three-Way Correction (a tint
// and a lightness gain each for shadows, midtones and highlights) and Tone
// Correction (lightness gains per band, with Bernstein or Gaussian band
// weights). Both weigh a pixel's bands by tables over its integer luminance.

#include "engine/nodes/GraphViewNode.h"

#include <array>

namespace torvane {

// Weights of the shadow, midtone and highlight bands at luminance 0..255.
struct ToneBandWeights {
    enum Mode { kUnfilled = -1, kBernstein = 0, kGaussian = 1 };
    std::array<double, 256> band[3]; // shadows, midtones, highlights
    int mode = kUnfilled;

    // Refills only when the mode differs from the tables'.
    void Use(int wanted);
};

class CGraphColorCorr : public CGraphViewNode {
public:
    static constexpr int kTypeId = 110;
    // Each band's hue angle, magnitude and gain follow its label: 1, 5, 9 + 0, 1, 2.
    enum Param { kShadows = 0, kMidtones = 4, kHighlights = 8, kReset = 12 };
    enum BandParam { kHueAngle = 1, kMagnitude = 2, kGain = 3 };
    CGraphColorCorr();
    void OnCreate() override;
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;

private:
    ToneBandWeights m_weights;
};

class CGraphSMH : public CGraphViewNode {
public:
    static constexpr int kTypeId = 109;
    enum Param {
        kTransferLabel = 0,
        kTransfer = 1,
        kAdjustmentLabel = 2,
        kShadows = 3,
        kMidtones = 4,
        kHighlights = 5,
        kReset = 6
    };
    CGraphSMH();
    void OnCreate() override;
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
    const ToneBandWeights& GetWeights() const { return m_weights; }

private:
    ToneBandWeights m_weights;
};

} // namespace torvane
