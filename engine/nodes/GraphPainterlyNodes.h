#pragma once
// Nodes that break a picture into flat or scattered patches: Shock Smudge
// (rows and columns cut into segments of like intensity, each painted with
// its mean colour), Paintery Effect (the kit's paint-like filter) and Pixel
// Disperse (every pixel fetched from a random point within a radius). All
// three keep the input's alpha.

#include "engine/nodes/GraphViewNode.h"

#include <cstdint>
#include <vector>

namespace torvane {

// No view scaling: the detail is counted in pixels of the picture it gets.
class CGraphSmudge : public CGraphViewNode {
public:
    static constexpr int kTypeId = 70;
    enum Param { kDetailsReduction = 0, kZoomNote = 1, kDirection = 2 };
    enum Direction { kSquare = 0, kHorizontalOnly = 1, kVerticalOnly = 2 };
    // Splits along one row or column before the rest is one segment.
    static constexpr int kMaxDepth = 30;

    CGraphSmudge();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;

    // Where a run of n intensities is best cut in two (1 .. n - 1): the cut
    // with the least sum of squared deviations from the two parts' means, the
    // first of equal ones; 1 when none is below 10^9.
    static int BestSplit(const int* values, int n);
};

class CGraphScribble : public CGraphViewNode {
public:
    static constexpr int kTypeId = 14;
    enum Param { kBrushWidth = 0, kColorDensity = 1, kBlendEdges = 2, kIncreaseContrast = 3, kZoomNote = 4 };
    CGraphScribble();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
};

class CGraphDiffuse : public CGraphViewNode {
public:
    static constexpr int kTypeId = 65;
    enum Param { kRadius = 0 };
    static constexpr int kDirections = 256;
    CGraphDiffuse();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;

private:
    // Offsets of the 256 directions at the radius they were made for.
    std::vector<float> m_sin, m_cos;
    double m_tableRadius = -100;
};

} // namespace torvane
