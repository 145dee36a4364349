/*
 * Swallows mouse, key, touch and drag events meant for blocked top-level windows, while painting
 * and other events still reach them. One event filter on the application serves all blocked
 * windows: VsBlockWindowInput keeps their list and installs the filter with the first entry and
 * removes it with the last. The filter asks VsIsWindowInputBlocked about the window of each widget
 * that is about to get input.
 */
#include "platform/windowing/BlockedInput.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Leave events are not listed, so a widget under the mouse when the block begins can still drop
// its highlight.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::Enter:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Sees every event of the program while some window is blocked.
class InputBlocker : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Objects that are not widgets are let through, which also makes the cast below valid.
        if (!IsUserInput(event->type()) || !watched->isWidgetType())
            return false;
        // window() leads from a child to its top-level window, so input to the children is stopped
        // too. A dialog is its own window() and keeps its input while its owner is blocked.
        if (!VsIsWindowInputBlocked(static_cast<QWidget*>(watched)->window()))
            return false;
        // Taken as a key of the window's own, so no shortcut of it runs either.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }
    std::vector<QPointer<QWidget>> blocked;
};

InputBlocker& Blocker()
{
    // Created on first use and not deleted, so it outlives the application object and static
    // destruction.
    static auto* blocker = new InputBlocker;
    return *blocker;
}

}  // namespace

void VsBlockWindowInput(QWidget* top, bool blocked)
{
    if (!top)
        return;
    InputBlocker& blocker = Blocker();
    auto& list = blocker.blocked;
    // Drops destroyed windows and any earlier entry for this one. A window is thus listed once at
    // most, and blocks don't nest: one unblock undoes two blocks.
    list.erase(std::remove_if(list.begin(), list.end(), [top](const QPointer<QWidget>& w) { return !w || w == top; }),
               list.end());
    if (blocked)
        list.push_back(top);
    if (!qApp)
        return;
    // With A and B blocked, unblocking A keeps the filter for B. Installing it again when the list
    // is back at one entry does no harm, as Qt does not add a filter twice.
    if (list.empty())
        qApp->removeEventFilter(&blocker);
    else if (blocked && list.size() == 1)
        qApp->installEventFilter(&blocker);
}

// Empty pointers are skipped, so a null argument does not match a window that has been destroyed.
bool VsIsWindowInputBlocked(const QWidget* top)
{
    for (const QPointer<QWidget>& w : Blocker().blocked)
        if (w && w == top)
            return true;
    return false;
}
