#pragma once
// Blend Layers (type 5): input A, the top layer, laid over input B, the
// bottom layer, with one of 31 blending types, an opacity and the top
// layer's alpha.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphBlend : public CGraphNode {
public:
    static constexpr int kTypeId = 5;
    static constexpr int kModeCount = 31;
    enum Param { kOpacity = 0, kSwap = 1, kTypeLabel = 2, kType = 3, kSpace = 4, kCommonLabel = 5, kCommon1 = 6,
                 kCommon2 = 7 };
    enum Mode { kNormal = 0, kMultiply = 3, kLighten = 6, kScreen = 7, kOverlay = 10, kSoftLight = 11, kHue = 27 };

    CGraphBlend();
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    int OnButton(int index, int value) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;

    // The blending function of a byte type (0 .. 26) for top byte t and
    // bottom byte u; may lie outside 0..255 (Subtract). 0 for other types.
    static int BlendBytes(int mode, int t, int u);
};

} // namespace torvane
