// The toolkit's input events as window messages; focus, capture, cursors and
// the keyboard state.

#include "platform/windowing/Input.h"
#include "platform/windowing/DesktopCursors.h"
#include "platform/windowing/ScreenScale.h"

#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/ThreadQueue.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/WindowWidgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QStyleHints>
#include <QWheelEvent>

#include <array>
#include <atomic>
#include <map>
#include <mutex>

namespace {

// Key state as the toolkit last reported it: bit 0x80 down, bit 0x01 toggled.
std::array<std::atomic<BYTE>, 256> g_keys{};

// The keys an input message's stamp records, each with its bit.
struct StampedKey {
    // The virtual key indexes g_keys directly, so it must stay below 256.
    UINT vk;
    DWORD bit;
};
// Set in every stamp, even when none of the keys is down, so that a stamp with no keys differs
// from a message that carries no stamp.
constexpr DWORD kStamped = 1u << 24;
constexpr StampedKey kStampedKeys[] = {{VK_SHIFT, 1u << 25},   {VK_CONTROL, 1u << 26}, {VK_MENU, 1u << 27},
                                       {VK_LBUTTON, 1u << 28}, {VK_RBUTTON, 1u << 29}, {VK_MBUTTON, 1u << 30}};
// The stamp takes the top byte of MSG::lPrivate. The low 24 bits stay free for the typed character
// that OnKey stores there, at most 0xFFFF, so the two share the field without touching each other.
constexpr DWORD kStampBits = 0xFF000000u;

// The state of the stamped keys as of the last input message this thread
// took from its queue; 0 until it took one.
thread_local DWORD t_messageKeys = 0;

bool IsInputMessage(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// The handle may outlive its window, so readers go through IsWindow first (GetFocus does it for
// callers). It is changed before the focus messages are sent, and a handler that asks GetFocus
// already gets the new window.
thread_local HWND t_focus = nullptr;
thread_local HWND t_capture = nullptr;
// A QPointer, because the widget may be deleted between the mouse event that set it and a later
// SetCursor. It then reads as null and ApplyCursor does nothing.
thread_local QPointer<QWidget> t_cursorTarget;
thread_local HCURSOR t_cursor = nullptr;
thread_local int t_cursorCount = 0;

// Dynamic property on a widget that holds the numeric value of the cursor handle last applied to
// it. ApplyCursor compares against it.
const char* const kCursorProperty = "vsCursor";

struct KeyPair {
    int qt;
    UINT vk;
};
// Searched in order after letters, digits and function keys. The toolkit names a key by the symbol
// it typed while a virtual key names the physical key, so two symbols of one key share a code:
// both Key_Equal and Key_Plus give VK_OEM_PLUS. Key_Backtab is what the toolkit reports for
// Shift+Tab, hence VK_TAB.
const KeyPair kKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},         {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},           {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},         {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},         {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},           {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Clear, VK_CLEAR},           {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},               {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},                 {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},             {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},         {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},       {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},            {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_CapsLock, VK_CAPITAL},      {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},     {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Help, VK_HELP},             {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Plus, VK_OEM_PLUS},         {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Minus, VK_OEM_MINUS},       {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Comma, VK_OEM_COMMA},       {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Period, VK_OEM_PERIOD},     {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},           {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},       {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},     {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},       {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},      {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Semicolon, VK_OEM_1},       {Qt::Key_Colon, VK_OEM_1},
    // Shifted digits of the common keyboard give their key's code.
    {Qt::Key_Exclam, '1'},               {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},           {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},              {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},            {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},            {Qt::Key_ParenRight, '0'},
};
// Consulted before kKeys when the event has the keypad modifier. Without that order the keypad's
// asterisk would match the shifted digit and come out as '8' instead of VK_MULTIPLY.
const KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Slash, VK_DIVIDE}, {Qt::Key_Enter, VK_RETURN},
};

// Gives the button's down message, or 0 for a button without one here. OnMouse relies on the
// numbering of the window messages: down + 1 is up and down + 2 is the double click, as in 0x201,
// 0x202 and 0x203 for the left button.
UINT ButtonMessage(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return WM_LBUTTONDOWN;
    case Qt::RightButton:
        return WM_RBUTTONDOWN;
    case Qt::MiddleButton:
        return WM_MBUTTONDOWN;
    default:
        return 0;
    }
}

// Passes one message of a native widget's input through the window procedure;
// true when DefWindowProc asked for the toolkit's own handling.
bool PassNative(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w)
        return false;
    // Counts nested calls, because the procedure may itself cause more input for the same window.
    // The request flag is saved and cleared for the same reason: each level reads its own answer,
    // and the outer one gets its value back afterwards.
    ++w->nativeInput;
    const bool saved = w->nativeRequested;
    w->nativeRequested = false;
    VsCallWindowProc(*w, message, wParam, lParam);
    // The procedure may have destroyed the window, which leaves the old pointer dangling. With the
    // window gone there is no request to report and no counter to restore.
    w = VsFindWindow(hwnd);
    if (!w)
        return false;
    const bool requested = w->nativeRequested;
    w->nativeRequested = saved;
    --w->nativeInput;
    return requested;
}

