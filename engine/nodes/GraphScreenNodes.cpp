#include "engine/nodes/GraphScreenNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/VectorClones.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace torvane {

namespace {

// The screens' angles use this value of pi.
constexpr double kScreenPi = 3.14159265358;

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

VS_VECTOR_INLINE Float8 Lanes(const float (&values)[8])
{
    Float8 v;
    std::memcpy(&v, values, sizeof v);
    return v;
}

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

// Bit i set where lane i of the mask is.
VS_VECTOR_INLINE unsigned LaneBits(Int8 mask)
{
    const Byte32 bytes = reinterpret_cast<Byte32>(mask);
    const Byte8 lanes = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12, 16, 20, 24, 28);
    uint64_t v;
    std::memcpy(&v, &lanes, sizeof v);
    // Gathers the top bit of each byte into the top byte, lane 0 lowest.
    return static_cast<unsigned>(((v & 0x8080808080808080ull) * 0x0002040810204081ull) >> 56);
}

// Levels of the pixels x0 .. x0 + 7 of row fy under the cell's dots: eight
// squared distances a dot, the bounds settle most pixels at once (paper, or
// ink under a dot), and the rule decides the rest one by one. All five dots
// are weighed every time: a count that changed from run to run would cost
// more in mispredicted branches than the dots left out save.
VS_VECTOR_INLINE void ShadeEight(const Cell& cell, const float (&dy2)[8], int x0, BYTE* level)
{
    const Float8 fx = Float8{0, 1, 2, 3, 4, 5, 6, 7} + static_cast<float>(x0);
    Int8 near = {}, covered = {};
    for (int k = 0; k < 5; ++k) {
        const Float8 dx = fx - cell.X[k];
        const Float8 d2 = dy2[k] + dx * dx;
        near |= d2 <= cell.outside[k];
        covered |= d2 <= cell.inside[k];
    }
    const Byte32 paperBytes = reinterpret_cast<Byte32>(~near);  // 0 or 255 in each byte of a lane
    const Byte8 paper = __builtin_shufflevector(paperBytes, paperBytes, 0, 4, 8, 12, 16, 20, 24, 28);
    BYTE* out = level + x0;
    std::memcpy(out, &paper, sizeof paper);
    // Lanes near a dot but covered by none go by the rule.
    for (unsigned open = LaneBits(near & ~covered); open; open &= open - 1) {
        const int i = __builtin_ctz(open);
        out[i] = LevelByRule(cell, dy2, static_cast<float>(x0 + i));
    }
}

// Levels of the run of pixels x0 .. x1 - 1 of row fy, all in the cell. A
// pixel's squared distance from a dot grows with its float distance along
// the row, so the run's pixel nearest a dot's centre tells whether the dot
// reaches any of them, and its two ends whether the dot covers them all.
VS_VECTOR_INLINE void ShadeRun(const Cell& cell, float fy, int x0, int x1, BYTE* level)
{
    float dy2[8];
    for (int k = 0; k < 8; ++k) {
        const float dy = fy - cell.Y[k];
        dy2[k] = dy * dy;
    }
    const Float8 X = Lanes(cell.X), inside = Lanes(cell.inside), dy2v = Lanes(dy2);
    const float first = static_cast<float>(x0), last = static_cast<float>(x1 - 1);
    const Float8 dxFirst = first - X, dxLast = last - X;
    const Float8 nearest = X < first ? first : X > last ? last : X;
    const Float8 dxNearest = nearest - X;
    const bool covered = LaneBits((dy2v + dxFirst * dxFirst <= inside) & (dy2v + dxLast * dxLast <= inside));
    if (covered || !LaneBits(dy2v + dxNearest * dxNearest <= Lanes(cell.outside))) {
        // Eight at a time, as the runs are shaded.
        const uint64_t fill = covered ? 0 : ~uint64_t(0);
        for (int x = x0; x < x1; x += 8)
            std::memcpy(level + x, &fill, sizeof fill);
        return;
    }
    for (int x = x0; x < x1; x += 8)
        ShadeEight(cell, dy2, x, level);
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
};

