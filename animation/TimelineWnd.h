#pragma once
// The self-drawn timeline inside the Timeline pane: a frame ruler over one
// row group per animated object, one row per shown lane, keyframes as
// diamonds joined by bars that show their easing. It keeps the timeline's
// editing state (current frame, track and lane, keyframe selection, zoom,
// scroll position) that the pane's commands read and write. Split by
// concern: TimelineWnd.cpp (state and public operations, flashing),
// TimelineWndPaint.cpp (layout and painting), TimelineWndMouse.cpp (the
// mouse gestures, the wheel, renaming and the notifications to the pane).
//
// The window tells its parent what the user did with the horizontal-scroll
// message: wParam = code | event << 16, lParam its own window. Code 8 marks
// a completed event, code 5 a change during a drag (see the Notify* ids).

#include "animation/AnimTimeline.h"
#include "platform/windowing/DesktopShade.h"
#include "platform/windowing/Windowing.h"

#include <cstdint>
#include <vector>

class CTimelineWnd : public CWnd {
public:
    // The id the pane gives the window.
    static constexpr UINT kWindowId = 255;
    // The in-place rename box reports its final text with this message.
    static constexpr UINT kRenameEndMessage = WM_USER + 1012;
    static constexpr UINT_PTR kFlashFirstTimer = 60;
    static constexpr UINT_PTR kFlashTimer = 100;
    static constexpr UINT kFlashTickMs = 50;

    enum MouseMode {
        MODE_NONE = 0,
        MODE_RULER = 1,
        MODE_HBAR = 2,
        MODE_VBAR = 3,
        MODE_NAMES = 4,
        MODE_PRESS = 5,
        MODE_KEYFRAME = 6,
        MODE_CLIP = 8,
        MODE_BAND = 9,
    };
    enum HitZone { ZONE_HBAR = 2, ZONE_VBAR = 3, ZONE_RULER = 5, ZONE_TRACKS = 6 };
    // Notifications as (code, event): wParam = code | event << 16.
    static constexpr WPARAM Notification(int code, int event) { return WPARAM(code) | (WPARAM(event) << 16); }
    static constexpr WPARAM kRulerReleased = 0x10008;
    static constexpr WPARAM kNamePressed = 0x40008;
    static constexpr WPARAM kClipPressed = 0x50008;
    static constexpr WPARAM kKeyframePressed = 0x60008;
    static constexpr WPARAM kClipReleased = 0x80008;
    static constexpr WPARAM kDoubleClicked = 0xA0008;
    static constexpr WPARAM kDragChanged = 0x140008;
    static constexpr WPARAM kKeyframesMoving = 0x10005;
    static constexpr WPARAM kFrameMoving = 0x70005;

    CTimelineWnd();
    ~CTimelineWnd() override;

    BOOL Create(CWnd* parent, UINT id);
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- state (TimelineWnd.cpp) ----
    // Shows the container. Of the same container it keeps the grabbed
    // keyframe and the selection as far as the container still holds them
    // (an undo, a scene switch or a track removal may have freed them); of
    // another it forgets every keyframe pointer it keeps.
    void SetTimeline(CAnimTimeline* timeline);
    CAnimTimeline* GetTimeline() const { return m_pTimeline; }
    // A container whose canvas view window exists: only then does the window edit.
    BOOL IsEditable() const;
    int GetCurrentFrame() const { return m_nCurFrame; }
    int GetCurrentLane() const { return m_nCurLane; }
    int GetCurrentObjectId() const { return m_nCurObject; }
    BOOL HasSelection() const { return m_selection.GetSize() > 0; }
    const CKeyFRList& GetSelection() const { return m_selection; }
    // For the pane's selection commands, which fill it.
    CKeyFRList& SelectionList() { return m_selection; }
    void ClearSelection() { m_selection.RemoveAll(); }
    void AddToSelection(CKeyFR* keyframe);
    // Repaints only what shows the current frame.
    void SetCurrentFrame(int frame);
    void SetPlayStart(int frame);
    // A one-line message shown once, at the next paint.
    void SetTitle(const CString& text);
    // Draws again whatever changed in the container's lanes since the last paint.
    void ShowLaneChanges() { InvalidateIfChanged(); }
    void SelectObjectTrack(int objectId);
    void EnsureTrackVisible();
    // After a zoom change: the current frame stays where it was on screen.
    void ZoomKeepCursor();
    void ShowTextureRange(int lane, int defaultStart, int defaultEnd);
    // Kept though nothing calls it: sets the span outright, where ShowTextureRange finds it from the keyframes around.
    void SetTextureRange(int start, int end);
    void ClearTextureRange() { m_nTextureStart = -1; }
    // The keyframes of the flash list flash white for ticks x 50 ms.
    void StartFlash(int ticks);
    CKeyFRList& GetFlashList() { return m_flashList; }
    // Paints at once.
    void RedrawNow();

    // ---- layout and painting (TimelineWndPaint.cpp) ----
    // The font height every size derives from.
    int GetFontHeight() const { return m_h; }
    int GetNameColumnWidth() const { return m_nNameWidth; }
    // Recomputes the geometry of the client rectangle (also done by every paint).
    void ComputeLayout(const CRect& client);
    // Paints the window into dc over the client rectangle: all of it, or
    // what dc's clipping leaves, pixel for pixel as the whole would show.
    void PaintTo(CDC* dc, const CRect& client);
    // The x of a frame and the frame of an x, as shown now.
    int FrameToX(int frame) const;
    int XToFrame(int x) const;
    // Track i's top in client coordinates.
    int TrackTop(int track) const;
    static COLORREF ShadeColor(COLORREF colour, int amount);

