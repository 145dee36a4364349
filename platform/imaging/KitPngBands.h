#pragma once
// A PNG of 8-bit samples deflated in bands on the worker pool: each band's
// filtered rows are compressed with the previous band's last 32 KiB as the
// preset dictionary and end on a byte boundary (a sync flush), the last with
// the stream's end, so the bands joined make one zlib stream any reader
// takes. Rows are filtered as libpng filters them (the filter with the least
// sum of absolute differences, per row), at the level and strategy asked.

#include "platform/imaging/ImagingKit.h"

#include <cstddef>
#include <cstdint>

namespace kit {

struct PngBandsJob {
    KitDest* dest = nullptr;
    const BYTE* pixels = nullptr;
    size_t stride = 0;      // bytes from one row to the next
    UINT width = 0;
    UINT height = 0;
    UINT channels = 3;      // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
    bool hasResolution = false;
    uint32_t xPerUnit = 0;
    uint32_t yPerUnit = 0;
    BYTE unit = 0;
    int level = 6;
    int strategy = 0;       // Z_DEFAULT_STRATEGY
    size_t rowsPerBand = 0; // 0: chosen from the row size
};

// True when a picture of this size deflates sooner in bands than on one thread.
bool PngBandsGain(UINT width, UINT height, UINT channels);

// Writes the whole file; the error code, IS_ERR_OK when written.
UINT WritePngBands(const PngBandsJob& job);

} // namespace kit
