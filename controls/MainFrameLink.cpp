#include "controls/MainFrameLink.h"

#include "platform/framework/ServiceSlot.h"

namespace {

// Without a main window installed, the link's own answers: nothing there.
CServiceSlot<IMainFrameLink, CNoMainFrameLink> g_link;

} // namespace

IMainFrameLink& GetMainFrameLink() { return g_link.Get(); }

IMainFrameLink* SetMainFrameLink(IMainFrameLink* link) { return g_link.Set(link); }
