#pragma once
// Hue nodes: Hue/Saturation (hue rotation, saturation and lightness tables,
// or a single tone with Colorize) and Hue Shift (moves hue, saturation and
// value of the colours near one hue).

#include "engine/GraphNode.h"
#include "engine/imaging/ThreePointLut.h"

namespace torvane {

class CGraphHueSat : public CGraphNode {
public:
    static constexpr int kTypeId = 23;
    enum Param { kHue = 0, kSaturation = 1, kLightness = 2, kColorize = 3, kReset = 4 };
    // The extra of the hue slider that draws it as a hue strip.
    static constexpr int kHueStrip = 20;
    CGraphHueSat();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
    int OnParamChanged(int index) override;

private:
    void ShowHueStrip();
};

class CGraphHueShift : public CGraphNode {
public:
    static constexpr int kTypeId = 68;
    enum Param {
        kOriginalLabel = 0,
        kHue = 1,
        kTolerance = 2,
        kShiftLabel = 3,
        kHueShift = 4,
        kSaturationShift = 5,
        kLightnessShift = 6,
        kReset = 7
    };
    CGraphHueShift();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;

private:
    CThreePointLut m_window;
};

} // namespace torvane
