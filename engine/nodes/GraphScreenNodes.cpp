#include "engine/nodes/GraphScreenNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/VectorClones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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
    if (!CopyInput(in))
        return 0;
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
    static const int kCells[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // The dots that can reach a pixel: those of its own cell and of the four
    // cells beside it (a diagonal cell's dot ends where the pixel's cell
    // begins). All pixels whose cell corner comes out as the same pair of
    // floats share those dots, so they are found once per run of such pixels.
    struct Dot {
        float X, Y;
        float reach2; // beyond this squared distance the dot surely misses
        double r;
    };
    BYTE* const bits = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 16, [&](int y) {
        BYTE* row = bits + static_cast<size_t>(y) * W * 4;
        const float fy = static_cast<float>(y);
        thread_local std::vector<float> starts;
        starts.resize(static_cast<size_t>(W) * 2);
        float* const startP = starts.data();
        float* const startQ = startP + W;
        for (int n = 0; n < count; ++n) {
            const Screen& sc = screens[n];
            VsRunVectorised([&]() VS_INLINE_LAMBDA { RowCellStarts(W, fy, sc.c, sc.s, U, T, startP, startQ); });
            Dot dots[5];
            float cornerP = std::numeric_limits<float>::quiet_NaN(), cornerQ = cornerP;
            for (int x = 0; x < W; ++x) {
                const float fx = static_cast<float>(x);
                const float baseP = startP[x], baseQ = startQ[x];
                if (baseP != cornerP || baseQ != cornerQ) {
                    cornerP = baseP;
                    cornerQ = baseQ;
                    for (int k = 0; k < 5; ++k) {
                        const float cp = baseP + U + T * kCells[k][0], cq = baseQ + U + T * kCells[k][1];
                        Dot& dot = dots[k];
                        dot.X = cp * sc.c - cq * sc.s;
                        dot.Y = cq * sc.c + cp * sc.s;
                        dot.r = radius[sample(sc.byte, dot.X, dot.Y)];
                        dot.reach2 = static_cast<float>(dot.r * dot.r * 1.0001 + 1e-4);
                    }
                }
                double N = 1;
                for (const Dot& dot : dots) {
                    const float dy = fy - dot.Y, dx = fx - dot.X;
                    const float d2 = dy * dy + dx * dx;
                    if (d2 > dot.reach2)
                        continue;
                    const double d = std::sqrt(d2);
                    if (dot.r < d)
                        continue; // the dot does not reach the pixel
                    if (dot.r >= d + 1) {
                        N = 0;
                        break;
                    }
                    const double t = dot.r - d;
                    N = std::min(N, 1 - t * t * (3 - 2 * t));
                }
                int o = static_cast<int>(N * 255);
                if (invert)
                    o = 255 - o;
                BYTE* px = row + static_cast<size_t>(x) * 4;
                if (grey)
                    px[0] = px[1] = px[2] = static_cast<BYTE>(o);
                else
                    px[sc.byte] = static_cast<BYTE>(o);
            }
        }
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
