#pragma once
// Turning dense freehand input into compact curves: a polyline
// simplification that drops points close to the chord between kept points
// (Ramer-Douglas-Peucker), and a least-squares cubic Bezier fit with
// automatic subdivision (P. J. Schneider, "An Algorithm for Automatically
// Fitting Digitized Curves", Graphics Gems, 1990). Both work in any
// consistent unit.

#include "raster/StrokePoint.h"

#include <vector>

// Replaces the points by the subset that keeps every point farther than the
// tolerance from the chord of its span. Kinds of kept points are kept.
// Nothing happens for a tolerance <= 0 or fewer than 3 points.
void SimplifyPolyline(std::vector<StrokePoint>& points, double tolerance);

// Appends the fitted pieces that follow the first input point: a straight
// piece adds its end point (kind 2), a cubic its first control (kind 4),
// second control and end point (kind 0). The first input point itself is
// not appended (the caller adds it as the start of a stroke); a single input
// point is appended unchanged. The tolerance is compared with squared
// distances.
void FitCurve(const std::vector<StrokePoint>& input, std::vector<StrokePoint>& output, double tolerance);
