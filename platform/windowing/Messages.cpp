// Sending, posting, retrieving and dispatching messages; timers.

#include "platform/windowing/ForeignWindows.h"
#include "platform/windowing/ThreadQueue.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <map>
#include <mutex>

namespace {

// Kept for each thread separately, so GetMessagePos needs no lock. It starts zeroed, which makes
// the position (0, 0) until a message has been retrieved.
thread_local MSG t_lastRetrieved{};

void NoteRetrieved(const MSG& msg)
{
    t_lastRetrieved = msg;
}

}  // namespace

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return VsSendMessage(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Foreign handles are tested first and take their own route; the post fails if no
    // foreign-window support is present.
    if (VsIsForeignHandle(hwnd)) {
        VsForeignWindows* foreign = VsGetForeignWindows();
        return foreign && foreign->Post(hwnd, message, wParam, lParam) ? TRUE : FALSE;
    }
    // The shared_ptr keeps the queue alive until Post returns, even if its thread ends meanwhile.
    // A null hwnd posts to the calling thread.
    std::shared_ptr<VsThreadQueue> queue = hwnd ? VsQueueOfWindow(hwnd) : VsThreadQueue::CurrentShared();
    if (!queue)
        return FALSE;
    POINT pt{0, 0};
    // lPrivate is 0 here, so TranslateMessage makes no character from a key message built this
    // way.
    return queue->Post(MSG{hwnd, message, wParam, lParam, VsMessageTime(), pt, 0}) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    VsThreadQueue::Current().PostQuit(exitCode);
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    MSG found;
    if (!VsThreadQueue::Current().Peek(&found, hwnd, filterMin, filterMax, removeFlags))
        return FALSE;
    // A message that is merely looked at stays in the queue and must not change what GetMessagePos
    // reports.
    if (removeFlags & PM_REMOVE)
        NoteRetrieved(found);
    if (msg)
        *msg = found;
    return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    MSG found;
    const bool notQuit = VsThreadQueue::Current().Get(&found, hwnd, filterMin, filterMax);
    // Noted even when the message is the quit message, for which GetMessage returns FALSE.
    NoteRetrieved(found);
    if (msg)
        *msg = found;
    return notQuit ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg)
{
    // lPrivate holds the character the key produces; 0 means none, as with a key that types
    // nothing.
    if (!msg || !msg->lPrivate || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Put at the front so that the character comes before input already waiting, such as the
    // release of the same key.
    VsThreadQueue::Current().PostFront(MSG{msg->hwnd, charMessage, msg->lPrivate, msg->lParam, msg->time, msg->pt, 0});
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // A timer with a callback needs no window, so this comes before the window lookup.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, VsMessageTime());
        return 0;
    }
    VsWindow* w = VsFindWindow(msg->hwnd);
    if (!w)
        return 0;
    const HWND hwnd = msg->hwnd;
    // Nothing is left to paint, so the request is withdrawn without calling the window procedure.
    if (msg->message == WM_PAINT && w->update.isEmpty()) {
        w->queue->NeedPaint(hwnd, false);
        return 0;
    }
    const LRESULT result = VsCallWindowProc(*w, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A handler that does not paint must not be asked again and again.
        if (VsWindow* still = VsFindWindow(hwnd)) {
            // The window is looked up again because its handler may have destroyed it, so w is not
            // used after the call.
            still->update = QRegion();
            still->queue->NeedPaint(hwnd, false);
        }
    }
    return result;
}

DWORD VsWaitForMessage(DWORD milliseconds)
{
    return VsThreadQueue::Current().Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

UINT RegisterWindowMessage(LPCTSTR name)
{
    if (!name || !*name)
        return 0;
    static std::mutex mutex;
    static std::map<std::u16string, UINT> numbers;
    // Numbers run from 0xC000 to 0xFFFF, enough for 16384 names. Names differing only in case
    // share one, and once the range is used up new names get 0 while known ones still resolve.
    static UINT next = 0xC000;
    CString key(name);
    key.MakeUpper();
    std::lock_guard<std::mutex> lock(mutex);
    auto it = numbers.find(key.Str());
    if (it != numbers.end())
        return it->second;
    if (next > 0xFFFF)
        return 0;
    numbers[key.Str()] = next;
    return next++;
}

UINT VsInvokeMessage()
{
    static const UINT message = RegisterWindowMessage(u"VsRunOnWindowThread");
    return message;
}

DWORD GetCurrentThreadId()
{
    return VsThreadQueue::Current().ThreadId();
}

DWORD GetMessagePos()
{
    // Each coordinate is cut to 16 bits, so callers must unpack with GET_X_LPARAM and GET_Y_LPARAM
    // to get negative values back.
    return static_cast<DWORD>(MAKELONG(t_lastRetrieved.pt.x, t_lastRetrieved.pt.y));
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    VsWindow* w = VsFindWindow(hwnd);
    return w ? VsDefWindowProc(*w, message, wParam, lParam) : 0;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR nIDEvent, UINT elapse, TIMERPROC proc)
{
    if (!hwnd)
        return VsThreadQueue::Current().SetTimer(nullptr, nIDEvent, elapse, proc);
    // A window's timers belong to the window's own thread.
    VsWindow* w = VsFindWindow(hwnd);
    return w ? w->queue->SetTimer(hwnd, nIDEvent, elapse, proc) : 0;
}

BOOL KillTimer(HWND hwnd, UINT_PTR nIDEvent)
{
    if (!hwnd)
        return VsThreadQueue::Current().KillTimer(nullptr, nIDEvent) ? TRUE : FALSE;
    VsWindow* w = VsFindWindow(hwnd);
    // Uses the same queue as SetTimer, so a timer can be stopped from another thread. The
    // condition groups as (w && killed), so an unknown window gives FALSE.
    return w && w->queue->KillTimer(hwnd, nIDEvent) ? TRUE : FALSE;
}
