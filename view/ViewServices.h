#pragma once
// Everything the canvas view needs from the application and its windows, in
// one place. The program installs it once at start-up
// (app/ProgramServices.cpp); a member left null takes the floor's own answer:
// the application's state kept here, no main window, the view's own commands
// and placement, no recorder, the liquify dialog the view holds, and dialogs
// that answer Cancel.

#include "view/ColorCorrectionServices.h"
#include "view/PdfPagesServices.h"
#include "view/PlacementServices.h"
#include "view/RecorderHandOverServices.h"
#include "view/ShapeTorvaneServices.h"
#include "view/ToolCommands.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewCommandServices.h"
#include "view/ViewFrameServices.h"

struct ViewServices {
    IViewApplicationServices* application;
    IViewFrameServices* frame;
    IViewCommandServices* commands;
    IPlacementServices* placement;
    IRecorderHandOverServices* recorderHandOver;
    IShapeTorvaneServices* shapeTorvane;
    IPdfPagesServices* pdfPages;
    IColorCorrectionServices* colorCorrection;
    ILiquifyEditorServices* liquifyEditor;
};

// Installs the floor's services together; answers those installed before.
ViewServices SetViewServices(const ViewServices& services);
// The installed services, never a null member.
const ViewServices& GetViewServices();
