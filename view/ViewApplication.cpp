/*
 * Keeps the installed application in a single slot that the getter and setter share, and gives the
 * fallback's answers for the start page and the frame cache.
 */
#include "view/ViewApplication.h"

#include "animation/FBFCache.h"
#include "platform/framework/Profile.h"
#include "platform/framework/ServiceSlot.h"

namespace {

CServiceSlot<IViewApplication, CNoViewApplication> g_application;

} // namespace

int CNoViewApplication::StartPageHelp()
{
    // A profile without this entry counts as 1.
    return static_cast<int>(AfxGetAppProfile().GetProfileInt(u"Settings", u"SHowHelp", 1));
}

CFBFCache& CNoViewApplication::FrameCache()
{
    // Without the application, frame files are still opened once and kept here.
    static CFBFCache cache;
    return cache;
}

IViewApplication& GetViewApplication() { return g_application.Get(); }
IViewApplication* SetViewApplication(IViewApplication* application) { return g_application.Set(application); }
