/*
 * Moves 8-bit pixels into signed 16-bit values and back; only the way back limits them to 0..255,
 * so work in between may leave that range. Create or a Load sets up the storage, on the heap or in
 * a mapping, and Free releases either kind.
 */
#include "raster/IntImage.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <climits>

namespace {

constexpr int kRgbBytes = 3;
constexpr int kBgraBytes = 4;

// Bytes of width × height × channels values; 0 for a side below 1. Callers
// index values in int, so more than INT_MAX of them are refused.
size_t ValueBytes(int width, int height, int channels)
{
    if (width < 1 || height < 1) return 0;
    const uint64_t count = uint64_t(width) * uint64_t(height) * uint64_t(channels);
    // The product is formed in 64 bits, where it cannot wrap. With 3 channels, 26754 x 26754 gives
    // 2,147,329,548 values and passes; 26755 x 26755 gives 2,147,490,075 and throws.
    if (count > INT_MAX) AfxThrowMemoryException();
    return static_cast<size_t>(count) * sizeof(int16_t);
}

} // namespace

CIntImage::~CIntImage()
{
    Free();
}

void CIntImage::Free()
{
    // In a mapping m_data is the view itself, so only one of the two releases may run.
    if (m_mapping)
        munmap(m_mapping, m_mappingBytes);
    else
        VsFreePixels(m_data);
    m_mapping = nullptr;
    m_mappingBytes = 0;
    m_data = nullptr;
    m_width = 0;
    m_height = 0;
}

int CIntImage::CreateMapping(int width, int height)
{
    Free();
    const size_t bytes = ValueBytes(width, height, m_channels);
    if (bytes == 0) return 0;
    void* view = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // The image is empty at this point, and the 0 lets Create fall back to the heap.
    if (view == MAP_FAILED) return 0;
    m_mapping = view;
    m_mappingBytes = bytes;
    m_data = static_cast<int16_t*>(view);
    m_width = width;
    m_height = height;
    return 1;
}

int CIntImage::Create(int width, int height)
{
    // The old values go first, so a refused size or a throw leaves an empty image.
    Free();
    const size_t bytes = ValueBytes(width, height, m_channels);
    if (bytes == 0) return 0;
    if (m_useMapping && CreateMapping(width, height)) return 1;
    m_data = static_cast<int16_t*>(VsAllocPixels(bytes));
    if (!m_data) AfxThrowMemoryException();
    m_width = width;
    m_height = height;
    return 1;
}

void CIntImage::Load(const BYTE* pixels, int width, int height, int pixelBytes)
{
    if (!pixels) return;
    // Storage of the same size is reused and its values overwritten.
    if ((!m_data || width != m_width || height != m_height) && !Create(width, height)) return;
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* p = pixels + i * pixelBytes;
        int16_t* v = m_data + i * m_channels;
        v[0] = p[0];
        v[1] = p[1];
        v[2] = p[2];
    }
}

void CIntImage::Store(BYTE* pixels, int width, int height, int pixelBytes) const
{
    if (!pixels || !m_data || width != m_width || height != m_height) return;
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        const int16_t* v = m_data + i * m_channels;
        BYTE* p = pixels + i * pixelBytes;
        // Without the limit the cast would wrap: 300 would become 44 instead of 255, and -20 would
        // become 236 instead of 0.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(std::clamp<int>(v[c], 0, 255));
    }
}

void CIntImage::LoadRGB(const BYTE* pixels, int width, int height)
{
    Load(pixels, width, height, kRgbBytes);
}

void CIntImage::LoadBGRA(const BYTE* pixels, int width, int height)
{
    Load(pixels, width, height, kBgraBytes);
}

void CIntImage::StoreRGB(BYTE* pixels, int width, int height) const
{
    Store(pixels, width, height, kRgbBytes);
}

void CIntImage::StoreBGRA(BYTE* pixels, int width, int height) const
{
    Store(pixels, width, height, kBgraBytes);
}
