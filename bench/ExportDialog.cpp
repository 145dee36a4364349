// Where a person waits on the Image Export dialog, on a 1920 × 1080 drawing:
// DoModal to the dialog on screen with its first JPEG preview measured and
// shown (goal: shown within 100 ms and the preview 250 ms later, so 350 ms
// in all, since the first measurement runs before the dialog is shown), and
// one re-measure as JPEG (goal: 150 ms). Beside them, in the same run, the
// parts: the source rendered from the drawing, and libjpeg-turbo's write of
// the same pixels through the kit alone (what any JPEG preview must pay).
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "DialogOpening.h"
#include "PhotoPicture.h"
#include "document/VistrelDoc.h"
#include "exchange/ExportDlg.h"
#include "platform/imaging/KitFiles.h"

#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// An edit-mode document whose drawing is one photo-like bitmap object of the screen's size, made once.
CVistrelDoc& Drawing()
{
    static CVistrelDoc* doc = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const std::vector<BYTE> photo = bench::PhotoPicture(4);
        std::vector<BYTE> pixels(size_t(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&photo[size_t(y) * bench::kPhotoWidth * 4], size_t(kWidth) * 4, &pixels[size_t(y) * kWidth * 4]);
        auto* made = new CVistrelDoc;
        made->EditMode = 1;
        made->SetCanvasSize(CSize(kWidth, kHeight));
        auto object = std::make_unique<CDrawObject>();
        object->Type = OBJ_BITMAPC;
        object->Bitmap.CreateFromBGRA(pixels.data(), kWidth, kHeight);
        object->BitmapWidth = kWidth;
        object->BitmapHeight = kHeight;
        object->Box.Set(0, 0, kWidth, kHeight, 0);
        object->SetSize(kWidth, kHeight);
        made->Objects.push_back(std::move(object));
        return made;
    }();
    return *doc;
}

void Prepare(CExportDlg& dialog)
{
    dialog.Document = &Drawing();
    dialog.Settings.FormatIndex = kExportJpeg;
    dialog.JpegQuality = 75;
}

void BM_ExportDialogOpenWithFirstPreview(benchmark::State& state)
{
    Drawing();
    MeasureOpenToFirstPaint<CExportDlg>(state, Prepare);
}
BENCHMARK(BM_ExportDialogOpenWithFirstPreview)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExportDialogRemeasureJpeg(benchmark::State& state)
{
    Drawing();
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        CExportDlg& dialog = static_cast<CExportDlg&>(d);
        for (auto _ : state) {
            dialog.Remeasure();
            dialog.Panel.UpdateWindow();
        }
        dialog.EndDialog(IDCANCEL);
    });
    CExportDlg dialog;
    Prepare(dialog);
    dialog.DoModal();
    VsSetDialogHook(saved);
}
BENCHMARK(BM_ExportDialogRemeasureJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportSourceFromDrawing(benchmark::State& state)
{
    CExportDlg dialog;
    Prepare(dialog);
    for (auto _ : state) dialog.PrepareSource();
}
BENCHMARK(BM_ExportSourceFromDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KitJpegWriteAlone(benchmark::State& state)
{
    CExportDlg dialog;
    Prepare(dialog);
    dialog.PrepareSource();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vistrel-bench-jpeg-" + std::to_string(getpid()) + ".jpg")).string();
    for (auto _ : state) {
        HISDEST dest = _is6_OpenFileDestW(CString::FromUtf8(path), 0);
        _is6_WriteJPG(dest, dialog.SourceRGB.Data(), kWidth, kHeight, 24, kWidth * 3, 75, nullptr, FALSE);
        _is6_CloseDest(dest);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_KitJpegWriteAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
