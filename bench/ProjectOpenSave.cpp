// Opening and saving a project of 100 objects (60 shapes, 40 bitmaps of
// 640 x 480) through the document's road, each beside the part that does the
// work: Open beside the project reader alone, Save beside SaveProjectFile,
// and LoadImageFile of a 12-megapixel JPEG beside the image object's load.
// Each road runs by turns with its part; the figure is the ratio of their
// medians. Target: the road within 1.1x of its part.

#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "vistrel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

CString At(const char* name) { return CString::FromUtf8((Folder() / name).string()); }

void FillDrawing(CVistrelDoc& doc)
{
    doc.EditMode = 1;
    doc.SetCanvasSize(CSize(1600, 1200));
    for (int i = 0; i < 60; ++i) {
        auto o = std::make_unique<CDrawObject>();
        o->Type = OBJ_BEZIER;
        if (i % 2)
            o->Bezier.MakeEllipse();
        else
            o->Bezier.MakeRectangle();
        o->Box.Set(10 * i, 8 * i, 120, 90, 0);
        o->FillColor = RGB(i * 4, 255 - i * 4, 128);
        o->SetSize(120, 90);
        doc.Objects.push_back(std::move(o));
    }
    std::vector<BYTE> pixels(size_t(640) * 480 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = BYTE((i * 7) ^ (i >> 11));
    for (int i = 0; i < 40; ++i) {
        auto o = std::make_unique<CDrawObject>();
        o->Type = OBJ_BITMAPC;
        o->Bitmap.CreateFromBGRA(pixels.data(), 640, 480);
        o->BitmapWidth = 640;
        o->BitmapHeight = 480;
        o->Box.Set(20 * i, 10 * i, 640, 480, 0);
        o->SetSize(640, 480);
        doc.Objects.push_back(std::move(o));
    }
}

const CString& ProjectPath()
{
    static const CString path = [] {
        VsSetMessageBoxHandler([](const CString&, const CString&, UINT type) { return VsDefaultMessageBoxAnswer(type); });
        CVistrelDoc doc;
        FillDrawing(doc);
        const CString p = At("drawing.pnv");
        if (!doc.SaveProjectFile(p)) std::abort();
        return p;
    }();
    return path;
}

// Runs the road and its part by turns, the order swapped every round, after
// two rounds of each that warm the files, the caches and the allocator's
// pages alike: timed apart, the one run first paid for cold memory and the
// pair came out in either order. Reports each one's median and the ratio of
// the medians; the benchmark's time is the road's.
void RoadBesidePart(benchmark::State& state, const std::function<bool()>& part, const std::function<bool()>& road)
{
    using Clock = std::chrono::steady_clock;
    for (int round = 0; round < 2; ++round)
        if (!part() || !road()) {
            state.SkipWithError("the part or the road failed");
            return;
        }
    std::vector<double> partMs, roadMs;
    const auto timed = [&state](const std::function<bool()>& run, std::vector<double>& times) {
        const Clock::time_point start = Clock::now();
        if (!run())
            state.SkipWithError("the part or the road failed");
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    bool roadFirst = false;
    for (auto _ : state) {
        if (roadFirst) {
            timed(road, roadMs);
            timed(part, partMs);
        } else {
            timed(part, partMs);
            timed(road, roadMs);
        }
        roadFirst = !roadFirst;
        state.SetIterationTime(roadMs.back() / 1000.0);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    if (partMs.empty())
        return;
    state.counters["road_ms"] = median(roadMs);
    state.counters["part_ms"] = median(partMs);
    state.counters["ratio"] = median(roadMs) / median(partMs);
}

// Open beside the project reader alone.
void BM_ProjectOpen(benchmark::State& state)
{
    const CString& path = ProjectPath();
    RoadBesidePart(
        state,
        [&path] {
            // The document Open starts from: in edit mode.
            CVistrelDoc doc;
            doc.EditMode = 1;
            CFile file(path, CFile::modeRead);
            CArchive ar(&file, CArchive::load);
            doc.Serialize(ar);
            benchmark::DoNotOptimize(doc.Objects.size());
            return !doc.Objects.empty();
        },
        [&path] {
            CVistrelDoc doc;
            doc.EditMode = 1;
            const bool opened = doc.OnOpenDocument(path) != FALSE;
            benchmark::DoNotOptimize(doc.Objects.size());
            return opened;
        });
}
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

// Save beside SaveProjectFile.
void BM_ProjectSave(benchmark::State& state)
{
    CVistrelDoc doc;
    FillDrawing(doc);
    const CString path = At("saved.pnv");
    RoadBesidePart(
        state, [&] { return doc.SaveProjectFile(path) != FALSE; }, [&] { return doc.DoSave(path, TRUE) != FALSE; });
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

const CString& PhotoPath()
{
    static const CString path = [] {
        const int w = 4000, h = 3000;
        std::vector<BYTE> rgb(size_t(w) * h * 3);
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = BYTE((i / 3 % w) ^ (i / 3 / w) ^ (i % 3 * 85));
        CISImageEx image;
        const CString p = At("photo.jpg");
        if (image.FromRGBBuffer(rgb.data(), w, h) != IS_ERR_OK || image.SaveFile(p, IS_TYPE_JPEG) != IS_ERR_OK)
            std::abort();
        return p;
    }();
    return path;
}

// LoadImageFile beside the image object's load.
void BM_LoadImageFile(benchmark::State& state)
{
    const CString& path = PhotoPath();
    RoadBesidePart(
        state,
        [&path] {
            CISImageEx image;
            const bool loaded = image.LoadFile(path) == IS_ERR_OK;
            benchmark::DoNotOptimize(image.GetBits());
            return loaded;
        },
        [&path] {
            CDIBSection store;
            const bool loaded = GetVistrelApp()->LoadImageFile(&store, 0, path) == 1;
            benchmark::DoNotOptimize(store.GetBits());
            return loaded;
        });
}
BENCHMARK(BM_LoadImageFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

} // namespace
