#pragma once
// The tools that edit the current object by its handles or nodes (squeeze,
// crop, perspective, texture, skew, light, gradient, the point editors):
// they take every mouse message, and a double click makes the object under
// the point current and goes back to the selector.

#include "view/tools/CanvasTool.h"

class ObjectEditor : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent) const override { return true; }
    void DoubleClick(const ToolInput& in) override;

protected:
    // The top-most selectable object under a canvas point, by its shape; null
    // for none (a miss explains why in a hint).
    CDrawObject* ObjectAt(CPoint canvas) const;
    // A press on a handle (not 0) starts its drag at the point; false for no handle.
    bool BeginHandleDrag(int handle, CPoint canvas);
};
