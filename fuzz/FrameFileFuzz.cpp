// libFuzzer target for frame files: the block container opened from
// arbitrary bytes, every record read, and every frame decoded through the
// frame cache. Build and run as fuzz/KitReadersFuzz.cpp describes, with the
// target fuzz_FrameFileFuzz.

#include "animation/BlockStorage.h"
#include "animation/FBFCache.h"
#include "platform/imaging/KitLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// One in-memory file, rewritten for each input and opened by its /proc path.
int InputFile()
{
    static const int fd = memfd_create("fbf-fuzz", 0);
    return fd;
}

CString InputPath()
{
    return CString::FromUtf8("/proc/self/fd/" + std::to_string(InputFile()));
}

bool WriteInput(const uint8_t* data, size_t size)
{
    const int fd = InputFile();
    if (fd < 0 || ftruncate(fd, 0) != 0) return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool limited = (kit::SetMaxPixelBytes(uint64_t(16) << 20), true);
    (void)limited;
    if (size > (1u << 24) || !WriteInput(data, size)) return 0;
    const CString path = InputPath();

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
