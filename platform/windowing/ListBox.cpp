/*
 * Implements the list box control on top of a QListWidget, driven by LB_ messages. The CListBox
 * methods pack their arguments into a message, and ListBoxClass::Proc carries it out on the widget
 * and returns the result or LB_ERR. CreateWidget must have run first, as it sets the widget and
 * the ListState that Proc uses. Texts and selection live in the Qt items, with the program's data
 * value under kVsItemDataRole. User selection changes go back to the parent as notifications,
 * while changes made by messages are wrapped in VsProgrammatic to keep them silent.
 */
#include "platform/windowing/ListBox.h"

#include "platform/windowing/ControlCore.h"

#include <QListWidget>
#include <QScrollBar>

namespace {

// The delegate stays null unless the list is owner-drawn, and the item height messages test for
// that.
struct ListState : VsControlState {
    VsOwnerDrawDelegate* delegate = nullptr;
};

// Null when the outer widget is gone or is not a QListWidget.
QListWidget* ListOf(VsWindow& w)
{
    return qobject_cast<QListWidget*>(w.outer.data());
}

bool Multiple(DWORD style)
{
    return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// Tells whether lParam of an add or insert is a text pointer. A plain list has strings in any
// case; an owner-drawn one only with LBS_HASSTRINGS. Otherwise lParam is the item's data value and
// must not be read as a string.
bool HasStrings(DWORD style)
{
    return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}

// The index must lie within 0 to count, as it is returned unchanged as the new item's position;
// Proc sees to this before calling.
int Insert(VsWindow& w, int index, const CString& text, ULONG_PTR data)
{
    QListWidget* list = ListOf(w);
    VsProgrammatic quiet(w);
    auto* item = new QListWidgetItem(VsQ(text));
    item->setData(kVsItemDataRole, QVariant::fromValue(static_cast<qulonglong>(data)));
    list->insertItem(index, item);
    return index;
}

class ListBoxClass : public VsWindowClass {
public:
    ListBoxClass() : VsWindowClass(CString(WC_LISTBOX)) { m_classStyle = CS_DBLCLKS; }
    bool IsNative() const override { return true; }
    UINT CtlColorMessage(const VsWindow&) const override { return WM_CTLCOLORLISTBOX; }
    CWnd* NewObject() const override { return new CListBox; }

    QWidget* CreateWidget(VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) const override
    {
        auto state = std::make_unique<ListState>();
        auto* list = new QListWidget(parent);
        const DWORD style = static_cast<DWORD>(cs.style);
        // The order decides when several styles are set: LBS_NOSEL wins over LBS_EXTENDEDSEL,
        // which wins over LBS_MULTIPLESEL.
        if (style & LBS_NOSEL)
            list->setSelectionMode(QAbstractItemView::NoSelection);
        else if (style & LBS_EXTENDEDSEL)
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else if (style & LBS_MULTIPLESEL)
            list->setSelectionMode(QAbstractItemView::MultiSelection);
        else
            list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        list->setMouseTracking(true);
        if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
            state->delegate = new VsOwnerDrawDelegate(w.hwnd, ODT_LISTBOX, list);
            list->setItemDelegate(state->delegate);
        }
        // The state is moved away here, so the delegate has to be stored in it before this line.
        w.control = std::move(state);
        // The handlers capture the handle rather than w and look the window up on each signal, so
        // a signal that arrives after the window has gone does nothing.
        const HWND hwnd = w.hwnd;
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [hwnd] {
            VsWindow* still = VsFindWindow(hwnd);
            // Qt sends this signal for changes made by code too. The programmatic test filters
            // those out, so the parent hears LBN_SELCHANGE only for other changes, and only with
            // LBS_NOTIFY.
            if (still && !still->programmatic && (still->style & LBS_NOTIFY))
                VsNotifyParent(*still, LBN_SELCHANGE);
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [hwnd](QListWidgetItem*) {
            VsWindow* still = VsFindWindow(hwnd);
            if (still && (still->style & LBS_NOTIFY))
                VsNotifyParent(*still, LBN_DBLCLK);
        });
        w.outer = list;
        return list;
    }

    // In a Qt scroll area, mouse events over the items go to the viewport and not to the list
    // widget itself.
    std::vector<QWidget*> InputParts(VsWindow& w) const override
    {
        QListWidget* list = ListOf(w);
        return list ? std::vector<QWidget*>{list->viewport()} : std::vector<QWidget*>{};
    }

    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        QListWidget* list = ListOf(w);
        const int count = list->count();
        // wParam is narrowed to a signed index, so -1 sent as an all-ones WPARAM comes back as -1.
        // Some messages put something else in wParam, such as the select flag of LB_SETSEL; index
        // and valid have no meaning for those.
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        // The position must exist, since item() returns null outside the list.
        auto textAt = [list](int i) { return VsC(list->item(i)->text()); };
        // Evaluated only on call, because lParam is not a string for many messages. A null pointer
        // counts as empty text.
        const auto text = [lParam] { return lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString(); };
        const bool valid = index >= 0 && index < count;
        switch (message) {
        case LB_ADDSTRING: {
            if (!HasStrings(w.style))
                return Insert(w, count, CString(), static_cast<ULONG_PTR>(lParam));
            // The sorted place is sought only with LBS_SORT; otherwise the item goes to the end.
            const int at = (w.style & LBS_SORT) ? VsSortedPosition(textAt, count, text()) : count;
            return Insert(w, at, text(), 0);
        }
        case LB_INSERTSTRING: {
            // A negative index appends. An index equal to count is also accepted and appends: with
            // 3 items, 3 works and 4 gives LB_ERR. LBS_SORT is not consulted here.
            const int at = index < 0 ? count : index;
            if (at > count)
                return LB_ERR;
            return HasStrings(w.style) ? Insert(w, at, text(), 0) : Insert(w, at, CString(), static_cast<ULONG_PTR>(lParam));
        }
        case LB_DELETESTRING: {
            if (!valid)
                return LB_ERR;
            VsProgrammatic quiet(w);
            // takeItem hands ownership to the caller, so the item has to be deleted here. The
            // count is then read afresh, because the local count dates from before the removal.
            delete list->takeItem(index);
            return list->count();
        }
        case LB_RESETCONTENT: {
            VsProgrammatic quiet(w);
            list->clear();
            return LB_OKAY;
        }
        case LB_GETCOUNT:
            return count;
        case LB_GETCURSEL: {
            // A list with multiple selection reports the current row, which need not be selected;
            // a single-selection list reports the selected row, or LB_ERR if there is none.
            if (Multiple(w.style))
                return list->currentRow() >= 0 ? list->currentRow() : LB_ERR;
            const auto selected = list->selectedItems();
            return selected.isEmpty() ? LB_ERR : list->row(selected.front());
        }
        case LB_SETCURSEL: {
            if (Multiple(w.style))
                return LB_ERR;
            VsProgrammatic quiet(w);
            // Clearing comes before the index check, so any index outside the list leaves nothing
            // selected; -1 is the accepted way to ask for that.
            list->clearSelection();
            if (!valid)
                return index == -1 ? LB_OKAY : LB_ERR;
            list->setCurrentRow(index);
            list->item(index)->setSelected(true);
            return index;
        }
        case LB_GETSEL:
            return valid ? list->item(index)->isSelected() : LB_ERR;
        case LB_SETSEL: {
            if (!Multiple(w.style))
                return LB_ERR;
            VsProgrammatic quiet(w);
            // The roles are swapped for this message: lParam holds the index and wParam the new
            // state. An index of -1 applies the state to each item.
            const int which = static_cast<int>(lParam);
            if (which == -1) {
                for (int i = 0; i < count; ++i)
                    list->item(i)->setSelected(wParam != 0);
                return LB_OKAY;
            }
            if (which < 0 || which >= count)
                return LB_ERR;
            list->item(which)->setSelected(wParam != 0);
            return LB_OKAY;
        }
        case LB_GETSELCOUNT:
            return Multiple(w.style) ? list->selectedItems().size() : LB_ERR;
        case LB_GETSELITEMS: {
            if (!Multiple(w.style))
                return LB_ERR;
            auto* items = reinterpret_cast<int*>(lParam);
            int n = 0;
            // Here index is the most entries the caller's array can take. With items 1, 4 and 6
            // selected and a limit of 2, the array gets 1 and 4 and the result is 2. A null array
            // only counts, up to the same limit.
            for (int i = 0; i < count && n < index; ++i) {
                if (list->item(i)->isSelected()) {
                    if (items)
                        items[n] = i;
                    ++n;
                }
            }
            return n;
        }
        case LB_GETTEXT: {
            if (!valid)
                return LB_ERR;
            const CString item = textAt(index);
            // The buffer needs room for the length plus one, as a terminator is written after the
            // text. The returned length leaves the terminator out, and a null buffer just yields
            // the length.
            if (auto* buffer = reinterpret_cast<char16_t*>(lParam)) {
                std::copy(item.GetString(), item.GetString() + item.GetLength(), buffer);
                buffer[item.GetLength()] = 0;
            }
            return item.GetLength();
        }
        case LB_GETTEXTLEN:
            return valid ? textAt(index).GetLength() : LB_ERR;
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT: {
            const int found = VsFindItem(textAt, count, index, text(), message == LB_FINDSTRINGEXACT);
            return found >= 0 ? found : LB_ERR;
        }
        case LB_SELECTSTRING: {
            const int found = VsFindItem(textAt, count, index, text(), false);
            if (found < 0 || Multiple(w.style))
                return LB_ERR;
            // Goes through LB_SETCURSEL so that the old selection is dropped and the change stays
            // silent in the same way.
            return Proc(w, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        }
        case LB_GETITEMDATA:
            return valid ? static_cast<LRESULT>(list->item(index)->data(kVsItemDataRole).toULongLong()) : LB_ERR;
        case LB_SETITEMDATA:
            if (!valid)
                return LB_ERR;
            list->item(index)->setData(kVsItemDataRole, QVariant::fromValue(static_cast<qulonglong>(lParam)));
            return LB_OKAY;
        case LB_GETTOPINDEX: {
            // Takes the item at the viewport's top left corner; an empty list gives 0.
            QListWidgetItem* top = list->itemAt(0, 0);
            return top ? list->row(top) : 0;
        }
        case LB_SETTOPINDEX:
            if (!valid)
                return LB_ERR;
            list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
            return LB_OKAY;
        case LB_GETITEMRECT: {
            if (!valid || !lParam)
                return LB_ERR;
            // visualItemRect is relative to the viewport, so it is shifted into the list widget's
            // coordinates. RECT has exclusive right and bottom edges, hence left plus width: left
            // 1 and width 100 give right 101, where QRect::right() would give 100.
            const QRect r = list->visualItemRect(list->item(index)).translated(list->viewport()->pos());
            *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
            return LB_OKAY;
        }
        case LB_SETITEMHEIGHT:
            // The delegate holds one height for the whole list, so the index in wParam plays no
            // part. The new layout makes the items take up the changed height.
            if (auto* delegate = w.State<ListState>()->delegate)
                delegate->SetItemHeight(static_cast<int>(lParam));
            list->doItemsLayout();
            return LB_OKAY;
        case LB_GETITEMHEIGHT:
            if (auto* delegate = w.State<ListState>()->delegate)
                return delegate->ItemHeight();
            // sizeHintForRow gives -1 for an empty list; the font height then stands in, and the
            // result is at least 1.
            return std::max(1, list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height());
        case WM_GETDLGCODE:
            // Asks the dialog to leave arrow keys and characters to the list, instead of using
            // them to move between controls.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (w.style & LBS_NOTIFY)
                VsNotifyParent(w, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
            return 0;
        default:
            return VsGenericProc(w, message, wParam, lParam);
        }
    }
};

const VsClassRegistration<ListBoxClass> g_registration;

}  // namespace

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

// Widens through the signed type so that -1 keeps its meaning in the message and Proc can narrow
// it back to -1.
WPARAM Index(int index)
{
    return static_cast<WPARAM>(static_cast<INT_PTR>(index));
}

}  // namespace

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID)
{
    return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, nID);
}

