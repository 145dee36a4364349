#pragma once
// The canvas view's tool modes as data: one row per mode 0 to 41 with
// whether it draws a rubber band, which snapping it applies, the handlers of
// the four mouse messages and its cursor slot. The mouse handlers run their
// common frame, then the row; a row without a handler does nothing for that
// message. The commands that enter a mode are the tool commands' rows
// (ToolCommands.h) and the few commands with handlers of their own.

#include "view/VistrelView.h"

// Which snapping rules a tool's point of one mouse event goes through, and
// the guideline margin it uses.
struct ToolSnap {
    int rules;
    int margin;
};

struct ToolModeRow {
    using Handler = void (CVistrelView::*)(const CVistrelView::MouseInput&);
    int mode;
    // The tool draws an inverting rubber band while the button is held.
    bool rubberBand;
    // CVistrelView::SnapRule bits its points go through.
    int snapRules;
    Handler press;
    Handler move;
    Handler release;
    Handler doubleClick;
    // Unused (-1): the cursor follows the rule of ToolCursors.h.
    int cursor;
    // The snapping of the press, of a move and of the release (a two-step
    // tool's second press snaps as a release).
    ToolSnap pressSnap;
    ToolSnap moveSnap;
    ToolSnap releaseSnap;
};

enum class ToolEvent { Press, Move, Release };

inline constexpr int kToolModeCount = 42;

// The row of a tool mode; a mode outside 0 to 41 gets an empty row.
const ToolModeRow& GetToolModeRow(int mode);

// A point of the mode's event snapped as its row says.
CPoint SnapToolPoint(const CVistrelView& view, int mode, ToolEvent event, CPoint point);
