/*
 * Records a screen rectangle as numbered JPEG files. Run takes a buffer from a bounded ring, has
 * the grabber fill it and passes it through Submit to writer loops posted to the shared worker
 * pool; a writer encodes the frame and returns its buffer for reuse. One mutex guards the queue,
 * the free buffers, the result slots and the counts of frames and writers at work, and one
 * condition variable tells TakeBuffer and Drain of changes. Run drains the writers before it drops
 * the buffers, so no write is pending when it returns.
 */
#include "animation/RecordCapture.h"

#include "animation/RecordStreamGrabber.h"

#include "platform/desktop/CursorImage.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/WorkerPool.h"
#include "raster/ISImageEx.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Frames of one recording held at once, whatever their count, so a large
// hole cannot take the machine's memory while the writers fall behind.
constexpr size_t kRingBytes = size_t(256) << 20;
constexpr int kJpegQuality = 98;

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

class CScreenGrabber : public IRecordGrabberServices {
public:
    // The X server's screen is read frame by frame: nothing to ready or give back.
    bool Begin(const RecordRect&, bool, CString*) override { return true; }
    void End() override {}
    bool Grab(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch) override
    {
        return CScreenSnapshot::Read(x, y, width, height, topRow, pitch);
    }

    void DrawCursor(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch) override
    {
        CURSORINFO info{};
        info.cbSize = sizeof(info);
        if (!GetCursorInfo(&info) || !(info.flags & CURSOR_SHOWING) || !info.hCursor)
            return;
        ICONINFO icon{};
        if (!GetIconInfo(reinterpret_cast<HICON>(info.hCursor), &icon))
            return;
        std::vector<BYTE> pixels;
        int cw = 0;
        int ch = 0;
        if (!VsGetIconPixels(reinterpret_cast<HICON>(info.hCursor), pixels, cw, ch))
            return;
        // The hotspot, not the image's corner, sits at the pointer position: pointer 500,
        // rectangle left 400 and hotspot 5 put the image's left edge at column 95.
        const int ox = info.ptScreenPos.x - x - int(icon.xHotspot);
        const int oy = info.ptScreenPos.y - y - int(icon.yHotspot);
        for (int cy = 0; cy < ch; ++cy) {
            const int ty = oy + cy;
            if (ty < 0 || ty >= height)
                continue;
            BYTE* row = topRow + pitch * ty;
            for (int cx = 0; cx < cw; ++cx) {
                const int tx = ox + cx;
                if (tx < 0 || tx >= width)
                    continue;
                const BYTE* s = &pixels[(size_t(cy) * size_t(cw) + size_t(cx)) * 4];
                const unsigned a = s[3];
                if (!a)
                    continue;
                BYTE* d = row + size_t(tx) * 4;
                // Adding 127 rounds to the nearest value: source 200 over 100 at alpha 128 gives
                // 38427 / 255 = 150. The destination's fourth byte is left alone.
                for (int c = 0; c < 3; ++c) d[c] = BYTE((s[c] * a + d[c] * (255 - a) + 127) / 255);
            }
        }
    }
};

} // namespace

RecordRect RecordHoleOf(const RecordRect& window, const RecordRect& insets)
{
    return RecordRect{window.left + insets.left + 1, window.top + insets.top + 1, window.right - insets.right - 1,
                      window.bottom - insets.bottom - 1};
}

// The right and bottom limits are applied last and win: on a monitor from 0 to 1920, a window 400
// wide saved at 1800 moves to 1520, and one wider than the monitor lines up with its right edge.
POINT RecordPlaceOnMonitor(const RecordRect& saved, const RecordRect& monitor)
{
    const int width = saved.Width();
    const int height = saved.Height();
    return POINT{std::min(monitor.right - width, std::max(saved.left, monitor.left)),
                 std::min(monitor.bottom - height, std::max(saved.top, monitor.top))};
}

RecordRect RecordClipToDisplay(const RecordRect& rect, int displayWidth, int displayHeight)
{
    RecordRect clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, displayWidth),
                       std::min(rect.bottom, displayHeight)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
        return RecordRect{};
    return clipped;
}

int RecordCaptureRate(int projectRate, int divisor) { return std::max(1, projectRate / std::max(1, divisor)); }

double RecordInterval(int captureRate) { return 1000.0 / double(std::max(1, captureRate)); }

