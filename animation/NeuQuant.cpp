#include "animation/NeuQuant.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Sample steps are prime pixel counts, so that stepping through the picture
// visits pixels spread over the whole of it.
constexpr size_t kPrimes[4] = {499, 491, 487, 503};
constexpr size_t kMinPictureBytes = 4 * 503;
constexpr int kCycles = 100;      // the learning rate and radius shrink 100 times
constexpr int kNetBiasShift = 4;  // components are scaled by 16 while learning
constexpr int kIntBiasShift = 16;
constexpr int kGammaShift = 10;
constexpr int kBetaShift = 10;
constexpr int kBeta = (1 << kIntBiasShift) >> kBetaShift;                  // 64
constexpr int kBetaGamma = (1 << kIntBiasShift) << (kGammaShift - kBetaShift); // 65536
constexpr int kInitRadius = 32 << 6; // radius in 1/64 units
constexpr int kRadiusBiasShift = 6;
constexpr int kRadiusDec = 30;
constexpr int kInitAlpha = 1 << 10;
constexpr int kRadBias = 1 << 8;
constexpr int kAlphaRadBias = 1 << 18;

} // namespace

void CNeuQuant::SetRadPower(int alpha, int rad)
{
    for (int i = 0; i < rad; ++i)
        m_radPower[i] = alpha * (((rad * rad - i * i) * kRadBias) / (rad * rad));
}

int CNeuQuant::Contest(int b, int g, int r)
{
    int bestDist = 0x7FFFFFFF, bestBiasDist = 0x7FFFFFFF;
    int best = -1, bestBias = -1;
    for (int i = 0; i < kNetSize; ++i) {
        const int* n = m_network[i];
        const int dist = std::abs(n[0] - b) + std::abs(n[1] - g) + std::abs(n[2] - r);
        if (dist < bestDist) {
            bestDist = dist;
            best = i;
        }
        const int biasDist = dist - (m_bias[i] >> (kIntBiasShift - kNetBiasShift));
        if (biasDist < bestBiasDist) {
            bestBiasDist = biasDist;
            bestBias = i;
        }
        const int betaFreq = m_freq[i] >> kBetaShift;
        m_freq[i] -= betaFreq;
        m_bias[i] += betaFreq << kGammaShift;
    }
    m_freq[best] += kBeta;
    m_bias[best] -= kBetaGamma;
    return bestBias;
}

void CNeuQuant::MoveNeuron(int alpha, int i, int b, int g, int r)
{
    int* n = m_network[i];
    n[0] -= alpha * (n[0] - b) / kInitAlpha;
    n[1] -= alpha * (n[1] - g) / kInitAlpha;
    n[2] -= alpha * (n[2] - r) / kInitAlpha;
}

void CNeuQuant::MoveNeighbours(int rad, int i, int b, int g, int r)
{
    const int lo = std::max(i - rad, -1);
    const int hi = std::min(i + rad, kNetSize);
    int j = i + 1, k = i - 1, m = 1;
    while (j < hi || k > lo) {
        const int a = m_radPower[m++];
        if (j < hi) {
            int* n = m_network[j++];
            n[0] -= a * (n[0] - b) / kAlphaRadBias;
            n[1] -= a * (n[1] - g) / kAlphaRadBias;
            n[2] -= a * (n[2] - r) / kAlphaRadBias;
        }
        if (k > lo) {
            int* n = m_network[k--];
            n[0] -= a * (n[0] - b) / kAlphaRadBias;
            n[1] -= a * (n[1] - g) / kAlphaRadBias;
            n[2] -= a * (n[2] - r) / kAlphaRadBias;
        }
    }
}

