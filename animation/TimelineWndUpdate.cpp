// What a change of the timeline window's state repaints. While the ruler is
// scrubbed only the current frame changes, many times a second, and the
// canvas hands its container over again at each frame it shows: the window
// repaints just the few columns and bars that show the frame, and nothing
// for a container whose tracks are drawn as they were.

#include "animation/TimelineWnd.h"

#include <algorithm>
#include <cstring>

namespace {

// GetLaneName can hand back ids outside this range, and both walks over a track's rows test with
// this before asking for keyframes.
bool IsLaneId(int lane)
{
    return lane >= 0 && lane < LANE_COUNT;
}

// FNV-1a over the values fed in.
class Digest {
public:
    // Takes the eight bytes lowest first. The order of Add calls counts, so the same values fed in
    // another order give another digest.
    void Add(long long value)
    {
        for (int i = 0; i < 8; ++i, value >>= 8) {
            m_hash ^= static_cast<std::uint64_t>(value & 0xFF);
            m_hash *= 0x100000001B3ULL;
        }
    }
    // Hashes the bit pattern, so even the smallest change of the value counts, with no rounding.
    void Add(double value)
    {
        long long bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        Add(bits);
    }
    // Only the address goes in. A change inside the object goes unseen unless its fields are added
    // too.
    void Add(const void* pointer) { Add(static_cast<long long>(reinterpret_cast<std::uintptr_t>(pointer))); }
    // The length goes first to keep neighbouring strings apart: "ab" then "c" would otherwise feed
    // the same characters as "a" then "bc".
    void Add(const CString& text)
    {
        Add(static_cast<long long>(text.GetLength()));
        for (int i = 0; i < text.GetLength(); ++i)
            Add(static_cast<long long>(text[i]));
    }
    void Add(const CRect& r)
    {
        Add(static_cast<long long>(r.left)), Add(static_cast<long long>(r.top));
        Add(static_cast<long long>(r.right)), Add(static_cast<long long>(r.bottom));
    }
    void Add(const CKeyFRList& list)
    {
        Add(static_cast<long long>(list.GetSize()));
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            Add(list[i]);
    }
    std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ULL;
};

}  // namespace

// Repaints what a move from m_nFrameShown to m_nCurFrame alters: a column at each of the two
// frames, then the bars of the current track that gain or lose the current frame.
void CTimelineWnd::InvalidateFrameChange()
{
    const int oldFrame = m_nFrameShown;
    // Recorded before the early return, so a move counts once and a second call with the same
    // frame does nothing.
    m_nFrameShown = m_nCurFrame;
    if (!GetSafeHwnd() || oldFrame == m_nCurFrame)
        return;
    CRect client;
    GetClientRect(&client);
    // The cursor's head is 9 pixels wide; a current mark's outline reaches
    // half a row and two pixels to either side, its pen one more.
    const int reach = std::max(5, m_nHalfMark + 4);
    for (const int frame : {oldFrame, m_nCurFrame}) {
        const int x = FrameToX(frame);
        // A rectangle's right edge is exclusive, hence the extra one: with m_nHalfMark 3, reach is
        // 7 and the column is 15 pixels wide, centred on x.
        CRect column(x - reach, client.top, x + reach + 1, client.bottom);
        InvalidateRect(&column, FALSE);
    }
    if (!IsEditable() || m_nCurTrack < 0 || m_nCurTrack >= int(m_trackHeights.size()))
        return;
    CString name;
    const CAnimTrack* track = m_pTimeline->GetTrack(m_pTimeline->GetTrackInfo(m_nCurTrack, name));
    if (!track)
        return;
    const int top = TrackTop(m_nCurTrack), rowH = m_nRowHeight;
    // A height of 60 with rows of 20 gives 3 rows. The max guards against dividing by a zero row
    // height.
    const int rows = m_trackHeights[size_t(m_nCurTrack)] / std::max(1, rowH);
    for (int row = 0; row < rows; ++row) {
        CString laneName;
        const int lane = track->GetLaneName(row, laneName);
        // A skipped row still takes up its height, so the bars below are placed by row and not by
        // lane.
        if (!IsLaneId(lane))
            continue;
        // The selected track's bar that holds the current frame is darker.
        const int count = track->GetKeyframeCount(lane);
        // A bar runs from one keyframe to the next, so the last has none: three keyframes give two
        // bars, one gives none.
        for (int k = 0; k + 1 < count; ++k) {
            int easing = 0, nextEasing = 0, nextFrame = 0, motionOn = 0, nextEngine = 0;
            const int frame = track->GetSpanInfo(k, lane, easing, nextEasing, nextFrame, motionOn, nextEngine);
            // The start is excluded and the end included, so a frame on a shared keyframe belongs
            // to the bar before it. For a bar from 10 to 20, moving from 10 to 15 repaints it,
            // while 12 to 15 does not.
            const bool held = frame < oldFrame && oldFrame <= nextFrame;
            const bool holds = frame < m_nCurFrame && m_nCurFrame <= nextFrame;
            if (held != holds) {
                CRect bar(FrameToX(frame), top + row * rowH, FrameToX(nextFrame) + 1, top + (row + 1) * rowH);
                InvalidateRect(&bar, FALSE);
            }
        }
    }
}

