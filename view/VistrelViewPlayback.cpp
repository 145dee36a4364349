// CVistrelView: showing the drawing at a frame of its animation, playing
// it, switching scenes and removing an object's track. Playback runs on one-shot timers of the view: 15 shows the next frame,
// 16 returns to the first one after the last, 17 is a go-to the Timeline
// pane asked for while the user scrubs (deferred so that a burst of requests
// costs one redraw), 18 opens the animation-size dialog.

#include "view/VistrelView.h"

#include "animation/AnimTimeline.h"
#include "controls/ColorWheelDlg.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "objects/RenderBatch.h"

#include <algorithm>
#include <cmath>
#include <chrono>

namespace {

// A slow frame shortens the wait for the next, but never below this.
constexpr int kShortestTickMs = 5;
// Scrubbing waits this long for the pane's next request, but a request never
// waits longer than 30 ms, however fast the mouse is: a little under a frame at
// 30 frames a second, as the window system's timers run a little late.
// The delay is also the shortest wait the window system's timers know.
constexpr UINT kGoToDelayMs = 10;
constexpr std::int64_t kGoToLatestMs = 30;

}  // namespace

std::int64_t CVistrelView::NowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CVistrelView::ArmViewTimer(UINT_PTR id, UINT milliseconds)
{
    if (m_hWnd)
        SetTimer(id, milliseconds, nullptr);
}

void CVistrelView::DisarmViewTimer(UINT_PTR id)
{
    if (m_hWnd)
        KillTimer(id);
}

void CVistrelView::GoToFrame(int frame, int flag)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    currentFrame = frame;
    // Objects that render on their own render side by side.
    CRenderBatch renders;
    for (const auto& owned : doc->Objects) {
        CDrawObject& object = *owned;
        if (object.TimelineTrackId <= 0)
            continue;
        object.AnimationFrame = frame;
        CKeyFR key;
        const BOOL changed = doc->Timeline.EvaluateAt(frame, object.TimelineTrackId, key, onionSkin);
        if (changed || object.FadeFactor != key.visibilityAlpha)
            object.ApplyKeyframe(&key, 0, flag, &renders);
    }
    renders.Flush();
    doc->RefreshGroups();
    if (!lensesOff)
        doc->RerenderPushBackObjects();
    rebuildBackBuffer = 1;
    if (m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    goToFlag = 0;
    if (currentObject) {
        if (colorWheel)
            colorWheel->SetColor(currentObject->GetFillColor());
        GetDocumentServices().shell->SetTimelineTarget(doc, currentObject, -1);
    }
}

void CVistrelView::RefreshAnimatedObjects()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    const CAnimTimeline& timeline = doc->Timeline;
    for (const auto& owned : doc->Objects) {
        CDrawObject& object = *owned;
        const int id = object.TimelineTrackId;
        // Such an object's motion keyframes decide whether it shows.
        if (id != 0 && (timeline.GetStartsHidden(id) || timeline.GetEndsHidden(id)) &&
            timeline.GetKeyframeCount(id, LANE_MOTION) > 0)
            continue;
        if (object.Hidden) {
            object.Hidden = 0;
            object.Render();
        }
    }
}

void CVistrelView::StopPlayback()
{
    if (playing)
        ShowColorWheel(1);
    DisarmViewTimer(TIMER_PLAY_FRAME);
    DisarmViewTimer(TIMER_PLAY_REWIND);
    playing = 0;
}

void CVistrelView::RequestGoToFrame(int frame, int flag)
{
    StopPlayback();
    playFrame = frame;
    goToFlag = flag;
    const std::int64_t now = NowMs();
    // A deadline the clock has left far behind, or one ahead of it by more
    // than the longest wait, belongs to a timer that will not run.
    const bool waiting =
        goToLatestMs >= 0 && now >= goToLatestMs - kGoToLatestMs && now <= goToLatestMs + kGoToLatestMs;
    if (!waiting) {
        // While the pointer keeps moving, a frame follows 30 ms after the one
        // before began, or 10 ms after one that took longer; after a pause the
        // first request waits 30 ms at most.
        const bool scrubbing = goToDoneMs >= 0 && now >= goToDoneMs && now - goToDoneMs < kGoToLatestMs;
        goToLatestMs = scrubbing ? std::max<std::int64_t>(goToShownMs + kGoToLatestMs, now + kGoToDelayMs)
                                 : now + kGoToLatestMs;
        ArmViewTimer(TIMER_GOTO_FRAME, kGoToDelayMs);
    } else if (now + kGoToDelayMs <= goToLatestMs) {
        ArmViewTimer(TIMER_GOTO_FRAME, kGoToDelayMs);
    }
    // Otherwise the timer an earlier request armed fires before the deadline:
    // arming it again would push it back, as no timer runs sooner than 10 ms.
    colorWheelShown = 0;
    if (colorWheel && colorWheel->GetSafeHwnd())
        colorWheel->ShowWindow(SW_HIDE);
}

