/*
 * Supplies the numeric vocabulary of the Windows-style message protocol as compile-time constants,
 * with two macros that unpack mouse-wheel parameters. A message number selects how its two
 * parameters and its result are read, and the later groups give the values found there: size and
 * activation codes, hit codes, scroll codes, key codes and notification codes. Groups reuse the
 * same small numbers, so a constant has meaning only beside the message or call it belongs to.
 * Some groups are bit masks to be combined with OR, others are plain sequences to be compared for
 * equality.
 */
#pragma once
// Message numbers and the codes that travel in their parameters, with the
// values of the window system the program was written for: numbers cross
// between the program and the engine library and are stored in settings.

#include "platform/framework/Types.h"

// Window messages -------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
// Sent while the window is still being created, after WM_NCCREATE; a result of -1 makes the
// creation fail.
inline constexpr UINT WM_CREATE = 0x0001;
// Child windows still exist at this point; WM_NCDESTROY follows once they are gone.
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
// wParam holds a SIZE_ code; lParam packs the client width in its low word and the height in its
// high word.
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
// Turning drawing back on does not repaint what changed meanwhile, so the caller invalidates the
// window afterwards.
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
// The length leaves out the terminating null, so a buffer for WM_GETTEXT needs one character more:
// 5 characters need room for 6.
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Produced from the window's invalid area when nothing more urgent waits; a handler that does not
// validate the area gets the message again and again.
inline constexpr UINT WM_PAINT = 0x000F;
// A request that the window may refuse; the default handling destroys the window.
inline constexpr UINT WM_CLOSE = 0x0010;
// Ends the message loop by making GetMessage return 0, so it never reaches a window procedure
// through dispatch.
inline constexpr UINT WM_QUIT = 0x0012;
// A nonzero result says the background has been erased and needs no further erasing when painting
// begins.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
// The framework's single colour message, standing for the separate WM_CTLCOLORMSGBOX to
// WM_CTLCOLORSTATIC messages.
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_CANCELMODE = 0x001F;
// The low word of lParam is a hit code from the HT group, the high word the mouse message that
// caused it.
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_CHILDACTIVATE = 0x0022;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_DELETEITEM = 0x002D;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
// Sent before the change, so the receiver can still alter the proposed position and size;
// WM_WINDOWPOSCHANGED reports the outcome.
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
// The default handling derives WM_SIZE and WM_MOVE from this message, so a window that handles it
// without passing it on gets neither.
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_COPYDATA = 0x004A;
// lParam points to a header in the sender's memory, so the message is sent and not posted: the
// pointer need not outlive the call.
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;
// lParam is a screen point, or -1 for both coordinates when the keyboard asked for the menu.
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_STYLECHANGING = 0x007C;
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_NCCREATE = 0x0081;
// The last message a window gets, which makes it the place to release data tied to the window.
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
// Shares its value with WM_KEYDOWN: WM_KEYFIRST and WM_KEYLAST are the bounds of a filter for
// keyboard messages, not messages themselves.
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
// wParam is a character here, but a virtual-key code in WM_KEYDOWN. The message comes from
// translating the key press, so a loop that skips TranslateMessage never produces it.
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_KEYLAST = 0x0109;
inline constexpr UINT WM_INITDIALOG = 0x0110;
// The low word of wParam is the command or control id and the high word the notification code;
// lParam is the control's handle, null for a menu command.
inline constexpr UINT WM_COMMAND = 0x0111;
// The low four bits of wParam are used internally, so mask it with 0xFFF0 before comparing it with
// a command.
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
// Like WM_PAINT it yields to other messages, and missed ticks are merged, so counting these
// messages does not measure time.
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
// When the menu closes, the flags word is 0xFFFF and the menu handle is null, so test for that
// before reading an item id.
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
// The seven numbers from here to WM_CTLCOLORSTATIC are consecutive, so subtracting this one gives
// the kind of control: 0x0138 - 0x0132 = 6 for a static.
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// The lower bound of a mouse filter, equal to WM_MOUSEMOVE; WM_MOUSELAST is the upper one.
// Non-client mouse messages lie outside this range.
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
// Takes the place of the second WM_LBUTTONDOWN of a double click, so code that counts presses must
// handle both.
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// lParam is in screen coordinates, unlike the button and move messages, whose points are relative
// to the client area.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_MOUSEHWHEEL = 0x020E;
inline constexpr UINT WM_MOUSELAST = 0x020E;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_SIZING = 0x0214;
// Tells a window that it has lost the mouse capture, so a drag in progress has to end here even
// without a button-up message.
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
// Comes once for each TrackMouseEvent request, so tracking must be asked for again when the mouse
// returns.
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT WM_HOTKEY = 0x0312;
inline constexpr UINT WM_PRINT = 0x0317;
inline constexpr UINT WM_PRINTCLIENT = 0x0318;
// The framework's idle message sent to dialogs while their modal loop waits.
inline constexpr UINT WM_KICKIDLE = 0x036A;
// The application framework's own messages.
inline constexpr UINT WM_SIZEPARENT = 0x0361;
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
inline constexpr UINT WM_INITIALUPDATE = 0x0364;
inline constexpr UINT WM_RECALCPARENT = 0x0368;
// Multiple-document windows.
inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
// Message numbers below WM_USER belong to the system; WM_USER up to 0x7FFF to
// window classes; WM_APP up to 0xBFFF to the program; 0xC000 up to 0xFFFF are
// handed out by RegisterWindowMessage.
inline constexpr UINT WM_USER = 0x0400;
// Private messages that go to windows of other classes start here, because a control may already
// use the same WM_USER number for its own purpose.
inline constexpr UINT WM_APP = 0x8000;

