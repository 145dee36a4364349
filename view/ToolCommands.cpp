// CVistrelView: the tool commands, one row each. A command sets the tool
// mode (step 0), makes itself the visible button of its fly-out group and
// applies the row's effects in a fixed order.

#include "view/ToolCommands.h"

#include "document/DocumentShell.h"
#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

#include <iterator>

namespace {

ILiquifyEditor* g_liquify = nullptr;

constexpr int kAddPointTool = 7;
constexpr int kObjectPane = 0;

constexpr int C = TOOL_CURSOR;
constexpr int S = TOOL_CLEAR_SELECTION;

const ToolCommandRow kRows[] = {
    {32796, 0, 0, TOOL_RESET, nullptr},
    {32771, 2, 377, C, nullptr},
    {32808, 3, 373, C | S, nullptr},
    {32779, 4, 0, C, nullptr},
    {32782, 5, 0, C | TOOL_CURRENT_AGAIN | S,
     u"Select and move points, CTRL - Select control handle, DEL - delete point."},
    {32780, 6, 377, C | S, u"During drawing press lef or right arrow on keyboard to change roundness."},
    {32787, 7, 380, C | TOOL_CURRENT_AGAIN | S, nullptr},
    {32795, 8, 380, TOOL_NO_CURRENT | S | TOOL_CLEAR_STROKE,
     u"Options: SHIFT - Draw Straight Line, DOUBLECLICK - Finish drawing."},
    {32792, 9, 0, TOOL_NO_CURRENT, nullptr},
    {32793, 10, 0, TOOL_CURRENT_AGAIN, u"During drawing press keyboard arrows to change star parameters."},
    {32773, 11, 0, TOOL_NORMAL_SUBPICTURE | TOOL_NO_CURRENT, nullptr},
    {32798, 13, 0, TOOL_CURRENT_AGAIN | TOOL_REPAINT, u"SHIFT - Angle only, CTRL - Size only, ALT - also Bitmap Layer."},
    {32799, 14, 380, TOOL_NO_CURRENT | C | TOOL_CLEAR_STROKE, nullptr},
    {32807, 15, 0, TOOL_ZERO_SKEW | TOOL_CURRENT_AGAIN | S, nullptr},
    {32809, 17, 0, TOOL_EMPTY_RUBBER | TOOL_NO_CURRENT, nullptr},
    {32855, 23, 381, C | S | TOOL_CLEAR_LINE, nullptr},
    {32997, 29, 0, TOOL_NEEDS_CURRENT | TOOL_CURRENT_AGAIN | TOOL_REPAINT | TOOL_UPDATE_PANES, nullptr},
    {33021, 30, 373, TOOL_NO_DRAG | C | S,
     u"Drag the torroid's outer ellipse; then the pointer sizes its hole and a click finishes it."},
    {33024, 31, 377, TOOL_NO_DRAG | C | S,
     u"Drag the frame's outer rectangle; then the pointer sizes its inside and a click finishes it."},
    {33025, 32, 0, TOOL_NO_CURRENT | S | TOOL_CLEAR_STROKE,
     u"Options: SHIFT - Draw Straight Line, DOUBLECLICK - Finish drawing."},
    {33045, 33, 381, TOOL_NO_DRAG | C | S, nullptr},
    {33047, 34, 387, TOOL_NORMAL_SUBPICTURE | C, nullptr},
    {33048, 35, 387, TOOL_NORMAL_SUBPICTURE | C, nullptr},
    {33049, 36, 387, TOOL_NORMAL_SUBPICTURE | C, nullptr},
    {33185, 39, 0, TOOL_NO_PLACE_TARGET | C | TOOL_CLEAR_LINE | TOOL_REPAINT | TOOL_UPDATE_PANES, u"Crop Object"},
    {33190, 40, 0, TOOL_NO_PLACE_TARGET | C | TOOL_CLEAR_LINE | TOOL_REPAINT | TOOL_UPDATE_PANES, u"Crop Object"},
    {33223, 41, 380, TOOL_NO_CURRENT | C | TOOL_CLEAR_STROKE, nullptr},
    {32988, 0, 375, TOOL_KEEP_MODE | TOOL_PAINT_TRANSPARENCY, nullptr},
    // These two only end an open liquify editor, keeping it applied.
    {32905, 0, 0, TOOL_KEEP_MODE | TOOL_APPLY_LIQUIFY, nullptr},
    {32946, 0, 0, TOOL_KEEP_MODE | TOOL_APPLY_LIQUIFY, nullptr},
};

// The add-point tool's hint names what it will add to.
const char16_t* AddPointHint(const CDrawObject* object)
{
    if (object && object->IsPolynome() && !object->IsPolynomeText())
        return u"Click to add a point to the node path; Shift+click inserts an island";
    if (object && object->IsBezier())
        return u"Add point to the existing Path";
    return u"Select a path or node path";
}

}  // namespace

ILiquifyEditor& GetLiquifyEditor()
{
    return g_liquify ? *g_liquify : LiquifyDialogEditor();
}

void SetLiquifyEditor(ILiquifyEditor* editor)
{
    g_liquify = editor;
}

const ToolCommandRow* FindToolCommand(UINT id)
{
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

BOOL CVistrelView::OnToolCommand(UINT id)
{
    const ToolCommandRow* row = FindToolCommand(id);
    if (!row)
        return FALSE;
    const int e = row->effects;
    if ((e & TOOL_NEEDS_CURRENT) && !currentObject)
        return TRUE;
    if (row->group)
        SetFlyoutButtonIcon(row->group, id);
    if (e & TOOL_RESET) {
        ResetTool();
        ApplyLiquify();
        return TRUE;
    }
    if (!(e & TOOL_KEEP_MODE)) {
        toolMode = row->mode;
        toolStep = 0;
    }
    if (e & TOOL_PAINT_TRANSPARENCY)
        paintTransparency = 1;
    if (e & TOOL_APPLY_LIQUIFY)
        ApplyLiquify();
    if (e & TOOL_NO_DRAG)
        dragging = 0;
    if ((e & TOOL_NORMAL_SUBPICTURE) && GetDocument())
        GetDocument()->SubpictureEditing = 0;
    if (e & TOOL_ZERO_SKEW)
        rubberRect.SetRect(0, 0, 0, 0);
    if (e & TOOL_EMPTY_RUBBER)
        rubberRect.SetRectEmpty();
    if (e & TOOL_NO_PLACE_TARGET)
        placeTarget = nullptr;
    if (e & TOOL_CLEAR_LINE) {
        linePointCount = 0;
        for (CPoint& point : linePoints)
            point = CPoint(0, 0);
    }
    if (e & TOOL_CLEAR_STROKE)
        FreeStrokePoints();
    if (e & TOOL_NO_CURRENT)
        SetCurrentObject(nullptr);
    if (e & TOOL_CURRENT_AGAIN)
        SetCurrentObject(currentObject);
    if (e & TOOL_CURSOR)
        UpdateToolCursor();
    if (e & TOOL_CLEAR_SELECTION)
        ClearSelection();
    const char16_t* hint = row->mode == kAddPointTool ? AddPointHint(currentObject) : row->status;
    if (hint && !(e & TOOL_KEEP_MODE))
        GetDocumentShell().SetStatusPaneText(kObjectPane, CString(hint));
    if ((e & TOOL_REPAINT) && m_hWnd)
        Invalidate(FALSE);
    if (e & TOOL_UPDATE_PANES)
        UpdatePanes();
    return TRUE;
}
