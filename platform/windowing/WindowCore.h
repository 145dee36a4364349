#pragma once
// Private to the windowing layer: the record behind every HWND, the registry
// that finds it, window classes (the default procedure and the widget a class
// makes) and the per-thread state of message dispatch. Only .cpp files of
// platform/windowing include this header.

#include "platform/framework/String.h"
#include "platform/windowing/ControlIds.h"
#include "platform/windowing/MessageIds.h"
#include "platform/windowing/WindowStyles.h"
#include "platform/windowing/WindowTypes.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CWnd;
class VsThreadQueue;
class VsWindowBridge;
class QPainter;
struct VsWindow;

// State a control class keeps per window beyond its widget.
struct VsControlState {
    virtual ~VsControlState() = default;
};

// What SetLayeredWindowAttributes and UpdateLayeredWindow gave a layered window.
struct VsLayeredState {
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
    // The picture UpdateLayeredWindow gave, premultiplied; shown in place of the back image.
    QImage picture;
};

// Range, page and position of a scroll bar as the program set them.
struct VsScrollState : VsControlState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
    bool disableNoScroll = false;
    // Highest position the range and the page allow.
    int Limit() const { return page > 0 ? std::max(min, max - static_cast<int>(page) + 1) : max; }
};

// What the window system calls a window class: the widget it makes and the
// default handling of its messages.
class VsWindowClass {
public:
    explicit VsWindowClass(const CString& name) : m_name(name) {}
    virtual ~VsWindowClass() = default;

    const CString& Name() const { return m_name; }

    // Makes the widget of a new window inside parent (null for a top-level window).
    virtual QWidget* CreateWidget(VsWindow& window, const CREATESTRUCT& cs, QWidget* parent) const;
    // The class's window procedure: what DefWindowProc does for its windows.
    virtual LRESULT Proc(VsWindow& window, UINT message, WPARAM wParam, LPARAM lParam) const;
    // The object that stands for a window made without one (dialog controls).
    virtual CWnd* NewObject() const;
    // Input of a native widget reaches the toolkit unless a handler eats it.
    virtual bool IsNative() const { return false; }
    // The widget that takes focus and keys for the window.
    virtual QWidget* FocusWidget(VsWindow& window) const;
    // Inner widgets whose input is the window's too (a combo box's edit field).
    virtual std::vector<QWidget*> InputParts(VsWindow& window) const { return {}; }
    // The WM_CTLCOLORxxx message the control asks its parent for colours with; 0 for none.
    virtual UINT CtlColorMessage(const VsWindow& window) const { return 0; }
    // A height the window keeps whatever it is given (a combo box's selection
    // field; the height asked for is its dropped-down list); -1 for none.
    virtual int FixedHeight(VsWindow& window, int requested) const { return -1; }

    UINT m_classStyle = CS_DBLCLKS;
    HCURSOR m_cursor = nullptr;
    HBRUSH m_background = nullptr;
    // Background colour when the class has no brush: a system colour index + 1, 0 for none.
    int m_backgroundSysColor = 0;

private:
    CString m_name;
};

// Finds a class by name without regard to case; the generic class for null or unknown names.
const VsWindowClass& VsFindWindowClass(LPCTSTR name);
// Adds a class; the registry keeps it for the life of the process.
void VsRegisterWindowClass(std::unique_ptr<VsWindowClass> cls);
const VsWindowClass& VsGenericWindowClass();
// Registers a class when the library loads: const VsClassRegistration<MyClass> registration;
template <class Class>
struct VsClassRegistration {
    VsClassRegistration() { VsRegisterWindowClass(std::make_unique<Class>()); }
};

struct VsWindow {
    HWND hwnd = nullptr;
    CWnd* wnd = nullptr;
    // The object the system made for this window, deleted with the window.
    CWnd* ownedObject = nullptr;
    const VsWindowClass* cls = nullptr;
    std::shared_ptr<VsThreadQueue> queue;

    // The window rectangle's widget and the client area's widget; the same
    // widget unless the window has a frame of its own.
    QPointer<QWidget> outer;
    QPointer<QWidget> client;
    VsWindowBridge* bridge = nullptr;

