// The effect-graph dialog where a person waits.
//
// BM_EffectDialogPreview: one preview of a 1-megapixel picture through the
// ten-node chain of the effect-file benchmark, as a panel change runs it (the
// engine takes the panel's values, then evaluates the fitted copy in the
// dialog's thread). Argument: worker threads. Goal: at most 100 ms at 8
// threads; 1 thread is reported beside it.
//
// BM_EffectDialogOpen: from DoModal to the end of the first paint with 200
// effect files listed, each with a thumbnail in its head. Goal: at most 250 ms.

#include "animation/UserDiffData.h"
#include "bench/DialogOpening.h"
#include "bench/EffectChain.h"
#include "effects/TorvaneDlg.h"
#include "engine/GraphMaster.h"
#include "engine/GraphParameter.h"
#include "engine/NodfxFile.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/Paths.h"
#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A program folder whose "Torvane" category holds count copies of the chain.
struct EffectFolder {
    explicit EffectFolder(int count)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        root = fs::temp_directory_path() / ("bench-effect-dialog-" + std::to_string(::getpid()));
        fs::create_directories(root / "prog/Torvane");
        torvane::CGraphMaster master;
        torvane::AddEffectChain(master);
        torvane::CGraphParameter published;
        torvane::NodfxHeader header;
        header.m_name = u"Chain";
        header.m_thumbnail.Create(48, 36);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            torvane::SerializeNodfxFile(ar, master, published, header, 0);
        }
        for (int i = 0; i < count; ++i) {
            std::ofstream out(root / "prog/Torvane" / ("chain_" + std::to_string(1000 + i) + ".nodfx"),
                              std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.GetBufferPtr()), std::streamsize(file.GetLength()));
        }
        CUserDiffData::SetDocumentsFolderOverride(CString::FromUtf8((root / "docs").string()));
        VsSetProgramFolder(CString::FromUtf8((root / "prog").string()));
    }
    ~EffectFolder()
    {
        CUserDiffData::SetDocumentsFolderOverride(CString());
        VsSetProgramFolder(CString());
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

std::vector<BYTE> Picture(int width, int height)
{
    std::vector<BYTE> p(size_t(width) * height * 4);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<BYTE>((i / 4 % width) * 255 / width + (i * 2654435761u >> 28));
    return p;
}

void BM_EffectDialogPreview(benchmark::State& state)
{
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    EffectFolder folder(1);
    std::vector<BYTE> picture = Picture(1200, 834);
    CTorvaneDlg dialog;
    dialog.m_sourceBits = picture.data();
    dialog.m_sourceWidth = 1200;
    dialog.m_sourceHeight = 834;
    VsDialogHook saved = VsSetDialogHook([&](CDialog&) {
        dialog.m_effects.SetSelected(0);
        dialog.SendMessage(WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(dialog.m_effects.m_hWnd));
        if (dialog.m_previewRuns != 1) {
            state.SkipWithError("the chain did not load");
            dialog.EndDialog(IDCANCEL);
            return;
        }
        for (auto _ : state) {
            const auto start = Clock::now();
            dialog.m_engine.UpdateMultiControl(1, nullptr);
            dialog.RunPreview();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        state.counters["preview_width"] = dialog.m_preview.m_clean.GetWidth();
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    VsSetDialogHook(saved);
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_EffectDialogPreview)->Arg(8)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EffectDialogOpen(benchmark::State& state)
{
    EffectFolder folder(200);
    std::vector<BYTE> picture = Picture(1200, 834);
    MeasureOpenToFirstPaint<CTorvaneDlg>(state, [&](CTorvaneDlg& dialog) {
        dialog.m_sourceBits = picture.data();
        dialog.m_sourceWidth = 1200;
        dialog.m_sourceHeight = 834;
    });
}
BENCHMARK(BM_EffectDialogOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
