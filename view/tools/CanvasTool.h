#pragma once
// One canvas tool behind the interface the view hands its input to: the four
// mouse messages, a key, a cancel, the cursor it shows, the overlay it draws,
// and what its mode's row says of snapping and rubber bands. A tool belongs
// to one view and keeps its own drag state; the view keeps one tool per mode
// (ToolBox.h) and calls the current one.

#include "view/tools/ToolDragState.h"
#include "view/tools/ToolInput.h"

#include <memory>

class CVistrelView;
class CDC;
class CDrawObject;
struct ToolCursorState;

// Which snapping rules (CVistrelView::SnapRule bits) a point of one mouse
// event goes through, and the guideline margin it uses.
struct ToolSnap {
    int rules;
    int margin;
};

enum class ToolEvent { Press, Move, Release, DoubleClick };

// What a mode's row says of its tool besides its code.
struct ToolTraits {
    // The tool draws an inverting rubber band while the button is held.
    bool rubberBand = false;
    // CVistrelView::SnapRule bits its points go through.
    int snapRules = 0;
    // Unused (-1): the cursor follows the rule of ToolCursors.h.
    int cursor = -1;
    // The snapping of the press, of a move and of the release (a two-step
    // tool's second press snaps as a release).
    ToolSnap pressSnap{0, 0};
    ToolSnap moveSnap{0, 0};
    ToolSnap releaseSnap{0, 0};
};

// A point of one mouse event snapped as the traits say (a double click not at all).
CPoint SnapWithTraits(const CVistrelView& view, const ToolTraits& traits, ToolEvent event, CPoint point);

class CanvasTool {
public:
    CanvasTool(CVistrelView& view, const ToolTraits& traits);
    virtual ~CanvasTool() = default;
    CanvasTool(const CanvasTool&) = delete;
    CanvasTool& operator=(const CanvasTool&) = delete;

    virtual void Press(const ToolInput&) {}
    virtual void Move(const ToolInput&) {}
    virtual void Release(const ToolInput&) {}
    virtual void DoubleClick(const ToolInput&) {}
    // A key while the tool is current; false leaves it to the view. No tool
    // takes keys of its own yet.
    virtual bool Key(UINT) { return false; }
    // Drops what the tool waits for (Esc, another window taking the mouse);
    // false when nothing waited.
    virtual bool Cancel() { return false; }
    // Whether the tool does anything with a mouse message.
    virtual bool Handles(ToolEvent event) const = 0;
    // A cursor resource or a ToolCursorOutcome for the view's state; the
    // shared rule of ToolCursors.h unless the tool says otherwise.
    virtual int Cursor(const ToolCursorState& state) const;
    // The tool's handles over the current object, drawn into the paint's
    // device context; a null dc only lays the handles out.
    virtual void DrawOverlay(CDC*, CDrawObject*) {}

    const ToolTraits& Traits() const { return traits; }
    // A point of the event snapped as the traits say.
    CPoint Snap(ToolEvent event, CPoint point) const;

protected:
    // A drag's start: the mouse captured, the band opened at the press's
    // snapped point and its size shown.
    void BeginBand(CPoint canvas);

    CVistrelView& view;
    // The mouse state the tools share with the view.
    ToolDragState& drag;

private:
    ToolTraits traits;
};

// Makes a mode's tool for a view.
using ToolFactory = std::unique_ptr<CanvasTool> (*)(CVistrelView& view, const ToolTraits& traits);

template <class Tool>
std::unique_ptr<CanvasTool> MakeTool(CVistrelView& view, const ToolTraits& traits)
{
    return std::make_unique<Tool>(view, traits);
}
