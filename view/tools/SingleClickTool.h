#pragma once
// The tools one click finishes: the plain tool (4), a picture file (11), a
// text (17) and the library's mouse-cursor arrow (33). The press places the
// new object at the point and the view goes back to the object selector.

#include "view/tools/CanvasTool.h"

class SingleClickTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent event) const override { return event == ToolEvent::Press; }
    void Press(const ToolInput& in) override;
};
