// libFuzzer target for the picture file the desktop portal hands back after a
// screenshot: arbitrary bytes as that file through CScreenPortal::ReadPicture.
// A picture that reads has width × height opaque pixels; anything else is
// refused, never a crash, a leak or a runaway allocation.
// Build and run as fuzz/KitReadersFuzz.cpp describes, with the target
// fuzz_PortalPictureFuzz.

#include "FuzzSupport.h"
#include "platform/desktop/ScreenPortal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input;
    static const CString path = CString::FromUtf8(input.Path());
    if (!input.Write(data, size)) return 0;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!CScreenPortal::ReadPicture(path, &pixels, &width, &height)) return 0;
    if (width < 1 || height < 1 || pixels.size() != size_t(width) * size_t(height))
        fuzz::Finding("a picture read is not width × height pixels");
    for (uint32_t pixel : pixels)
        if (pixel >> 24 != 0xFF) fuzz::Finding("a pixel of the picture read is not opaque");
    return 0;
}
