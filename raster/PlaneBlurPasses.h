#pragma once
// The separable Gaussian passes that the plane blurs share: single-precision
// sums of float weights over one byte a pixel, with a fixed value standing for
// every sample beyond the plane's border.

#include "platform/framework/Types.h"

#include <vector>

// Fills kernel with 2 × half + 1 weights exp(-0.5 × ((i − half) / sigma)²),
// half = trunc((sigma + 1.5) × 2), divided by their sum so that they add up
// to 1. Returns half. Raises CMemoryException for a kernel too long to hold.
int MakePlaneKernel(double sigma, std::vector<float>& kernel);

// Each target sample is the weighted sum of the source samples around it
// along a row (or a column), clamped to 0..255 and truncated. Source and
// target are separate planes of width × height bytes.
void BlurPlaneRows(const BYTE* source, BYTE* target, int width, int height, const std::vector<float>& kernel,
                   float outside);
void BlurPlaneColumns(const BYTE* source, BYTE* target, int width, int height, const std::vector<float>& kernel,
                      float outside);
