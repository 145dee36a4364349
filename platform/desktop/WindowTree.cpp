/*
 * Answers window queries about other programs by asking the X server, without a table of its own.
 * A foreign handle is the XID combined with kVsForeignHandleBase, and XidOf takes the base off
 * again; HandleOf gives our own HWND instead when it finds one of our top-level windows. Children
 * supplies both the child lists and the parents from which the walks through the tree are built. A
 * window may vanish between two requests, so the queries run inside Trapped with the connection's
 * lock held.
 */
#include "platform/desktop/WindowTree.h"

#include "platform/desktop/WindowMessages.h"
#include "platform/desktop/XConnection.h"
#include "platform/windowing/ForeignWindows.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/WindowStyles.h"

#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

using vsdesk::XConnection;

namespace {

constexpr unsigned long kXidMask = 0x1FFFFFFF;  // XIDs use the low 29 bits

// Undoes ForeignHandle, which holds only while kVsForeignHandleBase shares no bits with kXidMask.
Window XidOf(HWND hwnd) { return Window(reinterpret_cast<uintptr_t>(hwnd) & kXidMask); }

HWND ForeignHandle(Window w) { return reinterpret_cast<HWND>(kVsForeignHandleBase | w); }

// The children of w, bottom-most first; empty when w is gone.
std::vector<Window> Children(XConnection& x, Window w, Window* parent = nullptr)
{
    std::vector<Window> list;
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool ok = false;
    x.Trapped([&] { ok = XQueryTree(x.display(), w, &root, &up, &children, &count) != 0; });
    // The list belongs to Xlib, so it is copied out and then freed; it may be null for a window
    // without children.
    if (ok && children) list.assign(children, children + count);
    if (children) XFree(children);
    // Zero stands for a window that is gone and also for the root, which has no parent.
    if (parent) *parent = ok ? up : 0;
    return list;
}

// Our own top-level window behind a native window, or beneath a window
// manager's frame one level down.
HWND OwnWindow(XConnection& x, Window w)
{
    if (QWidget* widget = QWidget::find(WId(w)))
        return VsWindowOfWidget(widget);
    for (Window child : Children(x, w))
        if (QWidget* widget = QWidget::find(WId(child)))
            return VsWindowOfWidget(widget);
    return nullptr;
}

HWND HandleOf(XConnection& x, Window w, Window parent)
{
    if (!w) return nullptr;
    // Our windows are looked for only from the root's children; deeper in the tree even a window
    // of ours gets a foreign handle.
    if (parent == x.root())
        if (HWND own = OwnWindow(x, w)) return own;
    return ForeignHandle(w);
}

std::string ReadTitle(Display* d, Window w)
{
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length passed below counts units of 32 bits, so 16384 of them make 65536 bytes. A
    // property of another type returns no items, which leaves the title empty for the fallback to
    // WM_NAME.
    std::string title;
    // Titles are cut at 64 KiB: the property is the other program's to size.
    if (XGetWindowProperty(d, w, netName, 0, 16384, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    if (title.empty()) {
        XTextProperty text{};
        if (XGetWMName(d, w, &text) && text.value && text.format == 8)
            title.assign(reinterpret_cast<char*>(text.value), std::min<unsigned long>(text.nitems, 65536));
        if (text.value) XFree(text.value);
    }
    return title;
}

// The window may vanish while we read it: errors are caught.
std::string Title(XConnection& x, Window w)
{
    std::string title;
    x.Trapped([&] { title = ReadTitle(x.display(), w); });
    return title;
}

// False when the window is gone (or there is no display).
bool ReadAttributes(HWND hwnd, XWindowAttributes* attributes)
{
    XConnection* x = XConnection::Get();
    if (!x) return false;
    std::lock_guard<std::recursive_mutex> guard(x->lock());
    int ok = 0;
    x->Trapped([&] { ok = XGetWindowAttributes(x->display(), XidOf(hwnd), attributes); });
    return ok != 0;
}

class XWindowTree : public VsForeignWindows {
public:
    bool Exists(HWND hwnd) override
    {
        XWindowAttributes attributes;
        return ReadAttributes(hwnd, &attributes);
    }

    bool IsVisible(HWND hwnd) override
    {
        XWindowAttributes attributes;
        // The order matters: attributes is filled in only when the read succeeds.
        return ReadAttributes(hwnd, &attributes) && attributes.map_state == IsViewable;
    }

    bool GetRect(HWND hwnd, RECT* rect) override
    {
        XConnection* x = XConnection::Get();
        if (!x) return false;
        std::lock_guard<std::recursive_mutex> guard(x->lock());
        XWindowAttributes attributes;
        int ok = 0;
        int left = 0;
        int top = 0;
        Window child = 0;
        // The window's own x and y count from its parent, which may be a frame, so its inner
        // corner is translated to the root instead. With that corner at (102, 202), size 300 by
        // 100 and border 2, the result is 100, 200, 404, 304.
        x->Trapped([&] {
            ok = XGetWindowAttributes(x->display(), XidOf(hwnd), &attributes) &&
                 XTranslateCoordinates(x->display(), XidOf(hwnd), x->root(), 0, 0, &left, &top, &child);
        });
        if (!ok) return false;
        // The rectangle takes in the border, as a window's frame counts.
        const int border = attributes.border_width;
        *rect = RECT{left - border, top - border, left + attributes.width + border, top + attributes.height + border};
        return true;
    }

    CString GetText(HWND hwnd) override
    {
        XConnection* x = XConnection::Get();
        if (!x) return CString();
        std::lock_guard<std::recursive_mutex> guard(x->lock());
        std::string title = Title(*x, XidOf(hwnd));
        // A window manager's frame carries no title: its client does.
        if (title.empty())
            for (Window child : Children(*x, XidOf(hwnd)))
                if (!(title = Title(*x, child)).empty()) break;
        return CString::FromUtf8(title);
    }

    HWND GetParent(HWND hwnd) override
    {
        XConnection* x = XConnection::Get();
        if (!x) return nullptr;
        std::lock_guard<std::recursive_mutex> guard(x->lock());
        Window parent = 0;
        Children(*x, XidOf(hwnd), &parent);
        // A child of the root counts as top-level and has no parent to report.
        return parent && parent != x->root() ? ForeignHandle(parent) : nullptr;
    }

    HWND GetWindow(HWND hwnd, UINT command) override
    {
        XConnection* x = XConnection::Get();
        if (!x) return nullptr;
        std::lock_guard<std::recursive_mutex> guard(x->lock());
        const Window w = XidOf(hwnd);
        if (command == GW_CHILD) {
            const std::vector<Window> children = Children(*x, w);
            return children.empty() ? nullptr : ForeignHandle(children.back());  // the top-most
        }
        if (command == GW_OWNER) return nullptr;
        Window parent = 0;
        Children(*x, w, &parent);
        if (!parent) return nullptr;
        return Sibling(*x, w, parent, command);
    }

    HWND NextToOwn(unsigned long long nativeId, UINT command) override
    {
        XConnection* x = XConnection::Get();
        if (!x || !nativeId) return nullptr;
        std::lock_guard<std::recursive_mutex> guard(x->lock());
        // Our window may sit inside a window manager's frame: walk up to the
        // root's child.
        Window w = Window(nativeId);
        // With a client inside a frame beneath the root, the first pass moves w to the frame and
        // the second finds the root as parent, so the frame's siblings are searched. The bound of
        // 16 levels ends the walk in any case.
        for (int depth = 0; depth < 16; ++depth) {
            Window parent = 0;
            Children(*x, w, &parent);
            if (!parent) return nullptr;
            if (parent == x->root()) return Sibling(*x, w, parent, command);
            w = parent;
        }
        return nullptr;
    }

    bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return CWindowMessages::PostToNative(XidOf(hwnd), message, wParam, lParam);
    }

    HWND Sibling(XConnection& x, Window w, Window parent, UINT command)
    {
        const std::vector<Window> siblings = Children(x, parent);  // bottom-most first
        if (siblings.empty()) return nullptr;
        const auto it = std::find(siblings.begin(), siblings.end(), w);
        // With siblings A, B, C from the bottom up and w = B, first is C, last is A, next is A and
        // previous is C. Next is null for A and previous for C; both are null when w left the list
        // after its parent was read.
        switch (command) {
        case GW_HWNDFIRST: return HandleOf(x, siblings.back(), parent);
        case GW_HWNDLAST: return HandleOf(x, siblings.front(), parent);
        case GW_HWNDNEXT:  // the next one down
            return it == siblings.end() || it == siblings.begin() ? nullptr : HandleOf(x, *(it - 1), parent);
        case GW_HWNDPREV:
            return it == siblings.end() || it + 1 == siblings.end() ? nullptr : HandleOf(x, *(it + 1), parent);
        default: return nullptr;
        }
    }
};

// VsSetForeignWindows gets a pointer to this object, so it is a static that outlives the call to
// Install.
XWindowTree& TheTree()
{
    static XWindowTree tree;
    return tree;
}

}  // namespace

void CWindowTree::Install()
{
    if (XConnection::Get()) VsSetForeignWindows(&TheTree());
}

HWND CWindowTree::FromNative(unsigned long window)
{
    XConnection* x = XConnection::Get();
    if (!x || !window) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(x->lock());
    Window parent = 0;
    Children(*x, window, &parent);
    // A window already gone leaves parent at 0 and still gets a foreign handle, so a non-null
    // result does not prove that it exists.
    return HandleOf(*x, window, parent);
}

HWND CWindowTree::TopLevelAt(POINT point, HWND skip)
{
    XConnection* x = XConnection::Get();
    if (!x) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(x->lock());
    const std::vector<Window> top = Children(*x, x->root());
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        XWindowAttributes a;
        int ok = 0;
        x->Trapped([&] { ok = XGetWindowAttributes(x->display(), *it, &a); });
        if (!ok || a.map_state != IsViewable || a.c_class == InputOnly) continue;
        // A child of the root stands at its own coordinates.
        const int border = a.border_width;
        // Here x and y are the border's outer corner, while width leaves out both borders: x 100,
        // width 300 and border 2 cover 100 to 403.
        if (point.x < a.x || point.y < a.y || point.x >= a.x + a.width + 2 * border ||
            point.y >= a.y + a.height + 2 * border)
            continue;
        const HWND handle = HandleOf(*x, *it, x->root());
        if (handle != skip) return handle;
    }
    return nullptr;
}

BOOL CWindowTree::EnumWindows(WNDENUMPROC callback, LPARAM data)
{
    XConnection* x = XConnection::Get();
    if (!x || !callback) return FALSE;
    // The handles are collected first, so the callback sees a snapshot: a window in it may be gone
    // by the time of its call.
    std::vector<HWND> handles;
    {
        std::lock_guard<std::recursive_mutex> guard(x->lock());
        const std::vector<Window> top = Children(*x, x->root());
        for (auto it = top.rbegin(); it != top.rend(); ++it) handles.push_back(HandleOf(*x, *it, x->root()));
    }
    // The callback runs without the lock: it may call back into the tree.
    for (HWND hwnd : handles)
        if (!callback(hwnd, data)) break;
    // A callback that stops early still ends in TRUE; FALSE means no display or no callback.
    return TRUE;
}
