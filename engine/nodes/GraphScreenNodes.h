#pragma once
// Half-toning: Halftone, rotated screens of round dots per colour channel or
// in grey, and Screen Mask, the picture thresholded against a second picture
// tiled as the screen.

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphHalftone : public CGraphViewNode {
public:
    static constexpr int kTypeId = 56;
    enum Param { kDotSize = 0, kAngle = 1, kMonochromatic = 2, kInvert = 3, kScaleWithZoom = 4 };
    CGraphHalftone();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    // How many times a preview at zoom of a width × height copy is enlarged
    // before shading so that its dots keep their shape; 1 when it need not be.
    static int EnlargementFor(double size, double zoom, int width, int height);

private:
    // The screens with dots of dot pixels over in, into out of in's size.
    void Shade(const CQuickBitmap& in, CQuickBitmap& out, double dot);
    static void EnlargeNearest(const CQuickBitmap& in, CQuickBitmap& out, int factor);
    static void ReduceBox(const CQuickBitmap& shaded, const CQuickBitmap& alpha, CQuickBitmap& out, int factor);
};

class CGraphLinescreen : public CGraphNode {
public:
    static constexpr int kTypeId = 57;
    enum Param { kSoftness = 0, kMonochromatic = 1 };
    CGraphLinescreen();
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
};

} // namespace torvane