// Key and button state in wParam of mouse messages -----------------------------
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;
inline constexpr UINT MK_XBUTTON1 = 0x0020;
inline constexpr UINT MK_XBUTTON2 = 0x0040;
// One notch of an ordinary wheel. Finer wheels report parts of it, so sum them before scrolling:
// three turns of 40 make one notch.
inline constexpr int WHEEL_DELTA = 120;
// The cast to short keeps the sign: a high word of 0xFF88 becomes -120, a turn towards the user,
// where the bare word would read 65416.
#define GET_WHEEL_DELTA_WPARAM(w) (static_cast<short>(HIWORD(w)))
#define GET_KEYSTATE_WPARAM(w) (LOWORD(w))

// WM_SIZE --------------------------------------------------------------------
inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;
inline constexpr UINT SIZE_MAXSHOW = 3;
inline constexpr UINT SIZE_MAXHIDE = 4;

// WM_ACTIVATE ------------------------------------------------------------------
inline constexpr UINT WA_INACTIVE = 0;
inline constexpr UINT WA_ACTIVE = 1;
// Both active codes are nonzero, so comparing with WA_ACTIVE alone misses activation by a click.
inline constexpr UINT WA_CLICKACTIVE = 2;

// WM_MOUSEACTIVATE results -----------------------------------------------------
inline constexpr int MA_ACTIVATE = 1;
// The two EAT results also discard the mouse message, so the click that activates the window does
// not press anything in it.
inline constexpr int MA_ACTIVATEANDEAT = 2;
inline constexpr int MA_NOACTIVATE = 3;
inline constexpr int MA_NOACTIVATEANDEAT = 4;

// WM_NCHITTEST results and the hit code of WM_SETCURSOR ------------------------
inline constexpr int HTERROR = -2;
// Passes the hit on to a window beneath in the same thread. As this code and HTERROR are negative,
// take a hit code from a message word as a signed short.
inline constexpr int HTTRANSPARENT = -1;
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTSYSMENU = 3;
inline constexpr int HTGROWBOX = 4;
inline constexpr int HTMENU = 5;
inline constexpr int HTHSCROLL = 6;
inline constexpr int HTVSCROLL = 7;
inline constexpr int HTMINBUTTON = 8;
inline constexpr int HTMAXBUTTON = 9;
// The codes 10 to 17 are the sizing edges and corners, so one range test from HTLEFT to
// HTBOTTOMRIGHT recognises them all.
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;
inline constexpr int HTBORDER = 18;
inline constexpr int HTCLOSE = 20;
inline constexpr int HTHELP = 21;

// Scroll codes of WM_HSCROLL and WM_VSCROLL -------------------------------------
inline constexpr UINT SB_LINEUP = 0;
// Horizontal names repeat the vertical values, so one switch can serve both directions but cannot
// list both names as cases.
inline constexpr UINT SB_LINELEFT = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_LINERIGHT = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGELEFT = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_PAGERIGHT = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
// Sent repeatedly during the drag, with SB_THUMBPOSITION at its end. The position in the message
// has only 16 bits; ranges past 65535 need the position read with SIF_TRACKPOS.
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_LEFT = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_RIGHT = 7;
// Marks the end of a scroll action and asks for no movement.
inline constexpr UINT SB_ENDSCROLL = 8;

