#pragma once
// Local contrast enhancement: per pixel a lower and an upper envelope of the
// brightness (local minimum and maximum, smoothed recursively and optionally
// held back at edges) and each colour value stretched from the span between
// them to 0..1, optionally with an adaptive gamma that pulls the local mean
// towards 0.5 within limits.
//
// Intermediate images stay cached between runs; each setter marks dirty only
// what its value feeds, so a change of the recovery values alone rebuilds only
// the smoothed luminance. A failed allocation throws CMemoryException before
// the working image is touched.

#include "engine/imaging/PlanarBitmap.h"
#include "platform/framework/Types.h"

namespace torvane {

class CLocalContrast {
public:
    // How often each cached intermediate was built (for diagnostics and tests).
    struct Rebuilds {
        int envelopes = 0;
        int smoothedLuminance = 0;
        int edgeWeight = 0;
    };

    CLocalContrast() = default;
    virtual ~CLocalContrast() = default;
    CLocalContrast(const CLocalContrast&) = delete;
    CLocalContrast& operator=(const CLocalContrast&) = delete;

    // From and back into a bottom-up BGRA buffer; alpha is never written.
    void SetImage(const BYTE* pixels, int width, int height);
    void GetImage(BYTE* pixels, int width, int height) const;
    void Process();
    void FreeWork();

    // 0 luminance envelopes, 1 channel envelopes, 2 vertical gradient, 3 show the edge weight.
    void SetMode(int mode);
    void SetPreSmooth(float size);
    void SetRadius(float radius);
    void SetStrength(float strength);
    void SetHaloReduction(float halo);
    void SetRecovery(float shadows, float highlights);

    float GetShadowRecovery() const { return m_shadowRecovery; }
    float GetHighlightRecovery() const { return m_highlightRecovery; }
    const Rebuilds& GetRebuilds() const { return m_rebuilds; }
    const CPlanarBitmap& GetWorkingImage() const { return m_working; }

    // Raise (max) or lower (min) each value towards its recursively smoothed
    // neighbours; with an edge weight of the same size the spread stops at edges.
    static void MaxEnvelope(CPlanarBitmap& image, float size, const CPlanarBitmap* edgeWeight);
    static void MinEnvelope(CPlanarBitmap& image, float size, const CPlanarBitmap* edgeWeight);
    // Symmetric exponential blur of a one-channel image: rows, then columns.
    static void ExponentialBlur(CPlanarBitmap& image, float size);
    // 0.001..1, small where the luminance has edges.
    static void BuildEdgeWeight(const CPlanarBitmap& luminance, float halo, CPlanarBitmap& weight);

private:
    void EnsureLuminance();
    void ChannelExtreme(bool largest, CPlanarBitmap& into);
    void BuildEnvelopes();
    void BuildGradientEnvelopes();
    void EnforceMinimumSpan();
    void Stretch();
    void StretchWithGamma();
    bool EnvelopesFit() const;

    CPlanarBitmap m_luminance;
    CPlanarBitmap m_channelMin;
    CPlanarBitmap m_channelMax;
    CPlanarBitmap m_lower;
    CPlanarBitmap m_upper;
    CPlanarBitmap m_smoothedLuminance;
    CPlanarBitmap m_edgeWeight;
    bool m_envelopesDirty = true;
    bool m_smoothedLuminanceDirty = true;
    bool m_edgeWeightDirty = true;
    double m_ln05 = -0.69314718055994530942;
    CPlanarBitmap m_working;
    int m_mode = 1;
    float m_preSmooth = 20.0f;
    float m_radius = 10.0f;
    float m_strength = 0.6f;
    float m_halo = 0.0f;
    float m_shadowRecovery = 0.0f;
    float m_highlightRecovery = 0.0f;
    Rebuilds m_rebuilds;
};

} // namespace torvane
