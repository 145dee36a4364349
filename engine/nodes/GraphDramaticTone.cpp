#include "engine/nodes/GraphDramaticTone.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/Histogram.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace torvane {

namespace {

// One axis of the tiling: tile size and count, and for every pixel along it
// the two tiles it blends between (before and after), its place in its block
// and the block's length.
struct TileAxis {
    double size = 0;
    int tiles = 0;
    std::vector<int> before, after;
    std::vector<float> offset, length;

    TileAxis(int pixels, int perAxis)
    {
        size = pixels / perAxis;
        if (size == 0)
            size = pixels;
        tiles = std::max(1, static_cast<int>(pixels / size));
        if (pixels > tiles * size)
            ++tiles;
        before.resize(static_cast<size_t>(pixels));
        after.resize(static_cast<size_t>(pixels));
        offset.resize(static_cast<size_t>(pixels));
        length.resize(static_cast<size_t>(pixels));
        // Blocks 0 and the last two are half a tile long and blend a tile
        // with itself; blocks between blend neighbouring tiles.
        const int half = static_cast<int>(size / 2);
        const int whole = static_cast<int>(size);
        int start = 0;
        for (int j = 0; j <= tiles + 1 && start < pixels; ++j) {
            const bool inner = j >= 1 && j <= tiles - 1;
            int blockLength = inner ? whole : half;
            const int first = inner ? j - 1 : j == 0 ? 0 : tiles - 1;
            const int second = inner ? j : first;
            // Truncated halves can leave a few pixels past the last block on
            // small images; it blends a tile with itself, so it simply
            // reaches to the end.
            if (j == tiles + 1)
                blockLength = std::max(blockLength, pixels - start);
            for (int k = 0; k < blockLength && start + k < pixels; ++k) {
                const size_t at = static_cast<size_t>(start + k);
                before[at] = first;
                after[at] = second;
                offset[at] = static_cast<float>(k);
                length[at] = static_cast<float>(std::max(blockLength, 1));
            }
            start += blockLength;
        }
    }
};

// CHistogram::Evaluate of a mapping over [0, 1] of count entries, for a
// value already known to lie in [0, 1]: the index and fraction are the same
// for the four tiles a pixel blends.
struct CurvePlace {
    int index;
    float fraction;
};

inline CurvePlace PlaceOnCurve(float value, int count)
{
    float t = value;
    if (!(t > 0))
        t = 0;
    if (t > 1)
        t = 1;
    const float d = static_cast<float>(count - 2) * t;
    const int whole = static_cast<int>(d);
    return {std::min(count - 2, whole), d - static_cast<float>(whole)};
}

inline float ReadCurve(const float* curve, CurvePlace at)
{
    return curve[at.index] + (curve[at.index + 1] - curve[at.index]) * at.fraction;
}

} // namespace

CGraphDramaticTone::CGraphDramaticTone()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Creates dramatic look by changing local histograms";
    AddParameter(u"Dramatic Tone ", 25.625, 0, 100, kParamSlider, 0);
    AddParameter(u"Radius", 5.5, 3, 12, kParamSlider, 0);
}

