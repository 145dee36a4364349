/*
 * Turns window messages, virtual keys and text into toolkit events and sends them straight to the
 * widget concerned, and reads back what the toolkit shows. Mouse and wheel input first finds the
 * widget under a client point and moves the real pointer there; keys go to the focused widget
 * inside the window, or to one its class names. Events are sent synchronously, so their handlers
 * have run when a call returns. Work the handlers post to the queue needs VsTestPumpMessages
 * afterwards.
 */
#include "platform/testsupport/TestInput.h"

#include "platform/windowing/ControlCore.h"
#include "platform/windowing/MessageIds.h"
#include "platform/windowing/WinThread.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/WindowWidgets.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>

namespace {

Qt::KeyboardModifiers ModifiersOf(UINT keys)
{
    Qt::KeyboardModifiers m;
    if (keys & MK_SHIFT)
        m |= Qt::ShiftModifier;
    if (keys & MK_CONTROL)
        m |= Qt::ControlModifier;
    if (keys & VS_TEST_ALT)
        m |= Qt::AltModifier;
    return m;
}

// How a mouse message maps to a toolkit event; a move has no button of its own.
struct MouseKind {
    UINT message;
    QEvent::Type type;
    Qt::MouseButton button;
};

const MouseKind kMouse[] = {
    {WM_MOUSEMOVE, QEvent::MouseMove, Qt::NoButton},
    {WM_LBUTTONDOWN, QEvent::MouseButtonPress, Qt::LeftButton},
    {WM_LBUTTONUP, QEvent::MouseButtonRelease, Qt::LeftButton},
    {WM_LBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::LeftButton},
    {WM_RBUTTONDOWN, QEvent::MouseButtonPress, Qt::RightButton},
    {WM_RBUTTONUP, QEvent::MouseButtonRelease, Qt::RightButton},
    {WM_RBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::RightButton},
    {WM_MBUTTONDOWN, QEvent::MouseButtonPress, Qt::MiddleButton},
    {WM_MBUTTONUP, QEvent::MouseButtonRelease, Qt::MiddleButton},
};

// Moves the pointer; the move the platform reports for it arrives first, as
// a real pointer's would.
void MovePointer(const QPoint& global)
{
    // Setting the same position again would bring no move to wait for.
    if (QCursor::pos() == global)
        return;
    QCursor::setPos(global);
    QCoreApplication::processEvents();
}

// The innermost widget of the window under a client point, the point in it
// and on the screen; the pointer moves there. Null when the window is gone.
struct Aim {
    QWidget* widget = nullptr;
    QPoint local;
    QPoint global;
};

Aim AimAt(HWND hwnd, POINT clientPoint)
{
    Aim aim;
    VsWindow* w = VsFindWindow(hwnd);
    if (!w)
        return aim;
    const QPoint point(clientPoint.x, clientPoint.y);
    QWidget* widget = w->client->childAt(point);
    // Where no child lies under the point, the client widget itself takes the event.
    if (!widget)
        widget = w->client;
    aim.local = widget->mapFrom(w->client, point);
    aim.global = w->client->mapToGlobal(point);
    // Moving the pointer processes events, and their handlers may destroy the widget or the whole
    // window. The guard turns null with the widget, and the window is looked up again before the
    // widget is handed out.
    QPointer<QWidget> guard(widget);
    MovePointer(aim.global);
    aim.widget = VsFindWindow(hwnd) ? guard.data() : nullptr;
    return aim;
}

// The focused widget counts if it is the window's outer widget or lies inside it. When the focus
// is elsewhere, as with an inactive window, the window's class names the widget, so keys still
// reach the window asked for.
QWidget* KeyTarget(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == w->outer || w->outer->isAncestorOf(focus)))
        return focus;
    return w->cls->FocusWidget(*w);
}

// A virtual key with the toolkit's key code and the text it types, empty for keys that type
// nothing.
struct KeyText {
    UINT vk;
    int key;
    const char16_t* text;
};

