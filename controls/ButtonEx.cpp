/*
 * Paints a button from bitmaps for its normal, pressed and disabled states and follows hovering
 * and pressing itself. LoadBitmaps fills the slots in that order and fits the window to the normal
 * picture; DrawItem then paints the slot ShownBitmap picks. In group mode the pressed picture
 * marks the button whose value is selected, not the one being pushed. Hovering is kept up by a
 * short timer that looks at the cursor again, so the hover edge goes away without any message that
 * the mouse has left.
 */
#include "controls/ButtonEx.h"

#include "controls/ButtonExArtwork.h"
#include "controls/ControlResourceServices.h"
#include "controls/MiddleServices.h"
#include "platform/gdi/GdiSurface.h"

namespace {

// The application's hook first (it gives none), then the resource.
HBITMAP LoadOne(UINT id, LPCTSTR name)
{
    if (name) {
        if (HBITMAP external = GetMiddleServices().controlResources->LoadExternalBitmap(CString(name))) return external;
    }
    return LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(id));
}

// Gives (0, 0) for a null handle or a failed query, so a normal picture that does not load leaves
// the button with no size.
CSize BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObject(bitmap, sizeof(info), &info))
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

} // namespace

IMPLEMENT_DYNAMIC(CButtonEx, CButton)

BEGIN_MESSAGE_MAP(CButtonEx, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CButtonEx::~CButtonEx()
{
    // The button owns the handles in both arrays, including one that came from LoadExternalBitmap,
    // so none of them may be shared with other code.
    for (HBITMAP& b : m_bitmaps)
        if (b)
            DeleteObject(b);
    for (HBITMAP& b : m_sharp)
        if (b)
            DeleteObject(b);
    if (m_tooltip) {
        if (m_tooltip->GetSafeHwnd())
            m_tooltip->DestroyWindow();
        delete m_tooltip;
    }
}

// May be called again: the old handles are freed and both slots cleared first, so an id of 0
// leaves its slot empty. Only the normal picture decides the result; a pressed or disabled one
// that fails to load is not reported.
BOOL CButtonEx::LoadBitmaps(UINT normal, UINT pressed, UINT disabled, LPCTSTR normalName, LPCTSTR pressedName,
                            LPCTSTR disabledName)
{
    RegisterButtonExArtwork();
    const UINT ids[3] = {normal, pressed, disabled};
    const LPCTSTR names[3] = {normalName, pressedName, disabledName};
    for (int i = 0; i < 3; ++i) {
        if (m_bitmaps[i])
            DeleteObject(m_bitmaps[i]);
        if (m_sharp[i])
            DeleteObject(m_sharp[i]);
        m_bitmaps[i] = m_sharp[i] = nullptr;
        if (ids[i] == 0)
            continue;
        m_bitmaps[i] = LoadOne(ids[i], names[i]);
        if (VsFindBitmap(ids[i] | kButtonExSharp))
            m_sharp[i] = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(ids[i] | kButtonExSharp));
    }
    // Measured from the ordinary picture, never the sharp one, because m_width and m_height are in
    // units and DrawItem stretches either picture to them.
    const CSize size = BitmapSize(m_bitmaps[0]);
    m_width = size.cx;
    m_height = size.cy;
    SizeToBitmap();
    return m_bitmaps[0] != nullptr;
}

