#pragma once
// The content of the main window's "Timeline" pane: tool bar 741 over the
// timeline window. It is the command target of everything the user does to
// the animation from the timeline (keyframes, easing, lanes, selections,
// object flags, playback, zoom and display) and acts on the document's
// animation container, asking the canvas view to re-apply the animation,
// record keyframes, play and take undo snapshots. It also hears every
// notification the timeline window sends while the user clicks and drags.
// Split by concern: PaneTimelie.cpp (creation, layout, attaching, the
// window's notifications, the context menus and the main window's forwards)
// and PaneTimelieCommands.cpp (the commands with their enabled and ticked
// states).

#include "animation/TimelineServices.h"
#include "animation/TimelineViewServices.h"
#include "animation/TimelineWnd.h"
#include "objects/KeyFR.h"
#include "platform/uikit/KitCommandBar.h"

#include <memory>

class IAnimationDocumentServices;

class CPaneTimelie : public CWnd, public ITimelineServices {
public:
    enum : UINT {
        kWindowId = 12348,
        IDR_TOOLBAR = 741,
        IDR_KEYFRAME_MENU = 743,
        IDR_RULER_MENU = 744,
        IDR_TRACK_MENU = 745,
    };
    // Ticks of 50 ms a touched keyframe flashes for.
    static constexpr int kFlashTicks = 5;

    CPaneTimelie();
    ~CPaneTimelie() override;

    // Makes the pane window once, with its tool bar and timeline window.
    BOOL Create(CWnd* parent);
    // Attaches to a view and document (either may be none); frame -1 keeps the current frame.
    void SetDocument(ITimelineViewServices* view, IAnimationDocumentServices* document, int frame);
    int GetCurrentFrame() const override { return m_wndTimeline.GetCurrentFrame(); }
    void SetCurrentFrame(int frame) { m_wndTimeline.SetCurrentFrame(frame); }
    void SetPlayStart(int frame) { m_wndTimeline.SetPlayStart(frame); }
    // Easing 0..19 for the keyframe at the current frame, or for the selection.
    void SetEasing(int easing);
    BOOL ForwardMouseWheel(UINT flags, short delta, CPoint screenPoint);
    // The canvas view's Delete key while the timeline was clicked last: TRUE when something went.
    BOOL DeleteAtCursor();
    // Flashes the keyframes the last operation marked.
    void FlashMarkedKeyframes();
    // The tool bar at the top, the timeline window below it.
    virtual void LayoutChildren();

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // ---- the main window's forwards ----
    void SetPlayPosition(int start, int current) override;
    void SetMessageText(const CString& text) override { m_wndTimeline.SetTitle(text); }
    void SetTarget(CDocument* document, CDrawObject* object, int frame) override;
    void SelectTrack(int animationId) override { m_wndTimeline.SelectObjectTrack(animationId); }
    void ShowLaneChanges() override { m_wndTimeline.ShowLaneChanges(); }
    BOOL IsTimelineVisible() const override;
    BOOL OnViewWheel(UINT flags, short delta, CPoint point) override { return ForwardMouseWheel(flags, delta, point); }
    BOOL HandleDeleteKey() override { return DeleteAtCursor(); }

    CTimelineWnd& GetTimelineWnd() { return m_wndTimeline; }
    CKitCommandBar& GetToolBar() { return *m_pToolBar; }
    IAnimationDocumentServices* GetDocument() const { return m_pDocument; }
    ITimelineViewServices* GetView() const { return m_pView; }
    // A view whose window exists and a document.
    BOOL IsAttached() const;
    BOOL HasViewWindow() const;
    // The current object's track exists.
    BOOL HasCurrentTrack() const;
    // The states of the tool bar's buttons, as the commands' update handlers give them.
    void UpdateToolBar();

    CKeyFR m_clipboard;
    int m_nClipboardLane = -1;
    int m_bRedrawWhileMoving = 1;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
    afx_msg LRESULT OnTimelineNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // ---- commands (PaneTimelieCommands.cpp) ----
    void RunCommand(UINT id);
    void UpdateCommand(CCmdUI* cmdUI);
    void AddKeyframe();
    void AddLane(int lane);
    void AfterCommand(BOOL snapshot, BOOL flash);
    void SaveTimelineSnapshot();
    // The view deletes the selected keyframes, which leave the selection first.
    void DeleteSelection();
    // The enabled and ticked states of a context menu's items, sub-menus too.
    void UpdateMenu(CMenu* menu);

    IAnimationDocumentServices* m_pDocument = nullptr;
    ITimelineViewServices* m_pView = nullptr;
    CAnimTimeline* m_pTimeline = nullptr;
    CTimelineWnd m_wndTimeline;
    std::unique_ptr<CKitCommandBar> m_pToolBar;
};
