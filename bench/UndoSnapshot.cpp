// Undo snapshots of a drawing of 100 objects: 60 shapes of 200-400 pixels
// and 40 bitmap objects of 640 x 480.
// Targets: taking a snapshot within 1.5x of copying the same bytes with
// memcpy; undo after one colour change within 1.3x of reading the records
// plus one object's render. The memory that 10 levels hold is reported.

#include "document/VistrelDoc.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Times writing, undoing and holding snapshots of one drawing, with two reference runs to compare
// against. Drawing() builds the document on first use and every benchmark works on that same
// instance, so colours and undo history changed by one run are what the next one finds. The
// snapshot run is read against a memcpy of the bytes SnapshotBytes() returns, the undo run against
// reading such records back and rendering one object. The last run saves more states than
// UndoLevels and adds up what the list still holds.
constexpr int kShapes = 60;
constexpr int kBitmaps = 40;

std::unique_ptr<CDrawObject> ShapeObject(int k)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BEZIER;
    if (k % 2)
        o->Bezier.MakeEllipse();
    else
        o->Bezier.MakeRectangle();
    // The remainder keeps the side within 200 to 400 while neighbours differ: k = 17 gives 629 %
    // 201 = 26, so a side of 226 and a height of 169.
    const int side = 200 + (k * 37) % 201;
    o->Box.Set((k % 10) * 50, (k / 10) * 40, side, side * 3 / 4, 0);
    // Both varying channels fit a byte only while k is below 64; the last shape, 59, gets 236 and
    // 19.
    o->FillColor = RGB(k * 4, 255 - k * 4, 128);
    o->SetSize(side, side * 3 / 4);
    return o;
}

std::unique_ptr<CDrawObject> BitmapObject(int k)
{
    constexpr int w = 640, h = 480;
    std::vector<BYTE> pixels(size_t(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const size_t p = i / 4;
        // k shifts the blue channel, so successive bitmaps hold different bytes. With k = 2, pixel
        // 641 (row 1, column 1) gets blue 4489 % 256 = 137, green 3 and red 1.
        pixels[i] = BYTE(p * 7 + k), pixels[i + 1] = BYTE(p / w * 3), pixels[i + 2] = BYTE(p % w), pixels[i + 3] = 255;
    }
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BITMAPC;
    o->Bitmap.CreateFromBGRA(pixels.data(), w, h);
    o->BitmapWidth = w;
    o->BitmapHeight = h;
    o->Box.Set(k * 20, k * 10, w, h, 0);
    o->SetSize(w, h);
    return o;
}

CVistrelDoc& Drawing()
{
    static CVistrelDoc* doc = [] {
        auto* d = new CVistrelDoc;
        d->UndoLevels = 10;
        for (int k = 0; k < kShapes + kBitmaps; ++k) {
            // Shapes take indexes 0 to 59 and bitmaps 60 to 99, the latter numbered from 0 again.
            // The benchmarks below recolour objects by index and count on 0 to 12 and 17 being
            // shapes.
            d->Objects.push_back(k < kShapes ? ShapeObject(k) : BitmapObject(k - kShapes));
            d->Objects.back()->ObjectId.Format(u"Bench%07d", k);
        }
        return d;
    }();
    return *doc;
}

std::vector<BYTE> SnapshotBytes(CVistrelDoc& doc)
{
    CMemFile file(1024);
    doc.WriteSnapshot(file, CVistrelDoc::UNDO_DRAWING);
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

void BM_TakeSnapshot(benchmark::State& state)
{
    CVistrelDoc& doc = Drawing();
    for (auto _ : state) {
        // A new file on each pass, so growing its buffer from empty is part of the measured time.
        CMemFile file(1024);
        doc.WriteSnapshot(file, CVistrelDoc::UNDO_DRAWING);
        benchmark::DoNotOptimize(file.GetBufferPtr());
    }
    state.counters["bytes"] = double(SnapshotBytes(doc).size());
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMillisecond);

// The reference: the same bytes copied into a buffer allocated and touched
// once before the timing, so that it measures the copy and not the kernel
// faulting in fresh pages.
void BM_MemcpySnapshotBytes(benchmark::State& state)
{
    const std::vector<BYTE> bytes = SnapshotBytes(Drawing());
    std::vector<BYTE> copy(bytes.size(), 0);
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpySnapshotBytes)->Unit(benchmark::kMillisecond);

void BM_UndoAfterOneColourChange(benchmark::State& state)
{
    CVistrelDoc& doc = Drawing();
    doc.DeleteUndoSnapshots();
    doc.SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    doc.Objects[17]->FillColor = RGB(1, 2, 3);
    doc.Objects[17]->Render();
    doc.SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.Undo());
        state.PauseTiming();
        // Redo steps forward again outside the timing, so that the next pass has a state to undo.
        doc.Redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoAfterOneColourChange)->Unit(benchmark::kMillisecond);

// The reference: the snapshot's records read into new objects, and one render.
void BM_ReadRecordsPlusOneRender(benchmark::State& state)
{
    std::vector<BYTE> bytes = SnapshotBytes(Drawing());
    for (auto _ : state) {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        int kind = 0, count = 0;
        // The reads must follow the order WriteSnapshot uses: kind and count first, then an id and
        // a record for each object.
        ar >> kind >> count;
        std::vector<std::unique_ptr<CDrawObject>> objects;
        for (int i = 0; i < count; ++i) {
            auto o = std::make_unique<CDrawObject>();
            ar >> o->ObjectId;
            o->SerializeObject(ar, 1);
            objects.push_back(std::move(o));
        }
        // The same object that the undo benchmark recolours, so both render the same shape.
        objects[17]->Render();
        benchmark::DoNotOptimize(objects.data());
    }
}
BENCHMARK(BM_ReadRecordsPlusOneRender)->Unit(benchmark::kMillisecond);

void BM_TenLevelsHeld(benchmark::State& state)
{
    CVistrelDoc& doc = Drawing();
    for (auto _ : state) {
        doc.DeleteUndoSnapshots();
        // Thirteen saves against a limit of 10 levels; the snapshots counter shows how many were
        // kept.
        for (int change = 0; change <= 12; ++change) {
            doc.Objects[change]->FillColor = RGB(change, 0, 0);
            doc.SaveUndoState(CVistrelDoc::UNDO_DRAWING);
        }
    }
    double held = 0;
    for (const auto& snapshot : doc.UndoList) held += double(snapshot->GetLength());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["snapshots"] = double(doc.UndoList.size());
    state.counters["heldMB"] = held / (1024.0 * 1024.0);
    // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, so benchmarks run
    // earlier count in it too.
    state.counters["peakRssMB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_TenLevelsHeld)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
