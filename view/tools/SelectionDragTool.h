#pragma once
// A multiple selection moved or resized by the frame around it (tool mode
// 20), which the selector hands the press on the frame to. Moved out of the
// window, the selection leaves it as a record of objects. The release moves
// or resizes the objects as one undo step and the view goes back to the
// selector.

#include "view/tools/CanvasTool.h"

#include "platform/desktop/DragDrop.h"
#include "platform/framework/Rect.h"

class SelectionDragTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent event) const override { return event == ToolEvent::Move || event == ToolEvent::Release; }
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;

    // The drag of the selection's frame from the press; the view is in this tool's mode.
    void Start(const ToolInput& in);

private:
    void MoveFrame(const ToolInput& in);
    void ResizeFrame(const ToolInput& in);
    // The band's frame less the margins: the objects' boxes, for the status.
    void ShowBoxStatus();
    // The selected objects leave the window as a record of objects.
    void DragOut();

    // The press's offset from the frame's top-left.
    CPoint grip{0, 0};
    // Where the frame lay at the press, should the selection leave the window half moved.
    CRect startFrame{0, 0, 0, 0};
    // Distances from the frame to its objects' boxes: left, top, right, bottom.
    int margins[4] = {0, 0, 0, 0};
    // What the drag out of the window offers a drop target.
    COleDataSource dragSource;
};

// Makes the selection drag current and starts it from the press.
void BeginSelectionDrag(CVistrelView& view, const ToolInput& in);