int CListBox::AddString(LPCTSTR text)
{
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CListBox::InsertString(int index, LPCTSTR text)
{
    return static_cast<int>(SendMessage(LB_INSERTSTRING, Index(index), reinterpret_cast<LPARAM>(text)));
}

// Returns the number of items left, or LB_ERR for an index outside the list.
int CListBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(LB_DELETESTRING, index));
}

void CListBox::ResetContent()
{
    SendMessage(LB_RESETCONTENT);
}

int CListBox::GetCount() const
{
    return static_cast<int>(SendMessage(LB_GETCOUNT));
}

int CListBox::GetCurSel() const
{
    return static_cast<int>(SendMessage(LB_GETCURSEL));
}

int CListBox::SetCurSel(int index)
{
    return static_cast<int>(SendMessage(LB_SETCURSEL, Index(index)));
}

int CListBox::GetSel(int index) const
{
    return static_cast<int>(SendMessage(LB_GETSEL, Index(index)));
}

// Passes the state first and the index second, the reverse of this method's parameters, as
// LB_SETSEL expects. An index of -1 addresses the whole list.
int CListBox::SetSel(int index, BOOL select)
{
    return static_cast<int>(SendMessage(LB_SETSEL, select, index));
}

int CListBox::GetSelCount() const
{
    return static_cast<int>(SendMessage(LB_GETSELCOUNT));
}

