/*
 * Turns a class's list of handlers into a static table, one entry for each macro line, without any
 * code generation. An entry holds the message, notification code and id range it answers, plus a
 * captureless lambda that unpacks the call and invokes the member function. The lambda reads
 * wParam, lParam, nID or pExtra from the VsMsgCall and, where the message has an answer, writes it
 * to vsCall.result. Its own BOOL return is separate from that result. The tables of a class and
 * its bases form a chain, so the opening and closing macros must name the direct base correctly.
 */
#pragma once
// Message-map tables. In a class's .cpp file:
//
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(IDC_ERASE_ALL, &CMyDlg::OnEraseAll)
//       ON_MESSAGE(WM_EDIT_DONE, &CMyDlg::OnEditDone)
//   END_MESSAGE_MAP()
//
// ON_WM_xxx entries call the handler of the fixed name (OnPaint, OnSize, ...)
// with the message's parameters cracked; the other entries name the member
// function as &Class::Function. A handler that wants the default behaviour
// calls the base class's handler, which hands the message to Default().

#include "platform/framework/Rect.h"
#include "platform/windowing/CmdTarget.h"
#include "platform/windowing/ControlIds.h"
#include "platform/windowing/MessageIds.h"

class CCmdUI;
// CDC::FromHandle is called by the erase and colour entries, so a .cpp file using those needs the
// full definition of CDC. The other classes here are passed on as pointers, for which a
// declaration is enough.
class CDC;
class CScrollBar;
class CWnd;
// The window object of a handle, for the cracked parameters of handlers.
CWnd* VsWndFromHandle(HWND hwnd);
// OnHScroll and OnVScroll get the sending control's object as a CScrollBar*
// whatever its class (a slider, a spin button), as the framework hands it out:
// compare it with the control's object, e.g. pScrollBar == (CScrollBar*)&m_slider.
CScrollBar* VsScrollBarFromHandle(HWND hwnd);

// Opens a function and an array that END_MESSAGE_MAP closes, so only entry macros may stand
// between the two. GetThisMessageMap has to be declared static, because a derived class's map
// takes its address without an object. The entries' lambdas are written inside this member
// function, which lets them reach private and protected handlers. An empty map never names
// ThisClass, hence maybe_unused.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                 \
    {                                                                               \
        using ThisClass [[maybe_unused]] = theClass;                                \
        using TheBaseClass = baseClass;                                             \
        static const AFX_MSGMAP_ENTRY vsEntries[] = {

// The map stores a pointer to the first entry and no count, so the zero entry is what marks the
// end. The base is linked by the address of its function, not of its table, so the base's table
// need not have been built yet. Each entry macro ends in a comma, which is why the zero entry can
// follow directly.
#define END_MESSAGE_MAP()                                                                   \
            {0, 0, 0, 0, nullptr, nullptr}};                                                \
        static const AFX_MSGMAP vsMessageMap = {&TheBaseClass::GetThisMessageMap, &vsEntries[0]}; \
        return &vsMessageMap;                                                               \
    }

// One entry whose handler runs the statements given; vsThis is the object, vsCall the message.
#define VS_ENTRY(message, code, id, lastId, registered, ...)                                   \
    {message, code, id, lastId, registered, [](CCmdTarget* vsTarget, VsMsgCall& vsCall) -> BOOL { \
         ThisClass* vsThis = static_cast<ThisClass*>(vsTarget);                                 \
         (void)vsThis;                                                                          \
         (void)vsCall;                                                                          \
         __VA_ARGS__;                                                                           \
         return TRUE;                                                                           \
     }},
// For messages matched by number alone: code, ids and registered pointer stay zero. The statement
// runs first and the lambda then returns TRUE, so a void handler also yields TRUE. The target is
// cast to ThisClass without a check, so an entry may only be run on an object of the class that
// owns the map.
#define VS_MESSAGE_ENTRY(message, ...) VS_ENTRY(message, 0, 0, 0, nullptr, __VA_ARGS__)

