// The timeline window's mouse: scrubbing the ruler, the scroll bars, track
// and lane selection, keyframe, selection and clip drags, the stretch of a
// selection about its anchor, the rubber band, double clicks, the right
// click's hit test, the wheel and the in-place rename; and the notifications
// that tell the pane about each step.

#include "animation/TimelineWnd.h"

#include "animation/TimelineGeometry.h"
#include "controls/InplaceEdit.h"

#include <algorithm>
#include <cmath>

namespace {

// Treats each press of the left button as one gesture: OnLButtonDown lays out the window, finds
// what lies under the point and stores it as m_nMouseMode, OnMouseMove acts on that mode, and
// OnLButtonUp ends it and leaves it in m_nLastMouseMode for a double click. Hit testing writes the
// current track, row, object, lane and frame as it goes, so its order counts: track first, then
// keyframes, then clips. The drags change the container through calls that count what moved, and
// moved keyframes are announced and repainted when that count is above zero.
constexpr int kNameColumnSlack = 4;

// The button flags of a mouse message carry Shift and Ctrl but not Alt, so its state is read here;
// a negative value means the key is down.
bool AltHeld() { return GetKeyState(VK_MENU) < 0; }

}  // namespace

// Does nothing without a window or a parent, so callers need not check first.
void CTimelineWnd::Notify(WPARAM wParam)
{
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    if (!parent)
        return;
    // The end of a drag that changed keyframes is sent, so the pane's undo
    // snapshot is taken before it handles anything posted by the same release.
    if (wParam == kDragChanged)
        parent->SendMessage(WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(m_hWnd));
    else
        parent->PostMessage(WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(m_hWnd));
}

// Walks the track heights down to the one that holds the pixel offset, counted from the unscrolled
// top of the first track. With rows of 24 and heights 48 and 72, offset 80 is past the first 48,
// and (80 - 48) / 24 gives row 1 of track 1.
void CTimelineWnd::RowToTrack(int offset)
{
    int before = 0;
    for (int i = 0; i < int(m_trackHeights.size()); ++i) {
        const int height = m_trackHeights[size_t(i)];
        if (offset < before + height) {
            m_nCurTrack = i;
            m_nCurLaneRow = m_nRowHeight > 0 ? (offset - before) / m_nRowHeight : 0;
            return;
        }
        before += height;
    }
    // Below the last track nothing is current; with no heights at all the loop is skipped and the
    // result is the same.
    m_nCurTrack = -1;
    m_nCurLaneRow = -1;
}

int CTimelineWnd::TrackUnderPoint(CPoint point)
{
    // Adds back the pixel scroll that TrackTop subtracts, which turns a window position into an
    // offset within the whole list.
    const int offset = point.y - m_rcRuler.bottom + m_nPixelScroll;
    // A point above the tracks leaves the current track and row as they were.
    if (offset >= 0)
        RowToTrack(offset);
    if (!IsEditable())
        return -1;
    CString name;
    m_nCurObject = m_pTimeline->GetTrackInfo(m_nCurTrack, name);
    return m_pTimeline->GetLaneOfRow(m_nCurObject, m_nCurLaneRow, name);
}

void CTimelineWnd::ScrollTo(int mode, CPoint point)
{
    if (mode == MODE_HBAR) {
        // Reverses DrawScrollBars: the thumb's middle goes under the mouse. At scale 0.5, a point
        // 100 pixels past the bar's left plus half a thumb gives frame 200, whose thumb is drawn
        // at 200 * 0.5 = 100 again.
        const double scale = m_dScrollScale > 0 ? m_dScrollScale : 1.0;
        m_nFirstFrame = std::max(0, static_cast<int>((point.x - m_nHalfThumb - m_rcHBar.left) / scale));
    } else if (mode == MODE_VBAR) {
        // One row is two pixels of the bar. Only the lower end is limited here; ComputeLayout
        // passes the row through ClampVerticalScroll at the next paint.
        m_nFirstRow = std::max(0, (point.y - m_nHalfThumb - int(m_rcVBar.top)) / 2);
    }
}

