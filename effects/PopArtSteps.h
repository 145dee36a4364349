#pragma once
// The working parts of CPopArt, apart so that each can be checked alone: the
// colour table with each colour's L*u*v* value, the conversions between RGB
// and L*u*v*, the 4-connected regions of a label plane and the clean-up that
// gives tiny regions a neighbour's label.

#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace popart {

// A colour in L*u*v*, each value rounded to an integer.
struct Luv {
    int L, u, v;
};

// A feature's centre. A centre that lost all its pixels attracts none.
struct Centre {
    float L = 0, u = 0, v = 0;
    bool valid = true;
};

inline float SquaredDistance(const Luv& colour, const Centre& c)
{
    const float dL = colour.L - c.L, du = colour.u - c.u, dv = colour.v - c.v;
    return dL * dL + du * du + dv * dv;
}

// An array of count items of pixel memory (huge pages: fresh memory costs
// little to touch), uninitialised unless zeroed.
template <class T> class Plane {
public:
    Plane() = default;
    explicit Plane(size_t count, bool zeroed = false) { Reset(count, zeroed); }
    // Raises CMemoryException when the memory cannot be had.
    void Reset(size_t count, bool zeroed = false)
    {
        m_buffer.Reset();
        m_count = 0;
        if (count == 0) return;
        if (count > SIZE_MAX / sizeof(T)) AfxThrowMemoryException();
        m_buffer = VsPixelBuffer(count * sizeof(T), zeroed);
        if (!m_buffer) AfxThrowMemoryException();
        m_count = count;
    }
    size_t Size() const { return m_count; }
    T* Data() const { return reinterpret_cast<T*>(m_buffer.Data()); }
    T& operator[](size_t i) const { return Data()[i]; }

private:
    VsPixelBuffer m_buffer;
    size_t m_count = 0;
};

// Every colour of a picture, in ascending order of R × 65536 + G × 256 + B,
// with its pixel count and L*u*v* value, and each pixel's colour index.
struct ColourTable {
    size_t colours = 0;
    Plane<uint32_t> rgb;  // 0xRRGGBB
    Plane<int> count;
    Plane<Luv> luv;
    Plane<int32_t> pixelColour;
};
// pixels: count packed B, G, R, A pixels. Runs on the worker pool; the
// result does not depend on how many threads ran.
void BuildColourTable(const BYTE* pixels, size_t count, ColourTable& table);

Luv RgbToLuv(int red, int green, int blue);
// Black for L below 0.1; channels clamped to 0..255.
void LuvToRgb(const Centre& centre, int rgb[3]);

// The 8 neighbours as index offsets, in the order the segmentation visits
// them, and the 4 of the regions. A neighbour index outside 0..N - 1 is
// skipped; the last pixel of a row and the first of the next are neighbours.
void EightNeighbourOffsets(int width, long long offsets[8]);
void FourNeighbourOffsets(int width, long long offsets[4]);

// The 4-connected regions of equal label, in raster order of their first
// pixel; each region's pixels in the order the search reached them.
// The working memory is kept from call to call.
struct Regions {
    Plane<int32_t> pixels;       // every pixel once, region after region
    std::vector<size_t> start;   // region i is pixels[start[i] .. start[i + 1])
    Plane<BYTE> seen;
    size_t Count() const { return start.empty() ? 0 : start.size() - 1; }
    size_t Size(size_t i) const { return start[i + 1] - start[i]; }
};
void FindRegions(const BYTE* labels, int width, size_t count, Regions& regions);

// One clean-up pass: every region of fewer than minSize pixels loses its
// label (noFeature) and its pixels take, sweep after sweep with a growing
// radius around r, the label of the 4-neighbour whose centre is nearest to
// their own colour. Sweeps end once nothing is left unlabelled or no pixel
// left has a labelled neighbour to take from.
void CleanUpSmallRegions(BYTE* labels, int width, size_t count, int noFeature, const Centre* centres,
                         const ColourTable& colours, float r, int minSize, Regions& scratch);

} // namespace popart
