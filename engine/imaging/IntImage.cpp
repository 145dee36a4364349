/*
 * Manages the memory of a 16-bit image and converts it from and to 8-bit BGRA. FromBGRA widens
 * bytes to signed values, which leaves room for results below 0 or above 255 until ToBGRA limits
 * them again. Alpha is dropped on the way in.
 */
#include "engine/imaging/IntImage.h"

#include "engine/imaging/BgraPixels.h"
#include "engine/imaging/ValueBuffer.h"
#include "platform/framework/PixelMemory.h"

#include <algorithm>

namespace torvane {

CIntImage::~CIntImage()
{
    VsFreePixels(m_values);
}

void CIntImage::Free()
{
    VsFreePixels(m_values);
    m_values = nullptr;
    m_width = 0;
    m_height = 0;
}

int CIntImage::Create(int width, int height)
{
    // The old values are released first, so after a failed or throwing allocation the image is
    // empty with sides of 0.
    Free();
    m_values = static_cast<int16_t*>(AllocateValues(width, height, m_channels, sizeof(int16_t), false));
    if (!m_values)
        return 0;
    m_width = width;
    m_height = height;
    return 1;
}

void CIntImage::FromBGRA(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return;
    if ((!m_values || width != m_width || height != m_height) && !Create(width, height))
        return;
    const size_t pixels = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < pixels; ++i) {
        const BYTE* pixel = buffer + i * kBgraBytes;
        int16_t* out = m_values + i * m_channels;
        out[0] = pixel[kBlue];
        out[1] = pixel[kGreen];
        out[2] = pixel[kRed];
    }
}

void CIntImage::ToBGRA(BYTE* buffer, int width, int height) const
{
    if (!buffer || !m_values || width != m_width || height != m_height)
        return;
    const size_t pixels = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < pixels; ++i) {
        const int16_t* in = m_values + i * m_channels;
        BYTE* pixel = buffer + i * kBgraBytes;
        // Here -12 becomes 0 and 300 becomes 255; a plain cast would keep the low byte and turn
        // 300 into 44.
        pixel[kBlue] = static_cast<BYTE>(std::clamp<int>(in[0], 0, 255));
        pixel[kGreen] = static_cast<BYTE>(std::clamp<int>(in[1], 0, 255));
        pixel[kRed] = static_cast<BYTE>(std::clamp<int>(in[2], 0, 255));
        pixel[kAlpha] = 255;
    }
}

} // namespace torvane
