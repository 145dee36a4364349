#include "engine/nodes/HaldClut.h"

#include "engine/nodes/NodePixels.h"
#include "platform/framework/WorkerPool.h"
#include "platform/framework/VectorClones.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace torvane {

namespace {

constexpr double kByteScale = 0.00392156862745098;     // 1 / 255
constexpr double kWordScale = 0.000015259021896696422; // 1 / 65535

// Larger tables are read as they are stored.
constexpr int kSpreadMaxLevel = 8;

// Where a channel byte falls between the entries of one axis.
struct AxisStep {
    int index; // the lower entry, 0 .. N - 2
    double fraction;
};

void MakeSteps(int n, AxisStep steps[256])
{
    for (int c = 0; c < 256; ++c) {
        const double p = c * kByteScale * (n - 1);
        const int i = std::max(0, std::min(static_cast<int>(p), n - 2));
        steps[c] = {i, p - i};
    }
}

inline double Lerp(double a, double b, double f)
{
    return a * (1 - f) + b * f;
}

inline BYTE ToByte(double v)
{
    return static_cast<BYTE>(v >= 255 ? 255 : v > 0 ? static_cast<int>(v) : 0);
}

// The interpolated colour v (R, G, B in 0..1) into the pixel, mixed with it.
inline void WritePixel(BYTE* pixel, const double v[3], double strength)
{
    for (int c = 0; c < 3; ++c) {
        BYTE& out = pixel[2 - c];
        out = strength == 1 ? ToByte(v[c] * 255)
                            : ToByte(out * kByteScale * 255 * (1 - strength) + v[c] * 255 * strength);
    }
}

// Channel c of entry k as stored: bytes or 16-bit words.
struct StoredEntry {
    const void* pixels;
    bool sixteenBits;
    double operator()(size_t k, int c) const
    {
        if (sixteenBits)
            return static_cast<const uint16_t*>(pixels)[3 * k + c] * kWordScale;
        // Exactly byte / 255, as a division would give.
        return static_cast<const BYTE*>(pixels)[3 * k + c] / 255.0;
    }
};

// Trilinear interpolation at base entry k: along red between k and k + 1,
// along green between k and k + N, along blue between k and k + N^2.
template <class Entry>
inline void Interpolate(const Entry& entry, size_t k, size_t n, const AxisStep& r, const AxisStep& g,
                        const AxisStep& b, double out[3])
{
    const size_t n2 = n * n;
    for (int c = 0; c < 3; ++c) {
        const double r00 = Lerp(entry(k, c), entry(k + 1, c), r.fraction);
        const double r10 = Lerp(entry(k + n, c), entry(k + n + 1, c), r.fraction);
        const double r01 = Lerp(entry(k + n2, c), entry(k + n2 + 1, c), r.fraction);
        const double r11 = Lerp(entry(k + n2 + n, c), entry(k + n2 + n + 1, c), r.fraction);
        out[c] = Lerp(Lerp(r00, r10, g.fraction), Lerp(r01, r11, g.fraction), b.fraction);
    }
}

// Four doubles as one vector (two halves on the baseline target). The
// helpers take and give vectors by reference: a vector passed by value
// would depend on AVX in the calling convention.
typedef double Double4 __attribute__((vector_size(32)));

VS_VECTOR_INLINE void Load4(Double4& v, const double* p)
{
    std::memcpy(&v, p, sizeof v);
}

VS_VECTOR_INLINE void Lerp4(Double4& out, const Double4& a, const Double4& b, double f)
{
    const Double4 fv = {f, f, f, f};
    const Double4 one = {1, 1, 1, 1};
    out = a * (one - fv) + b * fv;
}

// The entry pair at e and e + 4 mixed by fraction.
VS_VECTOR_INLINE void LerpPair(Double4& out, const double* e, double fraction)
{
    Double4 a, b;
    Load4(a, e);
    Load4(b, e + 4);
    Lerp4(out, a, b, fraction);
}

// One row through spread entries. The four lanes (the fourth is padding)
// take the same operations in the same order as Interpolate, so both give
// the same bits.
VS_VECTOR_CLONES void MapRowSpread(BYTE* row, int width, const double* spread, const AxisStep* steps, size_t n,
                                   double strength)
{
    const size_t n2 = n * n;
    for (int x = 0; x < width; ++x, row += 4) {
        const AxisStep& r = steps[row[2]];
        const AxisStep& g = steps[row[1]];
        const AxisStep& b = steps[row[0]];
        const double* e = spread + 4 * (r.index + n * (g.index + n * b.index));
        Double4 r00, r10, r01, r11, low, high, v4;
        LerpPair(r00, e, r.fraction);
        LerpPair(r10, e + 4 * n, r.fraction);
        LerpPair(r01, e + 4 * n2, r.fraction);
        LerpPair(r11, e + 4 * (n2 + n), r.fraction);
        Lerp4(low, r00, r10, g.fraction);
        Lerp4(high, r01, r11, g.fraction);
        Lerp4(v4, low, high, b.fraction);
        const double v[3] = {v4[0], v4[1], v4[2]};
        WritePixel(row, v, strength);
    }
}

} // namespace