// Digests the state the window is drawn from. m_nCurFrame is left out on purpose of the scheme:
// scrubbing alone keeps the key equal and is served by InvalidateFrameChange. Other state that
// starts to affect the drawing has to be added here, or its change will not trigger a repaint.
std::uint64_t CTimelineWnd::ShownStateKey() const
{
    Digest d;
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    d.Add(client);
    // The palette the designed colours are shown on.
    const CDesktopShade shade;
    // Four sample colours stand for the whole mapping.
    for (const COLORREF c : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0xE5, 0xE5, 0xE5), RGB(0x80, 0x80, 0x80)})
        d.Add(static_cast<long long>(shade(c)));
    for (const int value :
         {m_bDisabled, m_nDisplayMode, m_nFirstFrame, m_nFirstRow, m_nLastRow, m_nPixelScroll, m_nCurTrack,
          m_nCurLaneRow, m_nCurLane, m_nTextureStart, m_nTextureEnd, m_nPlayStart, m_bAnchorStretch, m_nMouseMode,
          m_nClipStart, m_nClipEnd, m_bFlashing, m_bFlashPhase, m_nStretchAnchor, m_bStretching, m_bAnchorGrabbed,
          m_bMoved, m_bControlHeld, m_nMovedCount, m_bOffsetStart, m_nNameWidth, m_h,
          static_cast<int>(m_ptPress.x), static_cast<int>(m_ptPress.y), static_cast<int>(m_ptDrag.x),
          static_cast<int>(m_ptDrag.y)})
        d.Add(static_cast<long long>(value));
    d.Add(m_dZoom);
    d.Add(m_strMessage);
    d.Add(m_selection);
    d.Add(m_flashList);
    d.Add(m_pTimeline);
    const BOOL editable = IsEditable();
    d.Add(static_cast<long long>(editable));
    if (!m_pTimeline)
        return d.Value();
    d.Add(m_pTimeline->GetFPSAsDouble());
    // Without editing, track contents stay out of the key, so changes to them cause no repaint.
    if (!editable)
        return d.Value();
    d.Add(static_cast<long long>(m_pTimeline->GetEarliestFrame(m_selection)));
    const int tracks = m_pTimeline->GetTrackCount();
    d.Add(static_cast<long long>(tracks));
    for (int i = 0; i < tracks; ++i) {
        CString name;
        const int objectId = m_pTimeline->GetTrackInfo(i, name);
        d.Add(static_cast<long long>(objectId));
        d.Add(name);
        d.Add(static_cast<long long>(m_pTimeline->GetTrackLaneCount(i)));
        d.Add(static_cast<long long>(m_pTimeline->IsLockedOnCanvas(objectId)));
        const CAnimTrack* track = m_pTimeline->GetTrack(objectId);
        d.Add(track);
        if (!track)
            continue;
        for (int lane = 0; lane < LANE_COUNT; ++lane)
            d.Add(static_cast<long long>(track->IsLaneEnabled(lane)));
        for (const int value : {track->timelineLocked, track->startsHidden, track->endsHidden,
                                static_cast<int>(track->IsTextureTrack())})
            d.Add(static_cast<long long>(value));
        // A negative lane ends the list, and is itself hashed as the end mark; the bound only
        // stops a list that never ends. An id past the lanes adds its name but no keyframes.
        for (int row = 0; row <= LANE_COUNT; ++row) {
            CString laneName;
            const int lane = track->GetLaneName(row, laneName);
            d.Add(static_cast<long long>(lane));
            if (lane < 0)
                break;
            d.Add(laneName);
            if (!IsLaneId(lane))
                continue;
            const int count = track->GetKeyframeCount(lane);
            d.Add(static_cast<long long>(count));
            for (int k = 0; k < count; ++k) {
                int easing = 0, nextEasing = 0, nextFrame = 0, motionOn = 0, nextEngine = 0;
                const int frame = track->GetSpanInfo(k, lane, easing, nextEasing, nextFrame, motionOn, nextEngine);
                const CKeyFR* keyframe = track->GetKeyframe(k, lane);
                d.Add(keyframe);
                // The values go in beside the address because a keyframe edited in place keeps its
                // address.
                for (const int value : {frame, easing, nextEasing, nextFrame, motionOn, nextEngine,
                                        keyframe ? keyframe->GetTextureFrame() : 0})
                    d.Add(static_cast<long long>(value));
            }
        }
    }
    return d.Value();
}

// Compares only and leaves m_nShownKey as it is, so repeated calls go on invalidating while the
// keys differ.
void CTimelineWnd::InvalidateIfChanged()
{
    if (!GetSafeHwnd())
        return;
    // Runs whatever the key says, since the key cannot show a change of frame.
    InvalidateFrameChange();
    if (ShownStateKey() != m_nShownKey)
        Invalidate(FALSE);
}
