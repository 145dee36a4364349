// Where a person waits on the document dialogs (goal: at most 100 ms each):
// the Brightness and Contrast feedback on a 1-megapixel bitmap object, from
// the end of a slider move to the object rendered again and made current in
// its view; and each of the four dialogs from DoModal to its first paint.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "BitmapObjectView.h"
#include "DialogOpening.h"
#include "app/BrightContrDlg.h"
#include "app/DocPropertDlg.h"
#include "document/VistrelDoc.h"
#include "effects/EditTorvaneDlg.h"
#include "view/BluePrintDlg.h"
#include "view/VistrelView.h"

#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kSide = 1000;

// A canvas view over a document whose one object is a 1000 x 1000 bitmap, made once.
CVistrelView& View()
{
    static CVistrelView* view = [] {
        std::vector<BYTE> pixels(size_t(kSide) * kSide * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i * 7);
        return MakeBitmapObjectView(pixels.data(), kSide, kSide, CSize(1200, 1200), CRect(0, 0, 800, 600));
    }();
    return *view;
}

void BrightnessContrastFeedback(benchmark::State& state)
{
    CVistrelView& view = View();
    CDrawObject* object = view.CurrentObject();
    const std::vector<BYTE> saved(object->Bitmap.GetBits(), object->Bitmap.GetBits() + size_t(kSide) * kSide * 4);
    CBrightContrDlg dialog;
    dialog.m_pPixels = object->Bitmap.GetBits();
    dialog.m_pSaved = saved.data();
    dialog.m_nWidth = kSide;
    dialog.m_nHeight = kSide;
    dialog.m_pView = &view;
    const VsDialogHook hook = VsSetDialogHook([&](CDialog& d) {
        int step = 0;
        for (auto _ : state) {
            dialog.m_brightness.SetPos(100 + (step % 2) * 60);
            dialog.m_contrast.SetPos(150 - (step % 2) * 40);
            ++step;
            dialog.ApplyPositions();
        }
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    VsSetDialogHook(hook);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

template <class Dialog>
void OpenToFirstPaint(benchmark::State& state)
{
    MeasureOpenToFirstPaint<Dialog>(state);
}

} // namespace

BENCHMARK(BrightnessContrastFeedback)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CBrightContrDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CBluePrintDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CDocPropertDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(OpenToFirstPaint, CEditTorvaneDlg)->UseManualTime()->Unit(benchmark::kMillisecond);
