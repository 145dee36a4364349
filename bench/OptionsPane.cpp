// Where a person waits on the Options pane and its dialogs:
// - the pane made, laid out and painted the first time (goal: at most 100 ms);
// - each dialog from DoModal to the end of its first paint (goal: at most
//   100 ms each) — "Resize Settings", "Rotate Object", "Settings", "Shift
//   Color", "Adjust Transparency", "Photo Filters" (with a presets file of
//   twenty presets) and the preset name prompt;
// - a click on "Add Border" to the reprocessed 1920 x 1080 output shown in
//   the canvas view, beside the chain alone on the same capture and view
//   (goal: the click adds at most 10 ms to the chain's time).
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "DialogOpening.h"
#include "animation/UserDiffData.h"
#include "app/CommandTable.h"
#include "app/FilterPreset.h"
#include "app/NameDlg.h"
#include "app/PhotoFiltersDlg.h"
#include "app/PropertColor.h"
#include "bench/CanvasViewFrame.h"
#include "controls/ResizeDlg.h"
#include "controls/RotateDlg.h"
#include "controls/SettingsDlg.h"
#include "controls/ShiftColor.h"
#include "controls/TranspAdjDlg.h"
#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

void Prepare()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static const bool ready = [] {
        RegisterCommandTable();
        // The photo-filter dialog reads its presets from a folder of the benchmark's own.
        std::string folder = "/tmp/options-pane-bench-XXXXXX";
        if (!mkdtemp(&folder[0])) std::abort();
        CUserDiffData::SetDocumentsFolderOverride(CString::FromUtf8(folder));
        std::vector<FilterPreset> presets(20);
        for (size_t i = 0; i < presets.size(); ++i) presets[i].name.Format(u"Preset %d", static_cast<int>(i));
        SaveFilterPresetsFile(FilterPresetsPath(true), presets);
        return true;
    }();
    (void)ready;
}

template <class Dialog>
void OpenToFirstPaint(benchmark::State& state)
{
    Prepare();
    MeasureOpenToFirstPaint<Dialog>(state);
}

void PaneMadeAndPainted(benchmark::State& state)
{
    Prepare();
    using Clock = std::chrono::steady_clock;
    CWnd host;
    host.CreateEx(0, nullptr, u"Options", WS_POPUP | WS_VISIBLE, 0, 0, 260, 800, nullptr, nullptr);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            CPropertColor pane;
            pane.Create(&host);
            pane.ShowWindow(SW_SHOW);
            pane.UpdateWindow();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            pane.DestroyWindow();
        }
    }
    host.DestroyWindow();
}

// A canvas view in a frame over a capture document of 1920 x 1080, the pane attached.
struct CaptureDesk {
    CaptureDesk()
    {
        Prepare();
        doc = new CVistrelDoc;
        doc->m_bAutoDelete = FALSE;
        std::vector<BYTE> rgb(size_t(1920) * 1080 * 3);
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = BYTE((i * 7 + (i / 5760) * 3) & 0xFF);
        doc->CaptureImage = std::move(rgb);
        doc->CaptureWidth = 1920;
        doc->CaptureHeight = 1080;
        frame = MakeCanvasViewFrame(doc, CRect(0, 0, 1000, 700));
        view = CanvasViewOf(frame);
        host.CreateEx(0, nullptr, u"Options", WS_POPUP | WS_VISIBLE, 1000, 0, 260, 800, nullptr, nullptr);
        pane.Create(&host);
        pane.ShowWindow(SW_SHOW);
        pane.SetDocument(view, doc);
        doc->ProcessCaptureImage(view);
        view->UpdateWindow();
    }
    ~CaptureDesk()
    {
        pane.DestroyWindow();
        host.DestroyWindow();
        frame->DestroyWindow();
        delete doc;
    }
    CVistrelDoc* doc = nullptr;
    CFrameWnd* frame = nullptr;
    CVistrelView* view = nullptr;
    CWnd host;
    CPropertColor pane;
};

void ChainAloneToShownOutput(benchmark::State& state)
{
    CaptureDesk desk;
    for (auto _ : state) {
        desk.doc->CaptureBorder = !desk.doc->CaptureBorder;
        desk.doc->ProcessCaptureImage(desk.view);
        desk.view->UpdateScrollSizes();
        desk.view->Invalidate(FALSE);
        desk.view->UpdateWindow();
    }
}

void BorderClickToShownOutput(benchmark::State& state)
{
    CaptureDesk desk;
    auto* box = static_cast<CButton*>(desk.pane.GetDlgItem(CPropertColor::IDC_BORDER));
    for (auto _ : state) {
        box->SetCheck(box->GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        desk.pane.SendMessage(WM_COMMAND, MAKEWPARAM(CPropertColor::IDC_BORDER, BN_CLICKED),
                              reinterpret_cast<LPARAM>(box->m_hWnd));
        desk.view->UpdateWindow();
    }
}

} // namespace

BENCHMARK(PaneMadeAndPainted)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ChainAloneToShownOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(BorderClickToShownOutput)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CResizeDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CRotateDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CSettingsDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CShiftColor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CTranspAdjDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CPhotoFiltersDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CNameDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
