/*
 * Shows a scrolling list of captions and values, and lets the user change a value by clicking on
 * it. The visible rows are not stored: GetRow and GetRowCount work them out from the categories
 * and their expanded flags, and painting and clicks both go through them, counting from the first
 * visible row, m_top. A click leads to EditRow, which opens a menu, the colour popup or an edit
 * field; the last two give their result later, as a message to WindowProc. Typed text passes
 * through EndEdit and SetValueText, and a changed value is reported to the parent by Changed. The
 * categories own the items, so the selected, edited and coloured items are plain pointers into
 * them.
 */
#include "platform/uikit/KitPropertyGrid.h"

#include "platform/gdi/DC.h"
#include "platform/uikit/KitColorPopup.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/ScrollBar.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WindowApi.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Unscaled height; RowHeight turns it into screen pixels, so row positions must be worked out from
// RowHeight and not from this number.
const int kRow = 18;
const int kIndent = 14;
// Posted by the in-place edit to the grid: wParam 1 commits, 0 drops.
const UINT kEndEditMessage = WM_USER + 0x210;

// Strips spaces and tabs only. For "  12 " start stops at 2 and end at 4, which leaves "12"; for
// blank text start runs up to end and the result is empty.
CString Trimmed(const CString& text)
{
    int start = 0, end = text.GetLength();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.Mid(start, end - start);
}

// Reads a decimal number and writes value only on success, so a caller's old number survives a
// refusal.
bool ParseWhole(const CString& text, long long low, long long high, long long& value)
{
    const CString t = Trimmed(text);
    // 20 characters are enough for the longest 64-bit number, the minimum with its minus sign.
    if (t.IsEmpty() || t.GetLength() > 20)
        return false;
    const std::string narrow = t.ToUtf8();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an error left by an earlier call
    // would otherwise refuse a good number.
    errno = 0;
    const long long parsed = std::strtoll(narrow.c_str(), &end, 10);
    // The end pointer must have reached the terminator: "12px" stops at the p and is refused, as
    // is "0x10", which stops at the x in base 10.
    if (errno != 0 || !end || *end != 0 || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// Compares without regard to case by lowering copies of both sides; the caller's text is not
// touched.
bool SameWord(const CString& a, const char16_t* b)
{
    CString lower(a), other(b);
    lower.MakeLower();
    other.MakeLower();
    return lower == other;
}

// The field that edits a value in place; it tells the grid when the edit ends.
class CKitInplaceEdit : public CEdit {
public:
    // Must be set before the field can end, because End posts to this window.
    HWND grid = nullptr;
    // Set by the first end, so that the loss of focus that follows Return or Escape, when the grid
    // destroys the field, does not post a second message.
    bool ended = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Both keys are swallowed here and never reach CEdit. Return commits and Escape drops.
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            End(wParam == VK_RETURN);
            return 0;
        }
        // Leaving the field counts as a commit. The message still goes on to CEdit, which has its
        // own work to do when focus goes.
        if (message == WM_KILLFOCUS)
            End(true);
        return CEdit::WindowProc(message, wParam, lParam);
    }

private:
    void End(bool commit)
    {
        if (ended)
            return;
        // The message is posted, not sent: the grid destroys this object when it handles it, and
        // that must not happen while one of the object's own methods is still running.
        ended = true;
        ::PostMessage(grid, kEndEditMessage, commit ? 1 : 0, 0);
    }
};

// The mark before a category: a triangle pointing right when collapsed and
// down when expanded, centred in box.
void DrawExpandMark(CDC& dc, const CRect& box, bool expanded, COLORREF color)
{
    // In a box 14 wide and 18 high at the origin the centre is (7, 9), so the expanded mark has
    // its corners at (3, 7), (11, 7) and (7, 11).
    const CPoint c = box.CenterPoint();
    POINT points[3];
    if (expanded) {
        points[0] = POINT{c.x - 4, c.y - 2};
        points[1] = POINT{c.x + 4, c.y - 2};
        points[2] = POINT{c.x, c.y + 2};
    } else {
        points[0] = POINT{c.x - 2, c.y - 4};
        points[1] = POINT{c.x + 2, c.y};
        points[2] = POINT{c.x - 2, c.y + 4};
    }
    CBrush brush(color);
    CPen pen(PS_SOLID, 1, color);
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.Polygon(points, 3);
    // The old pen and brush go back before the local ones are destroyed at the end of the
    // function; a GDI object should not be deleted while it is selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

}  // namespace

