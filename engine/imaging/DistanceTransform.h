#pragma once
// Distance field of an 8-bit mask: for every pixel the distance to the
// nearest seed pixel (below, or at and above, a threshold), found by
// propagating nearest-seed positions in two raster passes, and rendered as
// grey levels into a 32-bit image. The border row and column never take
// part; rendering repeats their inner neighbours. Positions are kept in 32
// bits each, so masks of any side the bitmaps allow are measured.

#include "engine/imaging/QuickBitmap.h"
#include "engine/imaging/QuickBitmap8.h"

#include "platform/framework/PixelMemory.h"

#include <cstdint>

namespace torvane {

class DistanceTransform {
public:
    enum RenderMode { kPlain = 0, kSignedInside = 1, kSignedOutside = 2 };

    DistanceTransform() = default;
    virtual ~DistanceTransform() = default;
    DistanceTransform(const DistanceTransform&) = delete;
    DistanceTransform& operator=(const DistanceTransform&) = delete;

    // Attaches the mask (not owned; it must outlive the computations), sets
    // the threshold and sizes the per-pixel arrays. CMemoryException when
    // they cannot be had.
    void Init(const CQuickBitmap8* source, BYTE threshold);
    // aboveThreshold 0: seeds are the pixels below the threshold; 1: the
    // pixels at or above it. Starts afresh each time.
    void Compute(int aboveThreshold);
    // Grey levels into B, G, R of a target of the mask's size (alpha kept):
    // plain 0 at the seeds to 255 at the farthest pixel; signed inside 128
    // up to 255; signed outside 127 down to 0 where that exceeds 128 of the
    // inside formula, keeping the target elsewhere. No seeds clear the whole
    // target; a null target or one of another size is left alone.
    void Render(CQuickBitmap* target, int mode) const;

    float GetMaxDistance() const { return m_maxDistance; }
    int GetSeedCount() const { return m_seedCount; }
    // Squared distance of pixel (x, y) to its seed; the largest float where
    // none was found. Rows in the mask's order.
    float GetSquaredDistance(int x, int y) const { return Distances()[Index(x, y)]; }

private:
    struct Seed {
        int32_t x;
        int32_t y;
    };
    static constexpr int32_t kEmpty = -1;

    size_t Index(int x, int y) const { return static_cast<size_t>(y) * m_width + x; }
    // Pixel (x, y) takes the nearest seed of the four neighbours at offsets
    // (dx, dy) when it is nearer than its own; returns its squared distance.
    int64_t Propagate(int x, int y, const int (&neighbours)[4][2]);

    BYTE m_threshold = 128;
    const CQuickBitmap8* m_source = nullptr;
    float m_maxDistance = 0;
    int m_seedCount = 0;
    int m_width = 0;
    int m_height = 0;
    Seed* Nearest() const { return reinterpret_cast<Seed*>(m_nearest.Data()); }
    float* Distances() const { return reinterpret_cast<float*>(m_distance.Data()); }

    VsPixelBuffer m_nearest;
    VsPixelBuffer m_distance;
};

} // namespace torvane
