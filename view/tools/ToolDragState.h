#pragma once
// The state of the mouse that the view and its canvas tools share: which
// tool mode is on and how far its gesture has come, the band and the handles
// it drags, the points a line or stroke collects. The view owns one and
// paints from it; a tool reaches it through its base (CanvasTool::drag)
// and keeps whatever only it needs in fields of its own.

#include "platform/framework/Collections.h"
#include "platform/framework/Rect.h"

class CDrawObject;

struct ToolDragState {
    static constexpr int kHandleCount = 15;

    ToolDragState() = default;
    ~ToolDragState() { FreeStrokePoints(); }
    ToolDragState(const ToolDragState&) = delete;
    ToolDragState& operator=(const ToolDragState&) = delete;

    // Deletes the stroke's points and empties the list.
    void FreeStrokePoints();

    // The tool mode (the numbering is the view's) and the step of a
    // two-step tool.
    int toolMode = 0;
    int toolStep = 0;
    // The Properties pane's selector page; 0 is plain selection.
    int selectorPage = 0;
    int dragging = 0;
    CPoint dragAnchor{0, 0};
    CRect rubberRect{0, 0, 0, 0};
    // Entries 1 to 15 (0 unused): handles 1 to 8, then 11 to 17.
    CRect handleRects[kHandleCount + 1]{};
    int hitHandle = 0;
    int hoverZone = 0;
    int dragState = 0;
    int nodeState = 0;
    CDrawObject* placeTarget = nullptr;
    int hitNode = -1;
    int linePointCount = 0;
    CPoint linePoints[3]{};
    // CBezierItem points of the stroke being drawn, owned here.
    CPtrList strokePoints;
    int lightIndex = 0;
    CRect frameHandle1{0, 0, 0, 0};
    CRect frameHandle2{0, 0, 0, 0};
    int frameHandlesShown = 0;
    int objectChanged = 0;
    BYTE selectedFromPane = 0;
};
