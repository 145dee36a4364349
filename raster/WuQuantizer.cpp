// Wu's quantiser: a histogram of 5-bit colour cells with cumulative moments,
// so that the sums over any box come from eight table lookups, and a
// sequence of cuts, each through the box of largest variance where the two
// halves' squared-mean terms are greatest.

#include "raster/WuQuantizer.h"

#include "platform/framework/PixelMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kPlane = 33 * 33;
constexpr int kLine = 33;
// Box numbers 0 to 255 must fit the BYTE entries of the cell map in Quantize.
constexpr int kMaxBoxes = 256;

// Bytes 0 to 7 give cell 1 and 248 to 255 give cell 32; cell 0 is never returned, which keeps the
// front planes zero.
inline int CellOf(BYTE value)
{
    return (value >> 3) + 1;
}

inline int FlatIndex(int i0, int i1, int i2)
{
    return i0 * kPlane + i1 * kLine + i2;
}

// Corner c of a box: bit 2 picks the lower bound on axis 0, bit 1 on axis 1,
// bit 0 on axis 2; a corner with an odd number of lower bounds is subtracted.
// Corners 0..7 in order give the sum's fixed order of float additions.
inline int CornerIndex(const int lower[3], const int upper[3], int corner)
{
    return FlatIndex(corner & 4 ? lower[0] : upper[0], corner & 2 ? lower[1] : upper[1],
                     corner & 1 ? lower[2] : upper[2]);
}

inline bool CornerIsNegative(int corner)
{
    return ((corner >> 2) ^ (corner >> 1) ^ corner) & 1;
}

inline int CornerBitOfAxis(int axis)
{
    return 4 >> axis;
}

// Squared length of the component sums over the pixel count. The weight must not be 0, so callers
// rule out empty boxes first.
inline float SquareTerm(const int64_t s[3], int64_t weight)
{
    float s0 = float(s[0]), s1 = float(s[1]), s2 = float(s[2]);
    return ((s0 * s0 + s1 * s1) + s2 * s2) / float(weight);
}

} // namespace