int HaldLevelOfSide(int side)
{
    if (side == 1)
        return 1;
    int64_t level = 2;
    while (level * level * level < side)
        ++level;
    return static_cast<int>(level);
}

void HaldLookup::Clear()
{
    m_clut = HaldClut();
    m_spread = std::vector<double>();
}

void HaldLookup::Prepare(const HaldClut& clut)
{
    Clear();
    if (!clut.pixels || clut.level < kHaldMinLevel || clut.level > kHaldMaxLevel)
        return;
    m_clut = clut;
    if (clut.level > kSpreadMaxLevel)
        return;
    const size_t n = static_cast<size_t>(clut.level) * clut.level;
    const size_t count = n * n * n;
    const StoredEntry entry{clut.pixels, clut.sixteenBits};
    m_spread.resize(count * 4);
    for (size_t k = 0; k < count; ++k) {
        for (int c = 0; c < 3; ++c)
            m_spread[4 * k + c] = entry(k, c);
        m_spread[4 * k + 3] = 0;
    }
}

void HaldLookup::Apply(const CQuickBitmap& source, CQuickBitmap& target, double strength) const
{
    if (!source.IsValid() || &source == &target)
        return;
    PrepareOutput(target, source);
    const int width = source.GetWidth();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const BYTE* sourceBits = source.GetBits();
    BYTE* targetBits = target.GetBits();
    const int n = m_clut.level * m_clut.level;
    const size_t nn = static_cast<size_t>(n);
    AxisStep steps[256];
    MakeSteps(n, steps);
    const StoredEntry entry{m_clut.pixels, m_clut.sixteenBits};
    // Each band copies its rows before mapping them, so the copy runs on the
    // pool as well.
    CWorkerPool::Shared().ForBands(
        static_cast<size_t>(source.GetHeight()), CWorkerPool::RowsPerBand(rowBytes), [&](size_t first, size_t last) {
            for (size_t y = first; y < last; ++y) {
                BYTE* row = targetBits + y * rowBytes;
                std::memcpy(row, sourceBits + y * rowBytes, rowBytes);
                if (!IsReady())
                    continue;
                if (!m_spread.empty()) {
                    MapRowSpread(row, width, m_spread.data(), steps, nn, strength);
                    continue;
                }
                for (int x = 0; x < width; ++x, row += 4) {
                    const AxisStep& r = steps[row[2]];
                    const AxisStep& g = steps[row[1]];
                    const AxisStep& b = steps[row[0]];
                    double v[3];
                    Interpolate(entry, r.index + nn * (g.index + nn * b.index), nn, r, g, b, v);
                    WritePixel(row, v, strength);
                }
            }
        });
}

} // namespace torvane
