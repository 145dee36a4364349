// Separable resampling for the kit's resize modes: contribution tables per
// axis with 14-bit fixed-point weights that sum exactly to one, so constant
// areas stay constant; the horizontal pass runs first.

#include "platform/imaging/KitCommon.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace kit;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;

double Sinc(double x)
{
    if (x == 0) return 1.0;
    x *= kPi;
    return std::sin(x) / x;
}

double BSpline(double x)
{
    x = std::fabs(x);
    if (x < 1) return (0.5 * x * x * x) - x * x + 2.0 / 3.0;
    if (x < 2) {
        x = 2 - x;
        return x * x * x / 6.0;
    }
    return 0;
}

double Keys(double x, double a)
{
    x = std::fabs(x);
    if (x < 1) return ((a + 2) * x - (a + 3)) * x * x + 1;
    if (x < 2) return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
    return 0;
}

double Mitchell(double x)
{
    const double B = 1.0 / 3.0, C = 1.0 / 3.0;
    x = std::fabs(x);
    if (x < 1) return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
    if (x < 2) return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
    return 0;
}

struct Filter {
    double radius;
    double (*f)(double);
};

Filter FilterFor(UINT mode)
{
    switch (mode) {
    case IS6_RESIZE_BOX: return {0.5, [](double x) { return std::fabs(x) <= 0.5 ? 1.0 : 0.0; }};
    case IS6_RESIZE_TRIANGLE: return {1, [](double x) { x = std::fabs(x); return x < 1 ? 1 - x : 0.0; }};
    case IS6_RESIZE_HAMMING: return {1, [](double x) { return std::fabs(x) < 1 ? 0.54 + 0.46 * std::cos(kPi * x) : 0.0; }};
    case IS6_RESIZE_GAUSSIAN: return {1.25, [](double x) { return std::exp(-2 * x * x) * std::sqrt(2 / kPi); }};
    case IS6_RESIZE_BELL:
        return {1.5, [](double x) {
                    x = std::fabs(x);
                    if (x < 0.5) return 0.75 - x * x;
                    if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
                    return 0.0;
                }};
    case IS6_RESIZE_BSPLINE:
    case IS6_RESIZE_BSPLINE2: return {2, BSpline};
    case IS6_RESIZE_CUBIC:
    case IS6_RESIZE_HERMITE:
        return {1, [](double x) { x = std::fabs(x); return x < 1 ? 2 * x * x * x - 3 * x * x + 1 : 0.0; }};
    case IS6_RESIZE_LANCZOS3: return {3, [](double x) { return std::fabs(x) < 3 ? Sinc(x) * Sinc(x / 3) : 0.0; }};
    case IS6_RESIZE_MITCHELL: return {2, Mitchell};
    case IS6_RESIZE_SINC: return {4, [](double x) { return std::fabs(x) < 4 ? Sinc(x) : 0.0; }};
    case IS6_RESIZE_HANNING: return {1, [](double x) { return std::fabs(x) < 1 ? 0.5 + 0.5 * std::cos(kPi * x) : 0.0; }};
    case IS6_RESIZE_CATROM:
    case IS6_RESIZE_BICUBIC: return {2, [](double x) { return Keys(x, -0.5); }};
    default: return {1, [](double x) { x = std::fabs(x); return x < 1 ? 1 - x : 0.0; }};
    }
}

// Which source samples feed each target sample, and how much.
struct Contributions {
    std::vector<int> first;   // per target: first source index
    std::vector<int> count;   // per target: number of weights
    std::vector<int> offset;  // per target: start in weights
    std::vector<int32_t> weights;
};

void Normalise(std::vector<double>& w, std::vector<int32_t>& out)
{
    double sum = 0;
    for (double v : w) sum += v;
    size_t biggest = 0;
    int32_t total = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const int32_t q = static_cast<int32_t>(std::lround(w[i] / sum * kOne));
        out.push_back(q);
        total += q;
        if (std::fabs(w[i]) > std::fabs(w[biggest])) biggest = i;
    }
    out[out.size() - w.size() + biggest] += kOne - total;
}

