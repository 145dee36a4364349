#pragma once
// One-input blur nodes: Gaussian, Recursive, Stack, Mean, Median, Motion,
// Threshold and Smooth Bilateral. Each recomputes its output from a copy of
// the input in every run; all but the Recursive Blur scale their pixel
// lengths by the view scale, so a preview looks about like the full result.

#include "engine/nodes/GraphViewNode.h"

#include <vector>

namespace torvane {

class CGraphGaussianBlur : public CGraphViewNode {
public:
    static constexpr int kTypeId = 12;
    enum Param { kRadius = 0, kPreserveAlpha = 1 };
    CGraphGaussianBlur();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
};

// Its radius is used as set, in previews too, so it keeps no view context.
class CGraphGausianRecBlur : public CGraphNode {
public:
    static constexpr int kTypeId = 18;
    enum Param { kRadius = 0, kPreserveAlpha = 1 };
    CGraphGausianRecBlur();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
};

class CGraphStackBlur : public CGraphViewNode {
public:
    static constexpr int kTypeId = 27;
    enum Param { kSeparate = 0, kBlurX = 1, kBlurY = 2, kPreserveAlpha = 3 };
    CGraphStackBlur();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
};

class CGraphMean : public CGraphViewNode {
public:
    static constexpr int kTypeId = 54;
    enum Param { kLabel = 0, kSize = 1, kAlpha = 2 };
    CGraphMean();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphMedian : public CGraphViewNode {
public:
    static constexpr int kTypeId = 55;
    enum Param { kLabel = 0, kSize = 1, kAlpha = 2 };
    CGraphMedian();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphMotionBlur : public CGraphViewNode {
public:
    static constexpr int kTypeId = 96;
    enum Param { kMode = 0, kAngle = 1, kRadius = 2 };
    CGraphMotionBlur();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
};

class CGraphThresholdBlur : public CGraphViewNode {
public:
    static constexpr int kTypeId = 86;
    enum Param { kRadius = 0, kThreshold = 1, kNote = 2 };
    CGraphThresholdBlur();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphFastBilateral : public CGraphViewNode {
public:
    static constexpr int kTypeId = 107;
    enum Param { kRadius = 0, kStrength = 1, kWeighting = 2, kNote = 3 };
    CGraphFastBilateral();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;

private:
    // The spatial kernel ((2d + 1)², its centre weighted 20 times) and the
    // range weights (one per difference -255 .. 255), rebuilt when the
    // half-width, sigma or weighting change.
    void BuildTables(int halfWidth, float sigma, int weighting);
    std::vector<double> m_range;
    std::vector<double> m_spatial;
    int m_tableHalfWidth = 0;
    float m_tableSigma = 0;
    int m_tableWeighting = -1;
};

} // namespace torvane
