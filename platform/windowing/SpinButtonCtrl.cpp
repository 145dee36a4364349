/*
 * Builds the up-down arrows from two tool buttons in a box and runs them by window messages. The
 * public methods mostly pack their arguments into UDM_ messages, which Proc answers from the
 * range, position and buddy handle in SpinState. Clicks take another way, through Step, which asks
 * the parent, moves the position and then reports it. With UDS_SETBUDDYINT the buddy's text counts
 * as input too: a step or a position query reads it back first, so a typed number replaces the
 * stored one.
 */
#include "platform/windowing/SpinButtonCtrl.h"

#include "platform/windowing/ControlCore.h"
#include "platform/windowing/WindowApi.h"

#include <QBoxLayout>
#include <QToolButton>

namespace {

// The range may run downwards, as it does at first: with lower 100 and upper 0 the up arrow takes
// 1 from the position. Code that compares with the bounds must therefore order them first.
struct SpinState : VsControlState {
    int lower = 100;
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
};

// The buddy shows the position with thousands separators unless UDS_NOTHOUSANDS.
CString PositionText(int pos, bool separators)
{
    CString digits;
    digits.Format(u"%d", pos < 0 ? -pos : pos);
    if (separators) {
        // Works from the right, so an insertion does not shift the places still to come: 1234567
        // becomes 1234,567 and then 1,234,567. The sign is added afterwards, or -123 would turn
        // into -,123.
        for (int i = digits.GetLength() - 3; i > 0; i -= 3)
            digits.Insert(i, u',');
    }
    return pos < 0 ? CString(u"-") + digits : digits;
}

// The position the buddy's text gives; false when it is no number in the range.
bool PositionFromBuddy(const SpinState& s, int& pos)
{
    CString text = VsGetWindowText(s.buddy);
    text.Remove(u',');
    text.Trim();
    if (text.IsEmpty())
        return false;
    // A minus sign alone is no number, so at least one character must follow it.
    int i = text[0] == u'-' ? 1 : 0;
    if (i >= text.GetLength())
        return false;
    for (int j = i; j < text.GetLength(); ++j) {
        if (text[j] < u'0' || text[j] > u'9')
            return false;
    }
    const long long value = _wtol(text);
    if (value < std::min(s.lower, s.upper) || value > std::max(s.lower, s.upper))
        return false;
    // Written only on success. Callers pass the stored position itself, which thus keeps its last
    // good value when the text can't be used.
    pos = static_cast<int>(value);
    return true;
}

void ShowInBuddy(VsWindow& w)
{
    auto* s = w.State<SpinState>();
    if (s->buddy && (w.style & UDS_SETBUDDYINT))
        SetWindowText(s->buddy, PositionText(s->pos, !(w.style & UDS_NOTHOUSANDS)));
}

void Step(HWND hwnd, int direction)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w)
        return;
    auto* s = w->State<SpinState>();
    // The result is ignored on purpose of the step: with unusable text it starts from the last
    // good position.
    if (s->buddy && (w->style & UDS_SETBUDDYINT))
        PositionFromBuddy(*s, s->pos);
    // Up (or right) moves toward the upper end of the range, whichever way it runs.
    const int delta = s->upper >= s->lower ? direction : -direction;
    // The parent can also change iDelta in this structure; the step below uses the value it leaves
    // there.
    NMUPDOWN nm{{nullptr, 0, UDN_DELTAPOS}, s->pos, delta};
    if (VsNotifyParentWith(*w, nm.hdr) != 0)
        return;
    // The parent's handler may have destroyed the control, so the window and its state are looked
    // up again.
    if (!(w = VsFindWindow(hwnd)))
        return;
    s = w->State<SpinState>();
    const int low = std::min(s->lower, s->upper);
    const int high = std::max(s->lower, s->upper);
    // Summed in 64 bits, so a position near the limit of int can't overflow before it is brought
    // into the range.
    long long next = static_cast<long long>(s->pos) + nm.iDelta;
    // Wrapping lands on the opposite end and drops the excess: in 0 to 100, a step of 5 from 99
    // gives 0 with UDS_WRAP and 100 without.
    if (next < low)
        next = (w->style & UDS_WRAP) ? high : low;
    else if (next > high)
        next = (w->style & UDS_WRAP) ? low : high;
    s->pos = static_cast<int>(next);
    ShowInBuddy(*w);
    const UINT message = (w->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    const HWND parent = w->parent;
    // The message has room for 16 bits of the position: 70000 arrives as 4464. UDM_GETPOS32 gives
    // the full value.
    VsSendMessage(parent, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(s->pos)), reinterpret_cast<LPARAM>(hwnd));
    VsSendMessage(parent, message, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(s->pos)), reinterpret_cast<LPARAM>(hwnd));
}