// The same codes as a slider reports them.
inline constexpr UINT TB_LINEUP = 0;
inline constexpr UINT TB_LINEDOWN = 1;
inline constexpr UINT TB_PAGEUP = 2;
inline constexpr UINT TB_PAGEDOWN = 3;
inline constexpr UINT TB_THUMBPOSITION = 4;
inline constexpr UINT TB_THUMBTRACK = 5;
inline constexpr UINT TB_TOP = 6;
inline constexpr UINT TB_BOTTOM = 7;
inline constexpr UINT TB_ENDTRACK = 8;

// Which scroll bar: of a window (horizontal, vertical) or a scroll-bar control.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
// Equals 0x0017: it leaves out SIF_DISABLENOSCROLL, which changes how a needless bar is shown and
// names no value to read or set.
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// Answers to WM_GETDLGCODE -------------------------------------------------------
inline constexpr UINT DLGC_WANTARROWS = 0x0001;
inline constexpr UINT DLGC_WANTTAB = 0x0002;
inline constexpr UINT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS, so an answer cannot tell the two apart.
inline constexpr UINT DLGC_WANTMESSAGE = 0x0004;
inline constexpr UINT DLGC_HASSETSEL = 0x0008;
inline constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr UINT DLGC_RADIOBUTTON = 0x0040;
inline constexpr UINT DLGC_WANTCHARS = 0x0080;
inline constexpr UINT DLGC_STATIC = 0x0100;
inline constexpr UINT DLGC_BUTTON = 0x2000;

// Dialog messages.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
// This pair takes 0x0400 and 0x0401, so a dialog's own messages must not start at WM_USER itself.
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// Stands in the high word of the answer to DM_GETDEFID when the low word holds a default button's
// id, which sets that answer apart from 0 for none.
inline constexpr WORD DC_HASDEFID = 0x534B;

// TrackMouseEvent ----------------------------------------------------------------
inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_NONCLIENT = 0x00000010;
inline constexpr DWORD TME_QUERY = 0x40000000;
// Combined with the kind of tracking to stop, such as TME_CANCEL | TME_LEAVE.
inline constexpr DWORD TME_CANCEL = 0x80000000;
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// PeekMessage and waiting --------------------------------------------------------
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;
inline constexpr DWORD QS_KEY = 0x0001;
inline constexpr DWORD QS_MOUSEMOVE = 0x0002;
inline constexpr DWORD QS_MOUSEBUTTON = 0x0004;
inline constexpr DWORD QS_POSTMESSAGE = 0x0008;
inline constexpr DWORD QS_TIMER = 0x0010;
inline constexpr DWORD QS_PAINT = 0x0020;
inline constexpr DWORD QS_SENDMESSAGE = 0x0040;
inline constexpr DWORD QS_HOTKEY = 0x0080;
inline constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
// Covers key, mouse-move and mouse-button input (0x0007) and one further bit, 0x0400, that has no
// name of its own here.
inline constexpr DWORD QS_INPUT = 0x0407;
// QS_INPUT with the bits 0x0008 to 0x0080 added; QS_ALLPOSTMESSAGE (0x0100) is not among them.
inline constexpr DWORD QS_ALLINPUT = 0x04FF;
inline constexpr DWORD INFINITE = 0xFFFFFFFF;
// The base of a range: a wait on several handles returns this plus the index of the one that ended
// it.
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
// The same number as INFINITE, but one is a result and the other a time to wait.
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// Owner drawing --------------------------------------------------------------------
inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
// The ODA_ bits say why drawing is asked for, the ODS_ bits what state to draw; both can have
// several bits set.
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_DEFAULT = 0x0020;
inline constexpr UINT ODS_HOTLIGHT = 0x0040;
inline constexpr UINT ODS_INACTIVE = 0x0080;
inline constexpr UINT ODS_NOACCEL = 0x0100;
inline constexpr UINT ODS_NOFOCUSRECT = 0x0200;
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// Common notification codes of WM_NOTIFY ---------------------------------------------
inline constexpr UINT NM_FIRST = 0U - 0U;
// Counts down from zero in unsigned arithmetic, which wraps by definition: this is 0xFFFFFFFF and
// NM_CLICK 0xFFFFFFFE. Keep such codes in a UINT, since a test for a negative value never
// succeeds.
inline constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
inline constexpr UINT NM_CLICK = NM_FIRST - 2;
inline constexpr UINT NM_DBLCLK = NM_FIRST - 3;
inline constexpr UINT NM_RETURN = NM_FIRST - 4;
inline constexpr UINT NM_RCLICK = NM_FIRST - 5;
inline constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
inline constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
inline constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
inline constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
inline constexpr UINT NM_HOVER = NM_FIRST - 13;
inline constexpr UINT NM_RELEASEDCAPTURE = NM_FIRST - 16;

