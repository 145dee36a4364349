#pragma once
// The 256-entry table of a tone curve through control points: a cardinal
// spline sampled segment by segment and plotted column by column. Both curve
// editors (the program's and the engine library's) build their tables here;
// they differ only in the scale of the curve square, the samples per segment
// and the smoothness.

#include "platform/framework/Types.h"

#include <cstddef>

namespace curvespline {

struct Point {
    double x; // 0..1
    double y; // 0..1
};

struct Style {
    // Side of the curve square the points are scaled to (256 or 255); a
    // coordinate at or past it is pulled back half a unit.
    float scale;
    // Samples per segment: t = k / samples for k = 1 .. samples.
    int samples;
    // c of the spline's tension factor (1 - c) / 2.
    double smoothness;
};

// Fills table[x] with the curve's height at x (0..255) for points sorted by
// x. Entries no segment reaches keep what they held; with fewer than two
// points nothing is written.
void BuildTable(const Point* points, size_t count, const Style& style, BYTE table[256]);

} // namespace curvespline
