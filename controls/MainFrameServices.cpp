#include "controls/MainFrameServices.h"

#include "platform/framework/ServiceSlot.h"

namespace {

// Without a main window installed, the link's own answers: nothing there.
CServiceSlot<IMainFrameServices, CNoMainFrameServices> g_link;

} // namespace

IMainFrameServices& GetMainFrameServices() { return g_link.Get(); }

IMainFrameServices* SetMainFrameServices(IMainFrameServices* link) { return g_link.Set(link); }