// Frees first, so the object can be set up again for another picture. Allocations report failure
// as null and are judged together; an image of no pixels needs no cell index and still succeeds.
bool CWuQuantizer::Init(UINT width, UINT height)
{
    Free();
    m_momentSq.reset(new (std::nothrow) float[kCells]());
    m_weights.reset(new (std::nothrow) int64_t[kCells]());
    for (auto& moment : m_moment)
        moment.reset(new (std::nothrow) int64_t[kCells]());
    size_t pixelCount = size_t(width) * size_t(height);
    if (pixelCount > 0)
        m_cellIndex = static_cast<uint16_t*>(VsAllocPixels(pixelCount * sizeof(uint16_t)));
    bool ok = m_momentSq && m_weights && m_moment[0] && m_moment[1] && m_moment[2] &&
              (pixelCount == 0 || m_cellIndex);
    if (!ok) {
        Free();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void CWuQuantizer::Free()
{
    m_momentSq.reset();
    m_weights.reset();
    for (auto& moment : m_moment)
        moment.reset();
    if (m_cellIndex)
        VsFreePixels(m_cellIndex);
    // Cleared so that a second Free, such as the destructor's, does not release the buffer twice.
    m_cellIndex = nullptr;
    m_width = 0;
    m_height = 0;
}

// Adds each pixel to its cell, so the tables must be zero on entry. The cell number is kept per
// pixel for the final recolouring; the largest, 35936, fits 16 bits.
void CWuQuantizer::BuildHistogram(const BYTE* pixels)
{
    size_t pixelCount = size_t(m_width) * size_t(m_height);
    for (size_t p = 0; p < pixelCount; ++p) {
        const BYTE* pixel = pixels + p * 3;
        int c0 = pixel[0], c1 = pixel[1], c2 = pixel[2];
        int index = FlatIndex(CellOf(pixel[0]), CellOf(pixel[1]), CellOf(pixel[2]));
        m_cellIndex[p] = uint16_t(index);
        m_weights[index] += 1;
        m_moment[0][index] += c0;
        m_moment[1][index] += c1;
        m_moment[2][index] += c2;
        m_momentSq[index] += float(c0 * c0 + c1 * c1 + c2 * c2);
    }
}

// Turns each table in place into running totals: afterwards an entry holds the sum of the cells at
// or below it on all three axes. line sums along axis 2, area adds the lines of this plane, and
// the entry one plane back supplies the rest, so i0 must rise.
void CWuQuantizer::CumulateMoments()
{
    int64_t* tables[4] = {m_weights.get(), m_moment[0].get(), m_moment[1].get(), m_moment[2].get()};
    float* momentSq = m_momentSq.get();
    for (int i0 = 1; i0 < kSide; ++i0) {
        int64_t area[4][kSide] = {};
        float areaSq[kSide] = {};
        for (int i1 = 1; i1 < kSide; ++i1) {
            int64_t line[4] = {};
            float lineSq = 0.0f;
            for (int i2 = 1; i2 < kSide; ++i2) {
                int index = FlatIndex(i0, i1, i2);
                for (int t = 0; t < 4; ++t) {
                    line[t] += tables[t][index];
                    area[t][i2] += line[t];
                    tables[t][index] = tables[t][index - kPlane] + area[t][i2];
                }
                lineSq += momentSq[index];
                areaSq[i2] += lineSq;
                momentSq[index] = momentSq[index - kPlane] + areaSq[i2];
            }
        }
    }
}

// Adds and subtracts the eight corner totals. For a box whose lower bounds are all 0, seven
// corners fall in the zero planes and only corner 0 counts.
int64_t CWuQuantizer::BoxSum(const Box& box, const int64_t* table) const
{
    int64_t sum = 0;
    for (int corner = 0; corner < 8; ++corner) {
        int64_t value = table[CornerIndex(box.lower, box.upper, corner)];
        sum += CornerIsNegative(corner) ? -value : value;
    }
    return sum;
}

float CWuQuantizer::BoxSum(const Box& box, const float* table) const
{
    // Starts from corner 0 and keeps to corner order, because a float result depends on the order
    // of its additions.
    float sum = table[CornerIndex(box.lower, box.upper, 0)];
    for (int corner = 1; corner < 8; ++corner) {
        float value = table[CornerIndex(box.lower, box.upper, corner)];
        sum = CornerIsNegative(corner) ? sum - value : sum + value;
    }
    return sum;
}

// The part of BoxSum from corners at the axis's lower bound. It does not depend on the cut
// position, so FindBestCut works it out once per axis.
int64_t CWuQuantizer::BoxBase(const Box& box, int axis, const int64_t* table) const
{
    int64_t sum = 0;
    for (int corner = 0; corner < 8; ++corner) {
        if (!(corner & CornerBitOfAxis(axis)))
            continue;
        int64_t value = table[CornerIndex(box.lower, box.upper, corner)];
        sum += CornerIsNegative(corner) ? -value : value;
    }
    return sum;
}

// The other four corners, with the axis's upper bound moved to position. Added to BoxBase it gives
// the sum over the cells lower + 1 to position.
int64_t CWuQuantizer::BoxPart(const Box& box, int axis, int position, const int64_t* table) const
{
    int upper[3] = {box.upper[0], box.upper[1], box.upper[2]};
    upper[axis] = position;
    int64_t sum = 0;
    for (int corner = 0; corner < 8; ++corner) {
        if (corner & CornerBitOfAxis(axis))
            continue;
        int64_t value = table[CornerIndex(box.lower, upper, corner)];
        sum += CornerIsNegative(corner) ? -value : value;
    }
    return sum;
}

// The sum of squares is the same for every cut of a box, so the largest pair of squared-mean terms
// leaves the least variance. Answers 0 with cut at -1 when no position leaves pixels on both
// sides.
float CWuQuantizer::FindBestCut(const Box& box, int axis, const int64_t whole[3], int64_t wholeWeight,
                                int* cut) const
{
    int64_t base[3];
    for (int m = 0; m < 3; ++m)
        base[m] = BoxBase(box, axis, m_moment[m].get());
    int64_t baseWeight = BoxBase(box, axis, m_weights.get());

    float best = 0.0f;
    *cut = -1;
    // Both ends are left out so each half is at least one cell thick: bounds 4 and 7 try 5 and 6,
    // bounds 4 and 5 try nothing.
    for (int i = box.lower[axis] + 1; i < box.upper[axis]; ++i) {
        int64_t lower[3], upper[3];
        for (int m = 0; m < 3; ++m)
            lower[m] = base[m] + BoxPart(box, axis, i, m_moment[m].get());
        int64_t lowerWeight = baseWeight + BoxPart(box, axis, i, m_weights.get());
        int64_t upperWeight = wholeWeight - lowerWeight;
        // An empty half would divide by zero in SquareTerm and would waste a colour.
        if (lowerWeight == 0 || upperWeight == 0)
            continue;
        for (int m = 0; m < 3; ++m)
            upper[m] = whole[m] - lower[m];
        float value = SquareTerm(lower, lowerWeight) + SquareTerm(upper, upperWeight);
        if (value > best) {
            best = value;
            *cut = i;
        }
    }
    return best;
}

bool CWuQuantizer::CutBox(Box& a, Box& b) const
{
    int64_t whole[3];
    for (int m = 0; m < 3; ++m)
        whole[m] = BoxSum(a, m_moment[m].get());
    int64_t wholeWeight = BoxSum(a, m_weights.get());

    int cuts[3];
    float best[3];
    for (int axis = 0; axis < 3; ++axis)
        best[axis] = FindBestCut(a, axis, whole, wholeWeight, &cuts[axis]);

    int axis;
    // Ties go to the lower axis. Only axis 0 needs the test for a missing cut: it wins with -1
    // only when all three scores are 0, while another axis wins only with a score above 0.
    if (best[0] >= best[1] && best[0] >= best[2]) {
        axis = 0;
        if (cuts[0] < 0)
            return false;
    } else if (best[1] >= best[2]) {
        axis = 1;
    } else {
        axis = 2;
    }

    for (int i = 0; i < 3; ++i) {
        b.upper[i] = a.upper[i];
        b.lower[i] = a.lower[i];
    }
    // With bounds 0 and 32 and a cut at 12, a keeps cells 1 to 12 and b takes 13 to 32.
    b.lower[axis] = a.upper[axis] = cuts[axis];
    a.volume = (a.upper[0] - a.lower[0]) * (a.upper[1] - a.lower[1]) * (a.upper[2] - a.lower[2]);
    b.volume = (b.upper[0] - b.lower[0]) * (b.upper[1] - b.lower[1]) * (b.upper[2] - b.lower[2]);
    return true;
}

// Total squared distance from the mean, not divided by the count, so populous boxes weigh more.
// Values 0 and 10 on one component give 100 - 100 / 2 = 50. The box must hold pixels, which a
// successful CutBox ensures for both halves.
float CWuQuantizer::BoxVariance(const Box& box) const
{
    float sq = BoxSum(box, m_momentSq.get());
    float s0 = float(BoxSum(box, m_moment[0].get()));
    float s1 = float(BoxSum(box, m_moment[1].get()));
    float s2 = float(BoxSum(box, m_moment[2].get()));
    float weight = float(BoxSum(box, m_weights.get()));
    return sq - ((s1 * s1 + s0 * s0) + s2 * s2) / weight;
}

int CWuQuantizer::Quantize(BYTE* pixels, UINT width, UINT height, int maxColors)
{
    if (!m_momentSq || width != m_width || height != m_height)
        return 0;
    size_t pixelCount = size_t(width) * size_t(height);
    if (pixelCount > 0 && !pixels)
        return 0;

    int boxCount = std::min(std::max(maxColors, 2), kMaxBoxes);
    BuildHistogram(pixels);
    CumulateMoments();

    Box boxes[kMaxBoxes];
    float variance[kMaxBoxes] = {};
    boxes[0] = Box{{0, 0, 0}, {kSide - 1, kSide - 1, kSide - 1}, (kSide - 1) * (kSide - 1) * (kSide - 1)};
    int next = 0;
    for (int i = 1; i < boxCount; ++i) {
        if (CutBox(boxes[next], boxes[i])) {
            // A box of one cell cannot be split, so it gets 0 and is not picked again.
            variance[next] = boxes[next].volume > 1 ? BoxVariance(boxes[next]) : 0.0f;
            variance[i] = boxes[i].volume > 1 ? BoxVariance(boxes[i]) : 0.0f;
        } else {
            // This box cannot be cut: never try it again, and make no box at i.
            variance[next] = 0.0f;
            // The loop's increment then returns to the same slot. If the very first cut fails, i
            // drops to 0 and the picture ends with one box.
            --i;
        }
        next = 0;
        float largest = variance[0];
        for (int k = 1; k <= i; ++k) {
            if (variance[k] > largest) {
                largest = variance[k];
                next = k;
            }
        }
        // Nothing left is worth cutting, so fewer colours than asked for are used.
        if (largest <= 0.0f) {
            boxCount = i + 1;
            break;
        }
    }
    // Makes the check at the top refuse another run until Init, since the remaining tables now
    // hold running totals.
    m_momentSq.reset();

    BYTE cellMap[kCells] = {};
    BYTE colors[kMaxBoxes][3] = {};
    for (int k = 0; k < boxCount; ++k) {
        const Box& box = boxes[k];
        for (int i0 = box.lower[0] + 1; i0 <= box.upper[0]; ++i0)
            for (int i1 = box.lower[1] + 1; i1 <= box.upper[1]; ++i1)
                for (int i2 = box.lower[2] + 1; i2 <= box.upper[2]; ++i2)
                    cellMap[FlatIndex(i0, i1, i2)] = BYTE(k);
        int64_t weight = BoxSum(box, m_weights.get());
        // Happens only for an image without pixels, as cuts never make an empty half.
        if (weight == 0)
            continue;
        // Adding 0.5 before truncating rounds the mean: a sum of 25 over 2 pixels gives 13.
        for (int m = 0; m < 3; ++m)
            colors[k][m] = BYTE(int(float(BoxSum(box, m_moment[m].get())) / float(weight) + 0.5));
    }

    // Goes from pixel to recorded cell to box to colour, so the pixel's old value is not needed.
    for (size_t p = 0; p < pixelCount; ++p) {
        const BYTE* color = colors[cellMap[m_cellIndex[p]]];
        BYTE* pixel = pixels + p * 3;
        pixel[0] = color[0];
        pixel[1] = color[1];
        pixel[2] = color[2];
    }
    return 1;
}
