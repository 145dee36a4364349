// The screen recorder's own loop over the real display while another client
// repaints moving content: frames written per second at 30 fps for 10 s with
// 1, 2 and 8 writers, ticks missed, CPU per frame (grab, cursor, encode and
// write apart), and the rate without a tick (interval 0). Frames count only
// as files that exist and decode at the capture size; the rate is taken over
// the recording's own time, from its first tick to its last, and the ticks
// missed in that time are counted apart. Run under Xvfb at 1920 x 1080 (and
// 3840 x 2160), e.g.
//   xvfb-run -n 75 -s "-screen 0 1920x1080x24" build/release/bin/bench_ScreenRecorder
// The desktop's screen stream beside the X read (BM_RecorderX11,
// BM_RecorderStream, BM_StreamStart) needs a Wayland session whose portal
// shares a screen; the test session's wlroots portal shares none, so the
// tests' stand-in portal takes its place:
//   VISTREL_WAYLAND_SIZE=1920x1080 tools/wayland-session.sh sh -c 'kill $VISTREL_PORTAL_PID;
//     build/asan/bin/screencast_portal & sleep 2;
//     build/release/bin/bench_ScreenRecorder --benchmark_filter="Recorder(X11|Stream)|StreamStart"'
// The processor time counted is the recorder's process alone, on either
// road: the X server's copy and the compositor's are not in it.

#include "animation/RecordCapture.h"
#include "animation/RecordStreamGrabber.h"
#include "platform/desktop/ScreenStream.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/Paths.h"
#include "raster/ISImageEx.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Another client drawing moving bars over the whole screen until stopped.
class MovingContent {
public:
    MovingContent(int width, int height)
    {
        XInitThreads();
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        XSetWindowAttributes a{};
        a.override_redirect = True;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, unsigned(width), unsigned(height), 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &a);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
        m_thread = std::thread([this, width, height] {
            GC gc = XCreateGC(m_display, m_window, 0, nullptr);
            for (int t = 0; !m_stop; ++t) {
                for (int i = 0; i < 16; ++i) {
                    XSetForeground(m_display, gc, (unsigned long)((t * 2654435761u + unsigned(i) * 40503u) & 0xFFFFFF));
                    XFillRectangle(m_display, m_window, gc, (t * 7 + i * width / 16) % width, 0, unsigned(width / 16),
                                   unsigned(height));
                }
                XSync(m_display, False);
                std::this_thread::sleep_for(std::chrono::milliseconds(8));
            }
            XFreeGC(m_display, gc);
        });
    }
    ~MovingContent()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display) {
            XDestroyWindow(m_display, m_window);
            XCloseDisplay(m_display);
        }
    }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Record(benchmark::State& state, IRecordGrabberServices& grabber, int writers, double fps, double seconds)
{
    int width = 0;
    int height = 0;
    if (!CScreenSnapshot::GetSize(&width, &height)) {
        state.SkipWithError("no X display");
        return;
    }
    MovingContent content(width, height);
    const CString folder =
        VsJoinPath(VsTempFolder(), CString(("bench-recorder-" + std::to_string(::getpid())).c_str()));
    VsCreateFolders(folder);
    const CString prefix = VsJoinPath(folder, u"rec");
    const double intervalMs = fps > 0 ? 1000.0 / fps : 0.0;
    for (auto _ : state) {
        CRecordCapture capture(grabber);
        capture.SetWriters(writers);
        capture.includeCursor = 1;
        capture.state = CRecordCapture::stateRecording;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            capture.state = CRecordCapture::stateStopped;
        });
        // The recording's own time runs from its first tick to its last:
        // what the frames cover when played, without the start before the
        // first grab and the writers' drain after the last.
        std::chrono::steady_clock::time_point firstTick, lastTick;
        int ticks = 0;
        capture.Run([&] { return RecordRect{0, 0, width, height}; }, intervalMs, prefix, [] { return false; },
                    [&](int notice) {
                        if (notice != CRecordCapture::notifyFrame)
                            return;
                        lastTick = std::chrono::steady_clock::now();
                        if (ticks++ == 0)
                            firstTick = lastTick;
                    });
        stopper.join();
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double recorded = std::chrono::duration<double>(lastTick - firstTick).count();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        int good = 0;
        for (const CString& file : capture.Files()) {
            CISImageEx picture;
            if (picture.LoadFile(file) == 0 && picture.GetSize() == CSize(width, height))
                ++good;
        }
        const CRecordCapture::Timing timing = capture.GetTiming();
        const double frames = std::max(1, good);
        state.counters["width"] = width;
        state.counters["height"] = height;
        state.counters["frames"] = good;
        // Frames a second as a person counts them: the frames over the time
        // they span (n frames, n - 1 intervals).
        state.counters["fps"] = good > 1 && recorded > 0 ? (good - 1) / recorded : 0.0;
        state.counters["recorded_s"] = recorded;
        state.counters["start_to_drained_s"] = elapsed;
        // Ticks that fell due between the first and the last and got no
        // frame: a 10 s recording at 30 frames a second shows 300 frames
        // unless some are missing.
        if (intervalMs > 0)
            state.counters["missed"] = std::max(0.0, std::round(recorded * 1000.0 / intervalMs) + 1 - good);
        state.counters["missed_by_loop"] = capture.MissedTicks();
        state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / frames;
        state.counters["grab_ms"] = timing.grabMs / frames;
        state.counters["cursor_ms"] = timing.cursorMs / frames;
        state.counters["encode_write_ms"] = timing.writeMs / frames;
    }
    std::system(("rm -rf '" + folder.ToUtf8() + "'").c_str());
}

