#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/GraphSegmentNodes.h"
#include "engine/nodes/NodeBuffer.h"
#include "engine/nodes/NodeParams.h"
#include "platform/framework/Random.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace torvane {

namespace {

// Squared B, G, R distances run 0 .. 3 x 255^2; the weight of an edge is the
// square root, which keeps their order, so edges sorted by this whole number
// are sorted by weight.
constexpr int kDistances = 3 * 255 * 255 + 1;

// Edges from pixel (x, y) to its right, upper (next stored row), upper-right
// and lower-right neighbours, in this order.
constexpr int kDx[4] = {1, 0, 1, 1};
constexpr int kDy[4] = {0, 1, 1, -1};

int SquaredDistance(const BYTE* p, const BYTE* q)
{
    const int b = p[0] - q[0], g = p[1] - q[1], r = p[2] - q[2];
    return b * b + g * g + r * r;
}

// Calls edge(pixel, direction, squaredDistance) for every edge of the graph
// in the order the pixels and directions make them.
template <class Edge>
void ForEachEdge(const BYTE* bits, int w, int h, Edge edge)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t i = static_cast<uint32_t>(y) * static_cast<uint32_t>(w) + static_cast<uint32_t>(x);
            const BYTE* p = bits + static_cast<size_t>(i) * 4;
            for (uint32_t d = 0; d < 4; ++d) {
                const int nx = x + kDx[d], ny = y + kDy[d];
                if (nx >= w || ny < 0 || ny >= h)
                    continue;
                edge(i, d, SquaredDistance(p, bits + (static_cast<size_t>(ny) * w + nx) * 4));
            }
        }
}

// Disjoint sets with union by rank and path compression; each root knows its
// size and merging threshold.
class RegionSets {
public:
    RegionSets(size_t n, float k) : m_parent(n), m_size(n), m_threshold(n), m_rank(n)
    {
        for (size_t i = 0; i < n; ++i) {
            m_parent[i] = static_cast<uint32_t>(i);
            m_size[i] = 1;
            m_threshold[i] = k;
            m_rank[i] = 0;
        }
    }
    uint32_t Find(uint32_t i)
    {
        uint32_t root = i;
        while (m_parent[root] != root)
            root = m_parent[root];
        while (m_parent[i] != root) {
            const uint32_t next = m_parent[i];
            m_parent[i] = root;
            i = next;
        }
        return root;
    }
    // a's set is the edge's first: on equal ranks it goes under b's.
    void Join(uint32_t a, uint32_t b, float weight, float k)
    {
        uint32_t root = b;
        if (m_rank[a] > m_rank[b]) {
            m_parent[b] = a;
            root = a;
        } else {
            m_parent[a] = b;
            if (m_rank[a] == m_rank[b])
                ++m_rank[b];
        }
        m_size[root] = m_size[a] + m_size[b];
        m_threshold[root] = weight + k / static_cast<float>(m_size[root]);
    }
    uint32_t Size(uint32_t root) const { return m_size[root]; }
    float Threshold(uint32_t root) const { return m_threshold[root]; }

private:
    NodeBuffer<uint32_t> m_parent, m_size;
    NodeBuffer<float> m_threshold;
    NodeBuffer<BYTE> m_rank;
};

} // namespace

CGraphSegmentation::CGraphSegmentation()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Segments image into patches of solid color. The patch color can be also sourced from 2nd image "
                    u"(ex. pattern) or Random";
    AddParameter(u"Quick Segment Fine|Quick Segment Coarse|Random Colours", 0, 0, 2, kParamSelector, 0);
    AddParameter(u"Patch Size", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Threshold", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"2nd Image Color Source", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Color Mix (Random or 2nd)", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"You need to Zoom to 1:1 to correctly see the effect of segmentation", 0, 0, 0, kParamInfoText, 0);
}

CGraphSegmentation::Settings CGraphSegmentation::GetSettings() const
{
    Settings s;
    const double scale = m_view.scale;
    s.mode = ParamItem(*this, kMode, 2);
    s.k = static_cast<float>(ParamWithin(*this, kThreshold, 0, 100) * 0.01 * 600 * scale);
    const double c = s.mode == kFine ? 1000 : 5000;
    const double size = c * ParamWithin(*this, kPatchSize, 0, 100) * 0.01 * scale * scale;
    s.minSize = size >= 1 ? static_cast<int>(std::min(size, 2e9)) : 0;
    s.mix = ParamWithin(*this, kColorMix, 0, 100) * 0.01;
    return s;
}

int CGraphSegmentation::Process(const CQuickBitmap* in)
{
    m_second = nullptr;
    if (!CopyInput(in))
        return 0;
    Segment(nullptr);
    return 1;
}

