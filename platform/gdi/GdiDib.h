#pragma once
// Reading the layout of caller-supplied device-independent bitmaps and
// converting their rows to and from pixel words.

#include "platform/gdi/GdiInternal.h"

namespace vsgdi {

struct DibLayout {
    int width = 0;
    int height = 0;  // absolute
    bool bottomUp = true;
    int bitCount = 0;
    size_t stride = 0;  // bytes per stored row, rounded to 4
    DWORD masks[3] = {0, 0, 0};  // 16 and 32 bits: red, green, blue
    const RGBQUAD* palette = nullptr;
    int paletteCount = 0;
};

// Checks a header for what the transfers support (1, 4, 8, 16, 24 and 32
// bits, uncompressed or with bit fields) and sane sizes; false otherwise.
bool ReadDibLayout(const BITMAPINFO* info, UINT usage, DibLayout& out);

// Pixels x0 .. x0 + count - 1 of a stored row as words; alpha comes from
// 32-bit rows, 0 from every other depth.
void DecodeDibRow(const DibLayout& layout, const uint8_t* row, int x0, int count, uint32_t* out);

// Writes words into a stored row of 24 or 32 bits.
void EncodeDibRow(const DibLayout& layout, const uint32_t* words, int count, uint8_t* row);

}  // namespace vsgdi
