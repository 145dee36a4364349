/*
 * Samples an image into four 256-bin histograms and, separately, turns two running counts into a
 * pair of tones by walking one histogram's bins upward.
 */
#include "engine/nodes/NodeHistogram.h"

#include <algorithm>

namespace torvane {

void NodeHistogramPicture::Count(const CQuickBitmap& image, int pictureWidth, int pictureHeight)
{
    if (!image.IsValid())
        return;
    red.fill(0);
    green.fill(0);
    blue.fill(0);
    combined.fill(0);
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    for (int y = 0; y < h; y += 4) {
        const BYTE* p = image.GetBits() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; x += 4, p += 16) {
            ++blue[p[0]];
            ++green[p[1]];
            ++red[p[2]];
            ++combined[std::max({p[0], p[1], p[2]})];
            // A grey sample raises the same bin twice, and combined sums to twice the total of
            // red.
            ++combined[std::min(255, (p[0] + p[1] + p[2]) / 3)];
        }
    }
    width = pictureWidth;
    height = pictureHeight;
    ready = true;
}

HistogramWindow FindHistogramWindow(const int histogram[256], long long lowCount, long long highCount)
{
    HistogramWindow window{0, -1};
    bool haveLow = false;
    long long sum = 0;
    for (int i = 0; i < 256; ++i) {
        sum += histogram[i];
        if (!haveLow) {
            if (sum >= lowCount) {
                window.low = i;
                haveLow = true;
            }
            // A bin that reaches both counts sets low alone: with every sample in bin 40 and both
            // counts positive, the window is 40 to 41.
            continue;
        }
        if (sum >= highCount) {
            window.high = i;
            break;
        }
    }
    return window;
}

} // namespace torvane
