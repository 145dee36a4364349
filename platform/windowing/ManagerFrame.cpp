#include "platform/windowing/ManagerFrame.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// The toolkit's own connection: a window it has just made exists on the
// server for requests sent after its own.
Display* ToolkitDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The cardinals of a property of a window; empty when unset or gone.
std::vector<long> Cardinals(Display* d, Window window, Atom property)
{
    std::vector<long> values;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The toolkit's connection ignores errors (a window gone meanwhile): the
    // call then answers with no data.
    const int status =
        XGetWindowProperty(d, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (status == Success && data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}

bool ExtentsOf(Display* d, Window window, QMargins& pixels)
{
    // left, right, top, bottom
    const std::vector<long> e = Cardinals(d, window, XInternAtom(d, "_NET_FRAME_EXTENTS", False));
    if (e.size() != 4)
        return false;
    for (long v : e) {
        if (v < 0 || v > 1000)
            return false;
    }
    pixels = QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
    return true;
}

// Whether the running window manager lists the atom among what it supports.
bool ManagerSupports(Display* d, const char* name)
{
    const Atom wanted = XInternAtom(d, name, False);
    for (long atom : Cardinals(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTED", False))) {
        if (static_cast<Atom>(atom) == wanted)
            return true;
    }
    return false;
}

}  // namespace

bool VsAskManagerFrame(QMargins& pixels, int milliseconds)
{
    Display* d = ToolkitDisplay();
    if (!d || !ManagerSupports(d, "_NET_REQUEST_FRAME_EXTENTS"))
        return false;
    // A window of our own that is never shown asks: the window about to be
    // placed stays as the toolkit makes it.
    const Window root = DefaultRootWindow(d);
    const Window probe = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(d);
    // The answer is a property on the window: read it until it is there,
    // taking no event from the toolkit's queue, for a bounded time.
    bool answered = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!answered && std::chrono::steady_clock::now() < end) {
        answered = ExtentsOf(d, probe, pixels);
        if (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    XDestroyWindow(d, probe);
    XFlush(d);
    return answered;
}

bool VsReadFrameExtents(WId window, QMargins& pixels)
{
    Display* d = ToolkitDisplay();
    return d && window && ExtentsOf(d, static_cast<Window>(window), pixels);
}

bool VsWaitFrameUnmapped(WId window, int milliseconds)
{
    Display* d = ToolkitDisplay();
    if (!d || !window)
        return false;
    // The toolkit's own requests (the unmap, the iconify message) go out first.
    XSync(d, False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // The manager may put the window into another frame meanwhile: the
        // ancestor is looked up every time.
        Window top = static_cast<Window>(window), root = 0, parent = 0;
        for (int depth = 0; depth < 16; ++depth) {
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(d, top, &root, &parent, &children, &count))
                return true;  // gone altogether
            if (children)
                XFree(children);
            if (parent == root || parent == 0)
                break;
            top = parent;
        }
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(d, top, &attributes) || attributes.map_state != IsViewable)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

QMargins VsFrameInUnits(const QMargins& pixels, qreal ratio)
{
    if (ratio <= 0)
        ratio = 1;
    const int left = qRound(pixels.left() / ratio);
    const int top = qRound(pixels.top() / ratio);
    const int across = qRound((pixels.left() + pixels.right()) / ratio);
    const int down = qRound((pixels.top() + pixels.bottom()) / ratio);
    return QMargins(left, top, across - left, down - top);
}
