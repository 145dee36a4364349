#include "engine/nodes/GraphScreenNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"

#include <algorithm>
#include <cmath>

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
    auto sample = [&](int byte, float X, float Y) {
        const int x = std::clamp(static_cast<int>(std::clamp(X, -1.0f, W + 1.0f)), 0, W - 1);
        const int y = std::clamp(static_cast<int>(std::clamp(Y, -1.0f, H + 1.0f)), 0, H - 1);
        const BYTE* p = src + (static_cast<size_t>(y) * W + x) * 4;
        return grey ? (p[0] + p[1] + p[2]) / 3 : p[byte];
    };
    static const int cells[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    BYTE* const bits = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 64, [&](int y) {
        BYTE* row = bits + static_cast<size_t>(y) * W * 4;
        const float fy = static_cast<float>(y);
        for (int n = 0; n < count; ++n) {
            const Screen& sc = screens[n];
            for (int x = 0; x < W; ++x) {
                const float fx = static_cast<float>(x);
                const float p = fx * sc.c + fy * sc.s, q = fy * sc.c - fx * sc.s;
                float fp = (p - U) - static_cast<int>((p - U) / T) * T;
                if (fp < 0)
                    fp += T;
                float fq = (q - U) - static_cast<int>((q - U) / T) * T;
                if (fq < 0)
                    fq += T;
                double N = 1;
                for (const auto& cell : cells) {
                    const float cp = p - fp + U + T * cell[0], cq = q - fq + U + T * cell[1];
                    const float X = cp * sc.c - cq * sc.s, Y = cq * sc.c + cp * sc.s;
                    const double v = sample(sc.byte, X, Y) / 255.0;
                    const double r = (1 - v * v) * Rmax;
                    const double d = std::sqrt((fy - Y) * (fy - Y) + (fx - X) * (fx - X));
                    double k;
                    if (r < d)
                        k = 0;
                    else if (r >= d + 1)
                        k = 1;
                    else {
                        const double t = r - d;
                        k = t * t * (3 - 2 * t);
                    }
                    N = std::min(N, 1 - k);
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
