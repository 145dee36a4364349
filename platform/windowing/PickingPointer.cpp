#include "platform/windowing/PickingPointer.h"

#include "platform/windowing/MessageIds.h"
#include "platform/windowing/WindowApi.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

namespace {

Display* ToolkitDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Sees the keys the keyboard grab sends to the root window, which no widget
// of ours receives, and remembers an Esc.
class EscWatch : public QAbstractNativeEventFilter {
public:
    explicit EscWatch(unsigned escape) : m_escape(escape) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (!watching || type != "xcb_generic_event_t" || !message) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
        if (static_cast<const xcb_key_press_event_t*>(message)->detail != m_escape) return false;
        // Sent to the root before the overlay's own grab took over, read
        // once the overlay runs: the overlay gets it.
        if (HWND holder = GetCapture())
            PostMessage(holder, WM_KEYDOWN, VK_ESCAPE, 1);
        else
            pressed = true;
        return true;
    }

    bool watching = false;
    bool pressed = false;

private:
    unsigned m_escape;
};

EscWatch* Watch(Display* d)
{
    static EscWatch* watch = nullptr;
    if (!watch && d && QCoreApplication::instance()) {
        watch = new EscWatch(XKeysymToKeycode(d, XK_Escape));
        QCoreApplication::instance()->installNativeEventFilter(watch);
    }
    return watch;
}

}  // namespace

CVsPickingPointer::CVsPickingPointer() = default;

CVsPickingPointer::~CVsPickingPointer()
{
    if (m_held) Release();
}

void CVsPickingPointer::Take(Shape shape)
{
    Display* d = ToolkitDisplay();
    EscWatch* watch = Watch(d);
    if (m_held || !d || !watch) return;
    static const Cursor cross = XCreateFontCursor(d, XC_crosshair);
    static const Cursor arrow = XCreateFontCursor(d, XC_left_ptr);
    const Window root = DefaultRootWindow(d);
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    if (XGrabPointer(d, root, False, mask, GrabModeAsync, GrabModeAsync, None, shape == Shape::cross ? cross : arrow,
                     CurrentTime) != GrabSuccess)
        return;
    // Refused while the hot-key that started the capture is still down (its
    // grab is the hot-key connection's): the overlay takes the keyboard then.
    XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(d);
    watch->pressed = false;
    watch->watching = true;
    m_held = true;
}

void VsPickingPointerHandOver(HWND hwnd)
{
    Display* d = ToolkitDisplay();
    EscWatch* watch = Watch(d);
    if (!watch || !watch->watching) return;
    // The toolkit grabs the pointer through the input extension, which the
    // server refuses while our core grab holds it; the toolkit does not
    // notice, and the overlay would get no pointer event at all.
    XUngrabPointer(d, CurrentTime);
    XFlush(d);
    if (!watch->pressed) return;
    watch->pressed = false;
    PostMessage(hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
}

bool CVsPickingPointer::Cancelled() const
{
    const EscWatch* watch = Watch(ToolkitDisplay());
    return m_held && watch && watch->pressed;
}

void CVsPickingPointer::Release()
{
    if (!m_held) return;
    m_held = false;
    if (EscWatch* watch = Watch(ToolkitDisplay())) {
        watch->watching = false;
        watch->pressed = false;
    }
    if (Display* d = ToolkitDisplay()) {
        XUngrabKeyboard(d, CurrentTime);
        XUngrabPointer(d, CurrentTime);
        XFlush(d);
    }
}
