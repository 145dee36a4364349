// Where a person waits on the Export Animation dialog: DoModal to its first
// paint (goal ≤ 100 ms); Play of 300 preview frames of 1920 × 1080 at 30
// frames a second (goal: every frame shown, none later than one period after
// its time: counters "shown" and "late_ms", the worst lateness); Render
// Preview of a 1920 × 1080 animation through the dialog beside the
// document's own render of the same frames in the same run (goal: the
// dialog adds ≤ 5 ms a frame: counter "added_ms_per_frame"; on a loaded
// machine the processor time of the UI thread, "added_cpu_ms_per_frame",
// tells more).
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "DialogOpening.h"
#include "PhotoPicture.h"

#include "animation/ExportAnimationDlg.h"
#include "document/VistrelDoc.h"
#include "objects/KeyFR.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

// kRenderLast is the index of the last rendered frame, not a count: frames 0 to 29 make 30 frames,
// so loops over it use <= and counts add 1.
constexpr int kWidth = 1920, kHeight = 1080, kPlayFrames = 300, kRenderLast = 29;
using Clock = std::chrono::steady_clock;

// Processor time of the calling thread, in milliseconds.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2000 + 500 =
    // 2500.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

std::string WorkFolder()
{
    // Made on the first call and kept, so every caller gets the same path. The process id in the
    // name keeps two runs at the same time from sharing a folder.
    static const std::string folder = [] {
        const std::string made = std::filesystem::temp_directory_path() / ("vistrel-anim-dialog-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

// The 300 preview frames, written once: a photo-like picture shifted a little each frame.
const CStringArray& PlayFrames()
{
    // Built on the first call and kept until the process ends; callers get a reference to this one
    // list, not a copy.
    static CStringArray* list = [] {
        // The last argument 0 leaves a platform already set in the environment as it is.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const std::vector<BYTE> photo = bench::PhotoPicture(4);
        auto* made = new CStringArray;
        CISImageEx picture;
        picture.Create(kWidth, kHeight, 24);
        for (int k = 0; k < kPlayFrames; ++k) {
            // The pointer runs on from row to row without a reset. A row is 1920 * 3 = 5760 bytes,
            // a multiple of four, so rows aligned to four bytes have no padding to skip.
            BYTE* out = picture.GetBits();
            for (int y = 0; y < kHeight; ++y) {
                const BYTE* in = &photo[size_t(y) * bench::kPhotoWidth * 4];
                for (int x = 0; x < kWidth; ++x, out += 3) {
                    // Each frame starts three pixels further into the row, and the remainder wraps
                    // it within the first kWidth pixels: at k = 299 the shift is 897, so x = 1900
                    // reads pixel 2797 % 1920 = 877.
                    const BYTE* p = in + 4 * size_t((x + 3 * k) % kWidth);
                    // The first and third channels change places and the fourth is dropped, from
                    // four bytes a pixel to three.
                    out[0] = p[2], out[1] = p[1], out[2] = p[0];
                }
            }
            char name[40];
            // File numbers start at 1, so k = 0 is play000001.jpg. The refill in
            // BM_Play300FullHdFrames builds the same names and must change together with this
            // pattern.
            std::snprintf(name, sizeof name, "/play%06d.jpg", k + 1);
            const CString path = CString::FromUtf8(WorkFolder() + name);
            picture.jpegQuality = 85;
            picture.SaveFile(path, IS_TYPE_JPEG);
            made->Add(path);
        }
        return made;
    }();
    return *list;
}

// A 1920 × 1080 drawing: a photo-like bitmap with a 400 × 300 bitmap moving across it.
CVistrelDoc& Animation()
{
    // One document serves the opening and the render benchmarks. Prepare hands its address to each
    // dialog, so it has to outlive them all and is kept until the process ends.
    static CVistrelDoc* doc = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const std::vector<BYTE> photo = bench::PhotoPicture(4);
        auto* made = new CVistrelDoc;
        made->EditMode = 1;
        made->SetCanvasSize(CSize(kWidth, kHeight));
        // Cuts the top left w x h pixels of the photo into a tightly packed buffer and adds them
        // as an object. The document owns the object; the returned pointer is only for further
        // settings.
        auto bitmap = [&](int w, int h, const CString& id) {
            std::vector<BYTE> pixels(size_t(w) * h * 4);
            for (int y = 0; y < h; ++y)
                std::copy_n(&photo[size_t(y) * bench::kPhotoWidth * 4], size_t(w) * 4, &pixels[size_t(y) * w * 4]);
            auto object = std::make_unique<CDrawObject>();
            object->Type = OBJ_BITMAPC;
            object->Bitmap.CreateFromBGRA(pixels.data(), w, h);
            object->BitmapWidth = w;
            object->BitmapHeight = h;
            object->Box.Set(0, 0, w, h, 0);
            object->SetSize(w, h);
            object->ObjectId = id;
            made->Objects.push_back(std::move(object));
            return made->Objects.back().get();
        };
        bitmap(kWidth, kHeight, u"Back");
        CDrawObject* moving = bitmap(400, 300, u"Moving");
        // The track number must equal the second argument of the AddKeyframe calls below, which
        // ties the keyframes to this object.
        moving->TimelineTrackId = 1;
        CKeyFR key;
        made->Timeline.AddKeyframe(0, 1, u"Moving", key, LANE_MOTION, 0);
        // Only x is changed between the two keyframes, at frames 0 and kRenderLast, so the
        // movement spans exactly the frames that are rendered.
        key.x = 1500;
        made->Timeline.AddKeyframe(kRenderLast, 1, u"Moving", key, LANE_MOTION, 0);
        made->StoreScene(0);
        return made;
    }();
    return *doc;
}

// Takes what the renderer reports and shows nothing.
class QuietHost : public IAnimExportServices {
public:
    void SetBusy(bool) override {}
    void SetProgressRange(int32_t) override {}
    void SetProgressPos(int32_t) override {}
    void PumpMessages() override {}
    // Constantly false, so a render that asks is never told to stop early.
    bool IsStopRequested() const override { return false; }
    void ClearStopRequest() override {}
    void SetCaption(const CString&) override {}
    void SetInfoText(const CString&) override {}
    void ShowPreview(const CDIBSection&, int) override {}
    void ShowPreview(const CISImageEx&, int) override {}
    void SetFrameSlider(int, int) override {}
    // Returns an empty function; calling it would throw, so a caller has to test it first.
    std::function<void(const CDIBSection&)> PreviewOffThread(int) override { return {}; }
};

// Must run before DoModal. Both the opening benchmark and the two that drive the dialog use it, so
// all of them start from the same settings.
void Prepare(CExportAnimationDlg& dialog)
{
    dialog.document = &Animation();
    dialog.SetWorkFolder(CString::FromUtf8(WorkFolder()));
    dialog.settings.documentFps = 30;
    dialog.settings.frameWidth = kWidth, dialog.settings.frameHeight = kHeight;
    dialog.settings.makeLoopable = 0;
    dialog.framesOfAllScenes = kRenderLast + 1;
}

void BM_OpenToFirstPaint(benchmark::State& state)
{
    Animation(); // the document is made once, before any opening is timed
    MeasureOpenToFirstPaint<CExportAnimationDlg>(state, Prepare);
}
BENCHMARK(BM_OpenToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Sends what a button sends its parent when clicked. SendMessage returns only after the handler
// has run, which lets a caller time the click. The id must belong to an existing control, as its
// handle is read.
void Click(CWnd& dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(dialog.GetDlgItem(id)->m_hWnd));
}

// Empties the message queue, sleeps 1 ms and only then asks again whether to go on, so the dialog
// keeps receiving its messages while the caller waits.
void PumpFor(const std::function<bool()>& running)
{
    MSG msg;
    while (running()) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void BM_Play300FullHdFrames(benchmark::State& state)
{
    const CStringArray& list = PlayFrames();
    double shown = 0, lateMs = 0;
    for (auto _ : state) {
        CExportAnimationDlg dialog;
        Prepare(dialog);
        dialog.frames.previewJpegs.Copy(list);
        // The hook runs inside DoModal and does the whole measurement, then ends the dialog, which
        // lets DoModal return. The previous hook is put back afterwards.
        const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
            Click(d, CExportAnimationDlg::IDC_PLAY);
            PumpFor([&] { return dialog.IsRunning(); });
            const auto played = dialog.PlayedFrames();
            shown = double(played.size());
            const double period = 1000.0 / 30.0;
            lateMs = 0;
            for (const auto& frame : played) {
                // Times count from the first frame shown, so the delay between the click and that
                // frame is left out. Frame 30 is due at 1000 ms; shown at 1012 ms, it is 12 ms
                // late. Early frames give a negative value and leave the maximum alone.
                const double due = period * frame.index;
                const double at = std::chrono::duration<double, std::milli>(frame.at - played.front().at).count();
                lateMs = std::max(lateMs, at - due);
            }
            d.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        VsSetDialogHook(saved);
        // Closing deletes the listed frames: the next round lists them again.
        const_cast<CStringArray&>(list).RemoveAll();
        for (int k = 0; k < kPlayFrames; ++k) {
            char name[40];
            std::snprintf(name, sizeof name, "/play%06d.jpg", k + 1);
            const_cast<CStringArray&>(list).Add(CString::FromUtf8(WorkFolder() + name));
        }
    }
    state.counters["shown"] = shown;
    state.counters["late_ms"] = lateMs;
}
// One round already plays for about ten seconds: 300 frames at 30 a second.
BENCHMARK(BM_Play300FullHdFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RenderPreviewBesideTheDocument(benchmark::State& state)
{
    CVistrelDoc& doc = Animation();
    double dialogMs = 0, documentMs = 0, dialogCpuMs = 0, documentCpuMs = 0;
    for (auto _ : state) {
        CExportAnimationDlg dialog;
        Prepare(dialog);
        const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
            const auto start = Clock::now();
            // Counts this thread only; work done on other threads shows up in the elapsed time but
            // not here.
            const double startCpu = ThreadCpuMs();
            Click(d, CExportAnimationDlg::IDC_RENDER_PREVIEW);
            dialogMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            dialogCpuMs = ThreadCpuMs() - startCpu;
            d.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        VsSetDialogHook(saved);
        // The document's own render of the same frames.
        CAnimExportSettings settings;
        CAnimExportFrames frames;
        QuietHost host;
        CAnimFrameRenderer placing(&doc, settings, frames, host);
        const auto start = Clock::now();
        const double startCpu = ThreadCpuMs();
        for (int frame = 0; frame <= kRenderLast; ++frame) {
            // Comes before the render, which takes no frame number of its own and draws the
            // document as it stands.
            placing.SetAnimationFrame(frame, 0);
            // A new bitmap for every frame, so creating and releasing it is part of the document's
            // time.
            CDIBSection bitmap;
            doc.RenderToBitmap(bitmap, FALSE, doc.CanvasColor);
            benchmark::DoNotOptimize(bitmap.GetBits());
        }
        documentMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        documentCpuMs = ThreadCpuMs() - startCpu;
    }
    // The totals are overwritten in each round, so the counters describe the last one. With 750 ms
    // for the dialog and 600 ms for the document, the added time is 150 / 30 = 5 ms a frame.
    const double frames = kRenderLast + 1;
    state.counters["dialog_ms_per_frame"] = dialogMs / frames;
    state.counters["document_ms_per_frame"] = documentMs / frames;
    state.counters["added_ms_per_frame"] = (dialogMs - documentMs) / frames;
    state.counters["added_cpu_ms_per_frame"] = (dialogCpuMs - documentCpuMs) / frames;
}
BENCHMARK(BM_RenderPreviewBesideTheDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