    HWND parent = nullptr;
    HWND owner = nullptr;
    // In creation order, which is also the tab order.
    std::vector<HWND> children;

    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    LONG_PTR userData = 0;
    CString text;
    HFONT font = nullptr;
    // The menu bar set with SetMenu; its owner destroys it.
    HMENU menu = nullptr;
    int frame = 0;  // width of the non-client border in pixels
    // A top-level window's rectangle was set while it was hidden: its widget
    // holds the whole window rectangle, the window manager's frame included,
    // until the window is shown.
    bool framePending = false;
    // The window manager's frame around a shown top-level window in the
    // screen's pixels, as last read from the server.
    QMargins framePixels;
    bool framePixelsKnown = false;

    // Painting.
    QRegion update;
    // The region the running WM_PAINT paints.
    QRegion paintRegion;
    bool eraseNeeded = false;
    QImage back;
    bool painting = false;
    // The toolkit repaints a native control because the back image changed.
    bool showPending = false;

    // Mouse tracking.
    DWORD trackFlags = 0;
    DWORD hoverTime = 0;

    // Size and position last reported with WM_SIZE and WM_MOVE.
    bool reported = false;
    QSize reportedSize;
    QPoint reportedPos;

    bool destroying = false;
    // Set while a native widget's own input passes through the window
    // procedure; DefWindowProc then lets the toolkit handle it.
    int nativeInput = 0;
    bool nativeRequested = false;
    // Set while the platform itself changes a control, so the control's
    // signals do not report it as the user's doing.
    int programmatic = 0;

    std::unique_ptr<VsControlState> control;
    std::unique_ptr<VsLayeredState> layered;
    // The window's own scroll bars (SB_HORZ, SB_VERT), made with WS_HSCROLL or WS_VSCROLL.
    std::unique_ptr<VsScrollState> scroll[2];

    template <typename T>
    T* State()
    {
        return static_cast<T*>(control.get());
    }
};

// Makes the window of wnd from cs (after PreCreateWindow); null on failure.
HWND VsCreateWindow(CWnd* wnd, CREATESTRUCT& cs);

// Registry ------------------------------------------------------------------
HWND VsRegisterWindow(VsWindow* window);
void VsUnregisterWindow(HWND hwnd);
// The record of a window of the calling thread; null for other threads' windows.
VsWindow* VsFindWindow(HWND hwnd);
// The record whatever thread owns it (for the owning thread's use only).
VsWindow* VsFindAnyWindow(HWND hwnd);
std::shared_ptr<VsThreadQueue> VsQueueOfWindow(HWND hwnd);
std::vector<HWND> VsAllWindows();
void VsTagWidget(QWidget* widget, HWND hwnd);
// The window a widget belongs to (the widget or its nearest ancestor with a window).
HWND VsWindowOfWidget(const QWidget* widget);

