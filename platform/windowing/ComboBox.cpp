/*
 * Implements the system's combo box on a Qt combo box. CComboBox's methods send messages that
 * arrive in ComboBoxClass::Proc, which reads or changes the widget through the helpers; in the
 * other direction the widget's signals and pop-up overrides become CBN_ notifications to the
 * parent. ComboState, attached to the window at creation, keeps the sizes and the delegate between
 * messages. Item and selection changes made by messages run under VsProgrammatic, and the signal
 * handlers stay silent while the window is marked programmatic. A notification runs the parent's
 * code, which may destroy the window, so the window is looked up again by its handle afterwards.
 */
#include "platform/windowing/ComboBox.h"
#include "platform/windowing/ComboBoxDropped.h"

#include "platform/windowing/ControlCore.h"
#include "platform/windowing/DropListStyle.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WindowApi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

struct ComboState : VsControlState {
    // The height last requested for the window: field and open list together, not the field alone.
    int dropHeight = 0;
    // Stays -1 until CB_SETITEMHEIGHT sets it for index -1; until then the widget's size hint
    // gives the field's height.
    int fieldHeight = -1;
    // A minimum for the list's width; 0 leaves the width to the toolkit.
    int droppedWidth = 0;
    // Null unless the box is owner-drawn, so it also tells Proc whether row heights can be set.
    VsOwnerDrawDelegate* delegate = nullptr;
};