void CTimelineWnd::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_bDisabled)
        return;
    // With the capture the drag's moves and its release arrive even when the pointer leaves the
    // window. It is taken before the test for a container, and OnLButtonUp gives it back in either
    // case.
    SetCapture();
    m_bControlHeld = (flags & MK_CONTROL) != 0;
    m_bOffsetStart = 0;
    m_pUnderCursor = nullptr;
    m_nMouseMode = MODE_NONE;
    m_bMoved = 0;
    // What the last gesture left behind is reset before any hit test, because HitKeyframe and
    // FindClipRange write some of these fields only on success.
    m_nClipStart = m_nClipEnd = -1;
    m_nMovedCount = 0;
    m_nStretchAnchor = -1;
    m_bStretching = 0;
    m_bAnchorGrabbed = 0;
    m_bChanged = 0;
    m_nLastClipFrame = -1;
    m_stretchFrames.clear();
    m_ptPress = m_ptDrag = point;
    if (!m_pTimeline)
        return;
    CRect client;
    GetClientRect(&client);
    // The hit tests below read the rectangles and track heights, which must match the client area
    // as it is now.
    ComputeLayout(client);
    if (m_rcRuler.PtInRect(point)) {
        m_nMouseMode = MODE_RULER;
        m_nCurFrame = XToFrame(point.x);
    } else if (m_rcHBar.PtInRect(point)) {
        m_nMouseMode = MODE_HBAR;
        ScrollTo(MODE_HBAR, point);
    } else if (m_rcVBar.PtInRect(point)) {
        m_nMouseMode = MODE_VBAR;
        ScrollTo(MODE_VBAR, point);
    } else {
        const int lane = TrackUnderPoint(point);
        // A row without a lane gives -1, which becomes lane 0 so that the current lane stays a
        // usable index.
        if (IsEditable())
            m_nCurLane = std::max(0, lane);
        // The last few pixels of the name column belong to the track area, so a mark on the first
        // frame can be grabbed by its left half. With a column of 100, x 95 is a name and x 96 is
        // not.
        if (point.x - m_nNameWidth < -kNameColumnSlack) {
            m_nMouseMode = MODE_NAMES;
            Notify(kNamePressed);
        } else {
            const int f = XToFrame(point.x);
            // DragClip measures its first step from this frame, and a double click on an empty
            // place goes back to it.
            m_nLastClipFrame = f;
            m_nMouseMode = MODE_PRESS;
            // Keyframes are tried before clips, since a keyframe at the edge of a clip would
            // otherwise be out of reach.
            if (HitKeyframe(f, m_nCurTrack, flags) >= 0) {
                m_nMouseMode = MODE_KEYFRAME;
                // HitKeyframe has just moved the current frame to the keyframe's own frame, so a
                // stretch measures from there and not from the pixel that was hit.
                m_nGrabbedFrame = m_nCurFrame;
                Notify(kKeyframePressed);
            } else if (FindClipRange(f, m_nCurLane, m_nCurObject)) {
                m_nCurFrame = f;
                m_nMouseMode = MODE_CLIP;
                Notify(kClipPressed);
            } else {
                m_nMouseMode = MODE_BAND;
            }
        }
    }
    Invalidate(FALSE);
}