// Dispatch ---------------------------------------------------------------------
// Calls the window's procedure on its own thread, keeping the current message
// for CWnd::Default and catching what a handler throws.
LRESULT VsCallWindowProc(VsWindow& window, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessage, from any thread.
LRESULT VsSendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_COMMAND with a notification code to the control's parent.
void VsNotifyParent(VsWindow& control, UINT code);
// The window's class procedure (what DefWindowProc does).
LRESULT VsDefWindowProc(VsWindow& window, UINT message, WPARAM wParam, LPARAM lParam);
// The generic part every class falls back on.
LRESULT VsGenericProc(VsWindow& window, UINT message, WPARAM wParam, LPARAM lParam);
// The window whose controls' notifications are ignored while UpdateData runs.
HWND VsNotificationLockout();
// Runs the message-retrieval hooks: pre-translation through the window tree.
bool VsPreTranslate(MSG* msg);

// Gives the window's widget the font set with WM_SETFONT.
void VsApplyFont(VsWindow& window);
// The toolkit's font for a font handle; the default font for anything else.
QFont VsToolkitFont(HFONT font);

// The back image: a window's painting goes there and the client widget shows it.
// It carries the device pixel ratio of the window's screen (rounded to a whole
// number of pixels per unit); drawing into it is in the window's units.
void VsEnsureBackImage(VsWindow& window);
// The back image's rectangle in the window's units, and its pixels per unit.
QRect VsBackRect(const VsWindow& window);
int VsBackScale(const VsWindow& window);
// Whole pixels per unit for a device pixel ratio: a fractional ratio takes the
// nearer whole one and the toolkit scales the rest smoothly.
int VsPixelsPerUnit(qreal ratio);
// Frees back images given up while a device context could still draw on them.
void VsReapBackImages();
void VsFillBackground(VsWindow& window, HDC dc, const QRegion& region);
void VsShowBackImage(VsWindow& window, const QRegion& region);
// Paints the part of the back image in region onto the window's widget;
// alphaRead: the widget's surface reads the fourth byte, so it gets 255.
void VsDrawBackImage(QPainter& painter, const VsWindow& window, const QRegion& region, bool alphaRead = false);
// Cuts the left-out pixels of a layered window out of it.
void VsUpdateLayeredMask(VsWindow& window);
// A native control whose class handles WM_PAINT shows its back image instead
// of the toolkit's drawing.
bool VsPaintsItself(const VsWindow& window);
void VsShowNativePaint(VsWindow& window, QWidget* widget, const QRegion& region);
// Asks the parent for a native control's colours (WM_CTLCOLORxxx) before it paints.
void VsAskControlColors(VsWindow& window, QWidget* widget);

// Runs the calling thread's message loop until done() holds; while the queue
// is empty idleWindow (if any) gets WM_KICKIDLE. False when WM_QUIT came (it
// is posted again for the outer loop). Whoever makes done() true from outside
// a message posts a message to wake the loop.
bool VsRunModalLoop(const std::function<bool()>& done, HWND idleWindow = nullptr);

// Runs a dialog of the toolkit modally over owner's top-level window (or the
// active window) with this thread's message loop; the dialog's result code.
class QDialog;
int VsRunToolkitDialog(QDialog& dialog, HWND owner);
// True when no person can answer a dialog (the offscreen platform).
bool VsNobodyToAsk();

// Depth of window procedures on the calling thread's stack.
int VsDispatchDepth();
// Widgets of destroyed windows are deleted once no event handler of theirs can be on the stack.
void VsBuryWidget(QWidget* widget);
void VsReapWidgets();

// RAII guard for VsWindow::programmatic.
class VsProgrammatic {
public:
    explicit VsProgrammatic(VsWindow& w) : m_w(w) { ++m_w.programmatic; }
    ~VsProgrammatic() { --m_w.programmatic; }

private:
    VsWindow& m_w;
};

// Key state at message time --------------------------------------------------
// An input message carries the modifier and button state of the moment it
// happened (high bits of lPrivate, under the character it types). Taking the
// message from the queue makes that state the thread's own, so GetKeyState
// while handling it answers as of the input, not as of whenever a busy
// thread got to it: Ctrl+N still has its Ctrl after Ctrl is let go.
DWORD VsInputStateStamp();
// Makes a removed input message's stamp the thread's key state; strips the
// stamp from what the caller sees either way.
void VsTakeInputStateStamp(MSG& msg, bool removed);

// The toolkit ----------------------------------------------------------------
// A system colour as the toolkit takes colours.
QColor VsSysColor(int index);

// Makes the application object of the widget toolkit when none exists yet.
void VsEnsureToolkit();
bool VsToolkitReady();
// True when the toolkit draws into memory only (tests).
bool VsToolkitOffscreen();
// Brings the toolkit's last known X server time up to now. The toolkit
// claims the clipboard with the time of the last X event it handled, and the
// server ignores a claim older than the present owner's: a copy made before
// the toolkit has handled any event since another program copied (a hot key
// comes on the desktop services' own connection) would be lost. Call it
// before every claim.
void VsCatchUpServerTime();

// The private message that runs a call on a window's own thread.
UINT VsInvokeMessage();
// Runs f with the window's record on the window's thread (directly when that
// is the calling thread); returns f's result, or a default value when the
// window does not exist.
template <typename F>
auto VsOnWindowThread(HWND hwnd, F f) -> decltype(f(std::declval<VsWindow&>()))
{
    using R = decltype(f(std::declval<VsWindow&>()));
    if (VsWindow* w = VsFindWindow(hwnd))
        return f(*w);
    if (!VsFindAnyWindow(hwnd))
        return R();
    if constexpr (std::is_void_v<R>) {
        std::function<void()> call = [&] {
            if (VsWindow* w = VsFindWindow(hwnd))
                f(*w);
        };
        VsSendMessage(hwnd, VsInvokeMessage(), 0, reinterpret_cast<LPARAM>(&call));
    } else {
        R result{};
        std::function<void()> call = [&] {
            if (VsWindow* w = VsFindWindow(hwnd))
                result = f(*w);
        };
        VsSendMessage(hwnd, VsInvokeMessage(), 0, reinterpret_cast<LPARAM>(&call));
        return result;
    }
}
