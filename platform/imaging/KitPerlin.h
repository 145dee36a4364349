#pragma once
// Perlin's reference gradient noise on tables drawn from the calling thread's
// VsRand(): the kit's Perlin noise and the engine's noise nodes share it, so a
// node's pattern follows the same tables the kit would make from the same
// draws.

namespace kit {

struct PerlinNoiseTables {
    static constexpr int kBase = 256;
    static constexpr int kMask = 255;
    static constexpr int kOffset = 4096;
    static constexpr int kLength = 2 * kBase + 2;
    int permutation[kLength];
    double g1[kLength];
    double g2[kLength][2];
    double g3[kLength][3];
};

// Six draws per entry (g1, g2, g3), then the shuffle from entry 255 down to
// lastShuffled, then the copy of the first 258 entries past the base. A
// gradient drawn as the zero vector stays zero (it has no direction).
void FillPerlinTables(PerlinNoiseTables& t, int lastShuffled);

// The reference noise in two and three dimensions, without any scaling.
double PerlinGradientNoise2(const PerlinNoiseTables& t, double x, double y);
double PerlinGradientNoise3(const PerlinNoiseTables& t, double x, double y, double z);

} // namespace kit
