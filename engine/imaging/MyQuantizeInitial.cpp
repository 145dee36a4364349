// The initial boxes: when the colour set is elongated, it is cut along its
// principal axis into the intervals of least squared error by dynamic
// programming over the bins of the projection, as many intervals as still
// hold elongated sub-sets pointing the same way, then polished by k-means.

#include "engine/imaging/MyQuantize.h"

#include "engine/imaging/MyQuantizeMath.h"

#include <cmath>
#include <utility>
#include <limits>

namespace torvane {

using quantize::Dot;
using quantize::MoveMean;

namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

} // namespace

int CMyQuantize::MakeInitialBoxes()
{
    const int colourCount = static_cast<int>(m_colours.size());
    Box& all = m_boxes[0];
    all.first = 0;
    all.count = colourCount;
    all.state = kSplittable;
    const Statistics global = Describe(MomentsOf(0, colourCount));
    all.weight = global.weight;
    for (int i = 0; i < 3; ++i)
        all.mean[i] = global.mean[i];
    if (!(global.elongation > m_elongationThreshold))
        return 1;

    SortByProjection(0, colourCount, global.axis);
    const int bins = m_projectionBins;
    const double lowest = m_colours.front().projection;
    const double step = (m_colours.back().projection - lowest) / (bins - 0.5);

    // Moments and colour counts of everything up to each bin boundary.
    std::vector<Moments> upTo(bins + 1);
    std::vector<int> coloursUpTo(bins + 1, 0);
    Moments running;
    int next = 0;
    for (int k = 1; k <= bins; ++k) {
        const double boundary = lowest - step / 4 + k * step;
        while (next < colourCount && (k == bins || m_colours[next].projection <= boundary))
            running.Add(m_colours[next++]);
        upTo[k] = running;
        coloursUpTo[k] = next;
    }
    auto error = [&](int j, int k) {
        const double weight = upTo[k].weight - upTo[j].weight;
        if (!(weight > 0.0))
            return 0.0;
        double squares = 0, sums = 0;
        for (int i = 0; i < 3; ++i) {
            squares += upTo[k].products[i] - upTo[j].products[i];
            const double s = upTo[k].sum[i] - upTo[j].sum[i];
            sums += s * s;
        }
        return squares - sums / weight;
    };

    // least[k]: least error of the colours up to boundary k cut into the
    // current number of intervals (infinite when it has too few filled bins);
    // cuts[m][k]: where the last of m intervals ending at k starts.
    std::vector<double> least(bins + 1), previous(bins + 1);
    std::vector<std::vector<int>> cuts(2, std::vector<int>(bins + 1, 0));
    for (int k = 0; k <= bins; ++k)
        least[k] = upTo[k].weight > 0.0 ? error(0, k) : kInfinite;

    auto level = [&](int m) {
        previous.swap(least);
        cuts.emplace_back(bins + 1, -1);
        std::vector<int>& cut = cuts[m];
        for (int k = 0; k <= bins; ++k) {
            double best = kInfinite;
            int bestJ = -1;
            double examinedWeight = upTo[k].weight;
            for (int j = k - 1; j >= m - 1; --j) {
                if (upTo[j].weight == examinedWeight)
                    continue; // an empty bin: the interval would start with nothing
                examinedWeight = upTo[j].weight;
                const double e = error(j, k);
                if (e > best)
                    break;
                if (previous[j] == kInfinite)
                    continue;
                if (previous[j] + e < best) {
                    best = previous[j] + e;
                    bestJ = j;
                }
            }
            least[k] = best;
            cut[k] = bestJ;
        }
    };
    auto intervals = [&](int m) {
        std::vector<int> ends(m + 1);
        ends[m] = bins;
        for (int level = m; level > 1; --level)
            ends[level - 1] = cuts[level][ends[level]];
        ends[0] = 0;
        return ends;
    };

    int m = 1;
    std::vector<int> ends{0, bins};
    for (;;) {
        level(m + 1);
        if (least[bins] == kInfinite)
            break; // fewer filled bins than intervals
        ++m;
        ends = intervals(m);
        if (m >= m_colourCount)
            break;
        bool elongated = false;
        for (int i = 0; i < m && !elongated; ++i) {
            Moments part = upTo[ends[i + 1]];
            part.Add(upTo[ends[i]], -1.0);
            const Statistics stats = Describe(part);
            elongated = stats.elongation > m_elongationThreshold &&
                        std::fabs(Dot(stats.axis, global.axis)) > m_axisTolerance;
        }
        if (!elongated)
            break;
    }

    for (int i = 0; i < m; ++i) {
        Box& box = m_boxes[i];
        box.first = coloursUpTo[ends[i]];
        box.count = coloursUpTo[ends[i + 1]] - box.first;
        box.state = kSplittable;
        Moments part = upTo[ends[i + 1]];
        part.Add(upTo[ends[i]], -1.0);
        box.weight = part.weight;
        for (int c = 0; c < 3; ++c)
            box.mean[c] = part.sum[c] / part.weight;
    }
    RefineInitialBoxes(m);
    return m;
}

