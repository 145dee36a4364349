// Scrubbing the Timeline pane's ruler over a 1920 x 1080 canvas view with 20
// animated objects (shapes of 200 to 400 pixels and bitmap objects of
// 640 x 480, each with Motion, Size, Color and Opacity lanes of ten
// keyframes), the pane 1920 x 250: a ruler drag over 300 frames with a move
// every 16 ms and every 8 ms, counting the canvas frames shown in a second
// and those that showed another frame than the one under the pointer; what
// one such canvas frame costs; and the timeline window's full repaint.
//   QT_QPA_PLATFORM=offscreen bench_TimelineScrub
#include "animation/PaneTimelie.h"
#include "bench/CanvasDrawing.h"
#include "document/DocumentShellServices.h"
#include "tests/document/DocumentServicesDouble.h"
#include "tests/view/ViewTestAccess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 300;
constexpr int kKeyframes = 10;

// The main window's part: the view hands the pane its document at each
// frame it shows, and the frame keyframes are recorded at is the pane's.
// Each frame the canvas shows is counted here, with the frame under the
// pointer at that moment.
class ScrubShell : public CSilentDocumentShell {
public:
    int GetTimelineFrame() override { return pane ? pane->GetCurrentFrame() : 0; }
    void SetTimelineTarget(CVistrelDoc* document, CDrawObject* object, int lane) override
    {
        if (!pane)
            return;
        pane->SetTarget(document, object, lane);
        if (view) {
            ++shown;
            if (ViewTestAccess(*view).CurrentFrame() != pane->GetCurrentFrame()) ++behind;
        }
    }
    CPaneTimelie* pane = nullptr;
    CVistrelView* view = nullptr;
    int shown = 0;
    int behind = 0;
};

std::unique_ptr<CDrawObject> Picture(int x, int y)
{
    constexpr int w = 640, h = 480;
    std::vector<BYTE> pixels(size_t(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            BYTE* p = &pixels[(size_t(row) * w + col) * 4];
            p[0] = BYTE(col), p[1] = BYTE(row), p[2] = BYTE(col ^ row), p[3] = 255;
        }
    }
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BITMAPC;
    o->Bitmap.CreateFromBGRA(pixels.data(), w, h);
    o->BitmapWidth = w;
    o->BitmapHeight = h;
    o->Box.Set(x, y, w, h, 0);
    o->SetSize(w, h);
    return o;
}

struct ScrubFixture {
    CanvasDrawing drawing{1};
    CWnd host;
    CPaneTimelie pane;
    ScrubShell shell;

    ScrubFixture()
    {
        CVistrelDoc& doc = *drawing.doc;
        CVistrelView& view = *drawing.view;
        doc.Objects.clear();
        unsigned seed = 777;
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
        };
        // Fifteen shapes and five pictures.
        for (int i = 0; i < 20; ++i) {
            if (i % 4 == 3) {
                doc.Objects.push_back(Picture(next(1900 - 640), next(1060 - 480)));
            } else {
                const int w = 200 + next(201), h = 200 + next(201);
                doc.Objects.push_back(CanvasShape(next(1900 - w - 200), next(1060 - h - 100), w, h,
                                                  RGB(next(256), next(256), next(256)), i % 2 == 1));
            }
        }
        doc.AnimationMode = 1;
        doc.Timeline.SetFPS(30);
        SwapDocumentService(&DocumentServices::shell, &shell);
        // Ten keyframes in each lane, 33 frames apart: the objects drift,
        // grow, change colour and fade.
        const int lanes[] = {LANE_MOTION, LANE_SIZE, LANE_COLOR, LANE_OPACITY};
        for (const auto& owned : doc.Objects) {
            CDrawObject* object = owned.get();
            const CRect start = object->GetOuterRect();
            const COLORREF colour = object->FillColor;
            view.AddObjectKeyframe(object, 0, LANE_MOTION);
            for (int lane : lanes)
                doc.Timeline.EnableLane(object->TimelineTrackId, lane, TRUE);
            for (int k = 0; k < kKeyframes; ++k) {
                const int w = start.Width() + (k % 3) * 20, h = start.Height() + (k % 3) * 15;
                object->Box.Set(start.left + k * 20, start.top + (k % 2) * 40, w, h, 0);
                object->SetSize(w, h);
                object->FillColor = RGB((GetRValue(colour) + 25 * k) % 256, GetGValue(colour), GetBValue(colour));
                object->GlobalOpacity = 100 - 6 * k;
                for (int lane : lanes)
                    view.StoreKeyframe(object, k * 33, lane);
            }
        }
        host.CreateEx(0, nullptr, u"Timeline", WS_OVERLAPPEDWINDOW, 0, 0, 1940, 290, nullptr, nullptr);
        pane.Create(&host);
        pane.MoveWindow(0, 0, 1920, 250);
        host.ShowWindow(SW_SHOW);
        shell.pane = &pane;
        pane.SetDocument(&view, &doc, 0);
        // The canvas is handed to the pane at each frame only with a current object.
        view.SetCurrentObject(doc.Objects.front().get());
        view.GoToFrame(0, 0);
        // Zoomed out until the 300 frames fit the ruler.
        CTimelineWnd& wnd = pane.GetTimelineWnd();
        while (wnd.FrameToX(kFrames) >= Ruler().right - 20 && wnd.m_dZoom > 0.02) {
            wnd.m_dZoom *= 0.8;
            Layout();
        }
        Pump();
        shell.view = &view;
    }
    CVistrelView& view() { return *drawing.view; }
    void Layout()
    {
        CTimelineWnd& wnd = pane.GetTimelineWnd();
        CRect client;
        wnd.GetClientRect(&client);
        wnd.ComputeLayout(client);
    }
    CRect Ruler()
    {
        Layout();
        CRect client;
        pane.GetTimelineWnd().GetClientRect(&client);
        return client;
    }
    CPoint OnRuler(int frame)
    {
        Layout();
        CTimelineWnd& wnd = pane.GetTimelineWnd();
        return CPoint(wnd.FrameToX(frame), wnd.GetFontHeight());
    }
};

