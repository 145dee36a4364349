/*
 * Raises local contrast by stretching pixel values between a lower and an upper envelope computed
 * from their surroundings. SetImage loads the working copy, the setters flag derived images as out
 * of date, Process rebuilds what it needs and changes the working copy in place, and GetImage
 * reads it back. Because Process overwrites its input, a fresh run on the same picture needs
 * SetImage first. A new use of a setting must also raise the flags of the images built from it.
 */
#include "engine/imaging/LocalContrast.h"

#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace torvane {

namespace {

// Spans at or below this are flat: the values stay as they are.
constexpr float kFlatSpan = 0.000001f;
// Recovery of 0.5 or more would take the logarithm of a number at or below 0.
constexpr float kMaxRecovery = 0.49f;

// The passes run on one thread over a whole picture: a stop of the run is
// looked for every so many values.
inline void StopPoint(size_t i)
{
    // True at 0, 65536, 131072 and so on, so even a short pass looks once.
    if ((i & 0xFFFF) == 0)
        CWorkerPool::ThrowIfStopping();
}

} // namespace

void CLocalContrast::SetImage(const BYTE* pixels, int width, int height)
{
    m_working.FromBGRA(pixels, width, height);
    // The luminance has no flag of its own: EnsureLuminance goes by whether it has data, so
    // freeing it is what makes it follow the new picture.
    FreeWork();
    m_envelopesDirty = m_smoothedLuminanceDirty = m_edgeWeightDirty = true;
}

void CLocalContrast::GetImage(BYTE* pixels, int width, int height) const
{
    m_working.ToBGRA(pixels, width, height);
}

void CLocalContrast::FreeWork()
{
    for (CPlanarBitmap* image : {&m_luminance, &m_channelMin, &m_channelMax, &m_lower, &m_upper, &m_smoothedLuminance,
                                 &m_edgeWeight})
        image->Free();
}

void CLocalContrast::SetMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_envelopesDirty = true;
}

void CLocalContrast::SetPreSmooth(float size)
{
    if (size == m_preSmooth)
        return;
    m_preSmooth = size;
    m_envelopesDirty = true;
}

void CLocalContrast::SetRadius(float radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    // The radius sets both the envelope size and the blur of the smoothed luminance, so both go
    // out of date.
    m_envelopesDirty = m_smoothedLuminanceDirty = true;
}

void CLocalContrast::SetStrength(float strength)
{
    if (strength == m_strength)
        return;
    m_strength = strength;
    m_envelopesDirty = true;
}

void CLocalContrast::SetHaloReduction(float halo)
{
    if (halo == m_halo)
        return;
    m_halo = halo;
    m_envelopesDirty = m_edgeWeightDirty = true;
    // Mode 3 shows the weight if it has data, so without this release a halo of 0 would still show
    // the old one.
    if (halo == 0.0f)
        m_edgeWeight.Free();
}

void CLocalContrast::SetRecovery(float shadows, float highlights)
{
    if (shadows == m_shadowRecovery && highlights == m_highlightRecovery)
        return;
    m_shadowRecovery = shadows;
    m_highlightRecovery = highlights;
    m_smoothedLuminanceDirty = true;
}

void CLocalContrast::EnsureLuminance()
{
    if (m_luminance.GetData())
        return;
    if (m_working.GetChannels() == 1)
        m_luminance.CopyFrom(&m_working);
    else
        m_luminance.FromLuminance(m_working);
}

void CLocalContrast::ChannelExtreme(bool largest, CPlanarBitmap& into)
{
    if (m_working.GetChannels() == 1) {
        into.CopyFrom(&m_working);
    } else {
        // Starts from channel 0 and folds in the other two: for 0.2, 0.5 and 0.3 the smallest is
        // 0.2 and the largest 0.5. The blur comes after that.
        into.ExtractChannel(m_working, 0);
        for (int channel = 1; channel < 3; ++channel) {
            if (largest)
                into.MaxChannelInto(m_working, channel);
            else
                into.MinChannelInto(m_working, channel);
        }
    }
    ExponentialBlur(into, m_preSmooth);
}

