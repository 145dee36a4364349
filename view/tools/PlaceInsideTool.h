#pragma once
// Place Inside (tool mode 38): a rubber line runs from the current object
// (or a selection) to another object, which takes the dragged one's picture
// into its own pixels at the release and becomes current; the view goes
// back to the selector. The "Place Inside" command may have started the
// line already; the object under the pointer is highlighted as the target.

#include "view/tools/CanvasTool.h"

class PlaceInsideTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent event) const override { return event != ToolEvent::DoubleClick; }
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
};
