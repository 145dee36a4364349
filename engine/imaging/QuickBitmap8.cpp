/*
 * Fills, converts and samples a plane of one byte a pixel held in m_pixels. The conversions in
 * size the plane and then fill it from a 24-bit or 32-bit buffer, and a null buffer changes
 * nothing. The conversions out write either the alpha or the colour bytes of a BGRA buffer and
 * leave the other bytes as they were. Sample scales one byte to 0..1 and passes it through a curve
 * picked from a table by mode.
 */
#include "engine/imaging/QuickBitmap8.h"

#include "engine/imaging/BgraPixels.h"
#include "raster/BgraKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace torvane {

namespace {

// Rises from 0 to 1 over the first half of each unit and falls back over the second: 0.25 gives
// 0.5, 0.5 gives 1, 0.75 gives 0.5. Whole numbers have no fraction, so t = 1 gives 0 just as t = 0
// does.
double Triangle(double t)
{
    double f = t - std::trunc(t);
    // trunc rounds toward zero, so a negative t leaves a negative fraction: -0.25 becomes 0.75.
    if (f < 0.0)
        f += 1.0;
    return f >= 0.5 ? (1.0 - f) * 2.0 : f * 2.0;
}

// A quarter circle, real only while t stays within -1..1: 0.6 gives 1 - 0.8 = 0.2.
double Circular(double t)
{
    return 1.0 - std::sqrt(1.0 - t * t);
}

// Schlick's bias with b = 0.75, applied below the middle only.
double Bias(double t)
{
    // At t = 0.25 the divisor is 0.5 × (4/3 - 2) + 1 = 2/3, which gives 0.375. Toward 0.5 the
    // divisor nears 1, so the curve meets the straight part without a step.
    constexpr double b = 0.75;
    return t >= 0.5 ? t : t / ((1.0 - 2.0 * t) * (1.0 / b - 2.0) + 1.0);
}

double Plain(double t)
{
    return t;
}

// Indexed by the sample mode; any other mode is plain.
constexpr double (*kSampleShapes[])(double) = {Plain, Triangle, Circular, Bias};

} // namespace

void CQuickBitmap8::FillWhite()
{
    if (m_pixels.Bits())
        std::memset(m_pixels.Bits(), 255, m_pixels.ByteCount());
}

void CQuickBitmap8::Invert()
{
    BYTE* bits = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.ByteCount(); i < n; ++i)
        bits[i] = static_cast<BYTE>(255 - bits[i]);
}

void CQuickBitmap8::CopyFrom(const CQuickBitmap8* source)
{
    if (source)
        m_pixels.CopyFrom(source->m_pixels);
}

void CQuickBitmap8::FromBGRAMean(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return;
    Create(width, height);
    BgraMeanToPlane(buffer, m_pixels.Bits(), m_pixels.PixelCount());
}

void CQuickBitmap8::FromRGB24Mean(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return;
    Create(width, height);
    if (!IsValid())
        return;
    BYTE* out = m_pixels.Bits();
    for (int row = 0; row < height; ++row) {
        const BYTE* in = buffer + FlippedRow(row, height) * width * 3;
        // The sum is an int of at most 765, so the mean fits a byte: 10, 20 and 31 give 61 / 3 =
        // 20.
        for (int x = 0; x < width; ++x, in += 3)
            *out++ = static_cast<BYTE>((in[0] + in[1] + in[2]) / 3);
    }
}

void CQuickBitmap8::FromAlpha(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return;
    if (!m_pixels.HasSize(width, height))
        Create(width, height);
    BgraAlphaToPlane(buffer, m_pixels.Bits(), m_pixels.PixelCount());
}

void CQuickBitmap8::ToAlpha(BYTE* buffer, int width, int height) const
{
    if (!buffer || !m_pixels.HasSize(width, height))
        return;
    PlaneToBgraAlpha(m_pixels.Bits(), buffer, m_pixels.PixelCount());
}

void CQuickBitmap8::ToBGRAGrey(BYTE* buffer, int width, int height) const
{
    if (!buffer || !IsValid() || !m_pixels.HasSize(width, height))
        return;
    const BYTE* bits = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i) {
        BYTE* pixel = buffer + i * kBgraBytes;
        pixel[kBlue] = pixel[kGreen] = pixel[kRed] = bits[i];
    }
}

float CQuickBitmap8::Sample(int mode, int x, int y) const
{
    if (!IsValid())
        return 0.0f;
    // clamp needs an upper bound not below the lower one, which the IsValid test ensures.
    // Coordinates outside the bitmap read the nearest edge pixel.
    x = std::clamp(x, 0, GetWidth() - 1);
    y = std::clamp(y, 0, GetHeight() - 1);
    const double t = m_pixels.Bits()[static_cast<size_t>(y) * GetWidth() + x] * (1.0 / 255.0);
    // A byte of 51 is 0.2: mode 1 returns about 0.4, and a mode outside the table returns 0.2
    // unchanged.
    const bool shaped = mode >= 0 && mode < static_cast<int>(std::size(kSampleShapes));
    return static_cast<float>((shaped ? kSampleShapes[mode] : Plain)(t));
}

} // namespace torvane
