#include "effects/PopArt.h"

#include "effects/PopArtSteps.h"
#include "objects/DrawObject.h"
#include "platform/framework/Random.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace popart;

namespace {

// Labels while features are extracted: untaken, in the feature being tried,
// and joining it by the one growth step.
constexpr BYTE kUntaken = 255, kInFeature = 254, kJoining = 253;
constexpr int kMinFeatureFloor = 400;
constexpr float kRadiusFactor = 4.0f;
constexpr float kNeighbourhoodFactor = 1.26f;
constexpr int kMeanShiftIterations = 10;
constexpr float kConverged = 0.1f;
constexpr int kProgressEnd = 50;
constexpr int kCleanUpSizes[] = {2, 4, 6, 8};
const TCHAR kProgressText[] = u"Rendering...";

bool InBox(const Luv& colour, const Centre& c, float r)
{
    return std::fabs(colour.L - c.L) < r && std::fabs(colour.u - c.u) < r && std::fabs(colour.v - c.v) < r;
}

bool WithinRadius(const Luv& colour, const Centre& c, float r)
{
    return InBox(colour, c, r) && SquaredDistance(colour, c) < r * r;
}

// Nearest valid centre (ties to the lower number), optionally only within r;
// noFeature when none.
int NearestCentre(const Luv& colour, const Centre* centres, int count, float r, bool bounded, int noFeature)
{
    int best = noFeature;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int j = 0; j < count; ++j) {
        if (!centres[j].valid || (bounded && !InBox(colour, centres[j], r))) continue;
        const float distance = SquaredDistance(colour, centres[j]);
        if (bounded && !(distance < r * r)) continue;
        if (distance < bestDistance) best = j, bestDistance = distance;
    }
    return best;
}

// The state of feature extraction over one picture.
class Extraction {
public:
    Extraction(const ColourTable& colours, int width, size_t count, float r, int minSize, BYTE* labels)
        : m_colours(colours), m_count(count), m_r(r), m_minSize(minSize), m_labels(labels),
          m_remaining(count), m_remainingCount(colours.count.Data(), colours.count.Data() + colours.colours),
          m_inFeature(colours.colours, 0)
    {
        EightNeighbourOffsets(width, m_offsets);
        for (size_t i = 0; i < count; ++i) m_remaining[i] = static_cast<int32_t>(i);
        m_remainingPixels = count;
        ListRemainingColours();
    }

    // Features found, at most CPopArt::kMaxFeatures, with their centres.
    int Run(Centre* centres, CRenderProgress* progress, const CPopArt::AttemptObserver& observer)
    {
        int failures = 0, k = 0;
        while (k < CPopArt::kMaxFeatures && m_remainingPixels > 0) {
            if (progress) progress->SetProgressStep(k, kProgressText);
            const int candidates = failures == 0 ? CPopArt::kFirstCandidates : 1;
            Centre centre;
            const bool accepted = Attempt(candidates, centre);
            if (observer) observer(k, candidates, accepted);
            if (accepted) {
                TakeFeature(static_cast<BYTE>(k));
                centres[k++] = centre;
            } else if (++failures >= CPopArt::kMaxFailures) {
                break;
            }
        }
        return k;
    }

private:
    bool Attempt(int candidates, Centre& centre)
    {
        long long bestDensity = 0;
        for (int i = 0; i < candidates; ++i) {
            const Centre candidate = CandidateAt(PickRemaining(VsRand()));
            const long long density = Density(candidate);
            if (density > bestDensity) bestDensity = density, centre = candidate;
        }
        long long core = 0;
        if (bestDensity == 0 || !MeanShift(centre, core)) return false;
        // Growth adds at most 8 / 3 of the core (a joining pixel needs 3
        // neighbours in it): a core that small can never be accepted.
        if (core + core * 8 / 3 < m_minSize) return false;
        const size_t size = MarkFeature();
        if (size >= static_cast<size_t>(m_minSize)) return true;
        for (size_t i = 0; i < m_remainingPixels; ++i) m_labels[m_remaining[i]] = kUntaken;
        return false;
    }

    // trunc(value × M / 32767) in single precision; the draw 32767 would
    // point one past the list, so it takes the last entry.
    int32_t PickRemaining(int value) const
    {
        const float m = static_cast<float>(m_remainingPixels);
        const size_t index = static_cast<size_t>(static_cast<float>(value) * m / 32767.0f);
        return m_remaining[std::min(index, m_remainingPixels - 1)];
    }

    const Luv& ColourOf(long long pixel) const { return m_colours.luv[m_colours.pixelColour[pixel]]; }

