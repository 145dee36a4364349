/*
 * Plays the receiving side of an XDND drag on its own X connection, and turns a received file URI
 * into a path. The constructor creates the window and then starts a thread that answers position
 * messages, asks for the data on a drop, and stores the text when the selection arrives. The
 * connection passes from the constructor to that thread and back to the destructor after the join,
 * so one thread uses it at a time. Tests poll Dropped() and then read UriList().
 */
#pragma once
// Another X client that takes drops of file lists, for tests that drag
// files out of the program with the real pointer.

#include "common/XlibHeader.h"
#include <X11/Xatom.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

// Another program that accepts drops of file lists (XDND, version 5) on one
// window of its own connection; it answers on a thread of its own.
class UriDropClient {
public:
    UriDropClient(int x, int y, int width, int height)
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        XSetWindowAttributes attributes{};
        // Override-redirect keeps a window manager from moving or reparenting the window, so it
        // stays at x, y and remains the top-level window that carries XdndAware.
        attributes.override_redirect = True;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), x, y, width, height, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        // Xlib takes format 32 property data as an array of longs, which an Atom matches in size.
        const Atom version = 5;
        XChangeProperty(m_display, m_window, Intern("XdndAware"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
        XSelectInput(m_display, m_window, PropertyChangeMask);
        XMapRaised(m_display, m_window);
        // Waits until the server has handled the requests, so a drag can start as soon as the
        // constructor returns.
        XSync(m_display, False);
        m_thread = std::thread([this] { Serve(); });
    }
    ~UriDropClient()
    {
        m_stop = true;
        // The thread must end before the display closes, since it uses it; it is not joinable when
        // the display failed to open.
        if (m_thread.joinable())
            m_thread.join();
        if (m_display) {
            XDestroyWindow(m_display, m_window);
            XCloseDisplay(m_display);
        }
    }
    bool Ok() const { return m_display != nullptr; }
    bool Dropped() const { return m_dropped; }
    std::string UriList()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_uriList;
    }

private:
    Atom Intern(const char* name) { return XInternAtom(m_display, name, False); }

    void Reply(Window source, const char* type, long l1, long l2, long l4)
    {
        XEvent reply{};
        reply.xclient.type = ClientMessage;
        reply.xclient.window = source;
        reply.xclient.message_type = Intern(type);
        reply.xclient.format = 32;
        reply.xclient.data.l[0] = long(m_window);
        reply.xclient.data.l[1] = l1;
        reply.xclient.data.l[2] = l2;
        reply.xclient.data.l[4] = l4;
        XSendEvent(m_display, source, False, NoEventMask, &reply);
        XFlush(m_display);
    }

    void Serve()
    {
        while (!m_stop) {
            // XNextEvent alone would block with no event queued, and m_stop would go unnoticed.
            if (!XPending(m_display)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == ClientMessage) {
                const Atom type = event.xclient.message_type;
                const Window source = Window(event.xclient.data.l[0]);
                if (type == Intern("XdndPosition")) {
                    // Accepted everywhere, as a copy.
                    Reply(source, "XdndStatus", 1, 0, long(Intern("XdndActionCopy")));
                } else if (type == Intern("XdndDrop")) {
                    // The SelectionNotify that follows names no drag source, so it is kept here
                    // for the XdndFinished reply.
                    m_source = source;
                    XConvertSelection(m_display, Intern("XdndSelection"), Intern("text/uri-list"),
                                      Intern("VS_DROPPED"), m_window, Time(event.xclient.data.l[2]));
                    XFlush(m_display);
                }
            } else if (event.type == SelectionNotify && event.xselection.property != 0) {
                Atom actual = 0;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* data = nullptr;
                // The length counts 32-bit units, so up to 4 MiB is read; True deletes the
                // property once it has been read to its end.
                XGetWindowProperty(m_display, m_window, event.xselection.property, 0, 1 << 20, True,
                                   AnyPropertyType, &actual, &format, &count, &after, &data);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_uriList.assign(reinterpret_cast<const char*>(data), count);
                }
                if (data)
                    XFree(data);
                Reply(m_source, "XdndFinished", 1, long(Intern("XdndActionCopy")), 0);
                // Set last, so a caller that sees Dropped() true finds the list already stored.
                m_dropped = true;
            }
        }
    }

    Display* m_display = nullptr;
    Window m_window = 0;
    Window m_source = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_dropped{false};
    std::mutex m_mutex;
    std::string m_uriList;
};

// file:///a%20b.png as a path.
inline std::string PathOfUri(std::string uri)
{
    while (!uri.empty() && (uri.back() == '\n' || uri.back() == '\r'))
        uri.pop_back();
    const std::string prefix = "file://";
    if (uri.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    std::string path;
    for (size_t i = prefix.size(); i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size()) {
            path += char(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

