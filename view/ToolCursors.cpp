/*
 * Picks the canvas cursor in two stages: ChooseToolCursor turns a snapshot of the view's state
 * into a resource number or an outcome of zero or below, and ToolCursorHandle turns a resource
 * number into a handle. The first stage uses only the state passed in. The second registers the
 * stroke-drawn shapes once, then tries the program's own cursor, the desktop's matching shape and
 * finally a cross. Outcomes of zero or below are not resource numbers and must be dealt with
 * before the second stage.
 */
#include "view/ToolCursors.h"

#include "controls/StrokeCursor.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/MessageIds.h"
#include "platform/windowing/WinApp.h"
#include "view/OptionsArtwork.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Modes whose cursor does not depend on anything else.
struct ModeCursor {
    int mode;
    UINT resource;
};
// Consulted only after the switch in ChooseToolCursor, so a row for a mode handled there, such as
// 15, would have no effect. Modes in neither place, such as 13, end as TOOL_CURSOR_DEFAULT.
constexpr ModeCursor kModeCursors[] = {
    {2, 21799},  {3, 21799},  {6, 21799},  {10, 21799}, {11, 21799}, {23, 21799}, {30, 21799}, {31, 21799},
    {33, 21799}, {34, 21799}, {35, 21799}, {36, 21799}, {38, 21799}, {39, 21799}, {40, 21799}, {4, 21801},
    {17, 21801}, {5, 21802},  {28, 21802}, {29, 21802}, {7, 21803},  {9, 21804},  {12, 275},   {22, 21806},
    {21, 135},   {18, 21784}, {19, 21784}, {25, 442},   {26, 442},   {27, 21818},
};

// The selector and the selection drag, by hit code.
int SelectorCursor(int hit, bool freeform)
{
    // Opposite handles share a cursor: 1 and 3 one diagonal, 2 and 4 the other, 5 and 7 vertical,
    // 6 and 8 horizontal. Free resizing changes hit 3 alone.
    switch (hit) {
    case 1: return 444;
    case 3: return freeform ? 21805 : 444;
    case 2:
    case 4: return 443;
    case 5:
    case 7: return 439;
    case 6:
    case 8: return 440;
    case 9: return 442;
    case 10: return 21817;
    case 11:
    case 13: return 21815;
    case 12: return 21818;
    default: return TOOL_CURSOR_ARROW;
    }
}

// Hit codes mean something else here than in SelectorCursor: hit 1 gives 440 here but 444 there.
// Codes above 4 leave the cursor as it is.
int SkewCursor(int hit)
{
    switch (hit) {
    case 0: return TOOL_CURSOR_ARROW_THEN_DEFAULT;
    case 1:
    case 3: return 440;
    case 2:
    case 4: return 439;
    default: return TOOL_CURSOR_UNCHANGED;
    }
}

// The desktop's cursor of the same shape, for the numbers that have one.
struct StandardShape {
    UINT resource;
    LPCTSTR shape;
};
// Used only when no cursor of the program's own loads under the number. Numbers without a row end
// as the cross in ToolCursorHandle.
const StandardShape kStandardShapes[] = {
    {444, IDC_SIZENWSE}, {21805, IDC_SIZENWSE}, {443, IDC_SIZENESW}, {439, IDC_SIZENS},
    {440, IDC_SIZEWE},   {21815, IDC_SIZEWE},   {442, IDC_SIZEALL},  {21817, IDC_SIZEALL},
    {708, IDC_HAND},     {21801, IDC_IBEAM},    {21799, IDC_CROSS},  {21784, IDC_CROSS},
};

// The tip at (2, 2) is also a corner of the filled triangle. The optional plus is two strokes that
// cross at (24, 8).
StrokeCursorShape Nib(UINT id, bool plus)
{
    StrokeCursorShape shape{id, {2, 2}, {{11, 11, 24, 24}, {24, 24, 20, 28}, {24, 24, 28, 20}}, {{2, 2}, {16, 7}, {7, 16}}};
    if (plus)
        shape.strokes.insert(shape.strokes.end(), {{20, 8, 28, 8}, {24, 4, 24, 12}});
    return shape;
}

