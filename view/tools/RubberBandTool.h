#pragma once
// The rubber band of the selector (tool mode 16): a press on nothing opens
// it at the press, the pointer drags its other corner, and the release
// selects the objects inside it. The view goes back to the selector.

#include "view/tools/CanvasTool.h"

class RubberBandTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent event) const override { return event == ToolEvent::Move || event == ToolEvent::Release; }
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
};
