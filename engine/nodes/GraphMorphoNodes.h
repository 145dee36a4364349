#pragma once
// One-input nodes that work on shapes: rectangular erosion and dilation,
// disc-shaped shrinking and expanding of a mask, thinning to a skeleton, a
// distance field of a thresholded image and a chamfer-distance bevel.

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphMorpho : public CGraphViewNode {
public:
    static constexpr int kTypeId = 87;
    enum Param { kMode = 0, kSize = 1 };
    enum Mode { kErode = 0, kDilate = 1 };
    CGraphMorpho();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphThinExpand : public CGraphViewNode {
public:
    static constexpr int kTypeId = 38;
    enum Param { kMode = 0, kPixels = 1 };
    enum Mode { kExpandBlack = 0, kShrinkBlack = 1 };
    CGraphThinExpand();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

// Keeps the view record but thins the same at every scale.
class CGraphThining : public CGraphViewNode {
public:
    static constexpr int kTypeId = 114;
    enum Param { kMethodLabel = 0, kMethod = 1, kLimitsLabel = 2, kMaxSize = 3, kThreshold = 4, kPattern = 5 };
    enum Pattern { kThinBlack = 0, kThinWhite = 1 };
    CGraphThining();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    // The size the last run thinned at (for tests).
    SIZE GetWorkingSize() const { return m_working; }

private:
    SIZE m_working{0, 0};
};

class CGraphDistance : public CGraphNode {
public:
    static constexpr int kTypeId = 115;
    enum Param { kThreshold = 0, kInverse = 1, kSigned = 2 };
    CGraphDistance();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphShapeBurst : public CGraphViewNode {
public:
    static constexpr int kTypeId = 77;
    // Chamfer weights: a step along a row or column, a diagonal step
    // (trunc(41 √2)) and a knight's step (trunc(41 √5)).
    static constexpr int kStraight = 41;
    static constexpr int kDiagonal = 57;
    static constexpr int kKnight = 91;
    CGraphShapeBurst();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
};

// Zhang-Suen thinning of a two-valued plane (1 foreground, 0 background) in
// place, until a pass removes nothing. The outer border is never examined.
void ThinZhangSuen(BYTE* plane, int width, int height);

} // namespace torvane