// k-means between neighbouring intervals: a colour nearer the mean of the
// box before (after) its own moves there, to the edge of its box so that the
// boxes stay contiguous. Ends after a whole round of colours without a move.
// The plane half-way between two neighbouring means is kept per boundary and
// made again only when a move shifts one of the two means.
void CMyQuantize::RefineInitialBoxes(int boxes)
{
    struct Boundary {
        double direction[3]; // the mean after minus the mean before
        double plane;
    };
    std::vector<Boundary> boundaries(static_cast<size_t>(boxes));
    auto setBoundary = [&](int b) {
        if (b < 1 || b >= boxes)
            return;
        const double* before = m_boxes[b - 1].mean;
        const double* after = m_boxes[b].mean;
        double middle[3];
        for (int i = 0; i < 3; ++i) {
            boundaries[b].direction[i] = after[i] - before[i];
            middle[i] = after[i] + before[i];
        }
        boundaries[b].plane = Dot(middle, boundaries[b].direction) / 2;
    };
    for (int b = 1; b < boxes; ++b)
        setBoundary(b);

    const int total = static_cast<int>(m_colours.size());
    int withoutMove = 0;
    for (int pass = 1; pass < m_refinementPassLimit && withoutMove < total; ++pass) {
        int j = 0;
        for (int i = 0; i < total && withoutMove < total; ++i) {
            while (i >= m_boxes[j].first + m_boxes[j].count)
                ++j;
            Box& box = m_boxes[j];
            const Colour& colour = m_colours[i];
            bool moved = false;
            // Nearer the mean before: beyond the plane on its side.
            if (box.count >= 2 && j > 0 && Dot(colour.luv, boundaries[j].direction) < boundaries[j].plane) {
                Box& before = m_boxes[j - 1];
                MoveMean(colour.luv, colour.count, box.weight, box.mean, before.weight, before.mean);
                std::swap(m_colours[i], m_colours[box.first]);
                ++box.first;
                --box.count;
                ++before.count;
                for (int b = j - 1; b <= j + 1; ++b)
                    setBoundary(b);
                moved = true;
            } else if (box.count >= 2 && j < boxes - 1 &&
                       Dot(colour.luv, boundaries[j + 1].direction) > boundaries[j + 1].plane) {
                Box& after = m_boxes[j + 1];
                MoveMean(colour.luv, colour.count, box.weight, box.mean, after.weight, after.mean);
                std::swap(m_colours[i], m_colours[box.first + box.count - 1]);
                --box.count;
                --after.first;
                ++after.count;
                for (int b = j; b <= j + 2; ++b)
                    setBoundary(b);
                moved = true;
            }
            withoutMove = moved ? 0 : withoutMove + 1;
        }
    }
}

} // namespace torvane
