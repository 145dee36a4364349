#pragma once
// Private to the windowing layer: what the standard controls share.

#include "platform/windowing/WindowCore.h"
#include "platform/windowing/Wnd.h"

#include <QPixmap>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

inline QString VsQ(const CString& text)
{
    return QString::fromStdU16String(text.Str());
}

inline CString VsC(const QString& text)
{
    return CString(text.toStdU16String());
}

// A static's text as shown: "&x" marks a mnemonic and "&&" is one ampersand.
QString VsWithoutMnemonics(const CString& text);
// Makes the marked character of a static's caption (its text, or shown, a
// copy the dialog gave a mark) the access key of the control that follows it
// in the dialog, as labels name the field after them: the label shows the
// mark the way the desktop's style shows access keys, and the key moves the
// keyboard to the control. A caption without a mark leaves the static alone.
void VsLabelFor(HWND label, HWND control, const CString& shown);
// Shows a button's caption with the mark the dialog gave it (its text stays).
void VsShowButtonMark(HWND button, const CString& shown);
// Shows a group box's title with the mark the dialog gave it (its text
// stays) and makes Alt and the marked letter move the keyboard to the
// control given, the group's first. A title without a mark on a letter or
// digit leaves the group alone.
void VsGroupTitleFor(HWND group, HWND control, const CString& shown);

// WM_GETTEXT into a caller's buffer of room units; the units copied.
LRESULT VsCopyText(const CString& text, WPARAM room, LPARAM buffer);

// Sends WM_NOTIFY from the control to its parent; the parent's answer.
LRESULT VsNotifyParentWith(VsWindow& control, NMHDR& header);

// Asks the control's parent to draw an owner-drawn item (WM_DRAWITEM, which
// the parent reflects to the control's object) into image, in units of the
// image's device pixel ratio. With a face, the item is drawn in the face's
// colours (the style's button face and its text colour, as the item stands
// on a button) and what it leaves in the face colour comes out clear.
void VsDrawOwnerItem(VsWindow& control, UINT ctlType, UINT itemID, UINT state, ULONG_PTR itemData, QImage& image,
                     const QPalette* face = nullptr);
// An image for an owner-drawn item of size units, at the pixels of the device
// it will be shown on, filled.
QImage VsOwnerItemImage(const QSize& size, const QPaintDevice* device, const QColor& fill);
// Asks the parent for an owner-drawn item's height (WM_MEASUREITEM).
UINT VsMeasureOwnerItem(VsWindow& control, UINT ctlType, UINT itemID, ULONG_PTR itemData, UINT defaultHeight);

// The pixels of a bitmap handle as a pixmap; a null pixmap for anything else.
QPixmap VsPixmapOfBitmap(HBITMAP bitmap);

// Finds an item whose text starts with text (or equals it, exact), without
// regard to case, searching after start and wrapping; -1 when none does.
int VsFindItem(const std::function<CString(int)>& textAt, int count, int start, const CString& text, bool exact);
// Where a new item goes in a list kept in order (without regard to case).
int VsSortedPosition(const std::function<CString(int)>& textAt, int count, const CString& text);

// Items of an owner-drawn list or combo box: the parent draws each one
// (WM_DRAWITEM) and gives its height once (WM_MEASUREITEM).
class VsOwnerDrawDelegate : public QStyledItemDelegate {
public:
    VsOwnerDrawDelegate(HWND hwnd, UINT ctlType, QObject* parent)
        : QStyledItemDelegate(parent), m_hwnd(hwnd), m_ctlType(ctlType)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The height the parent gives, asked once; 0 before that.
    int ItemHeight() const;
    void SetItemHeight(int height) { m_height = height; }

private:
    HWND m_hwnd;
    UINT m_ctlType;
    mutable int m_height = 0;
};

// Item data of list and combo items.
inline constexpr int kVsItemDataRole = Qt::UserRole + 1;

// The parent reflects owner-draw messages to the control: DrawItem draws.
template <class Control>
bool VsReflectDraw(Control& control, UINT message, LPARAM lParam)
{
    if (message != WM_DRAWITEM)
        return false;
    control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return true;
}

// The same for lists of items, whose MeasureItem gives their height.
template <class Control>
bool VsReflectDrawAndMeasure(Control& control, UINT message, LPARAM lParam)
{
    if (message != WM_MEASUREITEM)
        return VsReflectDraw(control, message, lParam);
    control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    return true;
}

// The text of a list or combo item through its length and text messages; empty for a bad index.
CString VsItemText(const CWnd& control, UINT lengthMessage, UINT textMessage, int index);
