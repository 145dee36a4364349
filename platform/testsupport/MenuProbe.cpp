/*
 * Finds an entry in the menus now open and gives its rectangle on the screen. Both public
 * functions hand a test for the entry to one search, which walks the visible top-level menus and
 * stops at the first entry accepted. The rectangle is written when an entry is found and left
 * alone otherwise.
 */
#include "platform/testsupport/MenuProbe.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <functional>

namespace {

// The first visible menu entry the test accepts, as a screen rectangle.
bool FindEntry(const std::function<bool(const QAction&)>& wanted, RECT& screen, const QAction** found)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu || !menu->isVisible())
            continue;
        for (QAction* action : menu->actions()) {
            if (!action->isVisible() || !wanted(*action))
                continue;
            const QRect local = menu->actionGeometry(action);
            // An entry the menu has given no place cannot be pointed at, so the search goes on.
            if (local.isEmpty())
                continue;
            const QPoint topLeft = menu->mapToGlobal(local.topLeft());
            screen.left = LONG(topLeft.x());
            screen.top = LONG(topLeft.y());
            // Left plus width: the right and bottom edges lie just outside the entry, as usual for
            // a RECT.
            screen.right = LONG(topLeft.x() + local.width());
            screen.bottom = LONG(topLeft.y() + local.height());
            *found = action;
            return true;
        }
    }
    return false;
}

// A caption as it reads: without the access key's mark, "&&" as '&'.
QString PlainCaption(const QString& caption)
{
    QString plain;
    for (int i = 0; i < caption.size(); ++i) {
        // "&File" becomes "File" and "Save && Exit" becomes "Save & Exit"; a lone mark at the very
        // end is kept.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

}  // namespace

bool VsTestOpenMenuEntryRect(UINT commandId, RECT& screen, bool* checked)
{
    const QAction* found = nullptr;
    // Entries that open a sub-menu are left out, whatever number their data holds.
    if (!FindEntry([commandId](const QAction& a) { return !a.menu() && a.data().toUInt() == commandId; }, screen,
                   &found))
        return false;
    if (checked)
        *checked = found->isChecked();
    return true;
}

bool VsTestOpenSubMenuRect(const CString& caption, RECT& screen)
{
    const QString text = PlainCaption(QString::fromStdU16String(std::u16string(caption.GetString())));
    const QAction* found = nullptr;
    return FindEntry([&text](const QAction& a) { return a.menu() && PlainCaption(a.text()) == text; }, screen, &found);
}
