// Where a person waits on the tray and the print size dialog, over a
// 50-object drawing of 1920 x 1080: from the move past the tray's drag
// threshold to the start of the file drag (goal: at most 300 ms), and from
// "Set Print Size..." opening its dialog to the end of its first paint with
// the page preview (goal: at most 100 ms). Runs on Qt's offscreen platform
// unless QT_QPA_PLATFORM says otherwise.
#include "CanvasDrawing.h"
#include "DialogOpening.h"
#include "exchange/DDSinkDlg.h"
#include "exchange/PrintOptionDlg.h"
#include "raster/DIBSection.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

CanvasDrawing& Drawing()
{
    static CanvasDrawing* drawing = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        auto* made = new CanvasDrawing(50);
        made->doc->CanvasSize = CSize(1920, 1080);
        return made;
    }();
    return *drawing;
}

void BM_TrayThresholdToDrag(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    CanvasDrawing& drawing = Drawing();
    CDDSinkDlg::SetActiveViewSource([&] { return drawing.view; });
    Clock::time_point start;
    double seconds = 0;
    CDDSinkDlg::SetDragRunner([&](COleDataSource&) {
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return DROPEFFECT_NONE;
    });
    CDDSinkDlg tray;
    tray.Create(nullptr);
    for (auto _ : state) {
        tray.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(130, 20));
        start = Clock::now();
        tray.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(133, 20));
        state.SetIterationTime(seconds);
        tray.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(133, 20));
    }
    CDDSinkDlg::SetDragRunner(nullptr);
    CDDSinkDlg::SetActiveViewSource(nullptr);
}
BENCHMARK(BM_TrayThresholdToDrag)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PrintSizeDialogToFirstPaint(benchmark::State& state)
{
    static CDIBSection rendered;
    if (rendered.IsEmpty()) Drawing().doc->RenderToBitmap(rendered, FALSE, RGB(255, 255, 255));
    MeasureOpenToFirstPaint<CPrintOptionDlg>(state, [](CPrintOptionDlg& dialog) {
        dialog.m_nMode = 0;
        dialog.m_nImageWidth = rendered.GetWidth();
        dialog.m_nImageHeight = rendered.GetHeight();
        dialog.m_pImage = &rendered;
    });
}
BENCHMARK(BM_PrintSizeDialogToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
