// CCaptureDlg: life cycle, picking and finishing.

#include "app/CaptureDlg.h"

#include "platform/windowing/ScreenScale.h"

#include "document/CaptureOverlayServices.h"
#include "platform/desktop/Monitors.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/desktop/WindowTree.h"

#include <algorithm>

namespace {

const VsDialogTemplate& CaptureTemplate()
{
    static const VsDialogTemplate t = [] {
        // A bare pop-up: the window is placed over the monitor when it runs.
        // The hidden buttons give Enter and Esc their dialog meaning.
        VsDialogTemplate d{CCaptureDlg::IDD, DS_SETFONT | WS_POPUP, 0, 0, 0, 186, 95, u"", nullptr, 0, {}};
        d.items = {
            VsDefPushButton(u"OK", IDOK, 129, 7, 50, 14, 0),
            VsPushButton(u"Cancel", IDCANCEL, 129, 24, 50, 14, 0),
        };
        for (VsDialogItem& item : d.items)
            item.style &= ~DWORD(WS_VISIBLE);
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(CaptureTemplate());

CDesktopCaptureScreen g_realScreen;
ICaptureScreenServices* g_screen = nullptr;

}  // namespace

ICaptureScreenServices& GetCaptureScreenServices() { return g_screen ? *g_screen : g_realScreen; }
void SetCaptureScreenServices(ICaptureScreenServices* screen) { g_screen = screen; }

BEGIN_MESSAGE_MAP(CCaptureDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCaptureDlg::CCaptureDlg(CWnd* parent) : CDialog(&CaptureTemplate(), parent)
{
    m_penThin.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    m_penThick.CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    // Rows alternating 0x55 and 0xAA: a one-pixel checkerboard (rows padded to 16 bits).
    static const WORD kChecker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    m_bmpPattern.CreateBitmap(8, 8, 1, 1, kChecker);
    m_brushPattern.CreatePatternBrush(&m_bmpPattern);
    m_font.CreateFont(10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, u"Arial");
    RegisterCaptureCursors();
    m_cursorFirst = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_CROSS_FIRST));
    m_cursorSecond = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_CROSS_SECOND));
    m_cursorZoom = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_CROSS_ZOOM));
}

// The cursors are the program's registered ones and stay with it.
CCaptureDlg::~CCaptureDlg() = default;

