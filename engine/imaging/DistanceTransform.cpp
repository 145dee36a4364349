/*
 * Measures how far each interior pixel lies from the nearest seed and paints the result as grey.
 * The calls go Init, Compute, Render: Init sizes two arrays, Compute marks the seeds and sweeps
 * the mask forward and then backward, and Render scales what the sweeps left by the largest
 * distance. In each sweep Propagate hands seed positions on from pixels already visited. Distances
 * stay squared until the end, so candidates are compared as integers without taking roots.
 */
#include "engine/imaging/DistanceTransform.h"

#include "platform/framework/Exceptions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace torvane {

namespace {

// Worked in 64 bits: offsets of 50,000 both ways give 5,000,000,000, past the range of a 32-bit
// int.
int64_t SquaredDistance(int64_t dx, int64_t dy)
{
    return dx * dx + dy * dy;
}

} // namespace

void DistanceTransform::Init(const CQuickBitmap8* source, BYTE threshold)
{
    m_source = source;
    m_threshold = threshold;
    m_seedCount = 0;
    m_maxDistance = 0;
    m_nearest.Reset();
    m_distance.Reset();
    m_width = source && source->IsValid() ? source->GetWidth() : 0;
    m_height = source && source->IsValid() ? source->GetHeight() : 0;
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    if (count == 0)
        return;
    m_nearest = VsPixelBuffer(count * sizeof(Seed));
    m_distance = VsPixelBuffer(count * sizeof(float));
    // The size goes back to 0 before the throw, so a later Compute returns early instead of
    // writing to arrays that do not exist.
    if (!m_nearest || !m_distance) {
        m_nearest.Reset();
        m_distance.Reset();
        m_width = m_height = 0;
        AfxThrowMemoryException();
    }
}

// INT64_MAX stands for no seed known, so the first candidate found is nearer. Callers pass
// interior pixels only, which keeps all four neighbours inside the arrays without a bounds test;
// those on the border are empty and get skipped.
int64_t DistanceTransform::Propagate(int x, int y, const int (&neighbours)[4][2])
{
    Seed* nearest = Nearest();
    Seed& own = nearest[Index(x, y)];
    int64_t best = own.x == kEmpty ? INT64_MAX : SquaredDistance(own.x - x, own.y - y);
    if (best == 0)
        return 0;
    for (const auto& offset : neighbours) {
        const Seed candidate = nearest[Index(x + offset[0], y + offset[1])];
        if (candidate.x == kEmpty)
            continue;
        // Measured afresh from the neighbour's seed to this pixel, not added up from steps: at (4,
        // 3), a neighbour holding seed (1, 1) offers 9 + 4 = 13. On a tie the seed already held
        // stays.
        const int64_t d = SquaredDistance(candidate.x - x, candidate.y - y);
        if (d < best) {
            best = d;
            own = candidate;
        }
    }
    if (best != INT64_MAX)
        Distances()[Index(x, y)] = static_cast<float>(best);
    return best;
}

void DistanceTransform::Compute(int aboveThreshold)
{
    m_seedCount = 0;
    m_maxDistance = 0;
    const size_t count = static_cast<size_t>(m_width) * m_height;
    // The mask is not owned and may have changed size since Init; the arrays would then no longer
    // match its pixels.
    if (!m_source || count == 0 || m_source->GetWidth() != m_width || m_source->GetHeight() != m_height)
        return;
    Seed* nearest = Nearest();
    float* distance = Distances();
    std::fill(nearest, nearest + count, Seed{kEmpty, kEmpty});
    std::fill(distance, distance + count, FLT_MAX);
    // Masks under three pixels a side have no interior: no seed, nothing to measure.
    const BYTE* mask = m_source->GetBits();
    for (int y = 1; y < m_height - 1; ++y)
        for (int x = 1; x < m_width - 1; ++x) {
            const BYTE v = mask[Index(x, y)];
            if (aboveThreshold ? v >= m_threshold : v < m_threshold) {
                nearest[Index(x, y)] = Seed{x, y};
                distance[Index(x, y)] = 0;
                ++m_seedCount;
            }
        }
    if (m_seedCount == 0)
        return;
    // Each set lists the neighbours its sweep has already visited: left and the row above going
    // forward, right and the row below going back. The loop directions below must agree with them,
    // or seeds would not travel across the picture in one sweep.
    static constexpr int kBefore[4][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    static constexpr int kAfter[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    for (int y = 1; y < m_height - 1; ++y)
        for (int x = 1; x < m_width - 1; ++x)
            Propagate(x, y, kBefore);
    float largest = 0;
    for (int y = m_height - 2; y >= 1; --y)
        for (int x = m_width - 2; x >= 1; --x) {
            const int64_t d = Propagate(x, y, kAfter);
            if (d != INT64_MAX)
                largest = std::max(largest, static_cast<float>(d));
        }
    m_maxDistance = std::sqrt(largest);
}

void DistanceTransform::Render(CQuickBitmap* target, int mode) const
{
    if (!target || !target->IsValid() || target->GetWidth() != m_width || target->GetHeight() != m_height)
        return;
    if (m_seedCount == 0) {
        target->Clear();
        return;
    }
    const bool signedField = mode == kSignedInside || mode == kSignedOutside;
    const int offset = signedField ? 128 : 0;
    const float scale = signedField ? 127.0f : 255.0f;
    // Every interior pixel a seed: the largest distance is 0 and every
    // value 0, rather than 0 times the infinite reciprocal.
    const float reciprocal = m_maxDistance > 0 ? 1.0f / m_maxDistance : 0.0f;
    BYTE* bits = target->GetBits();
    const float* distance = Distances();
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    for (int y = 1; y < m_height - 1; ++y) {
        BYTE* row = bits + y * rowBytes;
        for (int x = 1; x < m_width - 1; ++x) {
            BYTE* p = row + static_cast<size_t>(x) * 4;
            const float d = distance[Index(x, y)];
            // A pixel no seed reached (cut off by the border) counts as farthest.
            const float measured = d == FLT_MAX ? m_maxDistance : std::sqrt(d);
            // With a largest distance of 10, a pixel at 5 gets 127 in plain mode (127.5 cut) and
            // 128 + 63 = 191 in signed mode.
            int v = m_maxDistance > 0 ? offset + static_cast<int>(measured * reciprocal * scale) : 0;
            v = std::clamp(v, 0, 255);
            // 191 is mirrored to 64 here. At 128 or less the target's blue value is kept and
            // written to all three channels, so a pixel that was grey stays as it was.
            if (mode == kSignedOutside)
                v = v > 128 ? 255 - v : p[0];
            p[0] = p[1] = p[2] = static_cast<BYTE>(v);
        }
    }
    if (m_width < 3 || m_height < 3)
        return;
    // Side columns come before the top and bottom rows, because the rows copy their corners from
    // them. Three bytes a pixel leave alpha alone.
    for (int y = 1; y < m_height - 1; ++y) {
        BYTE* row = bits + y * rowBytes;
        std::memcpy(row, row + 4, 3);
        std::memcpy(row + rowBytes - 4, row + rowBytes - 8, 3);
    }
    for (int x = 0; x < m_width; ++x) {
        std::memcpy(bits + static_cast<size_t>(x) * 4, bits + rowBytes + static_cast<size_t>(x) * 4, 3);
        std::memcpy(bits + (m_height - 1) * rowBytes + static_cast<size_t>(x) * 4,
                    bits + (m_height - 2) * rowBytes + static_cast<size_t>(x) * 4, 3);
    }
}

} // namespace torvane
