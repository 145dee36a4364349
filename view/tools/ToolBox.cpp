/*
 * Builds one tool per mode up front, in mode order, so that a mode number is also the index of its
 * tool. Lookups return references to tools the box still owns.
 */
#include "view/tools/ToolBox.h"

#include "view/ToolModeTable.h"

namespace {

// The tool of modes without mouse work.
class IdleTool final : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Handles(ToolEvent) const override { return false; }
};

}  // namespace

ToolBox::ToolBox(CVistrelView& view) : none(std::make_unique<IdleTool>(view, ToolTraits{}))
{
    tools.reserve(kToolModeCount);
    for (int mode = 0; mode < kToolModeCount; ++mode) {
        const ToolModeRow& row = GetToolModeRow(mode);
        // A row without a factory still gets an idle tool, so no entry is null and later modes
        // keep their index.
        tools.push_back(row.make ? row.make(view, row.traits) : std::make_unique<IdleTool>(view, row.traits));
    }
}

ToolBox::~ToolBox() = default;

CanvasTool& ToolBox::ForMode(int mode) { return mode >= 0 && mode < kToolModeCount ? *tools[size_t(mode)] : *none; }

const CanvasTool& ToolBox::ForMode(int mode) const
{
    return mode >= 0 && mode < kToolModeCount ? *tools[size_t(mode)] : *none;
}
