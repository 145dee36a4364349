#pragma once
// The curve (mode 8) and the poly-line (mode 32): one node a click. A curve
// node dragged out gets its tangent from the drag; Shift, or the poly-line
// always, places a corner where the rubber segment ends. A press near the
// start closes the path, a double click (or the right button) leaves it open.

#include "view/tools/CanvasTool.h"

#include "platform/framework/Rect.h"

class CurveTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent) const override { return true; }
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
    void DoubleClick(const ToolInput& in) override;

private:
    bool Poly() const;
    // Inverting previews: the last node's two handles (tangent) or the
    // next segment to point.
    void DrawBand(CPoint point, bool tangent);
    // The last node's outgoing handle on point, its incoming one mirrored.
    void SetLastNodeTangent(CPoint point);
    // The path made from the stroke points, which are then dropped.
    void Finish(BOOL closed);

    // The path's first node, which a press near it closes the path on.
    CPoint start{0, 0};
};
