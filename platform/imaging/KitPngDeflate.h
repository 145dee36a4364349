#pragma once
// PNG writing of whole 8-bit pictures without libpng: the rows are filtered
// side by side on the worker pool (each row's filter chosen as libpng chooses
// it: the least sum of the filtered bytes taken as signed), and the image
// data is deflated at once, as one zlib stream, by libdeflate, which
// compresses screen pictures smaller than zlib at level 7 in a fraction of
// its time.

#include "platform/framework/Types.h"

#include <cstdint>

struct KitDest;

namespace kit {

struct PngWholeRequest {
    const BYTE* pixels = nullptr;
    UINT width = 0;
    UINT height = 0;
    UINT rowBytes = 0;
    // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA; 8 bits a sample.
    UINT channels = 0;
    // The pHYs chunk's values, written when hasResolution is set.
    bool hasResolution = false;
    uint32_t xPerUnit = 0;
    uint32_t yPerUnit = 0;
    BYTE unit = 0;
};

enum class PngWholeEnd { Written, WriteFailed, NotTaken };

// Writes the PNG file to dest. NotTaken, with nothing written, when the
// picture is not one this writer takes or its buffers cannot be had (the
// caller writes it with libpng); WriteFailed when dest refused bytes (error
// holds its code).
PngWholeEnd WritePngWhole(KitDest* dest, const PngWholeRequest& request, UINT& error);

// The filter type (0 to 4) a row gets and its filtered bytes in out (bytes
// long); prior is the row above, or null for the first row.
int FilterPngRow(const BYTE* row, const BYTE* prior, size_t bytes, UINT bytesPerPixel, BYTE* out);

}  // namespace kit
