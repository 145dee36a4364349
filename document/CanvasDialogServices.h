#pragma once
// The dialogs the document's canvas commands open, and the application's
// image loader for the blueprint, as the document reaches them. The dialogs'
// own code installs its answers; without it, every dialog answers Cancel and
// the loader loads nothing, so the commands change nothing.

#include "platform/framework/Rect.h"
#include "platform/framework/String.h"

class CDIBSection;

class ICanvasDialogServices {
public:
    // What the static canvas size dialog was closed with.
    enum StaticCanvasAnswer { CANVAS_CANCEL = 0, CANVAS_SET_STATIC = 1, CANVAS_RESET_DYNAMIC = 2 };

    virtual ~ICanvasDialogServices() = default;

    // "Guidelines & Grid": the positions one a line, the grid distance and
    // the lock check box; true on OK with the edited values.
    virtual bool EditGuidelines(CString& verticalText, CString& horizontalText, int& gridDistance, int& locked) = 0;
    // "Set Static Canvas Size", starting from the canvas size; size holds
    // the chosen one for "Set Static".
    virtual StaticCanvasAnswer SetStaticCanvasSize(CSize& size) = 0;
    // The animation frame size, rate and Mega Render choice (0 = 1x, 1 = 2x,
    // 2 = 4x); true on OK with the chosen values.
    virtual bool AnimationSize(int& megaRender, int& framesPerSecond, CSize& size) = 0;
    // Asks for an image file and loads it as 32-bit pixels; false when
    // nothing was loaded.
    virtual bool LoadImageFile(CDIBSection& target) = 0;
};

// The program's own: "Guidelines & Grid", "Set Static Canvas Size" and
// "Animation Frame Size/Rate" over the main window, the application's image
// loader.
ICanvasDialogServices& ProgramCanvasDialogs();