    // The mean colour of the pixel and its neighbours up to the first that
    // a feature already took.
    Centre CandidateAt(int32_t pixel) const
    {
        const Luv& own = ColourOf(pixel);
        long long sumL = own.L, sumU = own.u, sumV = own.v, n = 1;
        for (long long offset : m_offsets) {
            const long long q = pixel + offset;
            if (q < 0 || q >= static_cast<long long>(m_count)) continue;
            if (m_labels[q] != kUntaken) break;
            const Luv& colour = ColourOf(q);
            sumL += colour.L, sumU += colour.u, sumV += colour.v, ++n;
        }
        Centre c;
        c.L = static_cast<float>(sumL) / n, c.u = static_cast<float>(sumU) / n, c.v = static_cast<float>(sumV) / n;
        return c;
    }

    // Sums over the remaining colours, kept side by side as floats so that
    // the loops run vectorised; the sums are of integers and exact.
    long long Density(const Centre& c) const
    {
        const float r = m_r, r2 = m_r * m_r;
        const float* L = m_windowL.data();
        const float* u = m_windowU.data();
        const float* v = m_windowV.data();
        const int* n = m_windowCount.data();
        long long density = 0;
        for (size_t i = 0, end = m_windowL.size(); i < end; ++i) {
            const float dL = L[i] - c.L, du = u[i] - c.u, dv = v[i] - c.v;
            const bool inside = std::fabs(dL) < r && std::fabs(du) < r && std::fabs(dv) < r &&
                                dL * dL + du * du + dv * dv < r2;
            density += inside ? n[i] : 0;
        }
        return density;
    }

    // The mean shift window: the box, then the city-block sums, then the sphere.
    bool InWindowAt(size_t i, const Centre& c) const
    {
        const float r = m_r;
        const float dL = std::fabs(m_windowL[i] - c.L), du = std::fabs(m_windowU[i] - c.u),
                    dv = std::fabs(m_windowV[i] - c.v);
        return dL < r && dL + du < 1.4142f * r && dL + du + dv < 1.7321f * r && dL * dL + du * du + dv * dv < r * r;
    }

    // Moves c to the weighted mean of the window until it settles; marks the
    // colours of the last window. False when it does not settle. The weight
    // of the last window is an upper bound of the feature before it grows.
    bool MeanShift(Centre& c, long long& weight)
    {
        for (int iteration = 0; iteration < kMeanShiftIterations; ++iteration) {
            long long sumL = 0, sumU = 0, sumV = 0;
            weight = 0;
            for (size_t i = 0, end = m_windowL.size(); i < end; ++i) {
                if (!InWindowAt(i, c)) continue;
                const Luv& luv = m_colours.luv[m_remainingColours[i]];
                const long long n = m_windowCount[i];
                sumL += n * luv.L, sumU += n * luv.u, sumV += n * luv.v, weight += n;
            }
            Centre shifted;
            shifted.L = shifted.u = shifted.v = 0;
            if (weight > 0) {
                shifted.L = static_cast<float>(static_cast<double>(sumL) / weight);
                shifted.u = static_cast<float>(static_cast<double>(sumU) / weight);
                shifted.v = static_cast<float>(static_cast<double>(sumV) / weight);
            }
            const float dL = shifted.L - c.L, du = shifted.u - c.u, dv = shifted.v - c.v;
            if (dL * dL + du * du + dv * dv < kConverged) {
                std::fill(m_inFeature.begin(), m_inFeature.end(), 0);
                for (size_t i = 0, end = m_windowL.size(); i < end; ++i)
                    if (InWindowAt(i, c)) m_inFeature[m_remainingColours[i]] = 1;
                return true;
            }
            c = shifted;
        }
        return false;
    }

    // Labels the feature's pixels kInFeature, grown once by the untaken
    // pixels with more than 2 of their 8 neighbours in it; the feature's size.
    size_t MarkFeature()
    {
        size_t size = 0;
        for (size_t i = 0; i < m_remainingPixels; ++i) {
            const int32_t p = m_remaining[i];
            if (m_inFeature[m_colours.pixelColour[p]]) m_labels[p] = kInFeature, ++size;
        }
        const long long n = static_cast<long long>(m_count);
        for (size_t i = 0; i < m_remainingPixels; ++i) {
            const int32_t p = m_remaining[i];
            if (m_labels[p] != kUntaken) continue;
            int inside = 0;
            for (long long offset : m_offsets) {
                const long long q = p + offset;
                if (q >= 0 && q < n && m_labels[q] == kInFeature) ++inside;
            }
            if (inside > 2) m_labels[p] = kJoining, ++size;
        }
        for (size_t i = 0; i < m_remainingPixels; ++i)
            if (m_labels[m_remaining[i]] == kJoining) m_labels[m_remaining[i]] = kInFeature;
        return size;
    }

