#include "engine/nodes/HaldClut.h"

#include "engine/nodes/NodePixels.h"

#include <algorithm>
#include <vector>

namespace torvane {

namespace {

constexpr double kByteScale = 0.00392156862745098;         // 1 / 255
constexpr double kWordScale = 0.000015259021896696422;     // 1 / 65535

// Where a channel byte falls between the entries of one axis.
struct AxisStep {
    int index;      // the lower entry, 0 .. N - 2
    double fraction;
};

double Lerp(double a, double b, double f)
{
    return a * (1 - f) + b * f;
}

// The colour at base entry k (already scaled to 0..1 by Entry) and its
// seven neighbours along the three axes, interpolated.
template <class Entry>
void Interpolate(const Entry& entry, size_t k, size_t n, const double f[3], double out[3])
{
    const size_t n2 = n * n;
    for (int c = 0; c < 3; ++c) {
        const double r00 = Lerp(entry(k, c), entry(k + 1, c), f[0]);
        const double r10 = Lerp(entry(k + n, c), entry(k + n + 1, c), f[0]);
        const double r01 = Lerp(entry(k + n2, c), entry(k + n2 + 1, c), f[0]);
        const double r11 = Lerp(entry(k + n2 + n, c), entry(k + n2 + n + 1, c), f[0]);
        out[c] = Lerp(Lerp(r00, r10, f[1]), Lerp(r01, r11, f[1]), f[2]);
    }
}

BYTE ToByte(double v)
{
    return static_cast<BYTE>(v >= 255 ? 255 : v > 0 ? static_cast<int>(v) : 0);
}

template <class Entry>
void MapRows(CQuickBitmap& image, const Entry& entry, int n, double strength)
{
    AxisStep steps[256];
    for (int c = 0; c < 256; ++c) {
        const double p = c * kByteScale * (n - 1);
        int i = static_cast<int>(p);
        i = std::max(0, std::min(i, n - 2));
        steps[c] = {i, p - i};
    }
    const size_t nn = static_cast<size_t>(n);
    const bool pure = strength == 1;
    ForEachRow(image, [&](BYTE* row, int width) {
        for (int x = 0; x < width; ++x, row += 4) {
            const AxisStep& r = steps[row[2]];
            const AxisStep& g = steps[row[1]];
            const AxisStep& b = steps[row[0]];
            const size_t k = r.index + nn * (g.index + nn * b.index);
            const double f[3] = {r.fraction, g.fraction, b.fraction};
            double v[3];
            Interpolate(entry, k, nn, f, v);
            if (pure) {
                row[2] = ToByte(v[0] * 255);
                row[1] = ToByte(v[1] * 255);
                row[0] = ToByte(v[2] * 255);
            } else {
                for (int c = 0; c < 3; ++c) {
                    BYTE& out = row[2 - c];
                    out = ToByte(out * kByteScale * 255 * (1 - strength) + v[c] * 255 * strength);
                }
            }
        }
    });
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

void ApplyHaldClut(CQuickBitmap& image, const HaldClut& clut, double strength)
{
    if (!clut.pixels || clut.level < kHaldMinLevel || clut.level > kHaldMaxLevel)
        return;
    const int n = clut.level * clut.level;
    if (clut.sixteenBits) {
        const auto* words = static_cast<const uint16_t*>(clut.pixels);
        MapRows(image, [words](size_t k, int c) { return words[3 * k + c] * kWordScale; }, n, strength);
    } else {
        // The byte's share as a table: one load in place of a division.
        std::vector<double> scaled(256);
        for (int i = 0; i < 256; ++i)
            scaled[i] = i / 255.0;
        const auto* bytes = static_cast<const BYTE*>(clut.pixels);
        const double* table = scaled.data();
        MapRows(image, [bytes, table](size_t k, int c) { return table[bytes[3 * k + c]]; }, n, strength);
    }
}

} // namespace torvane
