#pragma once
// The Generator: test signals, checkerboards, a colour spectrum, solid
// colours, and copies or channels of the main image anywhere in the graph.
// It has no input; the evaluation feeds it the main image, whose size (and,
// in the copying modes, pixels) it takes.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphGenerator : public CGraphNode {
public:
    static constexpr int kTypeId = 3;
    static constexpr COLORREF kBoxColour = 0x1E2977;
    enum Param { kMode = 0, kColourLabel = 1, kSetColour = 2 };
    enum Mode {
        kTestBars,
        kCheckerBlackWhite,
        kCheckerGrey,
        kSpectrum,
        kInputImage,
        kDesaturated,
        kDesaturatedNegative,
        kRedChannel,
        kGreenChannel,
        kBlueChannel,
        kSolidColour,
        kTransparent,
        kVectorscope,
    };
    CGraphGenerator();
    int Process(const CQuickBitmap* in) override;
    // The box takes the solid colour in "Solid Color" mode.
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;

    // The bar pictures: 21 rectangles of test bars, or the 9 full-height
    // calibration bars, on black with alpha 255.
    static void DrawTestBars(CQuickBitmap& out);
    static void DrawCalibrationBars(CQuickBitmap& out);
    // One channel of the hue-lightness-saturation conversion, 0..255.
    static int HslChannel(double m1, double m2, double hue);
};

} // namespace torvane
