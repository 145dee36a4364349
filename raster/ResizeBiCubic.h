#pragma once
// Resizes a packed image of 3 or 4 bytes a pixel by cubic B-spline
// interpolation over the 4 × 4 source neighbourhood of each target pixel, in
// single precision. The B-spline smooths: it does not pass through the source
// samples, so even an enlargement softens the picture. Pixels within one
// sample of the left or top edge or two of the right or bottom edge take the
// nearest source pixel unfiltered.

#include "platform/framework/Types.h"

class CResizeBiCubic {
public:
    CResizeBiCubic() = default;
    virtual ~CResizeBiCubic() = default;

    // 3 (the default) or 4; with 4 the fourth byte is interpolated like the others.
    void SetBytesPerPixel(int bytesPerPixel) { m_bytesPerPixel = bytesPerPixel == 4 ? 4 : 3; }
    int GetBytesPerPixel() const { return m_bytesPerPixel; }

    // Rows of width × bytes-per-pixel bytes, row 0 first, both axes anchored
    // at index 0 with no half-pixel offset. A same-size call copies; a target
    // size below 1 or an empty source leaves the target untouched.
    void Resize(const BYTE* source, UINT sourceWidth, UINT sourceHeight, BYTE* target, int targetWidth,
                int targetHeight);

    // One target pixel from the source position (fx, fy), the source being
    // the one of the current Resize (its height is taken from there).
    void ResamplePixel(BYTE* target, int x, int y, int targetWidth, const BYTE* source, float fx, float fy,
                       UINT sourceWidth);

    // The B-spline weights of the neighbours at offsets −1, 0, +1, +2 for the
    // fractional position t.
    static void Weights(float t, float weights[4]);

private:
    int m_bytesPerPixel = 3;
    UINT m_sourceWidth = 0;
    UINT m_sourceHeight = 0;
};