// CKitPropertyGridItem -----------------------------------------------------------------------

CKitPropertyGridItem::CKitPropertyGridItem(KitPropertyKind kind, const CString& caption)
    : m_kind(kind), m_caption(caption)
{
}

CKitPropertyGridItem::~CKitPropertyGridItem() = default;

// Takes ownership and returns a plain pointer for further setup. The pointer stays good when more
// children are added, since the vector moves only its unique_ptrs and not the items. A null item
// is ignored and gives null.
CKitPropertyGridItem* CKitPropertyGridItem::AddChildItem(std::unique_ptr<CKitPropertyGridItem> item)
{
    if (!item)
        return nullptr;
    m_children.push_back(std::move(item));
    return m_children.back().get();
}

CKitPropertyGridItem* CKitPropertyGridItem::AddChild(KitPropertyKind kind, const CString& caption)
{
    return AddChildItem(std::make_unique<CKitPropertyGridItem>(kind, caption));
}

CKitPropertyGridItem* CKitPropertyGridItem::GetChild(int index) const
{
    return index >= 0 && index < GetChildCount() ? m_children[static_cast<size_t>(index)].get() : nullptr;
}

// Only the flag changes. An item has no link to its grid, so repainting is left to the caller, as
// EditRow does it.
void CKitPropertyGridItem::Expand()
{
    m_expanded = TRUE;
}

void CKitPropertyGridItem::Collapse()
{
    m_expanded = FALSE;
}

void CKitPropertyGridItem::AddConstraint(const CString& name, long long value)
{
    m_constraints.emplace_back(name, value);
}

CString CKitPropertyGridItem::GetValueText() const
{
    CString text;
    switch (m_kind) {
    case KitPropertyKind::Bool: return m_number ? u"True" : u"False";
    case KitPropertyKind::Number: text.Format(u"%lld", m_number); return text;
    case KitPropertyKind::Enum:
        // The first name with the stored value wins when several share it. A value without a name
        // is shown as its number.
        for (const auto& [name, value] : m_constraints) {
            if (value == m_number)
                return name;
        }
        text.Format(u"%lld", m_number);
        return text;
    case KitPropertyKind::Color:
        text.Format(u"%d; %d; %d", GetRValue(GetColor()), GetGValue(GetColor()), GetBValue(GetColor()));
        return text;
    case KitPropertyKind::Text: return m_text;
    case KitPropertyKind::Double: text.Format(u"%g", m_double); return text;
    default: return CString();
    }
}

