// Animation playback in a 1920 x 1080 canvas view with 20 animated objects:
// a whole 60-frame playback on the view's timers (distinct frames shown per
// second and the frames the clock made it skip), the time from the space bar's key message
// to the first new frame painted, and the hot-keys dialog from DoModal to
// its first paint.
//   QT_QPA_PLATFORM=offscreen bench_Playback
#include "animation/AnimTimeline.h"
#include "bench/CanvasDrawing.h"
#include "bench/DialogOpening.h"
#include "controls/HotKeysDlg.h"
#include "document/DocumentShellServices.h"
#include "tests/document/DocumentServicesDouble.h"
#include "tests/view/ViewTestAccess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLastFrame = 60;

// Records the frames the Timeline pane would be shown. A frame can be shown
// twice (a tick that came early, and the stop), so skipped frames are the
// ones never shown, not the ticks short of the frame count.
class FrameCountingShell : public CSilentDocumentShell {
public:
    void SetTimelinePlayPosition(int, int current) override
    {
        ++shown;
        if (current >= 0 && current < static_cast<int>(seen.size()))
            seen[static_cast<size_t>(current)] = true;
    }
    int Distinct() const { return static_cast<int>(std::count(seen.begin(), seen.end(), true)); }
    void Reset()
    {
        shown = 0;
        seen.assign(kLastFrame + 1, false);
    }
    int shown = 0;
    std::vector<bool> seen;
};

FrameCountingShell& Shell()
{
    static FrameCountingShell shell;
    return shell;
}

CanvasDrawing& AnimatedDrawing()
{
    static CanvasDrawing* fixture = [] {
        auto* f = new CanvasDrawing(21, true);
        f->doc->AnimationMode = 1;
        f->doc->Timeline.SetFPS(30);
        // Twenty objects move 200 pixels right over the animation.
        for (size_t i = 0; i + 1 < f->doc->Objects.size(); ++i) {
            CDrawObject* object = f->doc->Objects[i].get();
            const CRect box = object->GetOuterRect();
            f->view->AddObjectKeyframe(object, 0, 100);
            object->MoveTo(box.left + 200, box.top);
            f->view->StoreKeyframe(object, kLastFrame, 0);
            object->MoveTo(box.left, box.top);
        }
        SwapDocumentService(&DocumentServices::shell, &Shell());
        f->view->GoToFrame(0, 0);
        Pump();
        return f;
    }();
    return *fixture;
}

void PlayTwentyObjectsOnTheTimers(benchmark::State& state)
{
    CanvasDrawing& f = AnimatedDrawing();
    CVistrelView& view = *f.view;
    ViewTestAccess(view).SetPlayRealTime(1);
    double frames = 0, seconds = 0, skipped = 0;
    for (auto _ : state) {
        Shell().Reset();
        const Clock::time_point start = Clock::now();
        view.PlayPause(0, FALSE);
        while (ViewTestAccess(view).IsPlaying()) {
            VsWaitForMessage(5);
            Pump();
        }
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        const int distinct = Shell().Distinct();
        frames += distinct;
        seconds += took;
        skipped += (kLastFrame + 1) - distinct;
    }
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["skipped_steps"] = skipped / static_cast<double>(state.iterations());
}
BENCHMARK(PlayTwentyObjectsOnTheTimers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void OneFrameOfTwentyObjects(benchmark::State& state)
{
    CanvasDrawing& f = AnimatedDrawing();
    int frame = 0;
    for (auto _ : state) {
        f.view->GoToFrame(frame, 0);
        frame = (frame + 1) % (kLastFrame + 1);
    }
    f.view->GoToFrame(0, 0);
}
BENCHMARK(OneFrameOfTwentyObjects)->Unit(benchmark::kMillisecond);

void SpaceToFirstNewFrame(benchmark::State& state)
{
    CanvasDrawing& f = AnimatedDrawing();
    CVistrelView& view = *f.view;
    for (auto _ : state) {
        view.GoToFrame(kLastFrame / 2, 0);
        Pump();
        // The key's way in: the pre-translation of the window tree, then the window.
        MSG msg{view.m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {0, 0}, 0};
        const Clock::time_point start = Clock::now();
        if (!AfxPreTranslateMessage(&msg))
            DispatchMessage(&msg);
        // The first step painted frame 0 before the key's handling returned.
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        if (ViewTestAccess(view).CurrentFrame() != 0) state.SkipWithError("the first frame was not shown");
        view.StopPlayback();
    }
}
BENCHMARK(SpaceToFirstNewFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void HotKeysDialogOpens(benchmark::State& state)
{
    GetVistrelApp();
    MeasureOpenToFirstPaint<CHotKeysDlg>(state);
}
BENCHMARK(HotKeysDialogOpens)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