const KeyText kKeys[] = {
    {VK_RETURN, Qt::Key_Return, u"\r"},  {VK_ESCAPE, Qt::Key_Escape, u"\x1b"}, {VK_TAB, Qt::Key_Tab, u"\t"},
    {VK_BACK, Qt::Key_Backspace, u"\b"}, {VK_SPACE, Qt::Key_Space, u" "},      {VK_DELETE, Qt::Key_Delete, u""},
    {VK_LEFT, Qt::Key_Left, u""},        {VK_RIGHT, Qt::Key_Right, u""},       {VK_UP, Qt::Key_Up, u""},
    {VK_DOWN, Qt::Key_Down, u""},        {VK_HOME, Qt::Key_Home, u""},         {VK_END, Qt::Key_End, u""},
    {VK_PRIOR, Qt::Key_PageUp, u""},     {VK_NEXT, Qt::Key_PageDown, u""},     {VK_F1, Qt::Key_F1, u""},
    {VK_INSERT, Qt::Key_Insert, u""},    {VK_F6, Qt::Key_F6, u""},
};

// Keys of the numeric keypad: the toolkit tells them apart by a modifier.
const KeyText kKeypadKeys[] = {
    {VK_ADD, Qt::Key_Plus, u"+"},
    {VK_SUBTRACT, Qt::Key_Minus, u"-"},
    {VK_MULTIPLY, Qt::Key_Asterisk, u"*"},
};

// Sends press and release directly, past the event queue; without a target the key is dropped.
void SendKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

}  // namespace

void VsTestMouse(HWND hwnd, UINT message, POINT clientPoint, UINT keys)
{
    const MouseKind* kind = nullptr;
    for (const MouseKind& k : kMouse) {
        if (k.message == message)
            kind = &k;
    }
    // An unknown message gives an empty Aim, so the function returns before kind is used.
    const Aim aim = kind ? AimAt(hwnd, clientPoint) : Aim();
    QWidget* widget = aim.widget;
    if (!widget)
        return;
    const QPoint local = aim.local;
    const QPoint global = aim.global;
    // The toolkit's button state is the one after the event: a press includes its own button, a
    // release does not. Buttons held besides come from keys, so a drag is WM_MOUSEMOVE with
    // MK_LBUTTON.
    Qt::MouseButtons buttons = kind->type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(kind->button);
    if (keys & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (keys & MK_RBUTTON)
        buttons |= Qt::RightButton;
    // The widget the pointer left hears of it, as from a real pointer.
    static QPointer<QWidget> under;
    // Remembered across calls and windows; it turns null when the widget is destroyed, so no leave
    // goes to a dead one.
    if (under && under != widget) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(under, &leave);
    }
    under = widget;
    QMouseEvent event(kind->type, QPointF(local), QPointF(local), QPointF(global), kind->button, buttons, ModifiersOf(keys));
    QCoreApplication::sendEvent(widget, &event);
}

void VsTestClick(HWND hwnd, POINT clientPoint, UINT keys)
{
    // Press and release each look the window up anew, so if the press closes it, the release is
    // dropped.
    VsTestMouse(hwnd, WM_LBUTTONDOWN, clientPoint, keys);
    VsTestMouse(hwnd, WM_LBUTTONUP, clientPoint, keys);
}

