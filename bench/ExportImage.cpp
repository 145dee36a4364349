// The image export: the palette quantiser with Floyd-Steinberg on the
// 12-megapixel photo-like picture beside GraphicsMagick's QuantizeImage in
// the same run (goal: within 1.5 times its time), and the whole export of a
// 1920 × 1080 PNG beside the kit's PNG write of the same pixels alone (goal:
// within 1.2 times).

#include "PhotoPicture.h"
#include "exchange/ExportDlg.h"
#include "exchange/PaletteQuantizer.h"
#include "platform/imaging/KitFiles.h"
#include "platform/windowing/FileDialog.h"

#include <benchmark/benchmark.h>

#include <magick/api.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// R, G, B from the photo picture's B, G, R.
const std::vector<BYTE>& PhotoRgb()
{
    static const std::vector<BYTE> rgb = [] {
        std::vector<BYTE> p = bench::PhotoPicture(3);
        for (size_t i = 0; i < p.size(); i += 3) std::swap(p[i], p[i + 2]);
        return p;
    }();
    return rgb;
}

void BM_PaletteQuantizerFloydSteinberg(benchmark::State& state)
{
    const std::vector<BYTE>& rgb = PhotoRgb();
    std::vector<BYTE> indices(rgb.size() / 3);
    BYTE palette[1024];
    for (auto _ : state) {
        CPaletteQuantizer quantizer;
        if (!quantizer.Quantize(rgb.data(), indices.data(), bench::kPhotoWidth, bench::kPhotoHeight, 256, palette,
                                kDitherFloydSteinberg))
            state.SkipWithError("quantiser failed");
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_PaletteQuantizerFloydSteinberg)->Unit(benchmark::kMillisecond)->UseRealTime();

// GraphicsMagick's quantiser with its error diffusion, on an image made from
// the same pixels (making it is not timed).
void BM_GraphicsMagickQuantize(benchmark::State& state)
{
    static const bool initialised = (InitializeMagick(nullptr), true);
    (void)initialised;
    const std::vector<BYTE>& rgb = PhotoRgb();
    for (auto _ : state) {
        state.PauseTiming();
        ExceptionInfo exception;
        GetExceptionInfo(&exception);
        Image* image = ConstituteImage(bench::kPhotoWidth, bench::kPhotoHeight, "RGB", CharPixel, rgb.data(),
                                       &exception);
        QuantizeInfo info;
        GetQuantizeInfo(&info);
        info.number_colors = 256;
        info.dither = 1;
        state.ResumeTiming();
        if (!image || !QuantizeImage(&info, image)) state.SkipWithError("GraphicsMagick failed");
        state.PauseTiming();
        if (image) DestroyImage(image);
        DestroyExceptionInfo(&exception);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GraphicsMagickQuantize)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

std::string TargetPath()
{
    return (std::filesystem::temp_directory_path() / ("vistrel-bench-export-" + std::to_string(getpid()) + ".png"))
        .string();
}

// The capture as the export's source: the photo picture's top-left corner.
std::vector<BYTE> ScreenRgb()
{
    const std::vector<BYTE>& photo = PhotoRgb();
    std::vector<BYTE> rgb(size_t(kScreenWidth) * kScreenHeight * 3);
    for (int y = 0; y < kScreenHeight; ++y)
        std::copy_n(&photo[size_t(y) * bench::kPhotoWidth * 3], size_t(kScreenWidth) * 3,
                    &rgb[size_t(y) * kScreenWidth * 3]);
    return rgb;
}

void BM_ExportImagePng(benchmark::State& state)
{
    const std::string path = TargetPath();
    VsSetFileDialogHook([&](const VsFileDialogRequest&, VsFileDialogAnswer& answer) {
        answer.paths.push_back(CString::FromUtf8(path));
        return true;
    });
    const std::vector<BYTE> rgb = ScreenRgb();
    CExportDlg dialog;
    dialog.Settings.FormatIndex = kExportPng;
    dialog.SourceRGB = VsPixelBuffer(rgb.size());
    std::copy(rgb.begin(), rgb.end(), dialog.SourceRGB.Data());
    dialog.SourceMask = VsPixelBuffer(rgb.size() / 3);
    dialog.SourceWidth = kScreenWidth;
    dialog.SourceHeight = kScreenHeight;
    for (auto _ : state) dialog.ExportImage(1);
    VsSetFileDialogHook(nullptr);
    std::remove(path.c_str());
}
BENCHMARK(BM_ExportImagePng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KitPngWrite(benchmark::State& state)
{
    const std::string path = TargetPath();
    const std::vector<BYTE> rgb = ScreenRgb();
    const KitResolution resolution{2834.64, 2834.64, IS6_RES_PNG_PER_METRE};
    for (auto _ : state) {
        HISDEST dest = _is6_OpenFileDestW(CString::FromUtf8(path), 0);
        _is6_WritePNG(dest, rgb.data(), kScreenWidth, kScreenHeight, kScreenWidth * 3, 8, 0, nullptr, IS6_PNG_RGB,
                      0.345, &resolution, 0);
        _is6_CloseDest(dest);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_KitPngWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
