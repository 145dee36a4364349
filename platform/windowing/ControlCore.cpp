/*
 * Carries what several standard controls need alike: caption text, messages to the parent, item
 * searches and owner drawing. An owner-drawn item begins as a filled image from VsOwnerItemImage;
 * VsDrawOwnerItem puts a device context on its pixels, lets the parent paint through WM_DRAWITEM
 * and then sets the fourth byte of each pixel. VsOwnerDrawDelegate runs these steps for the rows
 * of a Qt item view and takes its row height from VsMeasureOwnerItem. Controls are looked up by
 * handle at the time of use, so a window that is gone is skipped.
 */
#include "platform/windowing/ControlCore.h"
#include "platform/windowing/SystemMetrics.h"

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/GdiSurface.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

QString VsWithoutMnemonics(const CString& text)
{
    QString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        // The unit after the mark is copied unread, so "&Cut && Paste" gives "Cut & Paste". An
        // ampersand at the very end marks nothing and stays.
        if (c == u'&' && i + 1 < text.GetLength()) {
            out.append(QChar(text[++i]));
            continue;
        }
        out.append(QChar(c));
    }
    return out;
}

LRESULT VsCopyText(const CString& text, WPARAM room, LPARAM buffer)
{
    auto* out = reinterpret_cast<char16_t*>(buffer);
    const int size = static_cast<int>(room);
    if (!out || size <= 0)
        return 0;
    // One unit of the room is kept for the terminator: with room 4, "Hello" leaves "Hel" in the
    // buffer and 3 is returned.
    const int count = std::min(size - 1, text.GetLength());
    std::copy(text.GetString(), text.GetString() + count, out);
    out[count] = 0;
    return count;
}

LRESULT VsNotifyParentWith(VsWindow& control, NMHDR& header)
{
    // The sender's fields are filled here, so callers set the code and their own data. The header
    // may open a larger structure such as NMUPDOWN, which the parent reaches at the same address.
    header.hwndFrom = control.hwnd;
    header.idFrom = control.id;
    return control.parent ? VsSendMessage(control.parent, WM_NOTIFY, control.id, reinterpret_cast<LPARAM>(&header)) : 0;
}

void VsDrawOwnerItem(VsWindow& control, UINT ctlType, UINT itemID, UINT state, ULONG_PTR itemData, QImage& image,
                     const QPalette* face)
{
    if (image.isNull() || !control.parent)
        return;
    const int k = VsPixelsPerUnit(image.devicePixelRatio());
    HDC dc = VsCreateDCOnPixels(image.bits(), image.bytesPerLine(), image.width(), image.height(), k);
    if (!dc)
        return;
    if (control.font)
        SelectObject(dc, control.font);
    // List and combo items are drawn as the system prepares their context:
    // the list's colours of the desktop's palette.
    const QColor button = face ? face->button().color() : QColor();
    // Compared with masked pixels below, hence no alpha here. The value counts only when a face
    // was given.
    const QRgb clear = button.rgb() & 0x00FFFFFFu;
    if (face) {
        const QColor text = face->buttonText().color();
        SetTextColor(dc, RGB(text.red(), text.green(), text.blue()));
        SetBkColor(dc, RGB(button.red(), button.green(), button.blue()));
    } else if (ctlType == ODT_LISTBOX || ctlType == ODT_COMBOBOX) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    }
    // The rectangle is in units, not pixels: an image 200 by 40 pixels with k 2 is announced as
    // 100 by 20.
    DRAWITEMSTRUCT dis{ctlType, control.id, itemID, ODA_DRAWENTIRE, state, control.hwnd, dc,
                       RECT{0, 0, image.width() / k, image.height() / k}, itemData};
    VsSendMessage(control.parent, WM_DRAWITEM, control.id, reinterpret_cast<LPARAM>(&dis));
    // The context draws straight into the image's pixels, so it goes before the conversion below
    // gives the image another buffer.
    DeleteDC(dc);
    // The drawing layer leaves the fourth byte 0; what is shown is opaque,
    // but for the face left as it was.
    if (face) image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t rgb = row[x] & 0x00FFFFFFu;
            // The match is by colour alone. With a face of F0F0F0, pixel 00F0F0F0 becomes 0 and
            // black 00000000 becomes FF000000.
            row[x] = face && rgb == clear ? 0u : rgb | 0xFF000000u;
        }
    }
}

