// torvane_raw_decoder: decodes one camera RAW file for the engine library in
// a process of its own, so that a fault of the decoder library on a hostile
// file ends this process and not the program. The protocol is in
// engine/imaging/CameraRawOutput.h.

#include "engine/imaging/CameraRawOutput.h"

#include <libraw/libraw.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using torvane::RawProcessedImage;

// Failures of this process other than "not RAW": the program says the
// decoder failed.
constexpr int kFailed = 1;
// Processor seconds before the kernel ends a decode that does not finish;
// the program's own time limit is the first to act.
constexpr rlim_t kProcessorSeconds = 600;

// The decoder's options for every run: camera white balance (automatic only
// where the file has no camera multipliers), sRGB, highlights clipped, full
// size, the decoder's default interpolation, the file's own orientation.
void SetOptions(libraw_output_params_t& options)
{
    options.use_camera_wb = 1;
    options.use_auto_wb = 0;
    options.output_color = 1;
    options.highlight = 0;
    options.output_bps = 16;
    options.half_size = 0;
    options.four_color_rgb = 0;
    options.use_fuji_rotate = 1;
    options.user_qual = -1;
    options.user_flip = -1;
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Unpacks and processes an opened file and writes the answer.
int ProcessOpened(LibRaw& raw)
{
    if (!torvane::RawResultFits(raw.imgdata.sizes.width, raw.imgdata.sizes.height)) return torvane::kRawDecoderRefused;
    if (raw.unpack() != LIBRAW_SUCCESS || raw.dcraw_process() != LIBRAW_SUCCESS) return torvane::kRawDecoderRefused;

    // The decoder's own account of its processed picture (after Fuji
    // rotation and stretching), as the size after orientation.
    int orientedWidth = 0, orientedHeight = 0, colors = 0, bits = 0;
    raw.get_mem_image_format(&orientedWidth, &orientedHeight, &colors, &bits);
    RawProcessedImage image;
    image.pixels = raw.imgdata.image;
    image.flip = raw.imgdata.sizes.flip & 7;
    const bool transposed = (image.flip & 4) != 0;
    image.width = transposed ? orientedHeight : orientedWidth;
    image.height = transposed ? orientedWidth : orientedHeight;
    image.colors = raw.imgdata.idata.colors;
    image.fujiRotatedLayout = raw.is_fuji_rotated() != 0;
    if (!image.pixels || !torvane::RawResultFits(image.width, image.height)) return torvane::kRawDecoderRefused;

    int width = 0, height = 0;
    torvane::RawOutputSize(image, width, height);
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[bytes]);
    if (!buffer) return kFailed;
    torvane::RawOutputRgb8(image, buffer.get(), width, height);

    torvane::RawDecoderAnswerHead head;
    std::memcpy(head.magic, torvane::kRawDecoderMagic, sizeof head.magic);
    head.width = static_cast<uint32_t>(width);
    head.height = static_cast<uint32_t>(height);
    if (!WriteAll(STDOUT_FILENO, &head, sizeof head) || !WriteAll(STDOUT_FILENO, buffer.get(), bytes)) return kFailed;
    return torvane::kRawDecoderDone;
}

int Run()
{
    struct stat status;
    if (fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return kFailed;
    if (status.st_size <= 0) return torvane::kRawDecoderRefused;
    const size_t size = static_cast<size_t>(status.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
    if (data == MAP_FAILED) return kFailed;

    std::unique_ptr<LibRaw> raw(new (std::nothrow) LibRaw(LIBRAW_OPTIONS_NONE));
    if (!raw) return kFailed;
    SetOptions(raw->imgdata.params);
    if (raw->open_buffer(data, size) != LIBRAW_SUCCESS) return torvane::kRawDecoderRefused;
    return ProcessOpened(*raw);
}

}  // namespace

int main()
{
    // Ends with the program that started it; a crash leaves no core file.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit processor = {kProcessorSeconds, kProcessorSeconds};
    setrlimit(RLIMIT_CPU, &processor);

    int result = kFailed;
    try {
        result = Run();
    } catch (...) {
        result = kFailed;
    }
    // Straight out: the answer is written, and the decoder's clean-up has
    // nothing left to give.
    _exit(result);
}
