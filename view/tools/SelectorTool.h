#pragma once
// The object selector (tool mode 0). A press picks what it acts on in a
// fixed order: the frame of a multiple selection, the fixed frame's handles,
// a guideline, then the objects; what it finds decides the tool the drag
// runs in (the selection drag, the frame handle, the guideline, the rubber
// band), or the selector moves or resizes the object itself. A double click
// edits a text or takes a shape into the shape tool.

#include "view/tools/CanvasTool.h"

#include "platform/framework/Rect.h"

class SelectorTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent) const override { return true; }
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
    void DoubleClick(const ToolInput& in) override;

private:
    // The press on a fixed-frame handle or a guideline; false when it is on neither.
    bool PressFrameHandle(CPoint p);
    bool PressGuide(CPoint p);
    // The press on an object: it becomes current and its drag starts.
    void PressObject(const ToolInput& in, CDrawObject* hit, int handle);
    // The object follows the pointer, or its grabbed handle resizes it.
    void MoveObject(CDrawObject& object, CPoint corner);
    void ResizeObject(const ToolInput& in, CDrawObject& object, CPoint corner);
    // The slider of the sharpness (handle 11) or crispness (13) of an object's own pixels.
    void EditPixelSetting(CDrawObject* object, int handle);

    // The outer rectangle of the object pressed on, where it goes back to
    // should the pointer take it out of the window.
    CRect pressOuter{0, 0, 0, 0};
    // A slow paint's outline of the moving object is on the screen.
    bool outlineDrawn = true;
};
