// libFuzzer target for the page measure of the PDF of JPEG pages: any bytes
// either give a positive size and densities or are refused, and the walk
// never reads past the bytes it was given (the copy is exactly their size).
// Build as fuzz/ProjectFileFuzz.cpp describes, with the target
// fuzz_JpegPageHeaderFuzz.

#include "exchange/JpegPagesPdf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    JpegPageMeasure measure;
    if (!MeasureJpegPage(bytes.data(), bytes.size(), measure)) return 0;
    if (measure.width < 1 || measure.height < 1 || !(measure.dpiX > 0) || !(measure.dpiY > 0)) std::abort();
    return 0;
}