Contributions BuildContributions(UINT srcLen, UINT dstLen, UINT mode)
{
    Contributions c;
    c.first.resize(dstLen);
    c.count.resize(dstLen);
    c.offset.resize(dstLen);
    const double ratio = double(srcLen) / double(dstLen);
    std::vector<double> w;
    for (UINT i = 0; i < dstLen; ++i) {
        w.clear();
        int first = 0;
        const double centre = (i + 0.5) * ratio; // in source coordinates, pixel j spans [j, j + 1)
        if (mode == IS6_RESIZE_NEAREST) {
            first = std::min(static_cast<int>(centre), static_cast<int>(srcLen) - 1);
            w.push_back(1.0);
        } else if (mode == IS6_RESIZE_AREA || mode == IS6_RESIZE_AREA2) {
            const double lo = i * ratio, hi = (i + 1) * ratio;
            first = static_cast<int>(lo);
            const int last = std::min(static_cast<int>(std::ceil(hi)) - 1, static_cast<int>(srcLen) - 1);
            for (int j = first; j <= last; ++j) w.push_back(std::min<double>(hi, j + 1) - std::max<double>(lo, j));
        } else {
            const Filter f = FilterFor(mode);
            const double scale = ratio > 1 ? ratio : 1.0;
            const double support = f.radius * scale;
            first = static_cast<int>(std::floor(centre - support));
            const int last = static_cast<int>(std::ceil(centre + support));
            for (int j = first; j <= last; ++j) w.push_back(f.f((j + 0.5 - centre) / scale));
            // Samples past the edges fold onto the edge pixels.
            const int lastIndex = static_cast<int>(srcLen) - 1;
            if (first < 0 || last > lastIndex) {
                const int clampedFirst = std::max(first, 0);
                const int clampedLast = std::min(last, lastIndex);
                std::vector<double> folded(size_t(std::max(clampedLast - clampedFirst + 1, 1)), 0.0);
                for (int j = first; j <= last; ++j) {
                    const int k = std::clamp(j, clampedFirst, clampedLast);
                    folded[size_t(k - clampedFirst)] += w[size_t(j - first)];
                }
                w.swap(folded);
                first = clampedFirst;
            }
            // Trim zero weights at both ends.
            while (w.size() > 1 && w.back() == 0) w.pop_back();
            while (w.size() > 1 && w.front() == 0) {
                w.erase(w.begin());
                ++first;
            }
            double sum = 0;
            for (double v : w) sum += v;
            if (std::fabs(sum) < 1e-12) {
                first = std::min(static_cast<int>(centre), lastIndex);
                w.assign(1, 1.0);
            }
        }
        c.first[i] = first;
        c.count[i] = static_cast<int>(w.size());
        c.offset[i] = static_cast<int>(c.weights.size());
        Normalise(w, c.weights);
    }
    return c;
}

inline BYTE Round(int32_t acc)
{
    return ClampByte((acc + (kOne >> 1)) >> kWeightBits);
}

// One source row through the horizontal weights; Channels is the pixel size
// when known at compile time (0 otherwise), so the common sizes vectorise.
template <UINT Channels>
void ResizeRow(const BYTE* s, BYTE* m, const Contributions& h, UINT newWidth, UINT runtimeChannels)
{
    const UINT channels = Channels ? Channels : runtimeChannels;
    for (UINT x = 0; x < newWidth; ++x) {
        const int32_t* w = &h.weights[size_t(h.offset[x])];
        const BYTE* p = s + size_t(h.first[x]) * channels;
        for (UINT c = 0; c < channels; ++c) {
            int32_t acc = 0;
            for (int k = 0; k < h.count[x]; ++k) acc += w[k] * p[size_t(k) * channels + c];
            m[size_t(x) * channels + c] = Round(acc);
        }
    }
}

void ResizeBytes(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                 UINT newHeight, UINT dstRowBytes, UINT channels, UINT mode)
{
    const Contributions h = BuildContributions(width, newWidth, mode);
    const Contributions v = BuildContributions(height, newHeight, mode);
    const size_t midRow = size_t(newWidth) * channels;
    VsPixelBuffer mid(midRow * height);
    if (!mid) throw std::bad_alloc();
    BYTE* const middle = mid.Data();

    // Rows are independent in both passes; the sums are integers, so bands
    // give the same bytes at any thread count.
    CWorkerPool& pool = CWorkerPool::Shared();
    pool.ForBands(height, CWorkerPool::RowsPerBand(size_t(width) * channels), [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* s = src + y * srcRowBytes;
            BYTE* m = middle + midRow * y;
            switch (channels) {
            case 1: ResizeRow<1>(s, m, h, newWidth, channels); break;
            case 3: ResizeRow<3>(s, m, h, newWidth, channels); break;
            case 4: ResizeRow<4>(s, m, h, newWidth, channels); break;
            default: ResizeRow<0>(s, m, h, newWidth, channels); break;
            }
        }
    });
    pool.ForBands(newHeight, CWorkerPool::RowsPerBand(midRow * 4), [&](size_t first, size_t last) {
        std::vector<int32_t> acc(midRow);
        for (size_t y = first; y < last; ++y) {
            std::fill(acc.begin(), acc.end(), 0);
            const int32_t* w = &v.weights[size_t(v.offset[y])];
            for (int k = 0; k < v.count[y]; ++k) {
                const BYTE* m = middle + midRow * size_t(v.first[y] + k);
                const int32_t wk = w[k];
                for (size_t i = 0; i < midRow; ++i) acc[i] += wk * m[i];
            }
            BYTE* d = dst + y * dstRowBytes;
            for (size_t i = 0; i < midRow; ++i) d[i] = Round(acc[i]);
        }
    });
}

