/*
 * Learns a colour palette from RGBA pixels with a self-organising row of neurons and then maps
 * colours to its entries. Learn has to run first: it seeds the neurons as a grey ramp, pulls them
 * towards sampled pixels, scales them back to bytes and has BuildGreenIndex sort them by green.
 * Sorting moves neurons, so m_position carries each one's number from before the sort; GetPalette
 * and Map both use it, which keeps Map's answers valid as palette indices.
 */
#include "animation/NeuQuant.h"

#include "platform/framework/VectorClones.h"

#include <algorithm>
#include <climits>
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
constexpr int kBeta = (1 << kIntBiasShift) >> kBetaShift;                     // 64
constexpr int kBetaGamma = (1 << kIntBiasShift) << (kGammaShift - kBetaShift); // 65536
constexpr int kInitRadius = 32 << 6; // radius in 1/64 units
constexpr int kRadiusBiasShift = 6;
constexpr int kRadiusDec = 30;
constexpr int kInitAlpha = 1 << 10;
constexpr int kRadBias = 1 << 8;
constexpr int kAlphaRadBias = 1 << 18;

} // namespace

// One step of the competition over all neurons: the nearest neuron and the
// nearest by biased distance, each the first of equals, packed with its
// number (distance × 256 + number) so that one minimum finds both; the
// frequencies and biases move on meanwhile. The packed keys fit 32 bits: a
// distance is at most 3 × 4080 and a bias's share at most 2^19.
VS_VECTOR_CLONES
void NeuQuantContestKeys(const int* blue, const int* green, const int* red, int* bias, int* freq, int b, int g,
                         int r, int* bestKey, int* bestBiasKey)
{
    int best = INT_MAX, bestBias = INT_MAX;
    for (int i = 0; i < CNeuQuant::kNetSize; ++i) {
        const int dist = std::abs(blue[i] - b) + std::abs(green[i] - g) + std::abs(red[i] - r);
        const int key = dist * 256 + i;
        // The shift brings the bias to the scale of the distances: the 65536 taken at a win counts
        // as 16, one colour level. The low byte names the neuron even when the difference is
        // negative: -2 * 256 + 3 is -509, and -509 & 0xFF is 3. Neuron numbers must therefore stay
        // below 256.
        const int biasKey = (dist - (bias[i] >> (kIntBiasShift - kNetBiasShift))) * 256 + i;
        best = std::min(best, key);
        bestBias = std::min(bestBias, biasKey);
        // The shift truncates: below 1024 a neuron's frequency and bias stay as they are, while
        // from 1024 to 2047 each contest takes 1 from the frequency and adds 1024 to the bias.
        const int betaFreq = freq[i] >> kBetaShift;
        freq[i] -= betaFreq;
        bias[i] += betaFreq << kGammaShift;
    }
    *bestKey = best;
    *bestBiasKey = bestBias;
}

// Moves neurons first .. first + count - 1 towards the colour, neuron
// first + k by weight[k] / divisor (truncated toward zero); with reversed,
// neuron first + k by weight[count - 1 - k].
VS_VECTOR_CLONES
void NeuQuantMoveTowards(int* blue, int* green, int* red, int first, int count, const int* weight, bool reversed,
                         int b, int g, int r, int divisor)
{
    // A starting radius of 32 gives at most 31 neighbours on a side, so 32 entries suffice; a
    // larger kInitRadius needs a larger array.
    int reversedWeight[32];
    if (reversed) {
        for (int k = 0; k < count; ++k) reversedWeight[k] = weight[count - 1 - k];
        weight = reversedWeight;
    }
    for (int k = 0; k < count; ++k) {
        const int a = weight[k];
        const int n = first + k;
        blue[n] -= a * (blue[n] - b) / divisor;
        green[n] -= a * (green[n] - g) / divisor;
        red[n] -= a * (red[n] - r) / divisor;
    }
}

void CNeuQuant::SetRadPower(int alpha, int rad)
{
    // A radius of 0 skips the loop and with it the division by rad * rad. With alpha 1024 and rad
    // 32, the weight 16 steps away is 1024 * 192 = 196608, which over kAlphaRadBias is 0.75.
    for (int i = 0; i < rad; ++i)
        m_radPower[i] = alpha * (((rad * rad - i * i) * kRadBias) / (rad * rad));
}

int CNeuQuant::Contest(int b, int g, int r)
{
    int bestKey = 0, bestBiasKey = 0;
    NeuQuantContestKeys(m_blue, m_green, m_red, m_bias, m_freq, b, g, r, &bestKey, &bestBiasKey);
    const int best = bestKey & 0xFF;
    // The plain nearest neuron is charged with the win, but the one nearest by biased distance is
    // returned to be moved.
    m_freq[best] += kBeta;
    m_bias[best] -= kBetaGamma;
    return bestBiasKey & 0xFF;
}