void CVistrelView::PlayPause(int startFrame, BOOL rewind)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->AnimationMode)
        return;
    if (playing) {
        StopPlayback();
        return;
    }
    playStartMs = NowMs();
    playLastFrame = doc->Timeline.GetLastFrame();
    playFirstFrame = playFrame = startFrame < playLastFrame ? startFrame : 0;
    playRewind = rewind ? 1 : 0;
    playing = 1;
    // The wheel is hidden while playing, and is not made for it.
    if (colorWheel) {
        if (colorWheel->GetSafeHwnd())
            colorWheel->ShowWindow(SW_HIDE);
        colorWheelShown = 0;
    }
    PlaybackTick();
}

void CVistrelView::PlaybackTick()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    const double rate = std::max(1.0, doc->Timeline.GetFPSAsDouble());
    const double frameMs = 1000.0 / rate;
    const int interval = static_cast<int>(frameMs);
    const std::int64_t began = NowMs();
    GoToFrame(playFrame, 0);
    GetDocumentServices().shell->SetTimelinePlayPosition(playFirstFrame, playFrame);
    const std::int64_t now = NowMs();
    int next;
    if (playRealTime) {
        // The next tick shows the frame that falls due next and is aimed at the
        // moment it does. Taking the frame due now would show it a period late,
        // show the first frame twice, and skip a frame whenever the timer's
        // jitter carries a tick over a frame boundary; now a frame is skipped
        // only when a tick comes a whole period late.
        const int due = static_cast<int>((now - playStartMs) / frameMs) + playFirstFrame;
        playFrame = std::max(playFrame, due) + 1;
        const double at = static_cast<double>(playStartMs) + (playFrame - playFirstFrame) * frameMs;
        next = std::max(kShortestTickMs, static_cast<int>(std::ceil(at - static_cast<double>(now))));
    } else {
        ++playFrame;
        next = std::max(kShortestTickMs, interval - static_cast<int>(now - began));
    }
    if (playFrame <= playLastFrame) {
        ArmViewTimer(TIMER_PLAY_FRAME, static_cast<UINT>(next));
    } else if (playRewind) {
        ArmViewTimer(TIMER_PLAY_REWIND, static_cast<UINT>(2 * next));
    } else {
        GoToFrame(playLastFrame, 0);
        GetDocumentServices().shell->SetTimelinePlayPosition(0, playLastFrame);
        colorWheelShown = 1;
        playing = 0;
    }
}

void CVistrelView::PlaybackRewind()
{
    GoToFrame(playFirstFrame, 0);
    GetDocumentServices().shell->SetTimelinePlayPosition(playFirstFrame, playFirstFrame);
    colorWheelShown = 1;
    playing = 0;
}

void CVistrelView::ShowAnimationSettings()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->ShowAnimationSizeDialog();
    if (doc->AnimationMode)
        GetDocumentServices().shell->ShowTimelinePane();
    else
        GetDocumentServices().shell->HideTimelinePane();
}

void CVistrelView::SwitchScene()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    const int scene = doc->Scenes.currentScene;
    // Also empties the selection: the scene's objects replace the drawing's.
    SetCurrentObject(nullptr);
    doc->SwitchToScene(scene);
    if (AfxGetMainWnd()) {
        GoToFrame(0, 0);
        GetDocumentServices().shell->SetTimelineTarget(doc, nullptr, 0);
        ShowSelectionProperties();
        rebuildBackBuffer = 1;
        if (m_hWnd)
            Invalidate(TRUE);
        UpdatePanes();
    }
    RefitCanvas();
    ZoomReset(nullptr);
}

void CVistrelView::RemoveObjectTrack(int trackId)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->Timeline.RemoveTrack(trackId);
    if (doc->Timeline.GetTrackCount() > 0)
        doc->ClearTrackId(trackId);
    if (AfxGetMainWnd()) GetDocumentServices().shell->SetTimelineTarget(doc, nullptr, -1);
}
