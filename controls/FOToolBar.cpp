// CFOToolBar and CFlyout: a tool bar with fly-out groups of tools.

#include "controls/FOToolBar.h"

#include "platform/windowing/MDIFrameWnd.h"
#include "platform/windowing/Resources.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFOToolBar, CToolBar)
IMPLEMENT_DYNAMIC(CFlyout, CToolBar)

BEGIN_MESSAGE_MAP(CFOToolBar, CToolBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CFlyout, CToolBar)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// The tip text is the part of the command's string after the line break.
constexpr int kLongestTip = 255;
constexpr int kTipFontSize = 10;

// The active document frame of the main window, the main window itself, or
// (with no main window) the frame the bar sits in.
CWnd* ActiveFrameOf(const CWnd& bar)
{
    CWnd* main = AfxGetMainWnd();
    if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(main)) {
        if (CWnd* child = mdi->MDIGetActive())
            return child;
    }
    if (main)
        return main;
    return bar.GetParentFrame();
}

}  // namespace

// ---- CFOToolBar ------------------------------------------------------------------------------

CFOToolBar::CFOToolBar() = default;

CFOToolBar::~CFOToolBar()
{
    CloseFlyout();
}

CFOToolBar::Group* CFOToolBar::FindGroup(UINT command)
{
    for (Group& group : m_groups)
        if (group.command == command)
            return &group;
    return nullptr;
}

void CFOToolBar::MarkFlyoutButton(int imageIndex)
{
    CImageList& images = GetImageList();
    const std::vector<BYTE>* pixels = images.VsImagePixels(imageIndex);
    // An image without pixels is left as it is.
    if (!pixels)
        return;
    const CSize size = images.GetImageSize();
    const int w = size.cx;
    const int h = size.cy;
    std::vector<BYTE> marked = *pixels;
    // The right triangle through (w - 4, h - 1), (w - 1, h - 1) and (w - 1, h - 4).
    for (int y = std::max(0, h - 4); y < h; ++y) {
        for (int x = std::max(0, w - 4); x < w; ++x) {
            // Skips the pixels above the diagonal of the 4 x 4 corner. In a 16 x 16 image (12, 15)
            // gives 0 + 3 = 3 and is painted, while (13, 13) gives 1 + 1 = 2 and is not; ten
            // pixels turn black.
            if ((x - (w - 4)) + (y - (h - 4)) < 3)
                continue;
            BYTE* p = &marked[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = 0;
            p[3] = 255;
        }
    }
    HICON icon = VsCreateIcon(marked.data(), w, h, 0, 0);
    images.Replace(imageIndex, icon);
    DestroyIcon(icon);
}

// Separators take a place among the buttons but have no picture. For the buttons A, separator, B,
// C, button 3 has one separator before it and so picture 2. An index past the end counts as the
// last button.
int CFOToolBar::ImageIndexOf(int button) const
{
    const int last = std::min(button, GetCount() - 1);
    int separators = 0;
    for (int i = 0; i < last; ++i)
        separators += GetItemID(i) == ID_SEPARATOR ? 1 : 0;
    return last - separators;
}

void CFOToolBar::ArmOpenTimer(UINT milliseconds)
{
    if (m_hWnd)
        SetTimer(kOpenTimer, milliseconds, nullptr);
}

void CFOToolBar::DisarmOpenTimer()
{
    if (m_hWnd)
        KillTimer(kOpenTimer);
}

void CFOToolBar::CloseFlyout()
{
    if (!m_flyout)
        return;
    // The member is emptied before the window is destroyed, so a message handled during the
    // destruction already finds no fly-out.
    std::unique_ptr<CFlyout> flyout = std::move(m_flyout);
    if (flyout->m_hWnd)
        flyout->DestroyWindow();
}

void CFOToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    CToolBar::OnLButtonDown(flags, point);
    // Kept for the timer and the release: OpenFlyout places the fly-out by this index, and
    // OnLButtonUp changes the button it names.
    m_pressed = HitTest(point);
    if (m_pressed < 0)
        return;
    const Group* group = FindGroup(GetItemID(m_pressed));
    if (!group)
        return;
    m_flyoutId = group->toolBarId;
    CRect button;
    GetItemRect(m_pressed, &button);
    // For a button whose right and bottom edges are at 40 and 30, the corner covers x 30 to 39 and
    // y 20 to 29. A press there waits 10 ms, one elsewhere on the button 500 ms.
    const CRect corner(button.right - kCornerSquare, button.bottom - kCornerSquare, button.right, button.bottom);
    ArmOpenTimer(corner.PtInRect(point) ? kCornerDelay : kHoldDelay);
}