bool OwnerDrawn(DWORD style)
{
    return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// An owner-drawn box without CBS_HASSTRINGS keeps no text: the lParam that would point to the
// string is stored as the item's data instead.
bool HasStrings(DWORD style)
{
    return !OwnerDrawn(style) || (style & CBS_HASSTRINGS);
}

class ComboWidget : public QComboBox {
public:
    ComboWidget(HWND hwnd, QWidget* parent) : QComboBox(parent), m_hwnd(hwnd) { VsOpenListBelow(this); }

    void showPopup() override
    {
        // The parent may fill the list before it opens.
        if (VsWindow* w = VsFindWindow(m_hwnd))
            VsNotifyParent(*w, CBN_DROPDOWN);
        // The parent's handler has just run, so the window is looked up afresh; if it is gone, the
        // list does not open.
        VsWindow* w = VsFindWindow(m_hwnd);
        if (!w)
            return;
        auto* state = w->State<ComboState>();
        // An empty list has no row to measure; the minimum of 1 keeps the division below valid.
        const int itemHeight = std::max(1, view()->sizeHintForRow(0));
        // The height left under the field is turned into whole rows. With a drop height of 200, a
        // field of 20 and rows of 18, (200 - 20) / 18 gives 10 visible items. A drop height no
        // larger than the field leaves the row limit as it was.
        if (state->dropHeight > height())
            setMaxVisibleItems(std::max(1, (state->dropHeight - height()) / itemHeight));
        if (state->droppedWidth > 0)
            view()->setMinimumWidth(state->droppedWidth);
        // Installing the same filter again does not add a second one but moves it to the front, so
        // at each opening this box sees the events before filters installed earlier.
        view()->installEventFilter(this);
        view()->viewport()->installEventFilter(this);
        m_clicked = -1;
        // Set before the list shows, so that NoteClick can recognise the release of the opening
        // click, and measure from m_openedAt how far the pointer has gone since.
        m_opening = true;
        m_openedAt = QCursor::pos();
        QComboBox::showPopup();
        // The view's window is the pop-up that holds the list. The comparison keeps the filter off
        // the window the box itself lies in.
        if (view()->window() != window())
            view()->window()->installEventFilter(this);
    }

    // Enter and Esc in the open list are offered to the box's window first,
    // as the box's own key-down: an owner that takes them closes the list.
    // The toolkit acts on both keys while it looks for shortcuts, before the
    // key is pressed, so both events are watched, on the list and on its pop-up.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view()->viewport()) {
            if (NoteClick(event))
                return true;
        } else if (event->type() == QEvent::KeyPress) {
            // A key press ends any mouse choice, so that hidePopup does not apply a stale row over
            // the one chosen by keyboard.
            m_clicked = -1;
        } else if (watched == view()->window() && event->type() == QEvent::MouseButtonRelease && m_opening) {
            // The release of the click that opened the list, over the box
            // however long it was held: the list stays open.
            m_opening = false;
            // The toolkit may answer this release by closing the list; hidePopup ignores that one
            // call. The queued reset runs once control is back in the event loop, so a later close
            // is not swallowed.
            m_keepOpen = true;
            QMetaObject::invokeMethod(this, [this] { m_keepOpen = false; }, Qt::QueuedConnection);
        }
        const bool inList = watched == view() || watched == view()->window();
        if (inList && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            UINT vk = 0;
            if (key == Qt::Key_Escape)
                vk = VK_ESCAPE;
            else if (key == Qt::Key_Return || key == Qt::Key_Enter)
                vk = VK_RETURN;
            // The row is chosen without VsProgrammatic, so a new choice sends CBN_SELCHANGE before
            // the owner sees the key. When the shortcut event and the key press both come through
            // here, the second finds the row already current and reports nothing.
            if (vk && view()->isVisible()) {
                // Enter chooses the entry under the keyboard, as the list would.
                if (vk == VK_RETURN && view()->currentIndex().isValid())
                    setCurrentIndex(view()->currentIndex().row());
                MSG msg{};
                msg.hwnd = m_hwnd;
                msg.message = WM_KEYDOWN;
                msg.wParam = vk;
                // A taken key is accepted and filtered out, so the list does not act on it as
                // well. The owner may have destroyed the box in its handler, hence the check
                // before the list is closed.
                if (VsPreTranslate(&msg)) {
                    event->accept();
                    if (IsWindow(m_hwnd))
                        hidePopup();
                    return true;
                }
            }
        }
        return QComboBox::eventFilter(watched, event);
    }

    void hidePopup() override
    {
        // The toolkit closes the list before it takes the clicked item; the
        // parent learns of the choice first, as the system's box tells it.
        if (m_keepOpen) {
            m_keepOpen = false;
            return;
        }
        // Taken and cleared before setCurrentIndex, because that call notifies the parent, whose
        // handler may close the list and enter this method again; the click is then not applied
        // twice.
        const int clicked = m_clicked;
        m_clicked = -1;
        if (clicked >= 0 && clicked < count() && clicked != currentIndex())
            setCurrentIndex(clicked);
        // The CBN_SELCHANGE handler may have destroyed the window. Otherwise the parent hears of
        // the selection first and of CBN_CLOSEUP last, after the list has closed.
        if (!IsWindow(m_hwnd))
            return;
        QComboBox::hidePopup();
        if (VsWindow* w = VsFindWindow(m_hwnd))
            VsNotifyParent(*w, CBN_CLOSEUP);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        VsWindow* w = VsFindWindow(m_hwnd);
        // Without an owner to draw the item, the toolkit paints the whole box.
        if (!w || !OwnerDrawn(w->style)) {
            QComboBox::paintEvent(event);
            return;
        }
        // The frame and the button as usual; the parent draws the chosen item.
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // A list of fixed choices shows its item on the style's button face,
        // one piece with the arrow, as the style's own lists do; the style
        // shows the focus.
        const bool onFace = !isEditable();
        // The parent draws into an image of the field's size, which is then copied into place. It
        // starts out filled with the button colour for a fixed list, or the window colour for a
        // box with an edit field.
        QImage image =
            VsOwnerItemImage(field.size(), this, onFace ? option.palette.button().color() : VsSysColor(COLOR_WINDOW));
        UINT state = ODS_COMBOBOXEDIT;
        if (hasFocus() && !onFace) state |= ODS_SELECTED | ODS_FOCUS;
        if (!isEnabled())
            state |= ODS_DISABLED;
        // The parent is asked to draw even with nothing selected: index -1 then arrives as the
        // UINT 0xFFFFFFFF, with item data 0.
        const int index = currentIndex();
        const auto data = index >= 0 ? static_cast<ULONG_PTR>(itemData(index, kVsItemDataRole).toULongLong()) : 0;
        VsDrawOwnerItem(*w, ODT_COMBOBOX, static_cast<UINT>(index), state, data, image,
                        onFace ? &option.palette : nullptr);
        painter.drawImage(field.topLeft(), image);
    }

