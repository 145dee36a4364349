/*
 * Inserts an object at the pressed point according to the tool mode and resets the tool within the
 * same press, so no drag is started and nothing is left for a later move or release.
 */
#include "view/tools/SingleClickTool.h"

#include "view/VistrelView.h"

namespace {

constexpr int kBitmapTool = 11;
constexpr int kTextTool = 17;
constexpr int kMouseCursorTool = 33;

}  // namespace

void SingleClickTool::Press(const ToolInput& in)
{
    switch (drag.toolMode) {
    case kTextTool:
        view.InsertText(in.canvas);
        view.ResetTool();
        break;
    case kBitmapTool:
        // Back in the selector first: the file dialog runs modally.
        view.ResetTool();
        view.InsertImageFile(in.canvas, CString(), FALSE);
        break;
    case kMouseCursorTool:
        view.InsertLibraryArrow(in.canvas);
        view.ResetTool();
        break;
    default: view.ResetTool(); break;
    }
}
