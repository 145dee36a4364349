// Conversions of the engine's 32-bit bitmap from and to other pixel layouts.

#include "engine/imaging/BgraPixels.h"
#include "engine/imaging/QuickBitmap.h"
#include "raster/BgraKernels.h"

#include <cstdint>
#include <cstring>

namespace torvane {

namespace {

constexpr int kPreviewCell = 8;
constexpr int kPreviewCornerGrey = 244;
constexpr int kPreviewOtherGrey = 204;

} // namespace

// The buffer must not be this bitmap's own pixels: Create clears or releases them before the
// caller converts anything. A false result covers both a null buffer and a size without pixels, so
// callers need no further test before writing.
bool CQuickBitmap::CreateFor(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return false;
    Create(width, height);
    return IsValid();
}

void CQuickBitmap::FromBGRA(const BYTE* buffer, int width, int height)
{
    if (CreateFor(buffer, width, height))
        m_pixels.CopyFromBuffer(buffer, width, height);
}

void CQuickBitmap::FromGrey8(const BYTE* buffer, int width, int height)
{
    if (!CreateFor(buffer, width, height))
        return;
    BYTE* bits = GetBits();
    // One running index serves both sides because source and target share the same row order.
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i) {
        BYTE* pixel = bits + i * kBgraBytes;
        pixel[kBlue] = pixel[kGreen] = pixel[kRed] = buffer[i];
        pixel[kAlpha] = 255;
    }
}

void CQuickBitmap::FromRGB24(const BYTE* buffer, int width, int height)
{
    // The template argument is the number of bytes a source pixel takes; with 3 there is no alpha
    // to read.
    if (CreateFor(buffer, width, height))
        TopDownRgbToBgra<3>(buffer, width, height, GetBits());
}

void CQuickBitmap::FromRGBAFlipped(const BYTE* buffer, int width, int height)
{
    if (CreateFor(buffer, width, height))
        TopDownRgbToBgra<4>(buffer, width, height, GetBits());
}

void CQuickBitmap::FromBGRAOverChecker(const BYTE* buffer, int width, int height)
{
    if (!CreateFor(buffer, width, height))
        return;
    BYTE* bits = GetBits();
    // The index counts pixels, not bytes, and fits both buffers since they have the same size and
    // row order.
    ForEachSquareCellPixel(width, height, kPreviewCell, [&](size_t index, bool odd) {
        // The cell in the bottom-left corner counts as not odd, so it gets the lighter grey.
        const int grey = odd ? kPreviewOtherGrey : kPreviewCornerGrey;
        const BYTE* in = buffer + index * kBgraBytes;
        BYTE* pixel = bits + index * kBgraBytes;
        for (int c = kBlue; c <= kRed; ++c)
            pixel[c] = OverGrey(in[c], in[kAlpha], grey);
        pixel[kAlpha] = in[kAlpha];
    });
}

// Walks the target in memory order and maps each pixel back to the source by subtracting the
// shift; a position outside the source takes the margin pixel. Source and target may differ in
// either direction on each axis, so one axis can be cropped while the other is padded.
void CQuickBitmap::FromBGRACentred(int width, int height, const BYTE* buffer, int sourceWidth, int sourceHeight,
                                   COLORREF colour, BOOL transparent)
{
    if (!CreateFor(buffer, width, height))
        return;
    // Negative shifts crop a larger source centrally; both truncate toward zero.
    const int64_t dx = (int64_t(width) - sourceWidth) / 2;
    const int64_t dy = (int64_t(height) - sourceHeight) / 2;
    BYTE margin[kBgraBytes];
    SetColour(margin, colour);
    // The margin keeps its colour bytes even when its alpha is 0.
    margin[kAlpha] = transparent ? 0 : 255;

    BYTE* pixel = GetBits();
    for (int y = 0; y < height; ++y) {
        const int64_t sy = y - dy;
        const bool rowInside = sy >= 0 && sy < sourceHeight;
        for (int x = 0; x < width; ++x, pixel += kBgraBytes) {
            // A source 60 wide in a width of 100 has dx = 20 and fills columns 20 to 79. A source
            // 61 wide in 50 has dx = -5, so columns 5 to 54 are shown, with 5 cut on the left and
            // 6 on the right.
            const int64_t sx = x - dx;
            if (rowInside && sx >= 0 && sx < sourceWidth)
                std::memcpy(pixel, buffer + (sy * sourceWidth + sx) * kBgraBytes, kBgraBytes);
            else
                std::memcpy(pixel, margin, kBgraBytes);
        }
    }
}

void CQuickBitmap::ToRGB24(BYTE* buffer, int width, int height) const
{
    if (!buffer || !IsValid() || !m_pixels.HasSize(width, height))
        return;
    const BYTE* pixel = GetBits();
    // The pixels are read straight through from the bottom row, while the output row counts down:
    // with a height of 4, row 0 lands in output row 3.
    for (int row = 0; row < height; ++row) {
        BYTE* out = buffer + FlippedRow(row, height) * width * 3;
        for (int x = 0; x < width; ++x, out += 3, pixel += kBgraBytes) {
            out[0] = pixel[kRed];
            out[1] = pixel[kGreen];
            out[2] = pixel[kBlue];
        }
    }
}

} // namespace torvane
