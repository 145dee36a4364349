#pragma once
// Histograms of node images: the data of the histogram picture that Levels
// and Histogram Auto-Stretch show in their box, and the walk that finds the
// tones between two counts of a 256-bin histogram.

#include "engine/imaging/QuickBitmap.h"

#include <array>

namespace torvane {

// What the histogram picture is drawn from: counts of every fourth pixel of
// every fourth row (red, green, blue, and combined, where each sample counts
// once at its largest channel and once at its mean), the markers and the
// channel the picture shows, and the picture's size.
struct NodeHistogramPicture {
    static constexpr int kWidth = 190;
    static constexpr int kHeight = 96;
    std::array<int, 256> red{};
    std::array<int, 256> green{};
    std::array<int, 256> blue{};
    std::array<int, 256> combined{};
    int low = 0;
    int high = 255;
    int middle = 0;
    int channel = 0;
    int width = 0;
    int height = 0;
    bool ready = false;

    // Counts image; nothing (and not ready) for an invalid image.
    void Count(const CQuickBitmap& image, int pictureWidth, int pictureHeight);
};

struct HistogramWindow {
    int low;   // the first bin where the running sum reaches the low count
    int high;  // a later bin where it reaches the high count; -1 when none does
};

// Walks the bins in order; the bin that reaches lowCount does not test highCount.
HistogramWindow FindHistogramWindow(const int histogram[256], long long lowCount, long long highCount);

} // namespace torvane