// The GET_ macros sign-extend each half, which keeps points left of or above the origin negative.
// For example lParam 0x0032FFF6 gives (-10, 50), where LOWORD would give x = 65526.
#define VS_POINT_LPARAM CPoint(GET_X_LPARAM(vsCall.lParam), GET_Y_LPARAM(vsCall.lParam))
#define VS_WND_WPARAM VsWndFromHandle(reinterpret_cast<HWND>(vsCall.wParam))
#define VS_WND_LPARAM VsWndFromHandle(reinterpret_cast<HWND>(vsCall.lParam))
// The handler's name is pasted after vsThis->, so it must be a bare member name and not
// &Class::Function. The point is passed as it arrives, with no conversion between client and
// screen coordinates.
#define VS_MOUSE_ENTRY(message, handler) VS_MESSAGE_ENTRY(message, vsThis->handler(static_cast<UINT>(vsCall.wParam), VS_POINT_LPARAM))
// Splits lParam into the repeat count (low word) and the key flags (high word): 0x001E0001 gives
// count 1 and flags 0x001E.
#define VS_KEY_ENTRY(message, handler) \
    VS_MESSAGE_ENTRY(message, vsThis->handler(static_cast<UINT>(vsCall.wParam), LOWORD(vsCall.lParam), HIWORD(vsCall.lParam)))

// Window messages ---------------------------------------------------------------
#define ON_WM_CREATE() VS_MESSAGE_ENTRY(WM_CREATE, vsCall.result = vsThis->OnCreate(reinterpret_cast<LPCREATESTRUCT>(vsCall.lParam)))
// Handlers without an answer leave vsCall.result untouched, so it keeps the value it had before
// the entry ran.
#define ON_WM_DESTROY() VS_MESSAGE_ENTRY(WM_DESTROY, vsThis->OnDestroy())
#define ON_WM_NCDESTROY() VS_MESSAGE_ENTRY(WM_NCDESTROY, vsThis->OnNcDestroy())
#define ON_WM_CLOSE() VS_MESSAGE_ENTRY(WM_CLOSE, vsThis->OnClose())
#define ON_WM_PAINT() VS_MESSAGE_ENTRY(WM_PAINT, vsThis->OnPaint())
#define ON_WM_ERASEBKGND() \
    VS_MESSAGE_ENTRY(WM_ERASEBKGND, vsCall.result = vsThis->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(vsCall.wParam))))
// Width and height are never negative, so the plain unsigned halves will do: lParam 0x01E00280
// gives 640 by 480.
#define ON_WM_SIZE() \
    VS_MESSAGE_ENTRY(WM_SIZE, vsThis->OnSize(static_cast<UINT>(vsCall.wParam), LOWORD(vsCall.lParam), HIWORD(vsCall.lParam)))
// Unlike a size, a position can be negative, so each half goes through short before it widens to
// int: 0xFFF6 becomes -10, not 65526.
#define ON_WM_MOVE() \
    VS_MESSAGE_ENTRY(WM_MOVE, vsThis->OnMove(static_cast<short>(LOWORD(vsCall.lParam)), static_cast<short>(HIWORD(vsCall.lParam))))
// The rectangle belongs to the sender and is passed by pointer, so a handler changes the drag by
// editing it in place.
#define ON_WM_SIZING() VS_MESSAGE_ENTRY(WM_SIZING, vsThis->OnSizing(static_cast<UINT>(vsCall.wParam), reinterpret_cast<LPRECT>(vsCall.lParam)))
#define ON_WM_MOVING() VS_MESSAGE_ENTRY(WM_MOVING, vsThis->OnMoving(static_cast<UINT>(vsCall.wParam), reinterpret_cast<LPRECT>(vsCall.lParam)))
// Only the timer's id is passed on. DispatchMessage calls a timer's TIMERPROC itself when lParam
// holds one, so such a timer does not reach this entry by that route.
#define ON_WM_TIMER() VS_MESSAGE_ENTRY(WM_TIMER, vsThis->OnTimer(static_cast<UINT_PTR>(vsCall.wParam)))
#define ON_WM_MOUSEMOVE() VS_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() VS_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() VS_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() VS_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() VS_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() VS_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() VS_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() VS_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() VS_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() VS_MOUSE_ENTRY(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEHOVER() VS_MOUSE_ENTRY(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() VS_MESSAGE_ENTRY(WM_MOUSELEAVE, vsThis->OnMouseLeave())
// The high word is a signed distance, and the cast to short keeps its direction: wParam 0xFF880008
// gives flags 8 and distance -120. The handler's answer becomes the message result.
#define ON_WM_MOUSEWHEEL()                                                                                   \
    VS_MESSAGE_ENTRY(WM_MOUSEWHEEL, vsCall.result = vsThis->OnMouseWheel(LOWORD(vsCall.wParam),                \
                                                                        static_cast<short>(HIWORD(vsCall.wParam)), \
                                                                        VS_POINT_LPARAM))
