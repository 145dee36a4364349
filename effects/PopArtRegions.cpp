// Regions of the pop-art label plane and the clean-up of tiny ones.

#include "effects/PopArtSteps.h"

#include <cstring>
#include <limits>

namespace popart {

// Splits a label plane into 4-connected regions of equal label and dissolves the small ones into
// their surroundings. Pixels are addressed by one running index, so neighbours are plain index
// offsets derived from the width, and the end of one row touches the start of the next.
// FindRegions fills the shared Regions memory, and CleanUpSmallRegions walks that result while it
// rewrites the labels in place.
void EightNeighbourOffsets(int width, long long offsets[8])
{
    const long long w = width;
    const long long table[8] = {-w - 1, -w, -w + 1, 1, w + 1, w, w - 1, -1};
    for (int i = 0; i < 8; ++i) offsets[i] = table[i];
}

void FourNeighbourOffsets(int width, long long offsets[4])
{
    const long long w = width;
    const long long table[4] = {-w, 1, w, -1};
    for (int i = 0; i < 4; ++i) offsets[i] = table[i];
}

// For width 3 and labels A A B / B A A, pixels becomes 0, 1, 4, 5, 2, 3 and start becomes 0, 4, 6:
// indices 2 and 3 join across the row end.
void FindRegions(const BYTE* labels, int width, size_t count, Regions& regions)
{
    long long offsets[4];
    FourNeighbourOffsets(width, offsets);
    const long long n = static_cast<long long>(count);
    // Reset leaves the memory uninitialised. That is enough because seen is zeroed below on every
    // call and pixels is written in full.
    if (regions.pixels.Size() != count) {
        regions.pixels.Reset(count);
        regions.seen.Reset(count);
    }
    regions.start.clear();
    BYTE* const seen = regions.seen.Data();
    if (count) std::memset(seen, 0, count);
    size_t found = 0;
    for (size_t first = 0; first < count; ++first) {
        if (seen[first]) continue;
        regions.start.push_back(found);
        const BYTE label = labels[first];
        seen[first] = 1;
        regions.pixels[found++] = static_cast<int32_t>(first);
        // The region's own pixels are the queue of the breadth-first search.
        for (size_t head = regions.start.back(); head < found; ++head) {
            const long long p = regions.pixels[head];
            for (long long offset : offsets) {
                const long long q = p + offset;
                if (q < 0 || q >= n || seen[q] || labels[q] != label) continue;
                // Marked when queued, not when visited, so a pixel enters the list once and found
                // cannot pass count.
                seen[q] = 1;
                regions.pixels[found++] = static_cast<int32_t>(q);
            }
        }
    }
    // The closing entry gives the last region its end; an empty plane yields one entry and so zero
    // regions.
    regions.start.push_back(found);
}

void CleanUpSmallRegions(BYTE* labels, int width, size_t count, int noFeature, const Centre* centres,
                         const ColourTable& colours, float r, int minSize, Regions& regions)
{
    long long offsets[4];
    FourNeighbourOffsets(width, offsets);
    const long long n = static_cast<long long>(count);
    const BYTE unlabelled = static_cast<BYTE>(noFeature);
    // The regions are found once. Labels changed below do not regroup them, but later small
    // regions do see the new labels of earlier ones.
    FindRegions(labels, width, count, regions);
    for (size_t region = 0; region < regions.Count(); ++region) {
        if (regions.Size(region) >= static_cast<size_t>(minSize)) continue;
        const int32_t* begin = regions.pixels.Data() + regions.start[region];
        const int32_t* end = regions.pixels.Data() + regions.start[region + 1];
        for (const int32_t* p = begin; p != end; ++p) labels[*p] = unlabelled;
        // With r = 10 the sweeps accept distances below 14, 22, 34, 50 and so on, as the step
        // itself grows by 4.
        float radius = r + 4.0f, step = 8.0f;
        for (;;) {
            bool leftOver = false, reachable = false;
            for (const int32_t* p = begin; p != end; ++p) {
                if (labels[*p] != unlabelled) continue;
                leftOver = true;
                const Luv& colour = colours.luv[colours.pixelColour[*p]];
                int best = -1;
                float bestDistance = std::numeric_limits<float>::infinity();
                for (long long offset : offsets) {
                    const long long q = *p + offset;
                    // Real labels lie below noFeature; testing that first keeps the unlabelled
                    // value from indexing centres.
                    if (q < 0 || q >= n || labels[q] >= unlabelled || !centres[labels[q]].valid) continue;
                    reachable = true;
                    const float distance = SquaredDistance(colour, centres[labels[q]]);
                    if (distance < bestDistance) best = labels[q], bestDistance = distance;
                }
                // Written at once, so pixels later in the same sweep can already take this label
                // and the fill spreads inwards.
                if (best >= 0 && bestDistance < radius * radius) labels[*p] = static_cast<BYTE>(best);
            }
            // A wider radius cannot help pixels that have no labelled neighbour at all.
            if (!leftOver || !reachable) break;
            radius += step;
            step += 4.0f;
        }
    }
}

} // namespace popart