void CNeuQuant::Learn(const BYTE* rgba, size_t byteCount, int samplingFactor)
{
    for (int i = 0; i < kNetSize; ++i) {
        const int start = (i << (kNetBiasShift + 8)) / kNetSize;
        m_network[i][0] = m_network[i][1] = m_network[i][2] = start;
        m_network[i][3] = 0;
        m_freq[i] = (1 << kIntBiasShift) / kNetSize;
        m_bias[i] = 0;
    }

    int sample = std::max(1, samplingFactor);
    if (byteCount < kMinPictureBytes) sample = 1;
    const int alphaDec = 30 + (sample - 1) / 3;
    const size_t samplePixels = byteCount / (4 * size_t(sample));
    const size_t delta = std::max<size_t>(1, samplePixels / kCycles);
    int alpha = kInitAlpha;
    int radius = kInitRadius;
    int rad = radius >> kRadiusBiasShift;
    if (rad <= 1) rad = 0;
    SetRadPower(alpha, rad);

    size_t step = 4 * kPrimes[3];
    if (byteCount < kMinPictureBytes)
        step = 4;
    else if (byteCount % kPrimes[0] != 0)
        step = 4 * kPrimes[0];
    else if (byteCount % kPrimes[1] != 0)
        step = 4 * kPrimes[1];
    else if (byteCount % kPrimes[2] != 0)
        step = 4 * kPrimes[2];

    size_t p = 0;
    for (size_t s = 0; s < samplePixels; ++s) {
        const int b = rgba[p + 2] << kNetBiasShift;
        const int g = rgba[p + 1] << kNetBiasShift;
        const int r = rgba[p] << kNetBiasShift;
        const int j = Contest(b, g, r);
        MoveNeuron(alpha, j, b, g, r);
        if (rad) MoveNeighbours(rad, j, b, g, r);
        p += step;
        if (p >= byteCount) p -= byteCount;
        if ((s + 1) % delta == 0) {
            alpha -= alpha / alphaDec;
            radius -= radius / kRadiusDec;
            rad = radius >> kRadiusBiasShift;
            if (rad <= 1) rad = 0;
            SetRadPower(alpha, rad);
        }
    }

    for (int i = 0; i < kNetSize; ++i) {
        m_network[i][0] >>= kNetBiasShift;
        m_network[i][1] >>= kNetBiasShift;
        m_network[i][2] >>= kNetBiasShift;
        m_network[i][3] = i;
    }
    BuildGreenIndex();
}

void CNeuQuant::BuildGreenIndex()
{
    int previous = 0, start = 0;
    for (int i = 0; i < kNetSize; ++i) {
        int smallest = i, smallValue = m_network[i][1];
        for (int j = i + 1; j < kNetSize; ++j) {
            if (m_network[j][1] < smallValue) {
                smallest = j;
                smallValue = m_network[j][1];
            }
        }
        if (smallest != i)
            for (int c = 0; c < 4; ++c) std::swap(m_network[i][c], m_network[smallest][c]);
        if (smallValue != previous) {
            m_netIndex[previous] = (start + i) >> 1;
            for (int g = previous + 1; g < smallValue; ++g) m_netIndex[g] = i;
            previous = smallValue;
            start = i;
        }
    }
    m_netIndex[previous] = (start + kNetSize - 1) >> 1;
    for (int g = previous + 1; g < 256; ++g) m_netIndex[g] = kNetSize - 1;
}

void CNeuQuant::GetPalette(BYTE palette[kPaletteBytes]) const
{
    for (int i = 0; i < kNetSize; ++i) {
        const int* n = m_network[i];
        BYTE* entry = palette + 3 * n[3];
        entry[0] = BYTE(n[2]);
        entry[1] = BYTE(n[1]);
        entry[2] = BYTE(n[0]);
    }
}

int CNeuQuant::Map(int red, int green, int blue) const
{
    int bestD = 1000, best = -1;
    int i = m_netIndex[green], j = i - 1;
    while (i < kNetSize || j >= 0) {
        if (i < kNetSize) {
            const int* n = m_network[i];
            int d = n[1] - green;
            if (d >= bestD) {
                i = kNetSize;
            } else {
                ++i;
                d = std::abs(d) + std::abs(n[0] - blue);
                if (d < bestD) {
                    d += std::abs(n[2] - red);
                    if (d < bestD) {
                        bestD = d;
                        best = n[3];
                    }
                }
            }
        }
        if (j >= 0) {
            const int* n = m_network[j];
            int d = green - n[1];
            if (d >= bestD) {
                j = -1;
            } else {
                --j;
                d = std::abs(d) + std::abs(n[0] - blue);
                if (d < bestD) {
                    d += std::abs(n[2] - red);
                    if (d < bestD) {
                        bestD = d;
                        best = n[3];
                    }
                }
            }
        }
    }
    return best;
}