// Cracked like the vertical wheel, but whatever the handler returns is not stored as the result.
#define ON_WM_MOUSEHWHEEL() \
    VS_MESSAGE_ENTRY(WM_MOUSEHWHEEL, vsThis->OnMouseHWheel(LOWORD(vsCall.wParam), static_cast<short>(HIWORD(vsCall.wParam)), VS_POINT_LPARAM))
#define ON_WM_KEYDOWN() VS_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() VS_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_SYSKEYDOWN() VS_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() VS_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
// TranslateMessage copies lParam from the key message into the character message, so OnChar sees
// the same repeat count and flags as the OnKeyDown before it.
#define ON_WM_CHAR() VS_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSCHAR() VS_KEY_ENTRY(WM_SYSCHAR, OnSysChar)
// The position has just 16 bits here, so a larger one wraps: 70000 would arrive as 4464. A handler
// for a long range has to read the position from the control instead.
#define ON_WM_HSCROLL() \
    VS_MESSAGE_ENTRY(WM_HSCROLL, vsThis->OnHScroll(LOWORD(vsCall.wParam), HIWORD(vsCall.wParam), VsScrollBarFromHandle(reinterpret_cast<HWND>(vsCall.lParam))))
#define ON_WM_VSCROLL() \
    VS_MESSAGE_ENTRY(WM_VSCROLL, vsThis->OnVScroll(LOWORD(vsCall.wParam), HIWORD(vsCall.wParam), VsScrollBarFromHandle(reinterpret_cast<HWND>(vsCall.lParam))))
// The hit-test code is sign-extended before it becomes a UINT, so that negative codes compare
// equal to their constants: HTERROR (-2) arrives as 0xFFFE and becomes 0xFFFFFFFE, the same as
// static_cast<UINT>(-2).
#define ON_WM_SETCURSOR()                                                                                      \
    VS_MESSAGE_ENTRY(WM_SETCURSOR, vsCall.result = vsThis->OnSetCursor(VS_WND_WPARAM,                            \
                                                                       static_cast<UINT>(static_cast<short>(LOWORD(vsCall.lParam))), \
                                                                       HIWORD(vsCall.lParam)))
// A menu asked for from the keyboard carries lParam -1, which sign extension turns into the point
// (-1, -1). Handlers must test for it before using the point as a position.
#define ON_WM_CONTEXTMENU() VS_MESSAGE_ENTRY(WM_CONTEXTMENU, vsThis->OnContextMenu(VS_WND_WPARAM, VS_POINT_LPARAM))
// The window passed is the other party: the one losing the focus here, the one gaining it in
// OnKillFocus. There may be none, so handlers must expect a null pointer.
#define ON_WM_SETFOCUS() VS_MESSAGE_ENTRY(WM_SETFOCUS, vsThis->OnSetFocus(VS_WND_WPARAM))
#define ON_WM_KILLFOCUS() VS_MESSAGE_ENTRY(WM_KILLFOCUS, vsThis->OnKillFocus(VS_WND_WPARAM))
#define ON_WM_SHOWWINDOW() \
    VS_MESSAGE_ENTRY(WM_SHOWWINDOW, vsThis->OnShowWindow(static_cast<BOOL>(vsCall.wParam), static_cast<UINT>(vsCall.lParam)))
