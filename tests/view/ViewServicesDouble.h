#pragma once
// The canvas view's services of a test's own, standing in for the program
// while it lives: neutral answers (no application settings, no main window,
// the view's own commands, nothing placed, no recorder, dialogs that answer
// Cancel, no liquify editor) that a test's double overrides. It puts back
// what was installed before. SwapViewService puts one service of a test's in
// place instead.

#include "platform/framework/MessageBox.h"
#include "tests/common/SwapService.h"
#include "view/ViewServices.h"

class ViewServicesDouble : public CNoViewApplication,
                           public CNoViewFrameLink,
                           public CViewOnlyCommandServices,
                           public CNoPlacementServices,
                           public CNoRecorderHandOver,
                           public IShapeTorvaneServices,
                           public IPdfPagesServices,
                           public IColorCorrectionServices,
                           public ILiquifyEditorServices {
public:
    ViewServicesDouble() : m_previous(SetViewServices({this, this, this, this, this, this, this, this, this})) {}
    ~ViewServicesDouble() override { SetViewServices(m_previous); }
    ViewServicesDouble(const ViewServicesDouble&) = delete;
    ViewServicesDouble& operator=(const ViewServicesDouble&) = delete;

    int Run(const CString&, const CDIBSection&, CDIBSection&, CVistrelView*) override { return IDCANCEL; }
    int Run(CVistrelDoc&, CWnd*) override { return IDCANCEL; }
    int Run(const CString&, double[3], BYTE*, const BYTE*, int, int, CVistrelView*) override { return IDCANCEL; }

    CDrawObject* EditedObject(CVistrelView&) override { return nullptr; }
    void CopyWarpGrid(CVistrelView&) override {}
    void RemoveEnvelope(CVistrelView&) override {}
    void ActualSize(CVistrelView&) override {}
    void ZoomInTool(CVistrelView&) override {}
    void SetZoom(CVistrelView&, double) override {}
    void CoverView(CVistrelView&, int, int) override {}
    bool PictureArea(CVistrelView&, CRect&, double&) override { return false; }

private:
    ViewServices m_previous;
};

template <class Interface>
Interface* SwapViewService(Interface* ViewServices::*member, typename SwapServiceSame<Interface>::Type* service)
{
    return SwapService(SetViewServices, GetViewServices, member, service);
}
