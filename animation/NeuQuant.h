#pragma once
// The NeuQuant quantiser of the animated GIF writer: a self-organising
// network of 256 neurons learns a sample of a picture's pixels and becomes
// its 256-colour palette; pixels are then mapped to the nearest neuron
// through an index by green. All arithmetic is integer, so a picture always
// gives the same palette and the same indexes.
//
// Pixels are four bytes R, G, B, A (alpha is ignored). The neurons' three
// components (B, G, R, scaled by 16 while learning) are kept in one array
// each, so that the search over all neurons runs as vector code.

#include "platform/framework/Types.h"

#include <cstddef>

class CNeuQuant {
public:
    static constexpr int kNetSize = 256;
    static constexpr int kPaletteBytes = kNetSize * 3;

    // Trains the network on the pixels (byteCount = pixel count × 4) with the
    // sampling factor (1 = every pixel; pictures under 503 pixels always learn
    // from every pixel), then builds the green index.
    void Learn(const BYTE* rgba, size_t byteCount, int samplingFactor);
    // 256 entries R, G, B: entry k is the neuron that started at position k.
    void GetPalette(BYTE palette[kPaletteBytes]) const;
    // Palette entry nearest to the colour (city-block distance; of equal
    // ones, the first met searching outwards from the colour's green).
    int Map(int red, int green, int blue) const;

private:
    int Contest(int b, int g, int r);
    void MoveNeighbours(int rad, int i, int b, int g, int r);
    void SetRadPower(int alpha, int rad);
    void BuildGreenIndex();

    alignas(32) int m_blue[kNetSize];
    alignas(32) int m_green[kNetSize];
    alignas(32) int m_red[kNetSize];
    int m_position[kNetSize]; // where the neuron started: its palette entry
    int m_netIndex[256];
    alignas(32) int m_bias[kNetSize];
    alignas(32) int m_freq[kNetSize];
    int m_radPower[32];
};
