#include "view/ViewApplicationServices.h"

#include "animation/FBFCache.h"
#include "platform/framework/Profile.h"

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