ScrubFixture& Fixture()
{
    static ScrubFixture* fixture = new ScrubFixture;
    return *fixture;
}

double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Serves the program's messages until the time comes.
void PumpUntil(Clock::time_point when)
{
    for (;;) {
        Pump();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
        if (left <= 0)
            return;
        VsWaitForMessage(static_cast<DWORD>(std::min<long long>(left, 50)));
    }
}

void ScrubTheRuler(benchmark::State& state)
{
    ScrubFixture& f = Fixture();
    CTimelineWnd& wnd = f.pane.GetTimelineWnd();
    const auto every = std::chrono::milliseconds(state.range(0));
    // One frame further on each move: 300 moves.
    double frames = 0, behind = 0, seconds = 0, processor = 0;
    for (auto _ : state) {
        f.view().GoToFrame(0, 0);
        wnd.SetCurrentFrame(0);
        Pump();
        f.shell.shown = 0;
        f.shell.behind = 0;
        const Clock::time_point start = Clock::now();
        const double cpuStart = ProcessSeconds();
        wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(f.OnRuler(0).x, f.OnRuler(0).y));
        for (int frame = 1; frame <= kFrames; ++frame) {
            PumpUntil(start + every * frame);
            const CPoint p = f.OnRuler(frame);
            wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        }
        PumpUntil(start + every * (kFrames + 1));
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        processor += ProcessSeconds() - cpuStart;
        const CPoint end = f.OnRuler(kFrames);
        wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
        Pump();
        state.SetIterationTime(took);
        if (wnd.GetCurrentFrame() != kFrames || ViewTestAccess(f.view()).CurrentFrame() != kFrames)
            state.SkipWithError("the scrub did not end at the last frame");
        frames += f.shell.shown;
        behind += f.shell.behind;
        seconds += took;
    }
    state.counters["canvas_frames_per_s"] = frames / seconds;
    state.counters["behind_cursor"] = behind / static_cast<double>(state.iterations());
    state.counters["cpu_share"] = processor / seconds;
}
BENCHMARK(ScrubTheRuler)->Arg(16)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// What one canvas frame of the scrub costs: every object re-rendered at its
// size and colour of a later frame, the view painted. /1 steps one frame at a
// time; /4 steps four, as the canvas does behind a pointer that moves a frame
// every 8 ms, so nearly every object changes size and misses the render memo.
void OneCanvasFrameOfTheScrub(benchmark::State& state)
{
    ScrubFixture& f = Fixture();
    const int step = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        frame = (frame + step) % (kFrames + 1);
        f.view().GoToFrame(frame, 1);
    }
}
BENCHMARK(OneCanvasFrameOfTheScrub)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void TimelineFullRepaint(benchmark::State& state)
{
    ScrubFixture& f = Fixture();
    CTimelineWnd& wnd = f.pane.GetTimelineWnd();
    wnd.SetCurrentFrame(150);
    for (auto _ : state)
        wnd.RedrawNow();
}
BENCHMARK(TimelineFullRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
