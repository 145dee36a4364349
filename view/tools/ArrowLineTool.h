#pragma once
// The arrow line (mode 23): three clicks, the start, the bend and an end
// level with the bend; a double click after two ends it straight.

#include "view/tools/CanvasTool.h"

#include "platform/framework/Rect.h"

class ArrowLineTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent) const override { return true; }
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
    // Also the right button's ending once it has placed the points.
    void DoubleClick(const ToolInput& in) override;

private:
    // The inverting segment from the last placed point to point.
    void DrawBand(CPoint point);
};
