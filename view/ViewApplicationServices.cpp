#include "view/ViewApplicationServices.h"

#include "animation/FBFCache.h"
#include "platform/framework/Profile.h"
#include "platform/framework/ServiceSlot.h"

namespace {

CServiceSlot<IViewApplicationServices, CNoViewApplication> g_application;

} // namespace

int CNoViewApplication::StartPageHelp()
{
    return static_cast<int>(AfxGetAppProfile().GetProfileInt(u"Settings", u"SHowHelp", 1));
}

CFBFCache& CNoViewApplication::FrameCache()
{
    // Without the application, frame files are still opened once and kept here.
    static CFBFCache cache;
    return cache;
}

IViewApplicationServices& GetViewApplicationServices() { return g_application.Get(); }
IViewApplicationServices* SetViewApplicationServices(IViewApplicationServices* application) { return g_application.Set(application); }
