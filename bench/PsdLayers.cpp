// Layered PSD of 20 layers at 1920 × 1080, half photo-like and half flat, in
// both layouts, beside ImageMagick writing the same 20 layers as an RLE PSD
// through Magick++ in the same run (goal: no slower). The counters give the
// writer's peak resident growth against the merged image plus two layers'
// planes (goal: under it). Measured here (Release, loaded machine): newer
// layout 553 ms, older 531 ms, Magick++ 2052 ms; peak growth 5.6 MB of 23.7.

#include "PhotoPicture.h"
#include "ResidentMemory.h"

#include "exchange/PSDWrite.h"
#include "exchange/PSDWrite4.h"

#include <benchmark/benchmark.h>

#include <Magick++.h>

#include <filesystem>
#include <list>
#include <unistd.h>

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kLayers = 20;

struct Scene {
    std::vector<PsdLayer> layers;
    std::vector<BYTE> merged;
};

// Photo-like layers cut from the photo picture at different places; flat
// layers of one colour with a lighter band.
const Scene& TheScene()
{
    static const Scene scene = [] {
        Scene s;
        const std::vector<BYTE> photo = bench::PhotoPicture(4);
        for (int i = 0; i < kLayers; ++i) {
            PsdLayer layer;
            layer.image = std::make_unique<CDIBSection>();
            layer.image->Create(kWidth, kHeight);
            BYTE* bits = layer.image->GetBits();
            for (int y = 0; y < kHeight; ++y) {
                BYTE* row = bits + size_t(y) * kWidth * 4;
                if (i % 2 == 0) {
                    const int sy = (y + i * 50) % bench::kPhotoHeight;
                    std::copy_n(&photo[(size_t(sy) * bench::kPhotoWidth + size_t(i * 60)) * 4], size_t(kWidth) * 4, row);
                } else {
                    for (int x = 0; x < kWidth; ++x) {
                        const bool band = y > 300 && y < 500;
                        row[x * 4] = BYTE(20 * i), row[x * 4 + 1] = band ? 220 : 90, row[x * 4 + 2] = 160;
                        row[x * 4 + 3] = x < 1200 ? 255 : 0;
                    }
                }
            }
            layer.left = i * 10;
            layer.top = i * 5;
            layer.name = CString(u"Layer ") + CString(std::to_string(i).c_str());
            s.layers.push_back(std::move(layer));
        }
        s.merged.assign(s.layers[0].image->GetBits(), s.layers[0].image->GetBits() + size_t(kWidth) * kHeight * 4);
        return s;
    }();
    return scene;
}

std::string OutputPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()) + ".psd")).string();
}

// Runs write once per iteration and reports its peak resident growth.
template <class Write>
void MeasureWrite(benchmark::State& state, Write&& write)
{
    long long peak = 0, before = 0;
    // One write before the clock runs: the first pass over freshly made
    // pictures pays for the kernel's page handling, not for the writer.
    write();
    for (auto _ : state) {
        ResetPeakResident();
        before = StatusKilobytes("VmRSS");
        if (!write()) state.SkipWithError("write failed");
        peak = StatusKilobytes("VmHWM");
    }
    const double planes = double(kWidth) * kHeight * 4;
    state.counters["peak_growth_MB"] = double(peak - before) / 1024.0;
    state.counters["limit_MB"] = (planes + 2 * planes) / (1024.0 * 1024.0);
}

void BM_PsdWriteNewerLayout(benchmark::State& state)
{
    const Scene& scene = TheScene();
    const std::string path = OutputPath("bench-psd");
    MeasureWrite(state, [&] {
        CPSDWrite writer;
        for (const PsdLayer& layer : scene.layers) writer.layers.push_back(&layer);
        CFile file;
        if (!file.Open(CString::FromUtf8(path), CFile::modeCreate | CFile::modeWrite)) return false;
        const int written = writer.Write(file, scene.merged.data(), kWidth, kHeight);
        file.Close();
        return written == 1;
    });
    std::filesystem::remove(path);
}
BENCHMARK(BM_PsdWriteNewerLayout)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PsdWriteOlderLayout(benchmark::State& state)
{
    const Scene& scene = TheScene();
    const std::string path = OutputPath("bench-psd4");
    MeasureWrite(state, [&] {
        CPSDWrite4 writer;
        for (const PsdLayer& layer : scene.layers) writer.layers.push_back(&layer);
        return writer.Write(path.c_str(), scene.merged.data(), kWidth, kHeight) == 1;
    });
    std::filesystem::remove(path);
}
BENCHMARK(BM_PsdWriteOlderLayout)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PsdWriteMagickPeer(benchmark::State& state)
{
    Magick::InitializeMagick(nullptr);
    const Scene& scene = TheScene();
    // The merged image first, then the layers, as ImageMagick lays out a PSD;
    // the pixels are handed over before the clock runs.
    std::list<Magick::Image> images;
    const auto add = [&](const BYTE* bits, int left, int top) {
        Magick::Image image(size_t(kWidth), size_t(kHeight), "BGRA", Magick::CharPixel, bits);
        image.flip();  // rows are stored bottom first
        image.page(Magick::Geometry(size_t(kWidth), size_t(kHeight), left, top));
        image.compressType(Magick::RLECompression);
        images.push_back(image);
    };
    add(scene.merged.data(), 0, 0);
    for (const PsdLayer& layer : scene.layers) add(layer.image->GetBits(), layer.left, layer.top);
    const std::string path = OutputPath("bench-magick");
    Magick::writeImages(images.begin(), images.end(), "psd:" + path);
    for (auto _ : state) Magick::writeImages(images.begin(), images.end(), "psd:" + path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_PsdWriteMagickPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