    void TakeFeature(BYTE label)
    {
        size_t kept = 0;
        std::fill(m_remainingCount.begin(), m_remainingCount.end(), 0);
        for (size_t i = 0; i < m_remainingPixels; ++i) {
            const int32_t p = m_remaining[i];
            if (m_labels[p] == kInFeature) {
                m_labels[p] = label;
            } else {
                m_remaining[kept++] = p;
                ++m_remainingCount[m_colours.pixelColour[p]];
            }
        }
        m_remainingPixels = kept;
        ListRemainingColours();
    }

    void ListRemainingColours()
    {
        m_remainingColours.clear();
        m_windowL.clear(), m_windowU.clear(), m_windowV.clear(), m_windowCount.clear();
        for (size_t colour = 0; colour < m_remainingCount.size(); ++colour) {
            if (m_remainingCount[colour] == 0) continue;
            const Luv& luv = m_colours.luv[colour];
            m_remainingColours.push_back(static_cast<int>(colour));
            m_windowL.push_back(static_cast<float>(luv.L));
            m_windowU.push_back(static_cast<float>(luv.u));
            m_windowV.push_back(static_cast<float>(luv.v));
            m_windowCount.push_back(m_remainingCount[colour]);
        }
    }

    const ColourTable& m_colours;
    const size_t m_count;
    const float m_r;
    const int m_minSize;
    BYTE* const m_labels;
    long long m_offsets[8];
    Plane<int32_t> m_remaining;
    size_t m_remainingPixels = 0;
    std::vector<int> m_remainingCount;
    std::vector<int> m_remainingColours;
    std::vector<float> m_windowL, m_windowU, m_windowV;  // of the remaining colours
    std::vector<int> m_windowCount;
    std::vector<BYTE> m_inFeature;
};

