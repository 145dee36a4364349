#include "engine/imaging/SimpleFFT.h"

#include "engine/imaging/FftwPlans.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"

#include <climits>
#include <cstddef>
#include <utility>

namespace torvane {

namespace {

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

int Log2(int n)
{
    int bits = 0;
    while ((1 << (bits + 1)) <= n)
        ++bits;
    return bits;
}

// Swaps entry i with entry j, where j is i with its bits reversed (n a power
// of two); both arrays when im is given.
void BitReverse(float* re, float* im, int n)
{
    for (int i = 0, j = 0; i < n; ++i) {
        if (i > j) {
            std::swap(re[i], re[j]);
            if (im)
                std::swap(im[i], im[j]);
        }
        int m = n >> 1;
        while (m >= 1 && j >= m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }
}

void Scale(float* values, size_t count, float factor)
{
    for (size_t i = 0; i < count; ++i)
        values[i] *= factor;
}

// Float arrays of the pixel allocator: 64-byte aligned, as FFTW's SIMD plans want.
class WorkArray {
public:
    explicit WorkArray(size_t count) : m_values(static_cast<float*>(VsAllocPixels(count * sizeof(float))))
    {
        if (!m_values)
            AfxThrowMemoryException();
    }
    ~WorkArray() { VsFreePixels(m_values); }
    WorkArray(const WorkArray&) = delete;
    WorkArray& operator=(const WorkArray&) = delete;
    float* Get() const { return m_values; }

private:
    float* m_values;
};

// The length of the blocks that stages butterfly passes transform: all of a
// length that is not a power of two, else 2^stages within 1..n.
int BlockLength(int n, int stages)
{
    if (!IsPowerOfTwo(n))
        return n;
    if (stages <= 0)
        return 1;
    return stages >= Log2(n) ? n : 1 << stages;
}

// Butterfly passes see each block in bit-reversed order; FFTW wants it natural.
void UnreverseBlocks(float* re, float* im, int n, int block)
{
    if (!IsPowerOfTwo(n) || block < 2)
        return;
    for (int start = 0; start < n; start += block)
        BitReverse(re + start, im ? im + start : nullptr, block);
}

FftwShape Blocks(int n, int block)
{
    FftwShape shape;
    shape.n[0] = block;
    shape.howMany = n / block;
    shape.howManyIn = block;
    shape.howManyOut = block;
    return shape;
}

// Real parts of the transforms of real lines: howMany lines of n values,
// values step apart, lines next apart. The inverse differs only by its scale.
void RealPartsOfLines(float* values, int n, int howMany, int step, int next, float scale)
{
    const int half = n / 2 + 1;
    // One block for both parts: plans are kept by the distance between them.
    // The imaginary part starts on a 64-byte boundary, as SIMD plans want.
    const size_t parts = (static_cast<size_t>(half) * howMany + 15) & ~size_t(15);
    WorkArray out(parts * 2);
    float* outRe = out.Get();
    float* outIm = out.Get() + parts;
    FftwShape shape;
    shape.n[0] = n;
    shape.inStride[0] = step;
    shape.outStride[0] = howMany; // the frequencies of all lines side by side
    shape.howMany = howMany;
    shape.howManyIn = next;
    shape.howManyOut = 1;
    FftwRealToSplit(shape, values, outRe, outIm);
    // The real part of a real sequence's spectrum is even: X[k] = X[n - k].
    for (int k = 0; k < n; ++k) {
        const float* from = outRe + static_cast<size_t>(k < half ? k : n - k) * howMany;
        for (int line = 0; line < howMany; ++line)
            values[static_cast<size_t>(line) * next + static_cast<size_t>(k) * step] = from[line] * scale;
    }
}

bool ValidPlane(int width, int height)
{
    if (width < 1 || height < 1)
        return false;
    if (static_cast<long long>(width) * height > INT_MAX)
        AfxThrowMemoryException();
    return true;
}

} // namespace

CSimpleFFT::CSimpleFFT(int) {}

CSimpleFFT::~CSimpleFFT() = default;

void CSimpleFFT::FFTComplex(int n, int stages, int sign, float* re, float* im)
{
    if (n < 1 || !re || !im)
        return;
    const int block = BlockLength(n, stages);
    if (block > 1) {
        UnreverseBlocks(re, im, n, block);
        if (sign >= 0)
            FftwSplit(Blocks(n, block), re, im, re, im);
        else
            FftwSplit(Blocks(n, block), im, re, im, re);
    }
    if (sign < 0) {
        Scale(re, n, 1.0f / n);
        Scale(im, n, 1.0f / n);
    }
}

void CSimpleFFT::FFTRealPart(int n, int stages, int sign, float* re)
{
    if (n < 1 || !re)
        return;
    const int block = BlockLength(n, stages);
    const float scale = sign < 0 ? 1.0f / n : 1.0f;
    if (block < 2) {
        Scale(re, n, scale);
        return;
    }
    UnreverseBlocks(re, nullptr, n, block);
    RealPartsOfLines(re, block, n / block, 1, block, scale);
}

void CSimpleFFT::Transform1DReal(float* re, int stages, int n, int forward)
{
    if (n < 1 || !re)
        return;
    if (IsPowerOfTwo(n))
        BitReverse(re, nullptr, n);
    FFTRealPart(n, stages, forward ? 1 : -1, re);
}

void CSimpleFFT::Transform2D(float* re, float* im, int width, int height, int forward)
{
    if (!re || !im || !ValidPlane(width, height))
        return;
    FftwShape shape;
    shape.rank = 2;
    shape.n[0] = height;
    shape.inStride[0] = shape.outStride[0] = width;
    shape.n[1] = width;
    if (forward) {
        FftwSplit(shape, re, im, re, im);
        return;
    }
    FftwSplit(shape, im, re, im, re);
    const size_t count = static_cast<size_t>(width) * height;
    const float scale = 1.0f / (static_cast<float>(width) * static_cast<float>(height));
    Scale(re, count, scale);
    Scale(im, count, scale);
}

void CSimpleFFT::Transform2DReal(float* re, int width, int height, int forward)
{
    if (!re || !ValidPlane(width, height))
        return;
    RealPartsOfLines(re, width, height, 1, width, forward ? 1.0f : 1.0f / width);
    RealPartsOfLines(re, height, width, width, 1, forward ? 1.0f : 1.0f / height);
}

} // namespace torvane
