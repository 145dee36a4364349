#pragma once
// What the panes, tool windows and documents below the application ask of
// the main window: the view of its active document window, its docking
// panes and the start-up settings. Installed with the floor's other services
// (controls/MiddleServices.h); without it there is no active view, no pane
// shows and nothing opens.

#include "platform/framework/Types.h"

class CView;
class CWnd;

class IMainFrameServices {
public:
    virtual ~IMainFrameServices() = default;
    // The view of the active document window, or null.
    virtual CView* GetActiveEditView() = 0;
    // Shows and activates the pane, or closes it.
    virtual void ShowPane(UINT paneId, BOOL show) = 0;
    // The content window of a pane; null until the pane was first shown.
    virtual CWnd* GetPaneContent(UINT paneId) = 0;
    // "Start Up Settings", modal.
    virtual void ShowStartupSettings() = 0;
};

// The link used while no main window is installed (and the base of doubles
// that answer only some calls): no active view, no pane, nothing opens.
class CNoMainFrameServices : public IMainFrameServices {
public:
    CView* GetActiveEditView() override { return nullptr; }
    void ShowPane(UINT, BOOL) override {}
    CWnd* GetPaneContent(UINT) override { return nullptr; }
    void ShowStartupSettings() override {}
};
