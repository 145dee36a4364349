/*
 * Flattens fine detail by cutting rows and columns into segments of similar brightness and giving
 * each segment its mean colour. Process fills the shared planes, runs the rows, then feeds their
 * result to the columns as the new source. For each line a SmudgeLine takes the brightness values,
 * splits them recursively with BestSplit and averages the final segments. A line writes only its
 * own pixels, so the lines of one pass do not depend on each other.
 */
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/GraphPainterlyNodes.h"
#include "engine/nodes/NodeBuffer.h"
#include "engine/nodes/NodeDrawNames.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"

#include <cstring>
#include <vector>

namespace torvane {

namespace {

// The planes of one pass: source and result colours (B, G, R packed), and
// per pixel the number of segment means laid on it and their sums.
struct SmudgePlanes {
    NodeBuffer<uint32_t> source, result;
    NodeBuffer<int32_t> count, sumB, sumG, sumR;
    explicit SmudgePlanes(size_t pixels)
        : source(pixels), result(pixels), count(pixels), sumB(pixels), sumG(pixels), sumR(pixels)
    {
    }
    // Needed before each pass: Average divides by the running count, so means left from the rows
    // would mix into the columns.
    void ClearSums(size_t pixels)
    {
        for (NodeBuffer<int32_t>* plane : {&count, &sumB, &sumG, &sumR})
            std::memset(plane->Data(), 0, pixels * sizeof(int32_t));
    }
};

int Intensity(uint32_t c)
{
    // The plain sum of the three channels, 0 to 765, not their average.
    return static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
}

// One row or column: pixel i of the line is planes[first + i * step].
class SmudgeLine {
public:
    SmudgeLine(SmudgePlanes& planes, size_t first, size_t step, int length, float detail)
        : m_planes(planes), m_first(first), m_step(step), m_detail(detail), m_values(static_cast<size_t>(length))
    {
        for (int i = 0; i < length; ++i)
            m_values[static_cast<size_t>(i)] = Intensity(planes.source[At(i)]);
    }

    // The line from p0 to p1 (the end point itself is never part of a segment).
    void Subdivide(int p0, int p1, int depth)
    {
        // The left part is handled by recursion and the right part by the next turn of the loop.
        // Both are half open and meet at q, so no pixel falls into two segments. When the depth
        // runs out, a segment still longer than the detail length is averaged whole.
        while (static_cast<float>(p1 - p0) > m_detail && depth > 0) {
            const int q = p0 + CGraphSmudge::BestSplit(m_values.data() + p0, p1 - p0);
            --depth;
            Subdivide(p0, q, depth);
            p0 = q;
        }
        Average(p0, p1);
    }

private:
    size_t At(int i) const { return m_first + static_cast<size_t>(i) * m_step; }

    void Average(int p0, int p1)
    {
        const int n = p1 - p0;
        // A line of one pixel arrives here as an empty range; returning avoids a division by zero.
        if (n <= 0)
            return;
        int64_t sums[3] = {};
        for (int i = p0; i < p1; ++i) {
            const uint32_t c = m_planes.source[At(i)];
            sums[0] += c & 0xFF;
            sums[1] += (c >> 8) & 0xFF;
            sums[2] += (c >> 16) & 0xFF;
        }
        const int32_t mean[3] = {static_cast<int32_t>(sums[0] / n), static_cast<int32_t>(sums[1] / n),
                                 static_cast<int32_t>(sums[2] / n)};
        for (int i = p0; i < p1; ++i) {
            const size_t at = At(i);
            const int32_t count = ++m_planes.count[at];
            const int32_t b = (m_planes.sumB[at] += mean[0]) / count;
            const int32_t g = (m_planes.sumG[at] += mean[1]) / count;
            const int32_t r = (m_planes.sumR[at] += mean[2]) / count;
            m_planes.result[at] = static_cast<uint32_t>(b) | (static_cast<uint32_t>(g) << 8) |
                                  (static_cast<uint32_t>(r) << 16);
        }
    }

