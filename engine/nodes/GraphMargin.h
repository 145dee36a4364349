#pragma once
// Nodes that place an image inside another: Margin (margins inside or
// around the image, over a colour or a second image) and Picture in Picture
// (a second image inset into the first, with frame and drop shadow).

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphMargin : public CGraphViewNode {
public:
    static constexpr int kTypeId = 103;
    enum Param {
        kHowLabel = 0,
        kHow = 1,
        kLeft = 2,
        kRight = 3,
        kTop = 4,
        kBottom = 5,
        kSame = 6,
        kSolid = 7,
        kColour = 8,
        kSecondInput = 9,
        kNote = 10,
    };
    enum How { kInside = 0, kEnlarge = 1 };
    CGraphMargin();
    int Process(const CQuickBitmap* in) override;
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    void ResetParams() override;
    int OnParamChanged(int index) override;

private:
    struct Margins {
        int left, right, top, bottom;
    };
    Margins ReadMargins() const;
};

class CGraphPip : public CGraphViewNode {
public:
    static constexpr int kTypeId = 62;
    enum Param { kSize = 0, kPositionLabel = 1, kPosition = 2, kFrame = 3, kFrameSize = 4, kColour = 5, kShadow = 6,
                 kShadowSize = 7 };
    CGraphPip();
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    void ResetParams() override;
};

// Copies source into target with its lower-left corner at column x, stored
// row y, all four bytes; what falls outside target is left out.
void PasteBitmap(CQuickBitmap& target, const CQuickBitmap& source, int x, int y);

} // namespace torvane