BOOL CCaptureDlg::OnInitDialog()
{
    m_nScale = std::max(1, VsScreenPixelsPerUnit());
    if (m_pImageRGB)
        LayOutImage();
    else
        FreezeScreen();
    if (!m_strRefusal.IsEmpty()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (m_rcPreset.right != m_rcPreset.left) {
        m_rcSel[0] = m_rcPreset.left;
        m_rcSel[1] = m_rcPreset.top;
        m_rcSel[2] = m_rcPreset.right;
        m_rcSel[3] = m_rcPreset.bottom;
        Finish();
        return TRUE;
    }
    CDialog::OnInitDialog();
    if (m_pParentWnd && m_pParentWnd->GetSafeHwnd() && GetCaptureScreenServices().Monitors().size() >= 2)
        m_pParentWnd->EnableWindow(TRUE);
    if (m_bWindowMode) {
        m_bStarted = 1;
        SetWindowText(u"Capture");
    }
    ShowOverlay();
    return TRUE;
}

void CCaptureDlg::ShowOverlay()
{
    // The monitor in window units, so the picture lands dot for dot.
    CRect place(m_rcMonitor.left / m_nScale, m_rcMonitor.top / m_nScale, m_rcMonitor.right / m_nScale,
                m_rcMonitor.bottom / m_nScale);
    if (place.IsRectEmpty())
        place.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    // Unmanaged, so no window manager frames, moves or stacks it.
    VsSetOverrideRedirect(m_hWnd, TRUE);
    SetWindowPos(&CWnd::wndTopMost, place.left, place.top, place.Width(), place.Height(), SWP_SHOWWINDOW);
    if (m_bWindowMode)
        SetForegroundWindow();
    // Every key and click of the display belongs to the overlay until it ends,
    // so none reaches the main window's accelerators or another program.
    m_grabbed = VsGrabInput(m_hWnd, TRUE) != FALSE;
    // Where the pointer is now: the cross shows at once, before any move.
    POINT p{};
    if (::GetCursorPos(&p)) {
        ScreenToClient(&p);
        if (!m_bWindowMode)
            TrackPoint(ToPixels(p));
    }
}

void CCaptureDlg::EndRun(int result)
{
    if (m_grabbed && m_hWnd) {
        VsGrabInput(m_hWnd, FALSE);
        m_grabbed = false;
    }
    EndDialog(result);
}

void CCaptureDlg::OnDestroy()
{
    if (m_grabbed) {
        VsGrabInput(m_hWnd, FALSE);
        m_grabbed = false;
    }
    CDialog::OnDestroy();
}

void CCaptureDlg::OnOK()
{
    // Enter reaching the default button: confirmed without a pick.
    EndRun(IDOK);
}

void CCaptureDlg::OnCancel() { EndRun(IDCANCEL); }

CRect CCaptureDlg::NormalSelection() const
{
    CRect r(m_rcSel[0], m_rcSel[1], m_rcSel[2], m_rcSel[3]);
    r.NormalizeRect();
    return r;
}

BOOL CCaptureDlg::Finish()
{
    const CRect chosen = NormalSelection();
    m_rcPreset = chosen;
    int width = m_nScreenWidth, height = m_nScreenHeight;
    if (width <= 0 || height <= 0) {
        width = ::GetSystemMetrics(SM_CXSCREEN);
        height = ::GetSystemMetrics(SM_CYSCREEN);
    }
    CRect clipped = chosen;
    clipped.right = std::min<LONG>(clipped.right, width);
    clipped.bottom = std::min<LONG>(clipped.bottom, height);
    clipped.left = std::max<LONG>(clipped.left, 0);
    clipped.top = std::max<LONG>(clipped.top, 0);
    if (clipped.Width() < 1 || clipped.Height() < 1) {
        EndRun(IDCANCEL);
        return FALSE;
    }
    m_resultRGB.clear();
    m_nResultWidth = m_nResultHeight = 0;
    if (m_pScreenBits) {
        // One pass from the frozen picture straight into the result's layout.
        const int w = clipped.Width(), h = clipped.Height();
        m_resultRGB.resize(size_t(w) * size_t(h) * 3);
        for (int y = 0; y < h; ++y) {
            const BYTE* from = m_pScreenBits + (size_t(clipped.top + y) * size_t(m_nScreenWidth) + clipped.left) * 4;
            BYTE* to = m_resultRGB.data() + size_t(y) * size_t(w) * 3;
            for (int x = 0; x < w; ++x, from += 4, to += 3) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
        m_nResultWidth = w;
        m_nResultHeight = h;
    }
    EndRun(IDOK);
    return TRUE;
}

BOOL CCaptureDlg::PreTranslateMessage(MSG* msg)
{
    if (!m_bWindowMode && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
        const UINT key = static_cast<UINT>(msg->wParam);
        POINT p{};
        ::GetCursorPos(&p);
        switch (key) {
        case VK_LEFT:
            ::SetCursorPos(std::max<LONG>(p.x - 1, 0), p.y);
            return TRUE;
        case VK_RIGHT:
            ::SetCursorPos(p.x + 1, p.y);
            return TRUE;
        case VK_UP:
            ::SetCursorPos(p.x, std::max<LONG>(p.y - 1, 0));
            return TRUE;
        case VK_DOWN:
            ::SetCursorPos(p.x, p.y + 1);
            return TRUE;
        case VK_RETURN:
            if (m_bStarted) {
                Finish();
                return TRUE;
            }
            m_bStarted = 1;
            m_rcSel[2] = m_rcSel[0];
            m_rcSel[3] = m_rcSel[1];
            Invalidate(FALSE);
            return TRUE;
        case 'Z':
            ToggleZoom();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CCaptureDlg::ToggleZoom()
{
    m_bZoom = !m_bZoom;
    Invalidate(FALSE);
    // The cursor follows the loupe at once.
    OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
}

void CCaptureDlg::OnLButtonDown(UINT, CPoint point)
{
    point = ToPixels(point);
    if (m_bWindowMode) {
        PickWindowAt(point);
        Finish();
        return;
    }
    if (m_bStarted) {
        Finish();
        return;
    }
    TrackPoint(point);
    m_bStarted = 1;
    m_rcSel[2] = m_rcSel[0];
    m_rcSel[3] = m_rcSel[1];
    Invalidate(FALSE);
    OnSetCursor(this, HTCLIENT, WM_LBUTTONDOWN);
}

void CCaptureDlg::OnMouseMove(UINT, CPoint point)
{
    point = ToPixels(point);
    if (m_bWindowMode)
        PickWindowAt(point);
    else
        TrackPoint(point);
}

void CCaptureDlg::OnRButtonDown(UINT, CPoint) { ToggleZoom(); }
void CCaptureDlg::OnRButtonDblClk(UINT, CPoint) { ToggleZoom(); }

BOOL CCaptureDlg::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_bWindowMode) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    }
    HCURSOR cursor = m_bZoom ? m_cursorZoom : (m_bStarted ? m_cursorSecond : m_cursorFirst);
    ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_CROSS));
    return TRUE;
}

void CCaptureDlg::TrackPoint(CPoint p)
{
    if (m_bImageShown) {
        p.x = std::clamp<LONG>(p.x, m_rcImage.left, m_rcImage.right);
        p.y = std::clamp<LONG>(p.y, m_rcImage.top, m_rcImage.bottom);
    }
    const CRect before = MarksArea();
    const int at = m_bStarted ? 2 : 0;
    if (m_rcSel[at] == p.x && m_rcSel[at + 1] == p.y)
        return;
    m_rcSel[at] = p.x;
    m_rcSel[at + 1] = p.y;
    RepaintMarks(before);
}

