#pragma once
// Private to the windowing layer. One message queue per thread: posted
// messages, messages sent from other threads, the quit request, windows that
// wait for painting and timers. Posting and sending may come from any thread;
// everything else runs on the queue's own thread.

#include "platform/windowing/WindowTypes.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QTimer;
class VsQueueWaker;

class VsThreadQueue : public std::enable_shared_from_this<VsThreadQueue> {
public:
    VsThreadQueue();
    ~VsThreadQueue();
    VsThreadQueue(const VsThreadQueue&) = delete;
    VsThreadQueue& operator=(const VsThreadQueue&) = delete;

    // The calling thread's queue, made on first use.
    static VsThreadQueue& Current();
    static std::shared_ptr<VsThreadQueue> CurrentShared();

    DWORD ThreadId() const { return m_threadId; }
    bool IsCurrentThread() const { return std::this_thread::get_id() == m_stdId; }
    // True on the thread that owns the widget toolkit's event loop.
    bool IsGuiThread() const;

    // Any thread. False when the thread has ended.
    bool Post(const MSG& msg);
    // Own thread: the character a key press typed goes before everything else.
    void PostFront(const MSG& msg);
    void PostQuit(int exitCode);

    // Sends to a window of the target queue's thread and waits for the answer,
    // serving messages sent to this thread meanwhile. Called on this queue's thread.
    LRESULT SendTo(VsThreadQueue& target, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Serves every message other threads sent to this one; true when any was served.
    bool ServeSent();

    // Own thread. PeekMessage and GetMessage.
    bool Peek(MSG* msg, HWND filter, UINT first, UINT last, UINT removeFlags);
    bool Get(MSG* msg, HWND filter, UINT first, UINT last);
    // Waits until something may have arrived or the time runs out; serves
    // sent messages. Returns false when the time ran out.
    bool Wait(DWORD milliseconds);
    // True when Peek would find something without waiting.
    bool HasWork();

    // Any thread: makes a waiting Wait return.
    void Wake();

    // Painting (own thread).
    void NeedPaint(HWND hwnd, bool needed);

    // Timers (own thread).
    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillTimersOf(HWND hwnd);

    // Called from the toolkit's event loop when a wake-up or a timer is due.
    void OnToolkitWake();
    // The thread ends: messages still sent to it are answered with 0.
    void OnThreadEnd();

private:
    struct SentMessage;
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT elapse;
        DWORD due;
        TIMERPROC proc;
    };

    bool FindPosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
    bool FindTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
    bool FindPaint(MSG* msg, HWND filter, UINT first, UINT last);
    // Milliseconds until the next timer is due; INFINITE when none.
    DWORD NextTimerDelay();
    void ArmToolkitTimer();
    void ProcessToolkitEvents(bool mayBlock, DWORD milliseconds);

    const DWORD m_threadId;
    const std::thread::id m_stdId;

    std::mutex m_mutex;
    std::condition_variable m_signal;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    bool m_quit = false;
    int m_quitCode = 0;
    bool m_woken = false;
    bool m_dead = false;

    // Own thread only.
    std::vector<HWND> m_paint;
    std::vector<Timer> m_timers;
    UINT_PTR m_nextThreadTimerId = 1;

    std::atomic<bool> m_toolkitWakePending{false};
    std::atomic<VsQueueWaker*> m_waker{nullptr};
};

// Milliseconds of the clock that timers and message times use.
DWORD VsMessageTime();
