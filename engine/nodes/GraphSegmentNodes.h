#pragma once
// Nodes that flatten a picture into patches of few colours: Reduce Colors
// (principal-axis box splitting or an octree) and Segmentation (graph-based
// merging of like neighbours, the patches coloured by their mean, by a second
// picture or at random).

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

// Keeps the view context; reduces the same at every scale.
class CGraphMorphoSegment : public CGraphViewNode {
public:
    static constexpr int kTypeId = 52;
    enum Param { kColors = 0, kFilterLabel = 1, kMethod = 2 };
    enum Method { kBinarySplit = 0, kOctree = 1 };
    CGraphMorphoSegment();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
};

class CGraphSegmentation : public CGraphViewNode {
public:
    static constexpr int kTypeId = 88;
    enum Param { kMode = 0, kPatchSize = 1, kThreshold = 2, kSecondImage = 3, kColorMix = 4, kZoomNote = 5 };
    enum Mode { kFine = 0, kCoarse = 1, kRandomColours = 2 };
    CGraphSegmentation();
    int Process(const CQuickBitmap* in) override;
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    void ResetParams() override;
    // Follows "2nd Image Color Source": two inputs when on, else one.
    int OnParamChanged(int index) override;

    // The settings a run takes from the parameters and the view scale.
    struct Settings {
        int mode;
        float k;        // merging threshold
        int minSize;    // regions below it are joined to a neighbour
        double mix;     // "Color Mix" as a fraction
    };
    Settings GetSettings() const;

private:
    // Segments the output (a copy of the image) and colours it; colours come
    // from second where given.
    void Segment(const CQuickBitmap* second);

    double m_mix = 1.0;
    int m_random = 0;
    const BYTE* m_second = nullptr;
};

} // namespace torvane
