#pragma once
// The Perlin noise tables of the noise, turbulence and mosaic nodes and the
// noise functions over them. A node fills its tables once, in its
// constructor, from the constructing thread's VsRand(), so it keeps one pattern
// for its life.

#include "platform/imaging/KitPerlin.h"

namespace torvane {

using PerlinTables = kit::PerlinNoiseTables;

void InitPerlinTables(PerlinTables& tables);

// Perlin's reference gradient noise scaled by 1.5.
inline double PerlinNoise2(const PerlinTables& t, double x, double y)
{
    return 1.5 * kit::PerlinGradientNoise2(t, x, y);
}
inline double PerlinNoise3(const PerlinTables& t, double x, double y, double z)
{
    return 1.5 * kit::PerlinGradientNoise3(t, x, y, z);
}

// Sums of |noise| / f over the frequencies f = 1, 2, 4 ... up to limit; 0
// below a limit of 1.
double PerlinTurbulence2(const PerlinTables& t, double x, double y, double limit);
double PerlinTurbulence3(const PerlinTables& t, double x, double y, double z, double limit);

} // namespace torvane
