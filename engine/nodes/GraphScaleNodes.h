#pragma once
// Nodes that change an image's size or turn it: Scale (to a width and height
// of the full image), Resize (a percentage of the main image) and Flip and
// Rotate.

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphRescale : public CGraphViewNode {
public:
    static constexpr int kTypeId = 60;
    enum Param { kMode = 0, kFilter = 1, kWidth = 2, kHeight = 3, kSetCurrent = 4, kTransparent = 5, kBackground = 6 };
    enum Mode { kConstantWidth = 0, kConstantHeight = 1, kFitInside = 2, kCropInto = 3, kExact = 4 };
    CGraphRescale();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;

private:
    // Fit Inside and Crop into W and H.
    void Fit(const CQuickBitmap& in, int mode, int filter);
};

class CGraphResize : public CGraphNode {
public:
    static constexpr int kTypeId = 41;
    enum Param { kPercent = 0, kFull = 1, kHalf = 2, kFilter = 3, kRange = 4 };
    // The selector item that runs the two-pass bilinear resampler.
    static constexpr int kTwoPassItem = 18;
    CGraphResize();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
    int OnParamChanged(int index) override;
    void WidenDeclaredRange(int index, double* min, double* max) const override;
    // Keeps the main image's size (the preview's in previews), the full size
    // and the scale; 0 and nothing kept when a size is 0.
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;

private:
    int m_mainWidth = 0;
    int m_mainHeight = 0;
    int m_fullWidth = 0;
    int m_fullHeight = 0;
    double m_scale = 1.0;
};

class CGraphFlip : public CGraphViewNode {
public:
    static constexpr int kTypeId = 59;
    enum Param { kFlipLabel = 0, kFlip = 1, kRotateLabel = 2, kRotate = 3 };
    CGraphFlip();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

} // namespace torvane
