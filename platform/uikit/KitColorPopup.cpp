/*
 * Shows a grid of colours in a pop-up window and sends the pick to an owner window as
 * WM_KIT_COLORSELECTED. Create stores the request, then either lets the installed hook answer at
 * once or opens the window. After that, mouse, key and focus messages lead to Accept or Cancel,
 * and m_done lets only the first of these take effect. Destroying the window ends in
 * PostNcDestroy, where an autoDelete popup frees itself. Painting and hit-testing share the same
 * rectangle methods, so they agree. The picker button opens a popup with itself as owner and
 * passes the choice on to its parent.
 */
#include "platform/uikit/KitColorPopup.h"

#include "platform/gdi/DC.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/Popups.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include "platform/uikit/KitQt.h"


#include <algorithm>
#include <iterator>

namespace {

const int kColumns = 8;
const int kCell = 18;
const int kRow = 22;
const int kMargin = 4;

// The index decides the place on screen: swatch i sits in column i % 8 of row i / 8, so the 40
// colours fill five rows there, not the rows of this listing.
const COLORREF kSwatches[] = {
    RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
    RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
    RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
    RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
    RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
    RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
    RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
};

VsKitColorPopupHook g_hook;
CKitColorPopup* g_open = nullptr;

}  // namespace

// The previous hook is returned so that the caller can put it back afterwards.
VsKitColorPopupHook VsSetKitColorPopupHook(VsKitColorPopupHook hook)
{
    VsKitColorPopupHook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

CKitColorPopup::CKitColorPopup(BOOL autoDelete, COLORREF) : m_autoDelete(autoDelete) {}

CKitColorPopup::~CKitColorPopup()
{
    if (g_open == this)
        g_open = nullptr;
}

CKitColorPopup* CKitColorPopup::GetOpenPopup()
{
    return g_open;
}

int CKitColorPopup::SwatchCount()
{
    return static_cast<int>(std::size(kSwatches));
}

COLORREF CKitColorPopup::SwatchColor(int index)
{
    // An index out of range gives 0, which is also the black of swatch 0, so callers must check
    // against SwatchCount to tell them apart.
    return index >= 0 && index < SwatchCount() ? kSwatches[index] : 0;
}

CRect CKitColorPopup::DefaultRect() const
{
    // Without the entry the rectangle is empty but still lies at the margin, because SwatchRect
    // starts the grid from its bottom.
    return (m_style & KITCPS_DEFAULT) ? CRect(kMargin, kMargin, kMargin + kColumns * kCell, kMargin + kRow)
                                      : CRect(kMargin, kMargin, kMargin, kMargin);
}

CRect CKitColorPopup::SwatchRect(int index) const
{
    // With the default entry the grid starts at 4 + 22 + 2 = 28, without it at 4. Swatch 10 is
    // column 2, row 1, so with the entry it starts at x = 40, y = 46.
    const int top = DefaultRect().bottom + ((m_style & KITCPS_DEFAULT) ? 2 : 0);
    const int x = kMargin + (index % kColumns) * kCell, y = top + (index / kColumns) * kCell;
    return CRect(x, y, x + kCell, y + kCell);
}

CRect CKitColorPopup::MoreRect() const
{
    // Even when empty, this rectangle sets the height of the window in Create. With both entries
    // the last swatch ends at 118, this one spans 120 to 142, and the height is 146.
    const int top = SwatchRect(SwatchCount() - 1).bottom + 2;
    return (m_style & KITCPS_MORECOLORS) ? CRect(kMargin, top, kMargin + kColumns * kCell, top + kRow)
                                         : CRect(kMargin, top, kMargin, top);
}

BOOL CKitColorPopup::Create(const CRect& screenRect, CWnd* owner, DWORD style, COLORREF color, COLORREF defaultColor)
{
    m_owner = owner;
    m_style = style;
    m_color = color;
    m_default = defaultColor;
    // The hook answers in place of a window. With autoDelete the object is gone when this branch
    // returns, so the caller must not use the pointer after a TRUE result.
    if (g_hook) {
        COLORREF chosen = color;
        const bool accepted = g_hook(color, chosen);
        m_done = true;
        if (accepted && m_owner && m_owner->m_hWnd)
            m_owner->SendMessage(WM_KIT_COLORSELECTED, chosen, 0);
        if (m_autoDelete)
            delete this;
        return TRUE;
    }
    const CRect more = MoreRect();
    const int width = kColumns * kCell + 2 * kMargin, height = more.bottom + kMargin;
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr);
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, className, nullptr, WS_POPUP | WS_BORDER, screenRect.left,
                  screenRect.bottom, width, height, owner ? owner->m_hWnd : nullptr, nullptr))
        return FALSE;
    // A pop-up dropping from the rectangle: it takes the keyboard, and
    // Escape or a click outside hides it, which cancels the choice.
    g_open = this;
    if (!VsShowPopupWindow(m_hWnd, screenRect))
        ShowWindow(SW_SHOW);
    return TRUE;
}

void CKitColorPopup::Accept(COLORREF color)
{
    if (m_done)
        return;
    // Set before DestroyWindow, because losing the focus or being hidden during destruction would
    // otherwise lead into Cancel.
    m_done = true;
    m_color = color;
    // Copied to a local because DestroyWindow reaches PostNcDestroy, which may delete this object.
    // After that only locals and parameters may be used.
    CWnd* owner = m_owner;
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    DestroyWindow();
    if (owner && owner->m_hWnd)
        owner->SendMessage(WM_KIT_COLORSELECTED, color, 0);
}

