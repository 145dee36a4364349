#pragma once
// The windows that draw themselves at run time (the colour wheel, the pick
// window, the slider pop-ups, the recorder's frame and bar, the export's
// preview, the capture overlay, the Properties panel), made as the program makes them and handed sample data, so their
// pictures show what a person sees instead of an empty template.

#include "platform/windowing/Windowing.h"

#include <memory>

struct TemplateSample {
    // Keeps the window (and whatever it belongs to) alive while it is drawn.
    std::shared_ptr<void> owner;
    HWND shown = nullptr;
};

// A sample of the template's window inside host (a pane-sized pop-up for
// child windows); an empty sample when the template has none.
TemplateSample MakeTemplateSample(UINT templateId, CWnd* host);

// The registered pane whose content a child template is, so the pane's
// picture stands for it; null for any other template.
const char16_t* PaneOfTemplate(UINT templateId);
