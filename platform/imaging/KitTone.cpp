// Brightness/contrast tone curve and the Canny edge detector.

#include "platform/framework/Constants.h"
#include "platform/imaging/KitCommon.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kit;

namespace {

// Cox-de Boor basis of the clamped cubic B-spline with knots 0,0,0,0,1,2,2,2,2; 0/0 counts as 0.
double Basis(int i, int p, double u, const double* knots)
{
    // Spans are half open, so one parameter belongs to one span: at u = 1 only i = 4 answers 1, as
    // knots[4] is 1 and knots[5] is 2. At u = 2 no span answers, which is why BuildToneTable sets
    // its last sample by hand.
    if (p == 0) {
        // The last non-empty span is closed so the end parameter belongs to it.
        if (knots[i] <= u && u < knots[i + 1]) return 1.0;
        return 0.0;
    }
    double a = 0, b = 0;
    const double d1 = knots[i + p] - knots[i];
    const double d2 = knots[i + p + 1] - knots[i + 1];
    if (d1 != 0) a = (u - knots[i]) / d1 * Basis(i, p - 1, u, knots);
    if (d2 != 0) b = (knots[i + p + 1] - u) / d2 * Basis(i + 1, p - 1, u, knots);
    return a + b;
}

// Builds the curve as a cubic B-spline over five control points, samples it as x and y pairs, then
// turns the samples into line segments to find y for each whole input value.
void BuildToneTable(double brightness, double contrast, double spread, int table[256])
{
    const double br = std::clamp(brightness, -1.0, 1.0);
    const double k = std::clamp(contrast, -0.99, 0.99);
    const double p = std::clamp(spread, 0.1, 0.9);
    // Contrast moves the second and fourth points off the diagonal, and m scales all outputs. With
    // brightness 0, contrast 0.5 and spread 0.5, c is 32, e is 48 and f is 47.5, so the points are
    // (80, -16) and (175.5, 270.5): a steeper middle. With contrast 0 the points lie on y = m * x.
    const double c = 64 * p, e = (128 - c) * k, f = (127 - c) * k, m = 1 + br;
    const double px[5] = {0, c + e, 128, 255 - c - f, 255};
    const double py[5] = {0, (c - e) * m, 128 * m, (255 - c + f) * m, 255 * m};
    static const double knots[9] = {0, 0, 0, 0, 1, 2, 2, 2, 2};

    double sx[256], sy[256];
    for (int j = 0; j < 255; ++j) {
        const double u = 2.0 * j / 255.0;
        sx[j] = sy[j] = 0;
        for (int i = 0; i < 5; ++i) {
            const double n = Basis(i, 3, u, knots);
            sx[j] += n * px[i];
            sy[j] += n * py[i];
        }
    }
    // The curve ends on its last control point, so the end sample is taken from there.
    sx[255] = px[4];
    sy[255] = py[4];

    struct Segment {
        double x, y, slope;
    };
    std::vector<Segment> segments;
    // Neighbouring samples with equal x are dropped, since their slope would divide by zero.
    for (int j = 0; j < 255; ++j)
        if (sx[j] != sx[j + 1]) segments.push_back({sx[j], sy[j], (sy[j] - sy[j + 1]) / (sx[j] - sx[j + 1])});
    // This end marker gives the last real segment a right-hand neighbour; its own slope is never
    // used.
    segments.push_back({255, 255 * m, 1});

    table[0] = 0;
    // s is kept from one v to the next, so the search only moves forward and takes the first
    // segment from there that spans v.
    size_t s = 0;
    for (int v = 1; v < 256; ++v) {
        table[v] = 0;
        while (s + 1 < segments.size() && !(segments[s].x <= v && v <= segments[s + 1].x)) ++s;
        if (s + 1 < segments.size()) {
            const double y = segments[s].y + (v - segments[s].x) * segments[s].slope;
            // The curve can leave the byte range, as with the 270.5 above, so y is clamped first;
            // the cast then drops the fraction.
            table[v] = static_cast<int>(std::clamp(y, 0.0, 255.0));
        }
    }
}

// Takes channels from 0 to 1 and gives hue, saturation and lightness on the same scale. For (1,
// 0.5, 0) the lightness is 0.5, the saturation 1 and the hue 0.5 / 6, about 0.083.
void RgbToHsl(double r, double g, double b, double& h, double& s, double& l)
{
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    l = (mx + mn) / 2;
    // Greys leave here because the divisors below would be zero.
    if (mx == mn) {
        h = s = 0;
        return;
    }
    const double d = mx - mn;
    s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    // The added 6 keeps the hue from going negative: (1, 0, 0.5) gives -0.5 + 6 = 5.5, then about
    // 0.917.
    if (mx == r) h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6;
}

// Gives one channel from a hue shifted by up to a third: over one turn it climbs from p to q,
// stays at q, falls back and stays at p. The shift can leave 0 to 1 by less than one turn, so a
// single wrap is enough.
double HueToRgb(double p, double q, double t)
{
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

void HslToRgb(double h, double s, double l, double& r, double& g, double& b)
{
    if (s == 0) {
        r = g = b = l;
        return;
    }
    // q is the largest channel and p the smallest. For hue 1/12, saturation 1 and lightness 0.5, q
    // is 1 and p is 0, which gives back (1, 0.5, 0).
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    r = HueToRgb(p, q, h + 1.0 / 3);
    g = HueToRgb(p, q, h);
    b = HueToRgb(p, q, h - 1.0 / 3);
}

} // namespace

// Changes the pixels in place through one table, built before the row bands start and only read by
// them.
BOOL is6_AdjustBrightnessContrast(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes,
                                  double brightness, double contrast, double spread, UINT, UINT mode)
{
    if ((bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4) ||
        !ValidBuffer(pixels, width, height, rowBytes, 8 * bytesPerPixel) || !std::isfinite(brightness) ||
        !std::isfinite(contrast) || !std::isfinite(spread))
        return Fail(IS_ERR_BADPARAM);
    // A neutral setting returns early whatever the spread; the table drops fractions, so running
    // it could still lower some values by one.
    if (std::clamp(brightness, -1.0, 1.0) == 0 && std::clamp(contrast, -0.99, 0.99) == 0) return Succeed();
    int table[256];
    BuildToneTable(brightness, contrast, spread, table);
    // Mode bit 256 sends only the lightness through the table, keeping hue and saturation;
    // one-byte pixels have no colour to keep and take the direct path.
    const bool lightness = (mode & 256) && bytesPerPixel >= 3;
    // Mode bit 1 leaves the fourth byte of a pixel alone; without it that byte goes through the
    // table as well, on both paths.
    const UINT mapped = bytesPerPixel == 4 && (mode & 1) ? 3 : bytesPerPixel;
    ForRowBands(height, size_t(width) * bytesPerPixel, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            BYTE* p = pixels + y * rowBytes;
            for (UINT x = 0; x < width; ++x, p += bytesPerPixel) {
                if (lightness) {
                    double h, s, l, r, g, b;
                    RgbToHsl(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, h, s, l);
                    int index = static_cast<int>(l * 255);
                    index = index < 1 ? 0 : index > 254 ? 255 : index;
                    HslToRgb(h, s, table[index] / 255.0, r, g, b);
                    p[0] = ClampByte(r * 255);
                    p[1] = ClampByte(g * 255);
                    p[2] = ClampByte(b * 255);
                    if (mapped == 4) p[3] = static_cast<BYTE>(table[p[3]]);
                } else {
                    for (UINT k = 0; k < mapped; ++k) p[k] = static_cast<BYTE>(table[p[k]]);
                }
            }
        }
    });
    return Succeed();
}

