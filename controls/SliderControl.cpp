/*
 * Implements two vertical pop-up sliders that work while the mouse button is held. CSliderControl
 * is a button that reads its buddy's text as a percentage and opens a CSliderDlg, which captures
 * the mouse, writes each new value back into the buddy and deletes itself after the release.
 * CSliderEmbDlg is the modal kind: it opens at the cursor and leaves its result in m_nValue. In
 * both, one pixel is one percent and up means more.
 */
#include "controls/SliderControl.h"

#include "platform/uikit/KitStyleParts.h"
#include "raster/MemDC2.h"

#include <algorithm>
#include <cmath>

namespace {

// Both pop-ups are plain windows without controls; their size in pixels is
// set when they open.
const VsDialogTemplate& PopupTemplate(UINT id)
{
    static const VsDialogTemplate slider{CSliderDlg::IDD, WS_POPUP, 0, 0, 0, 10, 52, u"", nullptr, 0, {}};
    static const VsDialogTemplate embedded{CSliderEmbDlg::IDD, WS_POPUP, 0, 0, 0, 20, 52, u"", nullptr, 0, {}};
    return id == CSliderDlg::IDD ? slider : embedded;
}

const VsDialogTemplateRegistration sliderRegistration(PopupTemplate(CSliderDlg::IDD));
const VsDialogTemplateRegistration embeddedRegistration(PopupTemplate(CSliderEmbDlg::IDD));

constexpr int kPopupWidth = 16;
// A hundred pixels of travel with 2 more at each end: 100 percent lies at y = 2 and 0 percent at y
// = 102.
constexpr int kPopupHeight = 104;

} // namespace

// The button ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSliderControl, CButton)

BEGIN_MESSAGE_MAP(CSliderControl, CButton)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CSliderControl::SetBuddy(CWnd* buddy, double minimum, double maximum, BOOL integer)
{
    m_pBuddy = buddy;
    m_dMin = minimum;
    m_dMax = maximum;
    m_bInteger = integer ? 1 : 0;
}

BOOL CSliderControl::Create(const RECT& rect, CWnd* parent, UINT nID)
{
    if (!CButton::Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, parent, nID)) return FALSE;
    Size();
    return TRUE;
}

void CSliderControl::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    Size();
}

void CSliderControl::Size()
{
    // A button taken over from a dialog template may lack the owner-draw style, without which
    // DrawItem would not be called.
    ModifyStyle(0, BS_OWNERDRAW);
    CRect rect;
    GetWindowRect(&rect);
    // A child window is placed in its parent's coordinates, so the screen rectangle is converted
    // first.
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&rect);
    // The width given by the caller or template is replaced; only position and height are kept.
    const int width = std::max(5 * GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CXHTHUMB));
    SetWindowPos(nullptr, rect.left, rect.top, width, rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_rcButton = CRect(0, 0, width, rect.Height());
}

int CSliderControl::PercentOf(const CString& text) const
{
    const double v = _tstof(text);
    const double span = m_dMax - m_dMin;
    // Equal bounds leave no travel: the thumb sits at the bottom.
    if (!(span != 0.0)) return 0;
    // With bounds 0 and 200 the text 50 gives 25. Reversed bounds work too, as both factors turn
    // negative: 25 between 100 and 0 gives 75.
    const double percent = (v - m_dMin) * (100.0 / span);
    // Written as a negation so that a result that is not a number also ends at 0.
    if (!(percent > 0.0)) return 0;
    if (percent >= 100.0) return 100;
    return static_cast<int>(percent);
}

CString CSliderControl::TextFor(int percent) const
{
    const double k = 100.0 / (m_dMax - m_dMin);
    // The inverse of PercentOf: 25 percent of 0 to 200 gives 50. Equal bounds make k infinite, and
    // the minimum is used.
    double v = (k != 0.0 && std::isfinite(k)) ? m_dMin + percent / k : m_dMin;
    // Goes to the nearest multiple of the step: 47 with step 5 is 9.4 steps, which becomes 9 and
    // so 45.
    if (m_nStep > 1) v = std::trunc(v / m_nStep + 0.5) * m_nStep;
    CString text;
    if (m_bInteger) {
        // Bounded first, since a double beyond the range of int cannot be converted.
        const double bounded = std::max(-2147483648.0, std::min(2147483647.0, v));
        text.Format(u"%d", static_cast<int>(bounded));
    } else {
        CString format;
        // Builds the format from the digit count: 3 gives %#.3lG, where # keeps trailing zeros, so
        // 2.5 is written as 2.50.
        format.Format(u"%%#.%dlG", m_nDigits);
        text.Format(format, v);
    }
    return text;
}

