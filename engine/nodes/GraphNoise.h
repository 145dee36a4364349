#pragma once
// Noise generators with no input (the evaluation feeds them the main image,
// of which they take only the size): Noise, the imaging kit's coloured noise
// kept between runs, and Noise (Fractal), sums of Perlin noise over four
// octaves with a ridged, a domain-warped and a marble variant.

#include "engine/imaging/QuickBitmap24.h"
#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/PerlinTables.h"

namespace torvane {

class CGraphNoise : public CGraphViewNode {
public:
    static constexpr int kTypeId = 53;
    enum Param { kType = 0, kSize = 1, kBaseColour = 2 };
    CGraphNoise();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;

private:
    // The noise picture (R, G, B, top row first) and what it was made with.
    CQuickBitmap24 m_noise;
    int m_noiseType = 0;
    int m_noiseSize = 0;
    int m_noiseColour = 0;
};

class CGraphFractalNoise : public CGraphViewNode {
public:
    static constexpr int kTypeId = 82;
    enum Param { kVariant = 0, kScale = 1, kBrightness = 2, kContrast = 3, kGray = 4, kSharpness = 5,
                 kFractalVariant = 6, kReset = 7 };
    enum Variant { kPerlin = 0, kAbsolutePerlin = 1, kPerlinPerlin = 2, kMarble = 3 };
    CGraphFractalNoise();
    int Process(const CQuickBitmap* in) override;
    // The display name becomes "Fractal Noise" after its first drawing.
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;

    // The value functions of a run, on its variant, lacunarity and exponents.
    float FractalNoiseValue(float x, float y) const;
    float MarbleValue(float x, float y) const;
    // Schlick's gain with parameter c, in single precision.
    static float GainCurve(float t, float c);
    const PerlinTables& GetTables() const { return m_tables; }

private:
    static constexpr int kOctaves = 4;
    PerlinTables m_tables;
    float m_exponents[kOctaves + 1] = {};
    int m_variant = 0;
    float m_lacunarity = 1;
};

} // namespace torvane
