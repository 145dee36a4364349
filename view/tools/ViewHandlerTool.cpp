/*
 * Answers which mouse events a tool takes by whether its handler for each is set.
 */
#include "view/tools/ViewHandlerTool.h"

bool ViewHandlerTool::Handles(ToolEvent event) const
{
    switch (event) {
    case ToolEvent::Press: return handlers.press != nullptr;
    case ToolEvent::Move: return handlers.move != nullptr;
    case ToolEvent::Release: return handlers.release != nullptr;
    case ToolEvent::DoubleClick: return handlers.doubleClick != nullptr;
    }
    // Reached only by an event other than the four above.
    return false;
}
