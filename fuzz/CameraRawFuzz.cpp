// libFuzzer target for camera-RAW decoding: arbitrary bytes go through the
// decoder's memory open, processing and our 8-bit output step, so the size
// checks of the glue run on hostile input. Build and run as
// fuzz/KitReadersFuzz.cpp describes, with the target fuzz_CameraRawFuzz
// (give it -rss_limit_mb=4096: the decoder may take up to 2 GB for a
// file that claims a large sensor).

#include "engine/imaging/CameraRaw.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int width = -1, height = -1;
    BYTE* pixels = torvane::DecodeRawMemory(data, size, width, height);
    if (pixels) {
        if (width < 1 || height < 1 || int64_t(width) * height * 3 > (int64_t(1) << 31)) std::abort();
        // Touch the first and the last byte: the buffer must hold the whole picture.
        volatile BYTE edge = pixels[0];
        edge = pixels[size_t(width) * height * 3 - 1];
        (void)edge;
        delete[] pixels;
    } else if (width != -1 || height != -1) {
        std::abort(); // a failure must leave the sizes untouched
    }
    return 0;
}
