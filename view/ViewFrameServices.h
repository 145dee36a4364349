#pragma once
// What the canvas view asks of the program's main window beyond the panes
// (controls/MainFrameServices.h): the editing look, the status balloon, the
// close-to-tray choice, the command bars' fly-out buttons and the Options
// pane. The program installs the main window's link at start
// (view/ViewServices.h); without it the view works as without a main window.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

class CKitCommandBars;
class IOptionsPaneServices;

class IViewFrameServices {
public:
    virtual ~IViewFrameServices() = default;
    // The program's main window exists.
    virtual bool HasMainWindow() = 0;
    // The editing look (TRUE) or the capture look.
    virtual void ShowEditingTools(BOOL show) = 0;
    // The balloon above the status bar; a click on it opens the captured text.
    virtual void ShowStatusBalloon(const CString& text) = 0;
    // The main window's close-to-tray choice: 1 or 0, -1 without the
    // program's main window.
    virtual int CloseToTray() = 0;
    // The main window's command bars; null without them.
    virtual CKitCommandBars* GetCommandBars() = 0;
    // The Options pane while its window exists; null otherwise.
    virtual IOptionsPaneServices* GetOptionsPane() = 0;
};

// The link used while no main window is installed (and the base of doubles
// that answer only some calls): the view works as without a main window.
class CNoViewFrameLink : public IViewFrameServices {
public:
    bool HasMainWindow() override { return false; }
    void ShowEditingTools(BOOL) override {}
    void ShowStatusBalloon(const CString&) override {}
    int CloseToTray() override { return -1; }
    CKitCommandBars* GetCommandBars() override { return nullptr; }
    IOptionsPaneServices* GetOptionsPane() override { return nullptr; }
};
