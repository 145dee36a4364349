#pragma once
// What the Timeline pane asks of the canvas view it is attached to: go to a
// frame, play, select a track's object, record and delete keyframes, and
// the view's animation display switches. The canvas view implements it.

#include "platform/framework/Collections.h"
#include "platform/framework/Types.h"
#include "platform/windowing/WindowTypes.h"

class CDrawObject;
class CKeyFR;

class ITimelineViewServices {
public:
    virtual ~ITimelineViewServices() = default;
    // The view's window; null once it is gone.
    virtual HWND GetViewHwnd() const = 0;

    // Frames and playback.
    virtual void GoToFrame(int frame, int flag) = 0;
    // Stops playback and shows the frame once the requests pause.
    virtual void RequestGoToFrame(int frame, int flag) = 0;
    virtual void PlayPause(int startFrame, BOOL rewind) = 0;
    virtual void StopPlayback() = 0;
    virtual void RefreshAnimatedObjects() = 0;
    virtual void SwitchScene() = 0;

    // Objects and their tracks.
    virtual void SetCurrentObject(CDrawObject* object) = 0;
    virtual void SelectObjectById(int animationId) = 0;
    virtual void ShowColorWheel(int show) = 0;
    virtual void AddSelectionToTimeline(int frame, int lane) = 0;
    virtual void AnimateTexture(int trackId) = 0;
    virtual void RemoveObjectTrack(int trackId) = 0;
    virtual void ToggleTrackObjectLock(int trackId) = 0;

    // Keyframes.
    virtual void RecordKeyframes(int lane, int flag) = 0;
    virtual void DeleteKeyframe(int trackId, int frame, int lane) = 0;
    virtual void DeleteKeyframes(const CArray<CKeyFR*, CKeyFR*>& keyframes) = 0;
    virtual void DeleteKeyframesInRange(int firstFrame, int lastFrame, int trackId, int paneFrame, int lane) = 0;

    // Display switches the pane's tool bar shows ticked.
    virtual int ShowsOnionSkin() const = 0;
    virtual void ToggleOnionSkin() = 0;
    virtual int PlaysRealTime() const = 0;
    virtual void TogglePlayRealTime() = 0;
    virtual int ShowsTimecode() const = 0;
    virtual void ToggleTimecode() = 0;
};
