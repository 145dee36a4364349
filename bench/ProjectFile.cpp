// Saving and loading a project of 100 objects: 60 shapes and texts of 200 to
// 400 pixels and 40 photo bitmaps of 640 x 480, images compressed as the
// File commands write them, the preview made by the save. Each is measured
// beside zlib alone on the same image bytes in the same run.
// Targets: the save within 1.2 x the time compress() takes for the bitmaps;
// the load's reading (the object records read without the render that
// finishes each loaded object) within 1.2 x the time uncompress() takes; the
// rest of the load is rendering.

#include "PhotoPicture.h"

#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kBitmapWidth = 640, kBitmapHeight = 480;
constexpr int kBitmaps = 40, kShapes = 60;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The fastest of a few runs of work, in milliseconds.
template <class Work>
double BestOf(int runs, Work work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, Since(start));
    }
    return best;
}

// 640 x 480 cut-outs of the photo, each from another place.
std::vector<std::vector<BYTE>> Bitmaps()
{
    static const std::vector<BYTE> photo = bench::PhotoPicture(4);
    std::vector<std::vector<BYTE>> out;
    for (int k = 0; k < kBitmaps; ++k) {
        const int left = (k % 6) * kBitmapWidth, top = (k / 6) * 420 % (bench::kPhotoHeight - kBitmapHeight);
        std::vector<BYTE> pixels(size_t(kBitmapWidth) * kBitmapHeight * 4);
        for (int y = 0; y < kBitmapHeight; ++y)
            std::memcpy(&pixels[size_t(y) * kBitmapWidth * 4],
                        &photo[(size_t(top + y) * bench::kPhotoWidth + size_t(left)) * 4], size_t(kBitmapWidth) * 4);
        out.push_back(std::move(pixels));
    }
    return out;
}

std::unique_ptr<CVistrelDoc> Project()
{
    auto doc = std::make_unique<CVistrelDoc>();
    doc->CanvasSize = CSize(1600, 1200);
    for (int k = 0; k < kShapes; ++k) {
        auto o = std::make_unique<CDrawObject>();
        const int size = 200 + (k * 37) % 201;
        if (k % 3 == 2) {
            // Text objects: their outline, text and font travel in the record.
            o->Type = OBJ_POLYNOME;
            o->SubType = OBJ_POLYNOME_TEXT;
            o->Polynome.AddNode(0, 0, NODE_START);
            o->Polynome.AddNode(1000, 200, NODE_LINE);
            o->Polynome.AddNode(300, 1000, NODE_LINE_CLOSE);
            o->Text = u"Quarterly figures";
        } else {
            o->Type = OBJ_BEZIER;
            if (k % 2) o->Bezier.MakeEllipse(); else o->Bezier.MakeRectangle();
        }
        o->FillColor = RGB(k * 4, 255 - k * 4, 128);
        o->Box.Set((k * 97) % 1200, (k * 61) % 800, size, size * 3 / 4, 0);
        o->SetSize(size, size * 3 / 4);
        doc->Objects.push_back(std::move(o));
    }
    const auto bitmaps = Bitmaps();
    for (int k = 0; k < kBitmaps; ++k) {
        auto o = std::make_unique<CDrawObject>();
        o->Type = OBJ_BITMAPC;
        o->Bitmap.CreateFromBGRA(bitmaps[size_t(k)].data(), kBitmapWidth, kBitmapHeight);
        o->BitmapWidth = kBitmapWidth, o->BitmapHeight = kBitmapHeight;
        o->Box.Set((k * 53) % 960, (k * 29) % 720, kBitmapWidth, kBitmapHeight, 0);
        o->SetSize(kBitmapWidth, kBitmapHeight);
        doc->Objects.push_back(std::move(o));
    }
    return doc;
}

std::vector<BYTE> Save(CVistrelDoc& doc)
{
    GetVistrelApp()->m_bCompressImages = 1;
    CMemFile file(1 << 24);
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
    }
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

std::unique_ptr<CVistrelDoc> Load(std::vector<BYTE>& bytes)
{
    auto doc = std::make_unique<CVistrelDoc>();
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    doc->Serialize(ar);
    return doc;
}

struct ZlibBaseline {
    std::vector<std::vector<BYTE>> packed;
    double compressMs = 0, uncompressMs = 0;
};

const ZlibBaseline& Zlib()
{
    static const ZlibBaseline baseline = [] {
        ZlibBaseline z;
        const auto bitmaps = Bitmaps();
        z.packed.resize(bitmaps.size());
        z.compressMs = BestOf(3, [&] {
            for (size_t k = 0; k < bitmaps.size(); ++k) {
                uLongf length = compressBound(uLong(bitmaps[k].size()));
                z.packed[k].resize(length);
                compress(z.packed[k].data(), &length, bitmaps[k].data(), uLong(bitmaps[k].size()));
                z.packed[k].resize(length);
            }
        });
        std::vector<BYTE> pixels(size_t(kBitmapWidth) * kBitmapHeight * 4);
        z.uncompressMs = BestOf(3, [&] {
            for (const auto& block : z.packed) {
                uLongf length = uLongf(pixels.size());
                uncompress(pixels.data(), &length, block.data(), uLong(block.size()));
            }
        });
        return z;
    }();
    return baseline;
}

void BM_ProjectSave(benchmark::State& state)
{
    auto doc = Project();
    const ZlibBaseline& zlib = Zlib();
    double best = 1e300;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bytes = Save(*doc).size();
        best = std::min(best, Since(start));
    }
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["zlib_compress_ms"] = zlib.compressMs;
    state.counters["save_ms"] = best;
    state.counters["ratio"] = best / zlib.compressMs;
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProjectLoad(benchmark::State& state)
{
    auto source = Project();
    std::vector<BYTE> bytes = Save(*source);
    const ZlibBaseline& zlib = Zlib();
    double bestLoad = 1e300;
    std::unique_ptr<CVistrelDoc> loaded;
    for (auto _ : state) {
        const auto start = Clock::now();
        loaded = Load(bytes);
        bestLoad = std::min(bestLoad, Since(start));
    }
    // The reading alone: the same object entries read as records, without
    // the render that finishes each object of a project.
    GetVistrelApp()->m_bCompressImages = 1;
    CMemFile entriesFile(1 << 24);
    {
        CArchive ar(&entriesFile, CArchive::store);
        for (auto& o : source->Objects) {
            ar << o->ObjectId;
            o->SerializeObject(ar, 0);
        }
    }
    std::vector<BYTE> entries(entriesFile.GetBufferPtr(), entriesFile.GetBufferPtr() + entriesFile.GetLength());
    const double reading = BestOf(3, [&] {
        CMemFile file(entries.data(), static_cast<UINT>(entries.size()));
        CArchive ar(&file, CArchive::load);
        for (size_t k = 0; k < source->Objects.size(); ++k) {
            CDrawObject o;
            ar >> o.ObjectId;
            o.SerializeObject(ar, 1);
        }
    });
    const double render = bestLoad - reading;
    state.counters["load_ms"] = bestLoad;
    state.counters["render_ms"] = render;
    state.counters["read_ms"] = reading;
    state.counters["zlib_uncompress_ms"] = zlib.uncompressMs;
    state.counters["ratio"] = reading / zlib.uncompressMs;
}
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
