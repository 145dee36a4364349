// The engine's parameter panel as a host meets it, on an effect with 100
// published parameters of mixed kinds (the panel shows its first 29 rows).
//
// BM_PanelLoadCreatePaint times loading the effect, creating the panel and
// its first full paint at 400 x 1000 logical pixels, at device pixel ratios
// 1 and 2 (goal: at most 50 ms each). BM_PanelDragStep times one step of a
// slider drag: the value, the notification and the repaint (goal: at most
// 8 ms). Beside them, BM_PlainFill400x1000 fills as many pixels once, the
// least any full paint costs.

// The panel class of the engine library itself.
#define TORVANE_BUILD 1

#include "controls/MultiControl.h"
#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodfxFile.h"
#include "engine/TorvaneApi.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace torvane;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 1000;
constexpr int kContrastType = 15;

std::wstring WriteEffect()
{
    CGraphMaster master;
    const int node = master.AddNode(kContrastType, 0, 0, nullptr);
    master.Connect(master.m_mainImageId, node, 1);
    master.Connect(node, master.m_outputId, 1);
    CGraphParameter published;
    struct Kind {
        const char16_t* text;
        double value, min, max;
        int kind;
        double extra;
    };
    const Kind kinds[] = {
        {u"Brightness", 0, -100, 100, kParamSlider, 0},
        {u"Amount", 40, 0, 100, kParamSlider, 20},
        {u"On", 1, 0, 1, kParamOnOff, 0},
        {u"Root", 4, 0, 16, kParamSqrtSlider, 0},
        {u"One|Two|Three", 1, 0, 2, kParamSelector, 0},
        {u"Tint", 0x336699, 0, 16777215, kParamColor, 0},
        {u"Log", 5, 0, 10, kParamLogSlider, 0},
        {u"Red|Green|Blue", 1, 0, 2, kParamDropDown, 1},
        {u"Colour pad", 30, 0, 100, kParamPadA, 60},
        {u"Left|Right", 0, 0, 1, kParamSegments, 0},
    };
    for (int i = 0; i < 100; ++i) {
        const Kind& k = kinds[i % 10];
        published.AddEntry(k.text, k.value, k.min, k.max, k.kind, k.extra, node, i == 0 ? 0 : 7);
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        NodfxHeader header;
        SerializeNodfxFile(ar, master, published, header, 0);
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bench-param-panel.nodfx";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.GetBufferPtr()), static_cast<std::streamsize>(file.GetLength()));
    const std::string narrow = path.string();
    return std::wstring(narrow.begin(), narrow.end());
}

const std::wstring& EffectPath()
{
    static const std::wstring path = WriteEffect();
    return path;
}

CWnd& Dialog()
{
    static CWnd* dialog = [] {
        // Offscreen unless told otherwise; the engine's per-user folders in a
        // folder of the benchmark's own.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const std::string documents = (std::filesystem::temp_directory_path() / "bench-param-panel-home").string();
        std::filesystem::create_directories(documents);
        setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        auto* wnd = new CWnd;
        wnd->CreateEx(0, nullptr, u"Effect", WS_OVERLAPPEDWINDOW, 0, 0, kWidth + 40, kHeight + 40, nullptr, nullptr);
        return wnd;
    }();
    return *dialog;
}

// The panel's paint into a picture at a ratio, as the window's back image has it.
struct Picture {
    explicit Picture(int ratio)
        : pixels(size_t(kWidth * ratio) * size_t(kHeight * ratio))
    {
        dc.Attach(VsCreateDCOnPixels(reinterpret_cast<BYTE*>(pixels.data()), kWidth * ratio * 4, kWidth * ratio,
                                     kHeight * ratio, ratio));
    }
    std::vector<uint32_t> pixels;
    CDC dc;
};

CMultiControl* Panel()
{
    return static_cast<CMultiControl*>(CWnd::FromHandlePermanent(torvane_GetMultiControlHWND()));
}

void BM_PanelLoadCreatePaint(benchmark::State& state)
{
    const int ratio = static_cast<int>(state.range(0));
    const std::wstring& path = EffectPath();
    Picture picture(ratio);
    torvane_ReInitGraph();
    for (auto _ : state) {
        torvane_DeleteMultiControl();
        torvane_CreateMultiControl(&Dialog(), RECT{0, 0, kWidth, kHeight}, 1);
        torvane_LoadNodfx(path.c_str());
        Panel()->PaintPanel(&picture.dc, kWidth, kHeight);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.counters["items"] = Panel()->GetCount();
    torvane_DeleteMultiControl();
}
BENCHMARK(BM_PanelLoadCreatePaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PanelDragStep(benchmark::State& state)
{
    const int ratio = static_cast<int>(state.range(0));
    torvane_ReInitGraph();
    torvane_CreateMultiControl(&Dialog(), RECT{0, 0, kWidth, kHeight}, 1);
    torvane_LoadNodfx(EffectPath().c_str());
    CMultiControl* panel = Panel();
    Picture picture(ratio);
    panel->PaintPanel(&picture.dc, kWidth, kHeight);
    const HWND wnd = panel->GetSafeHwnd();
    panel->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 20));
    int x = 100;
    for (auto _ : state) {
        x = x >= 380 ? 20 : x + 3;
        // The value and its notification, then the repaint the change asks for.
        panel->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 20));
        panel->PaintPanel(&picture.dc, kWidth, kHeight);
        benchmark::DoNotOptimize(picture.pixels.data());
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    panel->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 20));
    (void)wnd;
    torvane_DeleteMultiControl();
}
BENCHMARK(BM_PanelDragStep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PlainFill400x1000(benchmark::State& state)
{
    const int ratio = static_cast<int>(state.range(0));
    Picture picture(ratio);
    for (auto _ : state) {
        picture.dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(150, 137, 132));
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(BM_PlainFill400x1000)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
