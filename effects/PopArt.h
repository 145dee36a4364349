#pragma once
// CPopArt: turns a picture into a poster of at most 50 flat colours. The
// dominant colours are found by mean shift in CIE L*u*v* from randomly seeded
// search windows over the picture's distinct colours; every pixel takes the
// colour of its feature and tiny regions are merged into their neighbours.
// The result depends only on the picture and the seed.

#include "platform/framework/Types.h"

#include <cstddef>
#include <functional>

class CRenderProgress;

class CPopArt {
public:
    static constexpr int kMaxFeatures = 50;
    // Candidates drawn for a feature while no attempt has failed; 1 after.
    static constexpr int kFirstCandidates = 25;
    // Extraction stops at this failed attempt, however many features it has.
    static constexpr int kMaxFailures = 11;

    CPopArt() = default;

    // Replaces the blue, green and red bytes of width × height packed 4-byte
    // pixels (B, G, R, A; rows play no part but through the width) in place;
    // alpha is never touched. Seeds the calling thread's VsRand() with seed. The
    // progress, when given, hears "Rendering..." at steps 0 to 50. Always 1;
    // a picture too small for one feature (fewer than MinFeatureSize pixels)
    // or of one colour comes back as it was, and so do pixels that belong to
    // no feature. Raises CMemoryException when the working memory is refused.
    int Run(BYTE* pixels, int width, int height, unsigned seed, CRenderProgress* progress = nullptr);

    // The fewest pixels a feature needs: max(400, sqrt(pixels)).
    static int MinFeatureSize(long long pixels);

    // Told after every extraction attempt: the feature number tried, the
    // number of candidates drawn and whether the feature was accepted.
    using AttemptObserver = std::function<void(int feature, int candidates, bool accepted)>;
    void SetAttemptObserver(AttemptObserver observer) { m_observer = std::move(observer); }

private:
    AttemptObserver m_observer;
};
