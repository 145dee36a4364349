/*
 * Carries values between a window's members and its controls, in the direction m_bSaveAndValidate
 * gives. UpdateData makes a CDataExchange and passes it to DoDataExchange, whose DDX_ calls look
 * up their control through PrepareCtrl or PrepareEditCtrl; these also record which control Fail is
 * to focus. A value that does not parse or fit shows a prompt, and Fail then throws a
 * CUserException that UpdateData turns into FALSE. Members read before the failing one keep their
 * new values.
 */
#include "platform/windowing/DataExchange.h"

#include "platform/windowing/ControlIds.h"
#include "platform/windowing/MessageBox.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/Wnd.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>

namespace {

// The window whose UpdateData is running on this thread, null outside an exchange;
// VsNotificationLockout hands it out.
thread_local HWND t_lockedOut = nullptr;

// The framework's prompts for values that do not parse or fit.
const char16_t* const kParseInt = u"Please enter an integer.";
const char16_t* const kParseUInt = u"Please enter a positive integer.";
const char16_t* const kParseReal = u"Please enter a number.";
const char16_t* const kParseByte = u"Please enter an integer between 0 and 255.";

void Tell(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

std::string Narrow(const CString& text)
{
    // Digits, signs and points are ASCII; anything else makes the parse fail.
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

bool OnlySpacesFrom(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == 0;
}

// The whole text as one number, blanks allowed around it; convert reads from
// a start and gives where it stopped.
template <typename T, typename Convert>
bool ParseWhole(const CString& text, Convert convert, T& value)
{
    // The string must outlive the parse, since start and end point into it.
    const std::string s = Narrow(text);
    const char* start = s.c_str();
    while (*start == ' ' || *start == '\t')
        ++start;
    char* end = nullptr;
    // The conversion functions set errno on a range error but do not clear it on success, so an
    // old ERANGE would refuse a good number.
    errno = 0;
    const T v = convert(start, &end);
    // With "12 " the parse stops after the 2 and only a blank is left, so it passes; "12x" leaves
    // an x and fails. Empty text fails because end never moves from start. The caller's value
    // stays untouched on failure.
    if (end == start || errno == ERANGE || !OnlySpacesFrom(end))
        return false;
    value = v;
    return true;
}

// The range is checked on the wide value before a caller narrows it: "300" for a BYTE is refused
// as 300 and does not wrap to 44.
bool ParseLong(const CString& text, long long minValue, long long maxValue, long long& value)
{
    long long v = 0;
    if (!ParseWhole(text, [](const char* p, char** e) { return std::strtoll(p, e, 10); }, v) || v < minValue || v > maxValue)
        return false;
    value = v;
    return true;
}

bool ParseDouble(const CString& text, double& value)
{
    return ParseWhole(text, [](const char* p, char** e) { return std::strtod(p, e); }, value);
}

// Reads or writes one integer control. The limits and the parsed value are long long, which holds
// both the signed limits and UINT_MAX. When reading, value is assigned only after all checks,
// because Fail does not return.
template <typename T>
void ExchangeInteger(CDataExchange* dx, int nIDC, T& value, long long minValue, long long maxValue, const char16_t* prompt,
                     bool isSigned)
{
    const HWND control = dx->PrepareEditCtrl(nIDC);
    if (dx->m_bSaveAndValidate) {
        const CString text = VsGetWindowText(control);
        long long v = 0;
        // The range check alone would let "-0" through as 0, so a leading minus is refused first.
        // Trim works on a copy and leaves text as it was read.
        if (!isSigned && CString(text).Trim().Find(u'-') == 0) {
            Tell(prompt);
            dx->Fail();
        }
        if (!ParseLong(text, minValue, maxValue, v)) {
            Tell(prompt);
            dx->Fail();
        }
        value = static_cast<T>(v);
    } else {
        CString text;
        if (isSigned)
            text.Format(u"%lld", static_cast<long long>(value));
        else
            text.Format(u"%llu", static_cast<unsigned long long>(value));
        AfxSetWindowText(control, text);
    }
}

// A value a control gives with one message and takes with another.
void ExchangeByMessages(CDataExchange* dx, int nIDC, int& value, UINT get, UINT set, bool valueInLParam = false)
{
    const HWND control = dx->PrepareCtrl(nIDC);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessage(control, get, 0, 0));
    else if (valueInLParam)
        SendMessage(control, set, TRUE, value);
    else
        SendMessage(control, set, static_cast<WPARAM>(value), 0);
}

// Digits counts significant digits, not decimals. Callers pass the number their type can hold
// faithfully, so a double of 0.1 is written as "0.1" without the binary rounding tail.
void ExchangeFloat(CDataExchange* dx, int nIDC, double& value, int digits)
{
    const HWND control = dx->PrepareEditCtrl(nIDC);
    if (dx->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDouble(VsGetWindowText(control), v)) {
            Tell(kParseReal);
            dx->Fail();
        }
        value = v;
    } else {
        CString text;
        text.Format(u"%.*g", digits, value);
        AfxSetWindowText(control, text);
    }
}

}  // namespace

