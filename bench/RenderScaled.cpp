// A high-resolution render to a file: an A4 page (794 × 1123) of 30 shapes
// rendered again at 4× (3176 × 4492) and written as PNG. Target: the peak
// memory the render adds stays within the target image, the largest
// object's scaled images (its rendered image, its mask and a work copy) and
// 16 MB of row bands. The counters report both, in megabytes.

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

std::unique_ptr<CVistrelDoc> Page(int* largestArea)
{
    auto doc = std::make_unique<CVistrelDoc>();
    doc->CanvasSize = CSize(kPageWidth, kPageHeight);
    *largestArea = 0;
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
        *largestArea = std::max(*largestArea, o->GetOuterWidth() * o->GetOuterHeight());
        doc->Objects.push_back(std::move(o));
    }
    return doc;
}

void BM_RenderScaledToPng(benchmark::State& state)
{
    int largestArea = 0;
    std::unique_ptr<CVistrelDoc> doc = Page(&largestArea);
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
    const double largestObject = 3.0 * largestArea * kScale * kScale * 4;
    state.counters["peak_added_MB"] = peakAdded / kMegabyte;
    state.counters["budget_MB"] = (target + largestObject + kBandAllowance) / kMegabyte;
}
BENCHMARK(BM_RenderScaledToPng)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
