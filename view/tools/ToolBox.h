#pragma once
// A view's canvas tools, one per tool mode, made from the rows of
// ToolModeTable.cpp when the view is made.

#include "view/tools/CanvasTool.h"

#include <memory>
#include <vector>

class ToolBox {
public:
    explicit ToolBox(CVistrelView& view);
    ~ToolBox();
    ToolBox(const ToolBox&) = delete;
    ToolBox& operator=(const ToolBox&) = delete;

    // The tool of a mode; a mode outside the table gets a tool that does nothing.
    CanvasTool& ForMode(int mode);
    const CanvasTool& ForMode(int mode) const;

private:
    std::vector<std::unique_ptr<CanvasTool>> tools;
    std::unique_ptr<CanvasTool> none;
};
