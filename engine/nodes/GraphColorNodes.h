#pragma once
// One-input nodes that change the colour of each pixel by itself:
// Desaturate, Gamma Saturation, Polarize, Remove Alpha, Temperature
// Correction, Color Boost and Tritone. Each makes its output a copy of the
// input and changes it in place; no parameter is a length, so previews
// compute the same formulas.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphBW : public CGraphNode {
public:
    static constexpr int kTypeId = 2;
    enum Param { kAmount = 0, kWeightsLabel = 1, kRed = 2, kGreen = 3, kBlue = 4, kReset = 5 };
    CGraphBW();
    int Process(const CQuickBitmap* in) override;
    int OnButton(int index, int value) override;
};

class CGraphGammaSat : public CGraphNode {
public:
    static constexpr int kTypeId = 91;
    enum Param { kEffect = 0, kMode = 1 };
    CGraphGammaSat();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphPolarize : public CGraphNode {
public:
    static constexpr int kTypeId = 90;
    enum Param { kStrength = 0, kMode = 1 };
    CGraphPolarize();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
};

class CGraphRemoveAlpha : public CGraphNode {
public:
    static constexpr int kTypeId = 21;
    enum Param { kMode = 0, kColor = 1 };
    CGraphRemoveAlpha();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
};

class CGraphTemperature : public CGraphNode {
public:
    static constexpr int kTypeId = 85;
    enum Param { kTemperature = 0 };
    static constexpr int kTemperatures = 18;
    CGraphTemperature();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    // The table of one channel: level i in linear light times factor, back
    // in the display curve (single precision, scaled by 256).
    static void BuildTable(float factor, BYTE table[256]);
};

class CGraphColorBoost : public CGraphNode {
public:
    static constexpr int kTypeId = 44;
    enum Param { kBoost = 0 };
    CGraphColorBoost();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphTritone : public CGraphNode {
public:
    static constexpr int kTypeId = 79;
    enum Param { kLow = 0, kMid = 1, kHigh = 2 };
    CGraphTritone();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
};

} // namespace torvane