// Every kind checks the text completely before it stores anything, so FALSE means that the item is
// unchanged. The accepted forms include what GetValueText produces, except for an Enum value that
// has no name.
BOOL CKitPropertyGridItem::SetValueText(const CString& text)
{
    switch (m_kind) {
    case KitPropertyKind::Bool: {
        const CString t = Trimmed(text);
        if (SameWord(t, u"True") || SameWord(t, u"Yes") || t == u"1")
            m_number = 1;
        else if (SameWord(t, u"False") || SameWord(t, u"No") || t == u"0")
            m_number = 0;
        else
            return FALSE;
        return TRUE;
    }
    case KitPropertyKind::Number: {
        long long value = 0;
        // The field holds 64 bits, but typed numbers are limited to the 32-bit signed range.
        if (!ParseWhole(text, INT32_MIN, INT32_MAX, value))
            return FALSE;
        m_number = value;
        return TRUE;
    }
    case KitPropertyKind::Enum:
        for (const auto& [name, value] : m_constraints) {
            // Only a listed name is accepted, with its exact case; the number behind it is not.
            if (name == Trimmed(text)) {
                m_number = value;
                return TRUE;
            }
        }
        return FALSE;
    case KitPropertyKind::Color: {
        CString parts[3];
        int part = 0;
        for (int i = 0; i < text.GetLength(); ++i) {
            if (text[i] == u';' || text[i] == u',') {
                // A third separator is refused here, before part could index past the three
                // strings.
                if (++part > 2)
                    return FALSE;
            } else {
                parts[part] += text[i];
            }
        }
        long long r = 0, g = 0, b = 0;
        // Exactly two separators are needed, and each part from 0 to 255. "255, 128, 0" gives 255
        // + 128 * 256 = 33023, as COLORREF keeps red in the lowest byte.
        if (part != 2 || !ParseWhole(parts[0], 0, 255, r) || !ParseWhole(parts[1], 0, 255, g) ||
            !ParseWhole(parts[2], 0, 255, b))
            return FALSE;
        m_number = RGB(r, g, b);
        return TRUE;
    }
    case KitPropertyKind::Text: m_text = text; return TRUE;
    case KitPropertyKind::Double: {
        const CString t = Trimmed(text);
        if (t.IsEmpty() || t.GetLength() > 64)
            return FALSE;
        const std::string narrow = t.ToUtf8();
        char* end = nullptr;
        const double value = std::strtod(narrow.c_str(), &end);
        // strtod also accepts "inf" and "nan" and turns "1e999" into infinity; isfinite refuses
        // all three.
        if (!end || *end != 0 || !std::isfinite(value))
            return FALSE;
        m_double = value;
        return TRUE;
    }
    default: return FALSE;
    }
}

// CKitPropertyGrid ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKitPropertyGrid, CWnd)

CKitPropertyGrid::CKitPropertyGrid() = default;

// The window is destroyed here, while the members and the WindowProc override still exist, because
// destruction itself sends messages to the window.
CKitPropertyGrid::~CKitPropertyGrid()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CKitPropertyGrid::Create(const RECT& rect, CWnd* parent, UINT nID)
{
    // CS_DBLCLKS makes the second of two quick clicks arrive as WM_LBUTTONDBLCLK, which WindowProc
    // treats like a single press. There is no background brush, as Paint draws the whole client
    // area.
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr);
    return CWnd::Create(className, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER, rect, parent,
                        nID);
}

void CKitPropertyGrid::SetTheme(int theme)
{
    m_theme = theme;
    if (m_hWnd)
        Invalidate();
}

// Works before Create too, so a grid can be filled first. A new category starts collapsed, and its
// items take up no rows until it is expanded.
CKitPropertyGridItem* CKitPropertyGrid::AddCategory(const CString& caption)
{
    m_categories.push_back(std::make_unique<CKitPropertyGridItem>(KitPropertyKind::Category, caption));
    if (m_hWnd)
        Invalidate();
    return m_categories.back().get();
}

CKitPropertyGridItem* CKitPropertyGrid::GetCategory(int index) const
{
    return index >= 0 && index < GetCategoryCount() ? m_categories[static_cast<size_t>(index)].get() : nullptr;
}

CKitPropertyGridItem* CKitPropertyGrid::FindItem(const CString& caption, int nth) const
{
    for (const auto& category : m_categories) {
        for (int i = 0; i < category->GetChildCount(); ++i) {
            CKitPropertyGridItem* item = category->GetChild(i);
            // nth counts down only on a matching caption, since && skips the decrement otherwise.
            // With nth 1 the first match lowers it to 0 and the second is returned. Items in
            // collapsed categories are found as well.
            if (item->GetCaption() == caption && nth-- == 0)
                return item;
        }
    }
    return nullptr;
}

int CKitPropertyGrid::GetRowCount() const
{
    int rows = 0;
    // One row for the category itself, plus its direct children when expanded. GetRow must walk in
    // the same way, or painting and clicks would disagree with the count.
    for (const auto& category : m_categories)
        rows += 1 + (category->IsExpanded() ? category->GetChildCount() : 0);
    return rows;
}

