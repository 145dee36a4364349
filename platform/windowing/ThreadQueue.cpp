/*
 * Gives each thread a Windows-style message queue and ties the toolkit thread's queue to Qt's
 * event loop. Peek looks for work in a fixed order: sent messages are served first, then posted
 * ones, the quit request, painting and timers are offered. A plain thread sleeps on a condition
 * variable, while the toolkit's thread sleeps inside processEvents; Wake reaches both. One mutex
 * per queue guards what other threads touch, and it is released before window procedures run or
 * another queue is woken. When a foreign event loop runs on the toolkit's thread, OnToolkitWake
 * does the dispatching instead.
 */
#include "platform/windowing/ThreadQueue.h"

#include "platform/framework/Time.h"

#include "platform/windowing/MessageIds.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

std::atomic<DWORD> g_nextThreadId{1};
std::mutex g_guiMutex;
std::weak_ptr<VsThreadQueue> g_guiQueue;

// 1000 + 22353 = 23353, within Qt's range for user events, which ends at 65535.
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x5751);
// Timers never fire faster than this: a 0 ms timer must not spin the loop.
const UINT kMinimumTimerElapse = 10;

// Ends the queue with its thread: messages still sent to it are answered with 0.
struct QueueHolder {
    std::shared_ptr<VsThreadQueue> queue;
    ~QueueHolder();
};
thread_local QueueHolder t_holder;

// Depths of the dispatch stack at which this thread's own message retrieval
// runs the toolkit's event loop.
thread_local std::vector<int> t_retrieving;

// Tells our own retrieval from a foreign loop. Retrieval at depth 0 records 0; if a window
// procedure it led to, at depth 1, opens a toolkit dialog, the depths differ and the queue must be
// served from the wake-up.
bool RetrievingHere()
{
    return !t_retrieving.empty() && t_retrieving.back() == VsDispatchDepth();
}

bool Matches(const MSG& m, HWND filter, UINT first, UINT last)
{
    // A filter of -1 selects messages that belong to the thread and to no window.
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
        if (m.hwnd)
            return false;
    } else if (filter && m.hwnd != filter) {
        return false;
    }
    // Zero for both ends means no range; otherwise both ends are included.
    if (first == 0 && last == 0)
        return true;
    return m.message >= first && m.message <= last;
}

// The signed difference survives the wrap of the 32-bit tick count. With due = 5 and now =
// 0xFFFFFFFB the difference is -10, so the timer still waits, where a plain now >= due would fire
// it early. This holds for gaps below 2^31 ms.
bool Due(DWORD now, DWORD due)
{
    return static_cast<int32_t>(now - due) >= 0;
}

}  // namespace

DWORD VsMessageTime()
{
    // The tick count, so tests that set its clock drive the timers too.
    return GetTickCount();
}

// Lives on the toolkit's thread; wakes its event loop and serves the queue
// when a loop that is not ours (a toolkit dialog, a menu) runs there.
class VsQueueWaker : public QObject {
public:
    explicit VsQueueWaker(VsThreadQueue* queue) : m_queue(queue)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { m_queue->OnToolkitWake(); });
    }
    bool event(QEvent* e) override
    {
        if (e->type() == kWakeEvent) {
            m_queue->OnToolkitWake();
            return true;
        }
        return QObject::event(e);
    }

    QTimer m_timer;

private:
    // Not owned. The queue owns the waker and deletes it in OnThreadEnd.
    VsThreadQueue* m_queue;
};

// Shared by the sending and the receiving thread. The result must be written before done is set,
// because the sender reads it as soon as it sees done. Holding the sender's queue keeps it alive
// until it has been woken.
struct VsThreadQueue::SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    std::atomic<bool> done{false};
    std::shared_ptr<VsThreadQueue> sender;
};

QueueHolder::~QueueHolder()
{
    if (queue)
        queue->OnThreadEnd();
}

VsThreadQueue::VsThreadQueue() : m_threadId(g_nextThreadId++), m_stdId(std::this_thread::get_id()) {}

