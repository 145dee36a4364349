// libFuzzer target for camera-RAW decoding: arbitrary bytes go through the
// decoder process (torvane_raw_decoder beside the target) and, in this
// process, through the reader of that decoder's answer, so the size checks
// of the glue run on hostile input and a decoder fault stays an error. Build
// and run as fuzz/KitReadersFuzz.cpp describes, with the target
// fuzz_CameraRawFuzz. LibRaw's own coverage is not seen from here: the
// decoder is another process.

#include "engine/imaging/CameraRaw.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void CheckResult(BYTE* pixels, int width, int height)
{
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int width = -1, height = -1;
    CheckResult(torvane::DecodeRawMemory(data, size, width, height), width, height);

    // The same bytes as the decoder's answer.
    const int answer = memfd_create("answer", MFD_CLOEXEC);
    if (answer < 0) std::abort();
    if (size > 0 && write(answer, data, size) != static_cast<ssize_t>(size)) std::abort();
    width = height = -1;
    CheckResult(torvane::ReadRawDecoderAnswer(answer, width, height), width, height);
    close(answer);
    return 0;
}
