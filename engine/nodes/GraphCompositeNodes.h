#pragma once
// Two compositing nodes beside Blend Layers: Merge Alpha gives image A an
// alpha channel taken from image B; Gradient Blend cross-fades from A to B
// along a linear, two-sided or elliptical gradient. Both start from a copy of
// A and keep its alpha unless they set it.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphAlphaMerge : public CGraphNode {
public:
    static constexpr int kTypeId = 10;
    enum Param { kLabel = 0, kSource = 1 };
    enum Source { kIntensity = 0, kRed = 1, kGreen = 2, kBlue = 3, kAlpha = 4 };

    CGraphAlphaMerge();
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    POINT GetInputPinPos(int which) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    POINT GetOutputPinPos() override;
};

class CGraphGradientBlend : public CGraphNode {
public:
    static constexpr int kTypeId = 113;
    enum Param { kOpacity = 0, kSwap = 1, kGradientLabel = 2, kGradient = 3, kCenterX = 4, kCenterY = 5, kAngle = 6,
                 kLength = 7, kNonLinearity = 8, kZoomNote = 9 };
    enum Gradient { kLinear = 0, kBiLinear = 1, kRadial = 2 };
    // Wider images make no thumbnail of their mask.
    static constexpr int kThumbnailMaxWidth = 800;
    static constexpr int kThumbnailSide = 40;

    CGraphGradientBlend();
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;

    // 1 until a run has made the thumbnail (the node's preview picture).
    int m_thumbnailStale = 1;

private:
    // The thumbnail of a w × h mask (grey bytes, this image's row order).
    void MakeThumbnail(const BYTE* mask, int width, int height);
};

} // namespace torvane
