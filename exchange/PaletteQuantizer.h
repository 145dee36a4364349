#pragma once
// Reduces a 24-bit image to at most 256 colours and maps every pixel to a
// palette index, plain or dithered. The palette comes from a six-level
// colour tree over the top five bits of each component, pruned bottom-up by
// always merging the colour that stands for the fewest pixels. Everything is
// integer arithmetic, so the same image gives the same file everywhere.

#include "platform/framework/Types.h"

#include <cstdint>
#include <memory>

enum PaletteDither { kDitherNone = 0, kDitherTwoNeighbour = 1, kDitherFloydSteinberg = 2 };

class CPaletteQuantizer {
public:
    CPaletteQuantizer() = default;
    CPaletteQuantizer(const CPaletteQuantizer&) = delete;
    CPaletteQuantizer& operator=(const CPaletteQuantizer&) = delete;

    // pixels: width × height × 3 bytes (first, second, third component);
    // indices: width × height bytes. The palette receives min(max(colours,
    // 1), 256) entries of 4 bytes: third, second, first component and a
    // fourth byte left as it was (colours past those built are black).
    // 1 on success, 0 when a buffer is missing or memory runs out.
    int Quantize(const BYTE* pixels, BYTE* indices, int width, int height, int colours, BYTE* palette, int dither);

private:
    struct Node {
        // 64-bit sums: a picture past 16 megapixels of one light colour would overflow 32 bits.
        uint64_t sum[3];
        uint32_t colourWeight;
        uint32_t subtreeWeight;
        BYTE childMask;
        BYTE paletteIndex;
    };
    struct HeapEntry {
        BYTE level;
        uint16_t index;
    };

    int Run(const BYTE* pixels, BYTE* indices, size_t width, size_t height, int colours);
    void InitTables();
    bool AllocLevels();
    bool BuildHistogram(const BYTE* pixels, size_t count);
    uint32_t WeightOf(const HeapEntry& entry) const { return m_levels[entry.level][entry.index].subtreeWeight; }
    void SiftDown(int position);
    void Reduce(int colours);
    void AssignPalette(int level, int index);
    int FindClosest(int first, int second, int third) const;
    bool MapNearest(const BYTE* pixels, BYTE* indices, size_t count);
    bool MapDithered(const BYTE* pixels, BYTE* indices, size_t width, size_t height);
    void CopyPalette(BYTE* palette, int colours) const;
    void FreeTables();

    int Key(const BYTE* pixel) const { return m_keyFirst[pixel[0]] + m_keySecond[pixel[1]] + m_keyThird[pixel[2]]; }

    int m_dither = kDitherNone;
    uint16_t m_keyFirst[256] = {};
    uint16_t m_keySecond[256] = {};
    uint16_t m_keyThird[256] = {};
    int m_square[511] = {};
    BYTE m_palette[3][256] = {};
    int m_colourCount = 0;
    std::unique_ptr<Node[]> m_levels[6];
    std::unique_ptr<HeapEntry[]> m_heap;
    int m_heapSize = 0;
};
