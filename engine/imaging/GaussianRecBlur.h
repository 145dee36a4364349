#pragma once
// The blur toolbox of both deliverables: recursive Gaussian blurs, Stack Blur
// and sharpening of plain 8-bit sample buffers, in place.
//
// Buffers hold width × height pixels of 1 to 4 bytes, rows packed (stride =
// width × bytes per pixel); the operations do not care whether the first row
// is the top or the bottom one. No operation reports anything: arguments out
// of range leave the pixels alone. Work buffers live for one call, so every
// operation may run on several threads at once on different buffers.
//
// The engine library and the program each compile this class. The engine's
// copy lives in namespace torvane so that a process holding both never binds
// one deliverable's calls to the other's code.

#include "platform/framework/Types.h"

#ifdef TORVANE_BUILD
namespace torvane {
#endif

class CGaussianRecBlur {
public:
    virtual ~CGaussianRecBlur() = default;

    // Gaussian blur of every channel (1 to 4 bytes a pixel), columns first by
    // radiusY, then rows by radiusX. The Gaussian falls to 1/255 of its peak
    // at |radius| + 1 pixels. With both radii above 1 a fourth-order
    // recursive filter runs; otherwise a small integer kernel, which skips a
    // direction whose radius is 0 or less.
    static void BlurInterleaved(BYTE* pixels, int width, int height, double radiusX, double radiusY, int channels);

    // Third-order recursive Gaussian with sigma = size / 2, rows then columns,
    // on one byte a pixel. Nothing when size < 0.62 or the image is narrower
    // or lower than 3 pixels.
    void BlurGrey(BYTE* pixels, int width, int height, double size);
    // The same on bytes 0, 1 and 2 of pixels step (3 or more) bytes apart;
    // further bytes keep their values.
    void BlurColour(BYTE* pixels, int width, int height, double size, int step);

    // Stack Blur, rows by radiusX then columns by radiusY; a radius of 0
    // skips its pass, radii above 254 count as 254. One byte a pixel.
    void StackBlur(BYTE* pixels, unsigned width, unsigned height, unsigned radiusX, unsigned radiusY);
    // Stack Blur of bytes 0, 1 and 2 of 4-byte pixels; alpha untouched.
    void StackBlurBGRA(BYTE* pixels, unsigned width, unsigned height, unsigned radiusX, unsigned radiusY);
    // Stack Blur of bytes 0, 1 and 2 of pixels step (3 or more) bytes apart.
    void StackBlurStep(BYTE* pixels, unsigned width, unsigned height, unsigned radiusX, unsigned radiusY, int step);
    // Stack Blur of all four bytes of 4-byte pixels.
    void StackBlurRGBA(BYTE* pixels, unsigned width, unsigned height, unsigned radiusX, unsigned radiusY);

    // Writes into destination the source sharpened over BlurInterleaved with
    // one radius: every byte (alpha too) becomes s + (s − blurred) × amount,
    // except where 2 × |s − blurred| < threshold, which keeps s.
    static void UnsharpMask(const BYTE* source, BYTE* destination, int width, int height, double radius,
                            double amount, int threshold, int channels);
    // Sharpens 4-byte pixels in place over StackBlurRGBA: every byte becomes
    // s + (s − blurred) × amount. Nothing for images under 4 × 4 pixels.
    void UnsharpMaskStack(BYTE* pixels, int width, int height, int radiusX, int radiusY, double amount);

    // 3 × 3 sharpen: c + (100 / max(1, 100 − amount) − 1) × (c − mean of the
    // eight neighbours). Border rows and columns, and the fourth byte of
    // 4-byte pixels, keep their values. Images under 3 × 3 stay as they are.
    static void Sharpen(BYTE* pixels, int width, int height, int channels, int amount);
};

#ifdef TORVANE_BUILD
} // namespace torvane
using torvane::CGaussianRecBlur;
#endif
