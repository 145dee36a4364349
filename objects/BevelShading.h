#pragma once
// Pixel kernels of the bevels, shared with the 3D-texture and drop stages:
// emboss lighting of an image from an 8-bit height plane, and the shading and
// mask of the 3D ball. Images are 32-bit B, G, R, A with the bottom row
// first; planes one byte a pixel with the top row first.

#include "platform/framework/Constants.h"
#include "platform/framework/Types.h"

// Lights the image as if the height plane were its relief: a Prewitt gradient
// of the plane (neighbours wrap around its edges) against a light from
// azimuth and elevation (degrees). scale is the height scale, intensity the
// strength in percent; squared sharpens the highlight. A flat area keeps its
// colours; the outermost rows and columns then repeat their inner neighbours.
void ShadeFromHeight(BYTE* image, const BYTE* heightPlane, int width, int height, double azimuth, double elevation,
                     double scale, int intensity, bool squared);

// The grey of a ball's surface normal (nx, ny, nz) under the light vector:
// diffuse light plus a specular term whose sharpness falls with bevelWidth.
// Packed as blue in the low byte, then green, then red.
DWORD BallShade(double nx, double ny, double nz, const double light[3], int bevelWidth, int bevelIntensity);

// The ball's coverage: an ellipse inset by 10 pixels at renderScale 1,
// shaded by the height of a hemisphere over it and slightly blurred.
void BallMask(BYTE* mask, int width, int height, int renderScale);
