/*
 * Implements the edit control on Qt widgets: a QLineEdit for one line, a QPlainTextEdit when
 * ES_MULTILINE is set at creation. CEdit's methods turn into window messages, and EditClass::Proc
 * answers them by working on whichever widget the window holds. Multi-line text and positions are
 * converted on the way in and out, because callers count a line break as two characters and the
 * widget counts it as one. Edits travel the other way: the widget's signals lead to Changed and
 * KeepWithinLimit, which notify the parent. Those look the window up by handle, since a notified
 * parent may destroy it.
 */
#include "platform/windowing/Edit.h"

#include "platform/windowing/ControlCore.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextBlock>
#include <QTextCursor>

namespace {

const UINT kDefaultLimit = 30000;
// The limit used when EM_LIMITTEXT passes 0. It still fits a signed int, so casting it for the
// widget cannot turn it negative.
const UINT kMostLimit = 0x7FFFFFFE;

// Holds the limit for both kinds of edit, as QPlainTextEdit has no maximum length to ask for.
struct EditState : VsControlState {
    UINT limit = kDefaultLimit;
};

// Null when the window holds the other kind of widget, so callers use the result to choose their
// branch.
QLineEdit* LineOf(VsWindow& w)
{
    return qobject_cast<QLineEdit*>(w.outer.data());
}

QPlainTextEdit* TextOf(VsWindow& w)
{
    return qobject_cast<QPlainTextEdit*>(w.outer.data());
}

// Multi-line text reads with "\r\n" line breaks; the widget keeps "\n".
CString ToStored(const QString& text)
{
    CString out = VsC(text);
    out.Replace(u"\n", u"\r\n");
    return out;
}

// Pairs are replaced before lone returns; the other way round, "\r\n" would become two breaks.
// "a\r\nb\rc" gives three lines.
QString FromStored(const CString& text)
{
    CString t(text);
    t.Replace(u"\r\n", u"\n");
    t.Replace(u'\r', u'\n');
    return VsQ(t);
}

// A widget position as the edit counts it, and back.
int ToStoredPosition(QPlainTextEdit* edit, int position)
{
    // Adds one for each line break before the position, which is the block's number. In "ab\ncd"
    // widget position 4, between c and d, is in block 1 and becomes 5.
    return position + edit->document()->findBlock(position).blockNumber();
}

// Walks the text, counting 2 for a break and 1 for other characters, until the next one would pass
// the position. In "ab\ncd" 5 gives 4, while 3, the middle of the break, falls back to 2, just
// before it. Positions past the end give the text's length.
int FromStoredPosition(QPlainTextEdit* edit, int position)
{
    const QString text = edit->toPlainText();
    int stored = 0;
    for (int i = 0; i < text.size(); ++i) {
        const int width = text[i] == QLatin1Char('\n') ? 2 : 1;
        if (stored + width > position)
            return i;
        stored += width;
    }
    return text.size();
}

CString TextFrom(VsWindow& w)
{
    if (QLineEdit* line = LineOf(w))
        return VsC(line->text());
    if (QPlainTextEdit* text = TextOf(w))
        return ToStored(text->toPlainText());
    return CString();
}

// Brings the widget in line with w.style, so code that changes a style bit must call this
// afterwards. The kind of widget is not changed here.
void ApplyStyle(VsWindow& w)
{
    const bool readOnly = (w.style & ES_READONLY) != 0;
    if (QLineEdit* line = LineOf(w)) {
        line->setReadOnly(readOnly);
        Qt::Alignment align = Qt::AlignLeft;
        // ES_CENTER wins when both alignment bits are set.
        if (w.style & ES_CENTER)
            align = Qt::AlignHCenter;
        else if (w.style & ES_RIGHT)
            align = Qt::AlignRight;
        line->setAlignment(align | Qt::AlignVCenter);
        line->setEchoMode((w.style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
        if (w.style & ES_NUMBER) {
            // The validator restrains what the user types; text set by the program is not checked
            // against it. One already in place is kept.
            if (!line->validator())
                line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
        } else if (line->validator()) {
            line->setValidator(nullptr);
        }
    } else if (QPlainTextEdit* text = TextOf(w)) {
        text->setReadOnly(readOnly);
        // Lines wrap at the widget's width unless a style asks for horizontal scrolling.
        text->setLineWrapMode((w.style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        text->setVerticalScrollBarPolicy((w.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        text->setHorizontalScrollBarPolicy((w.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
}

// Sends EN_UPDATE and then EN_CHANGE, and stays silent while the program itself is setting the
// text.
void Changed(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || w->programmatic)
        return;
    VsNotifyParent(*w, EN_UPDATE);
    // Looked up again because the parent may have destroyed the window while handling EN_UPDATE.
    if ((w = VsFindWindow(hwnd)))
        VsNotifyParent(*w, EN_CHANGE);
}

// A multi-line edit has no length limit of its own: what goes past it is taken back.
void KeepWithinLimit(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    QPlainTextEdit* text = w ? TextOf(*w) : nullptr;
    if (!text)
        return;
    const UINT limit = w->State<EditState>()->limit;
    const QString plain = text->toPlainText();
    // The length is measured with two-character breaks, the same count WM_GETTEXTLENGTH gives:
    // "ab\ncd" counts as 6.
    if (static_cast<UINT>(ToStored(plain).GetLength()) <= limit)
        return;
    {
        VsProgrammatic quiet(*w);
        text->setPlainText(FromStored(ToStored(plain).Left(static_cast<int>(limit))));
        // Replacing the whole text puts the cursor at the start, so it is moved back to the end,
        // where typing goes on.
        text->moveCursor(QTextCursor::End);
    }
    VsNotifyParent(*w, EN_MAXTEXT);
}

// A negative start clears the selection and a negative end means the end of the text, so 0 and -1
// select everything. Values past the end are cut to the length.
void SetSelection(VsWindow& w, int start, int end)
{
    if (QLineEdit* line = LineOf(w)) {
        const int length = line->text().size();
        if (start < 0) {
            line->deselect();
            return;
        }
        if (end < 0 || end > length)
            end = length;
        start = std::min(start, length);
        // A start behind the end gives a negative length, which QLineEdit takes as a selection
        // running backwards.
        line->setSelection(start, end - start);
    } else if (QPlainTextEdit* text = TextOf(w)) {
        QTextCursor cursor = text->textCursor();
        if (start < 0) {
            cursor.clearSelection();
        } else {
            const int length = text->toPlainText().size();
            // Callers' positions count breaks as two: in "ab\ncd" the range 4 to 6 becomes 3 to 5
            // and selects "cd".
            const int from = std::min(FromStoredPosition(text, start), length);
            const int to = end < 0 ? length : std::min(FromStoredPosition(text, end), length);
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
        }
        text->setTextCursor(cursor);
    }
}

// Gives start and end in the caller's count. Without a selection both are the caret position.
std::pair<int, int> Selection(VsWindow& w)
{
    if (QLineEdit* line = LineOf(w)) {
        if (!line->hasSelectedText())
            return {line->cursorPosition(), line->cursorPosition()};
        const int start = line->selectionStart();
        return {start, start + line->selectedText().size()};
    }
    if (QPlainTextEdit* text = TextOf(w)) {
        const QTextCursor c = text->textCursor();
        return {ToStoredPosition(text, c.selectionStart()), ToStoredPosition(text, c.selectionEnd())};
    }
    return {0, 0};
}

// The window class behind WC_EDIT. It keeps no data of a single edit; that lives in the VsWindow
// and its EditState.
class EditClass : public VsWindowClass {
public:
    EditClass() : VsWindowClass(CString(WC_EDIT)) { m_classStyle = CS_DBLCLKS; }
    bool IsNative() const override { return true; }
    // A read-only edit asks its parent for colours as a static control does.
    UINT CtlColorMessage(const VsWindow& w) const override
    {
        return (w.style & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    }
    CWnd* NewObject() const override { return new CEdit; }

    QWidget* CreateWidget(VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) const override
    {
        // Must exist before the signals are connected, as KeepWithinLimit reads the limit from it.
        w.control = std::make_unique<EditState>();
        // The signal handlers capture the handle instead of w, which may be gone when a signal
        // arrives.
        const HWND hwnd = w.hwnd;
        const CString initial = cs.lpszName ? CString(cs.lpszName) : CString();
        QWidget* widget = nullptr;
        if (cs.style & ES_MULTILINE) {
            auto* text = new QPlainTextEdit(parent);
            // The initial text is set before textChanged is connected, so creating the control
            // notifies nobody.
            text->setPlainText(FromStored(initial));
            text->setTabChangesFocus(true);
            QObject::connect(text, &QPlainTextEdit::textChanged, text, [hwnd] {
                // Trimming comes before the notifications, so the parent reads text that is
                // already cut when EN_CHANGE arrives.
                KeepWithinLimit(hwnd);
                Changed(hwnd);
            });
            widget = text;
        } else {
            auto* line = new QLineEdit(VsQ(initial), parent);
            line->setMaxLength(static_cast<int>(kDefaultLimit));
            line->setFrame((cs.style & WS_BORDER) || (cs.dwExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)));
            QObject::connect(line, &QLineEdit::textChanged, line, [hwnd] { Changed(hwnd); });
            QObject::connect(line, &QLineEdit::inputRejected, line, [hwnd] {
                VsWindow* still = VsFindWindow(hwnd);
                QLineEdit* l = still ? LineOf(*still) : nullptr;
                // The signal also comes when the validator refuses a character, so EN_MAXTEXT is
                // sent only if the line is really full.
                if (l && l->text().size() >= l->maxLength())
                    VsNotifyParent(*still, EN_MAXTEXT);
            });
            widget = line;
        }
        widget->setMouseTracking(true);
        // Must be set before ApplyStyle, which finds the widget through it.
        w.outer = widget;
        ApplyStyle(w);
        return widget;
    }

    // A QPlainTextEdit receives its mouse input on the viewport, so that is the part named here; a
    // single-line edit has no separate part.
    std::vector<QWidget*> InputParts(VsWindow& w) const override
    {
        QPlainTextEdit* text = TextOf(w);
        return text ? std::vector<QWidget*>{text->viewport()} : std::vector<QWidget*>{};
    }

    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        QLineEdit* line = LineOf(w);
        QPlainTextEdit* text = TextOf(w);
        switch (message) {
        case WM_SETTEXT: {
            const CString value = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
            if (line) {
                // A single-line edit reports the new text as a change.
                line->setText(VsQ(value));
            } else if (text) {
                // Unlike the single-line branch, setting multi-line text sends the parent no
                // EN_UPDATE or EN_CHANGE.
                VsProgrammatic quiet(w);
                text->setPlainText(FromStored(value));
            }
            return TRUE;
        }
        case WM_GETTEXT:
            return VsCopyText(TextFrom(w), wParam, lParam);
        case WM_GETTEXTLENGTH:
            return TextFrom(w).GetLength();
        case EM_GETSEL: {
            const auto sel = Selection(w);
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(sel.first);
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(sel.second);
            // The return value has 16 bits for each end, so larger positions are capped. A
            // selection from 10 to 70000 returns 10 and 65535, while the pointers receive the full
            // numbers.
            return MAKELONG(std::min(sel.first, 0xFFFF), std::min(sel.second, 0xFFFF));
        }
        case EM_SETSEL:
            // The signed casts keep -1 as -1, which SetSelection needs for its special cases.
            SetSelection(w, static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
            return 0;
        case EM_REPLACESEL: {
            const CString value = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
            if (line)
                line->insert(VsQ(value));
            else if (text)
                text->insertPlainText(FromStored(value));
            return 0;
        }
        // Zero stands for the largest limit. QLineEdit cuts text that is already too long at once;
        // a multi-line edit is checked at its next text change.
        case EM_LIMITTEXT: {
            const UINT limit = wParam ? static_cast<UINT>(wParam) : kMostLimit;
            w.State<EditState>()->limit = limit;
            if (line)
                line->setMaxLength(static_cast<int>(std::min<UINT>(limit, 0x7FFFFFFF)));
            return 0;
        }
        case EM_GETLIMITTEXT:
            return w.State<EditState>()->limit;
        case EM_SETREADONLY:
            w.style = wParam ? (w.style | ES_READONLY) : (w.style & ~ES_READONLY);
            ApplyStyle(w);
            return TRUE;
        case EM_GETLINECOUNT:
            // Lines here are the document's blocks, split at line breaks; wrapping on screen adds
            // none.
            return text ? text->document()->blockCount() : 1;
        case EM_LINEINDEX: {
            if (!text)
                return static_cast<INT_PTR>(wParam) <= 0 ? 0 : -1;
            int lineNumber = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (lineNumber < 0)
                lineNumber = text->textCursor().blockNumber();
            const QTextBlock block = text->document()->findBlockByNumber(lineNumber);
            return block.isValid() ? ToStoredPosition(text, block.position()) : -1;
        }
        case EM_LINEFROMCHAR: {
            if (!text)
                return 0;
            const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
            const int position = index < 0 ? text->textCursor().position() : FromStoredPosition(text, index);
            return text->document()->findBlock(position).blockNumber();
        }
        // wParam is a character position inside the line, not a line number; a negative one means
        // the caret's line.
        case EM_LINELENGTH: {
            if (!text)
                return line ? line->text().size() : 0;
            const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
            const int position = index < 0 ? text->textCursor().position() : FromStoredPosition(text, index);
            // A block's length includes its closing separator, hence the one taken off.
            return text->document()->findBlock(position).length() - 1;
        }
        case EM_GETLINE: {
            auto* buffer = reinterpret_cast<char16_t*>(lParam);
            if (!buffer)
                return 0;
            // The caller leaves the buffer's capacity in its first WORD. It must be read before
            // the copy below overwrites it.
            const int room = *reinterpret_cast<WORD*>(buffer);
            CString value;
            if (text) {
                const QTextBlock block = text->document()->findBlockByNumber(static_cast<int>(wParam));
                if (!block.isValid())
                    return 0;
                value = VsC(block.text());
            } else if (line) {
                value = VsC(line->text());
            }
            // The line is copied without a terminating zero.
            const int count = std::min(room, value.GetLength());
            std::copy(value.GetString(), value.GetString() + count, buffer);
            // The count is the caller's only way to know where the line ends: with room for 4,
            // "hello" is copied as "hell" and 4 is returned.
            return count;
        }
        case EM_GETMODIFY:
            return line ? line->isModified() : text ? text->document()->isModified() : FALSE;
        case EM_SETMODIFY:
            if (line)
                line->setModified(wParam != 0);
            else if (text)
                text->document()->setModified(wParam != 0);
            return 0;
        case EM_CANUNDO:
            return line ? line->isUndoAvailable() : text ? text->document()->isUndoAvailable() : FALSE;
        case EM_UNDO:
        case WM_UNDO:
            if (line)
                line->undo();
            else if (text)
                text->undo();
            // TRUE even when there was nothing to undo; EM_CANUNDO tells whether there is.
            return TRUE;
        case EM_EMPTYUNDOBUFFER:
            if (text)
                text->document()->clearUndoRedoStacks();
            else if (line) {
                // QLineEdit offers no call that only empties its history, but setText does so as a
                // side effect. The same text is set again, quietly; the cursor moves to the end
                // and the modified mark is cleared.
                VsProgrammatic quiet(w);
                const QString value = line->text();
                line->setText(value);
            }
            return 0;
        case EM_SETPASSWORDCHAR:
            // Only whether a character was given counts; which one it is does not reach the
            // widget.
            w.style = wParam ? (w.style | ES_PASSWORD) : (w.style & ~ES_PASSWORD);
            ApplyStyle(w);
            return 0;
        case WM_CUT:
            VsCatchUpServerTime();
            line ? line->cut() : text ? text->cut() : void();
            return 0;
        case WM_COPY:
            VsCatchUpServerTime();
            line ? line->copy() : text ? text->copy() : void();
            return 0;
        case WM_PASTE:
            line ? line->paste() : text ? text->paste() : void();
            return 0;
        case WM_CLEAR:
            if (line)
                line->del();
            else if (text)
                text->textCursor().removeSelectedText();
            return 0;
        case WM_STYLECHANGED:
            ApplyStyle(w);
            return 0;
        case WM_GETDLGCODE: {
            UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            // Enter is claimed only by a multi-line edit with ES_WANTRETURN; otherwise it is left
            // to the dialog.
            if (text && (w.style & ES_WANTRETURN) && wParam == VK_RETURN)
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_SETFOCUS:
            VsNotifyParent(w, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            VsNotifyParent(w, EN_KILLFOCUS);
            return 0;
        default:
            return VsGenericProc(w, message, wParam, lParam);
        }
    }
};

const VsClassRegistration<EditClass> g_registration;

}  // namespace

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID)
{
    return CWnd::Create(WC_EDIT, nullptr, style, rect, parent, nID);
}

// Passes pointers, so positions above 65535 come back whole, unlike in the packed overload.
void CEdit::GetSel(int& start, int& end) const
{
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

DWORD CEdit::GetSel() const
{
    return static_cast<DWORD>(SendMessage(EM_GETSEL));
}

// Widening through INT_PTR keeps a negative start negative inside the unsigned wParam.
void CEdit::SetSel(int start, int end, BOOL)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(start)), end);
}

// Each half is read as a signed 16-bit number, so 0xFFFF0000 means start 0, end -1, the whole
// text. A half reaches no further than 32767; larger positions need the two-number overload.
void CEdit::SetSel(DWORD selection, BOOL noScroll)
{
    SetSel(static_cast<short>(LOWORD(selection)), static_cast<short>(HIWORD(selection)), noScroll);
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL canUndo)
{
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
}

// Passing 0 sets the largest limit, not an edit that takes no text.
void CEdit::SetLimitText(UINT max)
{
    SendMessage(EM_LIMITTEXT, max);
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly));
}

int CEdit::GetLineCount() const
{
    return static_cast<int>(SendMessage(EM_GETLINECOUNT));
}

int CEdit::LineIndex(int line) const
{
    return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(static_cast<INT_PTR>(line))));
}

// Writes the capacity into the buffer's first character for EM_GETLINE, so the old contents are
// lost even if the line does not exist. The capacity is capped at 65535 to fit a WORD. The result
// has no terminating zero; use the returned count.
int CEdit::GetLine(int line, LPTSTR buffer, int maxLength) const
{
    if (!buffer || maxLength <= 0)
        return 0;
    *reinterpret_cast<WORD*>(buffer) = static_cast<WORD>(std::min(maxLength, 0xFFFF));
    return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer)));
}

BOOL CEdit::CanUndo() const
{
    return static_cast<BOOL>(SendMessage(EM_CANUNDO));
}

// The result does not show whether anything was undone, so ask CanUndo first.
BOOL CEdit::Undo()
{
    return static_cast<BOOL>(SendMessage(EM_UNDO));
}

void CEdit::Clear()
{
    SendMessage(WM_CLEAR);
}

void CEdit::Copy()
{
    SendMessage(WM_COPY);
}

void CEdit::Cut()
{
    SendMessage(WM_CUT);
}

// Pasted text raises the same widget signals as typing, so the length limit and the change
// notifications apply to it too.
void CEdit::Paste()
{
    SendMessage(WM_PASTE);
}