// Uses up row while walking. With a first category expanded over 3 items, row 4 becomes 3 after
// its heading and 0 after its items, so the second category is returned. Rows outside the list
// give null.
CKitPropertyGridItem* CKitPropertyGrid::GetRow(int row) const
{
    for (const auto& category : m_categories) {
        if (row == 0)
            return category.get();
        --row;
        if (category->IsExpanded()) {
            if (row < category->GetChildCount())
                return category->GetChild(row);
            row -= category->GetChildCount();
        }
    }
    return nullptr;
}

int CKitPropertyGrid::RowHeight() const
{
    return KitScaleFromDpi(kRow);
}

int CKitPropertyGrid::DescriptionHeight() const
{
    return 3 * RowHeight();
}

CRect CKitPropertyGrid::GetRowRect(int row) const
{
    CRect client;
    GetClientRect(&client);
    // Rows are placed relative to the first visible one: with m_top 3 and a height of 18, row 5
    // starts at 36, and rows scrolled off above get a negative y.
    const int y = (row - m_top) * RowHeight();
    return CRect(0, y, client.right, y + RowHeight());
}

CRect CKitPropertyGrid::GetValueRect(int row) const
{
    CRect rect = GetRowRect(row);
    rect.left = rect.Width() / 2;
    return rect;
}

// The parent is told with SendMessage, so its handler has finished before this returns. Call it
// after the new value is stored, because the handler receives the item itself.
void CKitPropertyGrid::Changed(CKitPropertyGridItem* item)
{
    Invalidate();
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_KIT_PROPERTYGRID_NOTIFY, KITPGN_ITEMVALUECHANGED, reinterpret_cast<LPARAM>(item));
}

void CKitPropertyGrid::EditRow(int row)
{
    // A running edit is committed first, which may notify the parent before the new row is looked
    // up.
    EndEdit(TRUE);
    CKitPropertyGridItem* item = GetRow(row);
    if (!item)
        return;
    m_selected = item;
    Invalidate();
    if (item->GetKind() == KitPropertyKind::Category) {
        if (item->IsExpanded())
            item->Collapse();
        else
            item->Expand();
        return;
    }
    if (item->GetReadOnly())
        return;
    CRect value = GetValueRect(row);
    switch (item->GetKind()) {
    case KitPropertyKind::Bool:
    case KitPropertyKind::Enum: {
        HMENU menu = ::CreatePopupMenu();
        std::vector<long long> values;
        if (item->GetKind() == KitPropertyKind::Bool) {
            ::AppendMenu(menu, MF_STRING | (item->GetBool() ? MF_CHECKED : 0), 1, u"True");
            ::AppendMenu(menu, MF_STRING | (item->GetBool() ? 0 : MF_CHECKED), 2, u"False");
            // Holds the values in menu order. Command ids start at 1, because TrackPopupMenu
            // returns 0 when the menu is dismissed; choosing False returns 2 and so values[1],
            // which is 0.
            values = {1, 0};
        } else {
            for (int i = 0; i < item->GetConstraintCount(); ++i) {
                const bool current = item->m_constraints[static_cast<size_t>(i)].second == item->GetEnum();
                ::AppendMenu(menu, MF_STRING | (current ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1),
                             item->GetConstraintName(i).GetString());
                values.push_back(item->m_constraints[static_cast<size_t>(i)].second);
            }
        }
        ClientToScreen(&value);
        const UINT chosen = static_cast<UINT>(
            ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, value.left, value.bottom, 0, m_hWnd, nullptr));
        ::DestroyMenu(menu);
        // Choosing the value that is already set changes nothing and sends no notification.
        if (chosen >= 1 && chosen <= values.size() && values[chosen - 1] != item->m_number) {
            item->m_number = values[chosen - 1];
            Changed(item);
        }
        return;
    }
    case KitPropertyKind::Color: {
        // Remembers which item the popup is for; the colour arrives later as WM_KIT_COLORSELECTED,
        // which carries no item.
        m_colorItem = item;
        ClientToScreen(&value);
        auto* popup = new CKitColorPopup(TRUE, 0);
        if (!popup->Create(value, this, KITCPS_DEFAULT | KITCPS_MORECOLORS, item->GetColor(), item->GetColor()))
            delete popup;
        return;
    }
    default: {
        auto edit = std::make_unique<CKitInplaceEdit>();
        edit->grid = m_hWnd;
        if (!edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, value, this, 1))
            return;
        edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(KitFont()), FALSE);
        edit->SetWindowText(item->GetValueText().GetString());
        edit->SetSel(0, -1);
        edit->SetFocus();
        // The grid takes over the field only once it is fully set up; a failed Create returns
        // earlier and the local pointer frees it. m_edit and m_editing are set and cleared
        // together.
        m_edit = std::move(edit);
        m_editing = item;
        return;
    }
    }
}