private:
    // The item a button release in the open list chooses, as the list itself
    // judges it: under the pointer, enabled and selectable; -1 otherwise.
    // A list that opens over the box (centred on its item, or pushed up by
    // the screen's edge) gets the release of the click that opened it, over
    // whatever item lies there: that release chooses nothing, however long
    // the button was held, unless the pointer went to an item first. TRUE
    // when the event is taken.
    bool NoteClick(QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A press inside the list starts a new click, so its release may choose an item.
            m_opening = false;
            m_clicked = -1;
            return false;
        case QEvent::MouseMove: {
            m_clicked = -1;
            const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // Both points are in screen coordinates, because the list and the box have different
            // origins. With a drag distance of 10, a move of (4, 5) counts 9 and the opening
            // release is still ignored; (6, 5) counts 11 and lets the release choose.
            if ((at - m_openedAt).manhattanLength() > QApplication::startDragDistance())
                m_opening = false;
            return false;
        }
        case QEvent::MouseButtonRelease:
            break;
        default:
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Returning true keeps the release from the list, which would otherwise take the item
        // under the pointer.
        if (m_opening) {
            m_opening = false;
            return true;
        }
        // The filter watches the viewport, so the event's position is already in the coordinates
        // indexAt expects.
        const QModelIndex index = view()->indexAt(mouse->position().toPoint());
        const Qt::ItemFlags needed = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Both flags must be present: a disabled row, or the empty space below the last one, gives
        // -1.
        m_clicked = index.isValid() && (index.flags() & needed) == needed ? index.row() : -1;
        // The choice holds only while the list handles this release: one it
        // ignores must not choose when the list is closed some other way.
        QMetaObject::invokeMethod(this, [this] { m_clicked = -1; }, Qt::QueuedConnection);
        // The list still gets the release; if it closes in response, hidePopup finds the row in
        // m_clicked before the queued reset clears it.
        return false;
    }

    HWND m_hwnd;
    // The row NoteClick found, handed to hidePopup; -1 means that closing the list chooses
    // nothing.
    int m_clicked = -1;
    // True from the opening of the list until a press in it, a long enough move or the first
    // release.
    bool m_opening = false;
    // Makes the next hidePopup return without closing; cleared by that call or by the queued
    // reset, whichever comes first.
    bool m_keepOpen = false;
    QPoint m_openedAt;
};

QComboBox* ComboOf(VsWindow& w)
{
    return qobject_cast<QComboBox*>(w.outer.data());
}

CString ItemText(QComboBox* c, int i)
{
    return VsC(c->itemText(i));
}

// Puts back what the toolkit changes by itself on insertion: the edit text is saved and restored,
// and a box without a selection stays without one. An existing selection follows its item: with
// row 2 selected, inserting at 0 leaves row 3 selected. The caller must pass an index from 0 to
// the count.
int Insert(VsWindow& w, int index, const CString& text, ULONG_PTR data)
{
    QComboBox* c = ComboOf(w);
    VsProgrammatic quiet(w);
    const int before = c->currentIndex();
    const QString edit = c->isEditable() ? c->lineEdit()->text() : QString();
    c->insertItem(index, VsQ(text));
    c->setItemData(index, QVariant::fromValue(static_cast<qulonglong>(data)), kVsItemDataRole);
    // The toolkit selects the first item of an empty box; the system's box stays without a selection.
    if (before == -1 && c->currentIndex() != -1)
        c->setCurrentIndex(-1);
    if (c->isEditable())
        c->setEditText(edit);
    return index;
}

