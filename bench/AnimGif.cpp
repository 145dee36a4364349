// Writing an animated GIF of 100 frames of 640 x 480 (gradients with moving
// shapes): our encoder (NeuQuant at sampling factor 10, frames quantised side
// by side on the worker pool) beside libvips' gifsave (cgif) and
// GraphicsMagick, all in-process on the same frames. The file size of each
// goes beside its time, and GraphicsMagick's reader counts the frames of
// every file written (outside the timing): a writer that wrote fewer than
// all of them, or no GIF at all, fails its benchmark.

#include "AnimFrames.h"
#include "VipsPeer.h"

#include "animation/AnimGifEncoder.h"
#include "raster/ISImageEx.h"

#include <magick/api.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using bench::kFrames;
using bench::kHeight;
using bench::kWidth;
using bench::MakeFrame;
constexpr int kDelay = 4; // hundredths of a second

const std::vector<std::vector<BYTE>>& Frames()
{
    static std::vector<std::vector<BYTE>> frames = [] {
        std::vector<std::vector<BYTE>> made;
        for (int k = 0; k < kFrames; ++k) made.push_back(MakeFrame(k));
        return made;
    }();
    return frames;
}

void StartMagick()
{
    static const bool started = [] {
        InitializeMagick(nullptr);
        return true;
    }();
    (void)started;
}

// The frames of a written file as GraphicsMagick reads them, with the name of
// the format it found; the benchmark fails unless the file is a GIF of every frame.
void CheckFrames(benchmark::State& state, const void* file, size_t bytes)
{
    StartMagick();
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    ImageInfo* info = CloneImageInfo(nullptr);
    Image* images = bytes ? BlobToImage(info, file, bytes, &exception) : nullptr;
    const size_t frames = images ? GetImageListLength(images) : 0;
    const bool gif = images && std::strcmp(images->magick, "GIF") == 0;
    state.counters["frames"] = double(frames);
    if (!gif || frames != size_t(kFrames)) state.SkipWithError("the file is not a GIF of every frame");
    if (images) DestroyImageList(images);
    DestroyImageInfo(info);
    DestroyExceptionInfo(&exception);
}

void Ours(benchmark::State& state)
{
    bench::SetThreads(int(state.range(0)));
    std::vector<std::unique_ptr<CISImageEx>> pictures;
    std::vector<const CISImageEx*> list;
    for (const auto& frame : Frames()) {
        pictures.push_back(std::make_unique<CISImageEx>());
        pictures.back()->Create(kWidth, kHeight, 32);
        std::copy(frame.begin(), frame.end(), pictures.back()->GetBits());
        list.push_back(pictures.back().get());
    }
    // The file goes into memory, as the peers' do.
    std::vector<char> buffer(size_t(kWidth) * kHeight * kFrames);
    size_t bytes = 0;
    for (auto _ : state) {
        FILE* stream = fmemopen(buffer.data(), buffer.size(), "wb");
        CAnimGifEncoder encoder;
        encoder.Start(stream);
        encoder.repeat = 0;
        const bool added = encoder.AddFrames(list.data(), list.size(), kDelay);
        const long beforeTrailer = ftell(stream);
        if (!added || !encoder.Finish()) state.SkipWithError("writing failed"); // Finish closes the stream
        bytes = size_t(beforeTrailer) + 1;                                        // and the trailer byte
    }
    state.counters["file_bytes"] = double(bytes);
    CheckFrames(state, buffer.data(), bytes);
}

void VipsGifsave(benchmark::State& state)
{
    bench::SetThreads(int(state.range(0)));
    std::vector<BYTE> tall;
    for (const auto& frame : Frames()) tall.insert(tall.end(), frame.begin(), frame.end());
    size_t bytes = 0;
    std::vector<BYTE> written;
    for (auto _ : state) {
        VipsImage* in =
            vips_image_new_from_memory(tall.data(), tall.size(), kWidth, kHeight * kFrames, 4, VIPS_FORMAT_UCHAR);
        vips_image_set_int(in, "page-height", kHeight);
        std::vector<int> delays(kFrames, kDelay * 10);
        vips_image_set_array_int(in, "delay", delays.data(), kFrames);
        vips_image_set_int(in, "loop", 0);
        void* buffer = nullptr;
        size_t size = 0;
        if (vips_gifsave_buffer(in, &buffer, &size, nullptr) != 0) state.SkipWithError(vips_error_buffer());
        bytes = size;
        written.assign(static_cast<const BYTE*>(buffer), static_cast<const BYTE*>(buffer) + size);
        g_free(buffer);
        g_object_unref(in);
    }
    state.counters["file_bytes"] = double(bytes);
    CheckFrames(state, written.data(), written.size());
}

// Each frame's magick names the format ImageToBlob writes: set to GIF on
// every frame, with adjoin, the list goes out as one animated GIF.
void GraphicsMagick(benchmark::State& state)
{
    StartMagick();
    SetMagickResourceLimit(ThreadsResource, static_cast<magick_int64_t>(state.range(0)));
    size_t bytes = 0;
    std::vector<BYTE> written;
    for (auto _ : state) {
        ExceptionInfo exception;
        GetExceptionInfo(&exception);
        Image* images = nullptr;
        for (const auto& frame : Frames()) {
            Image* image = ConstituteImage(kWidth, kHeight, "RGBA", CharPixel, frame.data(), &exception);
            if (!image) break;
            image->delay = kDelay;
            image->iterations = 0;
            std::snprintf(image->magick, sizeof image->magick, "GIF");
            AppendImageToList(&images, image);
        }
        images = images ? GetFirstImageInList(images) : nullptr; // appending leaves the last frame in hand
        ImageInfo* info = CloneImageInfo(nullptr);
        std::snprintf(info->magick, sizeof info->magick, "GIF");
        info->adjoin = 1;
        size_t size = 0;
        void* blob = images ? ImageToBlob(info, images, &size, &exception) : nullptr;
        if (!blob) state.SkipWithError("GraphicsMagick could not write the GIF");
        bytes = size;
        if (blob) written.assign(static_cast<const BYTE*>(blob), static_cast<const BYTE*>(blob) + size);
        MagickFree(blob);
        DestroyImageInfo(info);
        DestroyImageList(images);
        DestroyExceptionInfo(&exception);
    }
    state.counters["file_bytes"] = double(bytes);
    CheckFrames(state, written.data(), written.size());
}

} // namespace

BENCHMARK(Ours)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(VipsGifsave)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(GraphicsMagick)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
