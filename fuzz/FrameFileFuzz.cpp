// libFuzzer target for frame files: the block container opened from
// arbitrary bytes, every record read, and every frame decoded through the
// frame cache. Build and run as fuzz/KitReadersFuzz.cpp describes, with the
// target fuzz_FrameFileFuzz.

#include "animation/BlockStorage.h"
#include "animation/FBFCache.h"
#include "platform/imaging/KitLimits.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool limited = (kit::SetMaxPixelBytes(uint64_t(16) << 20), true);
    (void)limited;
    static fuzz::InputFile input;
    if (size > (1u << 24) || !input.Write(data, size)) return 0;
    const CString path = CString::FromUtf8(input.Path());

    CBlockStorage storage;
    if (storage.Open(path)) {
        for (int n = 0; n <= storage.GetRecordCount(); ++n) storage.ReadRecord(n);
        storage.FindRecordById(1);
        storage.Close();
    }

    CFBFCache cache;
    const int id = cache.AddFile(path);
    int w = 0, h = 0, count = 0, rate = 0, bpp = 0;
    if (id && cache.GetInfo(id, w, h, count, rate)) {
        const int frames = count < 256 ? count : 256;
        for (int frame = 0; frame < frames; ++frame) {
            cache.GetFrame(id, frame, w, h, bpp, true, false);
            cache.GetFrame(id, frame, w, h, bpp, false, true);
        }
    }
    return 0;
}
