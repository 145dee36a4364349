#pragma once
// One-input nodes that turn the image into edges, gradients or relief:
// Edges, Simple Edge Detection, Emboss, Normalized Gradient and Norm
// Euclidean. Each rewrites B, G, R of a copy of its input; alpha stays.

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphEdges : public CGraphViewNode {
public:
    static constexpr int kTypeId = 40;
    enum Param { kEdgeWidth = 0, kDensity = 1 };
    CGraphEdges();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
};

// Works on the pixels as they come: a preview's 3 × 3 window covers more of
// the picture than the full run's (its note asks the user to zoom in).
class CGraphSobel : public CGraphNode {
public:
    static constexpr int kTypeId = 84;
    enum Param { kMode = 0, kNote = 1 };
    enum Mode { kSobel = 0, kPrewitt = 1, kCannyLow = 2, kCannyMedium = 3, kCannyHigh = 4, kEigen = 5 };
    CGraphSobel();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphEmboss : public CGraphViewNode {
public:
    static constexpr int kTypeId = 58;
    enum Param { kHeight = 0, kLightAngle = 1, kLightElevation = 2, kMode = 3, kMiddleGrey = 4 };
    CGraphEmboss();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    // Any button sets the elevation whose flat shade is middle grey.
    int OnButton(int index, int value) override;
};

class CGraphGradientNorm : public CGraphViewNode {
public:
    static constexpr int kTypeId = 39;
    enum Param { kBlur = 0, kClipPosition = 1, kClipWidth = 2 };
    CGraphGradientNorm();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphEucliNorm : public CGraphNode {
public:
    static constexpr int kTypeId = 48;
    CGraphEucliNorm();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
};

// The gradient magnitude of every colour byte over a 3 × 3 window (Sobel
// or Prewitt kernels, rows and columns outside repeating the pixel's own),
// trunc(|G| × 5/9) into 0..255; alpha copied. In row bands.
void EdgeMagnitude3x3(const BYTE* source, BYTE* target, int width, int height, bool prewitt);

} // namespace torvane
