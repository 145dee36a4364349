/*
 * Keeps the set of services the canvas view calls on and fills the gaps in it. SetViewServices
 * takes a caller's set, WithFallbacks replaces its null members, and GetViewServices hands the
 * result to the view's code, which can then call a member without a null test. The three classes
 * here replace dialogs and answer Cancel at once.
 */
#include "view/ViewServices.h"

#include "platform/framework/MessageBox.h"
#include "platform/framework/ServiceFallback.h"

namespace {

// Without the dialogs the commands end as Cancel does.
class CCancellingShapeTorvane : public IShapeTorvaneServices {
public:
    int Run(const CString&, const CDIBSection&, CDIBSection&, CVistrelView*) override { return IDCANCEL; }
};

class CCancellingPdfPages : public IPdfPagesServices {
public:
    int Run(CVistrelDoc&, CWnd*) override { return IDCANCEL; }
};

class CCancellingColorCorrection : public IColorCorrectionServices {
public:
    int Run(const CString&, double[3], BYTE*, const BYTE*, int, int, CVistrelView*) override { return IDCANCEL; }
};

// Works on its own copy, so the caller's struct keeps its nulls. A member added to ViewServices
// needs a line here, or it can stay null.
ViewServices WithFallbacks(ViewServices services)
{
    services.application = ServiceOrFallback<CNoViewApplication>(services.application);
    services.frame = ServiceOrFallback<CNoViewFrameLink>(services.frame);
    services.commands = ServiceOrFallback<CViewOnlyCommandServices>(services.commands);
    services.placement = ServiceOrFallback<CNoPlacementServices>(services.placement);
    services.recorderHandOver = ServiceOrFallback<CNoRecorderHandOver>(services.recorderHandOver);
    services.shapeTorvane = ServiceOrFallback<CCancellingShapeTorvane>(services.shapeTorvane);
    services.pdfPages = ServiceOrFallback<CCancellingPdfPages>(services.pdfPages);
    services.colorCorrection = ServiceOrFallback<CCancellingColorCorrection>(services.colorCorrection);
    // This default is an object that a function returns by reference, so its address is taken
    // here.
    if (!services.liquifyEditor) services.liquifyEditor = &LiquifyDialogEditor();
    return services;
}

using CInstalled = CFloorServices<ViewServices, WithFallbacks>;

}  // namespace

ViewServices SetViewServices(const ViewServices& services) { return CInstalled::Set(services); }

const ViewServices& GetViewServices() { return CInstalled::Get(); }
