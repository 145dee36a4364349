// The liquify editor's field where a person waits on it, on a 12-megapixel
// photo: one push application at radius 150 (goal: at most 3 ms), a
// 1000-pixel push stroke at radius 50 (at most 40 ms) and loading the
// picture with a stored field, which warps the whole of it once (at most
// 150 ms at 8 threads; also run on 1 thread).
#include "PhotoPicture.h"
#include "effects/LiquifyField.h"

#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

const std::vector<BYTE>& Photo()
{
    static const std::vector<BYTE> photo = bench::PhotoPicture(4);
    return photo;
}

// A field that swirls gently around the picture's centre, as a stored
// liquify edit does.
const std::vector<float>& StoredField()
{
    static const std::vector<float> field = [] {
        const int w = bench::kPhotoWidth, h = bench::kPhotoHeight;
        std::vector<float> f(size_t(w) * h * 2);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double ax = x - w / 2.0, ay = y - h / 2.0;
                const double fade = std::exp(-(ax * ax + ay * ay) / (1000.0 * 1000.0));
                f[(size_t(y) * w + x) * 2] = float(-ay * 0.05 * fade);
                f[(size_t(y) * w + x) * 2 + 1] = float(ax * 0.05 * fade);
            }
        return f;
    }();
    return field;
}

CLiquifyField& LoadedField()
{
    static CLiquifyField* field = [] {
        auto* f = new CLiquifyField;
        f->LoadBitmapSource(Photo().data(), bench::kPhotoWidth, bench::kPhotoHeight, nullptr);
        f->SetStrength(0.9);
        return f;
    }();
    return *field;
}

void BM_PushApplicationRadius150(benchmark::State& state)
{
    CLiquifyField& field = LoadedField();
    field.SetBrushKind(CLiquifyField::Push);
    field.SetBrushRadius(150);
    int k = 0;
    for (auto _ : state) {
        // Across the middle, back and forth, so the field keeps moving.
        const int x = 1500 + (k++ % 100) * 10;
        benchmark::DoNotOptimize(field.ApplyBrush(x, 1500, -5.0, 0.5));
    }
}
BENCHMARK(BM_PushApplicationRadius150)->Unit(benchmark::kMillisecond);

void BM_PushStroke1000Radius50(benchmark::State& state)
{
    CLiquifyField& field = LoadedField();
    field.SetBrushKind(CLiquifyField::Push);
    field.SetBrushRadius(50);
    int k = 0;
    for (auto _ : state) {
        const int y = 1000 + (k++ % 10) * 100;
        field.ApplyStroke(1500, y, 2500, y);
    }
}
BENCHMARK(BM_PushStroke1000Radius50)->Unit(benchmark::kMillisecond);

void BM_LoadWithStoredField(benchmark::State& state)
{
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    // The pictures are made before the clock runs.
    Photo();
    StoredField();
    CLiquifyField field;
    for (auto _ : state)
        field.LoadBitmapSource(Photo().data(), bench::kPhotoWidth, bench::kPhotoHeight, StoredField().data());
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_LoadWithStoredField)->Arg(8)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
