#pragma once
// What the panes, tool windows and documents below the application ask of
// the main window: the view of its active document window, its docking
// panes and the start-up settings. The main window installs the link when
// it is made; without it there is no active view, no pane shows and nothing
// opens.

#include "platform/framework/Types.h"

class CView;
class CWnd;

class IMainFrameLink {
public:
    virtual ~IMainFrameLink() = default;
    // The view of the active document window, or null.
    virtual CView* GetActiveEditView() { return nullptr; }
    // Shows and activates the pane, or closes it.
    virtual void ShowPane(UINT paneId, BOOL show) { (void)paneId, (void)show; }
    // The content window of a pane; null until the pane was first shown.
    virtual CWnd* GetPaneContent(UINT paneId)
    {
        (void)paneId;
        return nullptr;
    }
    // "Start Up Settings", modal.
    virtual void ShowStartupSettings() {}
};

// The installed link, or the one without a main window.
IMainFrameLink& GetMainFrameLink();
// Installs the link (null: none) and answers the one it replaced.
IMainFrameLink* SetMainFrameLink(IMainFrameLink* link);
