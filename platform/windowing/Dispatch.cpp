// The registry of windows and the calling of window procedures.

#include "platform/framework/Exceptions.h"
#include "platform/windowing/MessageBox.h"
#include "platform/windowing/ThreadQueue.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WinThread.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/Wnd.h"

#include <exception>
#include <mutex>
#include <unordered_map>

namespace {

// Guards both the table of windows and the handle counter.
std::mutex g_registryMutex;
// Handles rise by 4 and are not given out again, so an old handle finds nothing instead of a newer
// window.
uintptr_t g_nextHandle = 0x00100000;

std::unordered_map<HWND, VsWindow*>& Registry()
{
    // Never destroyed: windows may outlive static destruction order.
    static auto* registry = new std::unordered_map<HWND, VsWindow*>;
    return *registry;
}

const char* const kHwndProperty = "vsHwnd";

// How many window procedures are running on this thread, one inside the other.
thread_local int t_depth = 0;
// The messages whose window procedures are running, innermost last.
thread_local std::vector<MSG> t_current;

// A widget waiting for deletion and the depth at which it was buried. The QPointer turns null if
// Qt deletes the widget earlier, for instance along with its parent, so deleting it later does
// nothing.
struct Grave {
    QPointer<QWidget> widget;
    int depth;
};
struct Graveyard {
    std::vector<Grave> graves;
    ~Graveyard()
    {
        // Whatever was never reaped goes when the thread ends.
        for (Grave& g : graves)
            delete g.widget.data();
    }
};
thread_local Graveyard t_graveyard;

// What a handler threw when it was no framework exception: its text.
class VsStandardException : public CException {
public:
    explicit VsStandardException(CString text) : m_text(std::move(text)) {}
    CString GetErrorMessage() const override { return m_text; }

private:
    CString m_text;
};

// The application decides how a handler's failure is reported; the
// exception is released here.
LRESULT HandlerFailed(CException* e, const MSG msg)
{
    // msg is a copy: the report may run a modal loop that dispatches more.
    CWinApp* app = AfxGetApp();
    const LRESULT result = app ? app->ProcessWndProcException(e, &msg) : VsDefaultWndProcException(e, &msg);
    e->Delete();
    return result;
}

}  // namespace

// The table keeps a bare pointer and does not own the window, which must be unregistered before it
// is freed.
HWND VsRegisterWindow(VsWindow* window)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    HWND hwnd = reinterpret_cast<HWND>(g_nextHandle);
    g_nextHandle += 4;
    window->hwnd = hwnd;
    Registry()[hwnd] = window;
    return hwnd;
}

void VsUnregisterWindow(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    Registry().erase(hwnd);
}

VsWindow* VsFindAnyWindow(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = Registry().find(hwnd);
    return it == Registry().end() ? nullptr : it->second;
}

// Gives null for a window of another thread, so callers work directly only on windows of their own
// thread.
VsWindow* VsFindWindow(HWND hwnd)
{
    VsWindow* w = VsFindAnyWindow(hwnd);
    return w && w->queue->IsCurrentThread() ? w : nullptr;
}

std::shared_ptr<VsThreadQueue> VsQueueOfWindow(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = Registry().find(hwnd);
    // The shared pointer is copied under the lock, so the queue stays alive even if the window
    // goes away right afterwards.
    return it == Registry().end() ? nullptr : it->second->queue;
}

std::vector<HWND> VsAllWindows()
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    std::vector<HWND> all;
    all.reserve(Registry().size());
    for (auto& entry : Registry())
        all.push_back(entry.first);
    return all;
}

void VsTagWidget(QWidget* widget, HWND hwnd)
{
    widget->setProperty(kHwndProperty, QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<uintptr_t>(hwnd))));
}

// Climbs to the nearest tagged ancestor, passing over tags whose window is no longer registered.
// It stops at the top-level widget, since a parent beyond that belongs to a different window.
HWND VsWindowOfWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(kHwndProperty);
        if (v.isValid()) {
            HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(v.toULongLong()));
            if (VsFindAnyWindow(hwnd))
                return hwnd;
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

int VsDispatchDepth()
{
    return t_depth;
}

