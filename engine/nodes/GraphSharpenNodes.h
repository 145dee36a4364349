#pragma once
// One-input nodes that raise detail: Unsharp Mask, Matrix Sharpen, Sharpen,
// Shock Sharpen, Harmonics and High Pass. Shock Sharpen is slow and keeps
// its output while its input stays the same.

#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/InputChangeCheck.h"

namespace torvane {

class CGraphUnsharpMask : public CGraphViewNode {
public:
    static constexpr int kTypeId = 13;
    enum Param { kAmount = 0, kRadius = 1, kThreshold = 2, kNote = 3 };
    CGraphUnsharpMask();
    int Process(const CQuickBitmap* in) override;
};

// No view scaling.
class CGraphSharpenInv : public CGraphNode {
public:
    static constexpr int kTypeId = 49;
    enum Param { kAmplitude = 0, kMultiplier = 1 };
    CGraphSharpenInv();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphSharpenSimple : public CGraphViewNode {
public:
    static constexpr int kTypeId = 101;
    enum Param { kAmount = 0, kNote = 1 };
    CGraphSharpenSimple();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
};

// Keeps the view scale but sharpens the same at every scale.
class CGraphShockSharp : public CGraphViewNode {
public:
    static constexpr int kTypeId = 43;
    enum Param { kRecalcWhenNeeded = 0 };
    CGraphShockSharp();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int GetComputeCount() const { return m_computed; }

private:
    InputChangeCheck m_check;
    int m_computed = 0;
};

class CGraphHarmonicSharp : public CGraphViewNode {
public:
    static constexpr int kTypeId = 74;
    static constexpr int kHarmonics = 8;
    enum Param { kFirstHarmonic = 0, kResetAll = 8, kNote = 9 };
    CGraphHarmonicSharp();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
    // Also greys the harmonics finer than the preview's finest level.
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;

    // The pyramid level of the full image that a preview at `scale` shows
    // as its finest: 0 at full size, 2 at a quarter.
    static int LevelOffset(double scale);
};

class CGraphHighPass : public CGraphViewNode {
public:
    static constexpr int kTypeId = 67;
    enum Param { kRadius = 0, kNormalize = 1, kDesaturate = 2 };
    CGraphHighPass();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
};

// c + f (9c - S) per colour byte, S the sum of the 3 × 3 window around c
// (edges repeated), truncated into 0..255; alpha copied. In row bands.
void Sharpen3x3(const BYTE* source, BYTE* target, int width, int height, double f);

} // namespace torvane