int CListBox::GetSelItems(int maxItems, LPINT items) const
{
    return static_cast<int>(SendMessage(LB_GETSELITEMS, Index(maxItems), reinterpret_cast<LPARAM>(items)));
}

// The caller must provide a buffer big enough for the text and its terminator, as no size is
// passed along; GetText with a CString takes no such buffer.
int CListBox::GetText(int index, LPTSTR buffer) const
{
    return static_cast<int>(SendMessage(LB_GETTEXT, Index(index), reinterpret_cast<LPARAM>(buffer)));
}

void CListBox::GetText(int index, CString& text) const
{
    text = VsItemText(*this, LB_GETTEXTLEN, LB_GETTEXT, index);
}

int CListBox::FindString(int startAfter, LPCTSTR text) const
{
    return static_cast<int>(SendMessage(LB_FINDSTRING, Index(startAfter), reinterpret_cast<LPARAM>(text)));
}

int CListBox::FindStringExact(int startAfter, LPCTSTR text) const
{
    return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, Index(startAfter), reinterpret_cast<LPARAM>(text)));
}

int CListBox::SelectString(int startAfter, LPCTSTR text)
{
    return static_cast<int>(SendMessage(LB_SELECTSTRING, Index(startAfter), reinterpret_cast<LPARAM>(text)));
}