bool CLocalContrast::EnvelopesFit() const
{
    for (const CPlanarBitmap* image : {&m_lower, &m_upper})
        if (!image->GetData() || image->GetWidth() != m_working.GetWidth() ||
            image->GetHeight() != m_working.GetHeight() || image->GetChannels() != 1)
            return false;
    return true;
}

void CLocalContrast::BuildEnvelopes()
{
    const CPlanarBitmap* weight = m_halo > 0.0f && m_edgeWeight.GetData() ? &m_edgeWeight : nullptr;
    const float size = m_radius * 0.5f;
    switch (m_mode) {
    case 0:
        EnsureLuminance();
        m_lower.CopyFrom(&m_luminance);
        m_upper.CopyFrom(&m_luminance);
        MinEnvelope(m_lower, size, weight);
        MaxEnvelope(m_upper, size, weight);
        break;
    case 2:
        BuildGradientEnvelopes();
        break;
    default:
        // The pre-smoothed channel extremes are made straight in the envelope
        // images: the same as making, copying and freeing them, without the copy.
        ChannelExtreme(false, m_lower);
        m_channelMin.Free();
        MinEnvelope(m_lower, size, weight);
        ChannelExtreme(true, m_upper);
        m_channelMax.Free();
        MaxEnvelope(m_upper, size, weight);
        break;
    }
    if (m_strength < 1.0f)
        EnforceMinimumSpan();
    // Cleared after the last step: a build broken off by an exception leaves it set, and the next
    // Process starts the envelopes anew.
    m_envelopesDirty = false;
    ++m_rebuilds.envelopes;
}

// A top-to-bottom ramp from the darkest (brightest) value of the top band to
// that of the bottom band.
void CLocalContrast::BuildGradientEnvelopes()
{
    const int width = m_working.GetWidth();
    const int height = m_working.GetHeight();
    const int band = static_cast<int>(std::max(1L, std::min<long>(std::lround(m_radius), height)));
    const RECT top{0, 0, width, band};
    const RECT bottom{0, height - band, width, height};
    // One row has no height to spread over: its ramp stays at the top value.
    const float rows = static_cast<float>(std::max(height - 1, 1));

    auto ramp = [&](CPlanarBitmap& channel, bool largest, CPlanarBitmap& into) {
        ChannelExtreme(largest, channel);
        const float a = largest ? channel.MaxInRect(top) : channel.MinInRect(top);
        const float b = largest ? channel.MaxInRect(bottom) : channel.MinInRect(bottom);
        into.Create(width, height, 1);
        float* out = into.GetData();
        for (int y = 0; y < height; ++y) {
            // With 101 rows, a = 0.1 and b = 0.3, row 50 gets 0.1 + 0.2 × 50 / 100 = 0.2.
            const float value = a + (b - a) * static_cast<float>(y) / rows;
            std::fill_n(out + static_cast<size_t>(y) * width, width, value);
        }
        channel.Free();
    };
    ramp(m_channelMin, false, m_lower);
    ramp(m_channelMax, true, m_upper);
}

// Spans below 1 - strength are widened to exactly that, keeping their
// relative position within 0..1.
void CLocalContrast::EnforceMinimumSpan()
{
    const float m = 1.0f - m_strength;
    float* lower = m_lower.GetData();
    float* upper = m_upper.GetData();
    for (size_t i = 0, n = static_cast<size_t>(m_lower.GetCount()); i < n; ++i) {
        StopPoint(i);
        const float d = upper[i] - lower[i];
        if (d < m && d < 1.0f) {
            // With strength 0.5, m is 0.5. A span from 0.4 to 0.6 has d = 0.2, so lower becomes
            // 0.4 × 0.5 / 0.8 = 0.25 and upper 0.75.
            lower[i] = lower[i] * (1.0f - m) / (1.0f - d);
            upper[i] = lower[i] + m;
        }
    }
}

