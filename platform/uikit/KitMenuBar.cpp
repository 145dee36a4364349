#include "platform/uikit/KitMenuBar.h"

#include <QChildEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QTimer>

namespace {

class KitMenuBar : public QMenuBar {
public:
    explicit KitMenuBar(QWidget* parent) : QMenuBar(parent) {}

protected:
    // With the keyboard on the bar and no menu open, some styles draw the
    // current title like any other: it is drawn as an open menu's title.
    void paintEvent(QPaintEvent* event) override
    {
        QMenuBar::paintEvent(event);
        QAction* current = activeAction();
        if (!current || !hasFocus() || (current->menu() && current->menu()->isVisible()))
            return;
        QStyleOptionMenuItem option;
        initStyleOption(&option, current);
        option.rect = actionGeometry(current);
        option.state |= QStyle::State_Selected | QStyle::State_Sunken;
        QPainter painter(this);
        style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
    }

    // The bar's menus are its children (their own sub-menus are theirs).
    void childEvent(QChildEvent* event) override
    {
        QMenuBar::childEvent(event);
        if (event->added() && event->child()->isWidgetType())
            event->child()->installEventFilter(this);
    }

    // Esc in a menu of the bar leaves the title highlighted with the keys on
    // the bar; once the menu is gone the bar lets them go as a second Esc would.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            qobject_cast<QMenu*>(watched)) {
            QPointer<KitMenuBar> bar(this);
            QTimer::singleShot(0, this, [bar] {
                if (!bar || QApplication::activePopupWidget() || !bar->hasFocus())
                    return;
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                bar->keyPressEvent(&escape);
            });
        }
        return QMenuBar::eventFilter(watched, event);
    }
};

}  // namespace

QMenuBar* KitNewMenuBar(QWidget* parent)
{
    return new KitMenuBar(parent);
}
