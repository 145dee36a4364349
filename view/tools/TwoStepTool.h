#pragma once
// The torroid (mode 30) and the rectangular frame (mode 31): an outer drag,
// then the inner shape follows the pointer, the capture kept, until the
// next click makes the object. Esc, the pointer leaving the canvas or a
// menu taking the mouse cancels the wait.

#include "view/tools/CanvasTool.h"

#include "platform/framework/Rect.h"

class TwoStepTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent event) const override { return event != ToolEvent::DoubleClick; }
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
    bool Cancel() override;

private:
    // The inner rectangle for a pointer (a uniform ring unless free).
    CRect Inner(CPoint point, bool free) const;

    // The outer shape as the first drag left it.
    CRect outer{0, 0, 0, 0};
};
