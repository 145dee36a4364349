#pragma once
// One of the fixed frame's two handles dragged (tool mode 19), which the
// selector hands the press on the handle to: handle 1 moves the frame's
// top-left corner, handle 2 its bottom-right; with Ctrl the corner keeps to
// one axis. A frame turned inside out at the release is removed. The view
// goes back to the selector.

#include "view/tools/CanvasTool.h"

#include "platform/framework/Rect.h"

class FrameHandleTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent event) const override { return event == ToolEvent::Move || event == ToolEvent::Release; }
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;

    // The drag of handle 1 or 2, the press grip from its corner; the view is
    // in this tool's mode.
    void Start(int handle, CPoint grip);

private:
    int handle = 0;
    CPoint grip{0, 0};
};

// Makes the frame handle tool current and starts the drag of a handle.
void BeginFrameHandleDrag(CVistrelView& view, int handle, CPoint grip);
