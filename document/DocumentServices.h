#pragma once
// Everything the document floor needs from the floors above, in one place.
// The program installs it once at start-up (app/ProgramServices.cpp); a
// member left null takes the floor's own answer: a silent shell, dialogs and
// an overlay that answer Cancel, captures without a view, the desktop's
// clipboard, the document's own export steps, and the application's state
// kept here.

#include "document/CanvasDialogServices.h"
#include "document/CaptureOverlayServices.h"
#include "document/CaptureSwitchServices.h"
#include "document/DocumentApplicationServices.h"
#include "document/DocumentClipboardServices.h"
#include "document/DocumentExportServices.h"
#include "document/DocumentShellServices.h"
#include "document/ProgramStateServices.h"

struct DocumentServices {
    IDocumentShellServices* shell;
    IDocumentApplicationServices* application;
    IProgramStateServices* programState;
    ICanvasDialogServices* canvasDialogs;
    ICaptureOverlayServices* captureOverlay;
    ICaptureSwitchServices* captureSwitch;
    IDocumentClipboardServices* clipboard;
    IDocumentExportServices* exports;
};

// Installs the floor's services together; answers those installed before.
DocumentServices SetDocumentServices(const DocumentServices& services);
// The installed services, never a null member.
const DocumentServices& GetDocumentServices();
