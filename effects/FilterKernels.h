#pragma once
// The Tweak filters' kernels, by family. Each family hands out, for a filter
// index, the loop over the whole picture with its kernel built in, so the
// kernel is chosen once per picture and inlined into its loop.

#include "effects/FilterFactory.h"
#include "effects/FilterPixel.h"

typedef void (*FilterImageRunner)(CFilterFactory& f);

// Runs kernel(pixel) for every pixel, rows from 0, columns from 0.
template <class Kernel>
void RunFilterKernelWith(CFilterFactory& f, const Kernel& kernel)
{
    const int width = f.Width();
    const int height = f.Height();
    int params[CFilterPixel::kParamCount];
    for (int i = 0; i < CFilterPixel::kParamCount; ++i) params[i] = f.GetParam(i);
    const BYTE* src = f.Backup();
    BYTE* dst = f.Target();
    CFilterPixel pixel(src, width, height, params, f.m_scratch, &f.m_dust);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, src += 4, dst += 4) {
            pixel.SetCurrent(x, y, src, dst);
            kernel(pixel);
        }
    }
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
