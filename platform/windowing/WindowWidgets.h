#pragma once
// Private to the windowing layer: the widgets behind generic windows and the
// bridge that turns the toolkit's events into window messages.

#include "platform/windowing/WindowCore.h"

#include <QObject>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

struct VsScrollState;
class QMouseEvent;
class QKeyEvent;
class QWheelEvent;

// The client area of a generic window: shows the window's back image.
class VsClientWidget : public QWidget {
public:
    VsClientWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HWND m_hwnd;
};

// The window rectangle of a window with a frame of its own (a border, an
// edge, scroll bars): holds the client widget and the scroll bars.
class VsFrameWidget : public QWidget {
public:
    VsFrameWidget(HWND hwnd, DWORD style, DWORD exStyle, QWidget* parent, Qt::WindowFlags flags);

    QWidget* m_client = nullptr;
    QScrollBar* m_bars[2] = {nullptr, nullptr};  // SB_HORZ, SB_VERT
    int m_frame = 0;

    // Places the client and the scroll bars; the client size changes with it.
    void Layout();
    void ShowBar(int bar, bool show);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    HWND m_hwnd;
    DWORD m_style;
    DWORD m_exStyle;
};

// Window flags of a top-level window with these styles.
Qt::WindowFlags VsTopLevelFlags(DWORD style, DWORD exStyle, bool owned = false);
// Width of the non-client border a style gives a window that draws its own frame.
int VsFrameWidth(DWORD style, DWORD exStyle);

// Turns the toolkit's events on a window's widgets into window messages.
class VsWindowBridge : public QObject {
public:
    explicit VsWindowBridge(HWND hwnd, QObject* parent);
    void Watch(QWidget* widget);
    // Watches a widget that is the window's own (its window or client rectangle).
    void Own(QWidget* widget);
    void Detach() { m_hwnd = nullptr; }
    void RestartHover(const VsWindow& window, const QPoint& clientPoint)
    {
        m_hoverPoint = clientPoint;
        m_hover.start(static_cast<int>(window.hoverTime ? window.hoverTime : 400));
    }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnMouse(VsWindow& window, QWidget* widget, QMouseEvent* event);
    bool OnWheel(VsWindow& window, QWidget* widget, QWheelEvent* event);
    bool OnKey(VsWindow& window, QWidget* widget, QKeyEvent* event);
    void OnFocus(VsWindow& window, bool in);
    void OnHoverTimeout();

    HWND m_hwnd;
    QTimer m_hover;
    QPoint m_hoverPoint;
};

// Starts or stops the hover timer of a window that tracks hovering.
void VsRestartHover(VsWindow& window, const QPoint& clientPoint);

void VsTagWidget(QWidget* widget, HWND hwnd);
// How much wider and higher than its client area the window manager's frame
// makes the top-level window (0 without a frame of the manager's): what a
// window sized by its client area must add before it is first shown.
SIZE VsManagerFrameExtra(HWND hwnd);
// Sends WM_SIZE and WM_MOVE when the client size or the position changed since the last report.
void VsReportGeometry(VsWindow& window);
// Key state as input arrives.
void VsNoteKey(UINT virtualKey, bool down);
void VsNoteModifiers(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
UINT VsVirtualKeyOf(const QKeyEvent* event);
// MK_ flags of the moment.
UINT VsMouseKeyFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// Delivers input of a native widget through the window procedure; true when a
// handler took it, so the widget must not see it.
bool VsDeliverNativeInput(VsWindow& window, MSG msg);
// Wires the scroll bars of a frame so the user's actions reach the window as WM_HSCROLL/WM_VSCROLL.
void VsConnectWindowScrollBars(VsWindow& window, VsFrameWidget* frame);
// The window that holds the mouse capture on this thread.
HWND VsCaptureWindow();
// Raises a window in its stacking order (the offscreen platform keeps no order of windows).
void VsRaise(QWidget* widget);
// The widget whose pointer SetCursor changes.
void VsSetCursorTarget(QWidget* widget);