// Virtual-key codes ---------------------------------------------------------------------
// Letters and digits are their upper-case ASCII codes ('A'..'Z', '0'..'9').
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_CANCEL = 0x03;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_XBUTTON1 = 0x05;
inline constexpr UINT VK_XBUTTON2 = 0x06;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_CLEAR = 0x0C;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
// The Alt key. With it held, key presses arrive as WM_SYSKEYDOWN and not WM_KEYDOWN.
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
// VK_PRIOR and VK_NEXT are the Page Up and Page Down keys.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_SELECT = 0x29;
inline constexpr UINT VK_PRINT = 0x2A;
inline constexpr UINT VK_EXECUTE = 0x2B;
inline constexpr UINT VK_SNAPSHOT = 0x2C;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_HELP = 0x2F;
inline constexpr UINT VK_LWIN = 0x5B;
inline constexpr UINT VK_RWIN = 0x5C;
inline constexpr UINT VK_APPS = 0x5D;
// The digit is the code less VK_NUMPAD0, so 0x67 gives 7. These differ from the codes of the
// top-row digits, and with Num Lock off the keys report navigation codes instead.
inline constexpr UINT VK_NUMPAD0 = 0x60;
inline constexpr UINT VK_NUMPAD1 = 0x61;
inline constexpr UINT VK_NUMPAD2 = 0x62;
inline constexpr UINT VK_NUMPAD3 = 0x63;
inline constexpr UINT VK_NUMPAD4 = 0x64;
inline constexpr UINT VK_NUMPAD5 = 0x65;
inline constexpr UINT VK_NUMPAD6 = 0x66;
inline constexpr UINT VK_NUMPAD7 = 0x67;
inline constexpr UINT VK_NUMPAD8 = 0x68;
inline constexpr UINT VK_NUMPAD9 = 0x69;
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SEPARATOR = 0x6C;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
// Function keys are consecutive, so key n is VK_F1 + n - 1: F12 is 0x70 + 11 = 0x7B, and F24 is
// 0x87.
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
inline constexpr UINT VK_F12 = 0x7B;
inline constexpr UINT VK_F13 = 0x7C;
inline constexpr UINT VK_F24 = 0x87;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;
// The left and right codes serve key-state queries; WM_KEYDOWN carries the neutral VK_SHIFT,
// VK_CONTROL or VK_MENU.
inline constexpr UINT VK_LSHIFT = 0xA0;
inline constexpr UINT VK_RSHIFT = 0xA1;
inline constexpr UINT VK_LCONTROL = 0xA2;
inline constexpr UINT VK_RCONTROL = 0xA3;
inline constexpr UINT VK_LMENU = 0xA4;
inline constexpr UINT VK_RMENU = 0xA5;
// The numbered OEM keys produce characters that depend on the keyboard layout, so use WM_CHAR when
// the character matters.
inline constexpr UINT VK_OEM_1 = 0xBA;
// Plus, comma, minus and period keep these codes on every layout, unlike the numbered OEM keys.
inline constexpr UINT VK_OEM_PLUS = 0xBB;
inline constexpr UINT VK_OEM_COMMA = 0xBC;
inline constexpr UINT VK_OEM_MINUS = 0xBD;
inline constexpr UINT VK_OEM_PERIOD = 0xBE;
inline constexpr UINT VK_OEM_2 = 0xBF;
inline constexpr UINT VK_OEM_3 = 0xC0;
inline constexpr UINT VK_OEM_4 = 0xDB;
inline constexpr UINT VK_OEM_5 = 0xDC;
inline constexpr UINT VK_OEM_6 = 0xDD;
inline constexpr UINT VK_OEM_7 = 0xDE;