// 4.0 × sqrt(trace of the L*u*v* covariance / 100), over every pixel.
float SearchRadius(const ColourTable& colours, size_t count)
{
    long long sum[3] = {0, 0, 0};
    for (size_t c = 0; c < colours.colours; ++c) {
        const Luv& luv = colours.luv[c];
        const long long n = colours.count[c];
        sum[0] += n * luv.L, sum[1] += n * luv.u, sum[2] += n * luv.v;
    }
    const double mean[3] = {double(sum[0]) / count, double(sum[1]) / count, double(sum[2]) / count};
    double trace = 0;
    for (size_t c = 0; c < colours.colours; ++c) {
        const Luv& luv = colours.luv[c];
        const double d[3] = {luv.L - mean[0], luv.u - mean[1], luv.v - mean[2]};
        trace += colours.count[c] * (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    trace /= static_cast<double>(count - 1);
    return kRadiusFactor * std::sqrt(static_cast<float>(trace) / 100.0f);
}

// Drops the features whose largest region is smaller than minSize and
// numbers the rest from 0 in their old order; the number kept.
int DropScatteredFeatures(BYTE* labels, int width, size_t count, int features, int minSize, Centre* centres,
                          Regions& regions)
{
    FindRegions(labels, width, count, regions);
    std::vector<size_t> largest(features + 1, 0);
    for (size_t region = 0; region < regions.Count(); ++region) {
        const int label = labels[regions.pixels[regions.start[region]]];
        largest[label] = std::max(largest[label], regions.Size(region));
    }
    BYTE renumber[256];
    int kept = 0;
    for (int j = 0; j < features; ++j) {
        if (largest[j] >= static_cast<size_t>(minSize)) {
            centres[kept] = centres[j];
            renumber[j] = static_cast<BYTE>(kept++);
        }
    }
    for (int j = 0; j < features; ++j)
        if (largest[j] < static_cast<size_t>(minSize)) renumber[j] = static_cast<BYTE>(kept);
    renumber[features] = static_cast<BYTE>(kept);
    for (size_t i = 0; i < count; ++i) labels[i] = renumber[labels[i]];
    return kept;
}

// Every pixel to the nearest centre within r, then unlabelled pixels to a
// neighbour's feature whose centre lies within 1.26 r of their colour.
void Reallocate(BYTE* labels, int width, size_t count, int features, const Centre* centres,
                const ColourTable& colours, float r)
{
    const size_t colourCount = colours.colours;
    std::vector<BYTE> nearest(colourCount);
    for (size_t c = 0; c < colourCount; ++c)
        nearest[c] = static_cast<BYTE>(NearestCentre(colours.luv[c], centres, features, r, true, features));
    for (size_t i = 0; i < count; ++i) labels[i] = nearest[colours.pixelColour[i]];

    long long offsets[8];
    EightNeighbourOffsets(width, offsets);
    const long long n = static_cast<long long>(count);
    const float wide = kNeighbourhoodFactor * r;
    for (long long p = 0; p < n; ++p) {
        if (labels[p] != features) continue;
        const Luv& colour = colours.luv[colours.pixelColour[p]];
        for (long long offset : offsets) {
            const long long q = p + offset;
            if (q < 0 || q >= n || labels[q] == features) continue;
            if (WithinRadius(colour, centres[labels[q]], wide)) labels[p] = labels[q];
        }
    }
}

// Each centre to the mean colour of its pixels; a centre without pixels is spent.
void RecentreFeatures(const BYTE* labels, size_t count, int features, Centre* centres, const ColourTable& colours)
{
    std::vector<long long> sums(size_t(features) * 4, 0);
    for (size_t i = 0; i < count; ++i) {
        if (labels[i] >= features) continue;
        const Luv& luv = colours.luv[colours.pixelColour[i]];
        long long* sum = &sums[size_t(labels[i]) * 4];
        sum[0] += luv.L, sum[1] += luv.u, sum[2] += luv.v, ++sum[3];
    }
    for (int j = 0; j < features; ++j) {
        const long long* sum = &sums[size_t(j) * 4];
        centres[j].valid = sum[3] > 0;
        if (!centres[j].valid) continue;
        centres[j].L = static_cast<float>(static_cast<double>(sum[0]) / sum[3]);
        centres[j].u = static_cast<float>(static_cast<double>(sum[1]) / sum[3]);
        centres[j].v = static_cast<float>(static_cast<double>(sum[2]) / sum[3]);
    }
}

void AssignNearest(BYTE* labels, size_t count, int features, const Centre* centres, const ColourTable& colours)
{
    const size_t colourCount = colours.colours;
    std::vector<BYTE> nearest(colourCount);
    for (size_t c = 0; c < colourCount; ++c)
        nearest[c] = static_cast<BYTE>(NearestCentre(colours.luv[c], centres, features, 0.0f, false, features));
    for (size_t i = 0; i < count; ++i) labels[i] = nearest[colours.pixelColour[i]];
}

} // namespace

int CPopArt::MinFeatureSize(long long pixels)
{
    return static_cast<int>(std::max(static_cast<double>(kMinFeatureFloor), std::sqrt(static_cast<double>(pixels))));
}

int CPopArt::Run(BYTE* pixels, int width, int height, unsigned seed, CRenderProgress* progress)
{
    VsSrand(seed);
    if (!pixels || width <= 0 || height <= 0) return 1;
    const long long total = static_cast<long long>(width) * height;
    // Pixel indices are 32-bit; a picture of fewer pixels than one feature
    // needs can never yield one (and one pixel would divide by N - 1 = 0).
    if (total > INT_MAX || total < MinFeatureSize(total)) return 1;
    const size_t count = static_cast<size_t>(total);
    const int minSize = MinFeatureSize(total);

    if (progress) progress->SetProgressStep(0, kProgressText);
    ColourTable colours;
    BuildColourTable(pixels, count, colours);
    // One colour has no spread: no window can hold anything, no feature is found.
    if (colours.colours < 2) return 1;
    const float r = SearchRadius(colours, count);
    if (!(r > 0.0f)) return 1;

    Plane<BYTE> labelPlane(count);
    BYTE* labels = labelPlane.Data();
    std::memset(labels, kUntaken, count);
    Centre centres[kMaxFeatures];
    int features = Extraction(colours, width, count, r, minSize, labels).Run(centres, progress, m_observer);
    for (size_t i = 0; i < count; ++i)
        if (labels[i] == kUntaken) labels[i] = static_cast<BYTE>(features);
    if (progress) progress->SetProgressStep(kProgressEnd, kProgressText);
    if (features == 0) return 1;

    Regions regions;
    features = DropScatteredFeatures(labels, width, count, features, minSize, centres, regions);
    if (features == 0) return 1;
    Reallocate(labels, width, count, features, centres, colours, r);
    RecentreFeatures(labels, count, features, centres, colours);
    AssignNearest(labels, count, features, centres, colours);

    int rgb[kMaxFeatures][3];
    for (int j = 0; j < features; ++j) LuvToRgb(centres[j], rgb[j]);
    for (int size : kCleanUpSizes)
        CleanUpSmallRegions(labels, width, count, features, centres, colours, r, size, regions);

    for (size_t i = 0; i < count; ++i) {
        if (labels[i] >= features) continue;
        BYTE* pixel = pixels + 4 * i;
        const int* colour = rgb[labels[i]];
        pixel[0] = static_cast<BYTE>(colour[2]);
        pixel[1] = static_cast<BYTE>(colour[1]);
        pixel[2] = static_cast<BYTE>(colour[0]);
    }
    return 1;
}
