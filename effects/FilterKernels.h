#pragma once
// The Tweak filters' kernels, by family. Each family hands out, for a filter
// index, the loop over the whole picture with its kernel built in, so the
// kernel is chosen once per picture and inlined into its loop.

#include "effects/FilterFactory.h"

typedef void (*FilterImageRunner)(CFilterFactory& f);

template <void (*Kernel)(CFilterFactory&)>
void RunFilterKernel(CFilterFactory& f)
{
    const int width = f.Width();
    const int height = f.Height();
    const BYTE* src = f.Backup();
    BYTE* dst = f.Target();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, src += 4, dst += 4) {
            f.SetCurrent(x, y, src, dst);
            Kernel(f);
        }
    }
}

// Where the parameters name red, green and blue in that order, the place of
// channel c among them: 0 for red, 1 for green, 2 for blue.
constexpr int RgbOrder(int c) { return CFilterFactory::kRed - c; }

// nullptr when the index is not one of the family's.
FilterImageRunner ColorFilterRunner(int index);   // 0 .. 9
FilterImageRunner EffectFilterRunner(int index);  // 10 .. 12
FilterImageRunner ArtFilterRunner(int index);     // 13 .. 23
FilterImageRunner MosaicFilterRunner(int index);  // 24 .. 26