void CKitPropertyGrid::EndEdit(BOOL commit)
{
    if (!m_edit)
        return;
    // The members are emptied before the window is destroyed, so a nested or later call finds no
    // edit and returns at once.
    std::unique_ptr<CEdit> edit = std::move(m_edit);
    CKitPropertyGridItem* item = m_editing;
    m_editing = nullptr;
    CString text;
    // The text has to be read while the window still exists.
    edit->GetWindowText(text);
    edit->DestroyWindow();
    // Text that is not a value of the item's kind is refused: the old value stays.
    if (commit && item) {
        const CString before = item->GetValueText();
        // Comparing the shown text keeps a mere respelling quiet: "007" typed over 7 is accepted,
        // but the parent is not told.
        if (item->SetValueText(text) && item->GetValueText() != before)
            Changed(item);
    }
    if (m_hWnd)
        Invalidate();
}

void CKitPropertyGrid::Paint()
{
    // The desktop's list colours, as the toolkit's own lists in the same
    // dialog show them; lines are one-unit pens and the expand marks
    // polygons, so both stay one device pixel fine at any pixel ratio.
    CKitPaintDC dc(this, CKitPaintManager::Palette().base);
    const KitPalette& palette = dc.m_palette;
    const CRect client = dc.m_client;
    const int rows = GetRowCount();
    const int listBottom = client.bottom - DescriptionHeight();
    CPen linePen(PS_SOLID, 1, palette.gridLine);
    CPen* oldPen = dc.SelectObject(&linePen);
    const auto line = [&dc](int x0, int y0, int x1, int y1) {
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1);
    };
    for (int row = m_top; row < rows; ++row) {
        const CRect r = GetRowRect(row);
        // A row that starts above the description area is drawn even if it reaches into it; the
        // description is painted afterwards and covers the overhang.
        if (r.top >= listBottom)
            break;
        CKitPropertyGridItem* item = GetRow(row);
        if (item->GetKind() == KitPropertyKind::Category) {
            dc.FillSolidRect(&r, palette.face);
            DrawExpandMark(dc, CRect(r.left, r.top, r.left + kIndent, r.bottom), item->IsExpanded(), palette.text);
            dc.SetTextColor(palette.text);
            CRect text(r);
            text.left += kIndent + 2;
            dc.DrawText(item->GetCaption(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            continue;
        }
        const bool selected = item == m_selected;
        CRect name(r);
        // The same half width as in GetValueRect, so the name ends where the dividing line stands.
        name.right = r.Width() / 2;
        dc.FillSolidRect(0, r.top, kIndent, r.Height(), palette.face);
        // Only the name cell is highlighted; the value keeps its normal background and colours.
        if (selected)
            dc.FillSolidRect(kIndent, r.top, name.right - kIndent, r.Height(), palette.highlight);
        dc.SetTextColor(selected ? palette.highlightText : palette.baseText);
        name.left = kIndent + 2;
        dc.DrawText(item->GetCaption(), &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        CRect value = GetValueRect(row);
        line(value.left, r.top, value.left, r.bottom);
        value.left += 3;
        if (item->GetKind() == KitPropertyKind::Color) {
            const CRect swatch(value.left, value.top + 3, value.left + 20, value.bottom - 3);
            dc.FillSolidRect(&swatch, item->GetColor());
            CBrush frame(palette.baseText);
            dc.FrameRect(&swatch, &frame);
            value.left += 24;
        }
        dc.SetTextColor(item->GetReadOnly() ? palette.disabledText : palette.baseText);
        dc.DrawText(item->GetValueText(), &value, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        line(kIndent, r.bottom - 1, r.right, r.bottom - 1);
    }
    // linePen is destroyed before dc, so it must be out of the device context by then.
    dc.SelectObject(oldPen);
    // The description of the selected item (or its category) at the bottom.
    CRect description(client.left, listBottom, client.right, client.bottom);
    dc.FillSolidRect(&description, palette.face);
    if (m_selected) {
        dc.SetTextColor(palette.text);
        CRect text(description);
        text.DeflateRect(4, 2);
        // Without DT_SINGLELINE the line break puts the caption on a line of its own, and
        // DT_WORDBREAK wraps the description below it.
        dc.DrawText(m_selected->GetCaption() + u"\n" + m_selected->GetDescription(), &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }
}

LRESULT CKitPropertyGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Reports the background as erased, which avoids a flash of blank window before Paint draws.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        SetFocus();
        // With m_top 3 and rows of 18, a click at y 40 gives 3 + 2 = row 5. The lower limit of 1
        // rules out a division by zero.
        const int row = m_top + point.y / std::max(1, RowHeight());
        CKitPropertyGridItem* item = GetRow(row);
        if (!item)
            return 0;
        // A category reacts over its whole width, an item only in its value column. A click on an
        // item's name commits a running edit and just selects.
        if (item->GetKind() == KitPropertyKind::Category || point.x >= GetValueRect(row).left) {
            EditRow(row);
        } else {
            EndEdit(TRUE);
            m_selected = item;
            Invalidate();
        }
        return 0;
    }
    case WM_MOUSEWHEEL: {
        const short delta = static_cast<short>(HIWORD(wParam));
        // One wheel notch is 120, which makes 3 rows; turning up is positive and lowers m_top. The
        // upper limit lets the last row scroll to the top.
        m_top = std::clamp(m_top - delta / 40, 0, std::max(0, GetRowCount() - 1));
        SetScrollPos(SB_VERT, m_top);
        Invalidate();
        return 0;
    }
    case WM_VSCROLL: {
        const int code = LOWORD(wParam);
        const int rows = GetRowCount();
        if (code == SB_LINEDOWN || code == SB_PAGEDOWN)
            m_top = std::min(m_top + (code == SB_LINEDOWN ? 1 : 10), std::max(0, rows - 1));
        else if (code == SB_LINEUP || code == SB_PAGEUP)
            m_top = std::max(0, m_top - (code == SB_LINEUP ? 1 : 10));
        else if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
            m_top = std::clamp(static_cast<int>(HIWORD(wParam)), 0, std::max(0, rows - 1));
        SetScrollPos(SB_VERT, m_top);
        // The edit field stays where it was created while the rows move, so it is closed and its
        // text committed.
        EndEdit(TRUE);
        Invalidate();
        return 0;
    }
    case WM_KIT_COLORSELECTED:
        // Picking the old colour again sends no notification. The item is forgotten afterwards, so
        // a further colour message has no effect until EditRow opens another popup.
        if (m_colorItem && m_colorItem->GetColor() != static_cast<COLORREF>(wParam)) {
            m_colorItem->SetColor(static_cast<COLORREF>(wParam));
            Changed(m_colorItem);
        }
        m_colorItem = nullptr;
        return 0;
    default:
        if (message == kEndEditMessage) {
            EndEdit(wParam != 0);
            return 0;
        }
        break;
    }
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE || message == WM_PAINT)
        SetScrollRange(SB_VERT, 0, std::max(0, GetRowCount() - 1), FALSE);
    return result;
}