// Writes edges as 0 on a ground of 255. src is read only by the first pass, into img, and dst is
// written only after suppression, so the two may be the same buffer. The outermost rows and
// columns never hold an edge.
BOOL is6_CannyEdgeDetector(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                           double sigma, double low, double high, UINT)
{
    if (!ValidBuffer(src, width, height, srcRowBytes, 8) || !ValidBuffer(dst, width, height, dstRowBytes, 8) ||
        !std::isfinite(sigma) || !std::isfinite(low) || !std::isfinite(high))
        return Fail(IS_ERR_BADPARAM);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    try {
        // Gaussian smoothing, rows then columns; every pass in row bands on
        // the pool, each value computed alone.
        CWorkerPool& pool = CWorkerPool::Shared();
        const size_t band = CWorkerPool::RowsPerBand(size_t(w) * sizeof(float));
        auto forRows = [&](const auto& rows) {
            pool.ForBands(size_t(h), band, [&](size_t first, size_t last) { rows(int(first), int(last)); });
        };
        std::vector<float> img(size_t(w) * h), tmp(img.size());
        forRows([&](int first, int last) {
            for (int y = first; y < last; ++y)
                for (int x = 0; x < w; ++x) img[size_t(y) * w + x] = src[size_t(y) * srcRowBytes + x];
        });
        const double sg = std::clamp(sigma, 0.1, 50.0);
        // Three sigmas to either side hold nearly all of the bell: sigma 1.4 gives radius 5 and
        // eleven weights.
        const int radius = std::max(1, static_cast<int>(std::ceil(3 * sg)));
        std::vector<float> kernel(size_t(2 * radius + 1));
        double ksum = 0;
        for (int i = -radius; i <= radius; ++i) ksum += kernel[size_t(i + radius)] = static_cast<float>(std::exp(-i * i / (2 * sg * sg)));
        // Dividing by the sum makes the weights add up to about 1, so flat areas keep their value.
        for (float& v : kernel) v = static_cast<float>(v / ksum);
        const float* weights = kernel.data() + radius;
        forRows([&](int first, int last) {
            // The row with its edge values repeated radius times on either side.
            std::vector<float> padded(size_t(w) + 2 * size_t(radius));
            for (int y = first; y < last; ++y) {
                const float* row = img.data() + size_t(y) * w;
                std::fill(padded.begin(), padded.begin() + radius, row[0]);
                std::copy(row, row + w, padded.begin() + radius);
                std::fill(padded.end() - radius, padded.end(), row[w - 1]);
                ConvolveRow(padded.data() + radius, w, weights, radius, tmp.data() + size_t(y) * w);
            }
        });
        // This pass reads tmp and writes img, so a band can use rows of its neighbours without
        // seeing half-finished results. Rows beyond the top or bottom repeat the edge row.
        forRows([&](int first, int last) {
            for (int y = first; y < last; ++y) {
                float* out = img.data() + size_t(y) * w;
                std::fill(out, out + w, 0.0f);
                for (int i = -radius; i <= radius; ++i)
                    AddWeightedRow(tmp.data() + size_t(std::clamp(y + i, 0, h - 1)) * w, w, weights[i], out);
            }
        });

        // Sobel gradients and magnitudes.
        std::vector<float> mag(img.size(), 0.0f), gx(img.size(), 0.0f), gy(img.size(), 0.0f);
        auto at = [&](int x, int y) { return img[size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]; };
        forRows([&](int first, int last) {
            for (int y = first; y < last; ++y)
                for (int x = 0; x < w; ++x) {
                    // The right column minus the left, weighted 1, 2, 1: a step from 0 to 100
                    // between them gives 400.
                    const float dx = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) - at(x - 1, y - 1) -
                                     2 * at(x - 1, y) - at(x - 1, y + 1);
                    const float dy = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) - at(x - 1, y - 1) -
                                     2 * at(x, y - 1) - at(x + 1, y - 1);
                    gx[size_t(y) * w + x] = dx;
                    gy[size_t(y) * w + x] = dy;
                    mag[size_t(y) * w + x] = std::sqrt(dx * dx + dy * dy);
                }
        });

        // Non-maximum suppression along the gradient direction; each band's
        // candidates are gathered in band order.
        std::vector<float> kept(img.size(), 0.0f);
        // The count is rounded up, so 10 rows in bands of 4 get three lists. Each band fills only
        // its own list, so no lock is needed.
        std::vector<std::vector<float>> bandCandidates((size_t(h) + band - 1) / band);
        forRows([&](int first, int last) {
            std::vector<float>& candidates = bandCandidates[size_t(first) / band];
            for (int y = std::max(first, 1); y < std::min(last, h - 1); ++y)
                for (int x = 1; x < w - 1; ++x) {
                    const size_t i = size_t(y) * w + x;
                    const float m = mag[i];
                    if (m <= 1e-4f) continue;
                    const double angle = std::atan2(gy[i], gx[i]) * 180.0 / kPi;
                    // Opposite directions compare the same two neighbours, so angles are folded
                    // into a half turn: -45 becomes 135 and picks the pixels at (-1, 1) and (1,
                    // -1).
                    const double a = angle < 0 ? angle + 180 : angle;
                    int ox, oy;
                    if (a < 22.5 || a >= 157.5) ox = 1, oy = 0;
                    else if (a < 67.5) ox = 1, oy = 1;
                    else if (a < 112.5) ox = 0, oy = 1;
                    else ox = -1, oy = 1;
                    // Equality passes, so on a ridge two equal pixels wide both survive.
                    if (m >= mag[size_t(y + oy) * w + x + ox] && m >= mag[size_t(y - oy) * w + x - ox]) {
                        kept[i] = m;
                        candidates.push_back(m);
                    }
                }
        });
        std::vector<float> candidates;
        for (const std::vector<float>& some : bandCandidates) candidates.insert(candidates.end(), some.begin(), some.end());

        for (int y = 0; y < h; ++y) std::fill(dst + size_t(y) * dstRowBytes, dst + size_t(y) * dstRowBytes + w, BYTE(255));
        if (candidates.empty()) return Succeed();
        const double hiFrac = std::clamp(high, 0.0, 1.0);
        // high is a share of the ranked candidates, not a magnitude: with 200 candidates, 0.75
        // picks index 150. At 1 the index would be 200, so it is held at 199, the strongest.
        const size_t rank = std::min(candidates.size() - 1, static_cast<size_t>(hiFrac * candidates.size()));
        std::nth_element(candidates.begin(), candidates.begin() + static_cast<long>(rank), candidates.end());
        const float hi = candidates[rank];
        // low is a share of hi, so lo cannot exceed hi.
        const float lo = static_cast<float>(std::clamp(low, 0.0, 1.0) * hi);

        // Hysteresis: strong pixels grow into connected weak ones.
        std::vector<BYTE> edge(img.size(), 0);
        std::vector<size_t> stack;
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i] < hi || kept[i] <= 0 || edge[i]) continue;
            // Pixels are marked when pushed, not when popped, so each enters the stack at most
            // once.
            edge[i] = 1;
            stack.push_back(i);
            while (!stack.empty()) {
                const size_t j = stack.back();
                stack.pop_back();
                const int jx = static_cast<int>(j % size_t(w)), jy = static_cast<int>(j / size_t(w));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = jx + dx, ny = jy + dy;
                        if (nx < 1 || ny < 1 || nx >= w - 1 || ny >= h - 1) continue;
                        const size_t n = size_t(ny) * w + nx;
                        // The test against 0 matters when lo is 0; without it, suppressed pixels
                        // would join the edge.
                        if (!edge[n] && kept[n] >= lo && kept[n] > 0) {
                            edge[n] = 1;
                            stack.push_back(n);
                        }
                    }
            }
        }
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
                if (edge[size_t(y) * w + x]) dst[size_t(y) * dstRowBytes + x] = 0;
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}
