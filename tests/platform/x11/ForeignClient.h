/*
 * Opens a second connection to the X server and keeps it for the object's life, so what a test
 * does through it reaches the server as another client's work. MakeWindow returns once the window
 * can be seen, Paint fills it with known pixels, and Destroy removes it early. Windows made
 * directly under the root are remembered and destroyed before the connection closes.
 */
#pragma once
// Another program on the display: its own X connection, with windows at
// fixed places that the tests then find, read or compete with. Include it
// after gtest and the platform headers: Xlib defines None and Status.

#include "common/XlibHeader.h"
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

class ForeignClient {
public:
    ForeignClient()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) throw std::runtime_error("no X display");
    }
    ~ForeignClient()
    {
        for (Window w : m_windows) XDestroyWindow(m_display, w);
        XCloseDisplay(m_display);
    }
    ForeignClient(const ForeignClient&) = delete;
    ForeignClient& operator=(const ForeignClient&) = delete;

    Display* display() const { return m_display; }
    Window root() const { return DefaultRootWindow(m_display); }

    // A mapped window, override-redirect so no window manager moves it.
    Window MakeWindow(int x, int y, int width, int height, Window parent = 0, const char* name = nullptr)
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0;
        const Window w = XCreateWindow(m_display, parent ? parent : root(), x, y, width, height, 0,
                                       CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
        if (name) {
            Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
            Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
            XChangeProperty(m_display, w, netName, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(name), int(std::char_traits<char>::length(name)));
        }
        // Expose must be selected before the map request, or the event could pass unreported and
        // the wait below would not end. A parent has to be viewable for the same reason.
        XSelectInput(m_display, w, ExposureMask);
        XMapRaised(m_display, w);
        XEvent event;
        XWindowEvent(m_display, w, ExposureMask, &event);  // mapped and viewable
        // A child is not recorded, since destroying its parent destroys it too; a second destroy
        // would name a dead window.
        if (!parent) m_windows.push_back(w);
        return w;
    }

    void Destroy(Window w)
    {
        m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), w), m_windows.end());
        XDestroyWindow(m_display, w);
        XSync(m_display, False);
    }

    // Fills the window with pixels(x, y) as 0xRRGGBB.
    void Paint(Window w, int width, int height, const std::function<uint32_t(int, int)>& pixels)
    {
        XImage* image = XCreateImage(m_display, DefaultVisual(m_display, DefaultScreen(m_display)),
                                     DefaultDepth(m_display, DefaultScreen(m_display)), ZPixmap, 0, nullptr,
                                     width, height, 32, 0);
        // Xlib works out bytes_per_line when given 0, so the buffer can be sized only after the
        // image exists. It must come from malloc, because XDestroyImage frees it along with the
        // image.
        image->data = static_cast<char*>(malloc(size_t(image->bytes_per_line) * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) XPutPixel(image, x, y, pixels(x, y));
        GC gc = XCreateGC(m_display, w, 0, nullptr);
        XPutImage(m_display, w, gc, image, 0, 0, 0, 0, width, height);
        XFreeGC(m_display, gc);
        XDestroyImage(image);
        XSync(m_display, False);
    }

private:
    Display* m_display;
    std::vector<Window> m_windows;
};
