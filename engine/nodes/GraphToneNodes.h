#pragma once
// One-input nodes that remap each pixel's tones by itself: Invert,
// Brightness && Contrast, Exposure, Hard Clip, Threshold and Non-Linear
// Contrast. Each makes its output a copy of the input and changes it in
// place; no parameter is a length, so previews compute the same formulas.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphInvert : public CGraphNode {
public:
    static constexpr int kTypeId = 22;
    CGraphInvert();
    int Process(const CQuickBitmap* in) override;
};

class CGraphContrast : public CGraphNode {
public:
    static constexpr int kTypeId = 15;
    enum Param { kBrightness = 0, kContrast = 1, kLuminanceOnly = 2, kReset = 3 };
    CGraphContrast();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int OnButton(int index, int value) override;
};

class CGraphExposure : public CGraphNode {
public:
    static constexpr int kTypeId = 63;
    enum Param { kRed = 0, kGreen = 1, kBlue = 2, kLinked = 3, kReset = 4 };
    CGraphExposure();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
    int OnParamChanged(int index) override;
    // The curve of one exposure value, -4 .. 4 stops, at level i.
    static int Curve(double exposure, int i);
};

class CGraphHardClip : public CGraphNode {
public:
    static constexpr int kTypeId = 36;
    enum Param { kChannel = 0, kStart = 1, kWidth = 2, kExclusion = 3, kSmooth = 4, kAuto = 5, kDesaturate = 6 };
    CGraphHardClip();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnParamChanged(int index) override;

private:
    // Start and width from the 5 % and 95 % points of a sparse histogram.
    void FindAutomaticWindow(const CQuickBitmap& in, int& start, int& width);
    int m_colorSpace = 0;
};

class CGraphThreshold : public CGraphNode {
public:
    static constexpr int kTypeId = 64;
    enum Param { kRed = 0, kGreen = 1, kBlue = 2, kLinked = 3, kIntensity = 4, kMiddle = 5 };
    CGraphThreshold();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
    int OnParamChanged(int index) override;
};

class CGraphSigmoid : public CGraphNode {
public:
    static constexpr int kTypeId = 105;
    enum Param { kDirection = 0, kContrast = 1, kMidpoint = 2 };
    CGraphSigmoid();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

} // namespace torvane
