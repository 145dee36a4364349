#include "platform/desktop/XConnection.h"

#include <X11/Xlib.h>

#include <atomic>

namespace vsdesk {

namespace {

// Xlib's error handler is one per process: the trap is serialised and the
// handler before it is put back afterwards.
std::mutex g_trapLock;
std::atomic<int> g_trappedError{0};
XErrorHandler g_previousHandler = nullptr;

int RecordError(Display*, XErrorEvent* event)
{
    int expected = 0;
    g_trappedError.compare_exchange_strong(expected, event->error_code);
    return 0;
}

}  // namespace

XConnection::XConnection(Display* display) : m_display(display), m_root(DefaultRootWindow(display)) {}

XConnection* XConnection::Get()
{
    static XConnection* connection = []() -> XConnection* {
        XInitThreads();
        Display* display = XOpenDisplay(nullptr);
        return display ? new XConnection(display) : nullptr;
    }();
    return connection;
}

void XConnection::BeginTrap()
{
    g_trapLock.lock();
    XSync(m_display, False);
    g_trappedError = 0;
    g_previousHandler = XSetErrorHandler(RecordError);
}

int XConnection::EndTrap()
{
    XSync(m_display, False);
    XSetErrorHandler(g_previousHandler);
    const int error = g_trappedError.exchange(0);
    g_trapLock.unlock();
    return error;
}

}  // namespace vsdesk
