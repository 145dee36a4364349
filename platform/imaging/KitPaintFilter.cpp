// The paint-like filter: every pixel takes the mean colour of the most
// frequent intensity level around it.

#include "platform/imaging/KitCommon.h"
#include "platform/imaging/KitEffects.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace kit;

namespace {

// Intensity levels of every pixel, equalised first when asked.
std::vector<BYTE> LevelPlane(const BYTE* src, int w, int h, UINT srcRowBytes, int levels, bool increaseContrast)
{
    // The plane is packed with w bytes per row and no padding, whatever srcRowBytes is, so a
    // pixel's level sits at y * w + x. LevelWindow::Column relies on that layout.
    std::vector<BYTE> intensity(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const BYTE* s = src + size_t(y) * srcRowBytes;
        BYTE* i = intensity.data() + size_t(y) * w;
        // The weights add up to 1024, so the shift by 10 divides by their sum: white (255, 255,
        // 255) gives exactly 255 and the value can't overflow a byte.
        for (int x = 0; x < w; ++x, s += 3)
            i[x] = static_cast<BYTE>((306 * s[0] + 601 * s[1] + 117 * s[2]) >> 10);
    }
    if (increaseContrast) {
        // Equalised over the pixels of 10..245 only: the darkest and brightest
        // stay, so black outlines and white paper keep their level.
        uint64_t histogram[256] = {};
        for (BYTE v : intensity)
            ++histogram[v];
        uint64_t cumulative[256] = {};
        uint64_t inside = 0;
        // After this loop cumulative[v] counts the pixels from 10 up to and including v, and
        // inside is the total over that range.
        for (int v = 10; v <= 245; ++v) {
            inside += histogram[v];
            cumulative[v] = inside;
        }
        // With no pixel inside the range the division below would be by zero, so the plane is then
        // left as it is.
        if (inside > 0) {
            BYTE map[256];
            // With 100 pixels inside, 25 of them at or below v, v maps to 255 * 25 / 100 = 63.
            // Value 245 has counted every inside pixel and maps to 255.
            for (int v = 0; v < 256; ++v)
                map[v] = v < 10 || v > 245 ? static_cast<BYTE>(v) : static_cast<BYTE>(255 * cumulative[v] / inside);
            for (BYTE& v : intensity)
                v = map[v];
        }
    }
    BYTE levelOf[256];
    // With 20 levels, value 128 gives 10.04 and so level 10. Value 255 can reach the number levels
    // itself, which is why LevelWindow holds levels + 1 entries.
    for (int v = 0; v < 256; ++v)
        levelOf[v] = static_cast<BYTE>(std::min(levels, static_cast<int>(static_cast<double>(levels) / 255 * v)));
    for (BYTE& v : intensity)
        v = levelOf[v];
    return intensity;
}

// The counts and colour sums of each level in a window that slides along a row.
struct LevelWindow {
    std::vector<int64_t> count, r, g, b;
    explicit LevelWindow(int levels) : count(levels + 1), r(levels + 1), g(levels + 1), b(levels + 1) {}
    // Adds one column of pixels to the window with sign 1, or takes it out with sign -1. The sums
    // are whole numbers, so removing a column with the same y0 and y1 undoes its adding exactly.
    // The caller keeps x and the rows inside the image.
    void Column(const BYTE* src, UINT srcRowBytes, const BYTE* level, int w, int x, int y0, int y1, int sign)
    {
        for (int y = y0; y <= y1; ++y) {
            const BYTE* s = src + size_t(y) * srcRowBytes + size_t(x) * 3;
            const int l = level[size_t(y) * w + x];
            count[l] += sign;
            r[l] += sign * s[0];
            g[l] += sign * s[1];
            b[l] += sign * s[2];
        }
    }
};

} // namespace

