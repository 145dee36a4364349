#pragma once
// Wu's variance-minimising colour quantisation of a packed 3-byte image.

#include "platform/framework/Types.h"

#include <cstdint>
#include <memory>

// Use: Init, Quantize once, Free (the destructor frees too).
class CWuQuantizer {
public:
    CWuQuantizer() = default;
    CWuQuantizer(UINT width, UINT height) { Init(width, height); }
    ~CWuQuantizer() { Free(); }
    CWuQuantizer(const CWuQuantizer&) = delete;
    CWuQuantizer& operator=(const CWuQuantizer&) = delete;

    // Allocates the zeroed tables for an image of this size. On failure
    // nothing stays allocated and Quantize refuses to run.
    bool Init(UINT width, UINT height);

    // Reduces width × height packed 3-byte pixels in place to at most
    // maxColors colours (raised to 2, capped at 256); each pixel takes the
    // rounded mean colour of its box. Returns 1, or 0 without touching the
    // pixels when the size differs from Init's or the tables are missing.
    int Quantize(BYTE* pixels, UINT width, UINT height, int maxColors);

    void Free();

private:
    // Cells of 5 bits per component, plus a zero plane in front on each axis
    // that makes the cumulative sums start at 0.
    static constexpr int kSide = 33;
    static constexpr int kCells = kSide * kSide * kSide;

    struct Box {
        int lower[3]; // each axis covers the cells lower + 1 .. upper
        int upper[3];
        int volume;
    };

    void BuildHistogram(const BYTE* pixels);
    void CumulateMoments();
    int64_t BoxSum(const Box& box, const int64_t* table) const;
    float BoxSum(const Box& box, const float* table) const;
    int64_t BoxBase(const Box& box, int axis, const int64_t* table) const;
    int64_t BoxPart(const Box& box, int axis, int position, const int64_t* table) const;
    float FindBestCut(const Box& box, int axis, const int64_t whole[3], int64_t wholeWeight, int* cut) const;
    bool CutBox(Box& a, Box& b) const;
    float BoxVariance(const Box& box) const;

    // Sums of 64 bits: 255 × the pixel count overflows 32 bits past 8.4 million pixels.
    std::unique_ptr<float[]> m_momentSq;
    std::unique_ptr<int64_t[]> m_weights;
    std::unique_ptr<int64_t[]> m_moment[3];
    uint16_t* m_cellIndex = nullptr;
    UINT m_width = 0;
    UINT m_height = 0;
};
