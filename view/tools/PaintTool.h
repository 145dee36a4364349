#pragma once
// The brushes over the current object's own pixels: paint transparency
// (mode 12) rubs them out while the button is held, paint opaque (mode 22)
// brings them back; the release keeps the change as one undo step. Colour
// transparency (mode 21) makes the colour under one click transparent.

#include "view/tools/CanvasTool.h"

class PaintTool : public CanvasTool {
public:
    bool Handles(ToolEvent event) const override { return event != ToolEvent::DoubleClick; }
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;

protected:
    PaintTool(CVistrelView& view, const ToolTraits& traits, bool opaque) : CanvasTool(view, traits), opaque(opaque) {}

private:
    // One dab of the brush at a canvas point.
    void Dab(CPoint canvas);

    // Whether the brush brings pixels back rather than rubbing them out.
    bool opaque;
};

class PaintTransparencyTool final : public PaintTool {
public:
    PaintTransparencyTool(CVistrelView& view, const ToolTraits& traits) : PaintTool(view, traits, false) {}
};

class PaintOpaqueTool final : public PaintTool {
public:
    PaintOpaqueTool(CVistrelView& view, const ToolTraits& traits) : PaintTool(view, traits, true) {}
};

class ColorTransparencyTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent event) const override { return event == ToolEvent::Press; }
    // Ctrl makes every pixel of the colour transparent, not only those joined to the click.
    void Press(const ToolInput& in) override;
};
