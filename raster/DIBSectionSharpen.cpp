// Sharpening of the image store: a 3 x 3 Laplacian and a boost of the finest
// level of a Laplacian pyramid.

#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "raster/DIBSection.h"
#include "raster/LaplacePyramid.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kPixelBytes = 4;
// The detail boost works on this many levels and needs at least this many
// pixels a side to be worth it.
constexpr int kDetailLevels = 10;
constexpr int kDetailMinSide = 10;

} // namespace

void CDIBSection::Sharpen(int amount)
{
    if (m_empty) return;
    const double strength = std::clamp(amount, 0, 100) * 0.005;
    const size_t bytes = ByteCount();
    VsPixelBuffer result(bytes);
    if (!result) AfxThrowMemoryException();
    std::memcpy(result.Data(), m_pixels, bytes);

    const size_t rowBytes = static_cast<size_t>(m_width) * kPixelBytes;
    for (int y = 0; y < m_height; ++y) {
        // A missing neighbour row or column is the pixel's own.
        const BYTE* rows[3] = {m_pixels + std::max(y - 1, 0) * rowBytes, m_pixels + y * rowBytes,
                               m_pixels + std::min(y + 1, m_height - 1) * rowBytes};
        BYTE* out = result.Data() + y * rowBytes;
        for (int x = 0; x < m_width; ++x) {
            const size_t columns[3] = {static_cast<size_t>(std::max(x - 1, 0)) * kPixelBytes,
                                       static_cast<size_t>(x) * kPixelBytes,
                                       static_cast<size_t>(std::min(x + 1, m_width - 1)) * kPixelBytes};
            for (int c = 0; c < 3; ++c) {
                int neighbours = 0;
                for (const BYTE* row : rows)
                    for (size_t column : columns) neighbours += row[column + c];
                const int centre = rows[1][columns[1] + c];
                neighbours -= centre;
                const double value = centre - (neighbours - 8 * centre) * strength;
                out[columns[1] + c] = static_cast<BYTE>(std::clamp(value, 0.0, 255.0));
            }
        }
    }
    std::memcpy(m_pixels, result.Data(), bytes);
}

void CDIBSection::SharpenDetail(int amount)
{
    if (m_empty || m_width < kDetailMinSide || m_height < kDetailMinSide) return;
    const double factor = 1 + std::clamp(amount, 0, 100) / 80.0;
    CLaplacePyramid pyramid;
    pyramid.BuildFromBGRA(m_pixels, m_width, m_height, kDetailLevels);
    int16_t* finest = pyramid.GetLevelData(0);
    const size_t values = static_cast<size_t>(m_width) * m_height * 3;
    for (size_t i = 0; i < values; ++i) finest[i] = static_cast<int16_t>(finest[i] * factor);
    pyramid.Collapse();
    pyramid.ToBGRA(m_pixels, m_width, m_height);
    pyramid.FreeLevels();
}