int CGraphSegmentation::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckInputs(a, b))
        return 0;
    // Colours are read at the same place in both: a second picture of another
    // size would be read past its end.
    if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight())
        return 0;
    m_output.CopyFrom(*a);
    m_second = b->GetBits();
    Segment(b);
    m_second = nullptr;
    return 1;
}

void CGraphSegmentation::Segment(const CQuickBitmap* second)
{
    const Settings settings = GetSettings();
    m_mix = settings.mix;
    m_random = settings.mode == kRandomColours;
    const int w = m_output.GetWidth(), h = m_output.GetHeight();
    const size_t n = static_cast<size_t>(w) * h;
    BYTE* bits = m_output.GetBits();
    RegionSets sets(n, settings.k);
    {
        // Edges sorted by weight through a stable counting sort: equal weights
        // keep the order the pixels made them in, so results repeat. An edge
        // is its first pixel's index with the direction in the low two bits.
        std::vector<uint32_t> start(kDistances + 1, 0);
        ForEachEdge(bits, w, h, [&](uint32_t, uint32_t, int d2) { ++start[static_cast<size_t>(d2) + 1]; });
        for (int d = 0; d < kDistances; ++d)
            start[static_cast<size_t>(d) + 1] += start[static_cast<size_t>(d)];
        NodeBuffer<uint32_t> edges(std::max<size_t>(start[kDistances], 1));
        {
            std::vector<uint32_t> next(start.begin(), start.end() - 1);
            ForEachEdge(bits, w, h, [&](uint32_t i, uint32_t dir, int d2) {
                edges[next[static_cast<size_t>(d2)]++] = i << 2 | dir;
            });
        }
        const auto walk = [&](auto&& merge) {
            for (int d2 = 0; d2 < kDistances; ++d2) {
                const float weight = std::sqrt(static_cast<float>(d2));
                for (uint32_t e = start[static_cast<size_t>(d2)]; e < start[static_cast<size_t>(d2) + 1]; ++e) {
                    const uint32_t i = edges[e] >> 2, dir = edges[e] & 3;
                    const uint32_t j = static_cast<uint32_t>(static_cast<int64_t>(i) + kDx[dir] +
                                                             static_cast<int64_t>(kDy[dir]) * w);
                    const uint32_t a = sets.Find(i), b = sets.Find(j);
                    if (a != b)
                        merge(a, b, weight);
                }
            }
        };
        walk([&](uint32_t a, uint32_t b, float weight) {
            if (weight <= sets.Threshold(a) && weight <= sets.Threshold(b))
                sets.Join(a, b, weight, settings.k);
        });
        const uint32_t minSize = static_cast<uint32_t>(settings.minSize);
        walk([&](uint32_t a, uint32_t b, float weight) {
            if (sets.Size(a) < minSize || sets.Size(b) < minSize)
                sets.Join(a, b, weight, settings.k);
        });
    }

    // Region colours: the mean of what each pixel contributes.
    const double d = second ? (m_random ? 1.0 : m_mix) : 0.0;
    const BYTE* other = second ? second->GetBits() : nullptr;
    NodeBuffer<uint32_t> root(n);
    NodeBuffer<double> sums(n * 3);
    std::memset(sums.Data(), 0, n * 3 * sizeof(double));
    for (size_t i = 0; i < n; ++i) {
        const uint32_t r = sets.Find(static_cast<uint32_t>(i));
        root[i] = r;
        const BYTE* p = bits + i * 4;
        double* s = &sums[static_cast<size_t>(r) * 3];
        for (int k = 0; k < 3; ++k)
            s[k] += other ? (1 - d) * p[k] + d * other[i * 4 + static_cast<size_t>(k)] : p[k];
    }
    for (size_t i = 0; i < n; ++i) {
        if (root[i] != i)
            continue;
        double* s = &sums[i * 3];
        const double count = sets.Size(static_cast<uint32_t>(i));
        for (int k = 0; k < 3; ++k) {
            s[k] /= count;
            if (m_random)
                s[k] = VsRand() / 32767.0 * 255 * m_mix + (1 - m_mix) * s[k];
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const double* s = &sums[static_cast<size_t>(root[i]) * 3];
        for (int k = 0; k < 3; ++k)
            bits[i * 4 + static_cast<size_t>(k)] = ByteOf(s[k]);
    }
}

void CGraphSegmentation::ResetParams()
{
    SetParamValue(kPatchSize, 3.125);
    SetParamValue(kThreshold, 28.125);
}

int CGraphSegmentation::OnParamChanged(int)
{
    SetNumInputs(ParamOn(*this, kSecondImage) ? 2 : 1);
    return 0;
}

} // namespace torvane
