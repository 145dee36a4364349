// The disc filter runs row by row over two small structures: a ring of the
// alpha rows the disc can reach below the current row, and a ladder per
// column whose step k holds the extreme of the rows within k of the current
// row. The ladder climbs one row at a time, so a row costs about r passes over
// it; the disc then takes, for each column offset d, the ladder step of its
// half-height there. Every pass is a plain loop over bytes that the compiler
// turns into vector code.

#include "objects/AlphaProcess.h"

#include "platform/windowing/WaitCursor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kAlphaByte = 3;

struct Dilate {
    static constexpr BYTE kOutside = 0;
    static BYTE Pick(BYTE a, BYTE b) { return a > b ? a : b; }
};

struct Erode {
    static constexpr BYTE kOutside = 255;
    static BYTE Pick(BYTE a, BYTE b) { return a < b ? a : b; }
};

// A radius past the picture's diagonal reaches every pixel from everywhere,
// as the diagonal itself does, so the work is held to that.
int UsefulRadius(int radius, int width, int height)
{
    const double diagonal = std::sqrt(double(width) * width + double(height) * height);
    return static_cast<int>(std::min<double>(radius, std::ceil(diagonal) + 1));
}

template <class Op>
void Morph(BYTE* pixels, int width, int height, int radius, int bytesPerPixel)
{
    const int r = UsefulRadius(radius, width, height);
    const std::vector<int> halfHeight = CAlphaProcess::MakeDiscProfile(r, r);
    const size_t w = size_t(width);
    const size_t stride = w * size_t(bytesPerPixel);
    const size_t padded = w + 2 * size_t(r);

    // Ring slot of row j: j mod (r + 1); rows beyond the picture are kOutside
    // for Spread and copies of the edge row for Shrink.
    std::vector<BYTE> ring((size_t(r) + 1) * w);
    auto slot = [&](int j) { return ring.data() + size_t(j % (r + 1)) * w; };
    auto load = [&](int j) {
        BYTE* to = slot(j);
        const bool beyond = j >= height;
        if (beyond && Op::kOutside == 0) {
            std::fill(to, to + w, BYTE(0));
            return;
        }
        const BYTE* from = pixels + size_t(beyond ? height - 1 : j) * stride + kAlphaByte;
        for (size_t x = 0; x < w; ++x) to[x] = from[x * size_t(bytesPerPixel)];
    };

    // Step k of the ladder: row k × padded, columns offset by r; the r
    // columns on either side stay kOutside.
    std::vector<BYTE> ladder((size_t(r) + 1) * padded, Op::kOutside);
    auto step = [&](int k) { return ladder.data() + size_t(k) * padded + size_t(r); };
    auto pick3 = [](BYTE* into, const BYTE* a, const BYTE* b, const BYTE* c, size_t n) {
        for (size_t x = 0; x < n; ++x) into[x] = Op::Pick(Op::Pick(a[x], b[x]), c[x]);
    };

    // The state before row 0: step k holds rows -1 - k .. k - 1, of which
    // Spread sees rows 0 .. k - 1 and Shrink the same with row 0 repeated.
    for (int j = 0; j < r; ++j) load(j);
    if (Op::kOutside == 255) std::copy(slot(0), slot(0) + w, step(0));
    for (int k = 1; k <= r; ++k) {
        const BYTE* row = slot(k - 1);
        if (k == 1) {
            std::copy(row, row + w, step(1));
        } else {
            BYTE* s = step(k);
            const BYTE* below = step(k - 1);
            for (size_t x = 0; x < w; ++x) s[x] = Op::Pick(below[x], row[x]);
        }
    }

    std::vector<BYTE> result(w);
    for (int y = 0; y < height; ++y) {
        load(y + r);
        // Climb one row: step k now spans rows y - k .. y + k.
        for (int k = r; k >= 1; --k) pick3(step(k), step(k - 1), slot(y + k - 1), slot(y + k), w);
        std::copy(slot(y), slot(y) + w, step(0));

        std::copy(step(halfHeight[size_t(r)]), step(halfHeight[size_t(r)]) + w, result.begin());
        for (int d = -r; d <= r; ++d) {
            if (d == 0) continue;
            const BYTE* column = step(halfHeight[size_t(d + r)]) + d;
            BYTE* out = result.data();
            for (size_t x = 0; x < w; ++x) out[x] = Op::Pick(out[x], column[x]);
        }
        // Row y is read no more: the rows below it are in the ring already.
        BYTE* alpha = pixels + size_t(y) * stride + kAlphaByte;
        for (size_t x = 0; x < w; ++x) alpha[x * size_t(bytesPerPixel)] = result[x];
    }
}

bool Workable(const BYTE* pixels, int width, int height, int radius, int bytesPerPixel)
{
    return pixels && width > 0 && height > 0 && radius >= 1 && bytesPerPixel >= 4;
}

} // namespace

std::vector<int> CAlphaProcess::MakeDiscProfile(int rx, int ry)
{
    if (rx < 1) return {0};
    std::vector<int> profile(size_t(2) * size_t(rx) + 1);
    const double scale = double(ry) / rx;
    for (int i = 0; i <= 2 * rx; ++i) {
        const int d = i - rx;
        const double e = d == 0 ? 0.0 : std::abs(d) - 0.5;
        profile[size_t(i)] = static_cast<int>(std::floor(std::sqrt(double(rx) * rx - e * e) * scale + 0.5));
    }
    return profile;
}

void CAlphaProcess::Spread(BYTE* pixels, int width, int height, int radius, int bytesPerPixel)
{
    if (!Workable(pixels, width, height, radius, bytesPerPixel)) return;
    CWaitCursor wait;
    Morph<Dilate>(pixels, width, height, radius, bytesPerPixel);
}

void CAlphaProcess::Shrink(BYTE* pixels, int width, int height, int radius, int bytesPerPixel)
{
    if (!Workable(pixels, width, height, radius, bytesPerPixel)) return;
    Morph<Erode>(pixels, width, height, radius, bytesPerPixel);
}
