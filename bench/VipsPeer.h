#pragma once
// What the benchmarks beside libvips share: the 12-megapixel picture made
// once per pixel size, one thread count for our pool and libvips alike, and
// a libvips operation run with every pixel computed into memory.

#include "PhotoPicture.h"
#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <vector>

namespace bench {

// Made once per pixel size and shared by every benchmark.
inline const std::vector<BYTE>& Photo(int bytesPerPixel)
{
    static std::vector<BYTE> pictures[5];
    if (pictures[bytesPerPixel].empty())
        pictures[bytesPerPixel] = PhotoPicture(bytesPerPixel);
    return pictures[bytesPerPixel];
}

// Our pool and libvips on the same number of threads (libvips started on first use).
inline void SetThreads(int threads)
{
    static const bool started = [] {
        VIPS_INIT("bench");
        vips_cache_set_max(0);
        return true;
    }();
    (void)started;
    CWorkerPool::Shared().SetThreadCount(threads);
    vips_concurrency_set(threads);
}

// The picture as a libvips image of `bands` bands over our bytes.
inline VipsImage* VipsPicture(int bands)
{
    const std::vector<BYTE>& pixels = Photo(bands);
    return vips_image_new_from_memory(pixels.data(), pixels.size(), kPhotoWidth, kPhotoHeight, bands,
                                      VIPS_FORMAT_UCHAR);
}

// Runs the operation on `threads` threads and computes every pixel into memory.
template <class Operation>
void RunVips(benchmark::State& state, int threads, int bands, Operation operation)
{
    SetThreads(threads);
    VipsImage* in = VipsPicture(bands);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (operation(in, &out) != 0)
            state.SkipWithError(vips_error_buffer());
        size_t size = 0;
        void* memory = out ? vips_image_write_to_memory(out, &size) : nullptr;
        benchmark::DoNotOptimize(memory);
        g_free(memory);
        if (out)
            g_object_unref(out);
    }
    g_object_unref(in);
}

} // namespace bench
