#pragma once
// Nodes that move pixels along a coordinate mapping: Polar Coordinates
// (rectangular to polar and back), Little Planet (a panorama wrapped by an
// inverse stereographic projection) and Displacement Map (pixels shifted by
// the slope of a grey map on the second input). Each samples its input at a
// computed position for every output pixel and keeps the input's alpha.

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphPolar : public CGraphNode {
public:
    static constexpr int kTypeId = 76;
    enum Param { kDirection = 0 };
    enum Direction { kToPolar = 0, kToRectangular = 1 };
    CGraphPolar();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

// Keeps the view context; scales nothing by it. Samples bicubic, always.
class CGraphLittlePlanet : public CGraphViewNode {
public:
    static constexpr int kTypeId = 95;
    enum Param { kMode = 0, kZoom = 1, kCompressHorizon = 2, kBlendEdges = 3, kEdgeMode = 4, kRotation = 5,
                 kZoomNote = 6 };
    enum EdgeMode { kMirrorEdges = 0, kOverlapEdges = 1 };
    CGraphLittlePlanet();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;

    // The projection's distance factor g for a "Zoom" value (10 at 100).
    static double ZoomFactor(double zoom);
    // The width of the blended edge for a "Blend Edges" value.
    static int EdgeWidth(double blend, int width);

private:
    // The settings of the running process.
    int m_mode = 0;
    double m_zoom = 10;
    double m_compress = 0;
    double m_blend = 30;
    int m_edgeMode = kOverlapEdges;
    double m_rotation = 0;
    int m_inverse = 0;
};

class CGraphDisplacement : public CGraphViewNode {
public:
    static constexpr int kTypeId = 83;
    enum Param { kStrength = 0 };
    CGraphDisplacement();
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

} // namespace torvane