// An index outside the list, -1 included, clears the selection and the edit text and returns
// CB_ERR. Clearing on purpose therefore gives CB_ERR too, which does not mean that it failed.
int Select(VsWindow& w, int index)
{
    QComboBox* c = ComboOf(w);
    VsProgrammatic quiet(w);
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(QString());
        return CB_ERR;
    }
    c->setCurrentIndex(index);
    return index;
}

// With an edit field the text is whatever stands there, even if it matches no item; otherwise it
// is the selected item's text, or empty without a selection.
CString Text(VsWindow& w)
{
    QComboBox* c = ComboOf(w);
    if (c->isEditable())
        return VsC(c->lineEdit()->text());
    return c->currentIndex() >= 0 ? ItemText(c, c->currentIndex()) : CString();
}

// Builds the widget for a WC_COMBOBOX window and answers its messages. The methods are const and
// are handed the VsWindow, so whatever belongs to a single box has to live in its ComboState or in
// the widget, not here.
class ComboBoxClass : public VsWindowClass {
public:
    ComboBoxClass() : VsWindowClass(CString(WC_COMBOBOX)) { m_classStyle = CS_DBLCLKS; }
    bool IsNative() const override { return true; }
    CWnd* NewObject() const override { return new CComboBox; }

    QWidget* CreateWidget(VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) const override
    {
        auto state = std::make_unique<ComboState>();
        state->dropHeight = cs.cy;
        auto* combo = new ComboWidget(w.hwnd, parent);
        // The two low bits give the kind: CBS_SIMPLE is 1, CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST
        // is 3. The last has no edit field.
        const DWORD kind = static_cast<DWORD>(cs.style) & 0x3;
        combo->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
        // By default the toolkit adds typed text to the list on Enter; here items come from
        // messages alone.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMouseTracking(true);
        // An editable Qt box completes typed text by itself, which would change what the user
        // entered.
        if (combo->isEditable())
            combo->setCompleter(nullptr);
        if (OwnerDrawn(static_cast<DWORD>(cs.style))) {
            state->delegate = new VsOwnerDrawDelegate(w.hwnd, ODT_COMBOBOX, combo);
            combo->setItemDelegate(state->delegate);
        }
        w.control = std::move(state);
        // The handlers keep the handle rather than a reference to the window: a signal that comes
        // after the window is gone then finds null and does nothing.
        const HWND hwnd = w.hwnd;
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [hwnd](int) {
            VsWindow* still = VsFindWindow(hwnd);
            if (still && !still->programmatic)
                VsNotifyParent(*still, CBN_SELCHANGE);
        });
        // Unlike currentIndexChanged, this signal also comes when the user picks the item that is
        // already selected, so CBN_SELENDOK may arrive without CBN_SELCHANGE.
        QObject::connect(combo, &QComboBox::activated, combo, [hwnd](int) {
            VsWindow* still = VsFindWindow(hwnd);
            if (still && !still->programmatic)
                VsNotifyParent(*still, CBN_SELENDOK);
        });
        if (combo->isEditable()) {
            // textEdited reports typing but not text set by the program. The window is looked up
            // for each notification, since the parent may destroy it during the first.
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [hwnd](const QString&) {
                if (VsWindow* still = VsFindWindow(hwnd))
                    VsNotifyParent(*still, CBN_EDITUPDATE);
                if (VsWindow* still = VsFindWindow(hwnd))
                    VsNotifyParent(*still, CBN_EDITCHANGE);
            });
        }
        w.outer = combo;
        return combo;
    }

    std::vector<QWidget*> InputParts(VsWindow& w) const override
    {
        QComboBox* c = ComboOf(w);
        return c && c->lineEdit() ? std::vector<QWidget*>{c->lineEdit()} : std::vector<QWidget*>{};
    }

    // Splits the two meanings of the height: a request of 200 with a field height of 22 stores 200
    // for the list and returns 22 for the window. Returns -1 when there is no state or widget to
    // take a height from.
    int FixedHeight(VsWindow& w, int requested) const override
    {
        auto* state = w.State<ComboState>();
        if (!state)
            return -1;
        state->dropHeight = requested;
        if (state->fieldHeight > 0)
            return state->fieldHeight;
        return w.outer ? w.outer->sizeHint().height() : -1;
    }

    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        QComboBox* c = ComboOf(w);
        auto* state = w.State<ComboState>();
        const int count = c->count();
        // Read as signed, so that -1, which several messages use for "none" or "the field", can be
        // told from a row.
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        auto textAt = [c](int i) { return ItemText(c, i); };
        const auto text = [lParam] { return lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString(); };
        switch (message) {
        case CB_ADDSTRING: {
            if (!HasStrings(w.style))
                return Insert(w, count, CString(), static_cast<ULONG_PTR>(lParam));
            // CBS_SORT matters here alone; CB_INSERTSTRING puts an item where it is told, even in
            // a sorted box.
            const int at = (w.style & CBS_SORT) ? VsSortedPosition(textAt, count, text()) : count;
            return Insert(w, at, text(), 0);
        }
        case CB_INSERTSTRING: {
            // A negative index appends, and so does one equal to the count. With 3 items, -1 and 3
            // both insert at 3, while 4 is refused.
            const int at = index < 0 ? count : index;
            if (at > count)
                return CB_ERR;
            return HasStrings(w.style) ? Insert(w, at, text(), 0) : Insert(w, at, CString(), static_cast<ULONG_PTR>(lParam));
        }
        case CB_DELETESTRING: {
            if (index < 0 || index >= count)
                return CB_ERR;
            VsProgrammatic quiet(w);
            // When the selected item goes, the toolkit may select a neighbour; the box is left
            // without a selection instead. Removing another item keeps the selected one, though
            // its index may shift.
            const bool wasCurrent = c->currentIndex() == index;
            c->removeItem(index);
            if (wasCurrent)
                c->setCurrentIndex(-1);
            return c->count();
        }
        case CB_RESETCONTENT: {
            VsProgrammatic quiet(w);
            c->clear();
            if (c->isEditable())
                c->setEditText(QString());
            return CB_OKAY;
        }
        case CB_GETCOUNT:
            return count;
        case CB_GETCURSEL:
            if (c->view() && c->view()->isVisible() && c->view()->currentIndex().isValid())
                return c->view()->currentIndex().row();
            return c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
        case CB_GETTOPINDEX: {
            if (!c->view() || !c->view()->isVisible())
                return 0;
            // A point just inside the corner of the viewport, so the row found there is the first
            // visible one, even if partly scrolled out.
            const QModelIndex top = c->view()->indexAt(QPoint(1, 1));
            return top.isValid() ? top.row() : 0;
        }
        case CB_GETDROPPEDCONTROLRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (!rect)
                return CB_ERR;
            // The edges stored below are computed from width and height, because QRect::right() is
            // the last column inside: for a field at x 10 and 100 wide it gives 109, while a RECT
            // needs 110.
            QRect r(c->mapToGlobal(QPoint(0, 0)), c->size());
            if (c->view() && c->view()->isVisible()) {
                const QWidget* list = c->view()->window();
                r = r.united(QRect(list->mapToGlobal(QPoint(0, 0)), list->size()));
            }
            *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
            return CB_OKAY;
        }
        case CB_SETCURSEL:
            return Select(w, index);
        case CB_GETLBTEXT: {
            if (index < 0 || index >= count)
                return CB_ERR;
            const CString item = ItemText(c, index);
            auto* buffer = reinterpret_cast<char16_t*>(lParam);
            // No buffer size comes with the message: the caller must provide room for the length
            // plus the closing zero. A null buffer just gets the length.
            if (buffer) {
                std::copy(item.GetString(), item.GetString() + item.GetLength(), buffer);
                buffer[item.GetLength()] = 0;
            }
            return item.GetLength();
        }
        case CB_GETLBTEXTLEN:
            return index >= 0 && index < count ? ItemText(c, index).GetLength() : CB_ERR;
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT: {
            const int found = VsFindItem(textAt, count, index, text(), message == CB_FINDSTRINGEXACT);
            return found >= 0 ? found : CB_ERR;
        }
        case CB_SELECTSTRING: {
            // When nothing matches, Select is not called and the present selection stays.
            const int found = VsFindItem(textAt, count, index, text(), false);
            return found >= 0 ? Select(w, found) : CB_ERR;
        }
        case CB_GETITEMDATA:
            // Item data of -1 looks the same as CB_ERR to the caller.
            return index >= 0 && index < count ? static_cast<LRESULT>(c->itemData(index, kVsItemDataRole).toULongLong()) : CB_ERR;
        case CB_SETITEMDATA:
            if (index < 0 || index >= count)
                return CB_ERR;
            c->setItemData(index, QVariant::fromValue(static_cast<qulonglong>(lParam)), kVsItemDataRole);
            return CB_OKAY;
        case CB_SHOWDROPDOWN:
            // Both calls reach ComboWidget's overrides, so a list opened by the program sends
            // CBN_DROPDOWN just as one opened by a click does.
            wParam ? c->showPopup() : c->hidePopup();
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return c->view() && c->view()->isVisible();
        case CB_LIMITTEXT:
            // A limit of 0 means the largest one. Greater values are capped at 0x7FFFFFFF, so that
            // the conversion to int cannot turn negative.
            if (c->lineEdit())
                c->lineEdit()->setMaxLength(wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFF)) : 0x7FFFFFFF);
            return c->lineEdit() ? TRUE : CB_ERR;
        case CB_GETEDITSEL: {
            if (!c->lineEdit())
                return CB_ERR;
            QLineEdit* line = c->lineEdit();
            // Without a selection, start and end are both the cursor's position.
            const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            const int end = line->hasSelectedText() ? start + line->selectedText().size() : start;
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            // The return value holds 16 bits for each position, the pointers receive them whole:
            // 70000 is exact through a pointer but comes back as 4464 here.
            return MAKELONG(start, end);
        }
        case CB_SETEDITSEL: {
            if (!c->lineEdit())
                return CB_ERR;
            QLineEdit* line = c->lineEdit();
            // The halves are signed: a start of -1 removes the selection, and an end of -1 or past
            // the text means its end. For "abcdef" with start 2 and end -1, end becomes 6 and 6 -
            // 2 = 4 characters are selected.
            const int start = static_cast<short>(LOWORD(lParam));
            int end = static_cast<short>(HIWORD(lParam));
            if (start < 0) {
                line->deselect();
            } else {
                if (end < 0 || end > line->text().size())
                    end = line->text().size();
                line->setSelection(start, end - start);
            }
            return TRUE;
        }
        case CB_SETITEMHEIGHT:
            // Index -1 means the field. The window is then sized with the drop height, not the
            // field's, because FixedHeight takes a requested height as the list's. With other
            // indexes the delegate gets one height, whichever row was named.
            if (index == -1) {
                state->fieldHeight = static_cast<int>(lParam);
                SetWindowPos(w.hwnd, nullptr, 0, 0, w.outer->width(), state->dropHeight,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            } else if (state->delegate) {
                state->delegate->SetItemHeight(static_cast<int>(lParam));
            }
            return CB_OKAY;
        case CB_GETITEMHEIGHT:
            if (index == -1)
                return w.outer->height();
            return state->delegate ? state->delegate->ItemHeight() : std::max(1, c->view()->sizeHintForRow(0));
        case CB_SETDROPPEDWIDTH:
            state->droppedWidth = static_cast<int>(wParam);
            return state->droppedWidth;
        case CB_GETDROPPEDWIDTH:
            // The list is never reported narrower than the box.
            return std::max(state->droppedWidth, w.outer->width());
        case WM_SETTEXT: {
            if (!c->isEditable())
                return CB_ERR;
            VsProgrammatic quiet(w);
            c->setEditText(VsQ(text()));
            return TRUE;
        }
        case WM_GETTEXT:
            return VsCopyText(Text(w), wParam, lParam);
        case WM_GETTEXTLENGTH:
            return Text(w).GetLength();
        case WM_GETDLGCODE: {
            UINT code = DLGC_WANTCHARS | DLGC_WANTARROWS | (c->isEditable() ? DLGC_HASSETSEL : 0);
            // While the list is open, Enter and Esc close it; they do not
            // press the dialog's default or Cancel button.
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            // lParam may be null when the dialog asks in general rather than about one key. The
            // two keys are claimed just while the list is open, so a closed box leaves them to the
            // dialog.
            if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
                c->view() && c->view()->isVisible())
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_SETFOCUS:
            VsNotifyParent(w, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            VsNotifyParent(w, CBN_KILLFOCUS);
            return 0;
        default:
            return VsGenericProc(w, message, wParam, lParam);
        }
    }
};

