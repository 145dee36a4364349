/*
 * Acts on the X server as a client apart from the toolkit: it sends pointer and key input through
 * the XTest extension and reads windows, properties and screen pixels. Input goes out on the
 * calling thread's own connection, is synchronised with the server, and is then given time to come
 * back to the toolkit through its connection. Functions taking an HWND go through the toolkit's
 * widgets to the X window; the others need just an X window id. Without a connection or the
 * extension, calls answer false, zero or empty. Window management is asked for by messages, so its
 * effect is awaited with the waiting functions.
 */
#include "platform/testsupport/XTestInput.h"

#include "platform/testsupport/TestInput.h"
#include "platform/windowing/MessageIds.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace {

// The calling thread's own connection, closed when the thread ends.
struct ThreadDisplay {
    Display* display = nullptr;
    // Set before connecting, so a failed attempt is not repeated on this thread.
    bool tried = false;
    bool xtest = false;
    ~ThreadDisplay()
    {
        if (display)
            XCloseDisplay(display);
    }
};

Display* Connection()
{
    thread_local ThreadDisplay connection;
    if (!connection.tried) {
        connection.tried = true;
        connection.display = XOpenDisplay(nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        // The extension is required for everything here, so without it the plain queries give
        // nothing either.
        connection.xtest = connection.display && XTestQueryExtension(connection.display, &event, &error, &major, &minor);
    }
    return connection.xtest ? connection.display : nullptr;
}

// The tests' toolkit runs on the main thread, the one that loads the program.
// (Asking the toolkit from another thread would make it adopt that thread.)
const std::thread::id g_mainThread = std::this_thread::get_id();

// False as long as no application object exists, even on the main thread, since there is nothing
// to pump yet.
bool OnToolkitThread()
{
    return std::this_thread::get_id() == g_mainThread && QCoreApplication::instance();
}

// Lets what was sent reach the toolkit: its own connection reads the events
// the server makes of the input.
void Settle(DWORD milliseconds)
{
    // On the toolkit's thread a plain sleep would leave the events unread, so it pumps; another
    // thread must not run the toolkit's loop and leaves the time to it.
    if (OnToolkitThread())
        VsTestPumpMessages(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool Flush(Display* d, DWORD settle = 15)
{
    // Returns once the server has handled what was sent. That the program has reacted is not
    // certain even after the settling time, hence the waiting functions below.
    XSync(d, False);
    Settle(settle);
    return true;
}

struct VirtualKeysym {
    UINT vk;
    KeySym keysym;
};

const VirtualKeysym kKeysyms[] = {
    {VK_RETURN, XK_Return}, {VK_ESCAPE, XK_Escape},  {VK_TAB, XK_Tab},     {VK_BACK, XK_BackSpace},
    {VK_SPACE, XK_space},   {VK_DELETE, XK_Delete},  {VK_INSERT, XK_Insert}, {VK_LEFT, XK_Left},
    {VK_RIGHT, XK_Right},   {VK_UP, XK_Up},          {VK_DOWN, XK_Down},   {VK_HOME, XK_Home},
    {VK_END, XK_End},       {VK_PRIOR, XK_Prior},    {VK_NEXT, XK_Next},   {VK_MENU, XK_Alt_L},
    {VK_SHIFT, XK_Shift_L}, {VK_CONTROL, XK_Control_L}, {VK_ADD, XK_KP_Add}, {VK_SUBTRACT, XK_KP_Subtract},
    {VK_MULTIPLY, XK_KP_Multiply},
};

KeySym KeysymOf(UINT vk)
{
    // Letters map to their small keysyms: 'C' becomes XK_c. A capital needs kXTestShift among the
    // modifiers.
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return XK_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F12)
        return XK_F1 + (vk - VK_F1);
    for (const VirtualKeysym& k : kKeysyms) {
        if (k.vk == vk)
            return k.keysym;
    }
    return NoSymbol;
}

Atom AtomOf(Display* d, const char* name)
{
    // False here makes the server create a name it does not know yet, so a missing property reads
    // as absent rather than as a null atom.
    return XInternAtom(d, name, False);
}

RECT RectOf(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

// A point of the program's screen (GetCursorPos, ClientToScreen,
// GetWindowRect) in the screen's pixels: on a screen of two pixels per unit
// (the toolkit's scale factor) unit x is pixel 2x, whose way back is x again.
POINT ToPixels(POINT p)
{
    // Without a GUI application there is no scale factor to ask for, so units count as pixels.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return p;
    // A point outside every screen has none of its own; the primary screen's ratio is used for it.
    QScreen* screen = QGuiApplication::screenAt(QPoint(p.x, p.y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return p;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    // Just the distance from the screen's origin is scaled, as the toolkit keeps the origin itself
    // in pixels: at origin 1920 and ratio 2, unit 1930 becomes 1920 + 20 = 1940.
    return POINT{origin.x() + qRound((p.x - origin.x()) * ratio), origin.y() + qRound((p.y - origin.y()) * ratio)};
}

}  // namespace

bool VsXTestAvailable()
{
    return Connection() != nullptr;
}

bool VsXTestMovePointer(POINT screenPoint)
{
    Display* d = Connection();
    if (!d)
        return false;
    const POINT pixel = ToPixels(screenPoint);
    // Screen -1 is the one the pointer is on.
    XTestFakeMotionEvent(d, -1, static_cast<int>(pixel.x), static_cast<int>(pixel.y), CurrentTime);
    return Flush(d);
}

bool VsXTestButton(int button, bool down)
{
    Display* d = Connection();
    // X numbers them left 1, middle 2, right 3, and 4 and 5 for the wheel up and down, where one
    // notch is a press and a release.
    if (!d || button < 1 || button > 5)
        return false;
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    return Flush(d);
}

bool VsXTestClick(POINT screenPoint, int button)
{
    // A step that fails skips the rest, so no button goes down at a place the pointer did not
    // reach.
    return VsXTestMovePointer(screenPoint) && VsXTestButton(button, true) && VsXTestButton(button, false);
}

bool VsXTestDrag(POINT from, POINT to, int steps, int button)
{
    // Fewer than one step would divide nothing up and never reach the target; it becomes a single
    // jump.
    if (steps < 1)
        steps = 1;
    if (!VsXTestMovePointer(from) || !VsXTestButton(button, true))
        return false;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: from 10 to
        // 40 in 3 steps gives 20, 30, 40.
        const POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        // The result is not looked at, so the loop always goes on to the release and the button
        // does not stay down.
        VsXTestMovePointer(p);
        Settle(15);
    }
    return VsXTestButton(button, false);
}

namespace {

// Key codes in the order Ctrl, Alt, Shift; a modifier the keyboard map lacks is left out without
// notice.
std::vector<KeyCode> ModifierKeys(Display* d, UINT modifiers)
{
    std::vector<KeyCode> keys;
    const struct {
        UINT flag;
        KeySym keysym;
    } kModifiers[] = {{kXTestControl, XK_Control_L}, {kXTestAlt, XK_Alt_L}, {kXTestShift, XK_Shift_L}};
    for (const auto& m : kModifiers) {
        if (modifiers & m.flag) {
            if (const KeyCode c = XKeysymToKeycode(d, m.keysym))
                keys.push_back(c);
        }
    }
    return keys;
}

}  // namespace

// What goes down here stays down on the server and affects later clicks and keys, so each call
// with down true needs one with false and the same modifiers.
bool VsXTestHoldModifiers(UINT modifiers, bool down)
{
    Display* d = Connection();
    if (!d)
        return false;
    for (KeyCode c : ModifierKeys(d, modifiers))
        XTestFakeKeyEvent(d, c, down ? True : False, CurrentTime);
    return Flush(d, 30);
}

bool VsXTestKeysym(unsigned long keysym, UINT modifiers, DWORD holdMilliseconds)
{
    Display* d = Connection();
    if (!d)
        return false;
    const KeyCode code = XKeysymToKeycode(d, static_cast<KeySym>(keysym));
    // The keyboard map has no such key; this is found before anything is pressed. The code names
    // the key, not its shift level, so a keysym on the shifted level needs kXTestShift as well.
    if (!code)
        return false;
    const std::vector<KeyCode> held = ModifierKeys(d, modifiers);
    // The program may work for a long while before the release comes (a
    // loaded machine, a dialog opening): the held key must not repeat then,
    // or the program sees presses the user never made.
    XKeyboardControl noRepeat{};
    noRepeat.key = code;
    noRepeat.auto_repeat_mode = AutoRepeatModeOff;
    // Sent on the same connection as the press below, so the server has turned repeating off
    // before the key goes down.
    XChangeKeyboardControl(d, KBKey | KBAutoRepeatMode, &noRepeat);
    for (KeyCode c : held)
        XTestFakeKeyEvent(d, c, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    // Without a hold time, press and release go out together at the final flush.
    if (holdMilliseconds)
        Flush(d, holdMilliseconds);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XKeyboardControl usual = noRepeat;
    // Gives the key the server's default mode again; its setting from before is not read or kept.
    usual.auto_repeat_mode = AutoRepeatModeDefault;
    XChangeKeyboardControl(d, KBKey | KBAutoRepeatMode, &usual);
    // Modifiers go up after the key and in reverse order, so the program sees the key's release
    // with them still held, as from a hand.
    for (auto c = held.rbegin(); c != held.rend(); ++c)
        XTestFakeKeyEvent(d, *c, False, CurrentTime);
    return Flush(d, 30);
}

bool VsXTestKey(UINT virtualKey, UINT modifiers, DWORD holdMilliseconds)
{
    const KeySym keysym = KeysymOf(virtualKey);
    return keysym != NoSymbol && VsXTestKeysym(keysym, modifiers, holdMilliseconds);
}

VsXWindow VsXTestWindowOf(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || !w->outer)
        return 0;
    // The outer widget may be a child; the server's window to ask about is its top-level one.
    QWidget* top = w->outer->window();
    // Asking a hidden window for its id would make one; it has none on the
    // server until it is shown.
    if (!top->testAttribute(Qt::WA_WState_Created))
        return 0;
    return static_cast<VsXWindow>(top->winId());
}

VsXWindow VsXTestActiveWindow()
{
    Display* d = Connection();
    if (!d)
        return 0;
    const std::vector<unsigned long> active = VsXTestProperty(DefaultRootWindow(d), "_NET_ACTIVE_WINDOW");
    // Zero also when the window manager does not publish the property.
    return active.empty() ? 0 : active[0];
}

// The condition is called again and again, so it must bear repeating. On the toolkit's thread
// events are pumped between calls, and handlers can run there.
bool VsXTestWaitUntil(const std::function<bool()>& condition, DWORD milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (condition())
            return true;
        // One last look at the deadline: on a loaded machine the state may have come true during
        // the final pause.
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        Settle(10);
    }
}

bool VsXTestIsMapped(VsXWindow window)
{
    Display* d = Connection();
    if (!d || !window)
        return false;
    XWindowAttributes attributes{};
    // A window destroyed meanwhile (a dialog that just closed) is not mapped;
    // the handler keeps the test alive.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Status known = XGetWindowAttributes(d, window, &attributes);
    // Errors arrive late, so the connection is synchronised while the quiet handler is still in
    // place; Xlib's default one would end the process. The handler is shared by the whole process,
    // hence the restoring.
    XSync(d, False);
    XSetErrorHandler(previous);
    // Viewable asks more than mapped: a window whose parent is unmapped does not count.
    return known && attributes.map_state == IsViewable;
}

bool VsXTestPointerGrabbed()
{
    Display* d = Connection();
    if (!d)
        return false;
    // A grab of our own is refused while another client holds one.
    const int result = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                    None, None, CurrentTime);
    // The grab succeeded, so nobody else held one; it is given up at once or it would keep the
    // pointer from the program.
    if (result == GrabSuccess) {
        XUngrabPointer(d, CurrentTime);
        XSync(d, False);
    }
    // Other refusals, such as a frozen pointer, do not count as a grab.
    return result == AlreadyGrabbed;
}

bool VsXTestIsOverrideRedirect(VsXWindow window)
{
    Display* d = Connection();
    if (!d || !window)
        return false;
    XWindowAttributes attributes{};
    // Such windows, menus and tooltips among them, bypass the window manager, so they get no frame
    // from it.
    return XGetWindowAttributes(d, window, &attributes) && attributes.override_redirect;
}

bool VsXTestWaitMapped(VsXWindow window, DWORD milliseconds)
{
    return VsXTestWaitUntil([window] { return VsXTestIsMapped(window); }, milliseconds);
}

bool VsXTestWaitActive(VsXWindow window, DWORD milliseconds)
{
    // The test for zero keeps a missing window from equalling "no active window", which is zero
    // too.
    return VsXTestWaitUntil([window] { return window && VsXTestActiveWindow() == window; }, milliseconds);
}

// Waits until server and toolkit agree: the window is mapped, the toolkit has seen it exposed, and
// its position there is the server's. The window is looked up in each round, as it may be created
// or destroyed during the wait.
bool VsXTestWaitPlaced(HWND hwnd, DWORD milliseconds)
{
    return VsXTestWaitUntil([hwnd] {
        VsWindow* w = VsFindWindow(hwnd);
        const VsXWindow top = VsXTestWindowOf(hwnd);
        RECT server{};
        if (!w || !w->outer || !VsXTestIsMapped(top) || !VsXTestWindowRect(top, server))
            return false;
        QWidget* window = w->outer->window();
        // Until the toolkit has heard of the map itself, what it asked for
        // then (an activation it put off) may still reach the window manager
        // after the test's next request.
        if (!window->windowHandle() || !window->windowHandle()->isExposed())
            return false;
        // The toolkit's place is the server's divided by the ratio and
        // rounded: at a ratio of 2 the manager's one-pixel border puts the
        // window at an odd pixel, which no whole unit multiplies back to.
        const qreal ratio = window->devicePixelRatioF();
        // Server left 101 at ratio 2 is 50.5, rounded to 51; multiplying 51 back would give 102
        // and never match.
        const QPoint heard = (QPointF(server.left, server.top) / ratio).toPoint();
        return window->geometry().topLeft() == heard;
    }, milliseconds);
}

std::vector<unsigned long> VsXTestProperty(VsXWindow window, const char* property)
{
    std::vector<unsigned long> items;
    Display* d = Connection();
    if (!d || !window)
        return items;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A window gone meanwhile answers with an error; the handler keeps the test alive.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // Reads at most 1024 units of 32 bits from the start; a longer property is cut there.
    const int status = XGetWindowProperty(d, window, AtomOf(d, property), 0, 1024, False, AnyPropertyType, &type, &format,
                                          &count, &after, &data);
    XSync(d, False);
    XSetErrorHandler(previous);
    // A property the window does not have answers with success but format 0, so the list stays
    // empty.
    if (status == Success && data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

std::vector<VsXWindow> VsXTestClientWindows()
{
    Display* d = Connection();
    if (!d)
        return {};
    // Kept by the window manager: the windows it manages, oldest first.
    const std::vector<unsigned long> clients = VsXTestProperty(DefaultRootWindow(d), "_NET_CLIENT_LIST");
    return std::vector<VsXWindow>(clients.begin(), clients.end());
}

// For properties of 8-bit items; others give an empty string. At most 4096 bytes are read, and
// they are returned as they are, without converting the encoding.
std::string VsXTestTextProperty(VsXWindow window, const char* property)
{
    Display* d = Connection();
    if (!d || !window)
        return std::string();
    std::string text;
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window, AtomOf(d, property), 0, 1024, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    XSync(d, False);
    XSetErrorHandler(previous);
    return text;
}

std::string VsXTestWindowTitle(VsXWindow window)
{
    const std::string title = VsXTestTextProperty(window, "_NET_WM_NAME");
    // The first name is UTF-8 by convention; the older WM_NAME serves windows that set nothing
    // else.
    return title.empty() ? VsXTestTextProperty(window, "WM_NAME") : title;
}

namespace {

// The target receives the message and about is the window it concerns. Activation goes to the root
// window, where the window manager listens, and a close request to the window itself. True means
// the message was sent, not that anyone acted on it; an error for a vanished window is swallowed.
bool SendClientMessage(Display* d, Window target, Window about, long mask, Atom type, long data0, long data1)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = data0;
    event.xclient.data.l[1] = data1;
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Status sent = XSendEvent(d, target, False, mask, &event);
    XSync(d, False);
    XSetErrorHandler(previous);
    return sent != 0;
}

}  // namespace

bool VsXTestActivate(VsXWindow window)
{
    Display* d = Connection();
    // Source 2: a request on the user's behalf, which the window manager obeys.
    return d && window &&
           SendClientMessage(d, DefaultRootWindow(d), window, SubstructureRedirectMask | SubstructureNotifyMask,
                             AtomOf(d, "_NET_ACTIVE_WINDOW"), 2, CurrentTime) && Flush(d);
}

// Asks as the frame's close button does. The program may put up a question or refuse, so the
// window can still be there on return.
bool VsXTestRequestClose(VsXWindow window)
{
    Display* d = Connection();
    return d && window &&
           SendClientMessage(d, window, window, NoEventMask, AtomOf(d, "WM_PROTOCOLS"),
                             static_cast<long>(AtomOf(d, "WM_DELETE_WINDOW")), CurrentTime) && Flush(d);
}

std::string VsXTestAtomName(unsigned long atom)
{
    Display* d = Connection();
    if (!d || !atom)
        return std::string();
    char* name = XGetAtomName(d, static_cast<Atom>(atom));
    std::string result = name ? name : "";
    if (name)
        XFree(name);
    return result;
}

bool VsXTestWindowRect(VsXWindow window, RECT& rect)
{
    Display* d = Connection();
    if (!d || !window)
        return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes))
        return false;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes' own position is relative to the parent, which is usually the window
    // manager's frame, so the corner is translated to the root window.
    if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return false;
    rect = RectOf(x, y, attributes.width, attributes.height);
    return true;
}