IRecordGrabberServices& ScreenRecordGrabber()
{
    // An X client on a Wayland desktop sees only other X clients' windows.
    if (CScreenSnapshot::CapturesThroughPortal())
        return StreamRecordGrabber();
    return X11RecordGrabber();
}

IRecordGrabberServices& X11RecordGrabber()
{
    static CScreenGrabber grabber;
    return grabber;
}

// One grab: 32-bit pixels bottom row first, as the JPEG writer takes them.
struct CRecordCapture::Frame {
    std::vector<BYTE> pixels;
    int width = 0;
    int height = 0;
    int number = 0;
    CString path;
};

CRecordCapture::CRecordCapture(IRecordGrabberServices& grabber) : m_grabber(grabber) {}

// Writer loops work on this object's members, so it must not go while one is still running.
CRecordCapture::~CRecordCapture() { Drain(); }

void CRecordCapture::SetWriters(int writers) { m_writers = std::max(1, writers); }

void CRecordCapture::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_slots.clear();
    m_written = 0;
    m_grabbed = 0;
    m_missed = 0;
    m_writeMs = m_grabMs = m_cursorMs = 0;
}

// Slots are in frame order, whatever order the writers finish in; an empty one belongs to a frame
// not yet saved or whose save failed.
std::vector<CString> CRecordCapture::Files() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<CString> files;
    for (const CString& path : m_slots)
        if (!path.IsEmpty())
            files.push_back(path);
    return files;
}

CRecordCapture::Timing CRecordCapture::GetTiming() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Timing{m_grabMs, m_cursorMs, m_writeMs};
}

// Prefers a returned buffer, makes a new one while the ring may grow, and otherwise waits. A stop
// alone does not end the wait: while a frame is in flight its buffer will come back, and this tick
// still gets it. Null means that after a stop none is free and none is in flight.
std::unique_ptr<CRecordCapture::Frame> CRecordCapture::TakeBuffer(size_t bytes, const std::function<bool()>& stop)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (!m_free.empty()) {
            std::unique_ptr<Frame> frame = std::move(m_free.back());
            m_free.pop_back();
            return frame;
        }
        if (m_buffers < m_maxBuffers) {
            // The buffer is counted before the lock is released, so the ring's limit holds while
            // the memory is allocated and the writers can carry on.
            ++m_buffers;
            lock.unlock();
            auto frame = std::make_unique<Frame>();
            frame->pixels.resize(bytes);
            return frame;
        }
        // A full ring: the capture waits for a writer to hand a buffer back.
        m_changed.wait_for(lock, std::chrono::milliseconds(5));
        if (stop() || state.load() == stateStopped)
            if (m_free.empty() && m_inFlight == 0)
                return nullptr;
    }
}

void CRecordCapture::Submit(std::unique_ptr<Frame> frame)
{
    bool startWriter = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(frame));
        ++m_inFlight;
        // A writer gives up its place under this same lock, and only when the queue is empty. So
        // either a running writer will still find this frame, or a place is free and a new writer
        // starts.
        if (m_activeWriters < m_writers) {
            ++m_activeWriters;
            startWriter = true;
        }
    }
    if (startWriter && !CWorkerPool::Shared().Post([this] { WriterLoop(); })) {
        // No thread to be had: this thread writes.
        WriterLoop();
    }
}

void CRecordCapture::WriterLoop()
{
    for (;;) {
        std::unique_ptr<Frame> frame;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queue.empty()) {
                --m_activeWriters;
                // Notified with the lock held, so that Drain, and with it the destructor, cannot
                // go on before this thread is done with the condition variable.
                m_changed.notify_all();
                return;
            }
            frame = std::move(m_queue.front());
            m_queue.pop_front();
        }
        const double begin = NowMs();
        CISImageEx writer;
        writer.jpegQuality = kJpegQuality;
        const bool saved = writer.SaveBGRA(frame->path, IS_TYPE_JPEG, frame->pixels.data(), UINT(frame->width),
                                           UINT(frame->height)) == 0;
        const double spent = NowMs() - begin;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_writeMs += spent;
        // Writers can finish out of order: if frame 3 is done before frame 2, the slots grow to
        // three and the second stays empty until its own write ends.
        if (size_t(frame->number) > m_slots.size())
            m_slots.resize(size_t(frame->number));
        if (saved) {
            m_slots[size_t(frame->number) - 1] = frame->path;
            ++m_written;
        }
        m_free.push_back(std::move(frame));
        --m_inFlight;
        m_changed.notify_all();
    }
}

