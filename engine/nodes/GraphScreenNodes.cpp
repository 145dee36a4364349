#include "engine/nodes/GraphScreenNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/Constants.h"
#include "platform/framework/VectorClones.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <vector>

namespace torvane {

namespace {

// Smooth step of m across [c - h, c + h]: 0 below, 1 from the top on.
float SmoothStep(float m, float low, float high)
{
    if (m < low)
        return 0;
    if (m >= high)
        return 1;
    const float t = (m - low) / (high - low);
    return t * t * (3 - 2 * t);
}

// Where a screen's cell begins along one of its axes, for coordinate v:
// v less its distance past the last cell boundary (U, U + T, ...).
VS_VECTOR_INLINE float CellStart(float v, float U, float T)
{
    float f = (v - U) - static_cast<int>((v - U) / T) * T;
    if (f < 0)
        f += T;
    return v - f;
}

#pragma GCC diagnostic ignored "-Wpsabi"  // vectors never cross this file's boundary
typedef float Float8 __attribute__((vector_size(32)));
typedef int32_t Int8 __attribute__((vector_size(32)));
typedef uint8_t Byte32 __attribute__((vector_size(32)));
typedef uint8_t Byte8 __attribute__((vector_size(8)));

// CellStart for eight coordinates at once: lane by lane the same operations
// in the same order (the build never fuses a multiply and an add), so the
// same floats; a division per pixel and axis is most of a pixel's cost.
VS_VECTOR_INLINE Float8 CellStart8(Float8 v, float U, float T)
{
    const Float8 shifted = v - U;
    Float8 f = shifted - __builtin_convertvector(__builtin_convertvector(shifted / T, Int8), Float8) * T;
    f = f < 0 ? f + T : f;
    return v - f;
}

// The cell corner (in the screen's rotated axes p, q) of every pixel of row y.
VS_VECTOR_INLINE void RowCellStarts(int width, float fy, float c, float s, float U, float T, float* baseP,
                                    float* baseQ)
{
    const float ys = fy * s, yc = fy * c;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const Float8 fx = Float8{0, 1, 2, 3, 4, 5, 6, 7} + static_cast<float>(x);
        const Float8 p = fx * c + ys, q = yc - fx * s;
        const Float8 bp = CellStart8(p, U, T), bq = CellStart8(q, U, T);
        std::memcpy(baseP + x, &bp, sizeof bp);
        std::memcpy(baseQ + x, &bq, sizeof bq);
    }
    for (; x < width; ++x) {
        const float fx = static_cast<float>(x);
        baseP[x] = CellStart(fx * c + ys, U, T);
        baseQ[x] = CellStart(yc - fx * s, U, T);
    }
}

// The dots that can reach a pixel: those of its own cell and of the four
// cells beside it (a diagonal cell's dot ends where the pixel's cell begins).
const int kCells[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// A cell's corner (in the screen's rotated axes) and the five dots that can
// reach its pixels, lane k for dot k; lanes 5 to 7 reach nothing.
//
// The per-pixel rule for one dot: a pixel at float distance d (the float
// root of the squared float distance d2, widened) lies outside when r < d,
// fully inside when r >= d + 1, else on the rim with the fall-off
// 1 - t²(3 - 2t) of t = r - d. Bounds on d2 settle most pixels without a
// root: beyond `outside` the dot surely misses, up to `inside` it surely
// covers; between them the rule itself decides.
struct Cell {
    float X[8], Y[8], outside[8], inside[8];
    double r[5];
    float P, Q;
    int x0, x1;  // the run of the row in the cell
};

// Dot k of the cell centred on (X, Y) with radius r.
void SetDot(Cell& cell, int k, float X, float Y, double r)
{
    // A relative margin of 2^-19 on d2 is far wider than the 2^-24 by which
    // the float root and the rounding of the bound to float may be off, so
    // the bounds never misjudge a pixel. Bounds too small for a normal float
    // fall back to ones that hold for any such dot.
    constexpr double kMargin = 1.0 / (1 << 19), kTiny = 1e-30;
    const double outside = r * r * (1 + kMargin);
    const double edge = r - 1, inside = edge * edge * (1 - kMargin);
    cell.X[k] = X;
    cell.Y[k] = Y;
    cell.r[k] = r;
    cell.outside[k] = static_cast<float>(std::max(outside, kTiny));
    cell.inside[k] = r < 1 ? -1 : inside >= kTiny ? static_cast<float>(inside) : 0;
}

// Lanes no pixel's squared distance (never negative) falls within.
void ClearSpareLanes(Cell& cell)
{
    for (int k = 5; k < 8; ++k) {
        cell.X[k] = cell.Y[k] = 0;
        cell.outside[k] = cell.inside[k] = -1;
    }
}

// The level (0 ink .. 255 paper) of pixel fx of the row under the cell's
// dots by the rule itself: 0 where a dot covers it, else the least fall-off
// of the dots whose rim crosses it, else 255. A dot whose bound puts the
// pixel beyond it is passed over, as the rule would.
VS_VECTOR_INLINE BYTE LevelByRule(const Cell& cell, const float (&dy2)[8], float fx)
{
    double N = 1;
    for (int k = 0; k < 5; ++k) {
        const float dx = fx - cell.X[k];
        const float d2 = dy2[k] + dx * dx;
        if (!(d2 <= cell.outside[k]))
            continue;
        const double d = std::sqrt(d2);
        const double r = cell.r[k];
        if (r < d)
            continue;
        if (r >= d + 1)
            return 0;
        const double t = r - d;
        N = std::min(N, 1 - t * t * (3 - 2 * t));
    }
    return static_cast<BYTE>(static_cast<int>(N * 255));
}

// The cells one row of one screen met, in order. The next row meets mostly
// the same cells in the same order, so it looks for each corner among the
// next few of these before finding the dots afresh; a cell's dots depend on
// its corner alone, so the dots found either way are the same.
struct RowCells {
    uint64_t run = 0;  // the node run and
    int y = -2;        // the row they belong to
    std::vector<Cell> cells;
    size_t count = 0;
    std::vector<uint8_t> edges;  // where the row's runs begin
};

// The row shading twice: for any processor, and built for AVX2, where the
// lane masks its runs and groups test most often become bits in one
// instruction rather than in a shuffle and a multiply.
namespace baseline {
#define VS_HALFTONE_MOVEMASK 0
#include "engine/nodes/HalftoneRowShading.inc"
#undef VS_HALFTONE_MOVEMASK
} // namespace baseline

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
#define VS_HALFTONE_MOVEMASK 1
#include "engine/nodes/HalftoneRowShading.inc"
#undef VS_HALFTONE_MOVEMASK
} // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Writes each pixel of a row: bytes B, G and R from three rows of levels
// (inverted when asked: 255 - v flips every bit), alpha from the source row.
VS_VECTOR_INLINE void WriteLevels(BYTE* row, const BYTE* source, const BYTE* __restrict blue,
                                  const BYTE* __restrict green, const BYTE* __restrict red, int width, bool invert)
{
    const uint32_t flip = invert ? 0x00FFFFFFu : 0;
    for (int x = 0; x < width; ++x) {
        uint32_t word;
        std::memcpy(&word, source + 4 * x, sizeof word);
        word = ((word & 0xFF000000u) | blue[x] | uint32_t(green[x]) << 8 | uint32_t(red[x]) << 16) ^ flip;
        std::memcpy(row + 4 * x, &word, sizeof word);
    }
}

} // namespace