void CCaptureDlg::RepaintMarks(const CRect& before)
{
    if (!GetSafeHwnd())
        return;
    CRect area = MarksArea();
    area.UnionRect(&area, &before);
    // In units, rounded outward.
    const int k = m_nScale;
    CRect units(area.left / k - 1, area.top / k - 1, (area.right + k - 1) / k + 1, (area.bottom + k - 1) / k + 1);
    InvalidateRect(&units, FALSE);
}

CRect CCaptureDlg::MarksArea() const
{
    if (m_bWindowMode || m_rcSel[0] == -1 && m_rcSel[1] == -1 && m_rcSel[2] == -1 && m_rcSel[3] == -1)
        return CRect(0, 0, 0, 0);
    const CPoint centre = m_bStarted ? MovingPoint() : AnchorPoint();
    // The cross, 20 pixels each way; the loupe, three times half its side
    // each way plus its frame; the size label below and left of the corner.
    const int reach = m_bZoom ? 3 * (m_nZoomSize / 2) + 4 : 22;
    CRect area(centre.x - reach, centre.y - reach, centre.x + reach + 1, centre.y + reach + 1);
    if (m_bStarted) {
        CRect sel = NormalSelection();
        sel.InflateRect(2, 2);
        area.UnionRect(&area, &sel);
        CRect label;
        SizeLabel(&label);
        if (!label.IsRectEmpty())
            area.UnionRect(&area, &label);
        // The label of the last state may stand where the corner was.
        area.InflateRect(0, 0, 1, 20);
        area.left -= 120;
    }
    return area;
}

void CCaptureDlg::PickWindowAt(CPoint p)
{
    POINT screen = p;
    if (!m_rcMonitor.IsRectEmpty()) {
        screen.x += m_rcMonitor.left;
        screen.y += m_rcMonitor.top;
    }
    // The window the X server shows there, below the overlay: never one
    // that is minimised or withdrawn (ours included, which the capture has
    // just taken off the screen).
    HWND found = CWindowTree::TopLevelAt(screen, m_hWnd);
    if (!found)
        return;
    // Down to the deepest visible child under the point.
    for (int depth = 0; depth < 64; ++depth) {
        HWND inner = nullptr;
        for (HWND child = ::GetWindow(found, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            if (::IsWindowVisible(child) && ::GetWindowRect(child, &r) && ::PtInRect(&r, screen)) {
                inner = child;
                break;
            }
        }
        if (!inner)
            break;
        found = inner;
    }
    TCHAR title[512]{};
    ::GetWindowText(found, title, 511);
    m_strWindowText = title;
    RECT r{};
    ::GetWindowRect(found, &r);
    m_rcSel[0] = r.left - m_rcMonitor.left;
    m_rcSel[1] = r.top - m_rcMonitor.top;
    m_rcSel[2] = r.right - m_rcMonitor.left;
    m_rcSel[3] = r.bottom - m_rcMonitor.top;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

namespace {

// The overlay as the document runs it.
class CCaptureDlgOverlay : public ICaptureOverlayServices {
public:
    INT_PTR Run(const CCaptureOverlaySetup& setup, CCaptureOverlayResult& result) override
    {
        CCaptureDlg dialog(AfxGetMainWnd());
        // Through the desktop portal the screen is one picture: no window of
        // another program can be told apart in it, so a window is picked as a
        // rectangle.
        const bool pickWindow = setup.windowMode && !CScreenSnapshot::CapturesThroughPortal();
        dialog.m_bWindowMode = pickWindow;
        if (setup.windowMode && !pickWindow && !setup.image)
            dialog.m_strStatus = u"Windows cannot be picked on this desktop: drag a rectangle around the window."
                                 u"    Esc - Cancel";
        dialog.m_bZoom = setup.zoom;
        dialog.m_bShadeOutside = setup.maskWindow;
        dialog.m_bCaptureCursor = setup.includeCursor;
        dialog.m_bCursorShadow = setup.cursorShadow;
        dialog.m_bCursorGlow = setup.cursorRedGlow;
        dialog.m_rcPreset = setup.presetRect;
        dialog.m_pImageRGB = setup.image;
        dialog.m_nImageWidth = setup.imageWidth;
        dialog.m_nImageHeight = setup.imageHeight;
        const INT_PTR answer = dialog.DoModal();
        if (!dialog.m_strRefusal.IsEmpty()) {
            TellScreenRefused(dialog.m_strRefusal);
            return IDCANCEL;
        }
        if (answer != IDOK)
            return IDCANCEL;
        result.rect = dialog.m_rcPreset;
        result.pixels.swap(dialog.m_resultRGB);
        result.width = dialog.m_nResultWidth;
        result.height = dialog.m_nResultHeight;
        result.windowText = dialog.m_strWindowText;
        return IDOK;
    }
};

}  // namespace

ICaptureOverlayServices& CaptureDlgOverlay()
{
    static CCaptureDlgOverlay overlay;
    return overlay;
}
