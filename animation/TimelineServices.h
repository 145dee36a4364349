#pragma once
// What the main window forwards to the Timeline pane's window, which
// implements it.

#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

class CDocument;
class CDrawObject;

class ITimelineServices {
public:
    virtual ~ITimelineServices() = default;
    virtual int GetCurrentFrame() const = 0;
    virtual void SetPlayPosition(int start, int current) = 0;
    virtual void SetMessageText(const CString& text) = 0;
    // Attaches to the document's animation (none detaches), selects the
    // object's track when one is given; a frame of 0 or more becomes current.
    virtual void SetTarget(CDocument* document, CDrawObject* object, int frame) = 0;
    // Selects the track of an animation id.
    virtual void SelectTrack(int animationId) = 0;
    // The lanes it shows changed (a keyframe was added): they are drawn
    // again; the target, the selection and the message stay.
    virtual void ShowLaneChanges() = 0;
    // The timeline window is on screen and takes the view's wheel.
    virtual BOOL IsTimelineVisible() const = 0;
    // TRUE when the wheel was over the timeline and moved it.
    virtual BOOL OnViewWheel(UINT flags, short delta, CPoint point) = 0;
    // The canvas view's Delete key after a click in the timeline: TRUE when
    // the timeline deleted keyframes with it.
    virtual BOOL HandleDeleteKey() = 0;
};