void BM_Recorder30Fps(benchmark::State& state) { Record(state, X11RecordGrabber(), int(state.range(0)), 30, 10); }
BENCHMARK(BM_Recorder30Fps)->Arg(1)->Arg(2)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same recording, 10 s with 2 writers, from the X server and from the
// desktop's screen stream, at the recorder's 15 and 30 frames a second.
void BM_RecorderX11(benchmark::State& state) { Record(state, X11RecordGrabber(), 2, double(state.range(0)), 10); }
BENCHMARK(BM_RecorderX11)->Arg(15)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_RecorderStream(benchmark::State& state)
{
    int width = 0;
    int height = 0;
    CString why;
    if (!CScreenSnapshot::CapturesThroughPortal() || !CScreenSnapshot::GetSize(&width, &height) ||
        !StreamRecordGrabber().Begin(RecordRect{0, 0, width, height}, true, &why)) {
        state.SkipWithError(("no screen stream: " + why.ToUtf8()).c_str());
        return;
    }
    Record(state, StreamRecordGrabber(), 2, double(state.range(0)), 10);
    StreamRecordGrabber().End();
}
BENCHMARK(BM_RecorderStream)->Arg(15)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// From Start (the desktop's permission) to the stream's first frame, and
// the whole opening with the portal's session before it.
void BM_StreamStart(benchmark::State& state)
{
    int width = 0;
    int height = 0;
    if (!CScreenSnapshot::CapturesThroughPortal() || !CScreenSnapshot::GetSize(&width, &height)) {
        state.SkipWithError("not on a Wayland desktop");
        return;
    }
    double firstFrame = 0;
    double opening = 0;
    int opened = 0;
    for (auto _ : state) {
        CScreenStream stream;
        CString why;
        const auto begin = std::chrono::steady_clock::now();
        if (!stream.Open(RECT{0, 0, width, height}, true, &why)) {
            state.SkipWithError(why.ToUtf8().c_str());
            return;
        }
        opening += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        firstFrame += stream.FirstFrameMs();
        ++opened;
    }
    state.counters["first_frame_ms"] = firstFrame / std::max(1, opened);
    state.counters["open_ms"] = opening / std::max(1, opened);
}
BENCHMARK(BM_StreamStart)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecorderUnthrottled(benchmark::State& state) { Record(state, X11RecordGrabber(), int(state.range(0)), 0, 5); }
BENCHMARK(BM_RecorderUnthrottled)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
