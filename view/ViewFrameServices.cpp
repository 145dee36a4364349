#include "view/ViewFrameServices.h"

#include "platform/framework/ServiceSlot.h"

namespace {

// Without a main window installed, the link's own answers: nothing there.
CServiceSlot<IViewFrameServices, CNoViewFrameLink> g_link;

} // namespace

IViewFrameServices& GetViewFrameServices() { return g_link.Get(); }

IViewFrameServices* SetViewFrameServices(IViewFrameServices* link) { return g_link.Set(link); }
