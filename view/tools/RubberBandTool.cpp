#include "view/tools/RubberBandTool.h"

#include "view/VistrelView.h"

namespace {

// A rubber band must be wider and higher than this to select.
constexpr int kMinBand = 2;

}  // namespace

// The band's first corner stays where the selector's press put it.
void RubberBandTool::Move(const ToolInput& in)
{
    if (!drag.dragging) return;
    view.DrawRubberRect(drag.rubberRect);
    drag.rubberRect.right = in.canvas.x;
    drag.rubberRect.bottom = in.canvas.y;
    view.DrawRubberRect(drag.rubberRect);
    CRect shown = drag.rubberRect;
    shown.NormalizeRect();
    view.ShowRectStatus(shown);
}

void RubberBandTool::Release(const ToolInput& in)
{
    if (!drag.dragging) return;
    view.DrawRubberRect(drag.rubberRect);
    drag.rubberRect.right = in.canvas.x;
    drag.rubberRect.bottom = in.canvas.y;
    CRect band = drag.rubberRect;
    band.NormalizeRect();
    view.SetCurrentObject(nullptr);
    if (band.Width() > kMinBand && band.Height() > kMinBand) view.SelectInRect(band);
    if (!view.SelectedObjects().empty() || view.CurrentObject()) {
        view.CancelTool();
    } else {
        drag.toolMode = 0;
        view.EndToolAction();
    }
}
