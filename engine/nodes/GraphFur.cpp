/*
 * Grows a grey pattern from an image by treating pixels as cells that are on or off. Process
 * thresholds or dithers the input into two equal 16-bit grids, then in each iteration adds weights
 * to a cell for the neighbours above zero on rings around it. The grids are swapped after each
 * iteration, and at the end the sums grid is stretched to 0..255 and written as grey. Neighbours
 * wrap round the picture's edges, and alpha stays as CopyInput left it.
 */
#include "engine/nodes/GraphFur.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeBuffer.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace torvane {

namespace {

// Only the first count weights are visited; the remaining array entries are zero.
struct RingWeights {
    int weights[6];
    int count;
};

// Weight i acts at the ring of radius 2^(i + 1) pixels.
const RingWeights kPatterns[7] = {
    {{1, 1, 1, 0, -3}, 5},     // Zebra Spots
    {{1, 1, 1, 0, -1, -2}, 6}, // Leopard Spots
    {{1, 0, -1}, 3},           // Cellular
    {{1, 0, 0, -1}, 4},        // Wood Print
    {{1, -1, 1, -1}, 4},       // Ripple
    {{2}, 1},                  // Thinning
    {{1, 1, 1, 0, -1}, 5},     // Dry Brush
};

// The % operator keeps the sign of v, so a negative offset needs n added: Wrap(-3, 10) goes from
// -3 to 7. n must be above zero.
int Wrap(int v, int n)
{
    const int r = v % n;
    return r < 0 ? r + n : r;
}

} // namespace

CGraphFur::CGraphFur()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Formation of pattern from input intensity using cellular network.\nTypically you use hard clip "
                    u"after this to get the clear pattern.";
    AddParameter(u"Threshold", 128, 0, 255, kParamSlider, 1);
    AddParameter(u"Iterations", 4, 1, 20, kParamSlider, 1);
    // The items must stay in the order of kPatterns, which the selected value indexes.
    AddParameter(u"Zebra Spots|Leopard Spots|Cellular|Wood Print|Ripple|Thinning|Dry Brush", 0, 0, 6,
                 kParamDropDown, 0);
    AddParameter(u"Angle Iterations", 9, 1, 18, kParamSlider, 1);
    AddParameter(u"Random Dither", 0, 0, 1, kParamOnOff, -1);
    AddParameter(u"You need to zoom to 1:1 to see the correct scale of the process.", 0, 0, 1, kParamInfoText, 0);
}

int CGraphFur::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    const int threshold = ItemWithin(*this, kThreshold, 0, 255);
    const int iterations = ItemWithin(*this, kIterations, 1, 20);
    const int angles = ItemWithin(*this, kAngleIterations, 1, 18);
    // The range is one wider than the table on both sides, so a value such as 7 falls back to
    // pattern 0 below instead of being held at the last pattern.
    int pattern = static_cast<int>(ParamWithin(*this, kPattern, -1, 7));
    if (pattern < 1 || pattern > 6)
        pattern = 0;
    const RingWeights& ring = kPatterns[pattern];
    const bool dither = IsParamOn(kDither);

    const size_t cells = static_cast<size_t>(W) * H;
    // Sixteen bits are enough: a round changes a cell by at most 18 angles * 3 = 54, so 20 rounds
    // stay below 1100.
    NodeBuffer<int16_t> state(cells), sums(cells);
    const BYTE* p = in->GetBits();
    // The dither draws follow the pixels in order, on this thread's generator.
    for (size_t i = 0; i < cells; ++i, p += 4) {
        const int intensity = (p[0] + p[1] + p[2]) / 3;
        // With dither on, a random level replaces the threshold, so brighter pixels are on more
        // often and the Threshold slider has no effect.
        const bool on = dither ? static_cast<int>(VsRand() * 3.0518509475997192e-05 * 255) <= intensity
                               : intensity > threshold;
        // Both grids need the start values, because the rounds add to sums without clearing it.
        state[i] = sums[i] = on ? 1 : 0;
    }

    for (int iteration = 0; iteration < iterations; ++iteration) {
        for (int i = 0; i < ring.count; ++i) {
            const int w = ring.weights[i];
            if (w == 0)
                continue;
            const double radius = static_cast<double>(2 << i);
            for (int k = 0; k < angles; ++k) {
                // Spreads the samples evenly round the circle: 9 angles lie 40 degrees apart.
                const double phi = k * (2 * kPi / angles);
                // The casts cut towards zero, so on small rings several angles can hit one cell,
                // which then counts each time. At radius 2 with 18 angles, 80 and 100 degrees both
                // give (0, 1).
                const int dx = static_cast<int>(std::cos(phi) * radius);
                const int dy = static_cast<int>(std::sin(phi) * radius);
                const int shift = Wrap(dx, W);
                // A row writes only its own part of sums and reads only state, so the result does
                // not depend on the order of the rows.
                ForEachStoredRow(H, static_cast<size_t>(W) * 4, [&](int y) {
                    const int16_t* from = state.Data() + static_cast<size_t>(Wrap(y + dy, H)) * W;
                    int16_t* to = sums.Data() + static_cast<size_t>(y) * W;
                    // Columns x + dx wrap once the row's end is reached.
                    for (int x = 0, sx = shift; x < W; ++x, sx = sx + 1 == W ? 0 : sx + 1)
                        if (from[sx] > 0)
                            to[x] = static_cast<int16_t>(to[x] + w);
                });
            }
        }
        // The new sums become the state read next, while the next round adds onto the older grid.
        state.Swap(sums);
    }

    // The extremes of the whole grid set the stretch: with sums from -18 to 54, a cell at 0 lands
    // at a quarter of the range, about 64.
    const auto range = std::minmax_element(sums.begin(), sums.end());
    const float lo = *range.first, hi = *range.second;
    const float scale = 1 / (hi - lo);
    BYTE* out = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 4, [&](int y) {
        const int16_t* row = sums.Data() + static_cast<size_t>(y) * W;
        BYTE* o = out + static_cast<size_t>(y) * W * 4;
        for (int x = 0; x < W; ++x, o += 4) {
            // A uniform result (hi = lo) gives no number, hence black.
            const BYTE v = hi > lo ? ByteOf((row[x] - lo) * scale * 255) : 0;
            o[0] = o[1] = o[2] = v;
        }
    });
    return 1;
}

// The name is set before the base class draws, so a name given elsewhere lasts only until the next
// draw.
int CGraphFur::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    m_name = u"Neural";
    return CGraphNode::Draw(dc, offsetX, offsetY, currentId, zoom);
}

void CGraphFur::ResetParams()
{
    SetParamValue(kIterations, 0);
    SetParamValue(kPattern, 0);
}

} // namespace torvane
