#pragma once
// Everything the middle floor (animation, exchange, library, effects and
// controls) needs from the floors above, in one place. The program installs
// it once at start-up (app/ProgramServices.cpp); a member left null takes the
// floor's own answer: the font lists share a table of their own, buttons take
// their own bitmaps, there is no main window, and the collected PDF pages
// and the object library's section are kept here.

#include "controls/ControlResourceServices.h"
#include "controls/MainFrameServices.h"
#include "exchange/PdfPageServices.h"
#include "library/LibrarySectionServices.h"

struct MiddleServices {
    IControlResourceServices* controlResources;
    IMainFrameServices* mainFrame;
    IPdfPageServices* pdfPages;
    ILibrarySectionServices* librarySection;
};

// Installs the floor's services together; answers those installed before.
MiddleServices SetMiddleServices(const MiddleServices& services);
// The installed services, never a null member.
const MiddleServices& GetMiddleServices();