void CRecordCapture::Drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_inFlight == 0 && m_activeWriters == 0; });
}

void CRecordCapture::Run(const std::function<RecordRect()>& rect, double intervalMs, const CString& prefix,
                         const std::function<bool()>& stop, const std::function<void(int)>& notify)
{
    // The size is taken once; later calls of rect only move the grab, so each buffer fits and the
    // frames of a run share one size.
    const RecordRect first = rect();
    const int width = first.Width();
    const int height = first.Height();
    const size_t rowBytes = size_t(std::max(width, 0)) * 4;
    const size_t frameBytes = rowBytes * size_t(std::max(height, 0));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Two buffers per writer and two spare, cut to what 256 MiB holds but at least one. With 4
        // writers, 1920 x 1080 would allow 32 and takes 10, while 3840 x 2160 is cut to 8.
        m_maxBuffers = std::max<size_t>(1, std::min<size_t>(size_t(2 * m_writers + 2), kRingBytes / std::max<size_t>(frameBytes, 1)));
    }
    double grabMs = 0;
    double cursorMs = 0;
    int n = 0;
    double previousStart = -1;
    double last = NowMs();
    while (state.load() != stateStopped && !stop()) {
        const int current = state.load();
        if (current == stateRecording && frameBytes > 0) {
            const double start = NowMs();
            // A grab that begins a whole interval after its tick was due missed that tick.
            if (intervalMs > 0 && previousStart >= 0 && start - (previousStart + intervalMs) >= intervalMs)
                ++m_missed;
            previousStart = start;
            std::unique_ptr<Frame> frame = TakeBuffer(frameBytes, stop);
            if (!frame)
                break;
            const RecordRect now = rect();
            frame->width = width;
            frame->height = height;
            // The grabber works from the top down, but the buffer is stored bottom row first: the
            // top row is the last one in memory and the pitch is negative.
            BYTE* topRow = frame->pixels.data() + rowBytes * size_t(height - 1);
            const std::ptrdiff_t pitch = -std::ptrdiff_t(rowBytes);
            const double grabBegin = NowMs();
            const bool grabbed = m_grabber.Grab(now.left, now.top, width, height, topRow, pitch);
            grabMs += NowMs() - grabBegin;
            if (grabbed) {
                if (includeCursor.load()) {
                    const double cursorBegin = NowMs();
                    m_grabber.DrawCursor(now.left, now.top, width, height, topRow, pitch);
                    cursorMs += NowMs() - cursorBegin;
                }
                // Only a successful grab takes a number, so a failed one leaves no gap in the
                // numbering.
                ++n;
                ++m_grabbed;
                frame->number = n;
                frame->path.Format(u"%s%06d.jpg", prefix.GetString(), n);
                Submit(std::move(frame));
            } else {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_free.push_back(std::move(frame));
            }
            if (notify)
                notify(notifyFrame);
        } else if (current == statePaused) {
            // Forgets the last start, so the time spent paused is not counted as a missed tick.
            previousStart = -1;
            if (notify)
                notify(notifyPaused);
        }
        // Sleep until one interval after this tick was due, in short slices
        // so a stop is seen at once. The next tick is due one interval after
        // this one was: timed from the end of each sleep, the sleeps'
        // overshoots added up, and ten seconds held fewer than ten seconds
        // of ticks. A tick more than an interval late starts the schedule anew.
        while (NowMs() - last < intervalMs && state.load() != stateStopped && !stop()) {
            const double left = intervalMs - (NowMs() - last);
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::min(1.0, std::max(0.0, left))));
        }
        const double now = NowMs();
        // With an interval of 33 and last at 100, waking at 135 sets last to 133; waking at 170 is
        // 37 past due, so last becomes 170.
        last = intervalMs > 0 && now - (last + intervalMs) < intervalMs ? last + intervalMs : now;
    }
    // Has to come before the clear: only once the writers are idle are the buffers all back in
    // m_free, so that the count can return to 0.
    Drain();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_grabMs += grabMs;
    m_cursorMs += cursorMs;
    m_free.clear();
    m_buffers = 0;
}