#define ON_WM_ENABLE() VS_MESSAGE_ENTRY(WM_ENABLE, vsThis->OnEnable(static_cast<BOOL>(vsCall.wParam)))
// The parameters are out of message order: the state is the low word of wParam, then comes the
// other window from lParam, then the minimized flag from the high word of wParam.
#define ON_WM_ACTIVATE() \
    VS_MESSAGE_ENTRY(WM_ACTIVATE, vsThis->OnActivate(LOWORD(vsCall.wParam), VS_WND_LPARAM, HIWORD(vsCall.wParam)))
#define ON_WM_ACTIVATEAPP() \
    VS_MESSAGE_ENTRY(WM_ACTIVATEAPP, vsThis->OnActivateApp(static_cast<BOOL>(vsCall.wParam), static_cast<DWORD>(vsCall.lParam)))
#define ON_WM_MOUSEACTIVATE() \
    VS_MESSAGE_ENTRY(WM_MOUSEACTIVATE, vsCall.result = vsThis->OnMouseActivate(VS_WND_WPARAM, LOWORD(vsCall.lParam), HIWORD(vsCall.lParam)))
// The handler answers by writing its limits into the structure, so no result is set.
#define ON_WM_GETMINMAXINFO() VS_MESSAGE_ENTRY(WM_GETMINMAXINFO, vsThis->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(vsCall.lParam)))
#define ON_WM_CAPTURECHANGED() VS_MESSAGE_ENTRY(WM_CAPTURECHANGED, vsThis->OnCaptureChanged(VS_WND_LPARAM))
#define ON_WM_DRAWITEM() \
    VS_MESSAGE_ENTRY(WM_DRAWITEM, vsThis->OnDrawItem(static_cast<int>(vsCall.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(vsCall.lParam)))
// The handler returns the item's size by filling in the structure that lParam points to, not
// through the result.
#define ON_WM_MEASUREITEM() \
    VS_MESSAGE_ENTRY(WM_MEASUREITEM, vsThis->OnMeasureItem(static_cast<int>(vsCall.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(vsCall.lParam)))
// Answers every WM_CTLCOLORxxx; nCtlColor is the message less WM_CTLCOLORMSGBOX (CTLCOLOR_xxx).
#define ON_WM_CTLCOLOR()                                                                              \
    VS_MESSAGE_ENTRY(WM_CTLCOLOR, vsCall.result = reinterpret_cast<LRESULT>(vsThis->OnCtlColor(        \
                                      CDC::FromHandle(reinterpret_cast<HDC>(vsCall.wParam)), VS_WND_LPARAM, \
                                      vsCall.message - WM_CTLCOLORMSGBOX)))
#define ON_WM_NCHITTEST() VS_MESSAGE_ENTRY(WM_NCHITTEST, vsCall.result = vsThis->OnNcHitTest(VS_POINT_LPARAM))
#define ON_WM_GETDLGCODE() VS_MESSAGE_ENTRY(WM_GETDLGCODE, vsCall.result = vsThis->OnGetDlgCode())
#define ON_WM_CANCELMODE() VS_MESSAGE_ENTRY(WM_CANCELMODE, vsThis->OnCancelMode())
// The id is passed unmasked, and the system uses its low four bits. A handler must compare (nID &
// 0xFFF0) with the SC_ constants: 0xF012 masks to 0xF010, which is SC_MOVE.
#define ON_WM_SYSCOMMAND() VS_MESSAGE_ENTRY(WM_SYSCOMMAND, vsThis->OnSysCommand(static_cast<UINT>(vsCall.wParam), vsCall.lParam))
// The handler may edit the WINDOWPOS in place to alter the move before it happens; in
// OnWindowPosChanged the change has already been made.
#define ON_WM_WINDOWPOSCHANGING() \
    VS_MESSAGE_ENTRY(WM_WINDOWPOSCHANGING, vsThis->OnWindowPosChanging(reinterpret_cast<LPWINDOWPOS>(vsCall.lParam)))
#define ON_WM_WINDOWPOSCHANGED() \
    VS_MESSAGE_ENTRY(WM_WINDOWPOSCHANGED, vsThis->OnWindowPosChanged(reinterpret_cast<LPWINDOWPOS>(vsCall.lParam)))
// The modifiers come before the key, the reverse of how shortcuts are often stored: lParam
// 0x00410002 gives modifiers 2 (Ctrl) and key 0x41 (A).
#define ON_WM_HOTKEY() \
    VS_MESSAGE_ENTRY(WM_HOTKEY, vsThis->OnHotKey(static_cast<UINT>(vsCall.wParam), LOWORD(vsCall.lParam), HIWORD(vsCall.lParam)))

// Any message, and messages numbered by RegisterWindowMessage --------------------
#define ON_MESSAGE(message, memberFxn) VS_MESSAGE_ENTRY(message, vsCall.result = (vsThis->*(memberFxn))(vsCall.wParam, vsCall.lParam))
// The number is known only at run time, so the entry keeps the variable's address, and 0xC000
// merely fills the message field. The table is static, so the variable must be static or global
// too: a local one would leave a dangling address. The variable must hold the number from
// RegisterWindowMessage before the message can be recognised.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    VS_ENTRY(0xC000, 0, 0, 0, &(nMessageVariable), vsCall.result = (vsThis->*(memberFxn))(vsCall.wParam, vsCall.lParam))

// Commands and control notifications (WM_COMMAND) --------------------------------
#define VS_ID(id) static_cast<UINT>(static_cast<WORD>(id))
// Common-control codes are negative, and cutting them to 16 bits gives one form to compare:
// NM_CLICK (-2) becomes 0xFFFE, not 0xFFFFFFFE. VS_ID does the same to ids, so -1 is stored as
// 65535. Whatever is matched against these fields must be cut in the same way.
#define VS_CODE(code) static_cast<UINT>(static_cast<WORD>(code))
// A single id is stored as a range whose first and last ids are equal, so single and range entries
// share one layout.
#define ON_COMMAND(id, memberFxn) VS_ENTRY(WM_COMMAND, CN_COMMAND, VS_ID(id), VS_ID(id), nullptr, (vsThis->*(memberFxn))())
// The leading return replaces the lambda's final TRUE, so the handler's own BOOL becomes the
// entry's answer. Such a handler must therefore return a value on every path.
#define ON_COMMAND_EX(id, memberFxn) \
    VS_ENTRY(WM_COMMAND, CN_COMMAND, VS_ID(id), VS_ID(id), nullptr, return (vsThis->*(memberFxn))(vsCall.nID))
// One handler serves the whole range and learns from nID which command came: for ids 100 to 104 it
// might be called with 102. The ids must be consecutive and given in rising order.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    VS_ENTRY(WM_COMMAND, CN_COMMAND, VS_ID(id), VS_ID(idLast), nullptr, (vsThis->*(memberFxn))(vsCall.nID))
// Update handlers of user-interface items: void OnUpdateX(CCmdUI* pCmdUI).
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                            \
    VS_ENTRY(WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), VS_ID(id), VS_ID(id), nullptr, \
             (vsThis->*(memberFxn))(static_cast<CCmdUI*>(vsCall.pExtra)))
// The handler gets no id and has to take it from the CCmdUI. The code keeps its full width here
// instead of going through VS_CODE. pExtra is cast unchecked, and notification entries read the
// same field as an AFX_NOTIFY, so message and code must have matched before the lambda runs.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                  \
    VS_ENTRY(WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), VS_ID(id), VS_ID(idLast), nullptr, \
             (vsThis->*(memberFxn))(static_cast<CCmdUI*>(vsCall.pExtra)))
