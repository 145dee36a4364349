// The after-capture chain on a 1920 x 1080 capture with every step on
// (feather off, so buttonize and shadow run): tight crop, a resize preset,
// sharpen, detail, every photo filter, buttonize, border, shadow and the
// quick note.
// Targets: one run within 200 ms; the memory the run adds at its peak
// within five capture frames (1920 x 1080 x 3 bytes each), counted from the
// resident size before the run, so what the document already holds (the
// raw capture and the previous output) is not counted.

#include "document/VistrelDoc.h"
#include "platform/framework/PixelMemory.h"

#include "ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kFrameBytes = double(kWidth) * kHeight * 3;

// A desktop-like picture: a flat margin around windows with gradients,
// text-like stripes and edges, so that every step has work to do.
std::vector<BYTE> DesktopCapture()
{
    std::vector<BYTE> rgb(size_t(kWidth) * kHeight * 3, 236);
    for (int y = 24; y < kHeight - 30; ++y)
        for (int x = 16; x < kWidth - 16; ++x) {
            BYTE* p = &rgb[(size_t(y) * kWidth + x) * 3];
            const bool text = (y % 14) < 9 && ((x * 7 + y) % 11) < 5 && (x / 300) % 2 == 0;
            p[0] = text ? 20 : BYTE(x * 255 / kWidth);
            p[1] = text ? 20 : BYTE(y * 255 / kHeight);
            p[2] = text ? 20 : BYTE(128 + 100 * std::sin(x * 0.01 + y * 0.02));
        }
    return rgb;
}

void SwitchEveryStepOn(CVistrelDoc& doc)
{
    doc.CaptureTightCrop = 1;
    doc.CaptureResize = 1, doc.ResizeType = 3, doc.ResizeWidth = 1600, doc.ResizeHeight = 1000, doc.ResizeFilter = 0;
    doc.CaptureSharpen = 1, doc.SharpenValue = 40;
    doc.CaptureDetail = 1, doc.DetailValue = 40;
    doc.CapturePhotoFilter = 1;
    doc.AutoLevel = 1, doc.Gamma = 1, doc.DGamma = 1.2, doc.Levels = 1, doc.Levels0 = 5, doc.Levels255 = 250;
    doc.BlackWhite = 0;  // grey would make the later colour steps trivial
    doc.Boost = 1, doc.IBoost = 30, doc.Contrast = 1, doc.IContrast = 10, doc.Bright = 1, doc.IBright = 5;
    doc.CaptureFeather = 0;
    doc.CaptureButtonize = 1, doc.CaptureBorder = 1, doc.CaptureShadow = 1;
    doc.QuickNoteText = u"Captured for the benchmark: a note of two lines under the picture, wrapped by width.";
    doc.QuickNoteOn = 1;
}

void BM_ProcessCaptureImage(benchmark::State& state)
{
    CVistrelDoc doc;
    doc.CaptureImage = DesktopCapture();
    doc.CaptureWidth = kWidth;
    doc.CaptureHeight = kHeight;
    SwitchEveryStepOn(doc);
    doc.ProcessCaptureImage(nullptr);  // the output exists, as after a first run

    double peakFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long long before = StatusKilobytes("VmRSS");
        const bool peakReset = ResetPeakResident();
        state.ResumeTiming();
        doc.ProcessCaptureImage(nullptr);
        state.PauseTiming();
        if (peakReset) {
            const long long peak = StatusKilobytes("VmHWM");
            peakFrames = std::max(peakFrames, double(peak - before) * 1024.0 / kFrameBytes);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc.OutputImage.data());
    }
    state.counters["output_w"] = doc.OutputWidth;
    state.counters["output_h"] = doc.OutputHeight;
    state.counters["peak_frames"] = peakFrames;
}
BENCHMARK(BM_ProcessCaptureImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
