// Window classes and the default window procedure.

#include "platform/windowing/Input.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/ThreadQueue.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/WindowWidgets.h"
#include "platform/windowing/Wnd.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// Keeps the process-wide table of window classes and supplies the behaviour a class has unless it
// overrides it. Classes enter the table through VsRegisterWindowClass, directly or from
// AfxRegisterWndClass, and VsFindWindowClass hands them out by reference, falling back on the
// generic class. A class then makes the widgets of its windows and passes their messages to
// VsGenericProc, which answers from the VsWindow record or sends the message on to the parent.
// Registration and lookup both hold g_classMutex while they touch the table.
std::mutex g_classMutex;

std::map<std::u16string, std::unique_ptr<VsWindowClass>>& Classes()
{
    // Created on first use and never deleted, so registrations that run while the library loads
    // find it ready and class references stay usable during exit.
    static auto* classes = new std::map<std::u16string, std::unique_ptr<VsWindowClass>>;
    return *classes;
}

std::u16string ClassKey(const CString& name)
{
    // Registration and lookup must both build their key here; that is what makes names match
    // without regard to case.
    CString key(name);
    key.MakeUpper();
    return key.Str();
}

bool IsInputMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
           message == WM_CONTEXTMENU;
}

// System colour index + 1 passed where a brush is expected, as the class background.
int SysColorOfBrush(HBRUSH brush)
{
    const auto value = reinterpret_cast<uintptr_t>(brush);
    // Index 5 arrives as 6 and is returned as 6, still one too high; null and real handles give 0.
    return value > 0 && value <= 31 ? static_cast<int>(value) : 0;
}

void PaintDefault(VsWindow& w)
{
    // A WM_PAINT arriving while this window is already painting is dropped, so painting does not
    // nest.
    if (w.painting)
        return;
    // The toolkit draws such a control itself, so the pending region and the paint request are
    // cleared and the widget is asked to repaint instead.
    if (w.cls->IsNative() && !VsPaintsItself(w)) {
        w.update = QRegion();
        w.queue->NeedPaint(w.hwnd, false);
        w.outer->update();
        return;
    }
    // Nothing is drawn between the two calls: the pair erases the background where needed and
    // validates the update region, so that WM_PAINT does not keep coming back.
    PAINTSTRUCT ps;
    BeginPaint(w.hwnd, &ps);
    EndPaint(w.hwnd, &ps);
}

}  // namespace

QWidget* VsWindowClass::CreateWidget(VsWindow& window, const CREATESTRUCT& cs, QWidget* parent) const
{
    const DWORD style = static_cast<DWORD>(cs.style);
    const bool child = (style & WS_CHILD) != 0;
    const Qt::WindowFlags flags = child ? Qt::Widget : VsTopLevelFlags(style, cs.dwExStyle, window.owner != nullptr);
    // A top-level window counts as frameless here, so it gets a VsFrameWidget only when it has a
    // scroll bar style.
    const int frame = child ? VsFrameWidth(style, cs.dwExStyle) : 0;
    if (frame > 0 || (style & (WS_HSCROLL | WS_VSCROLL))) {
        auto* f = new VsFrameWidget(window.hwnd, style, cs.dwExStyle, parent, flags);
        window.outer = f;
        window.client = f->m_client;
        // Comes after outer and client are set, so the record is complete when the scroll bars are
        // connected.
        VsConnectWindowScrollBars(window, f);
        return f;
    }
    auto* c = new VsClientWidget(window.hwnd, parent, flags);
    window.outer = c;
    window.client = c;
    return c;
}

LRESULT VsWindowClass::Proc(VsWindow& window, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return VsGenericProc(window, message, wParam, lParam);
}

CWnd* VsWindowClass::NewObject() const
{
    return new CWnd;
}

QWidget* VsWindowClass::FocusWidget(VsWindow& window) const
{
    return window.client;
}

const VsWindowClass& VsGenericWindowClass()
{
    static const VsWindowClass* generic = [] {
        auto* cls = new VsWindowClass(CString(u"AfxWnd"));
        cls->m_classStyle = CS_DBLCLKS;
        return cls;
    }();
    return *generic;
}

const VsWindowClass& VsFindWindowClass(LPCTSTR name)
{
    if (!name || !*name)
        return VsGenericWindowClass();
    std::lock_guard<std::mutex> lock(g_classMutex);
    auto it = Classes().find(ClassKey(CString(name)));
    // The reference outlives the lock because each class sits in its own heap object, which later
    // insertions do not move.
    return it == Classes().end() ? VsGenericWindowClass() : *it->second;
}

void VsRegisterWindowClass(std::unique_ptr<VsWindowClass> cls)
{
    std::lock_guard<std::mutex> lock(g_classMutex);
    // The key is taken before the move, which leaves cls null.
    const std::u16string key = ClassKey(cls->Name());
    Classes()[key] = std::move(cls);
}