void CFOToolBar::OnTimer(UINT_PTR id)
{
    if (id != kOpenTimer)
        return;
    OpenFlyout();
}

void CFOToolBar::OpenFlyout()
{
    CloseFlyout();
    // A window timer repeats until it is killed; left running, it would close and reopen the
    // fly-out at each tick.
    DisarmOpenTimer();
    if (m_pressed < 0)
        return;
    CWnd* frame = ActiveFrameOf(*this);
    if (!frame)
        return;
    auto flyout = std::make_unique<CFlyout>(this, frame);
    // On failure m_flyout stays empty, so the release that follows is treated as an ordinary
    // click.
    if (!flyout->CreateEx(frame, TBSTYLE_FLAT,
                          WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                          CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !flyout->LoadToolBar(m_flyoutId)) {
        if (flyout->m_hWnd)
            flyout->DestroyWindow();
        return;
    }
    CRect button;
    GetItemRect(m_pressed, &button);
    ClientToScreen(&button);
    const DWORD style = GetBarStyle();
    const bool floating = (style & CBRS_FLOATING) != 0;
    const bool sideDocked = !floating && (style & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0 &&
                            (style & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) == 0;
    // For a button at (100, 50) to (124, 74) on the screen, a bar docked at the left opens its
    // fly-out at (124, 48), beside the button; a floating or top-docked bar opens it at (98, 74),
    // below the button.
    CPoint corner = sideDocked ? CPoint(button.right, button.top - 2) : CPoint(button.left - 2, button.bottom);
    // Floated in the frame at that corner: the frame's client coordinates.
    frame->ScreenToClient(&corner);
    const CSize size = flyout->CalcFixedLayout(FALSE, TRUE);
    flyout->SetWindowPos(&CWnd::wndTop, corner.x, corner.y, size.cx, size.cy, SWP_SHOWWINDOW);
    flyout->SetFocus();
    m_flyout = std::move(flyout);
}

void CFOToolBar::OnMouseMove(UINT flags, CPoint point)
{
    // Moves that reach the bar while the fly-out is open are passed on in the fly-out's own
    // coordinates, so its highlight follows a drag that began on the button.
    if (m_flyout && m_flyout->m_hWnd) {
        CPoint inFlyout = point;
        ClientToScreen(&inFlyout);
        m_flyout->ScreenToClient(&inFlyout);
        m_flyout->SetFocus();
        m_flyout->SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(inFlyout.x, inFlyout.y));
    }
    CToolBar::OnMouseMove(flags, point);
}

void CFOToolBar::OnLButtonUp(UINT flags, CPoint point)
{
    // A release before the delay has run out stops the fly-out from opening, and the press remains
    // a plain click.
    DisarmOpenTimer();
    // Noted now because CloseFlyout empties m_flyout before the last line needs the answer.
    const bool flyoutWasOpen = m_flyout != nullptr;
    if (m_flyout && m_flyout->m_hot >= 0 && m_pressed >= 0) {
        CFlyout& flyout = *m_flyout;
        const int hot = flyout.m_hot;
        const UINT chosen = flyout.GetItemID(hot);
        // The group is looked up by the command the button still has. After SetButtonInfo the
        // button carries the chosen one, which FindGroup would not find until group->command
        // follows.
        Group* group = FindGroup(GetItemID(m_pressed));
        const int image = ImageIndexOf(m_pressed);
        UINT id = 0;
        UINT style = 0;
        int flyoutImage = 0;
        flyout.GetButtonInfo(hot, id, style, flyoutImage);
        if (HICON icon = flyout.GetImageList().ExtractIcon(flyoutImage)) {
            GetImageList().Replace(image, icon);
            DestroyIcon(icon);
        }
        UINT pressedId = 0;
        UINT pressedStyle = 0;
        int pressedImage = 0;
        GetButtonInfo(m_pressed, pressedId, pressedStyle, pressedImage);
        SetButtonInfo(m_pressed, chosen, pressedStyle, image);
        // Replace has overwritten the old picture together with its triangle, so the mark is drawn
        // again on the new one.
        MarkFlyoutButton(image);
        if (group)
            group->command = chosen;
        Invalidate();
        // The button at m_specialIndex takes the chosen tool's picture and command like the
        // others, but a nonzero m_specialCmd is what runs.
        const UINT command =
            m_specialCmd && m_pressed == m_specialIndex ? static_cast<UINT>(m_specialCmd) : chosen;
        // Posted and not sent, so the command runs after this handler has closed the fly-out.
        if (CWnd* target = ActiveFrameOf(*this))
            target->PostMessage(WM_COMMAND, command, 0);
    }
    // Ends the life of the fly-out that the reference above names; nothing may use that reference
    // from here on.
    CloseFlyout();
    // With a fly-out open the release is the fly-out's choice, never a
    // click of the button that opened it.
    CToolBar::OnLButtonUp(flags, flyoutWasOpen ? CPoint(-32000, -32000) : point);
}

// ---- CFlyout ---------------------------------------------------------------------------------

CFlyout::CFlyout(CFOToolBar* owner, CWnd* parent) : m_tip(std::make_unique<CBubble>()), m_owner(owner)
{
    m_tip->Create(parent);
    m_tip->SetFontSize(kTipFontSize);
}

CFlyout::~CFlyout()
{
    if (m_tip && m_tip->m_hWnd)
        m_tip->DestroyWindow();
}

void CFlyout::OnMouseMove(UINT flags, CPoint point)
{
    const int hit = HitTest(point);
    CFrameWnd* frame = GetParentFrame();
    auto clearHelp = [frame] {
        if (frame)
            frame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(u""));
    };
    if (hit < 0) {
        // Off the buttons the last highlighted one stays the choice.
        clearHelp();
        return;
    }
    if (hit != m_hot && m_hot >= 0) {
        SetButtonStyle(m_hot, GetButtonStyle(m_hot) & ~TBBS_CHECKED);
        clearHelp();
    }
    // This is the choice the owner reads on release. It starts at -1, so a release before any
    // button was touched changes nothing.
    m_hot = hit < GetCount() ? hit : -1;
    if (m_hot < 0)
        return;
    // The checked state serves as the highlight, which is why the previous button loses it first.
    SetButtonStyle(m_hot, GetButtonStyle(m_hot) | TBBS_CHECKED);
    if (frame)
        frame->SendMessage(WM_SETMESSAGESTRING, GetItemID(m_hot));
    CString tip = GetButtonTip(m_hot);
    if (tip.GetLength() > kLongestTip)
        tip = tip.Left(kLongestTip);
    if (m_tip && m_tip->IsCreated())
        m_tip->ShowNow(tip);
    (void)flags;
}

void CFlyout::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_owner || !m_owner->m_hWnd)
        return;
    CPoint inOwner = point;
    ClientToScreen(&inOwner);
    m_owner->ScreenToClient(&inOwner);
    // The owner makes the choice, then closes and deletes this fly-out before SendMessage returns,
    // so no member may be used after this line.
    m_owner->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(inOwner.x, inOwner.y));
}