bool VsXTestFrameRect(VsXWindow window, RECT& rect)
{
    if (!VsXTestWindowRect(window, rect))
        return false;
    // left, right, top, bottom
    const std::vector<unsigned long> extents = VsXTestProperty(window, "_NET_FRAME_EXTENTS");
    // With a window at (100, 100) and extents 1, 1, 24, 1 the frame starts at (99, 76). Without
    // the property the plain window rectangle stands, and the call still succeeds.
    if (extents.size() == 4) {
        rect.left -= static_cast<LONG>(extents[0]);
        rect.right += static_cast<LONG>(extents[1]);
        rect.top -= static_cast<LONG>(extents[2]);
        rect.bottom += static_cast<LONG>(extents[3]);
    }
    return true;
}

// In the screen's pixels, as VsXTestGrabScreen takes them, not in the units VsXTestMovePointer
// expects.
bool VsXTestScreenRect(HWND hwnd, RECT& rect)
{
    VsWindow* w = VsFindWindow(hwnd);
    const VsXWindow top = VsXTestWindowOf(hwnd);
    RECT topRect{};
    if (!w || !top || !VsXTestWindowRect(top, topRect))
        return false;
    QWidget* widget = w->outer;
    const qreal ratio = widget->devicePixelRatioF();
    const QPoint offset = widget->mapTo(widget->window(), QPoint(0, 0));
    // The toolkit's offset inside the top-level window is in units: 10 units at ratio 2 lie 20
    // pixels from the server's left edge.
    rect.left = topRect.left + qRound(offset.x() * ratio);
    rect.top = topRect.top + qRound(offset.y() * ratio);
    rect.right = rect.left + qRound(widget->width() * ratio);
    rect.bottom = rect.top + qRound(widget->height() * ratio);
    return true;
}

