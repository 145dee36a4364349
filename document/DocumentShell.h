#pragma once
// What the document asks of the application shell while it loads and saves:
// status texts, the progress window, the panes it shows, and the check of a
// project password. The shell installs its own; without one, texts are
// dropped, nothing is shown and a protected project opens (the password
// dialog is not there to ask).

#include "platform/framework/String.h"
#include "platform/framework/Rect.h"

class CVistrelDoc;
class CDrawObject;

class IDocumentShell {
public:
    virtual ~IDocumentShell() = default;

    virtual void SetStatusText(const CString& text) { (void)text; }
    // Text of another pane of the main window's status bar.
    virtual void SetStatusPaneText(int pane, const CString& text) { (void)pane, (void)text; }
    virtual void BeginProgress(int lower, int upper) { (void)lower, (void)upper; }
    virtual void SetProgressPos(int position) { (void)position; }
    virtual void EndProgress() {}
    virtual void ShowTimelinePane() {}
    // The Timeline pane's current frame; -1 without a main window.
    virtual int GetTimelineFrame() { return -1; }
    // The Timeline pane shows the play position, a message, or the lanes of
    // an object (lane -1: as they are).
    virtual void SetTimelinePlayPosition(int start, int current) { (void)start, (void)current; }
    virtual void SetTimelineText(const CString& text) { (void)text; }
    virtual void SetTimelineTarget(CVistrelDoc* document, CDrawObject* object, int lane)
    {
        (void)document, (void)object, (void)lane;
    }
    // The Timeline pane draws the keyframes its lanes gained, keeping its
    // target and its message.
    virtual void ShowTimelineLaneChanges() {}
    // The Timeline pane marks the track of an animation id.
    virtual void SelectTimelineTrack(int animationId) { (void)animationId; }
    // The view's wheel over the visible Timeline pane: true when the pane took it.
    virtual bool TimelineTakesWheel(UINT flags, short delta, CPoint screenPoint)
    {
        (void)flags, (void)delta, (void)screenPoint;
        return false;
    }
    // The drawing left animation mode: the Timeline pane goes.
    virtual void HideTimelinePane() {}
    virtual void ShowButtonObjectPane() {}
    // The Options pane follows the active view and this document.
    virtual void AttachOptionsPane(CVistrelDoc& document) { (void)document; }
    // The document is emptied or closed: the Options and Timeline panes let go
    // of it, its objects and lanes.
    virtual void DetachPanes(CVistrelDoc& document) { (void)document; }
    // The document switched between capture and edit mode: the main window
    // shows or hides its editing tools and the Options pane follows the mode.
    virtual void EditModeChanged(CVistrelDoc& document) { (void)document; }
    // Animation playback of the active view stops before the drawing is rendered.
    virtual void StopAnimationPlayback(CVistrelDoc& document) { (void)document; }
    // The application's list of recent captures was changed: write its file.
    virtual void WriteCaptureList() {}
    // The Delete key while the Timeline pane was clicked last: true when the
    // pane used it (deleted its selected keyframes or ended a keyframe move).
    virtual bool TimelineHandlesDelete() { return false; }
    // The main window goes to the bottom of the window order, unmoved, so
    // that the program that asked for a package comes forward.
    virtual void SendMainWindowToBottom() {}
    // A balloon over the main window's status bar.
    virtual void ShowStatusBalloon(const CString& text) { (void)text; }
    // The project's (c) line holds "PWD:"; true when the user may open it.
    virtual bool CheckProjectPassword(CVistrelDoc& document, const CString& copyrightLine)
    {
        (void)document, (void)copyrightLine;
        return true;
    }
};

// The installed shell, or a silent one; null restores the silent one.
IDocumentShell& GetDocumentShell();
void SetDocumentShell(IDocumentShell* shell);
