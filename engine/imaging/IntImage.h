#pragma once
// A signed 16-bit image of three values a pixel, interleaved by pixel as in
// CPlanarBitmap: the level storage of the Laplacian pyramid and of the
// local-contrast filter.

#include "platform/framework/Types.h"

#include <cstdint>

namespace torvane {

class CIntImage {
public:
    CIntImage() = default;
    virtual ~CIntImage();
    CIntImage(const CIntImage&) = delete;
    CIntImage& operator=(const CIntImage&) = delete;

    void Free();
    // Releases the old values and allocates width × height × channels of
    // them, not initialised. 1 when the image then has values, 0 for a side
    // below 1; past INT_MAX values: CMemoryException.
    int Create(int width, int height);

    // Blue, green, red of BGRA pixels into channels 0, 1, 2 (same row order),
    // re-created when the size differs.
    void FromBGRA(const BYTE* buffer, int width, int height);
    // Channels 0, 1, 2 limited to 0..255 into blue, green, red of a BGRA
    // buffer of this size, alpha 255; nothing for another size.
    void ToBGRA(BYTE* buffer, int width, int height) const;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetChannels() const { return m_channels; }
    int16_t* GetData() { return m_values; }
    const int16_t* GetData() const { return m_values; }

private:
    int16_t* m_values = nullptr;
    int m_width = 0;
    int m_height = 0;
    const int m_channels = 3;
};

} // namespace torvane
