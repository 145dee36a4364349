#pragma once
// The rotate tool (mode 9): a press takes the object under the pointer, or
// the group under it as a selection; the drag turns an outline about its
// centre and the release turns the object or the selection by the angle
// shown. A double click goes back to the selector and presses there.

#include "view/tools/CanvasTool.h"

class RotateTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent) const override { return true; }
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
    void DoubleClick(const ToolInput& in) override;
    // The angle the drag has turned so far, in whole degrees.
    int Angle() const { return angle; }

private:
    int angle = 0;
    // The centre a selection turns about, fixed at the press.
    double centre[2] = {0.0, 0.0};
};