// Finds the keyframe under the press and settles the selection by it. Returns the keyframe's
// frame, or -1 for a miss. Without Shift, a miss or a keyframe outside the selection clears the
// selection, while one inside keeps it so that the whole selection can be dragged; Shift adds the
// keyframe.
int CTimelineWnd::HitKeyframe(int frame, int track, UINT flags)
{
    if (!IsEditable())
        return -1;
    CString name;
    m_nCurObject = m_pTimeline->GetTrackInfo(track, name);
    const int lane = m_pTimeline->GetLaneOfRow(m_nCurObject, m_nCurLaneRow, name);
    const int tolerance = TimelineGeometry::HitTolerance(m_nHalfMark, m_dPixelsPerFrame);
    CKeyFR* hit = lane < 0 ? nullptr
                  : tolerance == 0 ? m_pTimeline->FindKeyframe(frame, m_nCurObject, lane)
                                   : m_pTimeline->FindKeyframeNear(frame, m_nCurObject, lane, tolerance);
    const bool shift = (flags & MK_SHIFT) != 0;
    m_nCurLane = 0;
    if (!shift && !hit)
        m_selection.RemoveAll();
    m_pUnderCursor = nullptr;
    if (!hit)
        return -1;
    int ownLane = lane;
    m_pTimeline->FindKeyframeLane(hit, ownLane);
    m_nCurLane = ownLane;
    // Marks a grab of a clip's start on a texture track; DragKeyframe then adjusts the start
    // offset along with the move, unless Ctrl is held.
    if (m_pTimeline->IsTextureTrack(m_nCurObject))
        m_bOffsetStart = m_pTimeline->IsClipStart(hit, m_nCurObject, ownLane) ? 1 : 0;
    // A plain click selects nothing but remembers its keyframe. A Shift click after it takes that
    // one in too, so the two clicks select both; m_pGrabbed must therefore still hold the earlier
    // keyframe here.
    if (shift && m_pGrabbed && m_selection.GetSize() == 0) {
        // Only a keyframe the container still holds: the last one grabbed
        // may have gone with an undo since.
        int grabbedLane = 0;
        if (m_pTimeline->FindKeyframeLane(m_pGrabbed, grabbedLane))
            AddToSelection(m_pGrabbed);
    }
    if (!shift && !ListHolds(m_selection, hit))
        m_selection.RemoveAll();
    m_pGrabbed = hit;
    m_pUnderCursor = hit;
    if (shift)
        AddToSelection(hit);
    // A hit within the tolerance snaps to the keyframe: a press on frame 11 that finds one at 10
    // makes 10 current, and the drag counts its steps from 10.
    m_nCurFrame = hit->frame;
    return hit->frame;
}

// Stores the range only when both ends were found, so a failed search leaves the -1 pair set at
// the press.
BOOL CTimelineWnd::FindClipRange(int frame, int lane, int objectId)
{
    if (objectId < 1 || !IsEditable())
        return FALSE;
    const int start = m_pTimeline->GetClipStart(frame, objectId, lane);
    const int end = m_pTimeline->GetClipEnd(frame, objectId, lane);
    if (start < 0 || end < 0)
        return FALSE;
    m_nClipStart = start;
    m_nClipEnd = end;
    return TRUE;
}

void CTimelineWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bDisabled)
        return;
    // A gesture follows the held button only: a move without it is a
    // pointer that left while its release went elsewhere.
    if (m_nMouseMode != MODE_NONE && !(flags & MK_LBUTTON))
        return;
    m_bControlHeld = (flags & MK_CONTROL) != 0;
    switch (m_nMouseMode) {
    case MODE_RULER: {
        const int frame = XToFrame(point.x);
        // Movement within one frame neither repaints nor notifies.
        if (frame == m_nCurFrame)
            return;
        SetCurrentFrame(frame);
        Notify(kFrameMoving);
        return;
    }
    case MODE_HBAR:
    case MODE_VBAR:
        ScrollTo(m_nMouseMode, point);
        Invalidate(FALSE);
        return;
    case MODE_BAND:
        m_ptDrag = point;
        Invalidate(FALSE);
        return;
    default:
        break;
    }
    // Over the name column a keyframe or clip drag pauses and goes on when the pointer returns.
    if (!m_pTimeline || point.x < m_nNameWidth)
        return;
    if (m_nMouseMode == MODE_KEYFRAME)
        DragKeyframe(flags, point);
    else if (m_nMouseMode == MODE_CLIP)
        DragClip(flags, point);
}

// Paints at once, because a drag that moved nothing does not invalidate the window and the message
// would wait for some later paint.
void CTimelineWnd::ShowLockedMessage()
{
    SetTitle(u"Timeline Locked");
    RedrawNow();
}

