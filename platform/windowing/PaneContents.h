#pragma once
// The contents of the program's docking panes, each made by a factory of its
// own, registered when its library loads, so whatever shows every pane (the
// template renderer among the tools) can make one without the main window:
//   const VsPaneContentRegistration registration({u"Timeline", 800, 250, &CreateTimelineContent});

#include "platform/windowing/Wnd.h"

#include <memory>
#include <vector>

// Makes the window a pane shows, as a child filling the pane's client area.
typedef std::unique_ptr<CWnd> (*VsPaneContentFactory)(CWnd* pane);

struct VsPaneContent {
    const char16_t* name;
    // The pane's size at 96 dots per inch when it first docks.
    int width;
    int height;
    VsPaneContentFactory factory;
};

// A second registration of a name replaces the first.
void VsRegisterPaneContent(const VsPaneContent& content);
// Every registered pane, in the order of registration.
std::vector<VsPaneContent> VsPaneContents();

struct VsPaneContentRegistration {
    explicit VsPaneContentRegistration(const VsPaneContent& content) { VsRegisterPaneContent(content); }
};
