#pragma once
// The point editors: the shape tool (mode 5) drags a node of the current
// path (with Alt pressed on another object the whole object, on a 3D ball
// its light), add point (mode 7) inserts a node where the path is pressed
// and drags it, then hands over to the shape tool. Both mark every node of
// the current object.

#include "view/tools/ObjectEditor.h"

class PointEditor : public ObjectEditor {
public:
    using ObjectEditor::ObjectEditor;
    void DrawOverlay(CDC* dc, CDrawObject* object) override;
};

class NodeTool final : public PointEditor {
public:
    using PointEditor::PointEditor;
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
    // Turns a 3D ball's light by a pointer offset, 20 units a radian.
    static void TurnLightDirection(double direction[3], int dx, int dy);

private:
    // Whether the drag has moved anything since the press.
    bool moved = false;
};

class AddPointTool final : public PointEditor {
public:
    using PointEditor::PointEditor;
    // Ctrl on a node path grabs the node after the inserted one; Shift is
    // handed to the path's insertion.
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
};
