#include "view/ViewFrameLink.h"

#include <utility>

namespace {

IViewFrameLink* g_link = nullptr;

} // namespace

IViewFrameLink& GetViewFrameLink()
{
    static IViewFrameLink none;
    return g_link ? *g_link : none;
}

IViewFrameLink* SetViewFrameLink(IViewFrameLink* link) { return std::exchange(g_link, link); }
