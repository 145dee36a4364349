// The painterly stage of a node-path object: brush strokes along an ellipse,
// three tonal papers and ink, at 1920 × 1080 (a render slower than 200 ms
// shows the wait cursor) and at 400 × 300 (a live render must stay under
// 16 ms). The argument is the number of threads (0: the pool's own count).

#include "app/VistrelApp.h"
#include "bench/EllipsePath.h"
#include "objects/DrawObject.h"
#include "platform/framework/Paths.h"
#include "platform/framework/WorkerPool.h"
#include "raster/ISImageEx.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// Brushes and papers under NPR/ of a scratch program folder, made once.
class MediaFolder {
public:
    MediaFolder()
    {
        // mkdtemp replaces the X's in place, so it needs a writable string; if it fails, m_path
        // stays empty and the destructor deletes nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-bench-XXXXXX").string();
        if (!mkdtemp(&pattern[0])) return;
        m_path = pattern;
        std::filesystem::create_directories(m_path + "/NPR/Brushes");
        std::filesystem::create_directories(m_path + "/NPR/Paper");
        Write("NPR/Brushes/Bristle.pn0", 120, 40, 1);
        Write("NPR/Paper/Grain.pt1", 256, 256, 2);
        Write("NPR/Paper/Grain.pt2", 256, 256, 3);
        Write("NPR/Paper/Grain.pt3", 256, 256, 4);
        VsSetProgramFolder(CString::FromUtf8(m_path));
    }
    ~MediaFolder()
    {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }

private:
    // Saves seeded noise as a PNG, whatever the extension says. The same seed gives the same
    // picture on every run, which keeps timings comparable.
    void Write(const std::string& name, int w, int h, uint32_t seed)
    {
        CISImageEx image;
        if (image.Create(w, h, 24) != 0) return;
        uint32_t x = seed * 2654435761u;
        // Treats the pixels as one unbroken run. The widths used, 120 and 256, give rows of 360
        // and 768 bytes, both multiples of four, so alignment to four bytes would add no padding.
        for (size_t i = 0; i < size_t(w) * h * 3; ++i) {
            x = x * 1664525u + 1013904223u;
            // The high byte is taken because the low bits of such a generator repeat after short
            // periods.
            image.GetBits()[i] = BYTE(x >> 24);
        }
        image.SaveFile(CString::FromUtf8(m_path + "/" + name), IS_TYPE_PNG);
    }
    std::string m_path;
};

void MakeObject(CDrawObject& o, int width, int height)
{
    MakeEllipsePath(o.Polynome);
    o.Type = OBJ_POLYNOME;
    o.PathProgress = 1000;
    o.Box.Set(0, 0, width, height, o.GetOutlineMargin());
    o.ObjectId = u"0ABD12345678";
    o.NPR_Pen_on = o.NPR_Fill_on = 1;
    // The pen and paper names must match files that MediaFolder writes.
    o.NPRPen = u"Bristle.pn0";
    o.NPRPaper = u"Grain.pt1";
    o.NPRMultistage = 1;
    o.NPRPaperMode = SOFTLIGHT;
    o.UseFColor = 1;
    o.RenderedImage.Create(width, height);
    BYTE* bits = o.RenderedImage.GetBits();
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        bits[4 * i] = BYTE(i);
        bits[4 * i + 1] = 140;
        bits[4 * i + 2] = BYTE(i >> 8);
        bits[4 * i + 3] = 255;
    }
}

void PainterlyStage(benchmark::State& state, int width, int height)
{
    // Made on the first call, shared by both sizes and deleted at program exit.
    static MediaFolder media;
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    CDrawObject o;
    MakeObject(o, width, height);
    // The stage works on RenderedImage itself, so each iteration first restores this copy,
    // untimed; otherwise it would start from the previous result.
    const std::vector<BYTE> fill(o.RenderedImage.GetBits(), o.RenderedImage.GetBits() + o.RenderedImage.ByteCount());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(o.RenderedImage.GetBits(), fill.data(), fill.size());
        state.ResumeTiming();
        o.ApplyPainterly(1, 1);
        benchmark::DoNotOptimize(o.RenderedImage.GetBits());
    }
    if (!GetVistrelApp()->m_MissingTextures.IsEmpty()) state.SkipWithError("media missing");
    // Read before the reset below, so a run with argument 0 reports the pool's own count instead
    // of 0.
    state.counters["threads"] = CWorkerPool::Shared().ThreadCount();
    CWorkerPool::Shared().SetThreadCount(0);
}

void BM_PainterlyStage1920x1080(benchmark::State& state) { PainterlyStage(state, 1920, 1080); }
void BM_PainterlyStage400x300(benchmark::State& state) { PainterlyStage(state, 400, 300); }
} // namespace

// Real time, because the calling thread's CPU time would leave out work done on the pool's other
// threads.
BENCHMARK(BM_PainterlyStage1920x1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PainterlyStage400x300)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
