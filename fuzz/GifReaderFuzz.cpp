// libFuzzer target for the program's own GIF reader: the bytes as a file,
// its first image read. A picture that comes back has the size it claims,
// within the reader's limit, and the block holds all of it; a failure says
// why. Build and run as fuzz/KitReadersFuzz.cpp describes, with the target
// fuzz_GifReaderFuzz.

#include "raster/GifCodec.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input;
    if (!input.Write(data, size)) return 0;
    GifDecodeState state;
    int width = -1, height = -1;
    COLORREF transparent = 0;
    HGLOBAL block = ReadGif(&state, input.Path().c_str(), &width, &height, &transparent);
    if (!block) {
        if (state.error == GIF_OK) std::abort();
        return 0;
    }
    const unsigned long long bytes = 3ull * unsigned(width) * unsigned(height);
    if (width < 1 || height < 1 || bytes > kGifMaxImageBytes || GlobalSize(block) < bytes) std::abort();
    const volatile BYTE* pixels = static_cast<const BYTE*>(GlobalLock(block));
    (void)pixels[0], (void)pixels[bytes - 1];
    GlobalUnlock(block);
    GlobalFree(block);
    return 0;
}