    SmudgePlanes& m_planes;
    size_t m_first, m_step;
    float m_detail;
    std::vector<int> m_values;
};

} // namespace

CGraphSmudge::CGraphSmudge()
{
    ApplyNodeRow(*this, kTypeId);
    SetMemoryFlag();
    m_description = u"Granular detail reducer. Usually as a preparation step before applying other filters. This "
                    u"process require a lot of memory when doing full image";
    AddParameter(u"Details Reduction", 10, 0, 100, kParamSlider, 0);
    AddParameter(u"Zoom IN to see the correct level of detail reduction", 0, 0, 0, kParamInfoText, 0);
    AddParameter(u"Square|Horizontal Only|Vertical Only", 0, 0, 2, kParamSelector, 0);
}

// Finds the cut that leaves the least squared deviation from the means of the two sides. For 0, 0,
// 9, 9 the costs are 54, 0 and 54, so it returns 2. With fewer than two values it returns 1.
int CGraphSmudge::BestSplit(const int* values, int n)
{
    int64_t total = 0, squares = 0;
    for (int i = 0; i < n; ++i) {
        total += values[i];
        squares += static_cast<int64_t>(values[i]) * values[i];
    }
    int bestK = 1;
    // If no cut costs less than this limit, the split stays after the first value.
    int64_t best = 1000000000;
    int64_t left = 0;
    for (int k = 1; k < n; ++k) {
        left += values[k - 1];
        const int64_t right = total - left;
        const double cost = static_cast<double>(squares) - static_cast<double>(left) * left / k -
                            static_cast<double>(right) * right / (n - k);
        if (cost < static_cast<double>(best)) {
            // The stored cost loses its fraction, so after 54.7 a later 54.3 does not win; equal
            // costs keep the earlier cut.
            best = static_cast<int64_t>(cost);
            bestK = k;
        }
    }
    return bestK;
}

int CGraphSmudge::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const double details = ParamWithin(*this, kDetailsReduction, 0, 100);
    if (details == 0)
        return 1;
    // At least 1, so that only segments of two or more pixels are split and both parts are
    // non-empty.
    const float D = static_cast<float>(details < 1 ? 1 : details);
    const int direction = ParamItem(*this, kDirection, 2);
    const int w = in->GetWidth(), h = in->GetHeight();
    const size_t pixels = static_cast<size_t>(w) * h;
    // Drops the copied output while the planes are in use; it is made again from the input below.
    m_output.Free();

    SmudgePlanes planes(pixels);
    const auto* from = reinterpret_cast<const uint32_t*>(in->GetBits());
    for (size_t i = 0; i < pixels; ++i)
        planes.source[i] = from[i] & 0xFFFFFFu;
    // The last pixel of a line belongs to no segment, so it keeps the colour laid down here.
    std::memcpy(planes.result.Data(), planes.source.Data(), pixels * sizeof(uint32_t));
    planes.ClearSums(pixels);

    if (direction != kVerticalOnly)
        ForEachStoredRow(h, static_cast<size_t>(w) * 64, [&](int y) {
            SmudgeLine(planes, static_cast<size_t>(y) * w, 1, w, D).Subdivide(0, w - 1, kMaxDepth);
        });
    if (direction != kHorizontalOnly) {
        // The columns work on what the rows made.
        std::memcpy(planes.source.Data(), planes.result.Data(), pixels * sizeof(uint32_t));
        planes.ClearSums(pixels);
        ForEachStoredRow(w, static_cast<size_t>(h) * 64, [&](int x) {
            // A step of one row width walks down column x.
            SmudgeLine(planes, static_cast<size_t>(x), static_cast<size_t>(w), h, D).Subdivide(0, h - 1, kMaxDepth);
        });
    }

    m_output.CopyFrom(*in);
    auto* to = reinterpret_cast<uint32_t*>(m_output.GetBits());
    // Alpha comes from the input; the planes hold colour only.
    for (size_t i = 0; i < pixels; ++i)
        to[i] = (to[i] & 0xFF000000u) | planes.result[i];
    return 1;
}

int CGraphSmudge::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawCaptionThenRename(*this, u"Smudge", u"Shock Smudge (Detail Reducer)", dc, offsetX, offsetY, currentId,
                                 zoom);
}

void CGraphSmudge::ResetParams()
{
    // Zero makes Process pass the picture through, unlike the 10 a new node starts with. The
    // direction is kept.
    SetParamValue(kDetailsReduction, 0);
    SetParamValue(kZoomNote, 0);
}

} // namespace torvane