VsThreadQueue::~VsThreadQueue() = default;

VsThreadQueue& VsThreadQueue::Current()
{
    return *CurrentShared();
}

// The waker is tested on each call and not just at creation, because a queue may be made before
// the application object exists. The first call on the toolkit's thread after that adds it.
std::shared_ptr<VsThreadQueue> VsThreadQueue::CurrentShared()
{
    if (!t_holder.queue)
        t_holder.queue = std::make_shared<VsThreadQueue>();
    VsThreadQueue& q = *t_holder.queue;
    if (!q.m_waker && q.IsGuiThread()) {
        q.m_waker = new VsQueueWaker(&q);
        std::lock_guard<std::mutex> lock(g_guiMutex);
        g_guiQueue = t_holder.queue;
    }
    return t_holder.queue;
}

// False before the application object exists, and also when another thread asks about this queue.
bool VsThreadQueue::IsGuiThread() const
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && std::this_thread::get_id() == m_stdId && QThread::currentThread() == app->thread();
}

// Setting m_dead and taking the list under one lock leaves no gap: a message is either in pending
// or refused by SendTo. The senders are woken after the lock is released, and their result stays
// at its initial 0.
void VsThreadQueue::OnThreadEnd()
{
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_dead = true;
        pending.swap(m_sent);
    }
    for (auto& s : pending) {
        s->done = true;
        s->sender->Wake();
    }
    delete m_waker.exchange(nullptr);
}

bool VsThreadQueue::Post(const MSG& msg)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_dead)
            return false;
        m_posted.push_back(msg);
    }
    // Outside the lock, since Wake takes the same non-recursive mutex.
    Wake();
    return true;
}

// Needs no Wake, as the caller is the thread that would be waiting.
void VsThreadQueue::PostFront(const MSG& msg)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_posted.push_front(msg);
}

// Kept as a flag, not a queued message, so messages already posted are retrieved first. A second
// request before retrieval replaces the exit code.
void VsThreadQueue::PostQuit(int exitCode)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_quitCode = exitCode;
    }
    Wake();
}

void VsThreadQueue::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so that a thread about to sleep can't miss the signal: its wait
        // predicate sees the flag.
        m_woken = true;
    }
    m_signal.notify_all();
    VsQueueWaker* waker = m_waker.load();
    // Allows one wake event in flight. A hundred posts before the loop turns cost one event, and
    // OnToolkitWake reopens the gate.
    if (waker && !m_toolkitWakePending.exchange(true))
        QCoreApplication::postEvent(waker, new QEvent(kWakeEvent));
}

LRESULT VsThreadQueue::SendTo(VsThreadQueue& target, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = shared_from_this();
    {
        std::lock_guard<std::mutex> lock(target.m_mutex);
        if (target.m_dead)
            return 0;
        target.m_sent.push_back(sent);
    }
    target.Wake();
    // While the other thread works on it, this thread answers what is sent to
    // it, so two threads that send to each other never wait for ever.
    while (true) {
        ServeSent();
        if (sent->done)
            break;
        // The toolkit's thread waits in the event loop so that its windows keep reacting; the
        // answer's Wake posts the event that ends the wait.
        if (IsGuiThread()) {
            ProcessToolkitEvents(true, INFINITE);
        } else {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_signal.wait(lock, [&] { return m_woken || !m_sent.empty() || sent->done; });
            m_woken = false;
        }
    }
    return sent->result;
}

// Takes one message at a time and calls the window procedure without the lock, because the
// procedure may itself post, send or serve. A window that no longer exists is answered with 0, so
// the sender is released in any case.
bool VsThreadQueue::ServeSent()
{
    bool any = false;
    while (true) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_sent.empty())
                break;
            sent = m_sent.front();
            m_sent.pop_front();
        }
        LRESULT result = 0;
        if (VsWindow* w = VsFindWindow(sent->hwnd))
            result = VsCallWindowProc(*w, sent->message, sent->wParam, sent->lParam);
        sent->result = result;
        sent->done = true;
        sent->sender->Wake();
        any = true;
    }
    return any;
}

