#pragma once
// The commands that choose a drawing or editing tool, as data: the tool
// mode each enters, the fly-out group of the command bars whose button it
// becomes, what else it resets, and the hint it leaves in the status bar.

#include "platform/framework/Rect.h"
#include "platform/framework/Types.h"

// What a tool command does besides setting the mode.
enum ToolCommandEffect : int {
    TOOL_CURSOR = 1 << 0,            // the cursor follows the new mode
    TOOL_CLEAR_SELECTION = 1 << 1,   // the multiple selection is emptied
    TOOL_NO_CURRENT = 1 << 2,        // no current object
    TOOL_CURRENT_AGAIN = 1 << 3,     // the current object is set again (panes refreshed)
    TOOL_CLEAR_STROKE = 1 << 4,      // the points of a stroke or curve are dropped
    TOOL_CLEAR_LINE = 1 << 5,        // the arrow line's points are zeroed
    TOOL_NORMAL_SUBPICTURE = 1 << 6, // the document edits the normal picture
    TOOL_NO_DRAG = 1 << 7,           // a drag in progress is forgotten
    TOOL_ZERO_SKEW = 1 << 8,         // the four skew offsets are zeroed
    TOOL_EMPTY_RUBBER = 1 << 9,      // the rubber rectangle is emptied
    TOOL_NO_PLACE_TARGET = 1 << 10,  // no place-inside target
    TOOL_REPAINT = 1 << 11,          // the whole view is painted again
    TOOL_UPDATE_PANES = 1 << 12,     // the panes show the current object again
    TOOL_RESET = 1 << 13,            // back to the selector (the liquify editor applied)
    TOOL_NEEDS_CURRENT = 1 << 14,    // does nothing without a current object
    TOOL_KEEP_MODE = 1 << 15,        // the mode stays; only the effects apply
    TOOL_PAINT_TRANSPARENCY = 1 << 16,
    TOOL_APPLY_LIQUIFY = 1 << 17,    // an open liquify editor is applied and closed
};

struct ToolCommandRow {
    UINT id;
    int mode;
    // The fly-out group of the command bars, 0 for none.
    int group;
    int effects;
    // Status pane 0's hint, or null to leave it.
    const char16_t* status;
};

// The row of a tool command, or null.
const ToolCommandRow* FindToolCommand(UINT id);
// All rows, for the message map and the tests.
const ToolCommandRow* ToolCommandRows(int& count);

class CVistrelView;

class CDrawObject;

// The liquify editor over the view, as the view's commands need it: the
// object it warps, its warp handed back to that object, its envelope
// dropped, and its own zoom commands, which take the view's while it is
// open. Tests put a double in its place.
class ILiquifyEditorServices {
public:
    virtual ~ILiquifyEditorServices() = default;
    virtual CDrawObject* EditedObject(CVistrelView& view) = 0;
    // The editor's warp grid into the object's warp buffer.
    virtual void CopyWarpGrid(CVistrelView& view) = 0;
    // The edited object loses the envelope grid the editor gave it.
    virtual void RemoveEnvelope(CVistrelView& view) = 0;
    virtual void ActualSize(CVistrelView& view) = 0;
    virtual void ZoomInTool(CVistrelView& view) = 0;
    virtual void SetZoom(CVistrelView& view, double scale) = 0;
    // The editor's window takes the view's whole client area (width x height).
    virtual void CoverView(CVistrelView& view, int width, int height) = 0;
    // The picture the editor shows for the rulers: its top-left corner on the
    // screen with its size in picture pixels, and its zoom; false for none.
    virtual bool PictureArea(CVistrelView& view, CRect& screen, double& zoom) = 0;
};
// The editor over the liquify dialog the view holds, used unless another is
// installed (view/ViewServices.h).
ILiquifyEditorServices& LiquifyDialogEditor();