// Handles one step of a keyframe drag, from the current frame to the one under the mouse. With no
// selection the grabbed keyframe moves; otherwise the selection shifts as a block, or stretches
// about its earliest frame with Alt or m_bAnchorStretch.
void CTimelineWnd::DragKeyframe(UINT flags, CPoint point)
{
    m_ptDrag = point;
    const int g = XToFrame(point.x);
    if (g == m_nCurFrame)
        return;
    m_bMoved = 1;
    const int old = m_nCurFrame;
    m_nCurFrame = g;
    const bool control = (flags & MK_CONTROL) != 0;
    // Shift wins when Shift and Ctrl are both held.
    const int moveMode = (flags & MK_SHIFT) ? MOVE_WHOLE_FRAME : control ? MOVE_ALONE : MOVE_LINKED;
    int counter = 0;
    if (m_selection.GetSize() == 0) {
        if (!m_pGrabbed)
            return;
        // The frame must be read before the move, as AdjustStartOffset needs the place the
        // keyframe came from.
        const int before = m_bOffsetStart ? m_pTimeline->GetKeyframeFrame(m_nCurObject, m_nCurLane, m_pGrabbed) : 0;
        m_pTimeline->MoveKeyframe(m_pGrabbed, g, m_nCurLane, moveMode, counter);
        if (m_bOffsetStart && !control)
            m_pTimeline->AdjustStartOffset(m_nCurObject, m_nCurLane, m_pGrabbed, before);
        if (counter == 0 && m_pTimeline->IsTimelineLocked(m_nCurObject))
            ShowLockedMessage();
        m_nMovedCount = counter;
    } else {
        if (!AltHeld() && !m_bAnchorStretch) {
            // Each keyframe moves by the step since the last mouse move, so from 12 to 15 all get
            // +3. The difference is taken in 64 bits and cannot overflow.
            for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) {
                CKeyFR* keyframe = m_selection[i];
                m_pTimeline->SetKeyframeFrame(keyframe, CAnimTrack::OffsetFrame(keyframe->frame, (long long)g - old),
                                              counter);
            }
        } else {
            m_bStretching = 1;
            // The original frames are kept once per stretch and each step starts from them, so
            // rounding does not add up.
            if (m_nStretchAnchor == -1) {
                m_stretchFrames.clear();
                for (INT_PTR i = 0; i < m_selection.GetSize(); ++i)
                    m_stretchFrames.push_back(m_selection[i]->frame);
                m_nStretchAnchor = m_pTimeline->GetEarliestFrame(m_selection);
                if (m_nGrabbedFrame == m_nStretchAnchor)
                    m_bAnchorGrabbed = 1;
            }
            const int anchor = m_nStretchAnchor, grabbed = m_nGrabbedFrame;
            for (INT_PTR i = 0; i < m_selection.GetSize() && size_t(i) < m_stretchFrames.size(); ++i) {
                const int r = m_stretchFrames[size_t(i)];
                // The share of the mouse's way that a keyframe follows. With anchor 10 and 30
                // grabbed, a keyframe at 20 has 0.5; dragging to 40 puts it at 10 * 0.5 + 20 = 25,
                // while the anchor stays. When the anchor itself is grabbed the share is 1 for all
                // and the block moves unstretched.
                double t = 0.0;
                if (m_bAnchorGrabbed)
                    t = 1.0;
                else if (grabbed != anchor)
                    t = double(r - anchor) / double(grabbed - anchor);
                const double target = std::trunc(double(g - grabbed) * t + r);
                m_pTimeline->SetKeyframeFrame(m_selection[i],
                                              static_cast<int>(std::clamp(target, -2147483648.0, 2147483647.0)),
                                              counter);
            }
        }
        // The loops above set frames one by one, which can carry a keyframe past its neighbours,
        // so the lanes are sorted afterwards.
        m_pTimeline->SortAllLanes(m_bStretching || g > old ? 1 : -1);
    }
    if (counter > 0) {
        m_bChanged = 1;
        Notify(kKeyframesMoving);
        Invalidate(FALSE);
    }
}