bool VsThreadQueue::FindPosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (Matches(*it, filter, first, last)) {
            *msg = *it;
            if (remove)
                m_posted.erase(it);
            return true;
        }
    }
    // Reached when no posted message matched. The quit request ignores the filter, and a look
    // without removal leaves it in place.
    if (m_quit) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, VsMessageTime(), {0, 0}, 0};
        if (remove)
            m_quit = false;
        return true;
    }
    return false;
}

// Has no remove option: a window stays listed, and WM_PAINT keeps coming, until NeedPaint is
// called with false for it.
bool VsThreadQueue::FindPaint(MSG* msg, HWND filter, UINT first, UINT last)
{
    for (HWND hwnd : m_paint) {
        MSG m{hwnd, WM_PAINT, 0, 0, VsMessageTime(), {0, 0}, 0};
        if (Matches(m, filter, first, last)) {
            *msg = m;
            return true;
        }
    }
    return false;
}

bool VsThreadQueue::FindTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    const DWORD now = VsMessageTime();
    for (Timer& t : m_timers) {
        if (!Due(now, t.due))
            continue;
        MSG m{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, {0, 0}, 0};
        if (!Matches(m, filter, first, last))
            continue;
        *msg = m;
        if (remove) {
            // Counted from now, not from the old due time, so missed ticks merge into one. A 100
            // ms timer due at 1000 but fetched at 1350 is next due at 1450.
            t.due = now + t.elapse;
            ArmToolkitTimer();
        }
        return true;
    }
    return false;
}

bool VsThreadQueue::Peek(MSG* msg, HWND filter, UINT first, UINT last, UINT removeFlags)
{
    VsReapWidgets();
    VsReapBackImages();
    // Lets the toolkit handle its pending events first, so that whatever they post can be found by
    // this very call.
    ProcessToolkitEvents(false, 0);
    ServeSent();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    if (FindPosted(msg, filter, first, last, remove)) {
        VsTakeInputStateStamp(*msg, remove);
        return true;
    }
    return FindPaint(msg, filter, first, last) || FindTimer(msg, filter, first, last, remove);
}

bool VsThreadQueue::Get(MSG* msg, HWND filter, UINT first, UINT last)
{
    while (!Peek(msg, filter, first, last, PM_REMOVE))
        Wait(INFINITE);
    return msg->message != WM_QUIT;
}

bool VsThreadQueue::HasWork()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_posted.empty() || !m_sent.empty() || m_quit)
            return true;
    }
    // No lock here, since the paint list and the timers belong to this thread.
    return !m_paint.empty() || NextTimerDelay() == 0;
}

bool VsThreadQueue::Wait(DWORD milliseconds)
{
    ServeSent();
    if (HasWork())
        return true;
    // INFINITE is the largest DWORD, so the smaller value wins without a special case: INFINITE
    // with a timer due in 250 ms waits 250, a 50 ms limit waits 50.
    const DWORD wait = std::min(milliseconds, NextTimerDelay());
    if (IsGuiThread()) {
        ProcessToolkitEvents(true, wait);
    } else {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto ready = [&] { return m_woken || !m_posted.empty() || !m_sent.empty() || m_quit; };
        if (wait == INFINITE)
            m_signal.wait(lock, ready);
        else
            m_signal.wait_for(lock, std::chrono::milliseconds(wait), ready);
        m_woken = false;
    }
    ServeSent();
    return HasWork();
}

