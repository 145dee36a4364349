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
};
