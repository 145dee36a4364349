// CVistrelView: the tool commands, one row each. A command sets the tool
// mode (step 0), makes itself the visible button of its fly-out group and
// applies the row's effects in a fixed order.

#include "view/ToolCommands.h"

#include "controls/CommandIds.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

#include <iterator>

namespace {

// Must equal the mode in the ID_ADD_POINT_TO_PATH row: OnToolCommand compares row->mode with it to
// take the hint from AddPointHint instead of the row's status.
constexpr int kAddPointTool = 7;
constexpr int kObjectPane = 0;

constexpr int C = TOOL_CURSOR;
constexpr int S = TOOL_CLEAR_SELECTION;

// Row order matters only for a repeated id, where FindToolCommand would return the first row. The
// order of flags within a row means nothing, since OnToolCommand tests them in its own sequence.
// In rows with TOOL_KEEP_MODE the mode 0 is a filler that is not stored.
const ToolCommandRow kRows[] = {
    {ID_OBJECT_SELECTOR, 0, 0, TOOL_RESET, nullptr},
    {ID_ADD_RECTANGLE, 2, 377, C, nullptr},
    {ID_ADD_ELLIPSE, 3, 373, C | S, nullptr},
    {ID_NOTE_TOOL, 4, 0, C, nullptr},
    {ID_SHAPE_TOOL, 5, 0, C | TOOL_CURRENT_AGAIN | S,
     u"Select and move points, CTRL - Select control handle, DEL - delete point."},
    {ID_ADD_ROUNDED_RECTANGLE, 6, 377, C | S,
     u"During drawing press lef or right arrow on keyboard to change roundness."},
    {ID_ADD_POINT_TO_PATH, 7, 380, C | TOOL_CURRENT_AGAIN | S, nullptr},
    {ID_ADD_CURVE, 8, 380, TOOL_NO_CURRENT | S | TOOL_CLEAR_STROKE,
     u"Options: SHIFT - Draw Straight Line, DOUBLECLICK - Finish drawing."},
    {ID_ROTATE_TOOL, 9, 0, TOOL_NO_CURRENT, nullptr},
    {ID_ADD_STAR, 10, 0, TOOL_CURRENT_AGAIN, u"During drawing press keyboard arrows to change star parameters."},
    {ID_INSERT_BITMAP, 11, 0, TOOL_NORMAL_SUBPICTURE | TOOL_NO_CURRENT, nullptr},
    {ID_TEXTURE_SIZE_AND_ROTATION, 13, 0, TOOL_CURRENT_AGAIN | TOOL_REPAINT,
     u"SHIFT - Angle only, CTRL - Size only, ALT - also Bitmap Layer."},
    {ID_PENCIL, 14, 380, TOOL_NO_CURRENT | C | TOOL_CLEAR_STROKE, nullptr},
    {ID_SKEW, 15, 0, TOOL_ZERO_SKEW | TOOL_CURRENT_AGAIN | S, nullptr},
    {ID_ADD_ARTISTIC_TEXT, 17, 0, TOOL_EMPTY_RUBBER | TOOL_NO_CURRENT, nullptr},
    {ID_ADD_ARROW_LINE, 23, 381, C | S | TOOL_CLEAR_LINE, nullptr},
    {ID_PERSPECTIVE_TRANSFORMATION_TOOL, 29, 0,
     TOOL_NEEDS_CURRENT | TOOL_CURRENT_AGAIN | TOOL_REPAINT | TOOL_UPDATE_PANES, nullptr},
    {ID_ADD_TOROID, 30, 373, TOOL_NO_DRAG | C | S,
     u"Drag the torroid's outer ellipse; then the pointer sizes its hole and a click finishes it."},
    {ID_ADD_RECTANGULAR_FRAME, 31, 377, TOOL_NO_DRAG | C | S,
     u"Drag the frame's outer rectangle; then the pointer sizes its inside and a click finishes it."},
    {ID_ADD_POLY_LINE, 32, 0, TOOL_NO_CURRENT | S | TOOL_CLEAR_STROKE,
     u"Options: SHIFT - Draw Straight Line, DOUBLECLICK - Finish drawing."},
    {ID_ADD_MOUSE_CURSOR, 33, 381, TOOL_NO_DRAG | C | S, nullptr},
    {ID_ADD_SPARKLE, 34, 387, TOOL_NORMAL_SUBPICTURE | C, nullptr},
    {ID_ADD_LENS_FLARE, 35, 387, TOOL_NORMAL_SUBPICTURE | C, nullptr},
    {ID_ADD_PUSH_BACK_OBJECT, 36, 387, TOOL_NORMAL_SUBPICTURE | C, nullptr},
    {ID_CROP_OBJECT, 39, 0, TOOL_NO_PLACE_TARGET | C | TOOL_CLEAR_LINE | TOOL_REPAINT | TOOL_UPDATE_PANES,
     u"Crop Object"},
    {ID_SQUEEZE, 40, 0, TOOL_NO_PLACE_TARGET | C | TOOL_CLEAR_LINE | TOOL_REPAINT | TOOL_UPDATE_PANES, u"Crop Object"},
    {ID_SMOOTH_CURVE_PENCIL, 41, 380, TOOL_NO_CURRENT | C | TOOL_CLEAR_STROKE, nullptr},
    {ID_PAINT_ON_TRANSPARENCY, 0, 375, TOOL_KEEP_MODE | TOOL_PAINT_TRANSPARENCY, nullptr},
    // These two only end an open liquify editor, keeping it applied.
    {ID_PAINT_ON_OBJECT, 0, 0, TOOL_KEEP_MODE | TOOL_APPLY_LIQUIFY, nullptr},
    {ID_EDIT_LIGHTS, 0, 0, TOOL_KEEP_MODE | TOOL_APPLY_LIQUIFY, nullptr},
};

// The add-point tool's hint names what it will add to.
const char16_t* AddPointHint(const CDrawObject* object)
{
    // Polynome text fails this test and falls through to the ones below. An object that is both a
    // polynome and a Bezier gets this hint, because this test comes first.
    if (object && object->IsPolynome() && !object->IsPolynomeText())
        return u"Click to add a point to the node path; Shift+click inserts an island";
    if (object && object->IsBezier())
        return u"Add point to the existing Path";
    // Reached with no object at all as well as with one of another kind.
    return u"Select a path or node path";
}

}  // namespace