void CLocalContrast::Process()
{
    if (!m_working.GetData())
        return;
    // The weight has to be ready before BuildEnvelopes, which reads it; with a halo of 0 this step
    // is skipped.
    if (m_halo > 0.0f && (!m_edgeWeight.GetData() || m_edgeWeightDirty)) {
        EnsureLuminance();
        BuildEdgeWeight(m_luminance, m_halo, m_edgeWeight);
        m_edgeWeightDirty = false;
        ++m_rebuilds.edgeWeight;
    }
    // Mode 3 puts the weight itself in place of the picture, or 0 where there is none, and needs
    // no envelopes.
    if (m_mode == 3) {
        if (m_edgeWeight.GetData())
            m_working.CopyFrom(&m_edgeWeight);
        else
            m_working.Fill(0.0f);
        return;
    }
    if (m_envelopesDirty || !EnvelopesFit())
        BuildEnvelopes();
    // The stretches index the envelopes without further checks, so a build that left them unfit
    // must end the run here.
    if (!EnvelopesFit())
        return;
    if (m_shadowRecovery <= 0.0f && m_highlightRecovery <= 0.0f)
        Stretch();
    else
        StretchWithGamma();
}

void CLocalContrast::Stretch()
{
    const int channels = m_working.GetChannels();
    float* v = m_working.GetData();
    const float* lower = m_lower.GetData();
    const float* upper = m_upper.GetData();
    for (size_t i = 0, n = static_cast<size_t>(m_lower.GetCount()); i < n; ++i, v += channels) {
        StopPoint(i);
        const float span = upper[i] - lower[i];
        if (!(span > kFlatSpan))
            continue;
        // With lower 0.2 and upper 0.7 a value of 0.35 becomes 0.15 / 0.5 = 0.3. Values outside
        // the envelopes land outside 0..1 and are not limited here.
        for (int c = 0; c < channels; ++c)
            v[c] = (v[c] - lower[i]) / span;
    }
}

void CLocalContrast::StretchWithGamma()
{
    // Has to come before the loop below, which overwrites the working values the luminance is made
    // from.
    EnsureLuminance();
    if (!m_smoothedLuminance.GetData() || m_smoothedLuminanceDirty) {
        m_smoothedLuminance.CopyFrom(&m_luminance);
        ExponentialBlur(m_smoothedLuminance, m_radius);
        m_smoothedLuminanceDirty = false;
        ++m_rebuilds.smoothedLuminance;
    }
    // At exactly 0.5 the logarithm below would be that of 1, which is 0, and it serves as a
    // divisor.
    if (m_highlightRecovery >= 0.5f)
        m_highlightRecovery = kMaxRecovery;
    if (m_shadowRecovery >= 0.5f)
        m_shadowRecovery = kMaxRecovery;
    // These are the limits of the exponent, with m_ln05 as the logarithm of 0.5. Recovery 0 gives
    // 1; shadow recovery 0.25 gives ln 0.5 / ln 0.25 = 0.5, and highlight recovery 0.25 gives ln
    // 0.5 / ln 0.75, about 2.41.
    const float lo = static_cast<float>(m_ln05 / std::log(0.5 - m_shadowRecovery));
    const float hi = static_cast<float>(m_ln05 / std::log(0.5 + m_highlightRecovery));
    const float ln05 = static_cast<float>(m_ln05);

    const int channels = m_working.GetChannels();
    float* v = m_working.GetData();
    const float* lower = m_lower.GetData();
    const float* upper = m_upper.GetData();
    const float* smooth = m_smoothedLuminance.GetData();
    for (size_t i = 0, n = static_cast<size_t>(m_lower.GetCount()); i < n; ++i, v += channels) {
        StopPoint(i);
        const float span = upper[i] - lower[i];
        float base = smooth[i];
        if (span > kFlatSpan) {
            base = (smooth[i] - lower[i]) / span;
            for (int c = 0; c < channels; ++c)
                v[c] = (v[c] - lower[i]) / span;
        }
        // The logarithm of 0 is not finite and that of 1 is 0, a divisor in the next step, so such
        // pixels keep their stretched values.
        if (!(base > 0.0f && base < 1.0f))
            continue;
        // The power that takes the normalised surrounding to 0.5.
        float exponent = ln05 / std::log(base);
        // A base of 0.1 asks for ln 0.5 / ln 0.1, about 0.30. With lo at 0.5 the exponent is
        // raised to 0.5, and a value of 0.1 becomes about 0.32.
        if (exponent <= lo)
            exponent = lo;
        else if (exponent >= hi)
            exponent = hi;
        for (int c = 0; c < channels; ++c)
            if (v[c] > 0.0f)
                v[c] = std::exp(std::log(v[c]) * exponent);
    }
}

} // namespace torvane
