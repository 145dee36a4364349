#include "view/ViewFrameLink.h"

#include "platform/framework/ServiceSlot.h"

namespace {

// Without a main window installed, the link's own answers: nothing there.
CServiceSlot<IViewFrameLink, CNoViewFrameLink> g_link;

} // namespace

IViewFrameLink& GetViewFrameLink() { return g_link.Get(); }

IViewFrameLink* SetViewFrameLink(IViewFrameLink* link) { return g_link.Set(link); }