void CNeuQuant::MoveNeighbours(int rad, int i, int b, int g, int r)
{
    // Each neighbour within the radius moves once, weighted by its distance
    // from the winner: m steps away by radpower[m].
    const int hi = std::min(i + rad, kNetSize);
    // Both bounds are exclusive, so each side has at most rad - 1 neighbours and stops at the ends
    // of the row.
    const int lo = std::max(i - rad, -1);
    if (hi - i - 1 > 0)
        NeuQuantMoveTowards(m_blue, m_green, m_red, i + 1, hi - i - 1, &m_radPower[1], false, b, g, r, kAlphaRadBias);
    // On this side the nearest neighbour comes last, so the weights are reversed to give neuron i
    // - 1 the weight m_radPower[1].
    if (i - lo - 1 > 0)
        NeuQuantMoveTowards(m_blue, m_green, m_red, lo + 1, i - lo - 1, &m_radPower[1], true, b, g, r, kAlphaRadBias);
}

void CNeuQuant::Learn(const BYTE* rgba, size_t byteCount, int samplingFactor)
{
    for (int i = 0; i < kNetSize; ++i) {
        const int start = (i << (kNetBiasShift + 8)) / kNetSize;
        m_blue[i] = m_green[i] = m_red[i] = start;
        m_position[i] = 0;
        m_freq[i] = (1 << kIntBiasShift) / kNetSize;
        m_bias[i] = 0;
    }

    int sample = std::max(1, samplingFactor);
    if (byteCount < kMinPictureBytes) sample = 1;
    const int alphaDec = 30 + (sample - 1) / 3;
    const size_t samplePixels = byteCount / (4 * size_t(sample));
    // With under 100 samples the quotient is 0, and the modulo below would divide by zero. 1920000
    // bytes with sample 10 give 48000 samples and a shrink every 480.
    const size_t delta = std::max<size_t>(1, samplePixels / kCycles);
    int alpha = kInitAlpha;
    int radius = kInitRadius;
    int rad = radius >> kRadiusBiasShift;
    if (rad <= 1) rad = 0;
    SetRadPower(alpha, rad);

    // A prime that does not divide the byte count shares no factor with the pixel count, so the
    // steps reach every pixel before repeating one. 1920000 is no multiple of 499, so its step is
    // 4 * 499 = 1996 bytes.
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
        NeuQuantMoveTowards(m_blue, m_green, m_red, j, 1, &alpha, false, b, g, r, kInitAlpha);
        if (rad) MoveNeighbours(rad, j, b, g, r);
        p += step;
        // One subtraction is enough, because p was below byteCount and step is not above it.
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
        m_blue[i] >>= kNetBiasShift;
        m_green[i] >>= kNetBiasShift;
        m_red[i] >>= kNetBiasShift;
        m_position[i] = i;
    }
    BuildGreenIndex();
}

void CNeuQuant::BuildGreenIndex()
{
    int previous = 0, start = 0;
    for (int i = 0; i < kNetSize; ++i) {
        int smallest = i, smallValue = m_green[i];
        for (int j = i + 1; j < kNetSize; ++j) {
            if (m_green[j] < smallValue) {
                smallest = j;
                smallValue = m_green[j];
            }
        }
        if (smallest != i) {
            std::swap(m_blue[i], m_blue[smallest]);
            std::swap(m_green[i], m_green[smallest]);
            std::swap(m_red[i], m_red[smallest]);
            std::swap(m_position[i], m_position[smallest]);
        }
        if (smallValue != previous) {
            // A green value in use points to the middle of its run, and the unused values before
            // the next one point to that next neuron. If the sorted greens begin 10, 10, 10, 14,
            // entry 10 becomes (0 + 3) >> 1 = 1 and entries 11 to 13 become 3.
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
        BYTE* entry = palette + 3 * m_position[i];
        entry[0] = BYTE(m_red[i]);
        entry[1] = BYTE(m_green[i]);
        entry[2] = BYTE(m_blue[i]);
    }
}

int CNeuQuant::Map(int red, int green, int blue) const
{
    // For byte components the largest distance is 3 * 255 = 765, so 1000 lets the first neuron
    // examined be accepted.
    int bestD = 1000, best = -1;
    int i = m_netIndex[green], j = i - 1;
    while (i < kNetSize || j >= 0) {
        if (i < kNetSize) {
            int d = m_green[i] - green;
            // Greens only grow in this direction, so once the green difference alone reaches the
            // best distance, no later neuron can beat it. The downward walk ends by the same rule.
            if (d >= bestD) {
                i = kNetSize;
            } else {
                // d is negative when green lies above the largest neuron's green, since the search
                // then starts at the last neuron.
                d = std::abs(d) + std::abs(m_blue[i] - blue);
                if (d < bestD) {
                    d += std::abs(m_red[i] - red);
                    if (d < bestD) {
                        bestD = d;
                        best = m_position[i];
                    }
                }
                ++i;
            }
        }
        if (j >= 0) {
            int d = green - m_green[j];
            if (d >= bestD) {
                j = -1;
            } else {
                d = std::abs(d) + std::abs(m_blue[j] - blue);
                if (d < bestD) {
                    d += std::abs(m_red[j] - red);
                    if (d < bestD) {
                        bestD = d;
                        best = m_position[j];
                    }
                }
                --j;
            }
        }
    }
    return best;
}