void VsTestWheel(HWND hwnd, POINT clientPoint, int delta, UINT keys)
{
    const Aim aim = AimAt(hwnd, clientPoint);
    if (!aim.widget)
        return;
    // The delta is a vertical angle, 120 for one notch in Windows and the toolkit alike; the pixel
    // delta stays empty, as with a plain wheel.
    QWheelEvent event(QPointF(aim.local), QPointF(aim.global), QPoint(), QPoint(0, delta), Qt::NoButton, ModifiersOf(keys),
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(aim.widget, &event);
}

void VsTestKey(HWND hwnd, UINT virtualKey, bool shift, bool control)
{
    Qt::KeyboardModifiers modifiers;
    if (shift)
        modifiers |= Qt::ShiftModifier;
    if (control)
        modifiers |= Qt::ControlModifier;
    int key = 0;
    QString text;
    // For letters and digits the virtual key, the character code and the toolkit's key code are
    // the same number.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        key = static_cast<int>(virtualKey);
        const QChar c(static_cast<char16_t>(virtualKey));
        // Ctrl makes a control character: 'C' is 0x43, and its low five bits give 0x03. Otherwise
        // Shift chooses the capital; digits keep their digit under Shift.
        text = control ? QString(QChar(static_cast<char16_t>(virtualKey & 0x1F))) : (shift ? QString(c) : QString(c.toLower()));
    }
    for (const KeyText& k : kKeys) {
        if (k.vk == virtualKey) {
            key = k.key;
            text = QString::fromUtf16(k.text);
        }
    }
    for (const KeyText& k : kKeypadKeys) {
        if (k.vk == virtualKey) {
            key = k.key;
            text = QString::fromUtf16(k.text);
            modifiers |= Qt::KeypadModifier;
        }
    }
    // The toolkit reports Shift+Tab as a key of its own, and widgets look for that one to move the
    // focus back.
    if (virtualKey == VK_TAB && shift)
        key = Qt::Key_Backtab;
    SendKey(KeyTarget(hwnd), key, text, modifiers);
}

void VsTestType(HWND hwnd, LPCTSTR text)
{
    for (const char16_t* p = text; p && *p; ++p) {
        const QChar c(*p);
        // Key codes of letters are the capitals': 'a' goes out as key 0x41 with the text "a". No
        // Shift is reported for capitals; the text carries the case.
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        // The target is looked up for each character, so if a key moves the focus, the rest
        // follows it.
        SendKey(KeyTarget(hwnd), key, QString(c), Qt::NoModifier);
    }
}

void VsTestPumpMessages(DWORD milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The body runs at least once, so 0 milliseconds still empties the queue. The time is checked
    // only when the queue is empty, so a long handler or a steady flow of messages can overrun it.
    do {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit message was taken off the queue here; posting it again lets the
                // program's own loop see it.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        // Waits between rounds instead of spinning, but only when a time was asked for.
        if (milliseconds)
            VsWaitForMessage(5);
    } while (std::chrono::steady_clock::now() < end);
}

bool VsTestGrabClient(HWND hwnd, std::vector<DWORD>& pixels, int& width, int& height)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || !w->client)
        return false;
    const QPixmap shown = w->client->grab();
    const QImage image = shown.toImage().convertToFormat(QImage::Format_RGB32);
    // The grab has the screen's pixels; a unit reads as the pixel at its top
    // left corner, where a one-unit line drawn at that unit lands.
    const qreal ratio = shown.devicePixelRatio() > 0 ? shown.devicePixelRatio() : 1.0;
    // At a ratio of 2 a client 100 units wide grabs as 200 pixels, and unit 30 reads pixel 60. The
    // smaller of the two sizes keeps a fractional ratio from reading past the image's edge.
    width = std::min(w->client->width(), int(image.width() / ratio));
    height = std::min(w->client->height(), int(image.height() / ratio));
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(int(y * ratio)));
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                row[int(x * ratio)] & 0xFFFFFFu;
    }
    return true;
}

bool VsTestShownWidgetRect(HWND hwnd, const char* objectName, RECT& screenRect)
{
    VsWindow* w = VsFindWindow(hwnd);
    QWidget* top = w ? w->outer : nullptr;
    if (!top)
        return false;
    // The search goes down through all levels; several widgets may share the name, and the first
    // visible one is taken.
    for (QWidget* widget : top->findChildren<QWidget*>(QString::fromLatin1(objectName))) {
        if (!widget->isVisible())
            continue;
        const QPoint at = widget->mapToGlobal(QPoint(0, 0));
        screenRect = RECT{at.x(), at.y(), at.x() + widget->width(), at.y() + widget->height()};
        return true;
    }
    return false;
}

CString VsTestShownMessageBoxText()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (box && box->isVisible()) return VsC(box->text());
    }
    return CString();
}
