// Exporting 100 rendered 640 x 480 frames (JPEG files, as the renderer leaves
// them) to an animated GIF end to end: decoding, resizing to 480 x 360,
// sharpening and coding. Beside it, on the same frames in the same run: the
// decoding alone, one frame after the other, and the encoder's own time on
// the processed frames. The goal is an export of at most 1.3 times the sum
// (counter "ratio").

#include "AnimFrames.h"

#include "animation/AnimExportServices.h"
#include "animation/AnimExportWriter.h"
#include "animation/AnimFrameRenderer.h"
#include "animation/AnimGifEncoder.h"
#include "platform/framework/Paths.h"
#include "platform/framework/WorkerPool.h"
#include "platform/windowing/FileDialog.h"
#include "raster/ISImageEx.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class QuietHost : public IAnimExportServices {
public:
    void SetBusy(bool) override {}
    void SetProgressRange(int32_t) override {}
    void SetProgressPos(int32_t) override {}
    void PumpMessages() override {}
    bool IsStopRequested() const override { return false; }
    void ClearStopRequest() override {}
    void SetCaption(const CString&) override {}
    void SetInfoText(const CString&) override {}
    void ShowPreview(const CDIBSection&, int) override {}
    void ShowPreview(const CISImageEx&, int) override {}
    void SetFrameSlider(int, int) override {}
    std::function<void(const CDIBSection&)> PreviewOffThread(int) override { return {}; }
};

// The rendered frames, written once into a folder of their own.
struct RenderedFrames {
    std::string folder;
    CStringArray paths;
    RenderedFrames()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        // The export remembers its folder in the profile: keep it out of the user's.
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        for (int k = 0; k < bench::kFrames; ++k) {
            const std::vector<BYTE> rgba = bench::MakeFrame(k);
            CISImageEx picture;
            picture.Create(bench::kWidth, bench::kHeight, 32);
            std::copy(rgba.begin(), rgba.end(), picture.GetBits());
            picture.ConvertTo24();
            picture.jpegQuality = 98;
            char name[32];
            std::snprintf(name, sizeof name, "/frame%06d.jpg", k + 1);
            const CString path = CString::FromUtf8(folder + name);
            if (picture.SaveFile(path, IS_TYPE_JPEG) != 0) std::abort();
            paths.Add(path);
        }
    }
    ~RenderedFrames()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const RenderedFrames& Rendered()
{
    static RenderedFrames frames;
    return frames;
}

CAnimExportSettings Settings()
{
    CAnimExportSettings settings;
    settings.documentFps = 25;
    settings.resize = 1;
    settings.newWidth = 480;
    settings.newHeight = 360;
    settings.resizeMethod = ANIM_RESIZE_SMOOTHER;
    settings.sharpen = 1;
    settings.sharpenAmount = 40;
    return settings;
}

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void ExportGifEndToEnd(benchmark::State& state)
{
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    const RenderedFrames& rendered = Rendered();
    const std::string gif = rendered.folder + "/out.gif";
    VsSetFileDialogHook([&](const VsFileDialogRequest&, VsFileDialogAnswer& answer) {
        answer.paths = {CString::FromUtf8(gif)};
        return true;
    });
    CAnimExportSettings settings = Settings();
    CAnimExportFrames frames;
    frames.previewJpegs.Copy(rendered.paths);
    QuietHost host;
    CAnimFrameRenderer renderer(nullptr, settings, frames, host);
    CAnimExportWriter writer(renderer, settings, frames, host);

    double decode = 0, encode = 0, exported = 0;
    for (auto _ : state) {
        // The decoding alone, frame after frame; the processing is not timed.
        std::vector<std::unique_ptr<CISImageEx>> pictures;
        auto start = std::chrono::steady_clock::now();
        for (INT_PTR i = 0; i < rendered.paths.GetSize(); ++i) {
            pictures.push_back(std::make_unique<CISImageEx>());
            LoadExportFrame(rendered.paths[i], *pictures.back());
        }
        decode += Seconds(start);
        std::vector<const CISImageEx*> list;
        for (auto& picture : pictures) {
            ApplyExportSettings(*picture, settings);
            list.push_back(picture.get());
        }
        // The encoder's own time on the processed frames.
        start = std::chrono::steady_clock::now();
        CAnimGifEncoder encoder;
        encoder.Open(CString::FromUtf8(rendered.folder + "/encoder.gif"));
        encoder.repeat = 0;
        encoder.AddFrames(list.data(), list.size(), 4);
        encoder.Finish();
        encode += Seconds(start);

        start = std::chrono::steady_clock::now();
        writer.ExportGif();
        const double seconds = Seconds(start);
        exported += seconds;
        state.SetIterationTime(seconds);
    }
    VsSetFileDialogHook(nullptr);
    const double n = double(state.iterations());
    state.counters["decode_ms"] = decode / n * 1000;
    state.counters["encode_ms"] = encode / n * 1000;
    state.counters["export_ms"] = exported / n * 1000;
    state.counters["ratio"] = exported / (decode + encode);
    state.counters["file_bytes"] = double(std::filesystem::file_size(gif));
}

} // namespace

BENCHMARK(ExportGifEndToEnd)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
