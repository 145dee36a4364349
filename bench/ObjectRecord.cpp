// The object record of 1,000 node-path objects without pixels, the size of
// an undo snapshot of a large drawing: written, and read back.
// Target: under 20 ms each way.

#include "objects/DrawObject.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Stores objects one after another through an archive into memory and loads them back from the
// same bytes. NodePaths builds the objects and Snapshot turns them into bytes; both benchmarks use
// the pair. Snapshot writes no object count ahead of the records, so the reader relies on this
// constant to know how many to load.
constexpr int kObjects = 1000;

std::vector<std::unique_ptr<CDrawObject>> NodePaths()
{
    std::vector<std::unique_ptr<CDrawObject>> objects;
    for (int k = 0; k < kObjects; ++k) {
        auto o = std::make_unique<CDrawObject>();
        o->Type = OBJ_POLYNOME;
        o->Polynome.AddNode(0, 0, 2);
        // With the first node this makes 1 + 8 × 3 = 25 nodes per object.
        for (int n = 0; n < 8; ++n) {
            o->Polynome.AddNode(10 + n, 5 * n, 4);
            o->Polynome.AddNode(20 + n, 5 * n + 1, 5);
            o->Polynome.AddNode(30 + n, 5 * n + 2, 3);
        }
        o->Box.SetD(k, k, k + 100.5, k + 80.25, 8);
        o->ObjectName = _T("Path");
        objects.push_back(std::move(o));
    }
    return objects;
}

std::vector<BYTE> Snapshot(std::vector<std::unique_ptr<CDrawObject>>& objects)
{
    CMemFile file;
    {
        // The inner scope destroys the archive, flushing what it still buffers, before the file's
        // bytes are copied out.
        CArchive ar(&file, CArchive::store);
        for (auto& o : objects) o->SerializeObject(ar, 0);
    }
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

void BM_ObjectRecordWrite(benchmark::State& state)
{
    auto objects = NodePaths();
    for (auto _ : state) benchmark::DoNotOptimize(Snapshot(objects).size());
    state.counters["bytes"] = double(Snapshot(objects).size());
}
BENCHMARK(BM_ObjectRecordWrite)->Unit(benchmark::kMillisecond);

void BM_ObjectRecordRead(benchmark::State& state)
{
    auto objects = NodePaths();
    std::vector<BYTE> bytes = Snapshot(objects);
    for (auto _ : state) {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        for (int k = 0; k < kObjects; ++k) {
            // A fresh object per record, so its construction and destruction count towards the
            // read time.
            CDrawObject o;
            o.SerializeObject(ar, 1);
            benchmark::DoNotOptimize(o.Box.Width);
        }
    }
}
BENCHMARK(BM_ObjectRecordRead)->Unit(benchmark::kMillisecond);

} // namespace
