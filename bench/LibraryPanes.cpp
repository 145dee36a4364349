// Where a person waits on the Quick Palette's styles pane:
// - a tab of 500 styles refilled and painted (goal: at most 50 ms);
// - the grid scrolled by a row and repainted (goal: at most 8 ms).
// Every item has its 50 x 50 thumbnail. The list is a toolkit list that
// paints its owner-drawn rows when the toolkit's queue is dispatched, so
// each step ends with the queue dispatched. Runs on Qt's offscreen platform
// unless QT_QPA_PLATFORM says otherwise.
#include "PumpMessages.h"
#include "animation/UserDiffData.h"
#include "app/CommandTable.h"
#include "library/StyleDlg.h"
#include "platform/framework/Paths.h"
#include "raster/ISImageEx.h"

#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kItems = 500;

struct PaneSetup {
    CWnd host;
    CStyleDlg pane;
};

PaneSetup& Setup()
{
    static PaneSetup* setup = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        RegisterCommandTable();
        std::string root = (std::filesystem::temp_directory_path() / "vistrel-bench-XXXXXX").string();
        if (!mkdtemp(&root[0])) std::abort();
        const std::string folder = root + "/docs/Vistrel5/Styles/Texture";
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(root + "/prog");
        CISImageEx image;
        image.Create(50, 50, 24);
        for (int i = 0; i < kItems; ++i) {
            BYTE* p = image.GetBits();
            for (size_t b = 0; b < image.ByteCount(); ++b) p[b] = BYTE(i + b);
            const std::string name = folder + "/Style" + std::to_string(1000 + i);
            if (std::FILE* f = std::fopen((name + ".sty").c_str(), "w")) std::fclose(f);
            image.SaveFile(CString::FromUtf8(name + ".tmb"), IS_TYPE_BMP);
        }
        CUserDiffData::SetDocumentsFolderOverride(CString::FromUtf8(root + "/docs"));
        VsSetProgramFolder(CString::FromUtf8(root + "/prog"));
        auto* s = new PaneSetup;
        s->host.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 700, nullptr, nullptr);
        s->host.ShowWindow(SW_SHOW);
        s->pane.CreatePane(&s->host);
        s->pane.MoveWindow(0, 0, 180, 680);
        s->pane.SelectTab(0);
        return s;
    }();
    return *setup;
}

// The list's visible rows painted as the screen gets them.
void Show(CWnd& list)
{
    list.Invalidate(FALSE);
    Pump();
}

void BM_RefillAndPaint500(benchmark::State& state)
{
    PaneSetup& s = Setup();
    for (auto _ : state) {
        s.pane.RefreshList();
        Show(s.pane.GetList());
    }
    state.counters["items"] = double(s.pane.GetList().m_items.GetSize());
}
BENCHMARK(BM_RefillAndPaint500)->Unit(benchmark::kMillisecond);

void BM_ScrollRepaint(benchmark::State& state)
{
    PaneSetup& s = Setup();
    CStyleList& list = s.pane.GetList();
    s.pane.RefreshList();
    int top = 0;
    for (auto _ : state) {
        top = top == 0 ? 1 : 0;
        list.SetTopIndex(top);
        Show(list);
    }
}
BENCHMARK(BM_ScrollRepaint)->Unit(benchmark::kMillisecond);

} // namespace
