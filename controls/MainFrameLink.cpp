#include "controls/MainFrameLink.h"

#include <utility>

namespace {

IMainFrameLink* g_link = nullptr;

} // namespace

IMainFrameLink& GetMainFrameLink()
{
    static IMainFrameLink none;
    return g_link ? *g_link : none;
}

IMainFrameLink* SetMainFrameLink(IMainFrameLink* link) { return std::exchange(g_link, link); }
