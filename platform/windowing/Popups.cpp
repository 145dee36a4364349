#include "platform/windowing/Popups.h"
#include "platform/windowing/PopupState.h"

#include "platform/windowing/PopupsQt.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

RECT ToRect(const QRect& r)
{
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRect ToQRect(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QScreen* ScreenAt(const QPoint& p)
{
    if (QScreen* s = QGuiApplication::screenAt(p))
        return s;
    // Past every monitor: the nearest one.
    QScreen* best = QGuiApplication::primaryScreen();
    long bestDistance = -1;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        const long dx = std::max({g.left() - p.x(), 0, p.x() - g.right()});
        const long dy = std::max({g.top() - p.y(), 0, p.y() - g.bottom()});
        const long d = dx * dx + dy * dy;
        if (bestDistance < 0 || d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

// Closes the pop-up it watches on Escape and reports the pop-up's closing
// once. Qt itself closes a pop-up on a click outside it.
class PopupWatch : public QObject {
public:
    // A window's pop-up is hidden where Qt would close it: closing a window
    // asks it to go (WM_CLOSE), and a pop-up only goes out of sight.
    PopupWatch(QWidget* popup, std::function<void()> closed, bool hideOnly)
        : QObject(popup), m_popup(popup), m_closed(std::move(closed)), m_hideOnly(hideOnly)
    {
        popup->installEventFilter(this);
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_popup)
            return false;
        if (m_hideOnly && watched == m_popup && event->type() == QEvent::Close) {
            event->ignore();
            m_popup->hide();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            QApplication::activePopupWidget() == m_popup) {
            QWidget* target = qobject_cast<QWidget*>(watched);
            if (target && (target == m_popup || m_popup->isAncestorOf(target))) {
                m_popup->close();
                return true;
            }
        }
        // Qt closes a pop-up on a press outside it in the widget's own press
        // handling, which a window's widget passes to its window procedure
        // instead: the press is looked at here, before either.
        if (event->type() == QEvent::MouseButtonPress && QApplication::activePopupWidget() == m_popup) {
            // It reaches the pop-up's toolkit window first, and not always the widget.
            QWidget* target = qobject_cast<QWidget*>(watched);
            const bool toPopup = (target && (target == m_popup || m_popup->isAncestorOf(target))) ||
                                 (watched->isWindowType() && watched == static_cast<QObject*>(m_popup->windowHandle()));
            const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
            if (toPopup && !m_popup->frameGeometry().contains(global.toPoint())) {
                m_popup->close();
                return true;
            }
        }
        if (watched == m_popup && event->type() == QEvent::Hide)
            Finish();
        return false;
    }

private:
    void Finish()
    {
        qApp->removeEventFilter(this);
        m_popup->removeEventFilter(this);
        std::function<void()> closed = std::move(m_closed);
        deleteLater();
        if (closed)
            closed();
    }

    QPointer<QWidget> m_popup;
    std::function<void()> m_closed;
    bool m_hideOnly;
};

}  // namespace

RECT VsPlacePopup(SIZE size, const RECT& anchor, const RECT& workArea)
{
    const LONG width = std::max<LONG>(0, size.cx);
    const LONG height = std::max<LONG>(0, size.cy);
    LONG x = anchor.left;
    LONG y = anchor.bottom;
    if (x + width > workArea.right)
        x = anchor.right - width;
    if (y + height > workArea.bottom && anchor.top - height >= workArea.top)
        y = anchor.top - height;
    // Larger than the room on either side: as much of it on the work area as fits.
    x = std::max(workArea.left, std::min(x, workArea.right - width));
    y = std::max(workArea.top, std::min(y, workArea.bottom - height));
    return RECT{x, y, x + width, y + height};
}

RECT VsWorkAreaAt(POINT screenPoint)
{
    VsEnsureToolkit();
    QScreen* screen = ScreenAt(QPoint(screenPoint.x, screenPoint.y));
    return screen ? ToRect(screen->availableGeometry()) : RECT{0, 0, 1024, 768};
}

QPoint VsPopupPosition(const QSize& size, const QRect& anchor)
{
    const RECT work = VsWorkAreaAt(POINT{anchor.left(), anchor.top()});
    const RECT placed = VsPlacePopup(SIZE{size.width(), size.height()}, ToRect(anchor), work);
    return QPoint(placed.left, placed.top);
}

namespace {

void PreparePopup(QWidget* popup, const QRect& anchor, std::function<void()> closed, bool hideOnly)
{
    if (popup->windowType() != Qt::Popup)
        popup->setWindowFlags((popup->windowFlags() & ~Qt::WindowType_Mask) | Qt::Popup);
    QSize size = popup->size();
    if (!popup->testAttribute(Qt::WA_Resized))
        size = popup->sizeHint().expandedTo(popup->minimumSizeHint());
    popup->resize(size);
    popup->move(VsPopupPosition(size, anchor));
    new PopupWatch(popup, std::move(closed), hideOnly);
}

void FocusPopup(QWidget* popup)
{
    popup->activateWindow();
    if (!popup->focusWidget())
        popup->setFocus(Qt::PopupFocusReason);
}

}  // namespace

void VsShowPopup(QWidget* popup, const QRect& anchor, std::function<void()> closed)
{
    if (!popup)
        return;
    PreparePopup(popup, anchor, std::move(closed), false);
    popup->show();
    FocusPopup(popup);
}

BOOL VsShowPopupWindow(HWND hwnd, const RECT& anchor)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || !w->outer || !w->outer->isWindow() || w->outer->isVisible())
        return FALSE;
    QPointer<QWidget> outer = w->outer.data();
    // The window takes the keys while it is open.
    outer->setFocusPolicy(Qt::StrongFocus);
    PreparePopup(outer, ToQRect(anchor), [hwnd] {
        if (IsWindow(hwnd))
            ShowWindow(hwnd, SW_HIDE);
    }, true);
    ShowWindow(hwnd, SW_SHOW);
    if (!IsWindow(hwnd) || !outer)
        return FALSE;
    FocusPopup(outer);
    return TRUE;
}

BOOL VsIsPopupOpen()
{
    return qApp && QApplication::activePopupWidget() != nullptr;
}