// The tip is either a ring of radius 4 around (7, 24) or a filled five-point shape.
StrokeCursorShape Brush(UINT id, bool hollowTip)
{
    StrokeCursorShape shape{id, {3, 28}, {{14, 18, 29, 3}, {11, 15, 17, 21}}, {}};
    if (hollowTip)
        AddArc(shape.strokes, 7, 24, 4, 0, 360);
    else
        shape.fill = {{2, 29}, {4, 21}, {10, 17}, {14, 21}, {11, 27}};
    return shape;
}

// The canvas tools' own pointers; colour transparency's picker is the Options pane's.
const std::vector<StrokeCursorShape>& ViewShapes()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<StrokeCursorShape> shapes = [] {
        std::vector<StrokeCursorShape> list = {
            Magnifier(21797, 1), Magnifier(21798, 0), Nib(21802, false), Nib(21803, true),
            Brush(21806, false),    Brush(275, true),
            // Pencil: the point at the lower left.
            {153, {3, 29}, {{3, 29, 7, 20}, {3, 29, 12, 25}, {7, 20, 24, 3}, {12, 25, 29, 8}, {24, 3, 29, 8}}, {}},
        };
        // Rotate: an open circle with its arrow head.
        StrokeCursorShape rotate{21804, {16, 16}, {{26, 16, 22, 11}, {26, 16, 30, 11}, {15, 16, 17, 16}}, {}};
        // Stopping at 300 degrees leaves the gap that makes the circle open. The arrow head's
        // strokes meet at (26, 16), the arc's start: 16 + 10 at angle 0.
        AddArc(rotate.strokes, 16, 16, 10, 0, 300);
        list.push_back(rotate);
        // A light or a flare: a small sun.
        StrokeCursorShape sun{21818, {16, 16}, {}, {}};
        AddArc(sun.strokes, 16, 16, 4, 0, 360);
        // Rays stand 45 degrees apart and run from radius 7 to 13, clear of the circle of radius
        // 4. Ray 0 goes from (23, 16) to (29, 16).
        for (int ray = 0; ray < 8; ++ray) {
            const float a = ray * kPiFloat / 4;
            sun.strokes.push_back({16 + 7 * std::cos(a), 16 + 7 * std::sin(a), 16 + 13 * std::cos(a), 16 + 13 * std::sin(a)});
        }
        list.push_back(sun);
        return list;
    }();
    return shapes;
}

}  // namespace

bool FreeformResizing()
{
    // A negative key state means that the key is down. Only a stored value of exactly 1 turns the
    // setting on.
    return AfxGetAppProfile().GetProfileInt(u"GSettings", u"Freeform", 0) == 1 || GetKeyState(VK_CONTROL) < 0;
}

int ChooseToolCursor(const ToolCursorState& s)
{
    // The object selector's own marks come first; the capture page has no objects.
    if (s.editMode && s.toolMode == 0) {
        // Returns before the flare and hand tests, so empty canvas shows the arrow even when the
        // current object is a lens flare.
        if (s.hit == 0)
            return TOOL_CURSOR_ARROW;
        if (s.hit == 9)
            return 442;
        // Covers the frame handles too: hit 3 on a flare gives 21818, not the resize cursor.
        if (s.lensFlare)
            return 21818;
    }
    // Outranks every tool mode, but not the selector's results above.
    if (s.handCursor)
        return 708;
    switch (s.toolMode) {
    case 0:
    case 20: return SelectorCursor(s.hit, s.freeform);
    case 1: return s.dragging ? 21798 : 21797;
    case 8:
    case 32: return s.pathInProgress ? 21802 : 21799;
    case 14:
    case 41: return s.dragging ? 21802 : 153;
    case 15: return SkewCursor(s.hit);
    default: break;
    }
    const auto row = std::find_if(std::begin(kModeCursors), std::end(kModeCursors),
                                  [&](const ModeCursor& r) { return r.mode == s.toolMode; });
    return row != std::end(kModeCursors) ? static_cast<int>(row->resource) : TOOL_CURSOR_DEFAULT;
}

HCURSOR ToolCursorHandle(UINT resource)
{
    // The static initialiser registers both sets of shapes once, ahead of the first LoadCursor
    // below, which could not find them otherwise.
    static const bool registered = (RegisterStrokeCursors(ViewShapes()), RegisterOptionsArtwork(), true);
    (void)registered;
    if (HCURSOR own = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(resource)))
        return own;
    for (const StandardShape& row : kStandardShapes)
        if (row.resource == resource)
            return ::LoadCursor(nullptr, row.shape);
    return ::LoadCursor(nullptr, IDC_CROSS);
}
