#pragma once
// The images a script works with: "image" (4 bytes a pixel) and "fimage"
// (4 floats a pixel, 1.0 standing for byte 255), channels blue, green, red,
// alpha, rows packed with row 0 at the top. Script references count their
// users; the last release frees the object. The node's bitmaps keep their
// rows bottom-up, so every copy between the two flips the rows.

#include "platform/framework/PixelMemory.h"
#include "platform/framework/Types.h"

#include <cstdint>
#include <utility>

namespace torvane {

class CQuickBitmap;
class CByteImage;
class CFloatImage;

// While a script runs, the pixel buffers its images let go of (replaced by
// Resize, Copy or Create, or left by an image that goes) are kept, and freed
// when the run ends: stored scripts compile with unsafe references, so a
// script can hold a reference into pixels across the call that replaces them.
class CScriptPixelKeeper {
public:
    // Keeps buffers on the calling thread while it lives; inside another
    // keeper it adds nothing, the outermost frees everything.
    CScriptPixelKeeper();
    ~CScriptPixelKeeper();
    CScriptPixelKeeper(const CScriptPixelKeeper&) = delete;
    CScriptPixelKeeper& operator=(const CScriptPixelKeeper&) = delete;

    // Takes the buffer into keeping, or frees it when no keeper lives on this thread.
    static void Retire(VsPixelBuffer& buffer);
    // What the thread's keeper holds now.
    static size_t KeptBuffers();

private:
    bool m_outermost = false;
};

template <class Element, class Derived>
class TScriptImage {
public:
    TScriptImage() = default;
    ~TScriptImage() { CScriptPixelKeeper::Retire(m_pixels); }
    TScriptImage(const TScriptImage&) = delete;
    TScriptImage& operator=(const TScriptImage&) = delete;

    using ElementType = Element;
    // Larger images are refused: a script sizes them at will.
    static constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

    void AddRef() { ++m_refCount; }
    void Release()
    {
        if (--m_refCount == 0)
            delete static_cast<Derived*>(this);
    }

    // width × height zero-filled pixels (a side of 0 counts as 1); false,
    // changing nothing, past kMaxPixels or when the memory cannot be had.
    bool Create(uint32_t width, uint32_t height);
    // False, changing nothing, when the memory cannot be had.
    bool CopyFrom(const TScriptImage& other);
    // The source rows flipped; false when the memory cannot be had.
    bool FromBitmap(const CQuickBitmap& bitmap);
    // A bitmap of this size with the rows flipped; nothing without pixels.
    void ToBitmap(CQuickBitmap& bitmap) const;
    void Take(TScriptImage& other);

    bool HasPixels() const { return static_cast<bool>(m_pixels); }
    Element* Bits() const { return reinterpret_cast<Element*>(m_pixels.Data()); }
    size_t ElementCount() const { return size_t(m_width) * m_height * 4; }
    Element* PixelAt(uint32_t x, uint32_t y) const { return Bits() + (size_t(y) * m_width + x) * 4; }

protected:
    // Every change of the buffer goes through here, so the old one retires.
    void SetPixels(VsPixelBuffer&& pixels)
    {
        CScriptPixelKeeper::Retire(m_pixels);
        m_pixels = std::move(pixels);
    }

public:
    // Registered by offset as the script's "const uint width" and "height".
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int m_refCount = 1;
    VsPixelBuffer m_pixels;
};

class CByteImage : public TScriptImage<BYTE, CByteImage> {
public:
    // Resampled with the two-pass bilinear filter; nothing without pixels.
    bool Resize(uint32_t width, uint32_t height);
    void RGB2YUV();
    void YUV2RGB();
};

class CFloatImage : public TScriptImage<float, CFloatImage> {
public:
    // Area resampling, width first; each pass skipped when its size stays.
    bool Resize(uint32_t width, uint32_t height);
};

// One line of an area resampling: n values of 4 floats, stride floats apart,
// into m values (zeroed by the caller), in 16.16 fixed-point positions.
void ResampleAreaLine(const float* source, uint32_t n, size_t sourceStride, float* target, uint32_t m,
                      size_t targetStride);

} // namespace torvane
