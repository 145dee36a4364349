#pragma once
// The screen recorder's capture loop and frame pipeline. The loop grabs the
// capture rectangle once per tick into a buffer of a bounded ring and hands
// the buffer to writer tasks on the worker pool, which save it as
// "<prefix>%06d.jpg" at quality 98. A full ring makes the loop wait; Drain
// waits until every frame in flight is written. The state word and the count
// of written frames are atomics, the list of written files sits behind a
// mutex: the window's thread reads all three while the loop runs.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct RecordRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const RecordRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// The hole of a window: its rectangle less the frame insets and one more
// pixel on each side.
RecordRect RecordHoleOf(const RecordRect& window, const RecordRect& insets);
// Where a saved window of the size goes on the monitor: pulled back so it
// lies whole on it (left and top win when it is larger).
POINT RecordPlaceOnMonitor(const RecordRect& saved, const RecordRect& monitor);
// The rectangle cut to the display of the size; empty (all 0) when nothing is left.
RecordRect RecordClipToDisplay(const RecordRect& rect, int displayWidth, int displayHeight);
// Frames a second for a project rate and divisor (divisor below 1 counts as 1), at least 1.
int RecordCaptureRate(int projectRate, int divisor);
// Milliseconds between ticks at a capture rate.
double RecordInterval(int captureRate);

// Where the pixels come from; the screen in the program, a fake in tests.
class IRecordGrabberServices {
public:
    virtual ~IRecordGrabberServices() = default;
    // Copies the display rectangle into 32-bit B, G, R, A words, topRow being
    // its top row; false when the copy failed.
    virtual bool Grab(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch) = 0;
    // Blends the pointer's cursor over the grab of the rectangle at (x, y),
    // its hot spot at the pointer; silent when there is none.
    virtual void DrawCursor(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch) = 0;
    // Readies the grabber for a recording of the rectangle, on the window's
    // thread before the loop starts; false when the screen cannot be read,
    // *why then saying why in words to follow "Screen recording did not
    // start: ". cursor: the recording shows the pointer.
    virtual bool Begin(const RecordRect& rect, bool cursor, CString* why) = 0;
    // After the loop has ended: what Begin took is given back.
    virtual void End() = 0;
};
// The real display: on X11 through the screen snapshot and the XFixes cursor
// image, on a Wayland desktop through the desktop's screen stream.
IRecordGrabberServices& ScreenRecordGrabber();
// The X server's own screen, whatever the session.
IRecordGrabberServices& X11RecordGrabber();

class CRecordCapture {
public:
    enum : int { stateStopped = 0, stateRecording = 1, statePaused = 2 };
    // Notifications to the window: a frame was grabbed, or a paused tick passed.
    enum : int { notifyFrame = 1, notifyPaused = 2 };

    struct Timing {
        double grabMs = 0;
        double cursorMs = 0;
        double writeMs = 0; // encode and write, summed over the writers
    };

    explicit CRecordCapture(IRecordGrabberServices& grabber);
    ~CRecordCapture();
    CRecordCapture(const CRecordCapture&) = delete;
    CRecordCapture& operator=(const CRecordCapture&) = delete;

    std::atomic<int> state{stateStopped};
    std::atomic<int> includeCursor{1};

    // Writer tasks at once (at least 1); the ring holds 2 x writers + 2
    // frames, at most 256 MB.
    void SetWriters(int writers);

    // Forgets the last recording's files and counts.
    void Reset();
    // The loop: runs while the state is not stopped and stop() says no.
    // rect gives the grab's place for every frame (a paused recorder may be
    // moved); its size is taken once. notify(position) follows every tick.
    // Returns once every frame it grabbed is written.
    void Run(const std::function<RecordRect()>& rect, double intervalMs, const CString& prefix,
             const std::function<bool()>& stop, const std::function<void(int)>& notify);

    IRecordGrabberServices& Grabber() { return m_grabber; }
    int FramesWritten() const { return m_written.load(); }
    int FramesGrabbed() const { return m_grabbed.load(); }
    int MissedTicks() const { return m_missed.load(); }
    // The files written in this recording, in frame order.
    std::vector<CString> Files() const;
    Timing GetTiming() const;

private:
    struct Frame;
    void Submit(std::unique_ptr<Frame> frame);
    void WriterLoop();
    std::unique_ptr<Frame> TakeBuffer(size_t bytes, const std::function<bool()>& stop);
    void Drain();

    IRecordGrabberServices& m_grabber;
    int m_writers = 2;
    std::atomic<int> m_written{0};
    std::atomic<int> m_grabbed{0};
    std::atomic<int> m_missed{0};

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Frame>> m_free;
    std::deque<std::unique_ptr<Frame>> m_queue;
    size_t m_buffers = 0; // made for this recording
    size_t m_maxBuffers = 0;
    int m_activeWriters = 0;
    int m_inFlight = 0;
    // Slot n - 1 holds frame n's path once written, empty when its write failed.
    std::vector<CString> m_slots;
    double m_writeMs = 0;
    double m_grabMs = 0;
    double m_cursorMs = 0;
};
