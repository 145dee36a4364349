// Where a person waits on the document's settings dialogs (goal: at most
// 100 ms each): "General Settings", "Guidelines & Grid" and "Set Static
// Canvas Size" from their command, sent to the frame of a canvas view over a
// document, to the end of the dialog's first paint; "Increase Curves" and
// "Outline" (whose commands belong to the canvas view) from DoModal.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "DialogOpening.h"
#include "app/CommandTable.h"
#include "app/Resource.h"
#include "bench/CanvasViewFrame.h"
#include "controls/IncreasePolynomeDlg.h"
#include "controls/OutlineProperties.h"
#include "document/CanvasDialogServices.h"
#include "document/VistrelDoc.h"
#include "tests/document/DocumentServicesDouble.h"
#include "view/VistrelView.h"

#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

// A canvas view in a frame over an edit-mode document with guides, made once.
CFrameWnd& Frame()
{
    static CFrameWnd* frame = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        RegisterCommandTable();
        SwapDocumentService(&DocumentServices::canvasDialogs, &ProgramCanvasDialogs());
        auto* doc = new CVistrelDoc;
        doc->EditMode = 1;
        doc->CanvasSize = CSize(640, 480);
        for (int i = 0; i < 20; ++i) {
            doc->VerticalGuides.Add(static_cast<DWORD>(i * 30));
            doc->HorizontalGuides.Add(static_cast<DWORD>(i * 20));
        }
        return MakeCanvasViewFrame(doc, CRect(0, 0, 800, 600));
    }();
    return *frame;
}

void CommandToFirstPaint(benchmark::State& state, UINT command)
{
    using Clock = std::chrono::steady_clock;
    CFrameWnd& frame = Frame();
    Clock::time_point start;
    double seconds = 0;
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& dialog) {
        dialog.UpdateWindow();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        dialog.EndDialog(IDCANCEL);
    });
    for (auto _ : state) {
        start = Clock::now();
        frame.SendMessage(WM_COMMAND, command);
        state.SetIterationTime(seconds);
    }
    VsSetDialogHook(saved);
}

void GeneralSettings(benchmark::State& state) { CommandToFirstPaint(state, ID_GENERAL_SETTINGS); }
void GuidelinesAndGrid(benchmark::State& state) { CommandToFirstPaint(state, ID_EDIT_GUIDELINES); }
void StaticCanvasSize(benchmark::State& state) { CommandToFirstPaint(state, ID_STATIC_CANVAS_SIZE); }

template <class Dialog>
void OpenToFirstPaint(benchmark::State& state)
{
    Frame();
    MeasureOpenToFirstPaint<Dialog>(state);
}

} // namespace

BENCHMARK(GeneralSettings)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GuidelinesAndGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StaticCanvasSize)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CIncreasePolynomeDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, COutlineProperties)->UseManualTime()->Unit(benchmark::kMillisecond);
