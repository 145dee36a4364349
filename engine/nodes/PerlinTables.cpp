/*
 * Fills noise tables through the kit and sums octaves of absolute noise over them; the sums read
 * tables that must already be filled.
 */
#include "engine/nodes/PerlinTables.h"

#include <cmath>

namespace torvane {

void InitPerlinTables(PerlinTables& tables)
{
    kit::FillPerlinTables(tables, 0);
}

double PerlinTurbulence2(const PerlinTables& t, double x, double y, double limit)
{
    // The negated test also turns a NaN limit away.
    if (!(limit >= 1))
        return 0;
    double sum = 0;
    double f = 1;
    do {
        // Limit 5 adds f = 1, 2 and 4, weighted 1, 1/2 and 1/4.
        sum += std::fabs(PerlinNoise2(t, static_cast<float>(f * x), static_cast<float>(f * y))) / f;
        f *= 2;
    } while (f <= limit);
    return sum;
}

double PerlinTurbulence3(const PerlinTables& t, double x, double y, double z, double limit)
{
    if (!(limit >= 1))
        return 0;
    double sum = 0;
    double f = 1;
    do {
        sum += std::fabs(PerlinNoise3(t, f * x, f * y, f * z)) / f;
        f *= 2;
    } while (f <= limit);
    return sum;
}

} // namespace torvane