LRESULT VsDefaultWndProcException(CException* e, const MSG* msg)
{
    // -1 from WM_CREATE makes the creation fail, so no message box is needed here.
    if (msg->message == WM_CREATE)
        return -1;
    if (msg->message == WM_PAINT) {
        // The window is taken as painted, so a failing paint does not repeat at once.
        if (VsWindow* window = VsFindWindow(msg->hwnd)) {
            window->update = QRegion();
            if (window->queue)
                window->queue->NeedPaint(window->hwnd, false);
        }
        return 0;
    }
    AfxMessageBox(e->GetErrorMessage(), MB_ICONEXCLAMATION);
    return 0;
}

// Runs one message through the window's CWnd, or straight through its class when none is attached.
// Failures in a handler become a result here and do not unwind into the code that sent the
// message.
LRESULT VsCallWindowProc(VsWindow& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam points to the caller's function object, which must live until this returns. It runs
    // outside the depth count and the catch blocks below, so its exceptions reach the caller.
    if (message == VsInvokeMessage()) {
        (*reinterpret_cast<std::function<void()>*>(lParam))();
        return 0;
    }
    CWnd* wnd = window.wnd;
    if (!wnd)
        return VsDefWindowProc(window, message, wParam, lParam);
    // The pointer where the last message retrieved found it, as GetMessagePos
    // answers: asking the display anew would cost a round trip to the X
    // server on every message, and wait there for whatever it still draws.
    const DWORD pos = GetMessagePos();
    ++t_depth;
    t_current.push_back(MSG{window.hwnd, message, wParam, lParam, VsMessageTime(),
                            {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))}, 0});
    LRESULT result = 0;
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        result = HandlerFailed(e, t_current.back());
    } catch (const std::bad_alloc&) {
        // This has to stand before the std::exception case, which would otherwise catch it too.
        result = HandlerFailed(new CMemoryException, t_current.back());
    } catch (const std::exception& e) {
        result = HandlerFailed(new VsStandardException(CString::FromUtf8(e.what())), t_current.back());
    }
    // The handler may have destroyed the window, so nothing from here on reads it.
    t_current.pop_back();
    --t_depth;
    return result;
}

const MSG* CWnd::GetCurrentMessage()
{
    static thread_local MSG empty{};
    // The pointer refers to an element of t_current: it ends with the message, and a nested
    // dispatch can move the storage. Copy the MSG to keep it. Outside any handler an empty message
    // is returned.
    return t_current.empty() ? &empty : &t_current.back();
}

// Calls the window procedure directly on the window's own thread and goes through the queues for
// any other. An unknown handle gives 0.
LRESULT VsSendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<VsThreadQueue> queue = VsQueueOfWindow(hwnd);
    if (!queue)
        return 0;
    if (queue->IsCurrentThread()) {
        VsWindow* w = VsFindWindow(hwnd);
        return w ? VsCallWindowProc(*w, message, wParam, lParam) : 0;
    }
    return VsThreadQueue::Current().SendTo(*queue, hwnd, message, wParam, lParam);
}

void VsNotifyParent(VsWindow& control, UINT code)
{
    if (control.parent)
        VsSendMessage(control.parent, WM_COMMAND, MAKEWPARAM(control.id, code), reinterpret_cast<LPARAM>(control.hwnd));
}

LRESULT VsDefWindowProc(VsWindow& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return window.cls->Proc(window, message, wParam, lParam);
}

bool VsPreTranslate(MSG* msg)
{
    return AfxPreTranslateMessage(msg) != FALSE;
}

// Hides the widget at once, but deletes it only if no window procedure is running on this thread,
// because one further up the stack may still be using it.
void VsBuryWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    if (t_depth == 0) {
        delete widget;
        return;
    }
    t_graveyard.graves.push_back(Grave{widget, t_depth});
}

void VsReapWidgets()
{
    auto& graves = t_graveyard.graves;
    for (size_t i = 0; i < graves.size();) {
        // Strictly greater: a widget buried at depth 2 stays while a procedure at depth 2 or
        // deeper runs, including in a nested modal loop, and goes once the depth is back to 1.
        if (graves[i].depth > t_depth) {
            delete graves[i].widget.data();
            graves.erase(graves.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}
