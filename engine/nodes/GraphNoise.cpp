/*
 * Generates noise pictures of the input's size for two nodes. The first keeps the kit's last
 * picture and makes a new one only when its settings or the size change, so repeated runs show the
 * same noise. The second works in two passes: worker bands fill a float buffer and note their
 * extremes, then each value is scaled by the overall range, shaped by a gain and a bias curve, and
 * written as grey. FractalNoiseValue and MarbleValue read m_variant, m_lacunarity and m_exponents,
 * so Process sets these before the bands start, and they must not change while the bands run.
 */
#include "engine/nodes/GraphNoise.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeBuffer.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/WorkerPool.h"
#include "platform/imaging/KitGenerators.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace torvane {

// Noise ---------------------------------------------------------------------------------

CGraphNoise::CGraphNoise()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Noise Generator";
    AddParameter(u"Gaussian|Negative Exponential|Rayleigh|Uniform|Perlin", 0, 0, 4, kParamSelector, 0);
    AddParameter(u"Size", 20, 1, 100, kParamSlider, 0);
    AddParameter(u"Base Color", 16777215, 0, 16777215, kParamColor, 9868167);
}

int CGraphNoise::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    // Kit kinds 2 to 5, and 0 for Perlin.
    int type = ItemWithin(*this, kType, 0, 4) + 2;
    if (type == 6)
        type = IS6_NOISE_PERLIN;
    const int size = ItemWithin(*this, kSize, 0, 100);
    const int colour = static_cast<int>(ColourParam(*this, kBaseColour));
    // A picture without bits also counts as out of date, which forces the first run to generate
    // whatever the stored settings happen to be.
    if (type != m_noiseType || size != m_noiseSize || colour != m_noiseColour || !m_noise.GetBits() ||
        m_noise.GetWidth() != W || m_noise.GetHeight() != H) {
        m_noise.Create(W, H);
        if (m_noise.GetBits()) {
            // The kit call works in place, so the buffer gets a known black start.
            std::memset(m_noise.GetBits(), 0, static_cast<size_t>(W) * H * 3);
            _is6_AddColoredNoise(m_noise.GetBits(), W, H, W * 3, colour, size, type);
        }
        // The settings are stored even when Create gave no bits; the GetBits test above still
        // makes the next run try again.
        m_noiseType = type;
        m_noiseSize = size;
        m_noiseColour = colour;
    }
    if (m_noise.GetBits())
        m_output.FromRGB24(m_noise.GetBits(), W, H);
    return 1;
}

void CGraphNoise::ResetParams()
{
    SetParamValue(kType, 0);
    SetParamValue(kSize, 20);
    SetParamValue(kBaseColour, 16777215);
}

// Noise (Fractal) -------------------------------------------------------------------------

CGraphFractalNoise::CGraphFractalNoise()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Generates various fractal noises";
    AddParameter(u"Perlin|Absolute Perlin|Perlin+Perlin|Marble", 1, 0, 3, kParamSelector, 0);
    AddParameter(u"Scale", 100, 1, 200, kParamSlider, 0);
    AddParameter(u"Brightness", 100, 1, 200, kParamSlider, 0);
    AddParameter(u"Contrast", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Gray", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Sharpness", 100, 0, 200, kParamSlider, 0);
    AddParameter(u"Fractal Variant", 200, 0, 400, kParamSlider, 0);
    AddParameter(u"Reset", 0, 0, 1, kParamButton, 0);
    // Built once here; the value functions are const and only read the tables, so the bands can
    // share them.
    InitPerlinTables(m_tables);
}

float CGraphFractalNoise::FractalNoiseValue(float X, float Y) const
{
    float x = X + 371, y = Y + 529;
    float sum = 0;
    for (int i = 0; i < kOctaves; ++i) {
        double n;
        // The absolute variant turns zero crossings of the noise into ridges of height 1. The
        // warped variant moves the sample point by ten times two further noise values before
        // reading. Marble does not come this way, as Process sends it to MarbleValue.
        if (m_variant == kAbsolutePerlin)
            n = 1 - std::fabs(PerlinNoise2(m_tables, x, y));
        else if (m_variant == kPerlinPerlin)
            n = PerlinNoise2(m_tables, x + 10 * PerlinNoise2(m_tables, x + 0.5, y),
                             y + 10 * PerlinNoise2(m_tables, x, y + 0.5));
        else
            n = PerlinNoise2(m_tables, x, y);
        sum = static_cast<float>(sum + n * m_exponents[i]);
        x *= m_lacunarity;
        y *= m_lacunarity;
    }
    return sum;
}

// Turbulence bends the phase of a striped sine pattern, and a finer ripple q mixes two tones A and
// B. The fabs around the sines keeps a0 at 0 or above, because powf with a fractional exponent
// gives NaN for a negative base.
float CGraphFractalNoise::MarbleValue(float X, float Y) const
{
    const float t = static_cast<float>(PerlinTurbulence2(m_tables, X, Y, 1));
    const float m = t * m_lacunarity;
    const float phase = 8 * m + 7 * X + 3 * Y;
    const float a0 = static_cast<float>(std::fabs(std::sin(std::sin(static_cast<double>(phase)))));
    const float q = std::fabs(sinf(40 * m));
    const float M = 0.5f * powf(a0, 0.3f);
    const float P = powf((a0 + 1) * 0.5f, 0.6f);
    const float A = P * (0.6f * q + 0.3f);
    const float B = P * (0.2f * q + 0.8f);
    return std::max(A, B) * (0.15f * q + 0.85f) * M + 2 * M * (0.5f * A + 0.35f * B) +
           2 * M * (0.25f * A + 0.35f * B);
}

