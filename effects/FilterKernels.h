#pragma once
// The Tweak filters' kernels, by family. Each family hands out, for a filter
// index, the loop over the whole picture with its kernel built in, so the
// kernel is chosen once per picture and inlined into its loop.

#include "effects/FilterFactory.h"
#include "effects/FilterPixel.h"
#include "platform/framework/WorkerPool.h"

typedef void (*FilterImageRunner)(CFilterFactory& f);

// Runs kernel(pixel) for every pixel of rows first .. last - 1, rows in
// order, columns from 0.
template <class Kernel>
void RunFilterKernelRows(CFilterFactory& f, const Kernel& kernel, int first, int last)
{
    const int width = f.Width();
    const int height = f.Height();
    int params[CFilterPixel::kParamCount];
    for (int i = 0; i < CFilterPixel::kParamCount; ++i) params[i] = f.GetParam(i);
    const size_t offset = size_t(first) * size_t(width) * 4;
    const BYTE* src = f.Backup() + offset;
    BYTE* dst = f.Target() + offset;
    CFilterPixel pixel(f.Backup(), width, height, params, f.m_scratch, &f.m_dust);
    for (int y = first; y < last; ++y) {
        for (int x = 0; x < width; ++x, src += 4, dst += 4) {
            pixel.SetCurrent(x, y, src, dst);
            kernel(pixel);
        }
    }
}

// Runs kernel(pixel) for every pixel, rows from 0, columns from 0.
template <class Kernel>
void RunFilterKernelWith(CFilterFactory& f, const Kernel& kernel)
{
    RunFilterKernelRows(f, kernel, 0, f.Height());
}

// For a kernel that reads only the backup and the parameters and writes only
// its own pixel (no random numbers, no kept state): bands of rows run side by
// side on the worker pool, with the bytes of a run in reading order.
template <class Kernel>
void RunPixelKernelPooled(CFilterFactory& f, const Kernel& kernel)
{
    CWorkerPool::Shared().ForBands(size_t(f.Height()), CWorkerPool::RowsPerBand(size_t(f.Width()) * 4),
                                   [&](size_t first, size_t last) { RunFilterKernelRows(f, kernel, int(first), int(last)); });
}

template <void (*Kernel)(CFilterPixel&)>
void RunFilterKernel(CFilterFactory& f)
{
    // A lambda of its own type per kernel: the loop calls the kernel
    // directly, never through a pointer shared by all kernels.
    RunFilterKernelWith(f, [](CFilterPixel& pixel) { Kernel(pixel); });
}

// Where the parameters name red, green and blue in that order, the place of
// channel c among them: 0 for red, 1 for green, 2 for blue.
constexpr int RgbOrder(int c) { return CFilterPixel::kRed - c; }

// nullptr when the index is not one of the family's.
FilterImageRunner ColorFilterRunner(int index);   // 0 .. 9
FilterImageRunner EffectFilterRunner(int index);  // 10 .. 12
FilterImageRunner ArtFilterRunner(int index);     // 13 .. 23
FilterImageRunner MosaicFilterRunner(int index);  // 24 .. 26
