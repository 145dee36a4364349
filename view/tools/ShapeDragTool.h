#pragma once
// The tools that define a rectangle by dragging a box: zoom (1), rectangle
// (2), ellipse (3), rounded rectangle (6), star (10), export crop (18),
// sparkle (34), lens flare (35) and the push-back object (36). The press
// opens a band at the snapped point, a move draws the mode's outline (Shift
// squares it), the release makes the object or zooms and goes back to the
// object selector.

#include "view/tools/CanvasTool.h"

#include "platform/framework/Rect.h"

class ShapeDragTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent event) const override { return event != ToolEvent::DoubleClick; }
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;

private:
    // What the release of a box does in the current mode.
    void Finish(CRect rect);
    void InsertLens(CRect rect);
    void FinishExportCrop(CRect rect);
    void FinishZoom(CRect rect);
};
