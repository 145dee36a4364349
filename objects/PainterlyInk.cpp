#include "objects/PainterlyInk.h"

#include "objects/CurveMath.h"
#include "objects/PaperMix.h"

#include <algorithm>

namespace {
// The overlay of the luminance y by ink share p (inv = 255 − p).
int Overlaid(int colouring, int y, int p, int inv)
{
    if (colouring == 2) return y >= 128 ? 255 - (2 * (255 - y) * p) / 255 : (2 * y * inv) / 255;
    return y < 128 ? (2 * y * p) / 255 : 255 - (2 * (255 - y) * inv) / 255;
}
} // namespace

void ApplyInk(BYTE* pixel, int stroke, const CPainterlyInk& ink)
{
    // A strength outside 0..1 comes only from a damaged file: the share is
    // kept to a byte so that the mixes below stay within it.
    const int p = std::clamp(TruncWithin(stroke * double(ink.strength), 1e9), 0, 255);
    const int inv = 255 - p;
    pixel[3] = BYTE(std::min(pixel[3] + p, 255));
    if (p == 0) return;
    int target[3];
    if (ink.colouring <= 0) {
        target[0] = GetBValue(ink.colour);
        target[1] = GetGValue(ink.colour);
        target[2] = GetRValue(ink.colour);
    } else {
        const int y = TruncWithin(0.299 * pixel[2] + 0.587 * pixel[1] + 0.114 * pixel[0], 255);
        LumaWithChroma(Overlaid(ink.colouring, y, p, inv), pixel, target);
    }
    for (int c = 0; c < 3; ++c) pixel[c] = BYTE((pixel[c] * inv + p * target[c]) >> 8);
}
