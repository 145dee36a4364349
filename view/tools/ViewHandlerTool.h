#pragma once
// A tool whose code is still member functions of the view: it hands each
// mouse message to the view's handler named in its mode's row.

#include "view/VistrelView.h"
#include "view/tools/CanvasTool.h"

#include <functional>

struct ViewHandlers {
    using Handler = void (CVistrelView::*)(const ToolInput&);
    Handler press = nullptr;
    Handler move = nullptr;
    Handler release = nullptr;
    Handler doubleClick = nullptr;
};

class ViewHandlerTool final : public CanvasTool {
public:
    ViewHandlerTool(CVistrelView& view, const ToolTraits& traits, const ViewHandlers& handlers)
        : CanvasTool(view, traits), handlers(handlers)
    {
    }
    void Press(const ToolInput& in) override { Call(handlers.press, in); }
    void Move(const ToolInput& in) override { Call(handlers.move, in); }
    void Release(const ToolInput& in) override { Call(handlers.release, in); }
    void DoubleClick(const ToolInput& in) override { Call(handlers.doubleClick, in); }
    bool Handles(ToolEvent event) const override;

private:
    void Call(ViewHandlers::Handler handler, const ToolInput& in)
    {
        if (handler) std::invoke(handler, view, in);
    }
    ViewHandlers handlers;
};

// The factory of a row whose tool is the view's handlers.
template <ViewHandlers::Handler Press, ViewHandlers::Handler Move, ViewHandlers::Handler Release,
          ViewHandlers::Handler DoubleClick>
std::unique_ptr<CanvasTool> MakeViewHandlerTool(CVistrelView& view, const ToolTraits& traits)
{
    return std::make_unique<ViewHandlerTool>(view, traits, ViewHandlers{Press, Move, Release, DoubleClick});
}
