#pragma once
// The windows that draw themselves at run time (the colour wheel, the pick
// window, the slider pop-ups, the recorder's frame and bar, the export's
// preview, the capture overlay, the Properties panel, the animated texture,
// the liquify editor, the PDF's pages), made as the program makes them and
// handed sample data, and the dialogs that open without data from their
// caller, with their own sliders and headings: their pictures show what a
// person sees instead of the bare template.

#include "tools/pictures/ToolPictures.h"

#include "platform/windowing/Windowing.h"

#include <memory>

struct TemplateSample {
    // Keeps the window (and whatever it belongs to) alive while it is drawn.
    std::shared_ptr<void> owner;
    HWND shown = nullptr;
    // Where the desktop shows through the window (the recorder's hole), in
    // the window's coordinates; empty when nothing does.
    RECT seeThrough{};
};

// A sample of the template's window inside host (a pane-sized pop-up for
// child windows); an empty sample when the template has none.
TemplateSample MakeTemplateSample(UINT templateId, CWnd* host);

// The sample desktop under a window, drawn over area of picture (device
// pixels of a window drawn at scale pixels per point).
void DrawSampleDesktop(ToolPicture& picture, const RECT& area, int scale);

// The registered pane whose content a child template is, so the pane's
// picture stands for it; null for any other template.
const char16_t* PaneOfTemplate(UINT templateId);
