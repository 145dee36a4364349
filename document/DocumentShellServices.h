#pragma once
// What the document asks of the application shell while it loads and saves:
// status texts, the progress window, the panes it shows, and the check of a
// project password. The shell installs its own; without one, texts are
// dropped, nothing is shown and a protected project opens (the password
// dialog is not there to ask).

#include "platform/framework/Rect.h"
#include "platform/framework/String.h"

class CVistrelDoc;
class CDrawObject;

class IDocumentShellServices {
public:
    virtual ~IDocumentShellServices() = default;

    virtual void SetStatusText(const CString& text) = 0;
    // Text of another pane of the main window's status bar.
    virtual void SetStatusPaneText(int pane, const CString& text) = 0;
    virtual void BeginProgress(int lower, int upper) = 0;
    virtual void SetProgressPos(int position) = 0;
    virtual void EndProgress() = 0;
    virtual void ShowTimelinePane() = 0;
    // The Timeline pane's current frame; -1 without a main window.
    virtual int GetTimelineFrame() = 0;
    // The Timeline pane shows the play position, a message, or the lanes of
    // an object (lane -1: as they are).
    virtual void SetTimelinePlayPosition(int start, int current) = 0;
    virtual void SetTimelineText(const CString& text) = 0;
    virtual void SetTimelineTarget(CVistrelDoc* document, CDrawObject* object, int lane) = 0;
    // The Timeline pane draws the keyframes its lanes gained, keeping its
    // target and its message.
    virtual void ShowTimelineLaneChanges() = 0;
    // The Timeline pane marks the track of an animation id.
    virtual void SelectTimelineTrack(int animationId) = 0;
    // The view's wheel over the visible Timeline pane: true when the pane took it.
    virtual bool TimelineTakesWheel(UINT flags, short delta, CPoint screenPoint) = 0;
    // The drawing left animation mode: the Timeline pane goes.
    virtual void HideTimelinePane() = 0;
    virtual void ShowButtonObjectPane() = 0;
    // The Options pane follows the active view and this document.
    virtual void AttachOptionsPane(CVistrelDoc& document) = 0;
    // The document is emptied or closed: the Options and Timeline panes let go
    // of it, its objects and lanes.
    virtual void DetachPanes(CVistrelDoc& document) = 0;
    // The document switched between capture and edit mode: the main window
    // shows or hides its editing tools and the Options pane follows the mode.
    virtual void EditModeChanged(CVistrelDoc& document) = 0;
    // The application's list of recent captures was changed: write its file.
    virtual void WriteCaptureList() = 0;
    // The Delete key while the Timeline pane was clicked last: true when the
    // pane used it (deleted its selected keyframes or ended a keyframe move).
    virtual bool TimelineHandlesDelete() = 0;
    // The main window goes to the bottom of the window order, unmoved, so
    // that the program that asked for a package comes forward.
    virtual void SendMainWindowToBottom() = 0;
    // A balloon over the main window's status bar.
    virtual void ShowStatusBalloon(const CString& text) = 0;
    // The project's (c) line holds "PWD:"; true when the user may open it.
    virtual bool CheckProjectPassword(CVistrelDoc& document, const CString& copyrightLine) = 0;
};

// The shell used while none is installed (and the base of doubles that
// answer only some calls): texts are dropped, nothing is shown, the
// Timeline frame is -1 and a protected project opens.
class CSilentDocumentShell : public IDocumentShellServices {
public:
    void SetStatusText(const CString&) override {}
    void SetStatusPaneText(int, const CString&) override {}
    void BeginProgress(int, int) override {}
    void SetProgressPos(int) override {}
    void EndProgress() override {}
    void ShowTimelinePane() override {}
    int GetTimelineFrame() override { return -1; }
    void SetTimelinePlayPosition(int, int) override {}
    void SetTimelineText(const CString&) override {}
    void SetTimelineTarget(CVistrelDoc*, CDrawObject*, int) override {}
    void ShowTimelineLaneChanges() override {}
    void SelectTimelineTrack(int) override {}
    bool TimelineTakesWheel(UINT, short, CPoint) override { return false; }
    void HideTimelinePane() override {}
    void ShowButtonObjectPane() override {}
    void AttachOptionsPane(CVistrelDoc&) override {}
    void DetachPanes(CVistrelDoc&) override {}
    void EditModeChanged(CVistrelDoc&) override {}
    void WriteCaptureList() override {}
    bool TimelineHandlesDelete() override { return false; }
    void SendMainWindowToBottom() override {}
    void ShowStatusBalloon(const CString&) override {}
    bool CheckProjectPassword(CVistrelDoc&, const CString&) override { return true; }
};