bool IsGreyPalette(const RGBQUAD* palette, UINT colors)
{
    for (UINT i = 0; i < colors; ++i)
        if (palette[i].rgbRed != i || palette[i].rgbGreen != i || palette[i].rgbBlue != i) return false;
    return true;
}

void UnpackOneBit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* out, BYTE zero, BYTE one)
{
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = src + size_t(y) * srcRowBytes;
        BYTE* o = out + size_t(y) * width;
        for (UINT x = 0; x < width; ++x) o[x] = BitAt(s, x) ? one : zero;
    }
}

bool ValidResize(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                 UINT newHeight, UINT dstRowBytes, UINT bits)
{
    return ValidBuffer(src, width, height, srcRowBytes, bits) &&
           ValidBuffer(dst, newWidth, newHeight, dstRowBytes, bits);
}

} // namespace

BOOL _is6_ResizeImage(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                      UINT newHeight, UINT dstRowBytes, UINT bytesPerPixel, UINT mode, UINT)
{
    if (bytesPerPixel < 1 || bytesPerPixel > 4 ||
        !ValidResize(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes, 8 * bytesPerPixel))
        return Fail(IS_ERR_BADPARAM);
    try {
        ResizeBytes(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes, bytesPerPixel, mode);
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

BOOL _is6_ResizeImage8(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                       UINT newHeight, UINT dstRowBytes, const RGBQUAD* palette, UINT colors, UINT mode, UINT)
{
    if (!ValidResize(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes, 8) || !palette ||
        colors == 0 || colors > 256)
        return Fail(IS_ERR_BADPARAM);
    try {
        if (mode == IS6_RESIZE_NEAREST || IsGreyPalette(palette, colors)) {
            ResizeBytes(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes, 1, mode);
            return Succeed();
        }
        std::vector<BYTE> rgb(size_t(width) * height * 3), out(size_t(newWidth) * newHeight * 3);
        _is6_8BitToRGB(src, width, height, srcRowBytes, rgb.data(), width * 3, colors, palette, 0);
        ResizeBytes(rgb.data(), width, height, width * 3, out.data(), newWidth, newHeight, newWidth * 3, 3, mode);
        _is6_RGBTo8BitDithered(out.data(), newWidth, newHeight, newWidth * 3, dst, dstRowBytes, colors, palette, 0, 0,
                               0);
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

BOOL _is6_ResizeImage1(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                       UINT newHeight, UINT dstRowBytes, UINT threshold, UINT mode, UINT)
{
    if (!ValidResize(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes, 1))
        return Fail(IS_ERR_BADPARAM);
    try {
        std::vector<BYTE> grey(size_t(width) * height), out(size_t(newWidth) * newHeight);
        UnpackOneBit(src, width, height, srcRowBytes, grey.data(), 0, 255);
        ResizeBytes(grey.data(), width, height, width, out.data(), newWidth, newHeight, newWidth, 1, mode);
        for (UINT y = 0; y < newHeight; ++y) {
            BYTE* d = dst + size_t(y) * dstRowBytes;
            std::memset(d, 0, (newWidth + 7) / 8);
            const BYTE* o = out.data() + size_t(y) * newWidth;
            for (UINT x = 0; x < newWidth; ++x)
                if (o[x] >= threshold) SetBit(d, x, 1);
        }
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

BOOL _is6_ResizeImage1To8Gray(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                              UINT newHeight, UINT dstRowBytes, UINT mode, UINT invert)
{
    if (!ValidBuffer(src, width, height, srcRowBytes, 1) || !ValidBuffer(dst, newWidth, newHeight, dstRowBytes, 8))
        return Fail(IS_ERR_BADPARAM);
    try {
        std::vector<BYTE> grey(size_t(width) * height);
        UnpackOneBit(src, width, height, srcRowBytes, grey.data(), invert ? 0 : 255, invert ? 255 : 0);
        ResizeBytes(grey.data(), width, height, width, dst, newWidth, newHeight, dstRowBytes, 1, mode);
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

BOOL _is6_GetOneBitHistogram(const BYTE* src, UINT width, UINT height, UINT rowBytes, UINT* zeros, UINT* ones)
{
    if (!ValidBuffer(src, width, height, rowBytes, 1) || !zeros || !ones) return Fail(IS_ERR_BADPARAM);
    uint64_t set = 0;
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = src + size_t(y) * rowBytes;
        const UINT full = width / 8;
        for (UINT i = 0; i < full; ++i) set += static_cast<uint64_t>(__builtin_popcount(s[i]));
        for (UINT x = full * 8; x < width; ++x) set += static_cast<uint64_t>(BitAt(s, x));
    }
    *ones = static_cast<UINT>(set);
    *zeros = static_cast<UINT>(uint64_t(width) * height - set);
    return Succeed();
}
