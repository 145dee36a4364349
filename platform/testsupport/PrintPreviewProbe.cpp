/*
 * Looks through the visible print preview dialogs for one that has laid out pages and gives the
 * screen rectangle of the area showing them.
 */
#include "platform/testsupport/PrintPreviewProbe.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

bool VsTestPrintPreviewPageArea(RECT& screen)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(widget);
        if (!dialog || !dialog->isVisible())
            continue;
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        auto* view = preview ? preview->findChild<QGraphicsView*>() : nullptr;
        // A dialog can be visible before its pages are laid out; a caller polling for the preview
        // gets false until then.
        if (!view || !view->scene() || view->scene()->items().isEmpty() || preview->pageCount() < 1)
            continue;
        // The viewport leaves out the view's frame and scroll bars.
        const QWidget* area = view->viewport();
        const QPoint topLeft = area->mapToGlobal(QPoint(0, 0));
        screen.left = LONG(topLeft.x());
        screen.top = LONG(topLeft.y());
        screen.right = LONG(topLeft.x() + area->width());
        screen.bottom = LONG(topLeft.y() + area->height());
        return true;
    }
    return false;
}
