/*
 * Shows a frameless border around the part of the screen to record and drives the recording of it.
 * OnInitDialog measures the border, restores the saved place and takes the hot keys; later moves
 * and resizes republish the hole's edges as atomics, which the worker reads. StartPause starts the
 * worker, whose Run feeds the capture loop, and afterwards flips the capture's state word between
 * recording and paused. The loop posts notes back to the window, which turn into the status text.
 * Stop waits for the worker, then Finish stores the settings, releases the keys and calls the
 * owner's callback, which may delete the recorder.
 */
#include "animation/RecordDlg.h"

#include "animation/RecordFinishDlg.h"
#include "animation/RecordSettingsDlg.h"
#include "animation/RecordToolBar.h"
#include "animation/UserDiffData.h"
#include "platform/desktop/HotKeys.h"
#include "platform/desktop/Monitors.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>

namespace {

constexpr const char16_t* kSection = u"Settings";
constexpr UINT_PTR kBlinkTimer = 0;
constexpr UINT kBlinkMs = 500;
// How far along the border a corner reaches, and how deep the top edge that
// resizes is, in pixels.
constexpr int kResizeCorner = 14;
constexpr int kTopGrip = 4;

// The template is a local static, built on the first call, so the registration below can use it
// during static initialization whatever order the program's files are initialized in.
const VsDialogTemplate& RecordDlgTemplate()
{
    static const VsDialogTemplate t = [] {
        // Frameless: the window draws its own caption strip (the status) and
        // border, so a window manager adds nothing that would be recorded.
        VsDialogTemplate d{CRecordDlg::IDD, DS_SETFONT | WS_POPUP, WS_EX_TOPMOST, 0, 0, 240, 160,
                           u"Screen Recorder", nullptr, 0, {}};
        // In dialog units the placeholder leaves a border of 3 on the left, 12 on top for the
        // status strip, 3 on the right (240 - 3 - 234) and 3 at the bottom (160 - 12 - 145).
        // OnInitDialog turns these into pixels by measuring the control.
        d.items = {
            VsControl(u"", CRecordDlg::IDC_REC_PLACEHOLDER, u"Static", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, 3, 12,
                      234, 145),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(RecordDlgTemplate());

RecordRect RectOf(const RECT& r) { return RecordRect{r.left, r.top, r.right, r.bottom}; }

} // namespace

BEGIN_MESSAGE_MAP(CRecordDlg, CDialogEx)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_HSCROLL, &CRecordDlg::OnWorkerNote)
    ON_MESSAGE(WM_HOTKEY, &CRecordDlg::OnHotKey)
END_MESSAGE_MAP()

CRecordDlg::CRecordDlg(IRecordGrabberServices& grabber) : CDialogEx(&RecordDlgTemplate(), nullptr), m_capture(grabber)
{
    m_nIDTemplate = IDD;
    // One writer for each thread of the pool. The ring grows with it: 8 threads ask for 2 x 8 + 2
    // = 18 frames, within the memory limit.
    m_capture.SetWriters(std::max(1, CWorkerPool::Shared().ThreadCount()));
}

CRecordDlg::~CRecordDlg()
{
    // The worker reads this object: it ends before any member goes.
    m_capture.state = CRecordCapture::stateStopped;
    CWorkerThread::Stop();
    // The window is destroyed here, while this class's members still live, because OnDestroy uses
    // the tool bar, the capture and the key flags.
    if (m_hWnd)
        DestroyWindow();
}

// OnInitDialog runs inside CreateIndirect and registers the hot keys there, so m_keysOnMainWindow
// has to be set before this call.
BOOL CRecordDlg::Create(CWnd* parent)
{
    if (!CreateIndirect(&RecordDlgTemplate(), parent))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CRecordDlg::OnInitDialog()
{
    CProfile& profile = AfxGetAppProfile();
    m_capture.includeCursor = int(profile.GetProfileInt(kSection, u"AnimRecCapCursor", 1));
    m_divisor = int(profile.GetProfileInt(kSection, u"AnimRecCapDivis", 2));
    m_captureLayered = int(profile.GetProfileInt(kSection, u"AnimRecCapLayered", 0));
    // The defaults 118 and 119 are the virtual-key codes of F7 and F8; RegisterKeys takes them
    // without modifiers.
    m_startKey = int(profile.GetProfileInt(kSection, u"AnimRecCapHK1", 118));
    m_stopKey = int(profile.GetProfileInt(kSection, u"AnimRecCapHK2", 119));
    CDialogEx::OnInitDialog();
    m_captureRate = RecordCaptureRate(m_projectRate, m_divisor);

    RECT window{};
    GetWindowRect(&window);
    if (CWnd* placeholder = GetDlgItem(IDC_REC_PLACEHOLDER)) {
        RECT hole{};
        placeholder->GetWindowRect(&hole);
        // Measured while the window still has its template size. Nothing moves the placeholder
        // when the window is resized, so measuring after the saved size is applied would give
        // wrong right and bottom insets. From here on the insets stay fixed and the hole takes up
        // all change in size.
        m_insets = RecordRect{hole.left - window.left, hole.top - window.top, window.right - hole.right,
                              window.bottom - hole.bottom};
        placeholder->ShowWindow(SW_HIDE);
    }
    m_toolBar = std::make_unique<CRecordToolBar>(*this);
    m_toolBar->Create(this);
    m_toolBar->ShowWindow(SW_SHOWNOACTIVATE);

    const int left = int(profile.GetProfileInt(kSection, u"AnimRecLeft", 0));
    const int top = int(profile.GetProfileInt(kSection, u"AnimRecTop", 0));
    const int width = int(profile.GetProfileInt(kSection, u"AnimRecW", 0));
    const int height = int(profile.GetProfileInt(kSection, u"AnimRecH", 0));
    // A missing entry reads as 0, so a first run lands here and keeps the template's size and the
    // place the window was created at; only the topmost order is set.
    if (width < 5 || height < 5) {
        SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        RecordRect saved{left, top, left + width, top + height};
        POINT place{left, top};
        // Only the place is corrected, not the size: on a monitor spanning 0 to 1920, a window
        // saved at left 1800 with width 400 goes to 1520. Without monitor data the saved place is
        // used as it is.
        if (GetMonitorInfo(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &info) &&
            !::IsRectEmpty(&info.rcMonitor))
            place = RecordPlaceOnMonitor(saved, RectOf(info.rcMonitor));
        SetWindowPos(&CWnd::wndTopMost, place.x, place.y, width, height, 0);
    }
    // Done explicitly because the branch without a saved size changes neither place nor size, so
    // no OnSize or OnMove would do it. The insets must be known by now, and the tool bar must
    // exist for PlaceToolBar.
    SetHoleRegion();
    UpdateCaptureRect();
    PlaceToolBar();
    SetActiveWindow();
    SetForegroundWindow();
    RegisterKeys();
    m_toolBar->UpdateButtons();
    SetStatus(u"Screen Recorder");
    return TRUE;
}

HWND CRecordDlg::KeyWindow() const
{
    // The main window relays the keys to the view that owns the recorder;
    // a recorder made otherwise takes them itself.
    CWnd* main = m_keysOnMainWindow ? AfxGetMainWnd() : nullptr;
    return main && main->m_hWnd ? main->m_hWnd : m_hWnd;
}

// The command ids double as hot key ids, so OnHotKey can pass its wParam straight on as a command.
// A key held by another program leaves its flag FALSE, and the recorder works on without it.
void CRecordDlg::RegisterKeys()
{
    const HWND target = KeyWindow();
    m_startRegistered = RegisterHotKey(target, ID_REC_START, 0, UINT(m_startKey));
    m_stopRegistered = RegisterHotKey(target, ID_REC_STOP, 0, UINT(m_stopKey));
}

void CRecordDlg::ReleaseKeys()
{
    // A hot key is released on the window it was registered for, so KeyWindow must give the same
    // answer here as in RegisterKeys. The flags make a second call harmless: OnDestroy comes here
    // again after Finish has.
    const HWND target = KeyWindow();
    if (m_startRegistered)
        UnregisterHotKey(target, ID_REC_START);
    if (m_stopRegistered)
        UnregisterHotKey(target, ID_REC_STOP);
    m_startRegistered = m_stopRegistered = FALSE;
}

LRESULT CRecordDlg::OnHotKey(WPARAM wParam, LPARAM)
{
    OnRecorderCommand(UINT(wParam));
    return 0;
}

// Called on the window's thread and from the worker's loop; the edges are atomics so that neither
// side needs a lock. Once Run has fixed the size it takes only left and top from here.
RecordRect CRecordDlg::GetCaptureRect() const
{
    return RecordRect{m_rectLeft.load(), m_rectTop.load(), m_rectRight.load(), m_rectBottom.load()};
}

// Publishes the hole in screen coordinates for the worker. It has to follow each move or resize,
// otherwise a paused recorder that was moved would go on grabbing its old place.
void CRecordDlg::UpdateCaptureRect()
{
    RECT window{};
    GetWindowRect(&window);
    const RecordRect hole = RecordHoleOf(RectOf(window), m_insets);
    m_rectLeft = hole.left;
    m_rectTop = hole.top;
    m_rectRight = hole.right;
    m_rectBottom = hole.bottom;
}

// Cuts the hole out of the window, so the screen below shows through and the frame itself is not
// in the picture. Region coordinates count from the window's own corner, hence the rectangle at 0,
// 0. The hole lies inside the whole, so XOR leaves just the border. With insets of 5, 20, 5, 5 a
// 400 x 300 window gets a hole from (6, 21) to (394, 294).
void CRecordDlg::SetHoleRegion()
{
    RECT window{};
    GetWindowRect(&window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const RecordRect hole = RecordHoleOf(RecordRect{0, 0, width, height}, m_insets);
    HRGN whole = ::CreateRectRgn(0, 0, width, height);
    HRGN inner = ::CreateRectRgn(hole.left, hole.top, hole.right, hole.bottom);
    ::CombineRgn(whole, whole, inner, RGN_XOR);
    ::DeleteObject(inner);
    // The window owns the region from here on.
    SetWindowRgn(whole, TRUE);
}

// Lines up the bar's right edge with the window's and puts it 5 pixels below, outside the recorded
// hole: a window ending at x = 800 and a bar 200 wide give x = 600. Size and move messages can
// arrive before the bar exists, hence the guard.
void CRecordDlg::PlaceToolBar()
{
    if (!m_toolBar || !m_toolBar->m_hWnd)
        return;
    RECT window{};
    GetWindowRect(&window);
    RECT bar{};
    m_toolBar->GetWindowRect(&bar);
    const int barWidth = bar.right - bar.left;
    m_toolBar->SetWindowPos(&CWnd::wndTopMost, window.right - barWidth, window.bottom + 5, 0, 0,
                            SWP_NOSIZE | SWP_NOACTIVATE);
}

void CRecordDlg::Repaint()
{
    if (m_hWnd)
        Invalidate(TRUE);
}

// The text goes both to the window title and to the strip OnPaint draws. Before the window exists
// it is only stored.
void CRecordDlg::SetStatus(const CString& text)
{
    m_status = text;
    if (m_hWnd) {
        SetWindowText(text);
        Repaint();
    }
}

// The window region leaves out the hole, so of these fills only the border is seen. Returning TRUE
// tells the system that the background is done.
BOOL CRecordDlg::OnEraseBkgnd(CDC* dc)
{
    RECT client{};
    GetClientRect(&client);
    const int state = m_capture.state.load();
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    if (state == CRecordCapture::stateRecording) {
        dc->FillSolidRect(&client, red);
    } else if (state == CRecordCapture::statePaused) {
        dc->FillSolidRect(&client, m_blink ? white : red);
    } else {
        // Stopped: white with black bars, so the idle frame is not mistaken for a recording one.
        dc->FillSolidRect(&client, white);
        const int w = client.right - 2;
        const int h = client.bottom - 2;
        // Bars 5 pixels thick start every 10 pixels, and std::min trims the last one at the edge:
        // with a client height of 100, h is 98 and the bars start at 1, 11 and so on to 91. Bars
        // in both directions together leave white squares on black.
        for (int y = 1; y < h; y += 10) dc->FillSolidRect(1, y, w - 1, std::min(5, h - y), RGB(0, 0, 0));
        for (int x = 1; x < w; x += 10) dc->FillSolidRect(x, 1, std::min(5, w - x), h - 1, RGB(0, 0, 0));
    }
    return TRUE;
}

void CRecordDlg::OnPaint()
{
    CPaintDC dc(this);
    // The caption strip: the status on a band of the frame above the hole.
    RECT strip{0, 0, 0, m_insets.top};
    RECT client{};
    GetClientRect(&client);
    strip.right = client.right;
    dc.FillSolidRect(&strip, RGB(32, 32, 32));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    strip.left += 4;
    dc.DrawText(m_status, &strip, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CRecordDlg::OnTimer(UINT_PTR id)
{
    if (id != kBlinkTimer)
        return;
    m_blink = !m_blink;
    Repaint();
}

void CRecordDlg::OnSize(UINT type, int cx, int cy)
{
    CDialogEx::OnSize(type, cx, cy);
    if (m_insets.top == 0 && m_insets.left == 0)
        return; // not laid out yet
    SetHoleRegion();
    UpdateCaptureRect();
    PlaceToolBar();
    Repaint();
}

void CRecordDlg::OnMove(int x, int y)
{
    CDialogEx::OnMove(x, y);
    UpdateCaptureRect();
    PlaceToolBar();
}

// Tells which part of the frame a point belongs to, as a hit-test code, or HTNOWHERE when the
// state forbids that drag. OnSetCursor and OnLButtonDown both ask here, so the cursor shape agrees
// with what a press would do.
int CRecordDlg::DragHit(CPoint point) const
{
    RECT client{};
    GetClientRect(&client);
    // The border is what lies outside the hole, which starts one pixel in from the insets.
    const bool left = point.x <= m_insets.left;
    const bool right = point.x >= client.right - m_insets.right - 1;
    const bool top = point.y < kTopGrip;
    const bool bottom = point.y >= client.bottom - m_insets.bottom - 1;
    const bool nearLeft = point.x < kResizeCorner;
    const bool nearRight = point.x >= client.right - kResizeCorner;
    const bool nearTop = point.y < kResizeCorner;
    const bool nearBottom = point.y >= client.bottom - kResizeCorner;
    int hit = HTCAPTION;
    // Corners are tested before edges, since a corner point lies on an edge too. A point must be
    // on the border as well as near the corner: with a left inset of 5, (3, 10) resizes the top
    // left corner, while (10, 10) is on neither the left nor the top edge and stays HTCAPTION,
    // which moves the window.
    if ((top || left) && nearTop && nearLeft)
        hit = HTTOPLEFT;
    else if ((top || right) && nearTop && nearRight)
        hit = HTTOPRIGHT;
    else if ((bottom || left) && nearBottom && nearLeft)
        hit = HTBOTTOMLEFT;
    else if ((bottom || right) && nearBottom && nearRight)
        hit = HTBOTTOMRIGHT;
    else if (left)
        hit = HTLEFT;
    else if (right)
        hit = HTRIGHT;
    else if (top)
        hit = HTTOP;
    else if (bottom)
        hit = HTBOTTOM;
    const int state = m_capture.state.load();
    // The worker keeps the size it took at the start; a recording frame stays where it is.
    const bool refused =
        hit == HTCAPTION ? state == CRecordCapture::stateRecording : state != CRecordCapture::stateStopped;
    return refused ? HTNOWHERE : hit;
}

BOOL CRecordDlg::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    POINT at{};
    ::GetCursorPos(&at);
    ScreenToClient(&at);
    LPCTSTR shape = IDC_ARROW;
    // During a drag the pressed edge decides the shape, even when the pointer runs ahead of the
    // border. Moving and refused spots fall to the default branch.
    switch (m_drag ? m_drag : DragHit(at)) {
    case HTLEFT:
    case HTRIGHT: shape = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: shape = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
    default: return CDialogEx::OnSetCursor(wnd, hitTest, message);
    }
    ::SetCursor(::LoadCursor(nullptr, shape));
    return TRUE;
}

void CRecordDlg::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    const int hit = DragHit(point);
    if (hit == HTNOWHERE)
        return;
    // As a press on a frame it drew: the window manager moves or resizes.
    if (VsStartManagerDrag(m_hWnd, hit))
        return;
    // Reached when the window manager did not take the drag. The start position and window
    // rectangle are kept so that OnMouseMove can do the work; m_drag stays 0 in the other case and
    // the mouse handlers then do nothing.
    m_drag = hit;
    ::GetCursorPos(&m_dragStart);
    GetWindowRect(&m_dragWindow);
    SetCapture();
}

void CRecordDlg::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    if (!m_drag)
        return;
    POINT now{};
    ::GetCursorPos(&now);
    // Distances are taken in screen coordinates from the start of the drag, not from the last
    // move: client coordinates would shift with the window, and small steps would add up errors
    // when the minimum size holds an edge back.
    const int dx = now.x - m_dragStart.x;
    const int dy = now.y - m_dragStart.y;
    if (m_drag == HTCAPTION) {
        SetWindowPos(nullptr, m_dragWindow.left + dx, m_dragWindow.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // The edges the press took follow the pointer; the others stay.
    RECT r = m_dragWindow;
    // Keeps room for both side insets and two corners, and serves as the least height too. With
    // side insets of 5 it is 5 + 5 + 28 = 38, so dragging the left edge of a window that ends at x
    // = 500 stops at 462.
    const int minimum = m_insets.left + m_insets.right + 2 * kResizeCorner;
    if (m_drag == HTLEFT || m_drag == HTTOPLEFT || m_drag == HTBOTTOMLEFT)
        r.left = std::min(r.left + dx, r.right - minimum);
    if (m_drag == HTRIGHT || m_drag == HTTOPRIGHT || m_drag == HTBOTTOMRIGHT)
        r.right = std::max(r.right + dx, r.left + minimum);
    if (m_drag == HTTOP || m_drag == HTTOPLEFT || m_drag == HTTOPRIGHT)
        r.top = std::min(r.top + dy, r.bottom - minimum);
    if (m_drag == HTBOTTOM || m_drag == HTBOTTOMLEFT || m_drag == HTBOTTOMRIGHT)
        r.bottom = std::max(r.bottom + dy, r.top + minimum);
    SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRecordDlg::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    if (!m_drag)
        return;
    m_drag = 0;
    ::ReleaseCapture();
}

void CRecordDlg::ToggleIncludeCursor()
{
    // Flips between 0 and 1. The profile gets the new value in Finish.
    m_capture.includeCursor = !m_capture.includeCursor.load();
    if (m_toolBar)
        m_toolBar->UpdateButtons();
}

void CRecordDlg::OnRecorderCommand(UINT commandId)
{
    if (!m_hWnd)
        return;
    if (commandId == ID_REC_START)
        StartPause();
    else if (commandId == ID_REC_STOP)
        Stop();
}

// One command for three cases: with no worker running it starts a recording, otherwise it pauses
// or resumes the running one.
void CRecordDlg::StartPause()
{
    if (!IsRunning()) {
        // On a Wayland desktop the screen comes as the desktop's stream, which
        // the desktop may refuse: then nothing starts.
        CString why;
        if (!m_capture.Grabber().Begin(GetCaptureRect(), m_capture.includeCursor.load() != 0, &why)) {
            AfxMessageBox(CScreenSnapshot::RefusalText(CScreenSnapshot::Use::recording, why),
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // Only after Begin has agreed, so a refused start keeps the files and counts of the last
        // recording.
        m_capture.Reset();
        // Set before the thread starts: the loop runs only while the state is not stopped and
        // would otherwise end at once.
        m_capture.state = CRecordCapture::stateRecording;
        Repaint();
        CWorkerThread::Start();
        if (m_toolBar)
            m_toolBar->UpdateButtons();
        return;
    }
    // The worker stays alive through a pause and sees only the state word change. The timer blinks
    // the border while paused; clearing m_blink below makes each pause begin with red.
    if (m_capture.state.load() != CRecordCapture::statePaused) {
        m_capture.state = CRecordCapture::statePaused;
        SetTimer(kBlinkTimer, kBlinkMs, nullptr);
    } else {
        m_capture.state = CRecordCapture::stateRecording;
        KillTimer(kBlinkTimer);
    }
    m_blink = false;
    Repaint();
    if (m_toolBar)
        m_toolBar->UpdateButtons();
}

void CRecordDlg::WaitForWorker()
{
    // Every frame in flight is written before the worker ends; the window
    // keeps serving its messages meanwhile.
    while (IsRunning()) WaitForThreadWithMessages(1);
    CWorkerThread::Stop();
}

// The state is set first, which makes the loop end; the wait then lasts until the frames in flight
// are written. Finish may delete this object, so nothing may follow it here.
void CRecordDlg::Stop()
{
    if (m_hWnd)
        KillTimer(kBlinkTimer);
    m_capture.state = CRecordCapture::stateStopped;
    m_blink = false;
    SetStatus(u"Stopped");
    if (m_toolBar)
        m_toolBar->UpdateButtons();
    WaitForWorker();
    Finish();
}

// Ends the session, with or without a recording behind it: OnClose comes here directly when no
// worker runs. WaitForWorker serves messages, so another call can arrive in the middle;
// m_finishing turns it away.
void CRecordDlg::Finish()
{
    if (m_finishing)
        return;
    m_finishing = true;
    m_capture.state = CRecordCapture::stateStopped;
    WaitForWorker();
    // The grabber is released only now, since the loop may use it until the worker has ended.
    m_capture.Grabber().End();
    CProfile& profile = AfxGetAppProfile();
    profile.WriteProfileInt(kSection, u"AnimRecCapCursor", m_capture.includeCursor.load());
    if (m_hWnd) {
        RECT window{};
        GetWindowRect(&window);
        profile.WriteProfileInt(kSection, u"AnimRecLeft", window.left);
        profile.WriteProfileInt(kSection, u"AnimRecTop", window.top);
        profile.WriteProfileInt(kSection, u"AnimRecW", window.right - window.left);
        profile.WriteProfileInt(kSection, u"AnimRecH", window.bottom - window.top);
    }
    ReleaseKeys();
    if (m_finished) {
        // The owner may delete this recorder: nothing of it is touched after.
        const std::function<void(CRecordDlg&)> finished = m_finished;
        // Called through the local copy because deleting the recorder destroys m_finished, which
        // would otherwise be the function still running.
        finished(*this);
    } else {
        // With no owner to take over, the recorder lives on and may be finished again later.
        m_finishing = false;
    }
}

void CRecordDlg::OnClose()
{
    // Finishing may delete this recorder: an owned one is stopped through
    // the main window's key relay, after this message has been handled.
    if (m_keysOnMainWindow)
        PostStop();
    else if (IsRunning())
        Stop();
    else
        Finish();
}

// Sends the same message the stop key produces, so stopping takes the key's path and happens after
// the current handler has returned.
void CRecordDlg::PostStop() { ::PostMessage(KeyWindow(), WM_HOTKEY, ID_REC_STOP, 0); }

void CRecordDlg::OnCancel() { OnClose(); }

BOOL CRecordDlg::PreTranslateMessage(MSG* msg)
{
    // FALSE lets the message go on to its window without the base class's dialog key handling.
    if (RecordKeepsDialogKeys(msg))
        return FALSE;
    return CDialogEx::PreTranslateMessage(msg);
}

// Also covers a window destroyed in the middle of a recording. The worker ends before the grabber
// is released, and the keys are released while m_hWnd is still valid, because KeyWindow may return
// it.
void CRecordDlg::OnDestroy()
{
    if (m_toolBar) {
        if (m_toolBar->m_hWnd)
            m_toolBar->DestroyWindow();
        m_toolBar.reset();
    }
    m_capture.state = CRecordCapture::stateStopped;
    CWorkerThread::Stop();
    m_capture.Grabber().End();
    // A recorder ended without finishing (its view closing) leaves the keys free.
    ReleaseKeys();
    CDialogEx::OnDestroy();
}

// Receives the loop's notes, which travel as WM_HSCROLL: the low word kNoteCode sets them apart
// from other scroll messages, the high word says what happened.
LRESULT CRecordDlg::OnWorkerNote(WPARAM wParam, LPARAM)
{
    if (LOWORD(wParam) != kNoteCode)
        return 0;
    CString text;
    if (HIWORD(wParam) == CRecordCapture::notifyFrame) {
        m_divisor = std::max(m_divisor, 1);
        // Shows the frames already written, which can trail those grabbed. The rate is an integer
        // division: a project rate of 25 with divisor 2 reads 12 FPS.
        text.Format(u"Recording: %d frames at %d FPS", m_capture.FramesWritten(), m_projectRate / m_divisor);
    } else if (HIWORD(wParam) == CRecordCapture::notifyPaused) {
        m_pauseTick = (m_pauseTick + 1) % 16;
        // m_blink changes with each timer tick, so the frame count comes and goes in step with the
        // border.
        if (m_blink)
            text = u"<PAUSED>";
        else
            text.Format(u"<PAUSED>: %d frames", m_capture.FramesWritten());
    } else {
        return 0;
    }
    SetStatus(text);
    return 0;
}

// The worker's body. The callbacks below refer to locals of this function, which is sound because
// the capture's Run returns only when the loop is over and its frames are written.
void CRecordDlg::Run()
{
    const CString folder = CUserDiffData(u"Vistrel5", u"Recording").CreateUserFolder();
    const CString prefix = VsJoinPath(folder, u"rec");
    // Read once, so a rate changed in the settings during a recording applies from the next start.
    const double interval = RecordInterval(m_captureRate);
    // The size is the hole's at the start, cut to the display; a paused
    // frame may move, and each grab keeps that size on the display.
    RecordRect first = GetCaptureRect();
    int displayWidth = 0;
    int displayHeight = 0;
    const bool display = CScreenSnapshot::GetSize(&displayWidth, &displayHeight);
    if (display)
        first = RecordClipToDisplay(first, displayWidth, displayHeight);
    const int width = first.Width();
    const int height = first.Height();
    // The notes go to this copy of the handle, so the callback does not read the window object
    // from the worker thread.
    const HWND window = m_hWnd;
    m_capture.Run(
        [&] {
            RecordRect now = GetCaptureRect();
            int left = now.left;
            int top = now.top;
            if (display) {
                // Keeps the grab on the display at its fixed size: on a 1920 wide display a 640
                // wide grab has left between 0 and 1280, so a hole moved to 1500 is grabbed from
                // 1280. The inner std::max keeps the upper bound from falling below the lower,
                // which std::clamp requires.
                left = std::clamp(left, 0, std::max(0, displayWidth - width));
                top = std::clamp(top, 0, std::max(0, displayHeight - height));
            }
            return RecordRect{left, top, left + width, top + height};
        },
        interval, prefix, [this] { return StopRequested(); },
        [window](int position) {
            ::PostMessage(window, WM_HSCROLL, MAKEWPARAM(kNoteCode, position), LPARAM(window));
        });
}

void CRecordDlg::OnSettings()
{
    // The dialog edits copies, so cancelling leaves the recorder and the profile as they were.
    CRecordSettingsDlg dlg(this);
    dlg.m_divisor = m_divisor;
    dlg.m_projectRate = m_projectRate;
    dlg.m_startKey = m_startKey;
    dlg.m_stopKey = m_stopKey;
    dlg.m_captureLayered = m_captureLayered;
    if (dlg.DoModal() != IDOK)
        return;
    // Restores the topmost order after the modal dialog; the flags keep place and size.
    if (m_hWnd)
        SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Never below 1, since the status text divides by it.
    m_divisor = std::max(1, dlg.m_divisor);
    m_captureRate = RecordCaptureRate(m_projectRate, m_divisor);
    m_captureLayered = dlg.m_captureLayered;
    CProfile& profile = AfxGetAppProfile();
    profile.WriteProfileInt(kSection, u"AnimRecCapDivis", m_divisor);
    profile.WriteProfileInt(kSection, u"AnimRecCapLayered", m_captureLayered);
    profile.WriteProfileInt(kSection, u"AnimRecCapHK1", dlg.m_startKey);
    profile.WriteProfileInt(kSection, u"AnimRecCapHK2", dlg.m_stopKey);
    const HWND target = KeyWindow();
    // The rows hold references, so the loop below updates the recorder's own keys and flags
    // although each row is const.
    const struct {
        int& key;
        int chosen;
        BOOL& registered;
        UINT id;
        const char16_t* taken;
    } keys[] = {
        {m_startKey, dlg.m_startKey, m_startRegistered, ID_REC_START, u"The HotKey for Start is already taken"},
        {m_stopKey, dlg.m_stopKey, m_stopRegistered, ID_REC_STOP, u"The HotKey for Stop is already taken"},
    };
    for (const auto& k : keys) {
        // An unchanged key keeps its registration. A changed one first gives up the old key,
        // because the new one is registered under the same id.
        if (k.key == k.chosen)
            continue;
        k.key = k.chosen;
        if (k.registered)
            UnregisterHotKey(target, int(k.id));
        // The flag records the outcome, so ReleaseKeys will not try to release a key that was
        // refused.
        k.registered = RegisterHotKey(target, int(k.id), 0, UINT(k.key));
        if (!k.registered)
            AfxMessageBox(k.taken);
    }
}