void CTimelineWnd::DragClip(UINT flags, CPoint point)
{
    const int g = XToFrame(point.x);
    if (g == m_nLastClipFrame)
        return;
    m_bMoved = 1;
    m_nCurFrame = g;
    // Steps are relative: from frame 20 to 23 the clip moves by 3, and a range of 10 to 40 becomes
    // 13 to 43.
    const int d = g - m_nLastClipFrame;
    m_nLastClipFrame = g;
    const int moveMode = (flags & MK_SHIFT) ? MOVE_WHOLE_FRAME : (flags & MK_CONTROL) ? MOVE_ALONE : MOVE_LINKED;
    int counter = 0;
    m_pTimeline->MoveClip(d, m_nClipStart, m_nClipEnd, m_nCurObject, m_nCurLane, moveMode, counter);
    if (counter == 0 && m_pTimeline->IsTimelineLocked(m_nCurObject))
        ShowLockedMessage();
    // The range follows the mouse even when nothing moved, as later steps measure from it.
    m_nClipStart = CAnimTrack::OffsetFrame(m_nClipStart, d);
    m_nClipEnd = CAnimTrack::OffsetFrame(m_nClipEnd, d);
    m_nMovedCount = counter;
    if (counter > 0) {
        m_bChanged = 1;
        Notify(kKeyframesMoving);
        Invalidate(FALSE);
    }
}

void CTimelineWnd::OnLButtonUp(UINT, CPoint)
{
    // The capture goes back before the test for a disabled window, or one disabled during a drag
    // would keep the mouse.
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_bDisabled)
        return;
    m_bMoved = 0;
    m_nMovedCount = 0;
    if (m_nMouseMode == MODE_RULER) {
        Notify(kRulerReleased);
    } else if (m_nMouseMode == MODE_KEYFRAME) {
        m_stretchFrames.clear();
        m_nStretchAnchor = -1;
        m_bStretching = 0;
        Notify(kKeyframePressed);
    } else if (m_nMouseMode == MODE_CLIP) {
        Notify(kClipReleased);
    }
    // This notification is sent, so the parent handles it while m_nMouseMode still names the
    // finished gesture.
    if (m_bChanged) {
        m_bChanged = 0;
        Notify(kDragChanged);
    }
    m_nLastMouseMode = m_nMouseMode;
    m_nMouseMode = MODE_NONE;
    Invalidate(FALSE);
}

// Windows sends this in place of the second press, so nothing is hit tested again: it works with
// the track, row and mode left by the first click.
void CTimelineWnd::OnLButtonDblClk(UINT, CPoint point)
{
    if (m_bDisabled)
        return;
    if (point.x >= m_nNameWidth) {
        if (m_nLastMouseMode == MODE_BAND) {
            m_nCurFrame = m_nLastClipFrame;
            if (m_nCurLaneRow > 0 && m_pTimeline) {
                CString name;
                // HitKeyframe set lane 0 when the first click missed, so the lane is looked up
                // again from the row.
                const int lane = m_pTimeline->GetLaneOfRow(m_nCurObject, m_nCurLaneRow, name);
                if (lane >= 0)
                    m_nCurLane = lane;
            }
        }
        if (m_nLastMouseMode == MODE_CLIP || m_nLastMouseMode == MODE_BAND)
            Notify(kDoubleClicked);
    } else {
        BeginRename(m_nCurObject);
    }
}