// The move itself redraws nothing, so the parent is told to repaint the old and new areas
// together. After shrinking from 40 to 24 pixels, the strip left bare would otherwise keep the old
// picture.
void CButtonEx::SizeToBitmap()
{
    if (!GetSafeHwnd())
        return;
    CRect old;
    GetWindowRect(&old);
    SetWindowPos(nullptr, 0, 0, m_width, m_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    CRect now;
    GetWindowRect(&now);
    if (CWnd* parent = GetParent()) {
        CRect both;
        both.UnionRect(&old, &now);
        parent->ScreenToClient(&both);
        parent->InvalidateRect(&both);
    }
}

// Only the first successful call counts; later ones return at once and do not change the text. If
// the tooltip window cannot be made, the pointer is cleared so that another call can try again.
void CButtonEx::SetTooltip(LPCTSTR text)
{
    if (m_tooltip || !GetSafeHwnd())
        return;
    m_tooltip = new CToolTipCtrl;
    if (!m_tooltip->Create(this)) {
        delete m_tooltip;
        m_tooltip = nullptr;
        return;
    }
    m_tooltip->Activate(TRUE);
    m_tooltip->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (text && *text)
        m_tooltip->AddTool(this, text);
}

void CButtonEx::SetGroupValue(int value)
{
    m_groupMode = TRUE;
    m_groupValue = value;
}

// Repaints this button only, so the other buttons of a group need the call as well to drop their
// pressed picture.
void CButtonEx::SetGroupSelection(int value)
{
    m_groupSelection = value;
    if (GetSafeHwnd())
        Invalidate();
}

// Being disabled comes before group selection, and the normal picture stands in when no disabled
// one is loaded. In group mode a button of value 3 gives slot 1 while the selection is 3, pushed
// or not.
int CButtonEx::ShownBitmap() const
{
    if (!IsWindowEnabled())
        return m_bitmaps[2] ? 2 : 0;
    if (m_groupMode)
        return m_groupSelection == m_groupValue ? 1 : 0;
    return (GetState() & BST_PUSHED) ? 1 : 0;
}

void CButtonEx::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc)
        return;
    const int which = ShownBitmap();
    // On a screen of two pixels per unit the picture drawn at twice the size.
    const bool sharp = VsGetDCScale(dis->hDC) >= 2 && m_sharp[which];
    if (HBITMAP bitmap = sharp ? m_sharp[which] : m_bitmaps[which]) {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory.GetSafeHdc(), bitmap);
        const CSize size = BitmapSize(bitmap);
        dc->StretchBlt(0, 0, m_width, m_height, &memory, 0, 0, size.cx, size.cy, SRCCOPY);
        // The bitmap has to leave the memory context before that is destroyed, as a bitmap still
        // selected cannot be deleted later.
        SelectObject(memory.GetSafeHdc(), old);
    }
    if (m_groupMode && m_hovering && IsWindowEnabled()) {
        CRect client;
        GetClientRect(&client);
        const COLORREF light = RGB(192, 192, 192);
        const COLORREF dark = RGB(128, 128, 128);
        // The first colour goes to the top and left, so light first looks raised and dark first
        // looks sunken.
        if (m_pressed)
            dc->Draw3dRect(&client, dark, light);
        else
            dc->Draw3dRect(&client, light, dark);
    }
}

// Inside the window each call starts the timer again, which keeps the check going every 100 ms;
// outside it is not restarted and the checking ends. Repainting only on a change avoids needless
// flicker.
void CButtonEx::TestHover(CPoint screenPoint)
{
    CRect window;
    GetWindowRect(&window);
    if (window.PtInRect(screenPoint)) {
        SetTimer(kHoverTimer, 100);
        if (!m_hovering) {
            m_hovering = 1;
            Invalidate();
        }
    } else if (m_hovering) {
        m_hovering = 0;
        Invalidate();
    }
}

void CButtonEx::OnMouseMove(UINT flags, CPoint point)
{
    if (m_trackHover && IsWindowEnabled()) {
        ClientToScreen(&point);
        TestHover(point);
    }
    CButton::OnMouseMove(flags, point);
}

void CButtonEx::OnTimer(UINT_PTR id)
{
    if (id != kHoverTimer) {
        CButton::OnTimer(id);
        return;
    }
    KillTimer(kHoverTimer);
    CPoint cursor;
    GetCursorPos(&cursor);
    TestHover(cursor);
}

// m_pressed only turns the hover edge in DrawItem. Default hands the message on to the button's
// own handling, without which there would be no push state and no click.
void CButtonEx::OnLButtonDown(UINT, CPoint)
{
    m_pressed = 1;
    Invalidate();
    Default();
}

void CButtonEx::OnLButtonUp(UINT, CPoint)
{
    m_pressed = 0;
    Invalidate();
    Default();
}

// Leaves the background unpainted, since the picture covers the button and erasing first would
// flicker.
BOOL CButtonEx::OnEraseBkgnd(CDC*)
{
    return FALSE;
}

// The tooltip gets the message before a double click is rewritten as a press, so it sees the
// original.
BOOL CButtonEx::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip && m_tooltip->GetSafeHwnd())
        m_tooltip->RelayEvent(msg);
    if (msg->message == WM_LBUTTONDBLCLK)
        msg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(msg);
}

LRESULT CButtonEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A double click that comes straight to the window, not through the
    // queue's pre-translation, is a press as well: quick clicks each count.
    if (message == WM_LBUTTONDBLCLK)
        message = WM_LBUTTONDOWN;
    return CButton::WindowProc(message, wParam, lParam);
}