// What an HCURSOR of this toolkit points at. The handle is the address of this struct, so the code
// here does not delete one once it is handed out.
struct VsCursorData {
    QCursor cursor;
};

// Makes a standard cursor on first request and returns the same handle for that id from then on,
// so handles can be compared. An id that is not in the table gives null, and LoadCursor then tries
// the program's own cursors.
HCURSOR StandardCursor(UINT id)
{
    static const std::pair<UINT, Qt::CursorShape> shapes[] = {
        {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
        {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
        {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},
        {32646, Qt::SizeAllCursor},   {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
        {32650, Qt::BusyCursor},      {32651, Qt::WhatsThisCursor},
    };
    // Kept for the life of the process: handles stay valid until the end.
    static auto* cursors = new std::map<UINT, VsCursorData*>;
    // The map is shared by all threads, and both the search and the insertion have to happen under
    // one lock, or two threads could create two handles for one id.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cursors->find(id);
    if (it != cursors->end())
        return reinterpret_cast<HCURSOR>(it->second);
    for (const auto& s : shapes) {
        if (s.first == id) {
            auto* data = new VsCursorData{QCursor(s.second)};
            (*cursors)[id] = data;
            return reinterpret_cast<HCURSOR>(data);
        }
    }
    return nullptr;
}

// Does not lock: the caller holds g_programCursorMutex for as long as it uses the map or an
// iterator into it.
std::map<UINT, VsCursorData*>& ProgramCursors()
{
    static auto* cursors = new std::map<UINT, VsCursorData*>;
    return *cursors;
}
std::mutex g_programCursorMutex;

void ApplyCursor(QWidget* widget, HCURSOR cursor)
{
    if (!widget)
        return;
    const auto key = static_cast<qulonglong>(reinterpret_cast<uintptr_t>(cursor));
    // Skips the toolkit call when the widget already shows this cursor, as SetCursor may run on
    // each mouse move. A null cursor is excluded because a widget without the property also reads
    // as 0, and its first null cursor would otherwise be ignored.
    if (widget->property(kCursorProperty).toULongLong() == key && key != 0)
        return;
    widget->setProperty(kCursorProperty, QVariant::fromValue(key));
    if (cursor)
        widget->setCursor(reinterpret_cast<VsCursorData*>(cursor)->cursor);
    else
        widget->setCursor(Qt::BlankCursor);
}

// The window under a control that lets the mouse through gets its message.
void ForwardToParent(HWND hwnd, QMouseEvent* event)
{
    // A window that is not a child, or whose parent is gone or has no client widget, has nowhere
    // to pass the event, which is then dropped.
    VsWindow* w = VsFindWindow(hwnd);
    VsWindow* parent = w && (w->style & WS_CHILD) ? VsFindWindow(w->parent) : nullptr;
    if (!parent || !parent->client)
        return;
    const QPointF global = event->globalPosition();
    const QPointF local = parent->client->mapFromGlobal(global);
    // A fresh event is needed because the position inside the original is relative to the control.
    // Sending it straight to the parent's client widget also works where mouse propagation is
    // switched off, and the parent's event filter sees it like any other.
    QMouseEvent forwarded(event->type(), local, local, global, event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(parent->client, &forwarded);
}

// Whether the key is the menus' own: while a menu is open or the menu bar
// has the keyboard (Alt, F10), the toolkit moves between the menus and runs
// an entry by its letter. An open menu hands the menu bar the keys it does not
// use (Left and Right go to the next menu) and the bar hands its window what
// it does not use; none of them becomes a window message, so no accelerator
// runs while the menus have the keyboard.
bool MenusHaveTheKeys(const QWidget* receiver)
{
    return qobject_cast<const QMenuBar*>(receiver) || qobject_cast<QMenuBar*>(QApplication::focusWidget()) ||
           qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The toolkit may move its keyboard focus to a widget of its own that no
// window stands for (a document frame its area activated) while the focus
// window stays: the window's widget takes it back, with no messages, as the
// focus window did not change. A pop-up that has the keyboard keeps it.
void RegainToolkitFocus(VsWindow& w)
{
    QWidget* widget = w.cls->FocusWidget(w);
    if (!widget || QApplication::activePopupWidget())
        return;
    QWidget* focus = QApplication::focusWidget();
    // Focus on a widget nested in the window's own focus widget counts as being in place, and
    // taking it away would disturb that inner widget.
    if (focus && (focus == widget || widget->isAncestorOf(focus)))
        return;
    widget->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// Bridge ----------------------------------------------------------------------

VsWindowBridge::VsWindowBridge(HWND hwnd, QObject* parent) : QObject(parent), m_hwnd(hwnd)
{
    // One timeout per restart, to match hover tracking that reports once per request.
    m_hover.setSingleShot(true);
    QObject::connect(&m_hover, &QTimer::timeout, this, [this] { OnHoverTimeout(); });
}

void VsWindowBridge::Watch(QWidget* widget)
{
    // An event filter sees the event before the widget does. Returning true from eventFilter
    // therefore keeps the toolkit's own handling from running.
    widget->installEventFilter(this);
}

void VsWindowBridge::Own(QWidget* widget)
{
    Watch(widget);
    // A mouse message goes to one window only, never on to its parent.
    widget->setAttribute(Qt::WA_NoMousePropagation);
}

bool VsWindowBridge::eventFilter(QObject* watched, QEvent* event)
{
    // The bridge may be called for objects that are not widgets, and the cast to QWidget further
    // down is valid only after this check.
    if (!m_hwnd || !watched->isWidgetType())
        return false;
    VsWindow* w = VsFindWindow(m_hwnd);
    // A window being torn down gets no more messages from here, as its procedure would run on a
    // half-destroyed window.
    if (!w || w->destroying)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return OnMouse(*w, widget, static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
        return OnWheel(*w, widget, static_cast<QWheelEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return OnKey(*w, widget, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The widget still needs its focus event for its own state, so it is reported but not
        // consumed.
        OnFocus(*w, event->type() == QEvent::FocusIn);
        return false;
    case QEvent::Leave:
        // Leave tracking works once per TrackMouseEvent call. The hover request goes with it and
        // the timer is stopped, since no hover should be reported after the pointer has left.
        if (widget == w->client && (w->trackFlags & TME_LEAVE)) {
            w->trackFlags &= ~(TME_LEAVE | TME_HOVER);
            m_hover.stop();
            PostMessage(m_hwnd, WM_MOUSELEAVE, 0, 0);
        }
        return false;
    case QEvent::Resize:
        // Size is taken from the client widget and position from the outer one, so a widget in
        // between does not cause reports of its own.
        if (widget == w->client)
            VsReportGeometry(*w);
        return false;
    case QEvent::Move:
        if (widget == w->outer)
            VsReportGeometry(*w);
        return false;
    case QEvent::Close:
        // The toolkit's close is refused and turned into a posted WM_CLOSE, which leaves the
        // decision to the window procedure. Accepting the event would hide the window before the
        // program could ask or object.
        if (widget == w->outer && widget->isWindow()) {
            PostMessage(m_hwnd, WM_CLOSE, 0, 0);
            event->ignore();
            return true;
        }
        return false;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (widget == w->outer && widget->isWindow())
            VsSendMessage(m_hwnd, WM_ACTIVATE, event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0);
        return false;
    case QEvent::Paint:
        if (!w->cls->IsNative() || widget != w->outer)
            return false;
        // A control that paints itself gets its own output shown, and returning true suppresses
        // the toolkit's painting. For the others the colours are asked for first, because the
        // toolkit paints as soon as false is returned.
        if (VsPaintsItself(*w)) {
            VsShowNativePaint(*w, widget, static_cast<QPaintEvent*>(event)->region());
            return true;
        }
        VsAskControlColors(*w, widget);
        return false;
    case QEvent::ContextMenu: {
        // For a window that is not a native control the toolkit's event is swallowed and no
        // message is made from it here.
        if (!w->cls->IsNative())
            return true;
        auto* e = static_cast<QContextMenuEvent*>(event);
        // A menu asked for with the keyboard has no pointer position; by the desktop's convention
        // WM_CONTEXTMENU carries (-1, -1) then, and the handler picks the place.
        const QPoint g = e->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : e->globalPos();
        MSG m{m_hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hwnd), MAKELPARAM(g.x(), g.y()), VsMessageTime(),
              {g.x(), g.y()}, 0};
        return VsDeliverNativeInput(*w, m);
    }
    default:
        return false;
    }
}

bool VsWindowBridge::OnMouse(VsWindow& w, QWidget* widget, QMouseEvent* event)
{
    // Has to come before the stamp is taken further down, so that the stamp contains the buttons
    // and modifiers of this very event.
    VsNoteModifiers(event->modifiers(), event->buttons());
    UINT message = WM_MOUSEMOVE;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        message = ButtonMessage(event->button());
        break;
    case QEvent::MouseButtonDblClick:
        message = ButtonMessage(event->button());
        // Without CS_DBLCLKS the second press stays an ordinary down message, so such a window
        // sees down, up, down, up for a double click.
        if (message && (w.cls->m_classStyle & CS_DBLCLKS))
            message += 2;
        break;
    case QEvent::MouseButtonRelease:
        message = ButtonMessage(event->button());
        if (message)
            message += 1;
        break;
    default:
        break;
    }
    // A button with no message: a native widget may still handle it itself, while other windows
    // have it swallowed.
    if (!message)
        return !w.cls->IsNative();
    const QPoint global = event->globalPosition().toPoint();
    HWND target = m_hwnd;
    // While a window holds the capture it receives the mouse input of the thread's other windows
    // too. The position is then measured from its own client area, so coordinates can be negative
    // or beyond its size.
    const HWND capture = VsCaptureWindow();
    if (capture && capture != m_hwnd && VsFindWindow(capture))
        target = capture;
    VsWindow* tw = VsFindWindow(target);
    const QPoint local = tw->client->mapFromGlobal(global);
    if (!capture && widget != tw->client && !tw->cls->IsNative() && !tw->client->rect().contains(local))
        return true;  // the window's own frame
    // The position is packed into two 16-bit halves, and the receiver must read them as signed: an
    // x of -5 travels as 0xFFFB.
    MSG m{target, message, VsMouseKeyFlags(event->modifiers(), event->buttons()), MAKELPARAM(local.x(), local.y()),
          VsMessageTime(), {global.x(), global.y()}, 0};
    if (tw->cls->IsNative() && !capture) {
        // A control the mouse passes through (a plain static) leaves the event to its parent.
        if (VsSendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(global.x(), global.y())) == HTTRANSPARENT) {
            ForwardToParent(target, event);
            return true;
        }
        // The hit test ran program code that may have destroyed the window, so it is looked up
        // again before use. The same is done after each message sent below.
        tw = VsFindWindow(target);
        if (!tw)
            return true;
    }
    const bool pointerMessage = message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
                                message == WM_MBUTTONDOWN;
    // The cursor question goes out before the mouse message itself and not at all during capture.
    // The target widget is stored first, because the handler usually answers by calling SetCursor,
    // which applies the cursor to that widget.
    if (pointerMessage && !capture) {
        VsSetCursorTarget(widget);
        VsSendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, message));
        tw = VsFindWindow(target);
        if (!tw)
            return true;
    }
    // Each move starts the waiting time again, so a hover is reported only after the pointer has
    // rested.
    if (message == WM_MOUSEMOVE && (tw->trackFlags & TME_HOVER))
        VsRestartHover(*tw, local);
    const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    if (press && !capture && !tw->cls->IsNative() && t_focus != target) {
        // A click tells the window first, as the desktop's windows are told:
        // a document's view takes the keyboard then.
        const LRESULT answer = VsSendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(GetAncestor(target, GA_ROOT)),
                                             MAKELPARAM(HTCLIENT, message));
        tw = VsFindWindow(target);
        // The two answers that end in ANDEAT ask for the click to be discarded, so no button
        // message follows.
        if (!tw || answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
            return true;
    } else if (press && !capture && !tw->cls->IsNative()) {
        // The focus window clicked takes back the keys the toolkit gave elsewhere.
        RegainToolkitFocus(*tw);
    }
    // A native widget needs the verdict at once, because the return value decides whether the
    // toolkit handles the event. The other windows get the message through their thread's queue.
    if (tw->cls->IsNative())
        return VsDeliverNativeInput(*tw, m);
    // The message may be handled much later. If Shift is down now and released before the queue
    // reaches this message, GetKeyState still reports Shift as down while it is handled.
    m.lPrivate |= VsInputStateStamp();
    tw->queue->Post(m);
    return true;
}

bool VsWindowBridge::OnWheel(VsWindow& w, QWidget*, QWheelEvent* event)
{
    VsNoteModifiers(event->modifiers(), event->buttons());
    const QPoint global = event->globalPosition().toPoint();
    const QPoint delta = event->angleDelta();
    const WORD keys = static_cast<WORD>(VsMouseKeyFlags(event->modifiers(), event->buttons()));
    // Wheel messages carry screen coordinates, unlike the other mouse messages, which carry client
    // ones.
    const LPARAM where = MAKELPARAM(global.x(), global.y());
    // For a native widget this starts as false and becomes true if either the vertical or the
    // horizontal message was handled.
    bool eaten = !w.cls->IsNative();
    auto send = [&](UINT message, int amount) {
        MSG m{m_hwnd, message, MAKEWPARAM(keys, static_cast<short>(amount)), where, VsMessageTime(), {global.x(), global.y()}, 0};
        if (w.cls->IsNative()) {
            eaten = VsDeliverNativeInput(w, m) || eaten;
        } else {
            m.lPrivate |= VsInputStateStamp();
            w.queue->Post(m);
        }
    };
    // The toolkit counts 120 per wheel notch, the same as WHEEL_DELTA, so the amount passes
    // unscaled.
    if (delta.y() != 0)
        send(WM_MOUSEWHEEL, delta.y());
    // The vertical message may have destroyed the window, and w would then refer to freed memory.
    // The sign is turned because WM_MOUSEHWHEEL counts movement to the right as positive.
    if (delta.x() != 0 && VsFindWindow(m_hwnd))
        send(WM_MOUSEHWHEEL, -delta.x());
    return eaten;
}

bool VsWindowBridge::OnKey(VsWindow& w, QWidget* widget, QKeyEvent* event)
{
    const UINT vk = VsVirtualKeyOf(event);
    const bool down = event->type() == QEvent::KeyPress;
    // The key state is recorded before the menu check, so it stays correct even for keys that do
    // not become messages.
    if (vk)
        VsNoteKey(vk, down);
    VsNoteModifiers(event->modifiers(), QGuiApplication::mouseButtons());
    if (MenusHaveTheKeys(widget))
        return false;
    // A key without a virtual code makes no message. Native widgets still get it from the toolkit,
    // for example to insert a character.
    if (!vk)
        return !w.cls->IsNative();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Alt together with Control does not count as a system key, since that pair is how AltGr
    // appears on many layouts and it types ordinary characters. F10 is a system key even without
    // Alt.
    const bool alt = (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
    const bool system = alt || vk == VK_F10;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // The usual key message layout: repeat count 1 in the low word, scan code in bits 16 to 23,
    // Alt in bit 29, previously down in bit 30, being released in bit 31. With scan code 0x1E a
    // first press gives 0x001E0001, with Alt 0x201E0001, and a plain release 0xC01E0001.
    LPARAM lParam = 1 | (static_cast<LPARAM>(event->nativeScanCode() & 0xFF) << 16);
    if (alt)
        lParam |= 1 << 29;
    if (down && event->isAutoRepeat())
        lParam |= 1 << 30;
    if (!down)
        lParam |= static_cast<LPARAM>(3u << 30);
    // The first UTF-16 unit of the text travels with the key down message in lPrivate, from which
    // the character message is made later. It stays 0 for releases and for keys that type nothing.
    DWORD typed = 0;
    if (down && !event->text().isEmpty())
        typed = event->text().at(0).unicode();
    const QPoint cursor = QCursor::pos();
    MSG m{m_hwnd, message, vk, lParam, VsMessageTime(), {cursor.x(), cursor.y()}, typed};
    if (w.cls->IsNative())
        return VsDeliverNativeInput(w, m);
    m.lPrivate |= VsInputStateStamp();
    w.queue->Post(m);
    return true;
}

void VsWindowBridge::OnFocus(VsWindow&, bool in)
{
    const HWND self = m_hwnd;
    if (in) {
        // MoveFocus stores the window in t_focus before it moves the toolkit's focus, so the event
        // this causes ends here and WM_SETFOCUS is not sent twice.
        if (t_focus == self)
            return;
        const HWND old = IsWindow(t_focus) ? t_focus : nullptr;
        t_focus = self;
        VsSendMessage(self, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        return;
    }
    QWidget* now = QApplication::focusWidget();
    const HWND next = VsWindowOfWidget(now);
    // Focus inside the same window, or into a pop-up of it (a combo box's list).
    if (next == self || (now && !next) || t_focus != self)
        return;
    t_focus = next;
    VsSendMessage(self, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
}

void VsWindowBridge::OnHoverTimeout()
{
    VsWindow* w = VsFindWindow(m_hwnd);
    // Cancelling hover tracking clears the flag but leaves the timer running, so a timeout without
    // the flag is ignored.
    if (!w || !(w->trackFlags & TME_HOVER))
        return;
    w->trackFlags &= ~TME_HOVER;
    PostMessage(m_hwnd, WM_MOUSEHOVER, VsMouseKeyFlags(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons()),
                MAKELPARAM(m_hoverPoint.x(), m_hoverPoint.y()));
}

void VsRestartHover(VsWindow& window, const QPoint& clientPoint)
{
    if (!window.bridge)
        return;
    window.bridge->RestartHover(window, clientPoint);
}

bool VsDeliverNativeInput(VsWindow& window, MSG msg)
{
    // Delivered as it happens: the state of this moment is the message's.
    msg.lPrivate |= VsInputStateStamp();
    // This message does not pass through a queue, so it is marked as taken right here: GetKeyState
    // answers for it during the calls below, and lPrivate is left with nothing but the typed
    // character.
    VsTakeInputStateStamp(msg, true);
    // Copied now because the calls below may destroy the window and the reference with it.
    const HWND hwnd = window.hwnd;
    if (VsPreTranslate(&msg))
        return true;
    // If the procedure did not hand the message to DefWindowProc, or the window is gone, the
    // toolkit must not act on the event.
    if (!PassNative(hwnd, msg.message, msg.wParam, msg.lParam))
        return true;
    // A key that types is passed as two messages, and the toolkit acts only if both reach
    // DefWindowProc. Typing "a" gives WM_KEYDOWN with 'A', then WM_CHAR with 0x61; an edit control
    // whose procedure swallows the WM_CHAR returns true here and the letter is not inserted.
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.lPrivate)
        return !PassNative(hwnd, msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, msg.lPrivate, msg.lParam);
    return false;
}

// Keys ---------------------------------------------------------------------------

UINT VsVirtualKeyOf(const QKeyEvent* event)
{
    const int key = event->key();
    // Keypad keys come first, as they have codes of their own: 5 on the keypad is VK_NUMPAD5
    // (0x65), in the main row '5' (0x35). A keypad key found in neither place, such as Home with
    // Num Lock off, goes on to the general tables.
    if (event->modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0);
        for (const KeyPair& k : kKeypadKeys) {
            if (k.qt == key)
                return k.vk;
        }
    }
    // For letters and digits the toolkit's key value, the ASCII code and the virtual key are the
    // same number, so no table is needed.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    for (const KeyPair& k : kKeys) {
        if (k.qt == key)
            return k.vk;
    }
    return 0;
}

void VsNoteKey(UINT virtualKey, bool down)
{
    if (virtualKey >= g_keys.size())
        return;
    BYTE state = g_keys[virtualKey];
    if (down) {
        // The toggle bit turns over on the press only, and not on auto-repeat, where the key is
        // already down. Starting from 0x00, a press gives 0x81, the release 0x01, the next press
        // 0x80 and its release 0x00.
        if (!(state & 0x80))
            state ^= 0x01;
        state |= 0x80;
    } else {
        state &= ~0x80;
    }
    g_keys[virtualKey] = state;
}

void VsNoteModifiers(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // Sets or clears the down bit from what the event reports and keeps the toggle bit. This
    // repairs the state when a key or button changed while another program had the input and no
    // event arrived here.
    auto set = [](UINT vk, bool down) {
        BYTE state = g_keys[vk];
        g_keys[vk] = down ? (state | 0x80) : (state & ~0x80);
    };
    set(VK_SHIFT, modifiers & Qt::ShiftModifier);
    set(VK_CONTROL, modifiers & Qt::ControlModifier);
    set(VK_MENU, modifiers & Qt::AltModifier);
    set(VK_LBUTTON, buttons & Qt::LeftButton);
    set(VK_RBUTTON, buttons & Qt::RightButton);
    set(VK_MBUTTON, buttons & Qt::MiddleButton);
}

UINT VsMouseKeyFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

DWORD VsInputStateStamp()
{
    // Example: Shift and the left button down give 0x01000000 | 0x02000000 | 0x10000000 =
    // 0x13000000.
    DWORD stamp = kStamped;
    for (const StampedKey& key : kStampedKeys)
        if (g_keys[key.vk] & 0x80)
            stamp |= key.bit;
    return stamp;
}

void VsTakeInputStateStamp(MSG& msg, bool removed)
{
    const DWORD stamp = msg.lPrivate & kStampBits;
    // The stamp is removed in every case, so that a reader of lPrivate sees the typed character
    // alone.
    msg.lPrivate &= ~kStampBits;
    // Looking at a message without removing it leaves the thread's key state as it was, and so
    // does a message that is not input, such as a timer: the state of the last input message stays
    // in force.
    if (removed && (stamp & kStamped) && IsInputMessage(msg.message))
        t_messageKeys = stamp;
}

namespace {

// The key whose state stands for virtualKey (the left and right modifiers
// share one), or -1 for no key.
int KeyStateSlot(int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= static_cast<int>(g_keys.size()))
        return -1;
    // VsNoteModifiers records the modifiers under the shared code only, so a question about one
    // side is answered from there.
    if (virtualKey == static_cast<int>(VK_LSHIFT) || virtualKey == static_cast<int>(VK_RSHIFT))
        return VK_SHIFT;
    if (virtualKey == static_cast<int>(VK_LCONTROL) || virtualKey == static_cast<int>(VK_RCONTROL))
        return VK_CONTROL;
    if (virtualKey == static_cast<int>(VK_LMENU) || virtualKey == static_cast<int>(VK_RMENU))
        return VK_MENU;
    return virtualKey;
}

}  // namespace

SHORT GetKeyState(int virtualKey)
{
    virtualKey = KeyStateSlot(virtualKey);
    if (virtualKey < 0)
        return 0;
    BYTE state = g_keys[virtualKey];
    // For the six stamped keys the down bit comes from the message being handled and the toggle
    // bit from the live state. Other keys, and threads that have not yet taken an input message,
    // get the live state for both.
    if (t_messageKeys & kStamped) {
        for (const StampedKey& key : kStampedKeys)
            if (key.vk == static_cast<UINT>(virtualKey))
                state = static_cast<BYTE>((state & 0x01) | ((t_messageKeys & key.bit) ? 0x80 : 0));
    }
    // Bit 15 is the sign of a SHORT, so a pressed key gives a negative value and callers may test
    // for less than zero. The low bit is the toggle state.
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    // The state now, whatever message the thread is handling.
    virtualKey = KeyStateSlot(virtualKey);
    // The toggle bit is not reported here, just whether the key is down.
    return virtualKey < 0 ? 0 : static_cast<SHORT>((g_keys[virtualKey] & 0x80) ? 0x8000 : 0);
}

BOOL MessageBeep(UINT)
{
    // The kind of beep is ignored, and before the toolkit is running the call is silent but still
    // succeeds.
    if (VsToolkitReady())
        QApplication::beep();
    return TRUE;
}

// Focus and capture ------------------------------------------------------------------

HWND GetFocus()
{
    return IsWindow(t_focus) ? t_focus : nullptr;
}

namespace {

HWND MoveFocus(HWND hwnd, Qt::FocusReason reason)
{
    VsWindow* w = VsFindWindow(hwnd);
    const HWND old = GetFocus();
    // A null handle leaves the focus where it is and returns its holder; a handle of no window
    // gives null.
    if (!w)
        return hwnd ? nullptr : old;
    if (old == hwnd) {
        RegainToolkitFocus(*w);
        return old;
    }
    // The messages go out at once, as the system sends them before SetFocus returns.
    t_focus = hwnd;
    if (QWidget* widget = w->cls->FocusWidget(*w)) {
        // Focus inside an inactive top-level window would not receive keys, so the window is
        // activated first. A hidden one is left alone.
        if (QWidget* top = widget->window(); top && !top->isActiveWindow() && top->isVisible())
            top->activateWindow();
        // Focus moved by keys is shown from then on, as the desktop's style
        // shows it only once the keyboard has been used in the window.
        if (reason != Qt::OtherFocusReason)
            if (QWidget* top = widget->window()) top->setAttribute(Qt::WA_KeyboardFocusChange);
        widget->setFocus(reason);
    }
    if (old)
        VsSendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have destroyed the new window or moved the focus on. In both
    // cases WM_SETFOCUS would tell a window something that is no longer true.
    if (IsWindow(hwnd) && t_focus == hwnd)
        VsSendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

}  // namespace

HWND SetFocus(HWND hwnd) { return MoveFocus(hwnd, Qt::OtherFocusReason); }

// The tab reason also makes MoveFocus switch on the visible focus mark, which SetFocus does not
// do.
HWND VsSetFocusByKeys(HWND hwnd) { return MoveFocus(hwnd, Qt::TabFocusReason); }

HWND GetActiveWindow()
{
    return VsToolkitReady() ? VsWindowOfWidget(QApplication::activeWindow()) : nullptr;
}

HWND SetActiveWindow(HWND hwnd)
{
    const HWND old = GetActiveWindow();
    // Activation concerns the top-level window, so a child's handle activates the window that
    // contains it.
    if (VsWindow* w = VsFindWindow(GetAncestor(hwnd, GA_ROOT))) {
        VsRaise(w->outer);
        w->outer->activateWindow();
    }
    return old;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    SetActiveWindow(hwnd);
    // Tells whether the handle names a window, not whether the desktop really brought it to the
    // front.
    return IsWindow(hwnd);
}

HWND VsCaptureWindow()
{
    return IsWindow(t_capture) ? t_capture : nullptr;
}

HWND SetCapture(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    const HWND old = VsCaptureWindow();
    // An unknown or null handle does not release the capture; ReleaseCapture does that.
    if (!w)
        return old;
    t_capture = hwnd;
    // The offscreen platform cannot grab; routing by t_capture does the work there.
    if (!VsToolkitOffscreen())
        w->client->grabMouse();
    // The previous holder is told after the change, so GetCapture in its handler already gives the
    // new window. Capturing again for the same window sends nothing.
    if (old && old != hwnd)
        VsSendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    const HWND old = VsCaptureWindow();
    // Cleared before the message goes out: a handler of WM_CAPTURECHANGED that calls
    // ReleaseCapture again finds no holder and returns, instead of sending the message without
    // end.
    t_capture = nullptr;
    if (!old)
        return TRUE;
    if (VsWindow* w = VsFindWindow(old)) {
        if (!VsToolkitOffscreen() && w->client)
            w->client->releaseMouse();
    }
    VsSendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return VsCaptureWindow();
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!track)
        return FALSE;
    // A query changes no tracking; it writes the current flags and hover time into the caller's
    // struct, zeros for an unknown window.
    if (track->dwFlags & TME_QUERY) {
        VsWindow* w = VsFindWindow(track->hwndTrack);
        track->dwFlags = w ? w->trackFlags : 0;
        track->dwHoverTime = w ? w->hoverTime : 0;
        return TRUE;
    }
    VsWindow* w = VsFindWindow(track->hwndTrack);
    if (!w)
        return FALSE;
    const DWORD kinds = track->dwFlags & (TME_LEAVE | TME_HOVER);
    // Cancels just the kinds named in the call, so leave tracking can go on after hover tracking
    // is cancelled.
    if (track->dwFlags & TME_CANCEL) {
        w->trackFlags &= ~kinds;
        return TRUE;
    }
    w->trackFlags |= kinds;
    // The default waiting time is 400 milliseconds.
    if (kinds & TME_HOVER)
        w->hoverTime = track->dwHoverTime == HOVER_DEFAULT ? 400 : track->dwHoverTime;
    const QPoint inside = w->client->mapFromGlobal(QCursor::pos());
    // With the pointer outside the client area no Leave event would follow, and the caller would
    // wait for it in vain.
    if ((kinds & TME_LEAVE) && !w->client->rect().contains(inside)) {
        // The pointer has already gone: the message comes at once.
        w->trackFlags &= ~(TME_LEAVE | TME_HOVER);
        PostMessage(w->hwnd, WM_MOUSELEAVE, 0, 0);
    } else if (kinds & TME_HOVER) {
        VsRestartHover(*w, inside);
    }
    return TRUE;
}

// Cursors and the pointer -----------------------------------------------------------

void VsSetCursorTarget(QWidget* widget)
{
    t_cursorTarget = widget;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name)
{
    // Cursors are kept by number, so a request by text name finds none.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    // Without an instance the standard cursors are tried first and the program's second. With an
    // instance the standard ones are skipped, so a program cursor may use the same number.
    if (!instance) {
        if (HCURSOR standard = StandardCursor(id))
            return standard;
    }
    std::lock_guard<std::mutex> lock(g_programCursorMutex);
    auto it = ProgramCursors().find(id);
    return it == ProgramCursors().end() ? nullptr : reinterpret_cast<HCURSOR>(it->second);
}

HCURSOR VsRegisterCursor(UINT resourceId, const BYTE* bgra, int width, int height, int hotX, int hotY)
{
    if (!bgra || width <= 0 || height <= 0 || width > 256 || height > 256)
        return nullptr;
    VsEnsureToolkit();
    // QImage only wraps the caller's bytes here; the copy below detaches the cursor from them, so
    // the caller may free its buffer afterwards. A row is width * 4 bytes without padding.
    QImage image(bgra, width, height, width * 4, QImage::Format_ARGB32);
    auto* data = new VsCursorData{QCursor(QPixmap::fromImage(image.copy()), hotX, hotY)};
    std::lock_guard<std::mutex> lock(g_programCursorMutex);
    VsCursorData*& slot = ProgramCursors()[resourceId];
    slot = data;  // an older cursor of the same id stays valid for its holders
    return reinterpret_cast<HCURSOR>(data);
}

HCURSOR VsRegisterCursor2x(UINT resourceId, const BYTE* bgra, int width, int height, const BYTE* bgra2x, int hotX,
                           int hotY)
{
    VsEnsureToolkit();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The double picture is used only on a screen of at least 1.5 pixels per unit. The limit of
    // 128 keeps the doubled picture within the 256 pixels allowed for a single one. In the other
    // cases the single-size picture is registered.
    if (!bgra2x || !screen || screen->devicePixelRatio() < 1.5 || width > 128 || height > 128)
        return VsRegisterCursor(resourceId, bgra, width, height, hotX, hotY);
    QImage image(bgra2x, width * 2, height * 2, width * 8, QImage::Format_ARGB32);
    QPixmap pixmap = QPixmap::fromImage(image.copy());
    // Tells the toolkit that two pixels make one unit. A 32 x 32 cursor thus arrives as 64 x 64
    // pixels with rows of 256 bytes and still shows 32 units wide.
    pixmap.setDevicePixelRatio(2.0);
    auto* data = new VsCursorData{QCursor(pixmap, hotX, hotY)};
    std::lock_guard<std::mutex> lock(g_programCursorMutex);
    ProgramCursors()[resourceId] = data;
    return reinterpret_cast<HCURSOR>(data);
}

HCURSOR VsRegisterClosedHandCursor(UINT resourceId)
{
    VsEnsureToolkit();
    // Uses the toolkit's own shape instead of a picture, stored under the program's id so that
    // LoadCursor finds it like the others.
    auto* data = new VsCursorData{QCursor(Qt::ClosedHandCursor)};
    std::lock_guard<std::mutex> lock(g_programCursorMutex);
    ProgramCursors()[resourceId] = data;
    return reinterpret_cast<HCURSOR>(data);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR old = t_cursor;
    t_cursor = cursor;
    QWidget* target = t_cursorTarget;
    // A window that holds the capture decides the cursor wherever the pointer is, so its client
    // widget takes the place of the widget last under the pointer.
    if (VsWindow* w = VsFindWindow(VsCaptureWindow()))
        target = w->client;
    if (t_cursorCount >= 0)
        ApplyCursor(target, cursor);
    return old;
}

HCURSOR GetCursor()
{
    return t_cursor;
}

int VsScreenPixelsPerUnit()
{
    // Without a toolkit or a screen to ask, one pixel per unit is assumed.
    if (!VsToolkitReady())
        return 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? VsPixelsPerUnit(screen->devicePixelRatio()) : 1;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    // Before the toolkit is running the position reads as (0, 0), and the call still reports
    // success.
    const QPoint p = VsToolkitReady() ? QCursor::pos() : QPoint();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    VsEnsureToolkit();
    QCursor::setPos(x, y);
    return TRUE;
}
