#pragma once
// Small pictures for the bevel and lens tests: an object whose rendered
// image is a flat fill over a disc or square mask, a digest of pixels
// (common/PinnedPictures.h), and running a piece of work at a given number
// of pool threads.

#include "common/PinnedPictures.h"
#include "objects/DrawObject.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cstdint>
#include <vector>

struct BevelPicture {
    BevelPicture(int width, int height, bool disc, COLORREF fill) : w(width), h(height), mask(size_t(width) * height)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int dx = x - w / 2, dy = y - h / 2, r = std::min(w, h) / 2 - 1;
                const bool inside = disc ? dx * dx + dy * dy <= r * r : (x >= 4 && x < w - 4 && y >= 3 && y < h - 3);
                mask[size_t(y) * w + x] = inside ? 255 : 0;
            }
        o.RenderedImage.Create(w, h);
        o.RenderedImage.FillOpaque(fill);
        o.RenderedImage.SetAlphaFromMask(mask.data());
    }
    // Colours that change across the picture: blue along x, green along y.
    void Pattern()
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Pixel(x, y)[0] = BYTE(x * 9);
                Pixel(x, y)[1] = BYTE(y * 13);
            }
    }
    // x, y from the top: B, G, R, A.
    BYTE* Pixel(int x, int y) { return o.RenderedImage.GetBits() + (size_t(h - 1 - y) * w + x) * 4; }
    BYTE Mask(int x, int y) const { return mask[size_t(y) * w + x]; }

    CDrawObject o;
    int w;
    int h;
    std::vector<BYTE> mask;
};

// Runs work with the shared pool limited to threads, then restores it.
template <class Work>
void WithThreads(int threads, Work work)
{
    CWorkerPool::Shared().SetThreadCount(threads);
    work();
    CWorkerPool::Shared().SetThreadCount(0);
}