void VsThreadQueue::ProcessToolkitEvents(bool mayBlock, DWORD milliseconds)
{
    if (!IsGuiThread())
        return;
    // Marks this loop as our own for RetrievingHere, so a wake-up only interrupts the wait and
    // leaves the messages to the caller. The matching pop must follow on each path.
    t_retrieving.push_back(VsDispatchDepth());
    if (mayBlock) {
        // Any event ends the wait; the single-shot timer bounds it.
        QTimer deadline;
        deadline.setSingleShot(true);
        if (milliseconds != INFINITE)
            deadline.start(static_cast<int>(std::min<DWORD>(milliseconds, 0x7FFFFFFF)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    } else {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    t_retrieving.pop_back();
}

void VsThreadQueue::OnToolkitWake()
{
    // Cleared before serving, so a message arriving from now on posts a new event.
    m_toolkitWakePending = false;
    if (RetrievingHere())
        return;
    // A loop of the toolkit runs on this thread (a toolkit dialog, a menu):
    // serve the queue as the system's own modal loops do.
    ServeSent();
    MSG msg;
    while (FindPosted(&msg, nullptr, 0, 0, true) || FindPaint(&msg, nullptr, 0, 0) ||
           FindTimer(&msg, nullptr, 0, 0, true)) {
        // The key-state stamp leaves the message, or a key's character would
        // carry it; the keys read as they are now, as they always have here.
        VsTakeInputStateStamp(msg, false);
        if (msg.message == WM_QUIT) {
            // The request was taken out by FindPosted; putting it back lets the outer message loop
            // see it and end too. Without the break this loop would fetch it again at once.
            PostQuit(static_cast<int>(msg.wParam));
            break;
        }
        if (!VsPreTranslate(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        ServeSent();
    }
}

// A window is listed at most once, and the thread is woken just when one is added.
void VsThreadQueue::NeedPaint(HWND hwnd, bool needed)
{
    auto it = std::find(m_paint.begin(), m_paint.end(), hwnd);
    if (needed && it == m_paint.end()) {
        m_paint.push_back(hwnd);
        Wake();
    } else if (!needed && it != m_paint.end()) {
        m_paint.erase(it);
    }
}

UINT_PTR VsThreadQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    // The result lies between 10 and 0x7FFFFFFF ms: 0 becomes 10, and the upper limit keeps the
    // signed comparison in Due valid.
    elapse = std::max(elapse, kMinimumTimerElapse);
    elapse = std::min<UINT>(elapse, 0x7FFFFFFF);
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // A known window and id pair skips this and is restarted in place with its new period.
    if (!hwnd && it == m_timers.end()) {
        // A thread timer with an unknown id gets a new one.
        while (std::any_of(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return !t.hwnd && t.id == m_nextThreadTimerId; }))
            ++m_nextThreadTimerId;
        id = m_nextThreadTimerId++;
    }
    const Timer timer{hwnd, id, elapse, VsMessageTime() + elapse, proc};
    if (it != m_timers.end())
        *it = timer;
    else
        m_timers.push_back(timer);
    ArmToolkitTimer();
    // Zero would mean failure, so a window timer with id 0 reports 1; its messages still carry 0.
    return hwnd && id == 0 ? 1 : id;
}

bool VsThreadQueue::KillTimer(HWND hwnd, UINT_PTR id)
{
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    ArmToolkitTimer();
    return true;
}

void VsThreadQueue::KillTimersOf(HWND hwnd)
{
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                   m_timers.end());
    ArmToolkitTimer();
}

DWORD VsThreadQueue::NextTimerDelay()
{
    if (m_timers.empty())
        return INFINITE;
    const DWORD now = VsMessageTime();
    DWORD best = INFINITE;
    for (const Timer& t : m_timers) {
        // Signed for the same reason as in Due. An overdue timer, say due 500 at time 530, gives
        // -30 and counts as 0.
        const int32_t left = static_cast<int32_t>(t.due - now);
        best = std::min<DWORD>(best, left <= 0 ? 0 : static_cast<DWORD>(left));
    }
    return best;
}

// Must follow each change to the timers, as the toolkit's timer is single-shot and set for the
// nearest due time. Threads without a waker rely on the time limit in Wait instead.
void VsThreadQueue::ArmToolkitTimer()
{
    VsQueueWaker* waker = m_waker.load();
    if (!waker)
        return;
    const DWORD delay = NextTimerDelay();
    if (delay == INFINITE)
        waker->m_timer.stop();
    else
        waker->m_timer.start(static_cast<int>(std::min<DWORD>(delay, 0x7FFFFFFF)));
}