// Steepens or flattens t around 0.5. With c = 0.5, k is 0 and t comes back unchanged; with c =
// 0.25, t = 0.25 gives k = 1 and 0.125, while t = 0.75 gives k = -1 and 0.875. c must not be 0,
// and the tests on k avoid dividing by zero.
float CGraphFractalNoise::GainCurve(float t, float c)
{
    const float k = (1 - 2 * t) * (1 / c - 2);
    if (t < 0.5f) {
        if (k == -1)
            return 1;
        const float r = t / (k + 1);
        return r >= 1 ? 0 : r;
    }
    if (k == 1)
        return 0;
    return (k - t) / (k - 1);
}

int CGraphFractalNoise::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    m_variant = ItemWithin(*this, kVariant, 0, 3);
    // At least 1.5 pixels per noise unit, however far the view is zoomed out, which also bounds
    // the inverse used below.
    const float S = static_cast<float>(std::max(ParamWithin(*this, kScale, 1, 200) * m_view.scale, 1.5));
    const double brightness = ParamWithin(*this, kBrightness, 1, 200) * 0.01;
    const double gray = ParamWithin(*this, kGray, 0, 100) * 0.01;
    const float sharpness = static_cast<float>(2 - ParamWithin(*this, kSharpness, 0, 200) * 0.01);
    // The floor keeps f above 0 in the weight loop, where a negative power of 0 would be infinite.
    m_lacunarity = std::max(static_cast<float>(ParamWithin(*this, kFractalVariant, 0, 400) * 0.01), 0.25f);
    // Contrast 100 would give 0, which GainCurve divides by; the slider's 50 gives 0.5, the curve
    // that changes nothing.
    const float contrast = std::max(static_cast<float>(1 - ParamWithin(*this, kContrast, 0, 100) * 0.01), 0.01f);

    float f = 1;
    // Weight of octave i is lacunarity^(-i * sharpness). Fractal Variant 200 and Sharpness 100
    // give lacunarity 2 and exponent 1, so the weights run 1, 0.5, 0.25, 0.125.
    for (float& e : m_exponents) {
        e = powf(f, -sharpness);
        f *= m_lacunarity;
    }

    NodeBuffer<float> values(static_cast<size_t>(W) * H);
    const size_t rowsPerBand = CWorkerPool::RowsPerBand(static_cast<size_t>(W) * 64);
    const size_t bands = (static_cast<size_t>(H) + rowsPerBand - 1) / rowsPerBand;
    std::vector<float> bandLow(bands, 0), bandHigh(bands, 0);
    const float inverse = 1 / S;
    CWorkerPool::Shared().ForBands(H, rowsPerBand, [&](size_t first, size_t last) {
        // Starting from 0 means the range includes 0 even if all values lie on one side of it.
        float lo = 0, hi = 0;
        for (size_t y = first; y < last; ++y) {
            float* row = values.Data() + y * W;
            const float Y = static_cast<float>(y) * inverse;
            for (int x = 0; x < W; ++x) {
                const float X = static_cast<float>(x) * inverse;
                const float v = m_variant == kMarble ? MarbleValue(X, Y) : FractalNoiseValue(X, Y);
                row[x] = v;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        // Each band writes its own slot, so no lock is needed; the index relies on bands starting
        // at multiples of rowsPerBand.
        bandLow[first / rowsPerBand] = lo;
        bandHigh[first / rowsPerBand] = hi;
    });
    float lo = *std::min_element(bandLow.begin(), bandLow.end());
    float hi = *std::max_element(bandHigh.begin(), bandHigh.end());
    // A range of zero width would make the scale below a division by zero.
    if (hi == lo)
        hi = lo + 0.1f;

    const float scale = 1 / (hi - lo);
    // Gray 50 gives factor 0 and leaves q alone; Gray 0 gives infinity, since the division is in
    // double.
    const double biasFactor = 1 / gray - 2;
    BYTE* const bits = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 4, [&](int y) {
        BYTE* row = bits + static_cast<size_t>(y) * W * 4;
        const float* v = values.Data() + static_cast<size_t>(y) * W;
        for (int x = 0; x < W; ++x, row += 4) {
            double q = GainCurve((v[x] - lo) * scale, contrast);
            const double d = (1 - q) * biasFactor + 1;
            // Gray 0 makes d infinite and q 0, except at q = 1, where 0 times infinity is NaN and
            // q stays 1. Gray 100 makes d equal q, so all but q = 0 turn to 1. The test covers
            // both exceptions.
            if (d != 0 && !std::isnan(d))
                q /= d;
            // The fourth byte is not written and keeps what CopyInput put there.
            row[0] = row[1] = row[2] = ByteOf(q * brightness * 255);
        }
    });
    return 1;
}

int CGraphFractalNoise::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    const int drawn = DrawUnderName(*this, u"Noise", dc, offsetX, offsetY, currentId, zoom);
    m_name = u"Fractal Noise";
    return drawn;
}

void CGraphFractalNoise::ResetParams()
{
    // In the order of Param, as the loop index is the parameter index; the Reset button has no
    // entry.
    const double values[] = {0, 100, 100, 50, 50, 100, 200};
    for (int i = 0; i < 7; ++i)
        SetParamValue(i, values[i]);
}

int CGraphFractalNoise::OnButton(int index, int)
{
    if (index == kReset)
        ResetParams();
    return 1;
}

} // namespace torvane
