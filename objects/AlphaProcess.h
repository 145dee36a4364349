#pragma once
// Grows or shrinks the opaque area of a picture: grey-scale dilation
// (Spread) or erosion (Shrink) of the alpha bytes by a disc, in place. The
// colour bytes are not touched.
//
// Pixels are bytesPerPixel bytes apart (at least 4; alpha is the fourth
// byte), rows width × bytesPerPixel bytes apart. Beyond the left and right
// edges Spread sees transparency and Shrink opacity; beyond the first and
// last rows Spread sees transparency and Shrink copies of the edge row, so
// an opaque picture stays opaque at its edges.

#include "platform/framework/Types.h"

#include <vector>

class CAlphaProcess {
public:
    virtual ~CAlphaProcess() = default;

    // Radii below 1 change nothing. Spread shows the wait cursor meanwhile.
    void Spread(BYTE* pixels, int width, int height, int radius, int bytesPerPixel);
    void Shrink(BYTE* pixels, int width, int height, int radius, int bytesPerPixel);

    // The disc's half-height for each column offset -rx..rx (2 rx + 1
    // values), scaled by ry / rx; {0} for rx below 1.
    static std::vector<int> MakeDiscProfile(int rx, int ry);
};
