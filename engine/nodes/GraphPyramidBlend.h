#pragma once
// Harmonic Blend (type 75): A and B mixed band by band in a Laplacian
// pyramid, optionally steered by A's alpha blurred to each band's scale,
// which makes seamless multi-band blends. Previews skip the finest bands
// that their scale cannot show, so each band keeps its full-size weight.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphPyramidBlend : public CGraphNode {
public:
    static constexpr int kTypeId = 75;
    static constexpr int kHarmonics = 8;
    enum Param { kFirstHarmonic = 0, kReset = 8, kPresets = 9, kZoomNote = 10 };

    CGraphPyramidBlend();
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
    // Keeps the scale and greys the harmonics finer than it can show.
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;

    // The pyramid bands a preview at scale skips: the smallest e in 1..9 with
    // 2^e at least 1 / scale; 0 from scale 1 on and past 9.
    static int BandSkip(double scale);

    double m_scale = 1.0;
};

} // namespace torvane
