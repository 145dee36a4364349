#pragma once
// A guideline dragged over the canvas: vertical (mode 25) or horizontal
// (26). The selector hands it a guideline it pressed on, a ruler a new one;
// the guideline follows the pointer as an inverting band, and a release
// outside the window deletes it. The view goes back to the selector.

#include "view/tools/CanvasTool.h"

#include "platform/framework/Rect.h"

class GuideTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent event) const override { return event == ToolEvent::Move || event == ToolEvent::Release; }
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;

    // The drag of the document's guideline at index, the pointer at anchor;
    // the view is in this tool's mode.
    void Start(int index, CPoint anchor);
    // The guideline dragged last and where it lay when its drag began.
    int Index() const { return index; }
    int StartPosition() const { return startPosition; }

private:
    bool Vertical() const;

    int index = 0;
    int startPosition = 0;
    // The pointer's last canvas point, where the band is drawn.
    CPoint last{0, 0};
    // No band is drawn yet: the first move has none to erase.
    bool bandHidden = false;
};

// Makes the guideline tool of the direction current and starts its drag.
void BeginGuideDrag(CVistrelView& view, bool vertical, int index, CPoint anchor);
