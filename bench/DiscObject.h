#pragma once
// A drawing object for the object benchmarks: its rendered image a disc of
// colours over a transparent ground, the mask covering the disc, and a
// working copy of the mask that a stage may change.

#include "objects/DrawObject.h"

#include <algorithm>
#include <cstring>
#include <vector>

struct DiscObject {
    DiscObject(int width, int height)
        : w(width), h(height), mask(size_t(width) * height), image(size_t(width) * height * 4)
    {
        const long long r = std::min(w, h) / 2 - 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const long long dx = x - w / 2, dy = y - h / 2;
                const BYTE m = dx * dx + dy * dy <= r * r ? 255 : 0;
                mask[size_t(y) * w + x] = m;
                BYTE* p = &image[(size_t(h - 1 - y) * w + x) * 4];
                p[0] = BYTE(x);
                p[1] = BYTE(y);
                p[2] = 128;
                p[3] = m;
            }
        o.RenderedImage.Create(w, h);
        Reset();
    }
    // The rendered image and the working mask as they were made.
    void Reset()
    {
        std::memcpy(o.RenderedImage.GetBits(), image.data(), image.size());
        work = mask;
    }
    CDrawObject o;
    int w, h;
    std::vector<BYTE> mask, work, image;
};