// Halftone -----------------------------------------------------------------------------

CGraphHalftone::CGraphHalftone()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Create Half-tone image effect. To get real feeling of the final image you should zoom to 1:1";
    AddParameter(u"Dot Size", 2, 2, 100, kParamSlider, 1);
    AddParameter(u"Angle", 0, 0, 90, kParamSlider, 1);
    AddParameter(u"Monochromatic", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Invert", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Scale Dot size with Zoom", 0, 0, 1, kParamOnOff, 0);
}

namespace {

// A preview's dots below this many pixels across lose their shape and with
// it their tone: such a preview is shaded on an enlarged copy instead.
constexpr double kLeastPreviewDot = 4;
// The enlarged copy's pixels at most: a preview stays quick.
constexpr double kMostEnlargedPixels = 16e6;

} // namespace

int CGraphHalftone::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    const double size = ParamWithin(*this, kDotSize, 2, 100);
    const double zoom = IsParamOn(kScaleWithZoom) ? m_view.scale : 1;
    const int factor = zoom < 1 ? EnlargementFor(size, zoom, in->GetWidth(), in->GetHeight()) : 1;
    if (factor <= 1) {
        // Every byte of the output is written below, so it is sized, not copied.
        PrepareOutput(m_output, *in);
        Shade(*in, m_output, std::max(size * zoom, 0.5));
        return 1;
    }
    // The result's dots, in the result's pattern, drawn on a copy enlarged
    // towards the full size and reduced again: the preview shows the tone
    // and the grain Process gives, scaled, not dots of a preview pixel.
    CQuickBitmap large, shaded;
    EnlargeNearest(*in, large, factor);
    shaded.Create(large.GetWidth(), large.GetHeight());
    Shade(large, shaded, std::max(size * zoom * factor, 0.5));
    PrepareOutput(m_output, *in);
    ReduceBox(shaded, *in, m_output, factor);
    return 1;
}

