#pragma once
// What the text object hands its text dialog and takes back on OK. The
// dialog itself lives with the other small dialogs; until one is installed
// every interactive text edit counts as cancelled.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <functional>

struct CTextDialogRequest {
    CString text;           // a swatch hands only the part after its marker
    int nprOn = 0;          // painterly rendering is on for pen or fill
    int nprText = 0;        // bit 0 of NPRTextOn
    int bold = 0;
    int italic = 0;
    double size = 0;
    int align = 0;
    LOGFONT font{};
    double stretchX = 1;
    double stretchY = 1;
    int resetStretch = 0;   // the dialog's "reset the stretch" choice
};

// Runs the dialog over the request: 1 on OK with the fields changed, 0 on cancel.
using TextDialogRunner = std::function<int(CTextDialogRequest&)>;
void SetTextDialogRunner(TextDialogRunner runner);