// Places the arrows at the buddy's edge and narrows the buddy to make room.
void AttachToBuddy(VsWindow& w)
{
    auto* s = w.State<SpinState>();
    if (!s->buddy || !(w.style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
        return;
    RECT buddy{};
    GetWindowRect(s->buddy, &buddy);
    // MoveWindow takes a child's place in its parent's coordinates, while GetWindowRect gives
    // screen ones. The rectangle is mapped as two points.
    MapWindowPoints(nullptr, w.parent, reinterpret_cast<LPPOINT>(&buddy), 2);
    const int width = w.outer->width() > 0 ? w.outer->width() : 16;
    const int height = buddy.bottom - buddy.top;
    if (w.style & UDS_ALIGNRIGHT) {
        // For a buddy from 10 to 110 and arrows 16 wide, the buddy shrinks to 10 to 94 and the
        // arrows take 94 to 110.
        MoveWindow(s->buddy, buddy.left, buddy.top, buddy.right - buddy.left - width, height, TRUE);
        MoveWindow(w.hwnd, buddy.right - width, buddy.top, width, height, TRUE);
    } else {
        MoveWindow(s->buddy, buddy.left + width, buddy.top, buddy.right - buddy.left - width, height, TRUE);
        MoveWindow(w.hwnd, buddy.left, buddy.top, width, height, TRUE);
    }
}

class SpinClass : public VsWindowClass {
public:
    SpinClass() : VsWindowClass(CString(UPDOWN_CLASS)) {}
    bool IsNative() const override { return true; }
    CWnd* NewObject() const override { return new CSpinButtonCtrl; }

    QWidget* CreateWidget(VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) const override
    {
        w.control = std::make_unique<SpinState>();
        const bool horizontal = (cs.style & UDS_HORZ) != 0;
        auto* box = new QWidget(parent);
        // The increasing arrow is added first, so this direction puts it on the right, or on top
        // when vertical.
        auto* layout = new QBoxLayout(horizontal ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        const HWND hwnd = w.hwnd;
        for (int direction : {1, -1}) {
            auto* arrow = new QToolButton(box);
            arrow->setArrowType(horizontal ? (direction > 0 ? Qt::RightArrow : Qt::LeftArrow)
                                           : (direction > 0 ? Qt::UpArrow : Qt::DownArrow));
            arrow->setAutoRepeat(true);
            // Clicking an arrow leaves the keyboard focus where it was, for instance in the buddy.
            arrow->setFocusPolicy(Qt::NoFocus);
            arrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            arrow->setObjectName(direction > 0 ? QStringLiteral("up") : QStringLiteral("down"));
            // The handler keeps the handle, not the window record, so Step can find out whether
            // the window still exists.
            QObject::connect(arrow, &QToolButton::clicked, box, [hwnd, direction] { Step(hwnd, direction); });
            layout->addWidget(arrow);
        }
        w.outer = box;
        return box;
    }

    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        auto* s = w.State<SpinState>();
        switch (message) {
        case WM_CREATE:
            // The automatic buddy is the window made just before the arrows.
            if ((w.style & UDS_AUTOBUDDY) && !s->buddy)
                s->buddy = GetWindow(w.hwnd, GW_HWNDPREV);
            AttachToBuddy(w);
            return 0;
        // The words are signed, so 0xFFFF means -1. A new range leaves the position alone until
        // the next step or set.
        case UDM_SETRANGE:
            s->upper = static_cast<short>(LOWORD(lParam));
            s->lower = static_cast<short>(HIWORD(lParam));
            return 0;
        case UDM_GETRANGE:
            return MAKELONG(s->upper, s->lower);
        case UDM_SETRANGE32:
            s->lower = static_cast<int>(wParam);
            s->upper = static_cast<int>(lParam);
            return 0;
        case UDM_GETRANGE32:
            if (wParam)
                *reinterpret_cast<int*>(wParam) = s->lower;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = s->upper;
            return 0;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            const int old = s->pos;
            const int value = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
            // std::clamp needs its bounds in order, which a downward range doesn't give.
            s->pos = std::clamp(value, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
            ShowInBuddy(w);
            return old;
        }
        case UDM_GETPOS:
        case UDM_GETPOS32: {
            bool ok = true;
            if (s->buddy && (w.style & UDS_SETBUDDYINT))
                ok = PositionFromBuddy(*s, s->pos);
            if (message == UDM_GETPOS32) {
                if (lParam)
                    *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
                return s->pos;
            }
            // The high word is 1 when the buddy's text gave no position; the low word then holds
            // the last good one.
            return MAKELONG(s->pos, ok ? 0 : 1);
        }
        case UDM_SETBUDDY: {
            const HWND old = s->buddy;
            s->buddy = reinterpret_cast<HWND>(wParam);
            AttachToBuddy(w);
            return reinterpret_cast<LRESULT>(old);
        }
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(s->buddy);
        default:
            return VsGenericProc(w, message, wParam, lParam);
        }
    }
};

const VsClassRegistration<SpinClass> g_registration;

}  // namespace

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID)
{
    return CWnd::Create(UPDOWN_CLASS, nullptr, style, rect, parent, nID);
}

void CSpinButtonCtrl::SetRange(short lower, short upper)
{
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
}

void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

DWORD CSpinButtonCtrl::GetRange() const
{
    return static_cast<DWORD>(SendMessage(UDM_GETRANGE));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    const DWORD range = GetRange();
    // Right only for bounds that fit 16 signed bits: an upper end of 70000 reads as 4464.
    lower = static_cast<short>(HIWORD(range));
    upper = static_cast<short>(LOWORD(range));
}

int CSpinButtonCtrl::SetPos(int pos)
{
    // Proc reads the low word as signed, so 40000 would arrive as -25536 before clamping; SetPos32
    // takes such values.
    return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(pos, 0)));
}

int CSpinButtonCtrl::GetPos() const
{
    // Returns the packed answer unsplit, error word included. A position of -1 comes back as 65535
    // until the low word is cast to short.
    return static_cast<int>(SendMessage(UDM_GETPOS));
}

int CSpinButtonCtrl::SetPos32(int pos)
{
    return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos));
}

int CSpinButtonCtrl::GetPos32(BOOL* error) const
{
    return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    // A null buddy detaches the present one; the result is the buddy that was set before.
    return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
}
