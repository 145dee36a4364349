/*
 * Runs an edit control as a one-shot editor over an owner's item. Make creates and fills the
 * window and takes the focus; OnChange then corrects numbers through FilterNumber, with
 * m_bInChange holding off changes the class makes itself. Enter, Esc and a right click post
 * WM_CLOSE, OnClose gives the focus back, and OnKillFocus reports the text unless m_bCancelled is
 * set. PostNcDestroy frees the object, so it must come from new and not be touched once the window
 * is gone.
 */
#include "controls/InplaceEdit.h"

#include <climits>
#include <cwctype>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

#ifdef TORVANE_BUILD
constexpr COLORREF kBack = 0xDACFCB;
#else
constexpr COLORREF kBack = 0xDCDCDC;
#endif

LOGFONT ArialFont()
{
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"Arial";
    for (size_t i = 0; i < sizeof(face) / sizeof(face[0]); ++i) lf.lfFaceName[i] = face[i];
    return lf;
}

// The C library's integer conversion: leading blanks, a sign, the digits;
// 0 when there are none. Clamped to int where the digits run past it.
int LeadingInteger(const CString& text)
{
    const char16_t* p = static_cast<LPCTSTR>(text);
    while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
    bool negative = false;
    if (*p == u'-' || *p == u'+') negative = *p++ == u'-';
    long long value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + (*p - u'0');
        // The cap is one past INT_MAX so that -2147483648 survives the sign change; capping inside
        // the loop also keeps value from overflowing on long input.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

} // namespace

BEGIN_MESSAGE_MAP(CInplaceEdit, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, &CInplaceEdit::OnChange)
    ON_WM_KILLFOCUS()
    ON_WM_RBUTTONDOWN()
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CInplaceEdit::CInplaceEdit() : m_crBack(kBack)
{
    m_brBack.CreateSolidBrush(m_crBack);
}

CString CInplaceEdit::FilterNumber(const CString& text, int minimum, int maximum, bool* replaced)
{
    const int number = LeadingInteger(text);
    CString formatted;
    formatted.Format(u"%d", number);
    CString result = text;
    // A text that differs from its own number printed back falls to minimum, whatever maximum is:
    // an empty field, 007, 12a, or 99999999999, which is clamped and so prints differently. Only a
    // text that matches is held to the bounds: with 0 to 255, 300 becomes 255.
    if (formatted != text)
        result.Format(u"%d", minimum);
    else if (maximum > 0 && number > maximum)
        result.Format(u"%d", maximum);
    else if (number < minimum)
        result.Format(u"%d", minimum);
    if (replaced) *replaced = result != text;
    return result;
}

BOOL CInplaceEdit::Make(DWORD style, const RECT& rect, CWnd* owner, LPCTSTR text, const LOGFONT& font)
{
    if (!CEdit::Create(style, rect, owner, static_cast<UINT>(-1))) return FALSE;
    // Keeps OnChange from filtering or reporting the starting text; cleared by hand below because
    // a control may send no change for it.
    m_bInChange = 1;
    SetWindowText(text);
    m_bInChange = 0;
    m_sInitial = text;
    SetFocus();
    // WM_SETFONT does not copy the font, so m_font must live as long as the window.
    m_font.CreateFontIndirect(&font);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
    if (m_bSelectAll)
        SetSel(0, -1);
    else if (m_sInitial.GetLength() > 0)
        SetSel(m_sInitial.GetLength(), m_sInitial.GetLength());
    SendMessage(EM_SCROLLCARET);
    return TRUE;
}

BOOL CInplaceEdit::Create(const RECT& rect, CWnd* owner, LPCTSTR text)
{
    if (!Make(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, owner, text, ArialFont())) return FALSE;
    // Comes after the starting text, which a limit set now does not cut; it bounds what is typed.
    if (m_nLimitText > 0) SetLimitText(static_cast<UINT>(m_nLimitText));
    return TRUE;
}

#ifndef TORVANE_BUILD
BOOL CInplaceEdit::CreateWithFont(const RECT& rect, CWnd* owner, LPCTSTR text, const LOGFONT& font)
{
    if (!Make(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, owner, text, font)) return FALSE;
    if (m_nLimitText > 0) SetLimitText(static_cast<UINT>(m_nLimitText));
    return TRUE;
}
#endif

BOOL CInplaceEdit::CreateMultiline(const RECT& rect, CWnd* owner, LPCTSTR text)
{
    // Makes PreTranslateMessage leave Enter to the control for a new line. Numeric filtering stays
    // on unless the owner has cleared m_bNumeric.
    m_bMultiline = 1;
    return Make(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, rect, owner, text,
                ArialFont());
}

BOOL CInplaceEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
        if (msg->wParam == VK_RETURN && !m_bMultiline) {
            PostMessage(WM_CLOSE);
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE) {
            // Set before the close is handled, since the focus loss that OnClose causes tests it.
            m_bCancelled = 1;
            PostMessage(WM_CLOSE);
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(msg);
}

void CInplaceEdit::OnChange()
{
    if (m_bInChange) {
        // The change our own replacement caused.
        m_bInChange = 0;
        return;
    }
    CString text;
    GetWindowText(text);
    if (m_bNumeric) {
        bool replaced = false;
        const CString shown = FilterNumber(text, m_nMin, m_nMax, &replaced);
        if (replaced) {
            m_bInChange = 1;
            SetWindowText(shown);
            // A control that reports no change for the program's own text
            // leaves the guard set: clear it here.
            m_bInChange = 0;
            // The replacement is selected whole, so the next digit takes its place: with a minimum
            // of 0 an emptied field turns to 0, and typing 7 gives 7, not 07.
            SetSel(0, -1);
            SendMessage(EM_SCROLLCARET);
            text = shown;
        }
    }
#ifdef TORVANE_BUILD
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_INPLACE_EDIT_CHANGE, static_cast<WPARAM>(m_nItem),
                            reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(text)));
#endif
}

void CInplaceEdit::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    PostMessage(WM_CLOSE);
    if (m_bCancelled || m_ended) return;
    // Set before the send, so that a further focus loss while the parent handles the message stays
    // silent.
    m_ended = true;
    CString text;
    GetWindowText(text);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_INPLACE_EDIT_END, static_cast<WPARAM>(m_nItem),
                            reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(text)));
}

void CInplaceEdit::OnRButtonDown(UINT, CPoint)
{
    PostMessage(WM_CLOSE);
}

void CInplaceEdit::OnClose()
{
    // The focus goes back to the owner first, so its loss reports the text
    // (unless cancelled) before the window goes.
    if (GetFocus() == this)
        if (CWnd* parent = GetParent()) parent->SetFocus();
    // The object is freed inside this call; nothing may use its members afterwards.
    DestroyWindow();
}

void CInplaceEdit::PostNcDestroy()
{
    delete this;
}

HBRUSH CInplaceEdit::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(m_crBack);
    return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