const VsClassRegistration<ComboBoxClass> g_registration;

}  // namespace

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID)
{
    return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, nID);
}

// In an owner-drawn box without CBS_HASSTRINGS the pointer itself becomes the item's data, so what
// it points to must last as long as the item uses it. Returns the item's index, which in a sorted
// box need not be the last.
int CComboBox::AddString(LPCTSTR text)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::InsertString(int index, LPCTSTR text)
{
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(index)), reinterpret_cast<LPARAM>(text)));
}

// Returns the number of items left, not the index removed; CB_ERR for an index outside the list.
int CComboBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(CB_DELETESTRING, index));
}

void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::GetCount() const
{
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}

int CComboBox::GetCurSel() const
{
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int index)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(index))));
}

int CComboBox::GetLBText(int index, LPTSTR buffer) const
{
    return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(static_cast<INT_PTR>(index)), reinterpret_cast<LPARAM>(buffer)));
}

// Sends two messages through the helper, one for the length and one for the characters, so the
// caller needs no buffer of its own.
void CComboBox::GetLBText(int index, CString& text) const
{
    text = VsItemText(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

int CComboBox::FindString(int startAfter, LPCTSTR text) const
{
    return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(startAfter)), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const
{
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(static_cast<INT_PTR>(startAfter)), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::SelectString(int startAfter, LPCTSTR text)
{
    return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(startAfter)), reinterpret_cast<LPARAM>(text)));
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(static_cast<INT_PTR>(index))));
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(static_cast<INT_PTR>(index)), static_cast<LPARAM>(data)));
}

void* CComboBox::GetItemDataPtr(int index) const
{
    return reinterpret_cast<void*>(GetItemData(index));
}

int CComboBox::SetItemDataPtr(int index, void* data)
{
    return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}

void CComboBox::ShowDropDown(BOOL show)
{
    SendMessage(CB_SHOWDROPDOWN, show);
}

BOOL CComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}

BOOL CComboBox::LimitText(int max)
{
    return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max)));
}

int CComboBox::SetItemHeight(int index, UINT height)
{
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<INT_PTR>(index)), height));
}

int CComboBox::GetItemHeight(int index) const
{
    return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(static_cast<INT_PTR>(index))));
}

// Does nothing by default; a derived class overrides it to draw its items itself.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Draw and measure messages are offered to the helper first. When it takes one, TRUE is returned
// and result stays untouched; everything else goes to the base class.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return VsReflectDrawAndMeasure(*this, message, lParam) ? TRUE : CWnd::OnChildNotify(message, wParam, lParam, result);
}
