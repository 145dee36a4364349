#pragma once
// Gradient, a two-colour gradient over the whole picture (a generator fed
// the main image), and Gradient Mask, a gradient written into the alpha of
// its input. Both show a small preview of their result once they have run.

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphGradient : public CGraphViewNode {
public:
    static constexpr int kTypeId = 111;
    enum Param { kShape = 0, kAngle = 1, kNonLinearity = 2, kColour1 = 3, kColour2 = 4, kSwap = 5 };
    enum Shape { kLinear = 0, kRadial = 1, kSquare = 2, kCone = 3 };
    CGraphGradient();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    // The icon until the first successful run.
    int IsNotYetRun() const { return m_notYetRun; }

private:
    int m_notYetRun = 1;
};

class CGraphGradient2 : public CGraphViewNode {
public:
    static constexpr int kTypeId = 112;
    enum Param { kShape = 0, kCentreX = 1, kCentreY = 2, kAngle = 3, kLength = 4, kNonLinearity = 5,
                 kNegative = 6, kNote = 7 };
    enum Shape { kLinear = 0, kBiLinear = 1, kRadial = 2 };
    CGraphGradient2();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int IsNotYetRun() const { return m_notYetRun; }

private:
    int m_notYetRun = 1;
};

// The preview of a gradient's output: 40 pixels high at the output's aspect,
// or 64 wide when that would be wider.
void MakeGradientPreview(CGraphNode& node, const CQuickBitmap& output);

} // namespace torvane
