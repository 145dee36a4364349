// Opening and saving a project of 100 objects (60 shapes, 40 bitmaps of
// 640 x 480) through the document's road, each beside the part that does the
// work: Open beside the project reader alone, Save beside SaveProjectFile,
// and LoadImageFile of a 12-megapixel JPEG beside the image object's load.
// Target: the road within 1.1x of its part.

#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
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

void BM_ProjectReaderAlone(benchmark::State& state)
{
    const CString& path = ProjectPath();
    for (auto _ : state) {
        CVistrelDoc doc;
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
        benchmark::DoNotOptimize(doc.Objects.size());
    }
}
BENCHMARK(BM_ProjectReaderAlone)->Unit(benchmark::kMillisecond);

void BM_ProjectOpen(benchmark::State& state)
{
    const CString& path = ProjectPath();
    for (auto _ : state) {
        CVistrelDoc doc;
        doc.EditMode = 1;
        if (!doc.OnOpenDocument(path)) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.Objects.size());
    }
}
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond);

void BM_SaveProjectFile(benchmark::State& state)
{
    CVistrelDoc doc;
    FillDrawing(doc);
    const CString path = At("saved.pnv");
    for (auto _ : state)
        if (!doc.SaveProjectFile(path)) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveProjectFile)->Unit(benchmark::kMillisecond);

void BM_ProjectSave(benchmark::State& state)
{
    CVistrelDoc doc;
    FillDrawing(doc);
    const CString path = At("saved.pnv");
    for (auto _ : state)
        if (!doc.DoSave(path, TRUE)) state.SkipWithError("save failed");
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);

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

void BM_ImageObjectLoad(benchmark::State& state)
{
    const CString& path = PhotoPath();
    for (auto _ : state) {
        CISImageEx image;
        if (image.LoadFile(path) != IS_ERR_OK) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(image.GetBits());
    }
}
BENCHMARK(BM_ImageObjectLoad)->Unit(benchmark::kMillisecond);

void BM_LoadImageFile(benchmark::State& state)
{
    const CString& path = PhotoPath();
    for (auto _ : state) {
        CDIBSection store;
        if (GetVistrelApp()->LoadImageFile(&store, 0, path) != 1) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store.GetBits());
    }
}
BENCHMARK(BM_LoadImageFile)->Unit(benchmark::kMillisecond);

} // namespace