HWND VsNotificationLockout()
{
    return t_lockedOut;
}

void AfxThrowUserException()
{
    // Thrown as a pointer, so whoever catches it has to call Delete, as UpdateData does.
    throw new CUserException;
}

void AfxSetWindowText(HWND hwnd, LPCTSTR text)
{
    if (VsGetWindowText(hwnd) != CString(text))
        SetWindowText(hwnd, text);
}

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    const HWND control = GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    // Throws before the control is recorded, so the last control noted is one that was found.
    if (!control)
        AfxThrowNotSupportedException();
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    const HWND control = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears the flag for every control it prepares.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // An id of 0 means that no control has been prepared yet; the exchange is then abandoned
    // without moving the focus.
    if (m_bSaveAndValidate && m_idLastControl) {
        const HWND control = GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
        if (control) {
            SetFocus(control);
            // Selects the whole text of an edit control, so that typing replaces the bad value.
            if (m_bEditLastControl)
                SendMessage(control, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    // The lockout is saved and put back instead of cleared, so an UpdateData that runs inside
    // another one leaves the outer window locked out when it returns.
    CDataExchange dx(this, saveAndValidate);
    // Notifications the exchange raises in the controls are not the user's doing.
    const HWND saved = t_lockedOut;
    t_lockedOut = m_hWnd;
    BOOL ok = FALSE;
    try {
        DoDataExchange(&dx);
        ok = TRUE;
    } catch (CUserException* e) {
        // The user has already been told, so the exception ends here and ok stays FALSE.
        e->Delete();
    } catch (...) {
        // Other exceptions pass on to the caller, but the lockout must be lifted first or it would
        // outlast the exchange.
        t_lockedOut = saved;
        throw;
    }
    t_lockedOut = saved;
    return ok;
}

// A class that does not override this exchanges nothing, and its UpdateData returns TRUE.
void CWnd::DoDataExchange(CDataExchange*) {}

void DDX_Text(CDataExchange* dx, int nIDC, int& value)
{
    ExchangeInteger(dx, nIDC, value, INT_MIN, INT_MAX, kParseInt, true);
}

void DDX_Text(CDataExchange* dx, int nIDC, UINT& value)
{
    ExchangeInteger(dx, nIDC, value, 0, UINT_MAX, kParseUInt, false);
}

void DDX_Text(CDataExchange* dx, int nIDC, long& value)
{
    // The limits are those of 32 bits even on platforms where long has 64.
    ExchangeInteger(dx, nIDC, value, INT32_MIN, INT32_MAX, kParseInt, true);
}

void DDX_Text(CDataExchange* dx, int nIDC, short& value)
{
    ExchangeInteger(dx, nIDC, value, SHRT_MIN, SHRT_MAX, kParseInt, true);
}

void DDX_Text(CDataExchange* dx, int nIDC, BYTE& value)
{
    ExchangeInteger(dx, nIDC, value, 0, 255, kParseByte, false);
}

void DDX_Text(CDataExchange* dx, int nIDC, double& value)
{
    ExchangeFloat(dx, nIDC, value, DBL_DIG);
}

void DDX_Text(CDataExchange* dx, int nIDC, float& value)
{
    // When reading, v is replaced or Fail throws before the cast; when writing, v comes back
    // unchanged and value keeps its number. Six digits turn 0.1f, which widens to about
    // 0.10000000149, back into "0.1".
    double v = value;
    ExchangeFloat(dx, nIDC, v, FLT_DIG);
    value = static_cast<float>(v);
}

void DDX_Text(CDataExchange* dx, int nIDC, CString& value)
{
    const HWND control = dx->PrepareEditCtrl(nIDC);
    if (dx->m_bSaveAndValidate)
        value = VsGetWindowText(control);
    else
        AfxSetWindowText(control, value);
}

void DDX_Check(CDataExchange* dx, int nIDC, int& value)
{
    ExchangeByMessages(dx, nIDC, value, BM_GETCHECK, BM_SETCHECK);
}

// Walks the siblings from nIDC up to the next one with WS_GROUP or the last one. The style is
// tested after each step, because the first button normally carries WS_GROUP itself. Only radio
// buttons advance index: in a group of radio, label, radio, the second button has index 1. When
// writing, a value of -1 matches no index and unchecks them all.
void DDX_Radio(CDataExchange* dx, int nIDC, int& value)
{
    HWND control = dx->PrepareCtrl(nIDC);
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    do {
        if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (dx->m_bSaveAndValidate) {
                if (SendMessage(control, BM_GETCHECK, 0, 0) != 0)
                    value = index;
            } else {
                SendMessage(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        control = GetWindow(control, GW_HWNDNEXT);
    } while (control && !(GetWindowLongPtr(control, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* dx, int nIDC, int& index)
{
    ExchangeByMessages(dx, nIDC, index, CB_GETCURSEL, CB_SETCURSEL);
}

// When writing, an item of the list is selected if one matches, searching from the top because of
// the -1; the text is set directly only when none does.
void DDX_CBString(CDataExchange* dx, int nIDC, CString& value)
{
    const HWND control = dx->PrepareCtrl(nIDC);
    if (dx->m_bSaveAndValidate) {
        value = VsGetWindowText(control);
    } else if (SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
               CB_ERR) {
        // A drop-down list ignores text that is none of its items.
        AfxSetWindowText(control, value);
    }
}

void DDX_LBIndex(CDataExchange* dx, int nIDC, int& index)
{
    ExchangeByMessages(dx, nIDC, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_Slider(CDataExchange* dx, int nIDC, int& value)
{
    // TBM_SETPOS takes the redraw flag in wParam and the position in lParam, hence the last
    // argument.
    ExchangeByMessages(dx, nIDC, value, TBM_GETPOS, TBM_SETPOS, true);
}

void DDX_Control(CDataExchange* dx, int nIDC, CWnd& control)
{
    // DoDataExchange runs on every UpdateData, so an object attached by an earlier pass is left
    // alone.
    if (control.m_hWnd)
        return;
    const HWND hwnd = dx->PrepareCtrl(nIDC);
    if (!control.SubclassWindow(hwnd))
        AfxThrowNotSupportedException();
}

// A value read from the controls outside its range tells the user and abandons the exchange.
template <typename... Args>
void RequireWithin(CDataExchange* dx, bool within, LPCTSTR format, const Args&... args)
{
    if (!dx->m_bSaveAndValidate || within)
        return;
    CString text;
    text.Format(format, args...);
    Tell(text);
    dx->Fail();
}

// Call this right after the DDX_ call for the same control, since Fail focuses the control
// prepared last. The value is already stored in the member by then. A NaN fails both comparisons
// and counts as outside the range.
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue)
{
    RequireWithin(dx, value >= minValue && value <= maxValue, u"Please enter a number between %.*g and %.*g.", DBL_DIG,
                  minValue, DBL_DIG, maxValue);
}