// Combines the two forms above: the handler receives the id and decides the entry's answer.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    VS_ENTRY(WM_COMMAND, CN_COMMAND, VS_ID(id), VS_ID(idLast), nullptr, return (vsThis->*(memberFxn))(vsCall.nID))
#define ON_CONTROL(code, id, memberFxn) VS_ENTRY(WM_COMMAND, VS_CODE(code), VS_ID(id), VS_ID(id), nullptr, (vsThis->*(memberFxn))())
// Unlike ON_CONTROL, this passes the control's id, since the handler could not otherwise tell
// which control of the range sent the notification.
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
    VS_ENTRY(WM_COMMAND, VS_CODE(code), VS_ID(id), VS_ID(idLast), nullptr, (vsThis->*(memberFxn))(vsCall.nID))
// The wrappers from here on differ in the code alone. An entry stores that number and the id, not
// the kind of control, so a macro of the wrong family still compiles and may match another
// notification.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// LBN_SELCHANGE and CBN_SELCHANGE are both 1, so only the id keeps a list box's entry apart from a
// combo box's.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// A static control needs an id of its own for this: all those left at -1 share the stored id
// 65535.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// Notifications (WM_NOTIFY): handlers take (NMHDR*, LRESULT*) --------------------
#define VS_NOTIFY static_cast<AFX_NOTIFY*>(vsCall.pExtra)
// The handler answers through its LRESULT pointer and not through vsCall.result. The entry does
// not set that value beforehand, so the handler should write it whenever the sender reads an
// answer.
#define ON_NOTIFY(code, id, memberFxn) \
    VS_ENTRY(WM_NOTIFY, VS_CODE(code), VS_ID(id), VS_ID(id), nullptr, (vsThis->*(memberFxn))(VS_NOTIFY->pNMHDR, VS_NOTIFY->pResult))
