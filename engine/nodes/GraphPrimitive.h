#pragma once
// Simple Shape: a rectangle or an ellipse painted over the input, placed in
// fractions of the full image so that a preview shows it where the final
// image gets it; optionally on a solid background, and optionally with no
// input at all (then fed the main image, painted black first).

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphPrimitive : public CGraphViewNode {
public:
    static constexpr int kTypeId = 26;
    enum Param { kShape = 0, kPosition = 1, kWidth = 2, kHeight = 3, kColour = 4, kOpacity = 5, kToAlpha = 6,
                 kSolidBackground = 7, kBackground = 8, kRemoveInput = 9 };
    enum Shape { kRectangle = 0, kCircle = 1 };
    CGraphPrimitive();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    int OnParamChanged(int index) override;
};

} // namespace torvane