// A radius of 0 copies the picture, since each window then holds just its own pixel. With levels 0
// every pixel shares one level and the result is the plain mean of the window.
BOOL _is6_PaintFilter(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                      UINT radius, UINT levels, BOOL blendEdges, BOOL increaseContrast)
{
    // The two buffers must not overlap, because windows of later rows still read source rows that
    // lie above the row being written.
    if (!ValidBuffer(src, width, height, srcRowBytes, 24) || !ValidBuffer(dst, width, height, dstRowBytes, 24) ||
        !BlocksApart(src, size_t(srcRowBytes) * height, dst, size_t(dstRowBytes) * height))
        return Fail(IS_ERR_BADPARAM);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // Levels are stored in bytes, so 255 is the highest level number that fits.
    const int L = static_cast<int>(std::min(levels, 255u));
    // A window wider than the image covers the same pixels as one just as wide.
    const int r = static_cast<int>(std::min<UINT>(radius, std::max(width, height)));
    try {
        const std::vector<BYTE> level = LevelPlane(src, w, h, srcRowBytes, L, increaseContrast != 0);
        ForRowBands(height, size_t(width) * 3 * size_t(2 * r + 1), [&](UINT first, UINT last) {
            LevelWindow window(L);
            for (int y = static_cast<int>(first); y < static_cast<int>(last); ++y) {
                const int y0 = std::max(0, y - r), y1 = std::min(h - 1, y + r);
                // The window slides only along a row. The next row has other y0 and y1, so the
                // counts start again from nothing.
                std::fill(window.count.begin(), window.count.end(), 0);
                std::fill(window.r.begin(), window.r.end(), 0);
                std::fill(window.g.begin(), window.g.end(), 0);
                std::fill(window.b.begin(), window.b.end(), 0);
                // Loads columns 0 to r, the part of the window around x = 0 that lies inside the
                // image.
                for (int x = 0; x <= std::min(r, w - 1); ++x)
                    window.Column(src, srcRowBytes, level.data(), w, x, y0, y1, 1);
                BYTE* d = dst + size_t(y) * dstRowBytes;
                for (int x = 0; x < w; ++x, d += 3) {
                    int best = -1, second = -1;
                    int64_t bestCount = 0;
                    // The strict comparison keeps the lower level on equal counts and skips empty
                    // ones. Counts of 3, 5 and 9 leave best at level 2 and second at level 1;
                    // second stays -1 if best was never replaced.
                    for (int l = 0; l <= L; ++l)
                        if (window.count[l] > bestCount) {
                            second = best;
                            best = l;
                            bestCount = window.count[l];
                        }
                    // Every window holds its own pixel, so some level has a count.
                    const int64_t c1 = window.count[best];
                    const int64_t m1[3] = {window.r[best] / c1, window.g[best] / c1, window.b[best] / c1};
                    if (!blendEdges || second < 0) {
                        for (int k = 0; k < 3; ++k)
                            d[k] = static_cast<BYTE>(m1[k]);
                    } else {
                        const int64_t c2 = window.count[second];
                        const int64_t m2[3] = {window.r[second] / c2, window.g[second] / c2, window.b[second] / c2};
                        // second held a smaller count than best when it was displaced, so e lies
                        // between 0 and 1. Counts of 10 and 5 give e = 0.5, an even mix of both
                        // means.
                        const double e = static_cast<double>(c2) / c1;
                        for (int k = 0; k < 3; ++k)
                            d[k] = ClampByte(static_cast<int>(m2[k] * e + m1[k] * (1 - e)));
                    }
                    // Moves the window on to x + 1 after the pixel is written: column x - r drops
                    // out and x + r + 1 comes in. The tests skip columns beyond the edges, which
                    // were never added.
                    if (x - r >= 0)
                        window.Column(src, srcRowBytes, level.data(), w, x - r, y0, y1, -1);
                    if (x + r + 1 < w)
                        window.Column(src, srcRowBytes, level.data(), w, x + r + 1, y0, y1, 1);
                }
            }
        });
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}