RECT VsXTestWorkArea()
{
    Display* d = Connection();
    if (!d)
        return RECT{};
    const std::vector<unsigned long> area = VsXTestProperty(DefaultRootWindow(d), "_NET_WORKAREA");
    // The property holds x, y, width and height for each desktop in turn; the first desktop's four
    // are used.
    if (area.size() >= 4)
        return RectOf(static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                      static_cast<int>(area[3]));
    // Without a window manager's word, the whole screen counts as free.
    return RectOf(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
}

bool VsXTestGrabScreen(const RECT& rect, std::vector<DWORD>& pixels)
{
    Display* d = Connection();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The server refuses a rectangle past the screen's edges.
    if (!d || width <= 0 || height <= 0 || rect.left < 0 || rect.top < 0 ||
        rect.right > DisplayWidth(d, DefaultScreen(d)) || rect.bottom > DisplayHeight(d, DefaultScreen(d)))
        return false;
    XImage* image = XGetImage(d, DefaultRootWindow(d), rect.left, rect.top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // XGetPixel takes care of the image's byte order and row layout; the mask drops whatever
        // lies above the 24 colour bits.
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<DWORD>(XGetPixel(image, x, y) & 0xFFFFFFu);
    }
    // Frees the pixel data together with the image.
    XDestroyImage(image);
    return true;
}