    // ---- the mouse (TimelineWndMouse.cpp) ----
    // The zone under a right click, after making what lies there current.
    int HitTest(CPoint point);
    void StepFrame(int step);
    BOOL HandleWheel(UINT flags, short delta, CPoint screenPoint);
    void BeginRename(int objectId);

    // ---- state, public for the pane's commands ----
    int m_nDisplayMode = 1;  // 0 frame numbers, 1 timecode
    double m_dZoom = 1.0;
    double m_dScrollScale = 1.0;
    int m_nFirstFrame = 0;
    int m_nFirstRow = 0;
    int m_nLastRow = 0;
    int m_nPixelScroll = 0;
    CString m_strMessage;
    int m_nCurFrame = 0;
    int m_nCurTrack = -1;
    int m_nCurObject = 0;
    int m_nCurLaneRow = -1;
    int m_nCurLane = 0;
    CKeyFR* m_pGrabbed = nullptr;
    CKeyFR* m_pUnderCursor = nullptr;
    int m_nTextureStart = -1;
    int m_nTextureEnd = -1;
    int m_nPlayStart = -1;
    int m_bAnchorStretch = 0;
    int m_bDisabled = 0;
    int m_nRenameObject = 0;
    int m_nMouseMode = MODE_NONE;
    int m_nLastMouseMode = MODE_NONE;
    int m_nClipStart = -1;
    int m_nClipEnd = -1;
    // Flashing: on while ticks remain; the phase shows the keyframes white.
    int m_bFlashing = 0;
    int m_nFlashTicks = 0;
    int m_nTickCount = 0;
    int m_bFlashPhase = 0;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnRenameEnd(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // ---- painting (TimelineWndPaint.cpp) ----
    // ---- what a change repaints (TimelineWndUpdate.cpp) ----
    // After the current frame moved from the one shown: invalidates the
    // cursor and the marks at both frames and the selected track's bars that
    // hold one frame and not the other, the only things that show it.
    void InvalidateFrameChange();
    // A digest of everything a paint shows but the current frame: the
    // window's state and the container's tracks as drawn.
    std::uint64_t ShownStateKey() const;
    // Invalidates what differs from the last whole paint: the current frame's
    // marks, or everything when anything else changed.
    void InvalidateIfChanged();
    // Whether r reaches into what the paint under way draws.
    BOOL IsPainted(const CRect& r) const;
    void DrawTrackHeaders(CDC* dc, const CRect& client);
    void DrawFrameGrid(CDC* dc, const CRect& client);
    void DrawRuler(CDC* dc, const CRect& client);
    void DrawLane(CDC* dc, const CAnimTrack& track, int trackIndex, int row, int y0, const CRect& client);
    void DrawSegment(CDC* dc, int x, int x2, int top, int rowHeight, COLORREF colour, int frame, int nextFrame,
                     int nextEasing, BOOL zigzag, BOOL selectedTrack, int lane);
    void DrawStretchAnchor(CDC* dc, const CRect& client);
    void DrawCursor(CDC* dc, const CRect& client);
    void DrawScrollBars(CDC* dc);
    void DrawMessageBox(CDC* dc, const CRect& client);
    static void DrawZigzag(CDC* dc, int x1, int x2, int y, COLORREF colour, BOOL endTick);
    void DrawAnchorGlyph(CDC* dc, int x, int y) const;
    BOOL IsCurrentKeyframe(const CKeyFR* keyframe, int frame, BOOL selectedTrack, int lane) const;
    BOOL BandHolds(int x, int y) const;

    // ---- the mouse (TimelineWndMouse.cpp) ----
    void Notify(WPARAM wParam);
    void RowToTrack(int offset);
    // Makes the track and row under a point of the track area current; the
    // row's lane id, -1 for none or when the window cannot edit.
    int TrackUnderPoint(CPoint point);
    int HitKeyframe(int frame, int track, UINT flags);
    BOOL FindClipRange(int frame, int lane, int objectId);
    void DragKeyframe(UINT flags, CPoint point);
    void DragClip(UINT flags, CPoint point);
    void ShowLockedMessage();
    void ScrollTo(int mode, CPoint point);

    CAnimTimeline* m_pTimeline = nullptr;
    // The desktop's message font; m_font is it at 0.8 of its height.
    LOGFONT m_messageFont{};
    CFont m_font;
    // The designed colours on the desktop's palette, taken at each paint.
    CDesktopShade m_shade;
    int m_h = 12;
    int m_nNameWidth = 100;
    double m_dPixelsPerFrame = 24.0;
    int m_nRowHeight = 24;
    int m_nHalfMark = 3;
    int m_nHalfThumb = 0;
    std::vector<int> m_trackHeights;
    // The part of the client rectangle the paint under way draws.
    CRect m_rcPainted;
    // The last paint showed the one-line message: the next paint covers it all.
    int m_bMessageShown = 0;
    // The current frame as shown once the pending paint is done.
    int m_nFrameShown = 0;
    // ShownStateKey at the last whole paint.
    std::uint64_t m_nShownKey = 0;
    CRect m_rcRuler;
    CRect m_rcHBar;
    CRect m_rcVBar;
    CKeyFRList m_selection;
    CKeyFRList m_flashList;

    // Gesture state.
    CPoint m_ptPress;
    CPoint m_ptDrag;
    int m_nLastClipFrame = -1;
    int m_bMoved = 0;
    int m_bChanged = 0;
    int m_bOffsetStart = 0;
    int m_nStretchAnchor = -1;
    int m_bStretching = 0;
    int m_nGrabbedFrame = 0;
    int m_bAnchorGrabbed = 0;
    int m_nMovedCount = 0;
    // Ctrl as the last mouse message had it: the drag hint and the linked outline follow it.
    int m_bControlHeld = 0;
    std::vector<int> m_stretchFrames;
};