// A bad index yields LB_ERR cast to DWORD_PTR, which cannot be told apart from an item whose data
// has that same value.
DWORD_PTR CListBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, Index(index)));
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(LB_SETITEMDATA, Index(index), static_cast<LPARAM>(data)));
}

void* CListBox::GetItemDataPtr(int index) const
{
    return reinterpret_cast<void*>(GetItemData(index));
}

// Shares the one data value per item with SetItemData, so each overwrites what the other stored.
// The list does not free the pointed-to object.
int CListBox::SetItemDataPtr(int index, void* data)
{
    return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}

int CListBox::GetTopIndex() const
{
    return static_cast<int>(SendMessage(LB_GETTOPINDEX));
}

int CListBox::SetTopIndex(int index)
{
    return static_cast<int>(SendMessage(LB_SETTOPINDEX, Index(index)));
}

int CListBox::GetItemRect(int index, LPRECT rect) const
{
    return static_cast<int>(SendMessage(LB_GETITEMRECT, Index(index), reinterpret_cast<LPARAM>(rect)));
}

int CListBox::SetItemHeight(int index, UINT height)
{
    return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, Index(index), height));
}

int CListBox::GetItemHeight(int index) const
{
    return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, Index(index)));
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Drawing and measuring are offered to this object first. If the helper takes the message, the
// base class is not asked and result is left unwritten.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return VsReflectDrawAndMeasure(*this, message, lParam) ? TRUE : CWnd::OnChildNotify(message, wParam, lParam, result);
}