int CGraphHalftone::EnlargementFor(double size, double zoom, int width, int height)
{
    const double dot = size * zoom;
    if (dot >= kLeastPreviewDot || !(zoom > 0))
        return 1;
    // Never past the full size, nor past the pixels a preview may take.
    const double wanted = std::min(std::ceil(kLeastPreviewDot / dot), std::ceil(1 / zoom));
    const double room = std::sqrt(kMostEnlargedPixels / std::max(1.0, double(width) * height));
    return static_cast<int>(std::max(1.0, std::min({wanted, std::floor(room), 16.0})));
}

// Each pixel of in becomes a factor × factor block of out.
void CGraphHalftone::EnlargeNearest(const CQuickBitmap& in, CQuickBitmap& out, int factor)
{
    const int w = in.GetWidth(), W = w * factor;
    out.Create(W, in.GetHeight() * factor);
    out.CopyExtraFrom(in);
    const uint32_t* from = reinterpret_cast<const uint32_t*>(in.GetBits());
    uint32_t* to = reinterpret_cast<uint32_t*>(out.GetBits());
    ForEachStoredRow(out.GetHeight(), static_cast<size_t>(W) * 4, [&](int y) {
        const uint32_t* source = from + static_cast<size_t>(y / factor) * w;
        uint32_t* row = to + static_cast<size_t>(y) * W;
        for (int x = 0; x < W; ++x)
            row[x] = source[x / factor];
    });
}

// out (of alpha's size) takes the mean colour of each factor × factor block
// of shaded and the alpha of alpha.
void CGraphHalftone::ReduceBox(const CQuickBitmap& shaded, const CQuickBitmap& alpha, CQuickBitmap& out, int factor)
{
    const int w = out.GetWidth(), W = shaded.GetWidth();
    const BYTE* from = shaded.GetBits();
    const BYTE* keep = alpha.GetBits();
    BYTE* to = out.GetBits();
    const int area = factor * factor;
    ForEachStoredRow(out.GetHeight(), static_cast<size_t>(W) * 4 * factor, [&](int y) {
        BYTE* row = to + static_cast<size_t>(y) * w * 4;
        const BYTE* kept = keep + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < factor; ++j) {
                const BYTE* p = from + (static_cast<size_t>(y * factor + j) * W + static_cast<size_t>(x) * factor) * 4;
                for (int i = 0; i < factor; ++i, p += 4)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c];
            }
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = static_cast<BYTE>((sum[c] + area / 2) / area);
            row[4 * x + 3] = kept[4 * x + 3];
        }
    });
}