int CGraphDramaticTone::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    const float strength = static_cast<float>(ParamWithin(*this, kStrength, 0, 100) * 0.01);
    const int tilesAcross = std::max(1, ItemWithin(*this, kTiles, 3, 12));
    const int w = in->GetWidth();
    const int h = in->GetHeight();
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // The last pass writes every output byte from the input's.
    PrepareOutput(m_output, *in);
    const BYTE* source = in->GetBits();
    BYTE* target = m_output.GetBits();
    CWorkerPool& pool = CWorkerPool::Shared();
    const size_t rowsPerBand = CWorkerPool::RowsPerBand(rowBytes);
    // Stored rows are bottom first; the tiling counts rows from the top.
    auto storedRow = [&](size_t top) { return (static_cast<size_t>(h) - 1 - top) * rowBytes; };
    // byte / 255 in single precision, looked up.
    float fraction[256];
    for (int i = 0; i < 256; ++i)
        fraction[i] = static_cast<float>(i) / 255.0f;

    // Luminance of red, green, blue as fractions, top row first, and its range.
    VsPixelBuffer luminanceBuffer(static_cast<size_t>(w) * static_cast<size_t>(h) * sizeof(float));
    if (!luminanceBuffer)
        AfxThrowMemoryException();
    auto* luminance = reinterpret_cast<float*>(luminanceBuffer.Data());
    const size_t bands = (static_cast<size_t>(h) + rowsPerBand - 1) / rowsPerBand;
    std::vector<float> bandLow(bands, std::numeric_limits<float>::max());
    std::vector<float> bandHigh(bands, std::numeric_limits<float>::lowest());
    pool.ForBands(static_cast<size_t>(h), rowsPerBand, [&](size_t first, size_t last) {
        float low = bandLow[first / rowsPerBand], high = bandHigh[first / rowsPerBand];
        for (size_t y = first; y < last; ++y) {
            const BYTE* p = source + storedRow(y);
            float* out = luminance + y * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x, p += 4) {
                const float v = 0.299f * fraction[p[2]] + 0.587f * fraction[p[1]] + 0.114f * fraction[p[0]];
                out[x] = v;
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        bandLow[first / rowsPerBand] = low;
        bandHigh[first / rowsPerBand] = high;
    });
    const float mn = *std::min_element(bandLow.begin(), bandLow.end());
    const float mx = *std::max_element(bandHigh.begin(), bandHigh.end());
    pool.ForBands(static_cast<size_t>(h), rowsPerBand, [&](size_t first, size_t last) {
        float* v = luminance + first * static_cast<size_t>(w);
        for (size_t i = 0, n = (last - first) * static_cast<size_t>(w); i < n; ++i) {
            const float normalised = mx != mn ? (v[i] - mn) / (mx - mn) : 0.0f;
            v[i] = normalised > 0 ? normalised : 0.0f;
        }
    });

    // One clipped, equalising curve per tile, blended with the straight line by the strength.
    const TileAxis rows(h, tilesAcross);
    const TileAxis columns(w, tilesAcross);
    std::vector<std::unique_ptr<CHistogram>> curves(static_cast<size_t>(rows.tiles) * columns.tiles);
    pool.ForBands(curves.size(), 1, [&](size_t first, size_t last) {
        for (size_t tile = first; tile < last; ++tile) {
            const int r = static_cast<int>(tile) / columns.tiles;
            const int c = static_cast<int>(tile) % columns.tiles;
            // Bin (int)(499 · v) of each value, as CHistogram::Add places it,
            // counted in integers and handed over once per bin.
            int bins[kBins] = {};
            for (int k = 0; k < rows.size; ++k) {
                const int y = static_cast<int>(r * rows.size + k);
                if (y >= h)
                    break;
                const float* line = luminance + static_cast<size_t>(y) * static_cast<size_t>(w);
                for (int l = 0; l < columns.size; ++l) {
                    const int x = static_cast<int>(c * columns.size + l);
                    if (x >= w)
                        break;
                    ++bins[static_cast<int>(static_cast<float>(kBins - 1) * line[x])];
                }
            }
            CHistogram counts;
            counts.Init(kBins, 0, 1);
            counts.Fill(0);
            for (int i = 0; i < kBins; ++i)
                if (bins[i] > 0)
                    counts.Add(i < kBins - 1 ? (static_cast<float>(i) + 0.5f) / (kBins - 1) : 1.0f,
                               static_cast<float>(bins[i]));
            counts.ClipExcess(kClipLimit);
            auto curve = std::make_unique<CHistogram>();
            curve->MakeMapping(counts, 0, 1);
            curve->BlendWithRamp(strength);
            curves[tile] = std::move(curve);
        }
    });
    const int curveEntries = kBins + 1;
    std::vector<const float*> curveStart(curves.size());
    for (size_t i = 0; i < curves.size(); ++i)
        curveStart[i] = curves[i]->GetEntry(0);

    // Every pixel between the curves of its four tiles; its colour scaled by
    // the new luminance over the old, so the darkest pixels become black.
    pool.ForBands(static_cast<size_t>(h), rowsPerBand, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* p = source + storedRow(y);
            BYTE* q = target + storedRow(y);
            const float* line = luminance + y * static_cast<size_t>(w);
            const float l = rows.offset[y], g = rows.length[y];
            const float* const* above = &curveStart[static_cast<size_t>(rows.before[y]) * columns.tiles];
            const float* const* below = &curveStart[static_cast<size_t>(rows.after[y]) * columns.tiles];
            for (int x = 0; x < w; ++x, p += 4, q += 4) {
                const float v = line[x];
                const CurvePlace at = PlaceOnCurve(v, curveEntries);
                const int left = columns.before[static_cast<size_t>(x)];
                const int right = columns.after[static_cast<size_t>(x)];
                const float m = columns.offset[static_cast<size_t>(x)];
                const float span = columns.length[static_cast<size_t>(x)];
                const float U = ReadCurve(above[left], at), V = ReadCurve(above[right], at);
                const float W = ReadCurve(below[left], at), Q = ReadCurve(below[right], at);
                const float mapped = ((Q * m + (span - m) * W) * l + (m * V + (span - m) * U) * (g - l)) / (g * span);
                const float factor = v != 0 ? mapped / v : 0.0f;
                for (int k = 0; k < 3; ++k) {
                    const float value = fraction[p[k]] * factor * 255.0f;
                    q[k] = static_cast<BYTE>(value >= 255.0f ? 255 : value > 0.0f ? static_cast<int>(value) : 0);
                }
                q[3] = p[3];
            }
        }
    });
    return 1;
}

int CGraphDramaticTone::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Dramatic", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphDramaticTone::ResetParams()
{
    SetParamValue(kStrength, 25.625);
    SetParamValue(kTiles, 4.719);
}

} // namespace torvane