// Levels of a whole row for one screen. All pixels whose cell corner comes
// out as the same pair of floats share their dots, so the dots are found
// once per run of such pixels; each run is shaded eight pixels at a time,
// the lanes past its end overwritten by the next run. `level` holds W + 8.
// The row's cells are all found before any run is shaded, so the picture
// reads of the new cells' dots overlap rather than each stalling a run.
template <class DotsOf>
VS_VECTOR_INLINE void ShadeRow(int width, int y, const float* startP, const float* startQ, DotsOf& dotsOf,
                               const RowCells& above, RowCells& cells, BYTE* level)
{
    const float fy = static_cast<float>(y);
    const bool aboveFits = above.run == cells.run && above.y == y - 1;
    const size_t aboveCount = aboveFits ? above.count : 0;
    size_t next = 0;  // where the search among the row above goes on
    size_t count = 0;
    cells.y = y;
    if (cells.cells.size() < static_cast<size_t>(width))
        cells.cells.resize(static_cast<size_t>(width));
    for (int x0 = 0; x0 < width;) {
        const float cornerP = startP[x0], cornerQ = startQ[x0];
        // The run ends at the first pixel of another corner.
        int x1 = x0 + 1;
        bool ended = false;
        for (; x1 + 8 <= width; x1 += 8) {
            Float8 p, q;
            std::memcpy(&p, startP + x1, sizeof p);
            std::memcpy(&q, startQ + x1, sizeof q);
            if (const unsigned other = LaneBits((p != cornerP) | (q != cornerQ))) {
                x1 += __builtin_ctz(other);
                ended = true;
                break;
            }
        }
        while (!ended && x1 < width && startP[x1] == cornerP && startQ[x1] == cornerQ)
            ++x1;
        Cell& cell = cells.cells[count++];
        // Mostly the cell after the one the last run found.
        size_t i = next, end = std::min(aboveCount, next + 4);
        if (!(i < end && above.cells[i].P == cornerP && above.cells[i].Q == cornerQ)) {
            i = next > 0 ? next - 1 : 0;
            while (i < end && (above.cells[i].P != cornerP || above.cells[i].Q != cornerQ))
                ++i;
        }
        if (i < end) {
            cell = above.cells[i];
            next = i + 1;
        } else {
            dotsOf(cornerP, cornerQ, cell);
            cell.P = cornerP;
            cell.Q = cornerQ;
        }
        cell.x0 = x0;
        cell.x1 = x1;
        x0 = x1;
    }
    cells.count = count;
    for (size_t n = 0; n < count; ++n)
        ShadeRun(cells.cells[n], fy, cells.cells[n].x0, cells.cells[n].x1, level);
}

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

int CGraphHalftone::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    // Every byte of the output is written below, so it is sized, not copied.
    PrepareOutput(m_output, *in);
    const double zoom = IsParamOn(kScaleWithZoom) ? m_view.scale : 1;
    const double dot = std::max(ParamWithin(*this, kDotSize, 2, 100) * zoom, 0.5);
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
        const float theta = static_cast<float>(degrees[k] * kScreenPi / 180);
        screens[n] = {bytes[k], sinf(theta), cosf(theta)};
    }

    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    const BYTE* src = in->GetBits();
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
    BYTE* const bits = m_output.GetBits();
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
            VsRunVectorised([&]() VS_INLINE_LAMBDA { ShadeRow(W, y, startP, startQ, dotsOf, above, here, level); });
        }
        // Bytes B, G and R from the levels of the screens that write them (all
        // three from the one screen in grey), the alpha kept, in one pass.
        const BYTE* of[3];
        for (int n = 0; n < 3; ++n)
            of[grey ? n : screens[n].byte] = levels.data() + (grey ? 0 : static_cast<size_t>(n) * (W + 8));
        const BYTE* source = src + (row - bits);
        VsRunVectorised([&]() VS_INLINE_LAMBDA { WriteLevels(row, source, of[0], of[1], of[2], W, invert); });
    });
    return 1;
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