// The id comes first in the handler's parameters, ahead of the two that a plain ON_NOTIFY handler
// takes.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                        \
    VS_ENTRY(WM_NOTIFY, VS_CODE(code), VS_ID(id), VS_ID(idLast), nullptr, \
             (vsThis->*(memberFxn))(vsCall.nID, VS_NOTIFY->pNMHDR, VS_NOTIFY->pResult))

// Notifications the parent reflects back to the control that sent them -----------
#define ON_CONTROL_REFLECT(code, memberFxn) \
    VS_ENTRY(WM_REFLECT_BASE + WM_COMMAND, VS_CODE(code), 0, 0, nullptr, (vsThis->*(memberFxn))())
// Adding WM_REFLECT_BASE keeps a control's own notification, sent back to it, apart from a
// WM_NOTIFY that its children send it. The ids are 0 because the receiver is itself the sender.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                             \
    VS_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, VS_CODE(code), 0, 0, nullptr,               \
             (vsThis->*(memberFxn))(VS_NOTIFY->pNMHDR, VS_NOTIFY->pResult))
// The handler is CtlColor, without the On prefix and without a window parameter, because the
// object is the control being coloured. The brush it returns becomes the result.
#define ON_WM_CTLCOLOR_REFLECT()                                                                           \
    VS_MESSAGE_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, vsCall.result = reinterpret_cast<LRESULT>(vsThis->CtlColor( \
                                                         CDC::FromHandle(reinterpret_cast<HDC>(vsCall.wParam)),     \
                                                         vsCall.message - WM_CTLCOLORMSGBOX)))
// The control id in wParam is dropped, since the control draws its own items.
#define ON_WM_DRAWITEM_REFLECT() \
    VS_MESSAGE_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, vsThis->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(vsCall.lParam)))
#define ON_WM_MEASUREITEM_REFLECT() \
    VS_MESSAGE_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, vsThis->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(vsCall.lParam)))
// No scroll bar is passed, unlike OnHScroll, because the object is the control that scrolled.
#define ON_WM_HSCROLL_REFLECT() \
    VS_MESSAGE_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, vsThis->HScroll(LOWORD(vsCall.wParam), HIWORD(vsCall.wParam)))
#define ON_WM_VSCROLL_REFLECT() \
    VS_MESSAGE_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, vsThis->VScroll(LOWORD(vsCall.wParam), HIWORD(vsCall.wParam)))