int CTimelineWnd::HitTest(CPoint point)
{
    m_nMouseMode = MODE_NONE;
    if (GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        ComputeLayout(client);
    }
    if (m_rcRuler.PtInRect(point)) {
        m_nCurFrame = XToFrame(point.x);
        Notify(kRulerReleased);
        Invalidate(FALSE);
        return ZONE_RULER;
    }
    if (m_rcHBar.PtInRect(point))
        return ZONE_HBAR;
    if (m_rcVBar.PtInRect(point))
        return ZONE_VBAR;
    const int lane = TrackUnderPoint(point);
    if (IsEditable()) {
        const int frame = XToFrame(point.x);
        // A right click uses this lookup and not the tolerance of the left button; a find becomes
        // the grabbed keyframe but the selection stays as it is.
        CKeyFR* found = lane >= 0 ? m_pTimeline->FindKeyframeAtOrAfter(frame, m_nCurObject, lane) : nullptr;
        if (found) {
            m_pGrabbed = found;
            m_pUnderCursor = found;
            int ownLane = lane;
            m_pTimeline->FindKeyframeLane(found, ownLane);
            m_nCurLane = ownLane;
            m_nCurFrame = found->frame;
        } else {
            m_pUnderCursor = nullptr;
            m_nCurFrame = frame;
            m_nCurLane = 0;
        }
    }
    Notify(kClipPressed);
    Invalidate(FALSE);
    return ZONE_TRACKS;
}

void CTimelineWnd::StepFrame(int step)
{
    SetCurrentFrame(std::max(0, m_nCurFrame + step));
    Notify(kFrameMoving);
}

// Returns whether the window took the wheel. Outside the client area it is FALSE; a zero delta
// inside is taken but moves nothing.
BOOL CTimelineWnd::HandleWheel(UINT flags, short delta, CPoint screenPoint)
{
    if (!GetSafeHwnd() || !m_pTimeline || !IsWindowVisible() || !IsWindowEnabled())
        return FALSE;
    CPoint point = screenPoint;
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return FALSE;
    if (delta == 0)
        return TRUE;
    ComputeLayout(client);
    if (m_rcRuler.PtInRect(point)) {
        StepFrame(delta < 0 ? 1 : -1);
        return TRUE;
    }
    if (m_dScrollScale == 0)
        m_dScrollScale = 1.0;
    // The number of frames that one pixel of the bar stands for, at least 1: scale 0.25 gives 4,
    // scale 2 gives 0 and is raised to 1.
    const int step = std::max(1, static_cast<int>(1.0 / m_dScrollScale));
    if (m_rcHBar.PtInRect(point) || (flags & MK_CONTROL))
        m_nFirstFrame = std::max(0, m_nFirstFrame + (delta < 0 ? step : -step));
    else
        m_nFirstRow = std::clamp(m_nFirstRow + (delta < 0 ? 1 : -1), 0, m_nLastRow);
    Invalidate(FALSE);
    return TRUE;
}

void CTimelineWnd::BeginRename(int objectId)
{
    if (!m_pTimeline || objectId < 1 || !GetSafeHwnd())
        return;
    SelectObjectTrack(objectId);
    // The box is placed by the current track, so it opens only if the selection really landed on
    // this object.
    if (m_nCurTrack < 0 || m_pTimeline->GetTrackIndex(objectId) != m_nCurTrack)
        return;
    const int top = TrackTop(m_nCurTrack);
    const CRect cell(m_h / 2, top, m_nNameWidth, top + m_nRowHeight);
    if (cell.IsRectEmpty())
        return;
    CString name;
    m_pTimeline->GetTrackInfo(m_nCurTrack, name);
    // Keeps the object for OnRenameEnd, since the current track may change while the box is open.
    m_nRenameObject = objectId;
    LOGFONT lf = m_messageFont;
    lf.lfHeight = static_cast<LONG>(lf.lfHeight * 0.8);
    lf.lfWeight = FW_NORMAL;
    // The box deletes itself when its window goes.
    auto* edit = new CInplaceEdit;
    edit->m_bNumeric = 0;
    if (!edit->CreateWithFont(cell, this, name, lf)) {
        delete edit;
        m_nRenameObject = 0;
    }
}

LRESULT CTimelineWnd::OnRenameEnd(WPARAM, LPARAM lParam)
{
    // The text arrives as a pointer in lParam. A null pointer, or no rename under way, changes no
    // name; the id is cleared in either case, so a repeated message does nothing.
    if (m_pTimeline && m_nRenameObject && lParam)
        m_pTimeline->SetTrackName(m_nRenameObject, CString(reinterpret_cast<const char16_t*>(lParam)));
    m_nRenameObject = 0;
    RedrawNow();
    return 0;
}
