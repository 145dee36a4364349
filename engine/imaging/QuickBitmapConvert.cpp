// Conversions of the engine's 32-bit bitmap from and to other pixel layouts.

#include "engine/imaging/BgraPixels.h"
#include "engine/imaging/QuickBitmap.h"

#include <cstdint>
#include <cstring>

namespace torvane {

namespace {

constexpr int kPreviewCell = 8;
constexpr int kPreviewCornerGrey = 244;
constexpr int kPreviewOtherGrey = 204;

// Top-down rows of R, G, B[, A] into this layout; without a source alpha the
// result is opaque.
template <int SourceBytes>
void FromTopDownRgb(const BYTE* source, int width, int height, BYTE* bits)
{
    BYTE* pixel = bits;
    for (int row = 0; row < height; ++row) {
        const BYTE* in = source + FlippedRow(row, height) * width * SourceBytes;
        for (int x = 0; x < width; ++x, in += SourceBytes, pixel += kBgraBytes) {
            pixel[kBlue] = in[2];
            pixel[kGreen] = in[1];
            pixel[kRed] = in[0];
            pixel[kAlpha] = SourceBytes == 4 ? in[3] : 255;
        }
    }
}

} // namespace

void CQuickBitmap::FromBGRA(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return;
    Create(width, height);
    if (IsValid())
        std::memcpy(GetBits(), buffer, m_pixels.ByteCount());
}

void CQuickBitmap::FromGrey8(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return;
    Create(width, height);
    BYTE* bits = GetBits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i) {
        BYTE* pixel = bits + i * kBgraBytes;
        pixel[kBlue] = pixel[kGreen] = pixel[kRed] = buffer[i];
        pixel[kAlpha] = 255;
    }
}

void CQuickBitmap::FromRGB24(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return;
    Create(width, height);
    if (IsValid())
        FromTopDownRgb<3>(buffer, width, height, GetBits());
}

void CQuickBitmap::FromRGBAFlipped(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return;
    Create(width, height);
    if (IsValid())
        FromTopDownRgb<4>(buffer, width, height, GetBits());
}

void CQuickBitmap::FromBGRAOverChecker(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return;
    Create(width, height);
    if (!IsValid())
        return;
    BYTE* bits = GetBits();
    ForEachSquareCellPixel(width, height, kPreviewCell, [&](size_t index, bool odd) {
        const int grey = odd ? kPreviewOtherGrey : kPreviewCornerGrey;
        const BYTE* in = buffer + index * kBgraBytes;
        BYTE* pixel = bits + index * kBgraBytes;
        const int alpha = in[kAlpha];
        // The shift divides by 256, not 255: an opaque 255 gives 254.
        for (int c = kBlue; c <= kRed; ++c)
            pixel[c] = static_cast<BYTE>(((255 - alpha) * grey + in[c] * alpha) >> 8);
        pixel[kAlpha] = static_cast<BYTE>(alpha);
    });
}

void CQuickBitmap::FromBGRACentred(int width, int height, const BYTE* buffer, int sourceWidth, int sourceHeight,
                                   COLORREF colour, BOOL transparent)
{
    if (!buffer)
        return;
    Create(width, height);
    if (!IsValid())
        return;
    // Negative shifts crop a larger source centrally; both truncate toward zero.
    const int64_t dx = (int64_t(width) - sourceWidth) / 2;
    const int64_t dy = (int64_t(height) - sourceHeight) / 2;
    BYTE margin[kBgraBytes];
    SetColour(margin, colour);
    margin[kAlpha] = transparent ? 0 : 255;

    BYTE* pixel = GetBits();
    for (int y = 0; y < height; ++y) {
        const int64_t sy = y - dy;
        const bool rowInside = sy >= 0 && sy < sourceHeight;
        for (int x = 0; x < width; ++x, pixel += kBgraBytes) {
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
