// A high-resolution render to a file: an A4 page (794 × 1123) of 30 shapes
// rendered again at 4× (3176 × 4492) and written as PNG. Target: the peak
// memory the render adds stays within the target image, what rendering the
// largest object alone at 4× adds (its scaled images and the pipeline's
// working buffers, measured the same way) and 16 MB of row bands. The
// counters report both, in megabytes.

#include "ResidentMemory.h"
#include "document/VistrelDoc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kPageWidth = 794, kPageHeight = 1123, kObjects = 30, kScale = 4;
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kBandAllowance = 16 * kMegabyte;

std::unique_ptr<CVistrelDoc> Page(const CDrawObject** largest)
{
    auto doc = std::make_unique<CVistrelDoc>();
    doc->CanvasSize = CSize(kPageWidth, kPageHeight);
    int largestArea = 0;
    for (int k = 0; k < kObjects; ++k) {
        const int w = 80 + (k * 53) % 220, h = 60 + (k * 71) % 180;
        auto o = std::make_unique<CDrawObject>();
        o->Type = OBJ_BEZIER;
        if (k % 2)
            o->Bezier.MakeEllipse();
        else
            o->Bezier.MakeRectangle();
        o->Box.Set((k * 131) % (kPageWidth - w), (k * 89) % (kPageHeight - h), w, h, 0);
        o->FillColor = RGB(k * 8, 255 - k * 8, 128);
        o->SetSize(w, h);
        if (o->GetOuterWidth() * o->GetOuterHeight() > largestArea) {
            largestArea = o->GetOuterWidth() * o->GetOuterHeight();
            *largest = o.get();
        }
        doc->Objects.push_back(std::move(o));
    }
    return doc;
}

// The memory rendering one object again at the scale adds, as the scaled render does it.
double ObjectAtScale(const CDrawObject& object)
{
    const long long before = StatusKilobytes("VmRSS");
    if (!ResetPeakResident()) return 0;
    {
        CDrawObject copy;
        copy.CopyFrom(&object);
        const CRect outer = object.GetOuterRect();
        copy.RenderScale = kScale;
        copy.Box.Set(outer.left * kScale, outer.top * kScale, outer.Width() * kScale, outer.Height() * kScale,
                     object.Box.Border * kScale);
        copy.RenderedImage.Create(outer.Width() * kScale, outer.Height() * kScale);
        copy.Render();
    }
    return (StatusKilobytes("VmHWM") - before) * 1024.0;
}

void BM_RenderScaledToPng(benchmark::State& state)
{
    const CDrawObject* largest = nullptr;
    std::unique_ptr<CVistrelDoc> doc = Page(&largest);
    const double largestObject = ObjectAtScale(*largest);
    std::string folder = (std::filesystem::temp_directory_path() / "vistrel-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const CString path((std::filesystem::path(folder) / "page.png").u16string().c_str());
    double peakAdded = 0;
    for (auto _ : state) {
        const long long before = StatusKilobytes("VmRSS");
        const bool measured = ResetPeakResident();
        int width = 0, height = 0;
        const int result = doc->RenderToImageFile(path, CString(), kScale - 2, 0, 0, CString(), CString(), FALSE,
                                                  nullptr, &width, &height);
        if (result != 1 || width != kPageWidth * kScale) state.SkipWithError("render failed");
        if (measured) peakAdded = std::max(peakAdded, (StatusKilobytes("VmHWM") - before) * 1024.0);
    }
    std::filesystem::remove_all(folder);
    const double target = double(kPageWidth) * kScale * kPageHeight * kScale * 4;
    state.counters["peak_added_MB"] = peakAdded / kMegabyte;
    state.counters["largest_object_MB"] = largestObject / kMegabyte;
    state.counters["budget_MB"] = (target + largestObject + kBandAllowance) / kMegabyte;
}
BENCHMARK(BM_RenderScaledToPng)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