const ToolCommandRow* FindToolCommand(UINT id)
{
    // The pointer returned leads into the static table, so it stays valid and callers must not
    // free it.
    for (const ToolCommandRow& row : kRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

const ToolCommandRow* ToolCommandRows(int& count)
{
    count = static_cast<int>(std::size(kRows));
    return kRows;
}

// Returns FALSE only for an id without a row. TRUE means the command was recognised, even if it
// then did nothing.
BOOL CVistrelView::OnToolCommand(UINT id)
{
    const ToolCommandRow* row = FindToolCommand(id);
    if (!row)
        return FALSE;
    const int e = row->effects;
    // Leaves before the fly-out button, mode and step are touched, so a refused command keeps the
    // previous tool intact.
    if ((e & TOOL_NEEDS_CURRENT) && !currentObject)
        return TRUE;
    // Comes before the TOOL_KEEP_MODE test, so ID_PAINT_ON_TRANSPARENCY still becomes the button
    // of group 375 although the tool mode stays.
    if (row->group)
        SetFlyoutButtonIcon(row->group, id);
    // The early return means that the mode, hint and other effects of a reset row are not applied
    // here; ResetTool is left to set the tool state.
    if (e & TOOL_RESET) {
        ResetTool();
        ApplyLiquify();
        return TRUE;
    }
    // The new mode is stored before the effects run, so the cursor update and the SetCurrentObject
    // calls below already find it in drag.
    if (!(e & TOOL_KEEP_MODE)) {
        drag.toolMode = row->mode;
        drag.toolStep = 0;
    }
    if (e & TOOL_PAINT_TRANSPARENCY)
        paintTransparency = 1;
    if (e & TOOL_APPLY_LIQUIFY)
        ApplyLiquify();
    if (e & TOOL_NO_DRAG) drag.dragging = 0;
    if ((e & TOOL_NORMAL_SUBPICTURE) && GetDocument())
        GetDocument()->SubpictureEditing = 0;
    // The skew offsets share rubberRect with the rubber band, so values left by another tool would
    // otherwise be taken as a skew.
    if (e & TOOL_ZERO_SKEW) drag.rubberRect.SetRect(0, 0, 0, 0);
    if (e & TOOL_EMPTY_RUBBER) drag.rubberRect.SetRectEmpty();
    if (e & TOOL_NO_PLACE_TARGET) drag.placeTarget = nullptr;
    if (e & TOOL_CLEAR_LINE) {
        drag.linePointCount = 0;
        // Taken by reference, so the stored points themselves are zeroed, and the whole array
        // rather than just the points that were in use.
        for (CPoint& point : drag.linePoints) point = CPoint(0, 0);
    }
    if (e & TOOL_CLEAR_STROKE) drag.FreeStrokePoints();
    if (e & TOOL_NO_CURRENT)
        SetCurrentObject(nullptr);
    // Hands the setter the object that is already current, for the sake of the setter's side
    // effects. No row combines this with TOOL_NO_CURRENT.
    if (e & TOOL_CURRENT_AGAIN)
        SetCurrentObject(currentObject);
    if (e & TOOL_CURSOR)
        UpdateToolCursor();
    if (e & TOOL_CLEAR_SELECTION)
        ClearSelection();
    // Read after the effects, so the add-point hint describes the object that is current now. With
    // a Bezier object, mode 7 gives "Add point to the existing Path" even though its row's status
    // is null.
    const char16_t* hint = row->mode == kAddPointTool ? AddPointHint(currentObject) : row->status;
    // A null hint leaves the pane alone: choosing the ellipse right after the curve tool does not
    // replace the curve's text here.
    if (hint && !(e & TOOL_KEEP_MODE)) GetDocumentServices().shell->SetStatusPaneText(kObjectPane, CString(hint));
    // Without a window there is nothing to invalidate. FALSE asks for a repaint without erasing
    // the background first.
    if ((e & TOOL_REPAINT) && m_hWnd)
        Invalidate(FALSE);
    if (e & TOOL_UPDATE_PANES)
        UpdatePanes();
    return TRUE;
}