void CSliderControl::UpdateBuddy()
{
    if (m_pBuddy && m_pBuddy->GetSafeHwnd()) m_pBuddy->SetWindowText(TextFor(m_nPercent));
}

void CSliderControl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // The style's push button with a down arrow, as the buttons beside it.
    const CRect box = m_rcButton.IsRectEmpty() ? CRect(dis->rcItem) : m_rcButton;
    CDC::FromHandle(dis->hDC)->FillSolidRect(&box, GetSysColor(COLOR_BTNFACE));
    // The button looks pressed for as long as its pop-up is open.
    KitDrawSliderButton(m_hWnd, dis->hDC, box, m_pPopup != nullptr || (dis->itemState & ODS_SELECTED) != 0);
}

void CSliderControl::OnLButtonDown(UINT, CPoint point)
{
    // One pop-up at a time. The base class is not called, so the button starts no press of its own
    // and the pop-up can hold the mouse.
    if (!IsWindowEnabled() || m_pPopup) return;
    if (m_pBuddy) {
        if (!m_pBuddy->IsWindowEnabled()) return;
        CString text;
        m_pBuddy->GetWindowText(text);
        // Starts from what the buddy shows now, which the user may have typed since the last
        // slide.
        m_nPercent = PercentOf(text);
    }
    CRect screen;
    GetWindowRect(&screen);
    const CPoint anchor(screen.left + screen.Width() / 2, screen.top + point.y);
    auto* popup = new CSliderDlg(this);
    // Once open, the pop-up belongs to itself and is deleted in PostNcDestroy; this pointer only
    // refers to it.
    m_pPopup = popup;
    if (!popup->Open(anchor)) {
        m_pPopup = nullptr;
        delete popup;
    }
}

// The pop-up of the button ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CSliderDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CSliderDlg::CSliderDlg(CSliderControl* owner) : m_pOwner(owner)
{
}

BOOL CSliderDlg::Open(CPoint anchor)
{
    if (!CreateIndirect(&PopupTemplate(IDD), m_pOwner)) return FALSE;
    m_nStartTop = 100 - m_pOwner->m_nPercent;
    // Places the window so that the handle lies under the pointer: at 30 percent m_nStartTop is
    // 70, the window starts 72 above the anchor and the handle is drawn at y = 72.
    SetWindowPos(nullptr, anchor.x - kPopupWidth / 2, anchor.y - 2 - m_nStartTop, kPopupWidth, kPopupHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetCapture();
    m_bMoved = 0;
    // Shown without activation, so the focus stays where it was.
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

BOOL CSliderDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CSliderDlg::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    const int percent = m_pOwner ? m_pOwner->m_nPercent : 0;
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    // The desktop style's slider, its handle where the pointer sets the value.
    KitSliderFace face;
    face.vertical = true;
    face.pressed = true;
    KitDrawSlider(m_hWnd, dc.GetSafeHdc(), client, 102 - percent, face);
    dc.Draw3dRect(&client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
}

void CSliderDlg::OnMouseMove(UINT, CPoint point)
{
    if (!m_pOwner || m_finished) return;
    // Keeps a plain click from rewriting the buddy: 51 in 0 to 200 is cut to 25 percent and would
    // come back as 50.
    if (point.y - 2 == m_nStartTop && !m_bMoved) {
        // The first report comes from where the pop-up opened.
        m_bMoved = 1;
        return;
    }
    // The capture reports positions outside the window too, so the value is held at the ends.
    m_pOwner->m_nPercent = std::max(0, std::min(100, 102 - point.y));
    m_pOwner->UpdateBuddy();
    RedrawWindow();
}

void CSliderDlg::OnLButtonUp(UINT, CPoint)
{
    Default();
    // Last, because it destroys the window and with it this object.
    Finish();
}

void CSliderDlg::OnCaptureChanged(CWnd*)
{
    // The pointer taken away (another grab, a window going) ends the slide as a release would.
    if (!m_finished && GetSafeHwnd()) PostMessage(WM_LBUTTONUP);
}

void CSliderDlg::Finish()
{
    if (m_finished) return;
    // Set before the capture is released: that sends WM_CAPTURECHANGED at once, and
    // OnCaptureChanged would otherwise post another release.
    m_finished = true;
    if (GetCapture() == this) ReleaseCapture();
    if (CSliderControl* owner = m_pOwner) {
        // Cleared before the parent hears of the end, so its handler already finds the button
        // without a pop-up.
        owner->m_pPopup = nullptr;
        if (CWnd* parent = owner->GetParent())
            parent->SendMessage(WM_SLIDER_POPUP_END, 0, static_cast<LPARAM>(owner->GetDlgCtrlID()));
    }
    DestroyWindow();
}

void CSliderDlg::PostNcDestroy()
{
    // Covers a window destroyed without Finish, which would leave the button with a dangling
    // pointer.
    if (m_pOwner && m_pOwner->m_pPopup == this) m_pOwner->m_pPopup = nullptr;
    delete this;
}

// The modal pop-up slider -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CSliderEmbDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CSliderEmbDlg::CSliderEmbDlg(CWnd* parent) : CDialog(&PopupTemplate(IDD), parent)
{
    m_nIDTemplate = IDD;
    m_font.CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, 0, u"Arial");
}

CSliderEmbDlg::~CSliderEmbDlg()
{
    if (m_hBitmap) DeleteObject(m_hBitmap);
}

void CSliderEmbDlg::SetBitmap(UINT bitmapId)
{
    // This system offers no external picture under the name "sharpen.bmp":
    // the resource serves.
    if (m_hBitmap) DeleteObject(m_hBitmap);
    m_hBitmap = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmapId));
    // Reset first, so that a failed load does not keep the size of the previous picture.
    m_nBitmapWidth = m_nBitmapHeight = 0;
    if (m_hBitmap) {
        BITMAP info{};
        if (::GetObject(m_hBitmap, sizeof(info), &info)) {
            m_nBitmapWidth = info.bmWidth;
            m_nBitmapHeight = info.bmHeight;
        }
    }
}

