#pragma once
// The pencil (mode 14) and the smooth pencil (mode 41): a freehand stroke
// recorded while the button is held, made a path at the release, closed
// when it ends at its start.

#include "view/tools/CanvasTool.h"

#include "platform/framework/Rect.h"

class PencilTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent) const override { return true; }
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
    // A double click starts a new stroke as a press does.
    void DoubleClick(const ToolInput& in) override { Press(in); }

private:
    // The whole stroke as an inverting band, segment by segment.
    void DrawStrokeBand();

    // Where the stroke began.
    CPoint start{0, 0};
};
