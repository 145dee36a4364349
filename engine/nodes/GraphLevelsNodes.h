#pragma once
// Nodes that remap tones from input and output levels or from the image's
// own histogram: Levels, Histogram Equalize and Histogram Auto-Stretch.
// Levels and Auto-Stretch keep the histogram picture of their last
// reduced-size run for the node's box.

#include "engine/GraphNode.h"
#include "engine/nodes/NodeHistogram.h"

#include <memory>

namespace torvane {

class CLUTfunc;

class CGraphLevels : public CGraphNode {
public:
    static constexpr int kTypeId = 17;
    enum Param {
        kChannel = 0,
        kInputLabel = 1,
        kInShadow = 2,
        kGamma = 3,
        kInHighlight = 4,
        kOutputLabel = 5,
        kOutShadow = 6,
        kOutHighlight = 7,
        kReset = 8
    };
    CGraphLevels();
    ~CGraphLevels() override;
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    // Button 1 resets everything, any other only the gamma.
    int OnButton(int index, int value) override;
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;

    const NodeHistogramPicture& GetHistogramPicture() const { return m_picture; }

private:
    std::unique_ptr<CLUTfunc> m_lut;
    NodeHistogramPicture m_picture;
    int m_colorSpace = 0;
    int m_fullSize = 0;
};

class CGraphHistoEqualize : public CGraphNode {
public:
    static constexpr int kTypeId = 50;
    enum Param { kLowThreshold = 0, kHighThreshold = 1 };
    CGraphHistoEqualize();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphHistoStretch : public CGraphNode {
public:
    static constexpr int kTypeId = 20;
    enum Param { kShadowTolerance = 0, kHighlightTolerance = 1, kReset = 2 };
    // The histogram picture shows the mean of the colour bytes.
    static constexpr int kIntensityChannel = 4;
    CGraphHistoStretch();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;

    const NodeHistogramPicture& GetHistogramPicture() const { return m_picture; }

private:
    NodeHistogramPicture m_picture;
    int m_fullSize = 0;
};

} // namespace torvane