BOOL CSliderEmbDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nValue = std::max(0, std::min(100, m_nValue));
    CPoint cursor;
    GetCursorPos(&cursor);
    // Puts the handle under the cursor: with margin 10 and value 30 the window starts 80 above it,
    // and OnPaint draws the handle at y = 80.
    SetWindowPos(nullptr, cursor.x - 8, cursor.y - 100 + (m_nValue - m_nMargin), 35, 2 * m_nMargin + 100,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    SetCapture();
    return TRUE;
}

BOOL CSliderEmbDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CSliderEmbDlg::OnMouseMove(UINT, CPoint point)
{
    // Undoes that placement: y = 80 with margin 10 gives 30 again.
    m_nValue = std::max(0, std::min(100, m_nMargin - point.y + 100));
    Invalidate();
    Default();
}

void CSliderEmbDlg::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() == this) ReleaseCapture();
    // The value is the one from the last move, or the starting value if there was none.
    EndDialog(IDOK);
}

void CSliderEmbDlg::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    if (m_hBitmap) {
        CDC picture;
        picture.CreateCompatibleDC(&dc);
        CBitmap* old = picture.SelectObject(CBitmap::FromHandle(m_hBitmap));
        dc.BitBlt(0, 0, m_nBitmapWidth, m_nBitmapHeight, &picture, 0, 0, SRCCOPY);
        // The bitmap must leave the memory DC before it can be deleted or selected elsewhere.
        picture.SelectObject(old);
    }
    // The desktop style's slider down the left, over the picture when there
    // is one, the value beside its handle.
    const int t = m_nMargin + 100 - m_nValue;
    KitSliderFace face;
    face.vertical = true;
    face.pressed = true;
    KitDrawSlider(m_hWnd, dc.GetSafeHdc(), CRect(0, 0, 16, client.Height()), t, face);
    dc.Draw3dRect(&client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    CString text;
    text.Format(u"%d", m_nValue);
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    const CSize extent = dc.GetTextExtent(text);
    CRect box(17, t - extent.cy / 2, 17 + extent.cx + 1, t - extent.cy / 2 + extent.cy);
    // Near the ends the number would be cut off, so its box is pushed back inside: a top of -1
    // moves it down by 1.
    if (box.top < client.top) box.OffsetRect(0, client.top - box.top);
    if (box.bottom > client.bottom) box.OffsetRect(0, client.bottom - box.bottom);
    // On the desktop's face, in its text colour; on the picture, which keeps
    // its own colours on any palette, in black or white, whichever stands
    // out on it (the palette's light text vanished on it on a dark desktop).
    COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    if (m_hBitmap) {
        // Read before the number is drawn, at the box's upper right. Channels of 200, 150 and 100
        // add up to 450, above 384, so the text is black.
        const COLORREF ground = dc.GetPixel(box.right - 1, box.top);
        ink = GetRValue(ground) + GetGValue(ground) + GetBValue(ground) > 3 * 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    }
    dc.SetTextColor(ink);
    dc.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(oldFont);
}