QImage VsOwnerItemImage(const QSize& size, const QPaintDevice* device, const QColor& fill)
{
    const int k = VsPixelsPerUnit(device ? device->devicePixelRatioF() : 1.0);
    // An empty size still gets one unit each way, so the image isn't null. A size of 40 by 20 at k
    // 2 makes 80 by 40 pixels.
    QImage image(size.expandedTo(QSize(1, 1)) * k, QImage::Format_RGB32);
    image.setDevicePixelRatio(k);
    image.fill(fill);
    return image;
}

UINT VsMeasureOwnerItem(VsWindow& control, UINT ctlType, UINT itemID, ULONG_PTR itemData, UINT defaultHeight)
{
    // The default height is set beforehand and is the result when there is no parent or the parent
    // leaves the field alone.
    MEASUREITEMSTRUCT mis{ctlType, control.id, itemID, 0, defaultHeight, itemData};
    if (control.parent)
        VsSendMessage(control.parent, WM_MEASUREITEM, control.id, reinterpret_cast<LPARAM>(&mis));
    return mis.itemHeight;
}

QPixmap VsPixmapOfBitmap(HBITMAP bitmap)
{
    vsgdi::BitmapObj* b = vsgdi::LookupBitmap(bitmap);
    if (!b)
        return QPixmap();
    const vsgdi::Surface s = b->GetSurface();
    if (!s.Valid())
        return QPixmap();
    QImage image(s.width, s.height, QImage::Format_RGB32);
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* from = s.Row(y);
        auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < s.width; ++x)
            to[x] = from[x] | 0xFF000000u;
    }
    // A bitmap of two pixels per unit shows at its units' size, every pixel kept.
    image.setDevicePixelRatio(b->scale);
    return QPixmap::fromImage(image);
}

int VsFindItem(const std::function<CString(int)>& textAt, int count, int start, const CString& text, bool exact)
{
    if (count <= 0)
        return -1;
    // The search starts behind start and reaches start itself last: with count 5 and start 3 the
    // order is 4, 0, 1, 2, 3. A start out of range, such as -1, begins at 0.
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const CString item = textAt(i);
        const bool match = exact ? item.CompareNoCase(text) == 0
                                 : item.GetLength() >= text.GetLength() && item.Left(text.GetLength()).CompareNoCase(text) == 0;
        if (match)
            return i;
    }
    return -1;
}

int VsSortedPosition(const std::function<CString(int)>& textAt, int count, const CString& text)
{
    int position = 0;
    // Equal texts are passed over, so a new item lands behind its equals: "pear" added to "Apple",
    // "Pear" goes to 2.
    while (position < count && textAt(position).CompareNoCase(text) <= 0)
        ++position;
    return position;
}

int VsOwnerDrawDelegate::ItemHeight() const
{
    // Zero or less means not known yet, so SetItemHeight(0) makes the next call ask again. Item 0
    // is measured on behalf of all rows.
    if (m_height <= 0) {
        VsWindow* w = VsFindWindow(m_hwnd);
        const int fallback = QFontMetrics(w && w->outer ? w->outer->font() : QFont()).height() + 2;
        m_height = w ? static_cast<int>(VsMeasureOwnerItem(*w, m_ctlType, 0, 0, static_cast<UINT>(fallback))) : fallback;
        if (m_height <= 0)
            m_height = fallback;
    }
    return m_height;
}

QSize VsOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), ItemHeight());
}

void VsOwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    VsWindow* w = VsFindWindow(m_hwnd);
    if (!w)
        return;
    // The window colour shows wherever the parent paints nothing.
    QImage image = VsOwnerItemImage(option.rect.size(), painter->device(), VsSysColor(COLOR_WINDOW));
    UINT state = 0;
    if (option.state & QStyle::State_Selected)
        state |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus)
        state |= ODS_FOCUS;
    if (!(option.state & QStyle::State_Enabled))
        state |= ODS_DISABLED;
    // A row without item data yields 0.
    const auto data = static_cast<ULONG_PTR>(index.data(kVsItemDataRole).toULongLong());
    VsDrawOwnerItem(*w, m_ctlType, static_cast<UINT>(index.row()), state, data, image);
    painter->drawImage(option.rect.topLeft(), image);
}

CString VsItemText(const CWnd& control, UINT lengthMessage, UINT textMessage, int index)
{
    const WPARAM item = static_cast<WPARAM>(static_cast<INT_PTR>(index));
    const int length = static_cast<int>(control.SendMessage(lengthMessage, item));
    CString text;
    // A negative length is the control's error answer for a bad index; the text is not asked for
    // then.
    if (length < 0)
        return text;
    // The extra unit is for the terminator that the text message writes.
    char16_t* buffer = text.GetBuffer(length + 1);
    control.SendMessage(textMessage, item, reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer(length);
    return text;
}
