#pragma once
// A signed 16-bit image of three interleaved values a pixel (all values of
// a pixel together, rows packed from row 0): the level store of the
// program's Laplacian pyramid. The values live on the heap or, when
// m_useMapping is set before Create, in a private memory mapping of their own.

#include "platform/framework/Types.h"

#include <cstddef>
#include <cstdint>

class CIntImage {
public:
    CIntImage() = default;
    virtual ~CIntImage();
    CIntImage(const CIntImage&) = delete;
    CIntImage& operator=(const CIntImage&) = delete;

    // Frees the old values and gets width × height × channels new ones, in a
    // mapping when asked for and possible, else on the heap (heap values are
    // not cleared, mapped ones start at 0). 1 when the image then has
    // values, 0 for a side below 1. Throws CMemoryException when the heap
    // cannot supply them or the count passes INT_MAX.
    int Create(int width, int height);
    // Values in a fresh mapping; 1 on success, 0 (nothing kept) otherwise.
    int CreateMapping(int width, int height);
    void Free();

    // The first three bytes of each packed 3- or 4-byte pixel into channels
    // 0, 1, 2, unchanged; re-created when the size differs.
    void LoadRGB(const BYTE* pixels, int width, int height);
    void LoadBGRA(const BYTE* pixels, int width, int height);
    // Channels 0, 1, 2 limited to 0..255 into the first three bytes of each
    // pixel; a fourth byte stays. Nothing for another size.
    void StoreRGB(BYTE* pixels, int width, int height) const;
    void StoreBGRA(BYTE* pixels, int width, int height) const;

    int16_t* GetData() { return m_data; }
    const int16_t* GetData() const { return m_data; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetChannels() const { return m_channels; }
    bool IsMapped() const { return m_mapping != nullptr; }

    int m_useMapping = 0;

private:
    void Load(const BYTE* pixels, int width, int height, int pixelBytes);
    void Store(BYTE* pixels, int width, int height, int pixelBytes) const;

    int16_t* m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    const int m_channels = 3;
    void* m_mapping = nullptr; // the mapped view, when the values live there
    size_t m_mappingBytes = 0;
};
