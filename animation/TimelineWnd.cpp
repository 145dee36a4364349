// The timeline window's state and public operations, its creation, and the
// flashing of keyframes that a command touched.

#include "animation/TimelineWnd.h"

#include "animation/TimelineGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The window's font: the desktop's message font at 0.8 of its height.
constexpr double kFontShare = 0.8;

}  // namespace

// Double clicks arrive only because Create registers the window class with CS_DBLCLKS.
BEGIN_MESSAGE_MAP(CTimelineWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(kRenameEndMessage, &CTimelineWnd::OnRenameEnd)
END_MESSAGE_MAP()

CTimelineWnd::CTimelineWnd()
{
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONT lf{};
    // Fallback for a failed system query: a negative height asks for a character height of 12
    // pixels.
    lf.lfHeight = -12;
    m_messageFont = lf;
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        lf = metrics.lfMessageFont;
    // Kept at full size, before the share and the normal weight are applied for the window's own
    // font.
    m_messageFont = lf;
    lf.lfHeight = static_cast<LONG>(lf.lfHeight * kFontShare);
    lf.lfWeight = FW_NORMAL;
    m_font.CreateFontIndirect(&lf);
    // The sign is dropped and the cast above truncates, so a height of -12 becomes -9 and m_h is
    // 9. The minimum of 1 keeps sizes derived from it from being 0.
    m_h = std::max(1, std::abs(static_cast<int>(lf.lfHeight)));
    m_nHalfThumb = m_h;
}

CTimelineWnd::~CTimelineWnd()
{
    // Destroyed here, while this class's members still exist, because destroying a window sends it
    // messages that its handlers may receive.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CTimelineWnd::Create(CWnd* parent, UINT id)
{
    if (!parent)
        return FALSE;
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // Created with no size; the layout follows from OnSize once the window is given one.
    if (!CWnd::Create(className, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    CClientDC screen(this);
    m_nNameWidth = TimelineGeometry::NameColumnWidth(screen.GetDeviceCaps(LOGPIXELSX));
    return TRUE;
}

BOOL CTimelineWnd::PreTranslateMessage(MSG* msg)
{
    // Enter and Escape go untranslated to the rename box.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return FALSE;
    return CWnd::PreTranslateMessage(msg);
}

void CTimelineWnd::SetTimeline(CAnimTimeline* timeline)
{
    // Must be worked out before m_pTimeline is replaced. A null container never counts as the
    // same, so detaching forgets every keyframe held here.
    const bool same = timeline && timeline == m_pTimeline;
    m_pTimeline = timeline;
    // The canvas hands its container over again at every frame it shows,
    // also between the press on a keyframe and the drag that follows, so the
    // same container keeps what it still holds: the grabbed keyframe, the
    // selection and its recorded stretch frames. Whatever an undo, a scene
    // switch or a track removal freed is forgotten, as is everything of
    // another container.
    auto held = [&](const CKeyFR* keyframe) {
        int lane = 0;
        return same && keyframe && m_pTimeline->FindKeyframeLane(keyframe, lane);
    };
    auto keepHeld = [&](CKeyFRList& list) {
        const INT_PTR before = list.GetSize();
        // Runs backwards so that a removal does not shift entries still to be checked.
        for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
            if (!held(list[i]))
                list.RemoveAt(i);
        }
        return list.GetSize() == before;
    };
    if (!held(m_pGrabbed))
        m_pGrabbed = nullptr;
    if (!held(m_pUnderCursor))
        m_pUnderCursor = nullptr;
    // The stretch frames were recorded for the selection as it was, so losing even one selected
    // keyframe drops them and the anchor, while the surviving keyframes stay selected.
    if (!keepHeld(m_selection)) {
        m_stretchFrames.clear();
        m_nStretchAnchor = -1;
    }
    // A flash goes on with the keyframes that remain and stops when none do; OnTimer then finds
    // m_bFlashing cleared and sets no new timer.
    keepHeld(m_flashList);
    if (m_flashList.GetSize() == 0)
        m_bFlashing = 0;
    // The canvas hands the container over at every frame it shows: mostly
    // nothing but the frame changed.
    InvalidateIfChanged();
}

BOOL CTimelineWnd::IsEditable() const
{
    // The container may still carry the handle of a view window that has been destroyed, so a
    // non-null handle is not enough.
    return m_pTimeline && m_pTimeline->viewWindow && ::IsWindow(m_pTimeline->viewWindow);
}

void CTimelineWnd::AddToSelection(CKeyFR* keyframe)
{
    if (keyframe && !ListHolds(m_selection, keyframe))
        m_selection.Add(keyframe);
}

void CTimelineWnd::SetCurrentFrame(int frame)
{
    m_nCurFrame = frame;
    InvalidateFrameChange();
}

void CTimelineWnd::SetPlayStart(int frame)
{
    if (frame == m_nPlayStart)
        return;
    m_nPlayStart = frame;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CTimelineWnd::SetTitle(const CString& text)
{
    m_strMessage = text;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CTimelineWnd::RedrawNow()
{
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CTimelineWnd::SelectObjectTrack(int objectId)
{
    if (!IsEditable())
        return;
    // When the index is negative, m_nCurObject keeps its earlier value and EnsureTrackVisible
    // returns without scrolling.
    m_nCurTrack = m_pTimeline->GetTrackIndex(objectId);
    if (m_nCurTrack >= 0)
        m_nCurObject = objectId;
    EnsureTrackVisible();
    InvalidateIfChanged();
    // Paints any invalidated area now instead of waiting for the message queue to run empty.
    UpdateWindow();
}

void CTimelineWnd::EnsureTrackVisible()
{
    // The current track can be unset or lie beyond the heights recorded so far, and those heights
    // are indexed below.
    if (m_nCurTrack < 0 || m_nCurTrack >= int(m_trackHeights.size()) || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int top = TrackTop(m_nCurTrack);
    const int bottom = top + m_trackHeights[size_t(m_nCurTrack)];
    if (top < m_rcRuler.bottom || bottom > client.bottom) {
        int before = 0;
        for (int i = 0; i < m_nCurTrack; ++i)
            before += m_trackHeights[size_t(i)];
        // Scrolls to one pixel past the heights of the tracks before it: after two tracks of 40
        // pixels that is 81, which with rows of 20 makes row 4 the first.
        m_nPixelScroll = std::max(before + 1, 0);
        m_nFirstRow = m_nRowHeight > 0 ? m_nPixelScroll / m_nRowHeight : 0;
    }
}

void CTimelineWnd::ZoomKeepCursor()
{
    // Taken before the scale changes, as this is the x the current frame should keep.
    const int oldX = FrameToX(m_nCurFrame);
    m_dPixelsPerFrame = TimelineGeometry::PixelsPerFrame(m_h, m_dZoom);
    m_dScrollScale = m_dZoom;
    // Solves the frame-to-x formula for the first frame. With frame 50 at x 200, a name column of
    // 100 and a new scale of 20, it gives (1000 + 100 - 200) / 20 = 45, and frame 50 is again at
    // 200. Truncation can shift the cursor by less than a frame, and the limit at 0 can shift it
    // further.
    if (m_dPixelsPerFrame > 0)
        m_nFirstFrame = std::max(
            0, static_cast<int>((m_nCurFrame * m_dPixelsPerFrame + m_nNameWidth - oldX) / m_dPixelsPerFrame));
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CTimelineWnd::ShowTextureRange(int lane, int defaultStart, int defaultEnd)
{
    if (!IsEditable())
        return;
    CString name;
    // The call is made for the object id it returns, which both searches below use; the name is
    // not needed.
    m_nCurObject = m_pTimeline->GetTrackInfo(m_nCurTrack, name);
    const CKeyFR* after = m_pTimeline->FindKeyframeAtOrAfter(m_nCurFrame, m_nCurObject, lane);
    // Each end falls back to the caller's default on its own when no keyframe is found on that
    // side.
    m_nTextureEnd = after ? after->frame : defaultEnd;
    const CKeyFR* before = m_pTimeline->FindPreviousKeyframe(m_nCurFrame, m_nCurObject, lane);
    m_nTextureStart = before ? before->frame : defaultStart;
    Invalidate(FALSE);
}

void CTimelineWnd::SetTextureRange(int start, int end)
{
    if (!IsEditable())
        return;
    m_nTextureStart = start;
    m_nTextureEnd = end;
    Invalidate(FALSE);
}

void CTimelineWnd::StartFlash(int ticks)
{
    // The list must be filled before the call; an empty one starts nothing.
    if (m_flashList.GetSize() == 0)
        return;
    m_nFlashTicks = ticks;
    m_bFlashing = 1;
    m_nTickCount = 0;
    // The lit phase is drawn at once, so the first timer tick already switches it off.
    m_bFlashPhase = 1;
    RedrawNow();
    if (GetSafeHwnd())
        SetTimer(kFlashFirstTimer, kFlashTickMs, nullptr);
}

void CTimelineWnd::OnTimer(UINT_PTR id)
{
    if (id != kFlashFirstTimer && id != kFlashTimer) {
        CWnd::OnTimer(id);
        return;
    }
    // Makes each timer fire once. The next tick is set below only while the flash goes on.
    KillTimer(id);
    if (!m_bFlashing)
        return;
    ++m_nTickCount;
    m_bFlashPhase = !m_bFlashPhase;
    // With 4 ticks the marks go off, on and off again, and the fourth tick ends the flash.
    if (m_nTickCount >= m_nFlashTicks) {
        m_bFlashing = 0;
        // Emptied before the redraw, so the last painting no longer finds keyframes to flash.
        m_flashList.RemoveAll();
        RedrawNow();
        return;
    }
    SetTimer(kFlashTimer, kFlashTickMs, nullptr);
    RedrawNow();
}

void CTimelineWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    ComputeLayout(CRect(0, 0, cx, cy));
    // The window class has no redraw-on-resize styles, so without this Windows would repaint just
    // the newly exposed part, while the layout may have moved everything.
    Invalidate(FALSE);
}
