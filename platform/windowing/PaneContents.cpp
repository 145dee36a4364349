/*
 * Keeps one mutex-guarded list of pane descriptions; a repeated name overwrites its entry in
 * place, and readers get a copy.
 */
#include "platform/windowing/PaneContents.h"

#include <mutex>
#include <string_view>

namespace {

std::mutex g_mutex;

std::vector<VsPaneContent>& Registered()
{
    // Built on first use, so registrations from other files' static initialisers find it ready.
    static std::vector<VsPaneContent> panes;
    return panes;
}

}  // namespace

void VsRegisterPaneContent(const VsPaneContent& content)
{
    if (!content.name || !content.factory)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (VsPaneContent& pane : Registered()) {
        if (std::u16string_view(pane.name) == content.name) {
            pane = content;
            return;
        }
    }
    Registered().push_back(content);
}

std::vector<VsPaneContent> VsPaneContents()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return Registered();
}