// The name is built from style, cursor and background, so equal arguments return the same pointer
// and register only once; style 0xB gives a name starting "Afx:b:0:". The icon affects neither the
// name nor the class.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    CString name;
    name.Format(u"Afx:%x:%x:%p:%p", classStyle, 0u, static_cast<const void*>(cursor), static_cast<const void*>(background));
    static std::mutex mutex;
    static std::map<std::u16string, std::unique_ptr<CString>> names;
    // Held through the registration so two threads cannot both add the same name. It has to be a
    // different mutex from g_classMutex, which VsRegisterWindowClass locks in turn.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = names.find(name.Str());
    if (it != names.end())
        return it->second->GetString();
    auto cls = std::make_unique<VsWindowClass>(name);
    cls->m_classStyle = classStyle;
    cls->m_cursor = cursor;
    cls->m_backgroundSysColor = SysColorOfBrush(background);
    // A small colour number is not a handle, so it must not be kept as a brush.
    cls->m_background = cls->m_backgroundSysColor ? nullptr : background;
    (void)icon;
    VsRegisterWindowClass(std::move(cls));
    auto stored = std::make_unique<CString>(name);
    // The characters belong to the heap CString, so the pointer stays good when its owner moves
    // into the map.
    LPCTSTR result = stored->GetString();
    names[name.Str()] = std::move(stored);
    return result;
}

LRESULT VsGenericProc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Input of a native widget that gets this far was not eaten by a handler. The flag reports
    // that the toolkit should handle it, and none of the defaults below run.
    if (w.nativeInput && IsInputMessage(message)) {
        w.nativeRequested = true;
        return 0;
    }
    const HWND hwnd = w.hwnd;
    const bool child = (w.style & WS_CHILD) != 0;
    switch (message) {
    case WM_SETTEXT:
        w.text = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
        if (w.outer && w.outer->isWindow())
            w.outer->setWindowTitle(QString::fromStdU16String(w.text.Str()));
        return TRUE;
    case WM_GETTEXT: {
        const int room = static_cast<int>(wParam);
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        if (room <= 0 || !buffer)
            return 0;
        // One place is kept for the terminator: with room for 5, "Window" is copied as "Wind" and
        // 4 is returned.
        const int count = std::min(room - 1, w.text.GetLength());
        std::copy(w.text.GetString(), w.text.GetString() + count, buffer);
        buffer[count] = 0;
        return count;
    }
    case WM_GETTEXTLENGTH:
        return w.text.GetLength();
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT:
        PaintDefault(w);
        return 0;
    case WM_ERASEBKGND:
        // Outside a running WM_PAINT paintRegion is empty, and the whole back image is filled.
        VsFillBackground(w, reinterpret_cast<HDC>(wParam), w.paintRegion.isEmpty() ? QRegion(VsBackRect(w)) : w.paintRegion);
        return 1;
    case WM_SETCURSOR:
        // The parent is asked first, and its own default asks the next one up, so an ancestor that
        // answers nonzero overrides this window's cursor.
        if (child && w.parent && VsSendMessage(w.parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (static_cast<short>(LOWORD(lParam)) == HTCLIENT && !w.cls->IsNative()) {
            SetCursor(w.cls->m_cursor ? w.cls->m_cursor : LoadCursor(nullptr, IDC_ARROW));
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // Each child's default passes the wheel one level up, until a handler takes it or a window
        // without a parent returns 0.
        return child && w.parent ? VsSendMessage(w.parent, message, wParam, lParam) : 0;
    case WM_CONTEXTMENU:
        if (child && w.parent)
            VsSendMessage(w.parent, message, wParam, lParam);
        return 0;
    // The keyboard's menu key (on release) and Shift+F10 ask for the context
    // menu with the point (-1, -1), which the window places itself.
    case WM_KEYUP:
        if (wParam == VK_APPS)
            VsSendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)
            VsSendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
        return 0;
    case WM_RBUTTONUP: {
        // The message carries client coordinates but WM_CONTEXTMENU takes screen coordinates. The
        // signed extraction keeps points left of or above the client area negative.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        VsSendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_MOUSEACTIVATE:
        if (child && w.parent) {
            const LRESULT r = VsSendMessage(w.parent, message, wParam, lParam);
            // Zero means the parent has no opinion, and the window is then activated.
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_SETFONT:
        w.font = reinterpret_cast<HFONT>(wParam);
        VsApplyFont(w);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w.font);
    case WM_SYSCOMMAND:
        // The low four bits are masked off before comparing, so 0xF063 also counts as 0xF060.
        // WM_CLOSE is sent rather than destroying the window here, so a handler can still refuse.
        if ((wParam & 0xFFF0) == 0xF060)  // SC_CLOSE
            VsSendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}
