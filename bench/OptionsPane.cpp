// Where a person waits on the Options pane's dialogs: each from DoModal to
// the end of its first paint (goal: at most 100 ms each) — "Resize
// Settings", "Rotate Object", "Settings", "Shift Color", "Adjust
// Transparency", "Photo Filters" (with a presets file of twenty presets) and
// the preset name prompt.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "DialogOpening.h"
#include "app/CommandTable.h"
#include "app/FilterPreset.h"
#include "app/NameDlg.h"
#include "app/PhotoFiltersDlg.h"
#include "controls/ResizeDlg.h"
#include "controls/RotateDlg.h"
#include "controls/SettingsDlg.h"
#include "controls/ShiftColor.h"
#include "controls/TranspAdjDlg.h"
#include "library/UserDiffData.h"

#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_TEMPLATE(OpenToFirstPaint, CResizeDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CRotateDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CSettingsDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CShiftColor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CTranspAdjDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CPhotoFiltersDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CNameDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