void CKitColorPopup::Cancel()
{
    if (m_done || m_choosing)
        return;
    m_done = true;
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    DestroyWindow();
}

void CKitColorPopup::PostNcDestroy()
{
    if (g_open == this)
        g_open = nullptr;
    if (m_autoDelete)
        delete this;
}

LRESULT CKitColorPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CKitPaintDC dc(this);
        const KitPalette& palette = dc.m_palette;
        if (m_style & KITCPS_DEFAULT) {
            CRect r = DefaultRect();
            dc.Draw3dRect(&r, palette.border, palette.border);
            dc.DrawText(CString(u"Default"), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        for (int i = 0; i < SwatchCount(); ++i) {
            CRect r = SwatchRect(i);
            r.DeflateRect(2, 2);
            dc.FillSolidRect(&r, kSwatches[i]);
            // The swatch equal to the starting colour gets the highlighted frame. A colour outside
            // the table marks none.
            const bool current = kSwatches[i] == m_color;
            dc.Draw3dRect(&r, current ? palette.pressedFill : palette.border, current ? palette.pressedFill : palette.border);
        }
        if (m_style & KITCPS_MORECOLORS) {
            CRect r = MoreRect();
            dc.Draw3dRect(&r, palette.border, palette.border);
            dc.DrawText(CString(u"More Colors..."), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        CRect client;
        GetClientRect(&client);
        // While the popup holds the capture, releases outside its client area arrive here too, and
        // they count as a cancel. A release in a gap between the entries falls through and leaves
        // the popup open.
        if (!client.PtInRect(point)) {
            Cancel();
            return 0;
        }
        if ((m_style & KITCPS_DEFAULT) && DefaultRect().PtInRect(point)) {
            Accept(m_default);
            return 0;
        }
        for (int i = 0; i < SwatchCount(); ++i) {
            if (SwatchRect(i).PtInRect(point)) {
                Accept(kSwatches[i]);
                return 0;
            }
        }
        if ((m_style & KITCPS_MORECOLORS) && MoreRect().PtInRect(point)) {
            if (CWnd::GetCapture() == this)
                ReleaseCapture();
            CColorDialog dialog(m_color, CC_FULLOPEN, m_owner);
            // The flag must be cleared before Cancel is called below, since Cancel returns at once
            // while it is set and the popup would stay.
            m_choosing = true;
            const INT_PTR answer = dialog.DoModal();
            m_choosing = false;
            if (answer == IDOK)
                Accept(dialog.GetColor());
            else
                Cancel();
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            Cancel();
            return 0;
        }
        break;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        Cancel();
        return 0;
    case WM_SHOWWINDOW:
        // Hidden by the pop-up's closing: it goes once the hiding is over.
        if (!wParam && !m_done)
            PostMessage(WM_CANCELMODE);
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// CKitColorPicker ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKitColorPicker, CWnd)

namespace {

// Dialog templates place the button by class name; the dialog makes it a picker.
class PickerClass : public VsWindowClass {
public:
    PickerClass() : VsWindowClass(CString(KIT_COLORPICKER_CLASS)) {}
    CWnd* NewObject() const override { return new CKitColorPicker; }
};

const VsClassRegistration<PickerClass> g_pickerClass;

} // namespace

BEGIN_MESSAGE_MAP(CKitColorPicker, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_KIT_COLORSELECTED, &CKitColorPicker::OnColorSelected)
END_MESSAGE_MAP()

CKitColorPicker::CKitColorPicker() = default;

// Only repaints. The parent is told in OnColorSelected, so setting a colour from code sends no
// notification.
void CKitColorPicker::SetColor(COLORREF color)
{
    m_color = color;
    if (m_hWnd)
        Invalidate();
}

void CKitColorPicker::ShowPopup()
{
    CRect rect;
    GetWindowRect(&rect);
    // The popup owns itself once Create succeeds, and with a hook installed it is already deleted
    // by then, so the pointer is not kept.
    auto* popup = new CKitColorPopup(TRUE);
    if (!popup->Create(rect, this, KITCPS_DEFAULT | KITCPS_MORECOLORS, m_color, m_default))
        delete popup;
}

void CKitColorPicker::OnLButtonUp(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point) && IsWindowEnabled())
        ShowPopup();
}

LRESULT CKitColorPicker::OnColorSelected(WPARAM wParam, LPARAM)
{
    // The colour is stored before the parent hears of it, so a handler that calls GetColor reads
    // the new one.
    SetColor(static_cast<COLORREF>(wParam));
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), KITCPN_SELENDOK), reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
}

void CKitColorPicker::OnPaint()
{
    CKitPaintDC dc(this, IsWindowEnabled() ? CKitPaintManager::Palette().face : CKitPaintManager::GetDisabledFillColor());
    const KitPalette& palette = dc.m_palette;
    const CRect client = dc.m_client;
    dc.Draw3dRect(&client, palette.border, palette.border);
    CRect swatch(client);
    swatch.DeflateRect(4, 4);
    // Leaves room for the arrow: in a client area 60 wide the swatch spans 4 to 46 and the arrow
    // is placed at 52.
    swatch.right -= 10;
    dc.FillSolidRect(&swatch, m_color);
    KitDrawDropArrow(dc, client.right - 8, client.top + client.Height() / 2, palette.text);
}
