// Stack Blur: an integer approximation of the Gaussian by a triangular
// kernel, kept as running sums in a ring so each sample costs the same
// whatever the radius, with a multiplication and a shift instead of a division.

#include "engine/imaging/GaussianRecBlur.h"

#include "engine/imaging/BlurLines.h"

#include <algorithm>
#include <cstdint>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

// Radii from here on cost more than they change.
const unsigned kLargestRadius = 254;

// Blurs with weights that rise from 1 to r + 1 and fall back, (r + 1)² in total. sum holds the
// weighted window, sumOut the plain sum of the centre and the samples before it, sumIn that of the
// samples after it. Moving on by one sample then takes a few additions.
class StackBlurLineFilter {
public:
    explicit StackBlurLineFilter(unsigned radius) : m_radius(std::min(radius, kLargestRadius))
    {
        // The sum over the triangle is at most 255 × (r + 1)²; dividing by
        // (r + 1)² becomes (sum × mul) >> shift, exact enough for 8 bits and
        // within 32 bits for every radius up to 254.
        const uint32_t area = (m_radius + 1) * (m_radius + 1);
        // For radius 2 the area is 9, the shift 12 and the multiplier 4104 / 9 = 456: a flat 200
        // sums to 1800, and 1800 * 456 >> 12 is 200. Rounding the multiplier up keeps flat areas
        // from coming out one lower.
        m_shift = 9 + (31 - __builtin_clz(area));
        m_multiplier = ((1u << m_shift) + area - 1) / area;
    }

    template <int FixedLanes>
    VS_BLUR_VECTOR_CLONES void RunLanes(const BYTE* x, BYTE* out, int length, int lanes)
    {
        const size_t L = FixedLanes ? FixedLanes : lanes;
        const unsigned r = m_radius;
        const unsigned ringSize = 2 * r + 1;
        const size_t lastIndex = static_cast<size_t>(length - 1);
        blurlines::SizeWorkBuffer(m_ring, ringSize * L);
        uint32_t* ring = m_ring.data();
        uint32_t sum[blurlines::kLanes], sumIn[blurlines::kLanes], sumOut[blurlines::kLanes];

        // Fills the window for output 0, with the first sample repeated to its left and the last
        // one standing in where the line is shorter than the radius. For radius 2 the first sample
        // counts 1 + 2 + 3 = 6 times, and the two after it 2 and 1 times.
        for (size_t l = 0; l < L; ++l) {
            const uint32_t first = x[l];
            for (unsigned i = 0; i <= r; ++i)
                ring[i * L + l] = first;
            sum[l] = first * ((r + 1) * (r + 2) / 2);
            sumOut[l] = (r + 1) * first;
            sumIn[l] = 0;
            for (unsigned i = 1; i <= r; ++i) {
                const uint32_t s = x[std::min<size_t>(i, lastIndex) * L + l];
                ring[(r + i) * L + l] = s;
                sum[l] += s * (r + 1 - i);
                sumIn[l] += s;
            }
        }

        unsigned ringPos = r;
        size_t xp = std::min<size_t>(r, lastIndex);
        const uint32_t multiplier = m_multiplier;
        const unsigned shift = m_shift;
        for (int p = 0; p < length; ++p) {
            // The oldest sample lies r slots before the centre, which is r + 1 slots ahead in a
            // ring of 2r + 1; one subtraction is enough to wrap.
            unsigned start = ringPos + r + 1;
            if (start >= ringSize)
                start -= ringSize;
            if (xp < lastIndex)
                ++xp;
            uint32_t* leaving = ring + start * L;
            const BYTE* entering = x + xp * L;
            BYTE* result = out + p * L;
            // The result is taken before the sums move on. Subtracting sumOut lowers the weight of
            // the centre and everything before it by 1, and adding sumIn raises the rest. Reading
            // stays ahead of writing until the last output, so out may be x itself.
            for (size_t l = 0; l < L; ++l) {
                result[l] = static_cast<BYTE>((sum[l] * multiplier) >> shift);
                sum[l] -= sumOut[l];
                sumOut[l] -= leaving[l];
                leaving[l] = entering[l];
                sumIn[l] += entering[l];
                sum[l] += sumIn[l];
            }
            if (++ringPos == ringSize)
                ringPos = 0;
            // The new centre changes sides, from the samples still gaining weight to those losing
            // it.
            const uint32_t* centre = ring + ringPos * L;
            for (size_t l = 0; l < L; ++l) {
                sumOut[l] += centre[l];
                sumIn[l] -= centre[l];
            }
        }
    }

private:
    unsigned m_radius;
    unsigned m_shift;
    uint32_t m_multiplier;
    std::vector<uint32_t> m_ring;
};

void StackBlurPasses(BYTE* pixels, unsigned width, unsigned height, unsigned radiusX, unsigned radiusY,
                     int bytesPerPixel, unsigned changed)
{
    if (!pixels || width < 1 || height < 1)
        return;
    if (radiusX > 0) {
        StackBlurLineFilter rows(radiusX);
        blurlines::FilterRows(pixels, width, height, bytesPerPixel, changed, rows);
    }
    if (radiusY > 0) {
        StackBlurLineFilter columns(radiusY);
        blurlines::FilterColumns(pixels, width, height, bytesPerPixel, changed, columns);
    }
}

} // namespace

void CGaussianRecBlur::StackBlur(BYTE* pixels, unsigned width, unsigned height, unsigned radiusX, unsigned radiusY)
{
    StackBlurPasses(pixels, width, height, radiusX, radiusY, 1, blurlines::kEveryByte);
}

void CGaussianRecBlur::StackBlurBGRA(BYTE* pixels, unsigned width, unsigned height, unsigned radiusX,
                                     unsigned radiusY)
{
    StackBlurStep(pixels, width, height, radiusX, radiusY, 4);
}

void CGaussianRecBlur::StackBlurStep(BYTE* pixels, unsigned width, unsigned height, unsigned radiusX,
                                     unsigned radiusY, int step)
{
    // Other steps leave the pixels untouched.
    if (step == 3 || step == 4)
        StackBlurPasses(pixels, width, height, radiusX, radiusY, step, blurlines::kColourBytes);
}

void CGaussianRecBlur::StackBlurRGBA(BYTE* pixels, unsigned width, unsigned height, unsigned radiusX,
                                     unsigned radiusY)
{
    StackBlurPasses(pixels, width, height, radiusX, radiusY, 4, blurlines::kEveryByte);
}

#ifdef TORVANE_BUILD
} // namespace torvane
#endif