void CGraphHalftone::Shade(const CQuickBitmap& in, CQuickBitmap& out, double dot)
{
    const float T = static_cast<float>(2 * dot * 1.414);
    const float U = T / 2;
    const double Rmax = U * 1.414;
    const int a = ItemWithin(*this, kAngle, 0, 90);
    const bool grey = IsParamOn(kMonochromatic);
    const bool invert = IsParamOn(kInvert);
    // Screens: byte of the pixel written (and read) and angle in degrees.
    struct Screen {
        int byte;
        float s, c;
    } screens[3];
    const int degrees[3] = {a + 108, a + 162, a + 90};
    const int bytes[3] = {2, 1, 0};
    const int count = grey ? 1 : 3;
    for (int n = 0; n < count; ++n) {
        const int k = grey ? 2 : n;
        const float theta = static_cast<float>(degrees[k] * kNodeAnglePi / 180);
        screens[n] = {bytes[k], sinf(theta), cosf(theta)};
    }

    const int W = out.GetWidth(), H = out.GetHeight();
    const BYTE* src = in.GetBits();
    // Dot radius by sample value: dark samples give large dots.
    double radius[256];
    for (int v = 0; v < 256; ++v)
        radius[v] = (1 - (v / 255.0) * (v / 255.0)) * Rmax;
    auto sample = [&](int byte, float X, float Y) {
        const int x = std::clamp(static_cast<int>(std::clamp(X, -1.0f, W + 1.0f)), 0, W - 1);
        const int y = std::clamp(static_cast<int>(std::clamp(Y, -1.0f, H + 1.0f)), 0, H - 1);
        const BYTE* p = src + (static_cast<size_t>(y) * W + x) * 4;
        return grey ? (p[0] + p[1] + p[2]) / 3 : p[byte];
    };
    // Each row is shaded screen by screen: the cell corner of every pixel,
    // the levels of the runs of pixels sharing a corner, then the levels
    // written into the screen's byte.
    static std::atomic<uint64_t> s_runs{0};
    const uint64_t run = ++s_runs;
    const int ahead = static_cast<int>(std::min(2.0 * T + 2, 1e6));
    BYTE* const bits = out.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 16, [&](int y) {
        BYTE* row = bits + static_cast<size_t>(y) * W * 4;
        // The dots of the cells a row meets first lie up to two periods below
        // it, in picture rows nothing has read for long: ask now for the row
        // those dots will read some rows from now.
        if (y + ahead < H) {
            const BYTE* future = src + static_cast<size_t>(y + ahead) * W * 4;
            for (size_t at = 0; at < static_cast<size_t>(W) * 4; at += 64)
                __builtin_prefetch(future + at);
        }
        const float fy = static_cast<float>(y);
        thread_local std::vector<float> starts;
        thread_local std::vector<BYTE> levels;
        // Per screen, the cells of this thread's last two rows.
        thread_local RowCells cells[3][2];
        starts.resize(static_cast<size_t>(W) * 2);
        levels.resize(static_cast<size_t>(W + 8) * count);
        float* const startP = starts.data();
        float* const startQ = startP + W;
        for (int n = 0; n < count; ++n) {
            const Screen& sc = screens[n];
            BYTE* const level = levels.data() + static_cast<size_t>(n) * (W + 8);
            VsRunVectorised([&]() VS_INLINE_LAMBDA { RowCellStarts(W, fy, sc.c, sc.s, U, T, startP, startQ); });
            auto dotsOf = [&](float baseP, float baseQ, Cell& cell) {
                for (int k = 0; k < 5; ++k) {
                    const float cp = baseP + U + T * kCells[k][0], cq = baseQ + U + T * kCells[k][1];
                    const float X = cp * sc.c - cq * sc.s, Y = cq * sc.c + cp * sc.s;
                    SetDot(cell, k, X, Y, radius[sample(sc.byte, X, Y)]);
                }
                ClearSpareLanes(cell);
            };
            const RowCells& above = cells[n][(y & 1) ^ 1];
            RowCells& here = cells[n][y & 1];
            here.run = run;
            if (vsvector::UseAvx2())
                avx2::ShadeRowOf(W, y, startP, startQ, dotsOf, above, here, level);
            else
                baseline::ShadeRowOf(W, y, startP, startQ, dotsOf, above, here, level);
        }
        // Bytes B, G and R from the levels of the screens that write them (all
        // three from the one screen in grey), the alpha kept, in one pass.
        const BYTE* of[3];
        for (int n = 0; n < 3; ++n)
            of[grey ? n : screens[n].byte] = levels.data() + (grey ? 0 : static_cast<size_t>(n) * (W + 8));
        const BYTE* source = src + (row - bits);
        VsRunVectorised([&]() VS_INLINE_LAMBDA { WriteLevels(row, source, of[0], of[1], of[2], W, invert); });
    });
}

void CGraphHalftone::ResetParams()
{
    SetParamValue(kDotSize, 36.875);
    SetParamValue(kMonochromatic, 0);
}

// Screen Mask ---------------------------------------------------------------------------

CGraphLinescreen::CGraphLinescreen()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Combine image with a Screen Mask which is normally a tiled texture for customized half-toning "
                    u"effect";
    AddParameter(u"Softness", 0.1, 0, 0.3, kParamSlider, 0);
    AddParameter(u"Monochromatic", 0, 0, 1, kParamOnOff, 0);
}

int CGraphLinescreen::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckInputs(a, b))
        return 0;
    m_output.CopyFrom(*a);
    const float h = static_cast<float>(ParamWithin(*this, kSoftness, 0, 0.3) * 255);
    const bool grey = IsParamOn(kMonochromatic);
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    // The screen keeps its own size and tiles; its size is read from it, never assumed.
    const int Wb = b->GetWidth(), Hb = b->GetHeight();
    const BYTE* screen = b->GetBits();
    BYTE* const bits = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 4, [&](int y) {
        BYTE* p = bits + static_cast<size_t>(y) * W * 4;
        const BYTE* screenRow = screen + static_cast<size_t>(y % Hb) * Wb * 4;
        for (int x = 0; x < W; ++x, p += 4) {
            const float m = screenRow[static_cast<size_t>(x % Wb) * 4];
            const int mean = (p[0] + p[1] + p[2]) / 3;
            for (int c = 0; c < 3; ++c) {
                const float v = static_cast<float>(grey ? mean : p[c]);
                const float k = SmoothStep(m, v - h, v + h);
                p[c] = static_cast<BYTE>(static_cast<int>((1 - k) * 255));
            }
        }
    });
    return 1;
}

} // namespace torvane
