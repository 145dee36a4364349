// The rule table of the canvas view's command states.

#include "view/CommandStates.h"
#include "controls/CommandIds.h"
#include "platform/windowing/FrameWnd.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The answer for "leave the item as it is". Rules return it where they have nothing to say, such
// as the check rule of ID_ROTATE_TOOL in capture mode, which neither checks nor unchecks the
// button there.
constexpr UiState U = UiState::Unchanged;
// UiState is a scoped enum, so a bool does not turn into it by itself. The result is On or Off and
// never Unchanged; a rule that may stay silent has to name U itself.
constexpr UiState B(bool on) { return on ? UiState::On : UiState::Off; }

// A rule of a true-or-false answer, and one that may also leave the item alone.
#define IF(expr) [](const CommandConditions& c, int arg) -> UiState { (void)c, (void)arg; return B(expr); }
// The expression must be a UiState, so it picks between B(...) and U. For ID_LIQUID_SHAPE, no
// current object gives U, a current object in mode 37 gives On, and one in mode 5 gives Off. The
// lambda captures nothing, which is what lets it convert to the plain function pointer
// CommandRule; an expression may therefore read c, arg and constants, but no local variable of
// BuildRows.
#define RULE(expr) [](const CommandConditions& c, int arg) -> UiState { (void)c, (void)arg; return expr; }

// A null rule is skipped by ComputeCommandState, so that state stays Unchanged whatever the
// conditions are. Other code that walks the rows has to test for null before it calls a rule.
constexpr CommandRule kNotSet = nullptr;
// Answers On each time, which differs from kNotSet: the state is set to enabled rather than left
// as it was.
constexpr CommandRule kAlways = IF(true);

// One entry becomes one row in BuildRows, so a plain tool button needs no rule of its own. A tool
// whose enabling or checking depends on more than the mode belongs in the tools group instead.
struct ToolButton {
    UINT id;
    // Becomes the row's arg and is compared with CommandConditions::mode. ID_ADD_STAR has 10, so
    // its button is checked at mode 10 and unchecked at mode 8, where ID_ADD_CURVE is checked.
    int mode;
};

// Tool buttons that are always enabled and checked while their tool is the mode.
constexpr ToolButton kToolButtons[] = {
    {ID_ADD_RECTANGLE, 2},
    {ID_NOTE_TOOL, 4},
    {ID_ADD_ROUNDED_RECTANGLE, 6},
    {ID_SHAPE_TOOL, 5},
    {ID_ADD_POINT_TO_PATH, 7},
    {ID_ADD_STAR, 10},
    {ID_ADD_CURVE, 8},
    {ID_PENCIL, 14},
    {ID_SKEW, 15},
    {ID_ADD_ELLIPSE, 3},
    {ID_ADD_ARTISTIC_TEXT, 17},
    {ID_INSERT_BITMAP, 11},
    {ID_ADD_ARROW_LINE, 23},
    {ID_ADD_TOROID, 30},
    {ID_ADD_RECTANGULAR_FRAME, 31},
    {ID_ADD_POLY_LINE, 32},
    {ID_ADD_MOUSE_CURSOR, 33},
    {ID_ADD_SPARKLE, 34},
    {ID_ADD_LENS_FLARE, 35},
    {ID_ADD_PUSH_BACK_OBJECT, 36},
    {ID_PLACE_INSIDE, 38},
    {ID_SMOOTH_CURVE_PENCIL, 41},
};

// Gathers the plain tool buttons and five hand-written groups into one flat list. The groups only
// sort the table for reading; lookup goes by id. A row lists ids, enable rule, check rule, arg and
// needs in that order, so a row with needs must also write its arg, if only as 0. A rule that
// reads c.object should test c.cur first, and one that reads bitmapFits or a clipboard field must
// carry the matching needs flag, because those values are read only for rows that ask.
std::vector<CommandStateRow> BuildRows()
{
    std::vector<CommandStateRow> rows;
    // All these rows share a single check rule. The lambda cannot capture tool, so the mode
    // travels in the row's arg and comes back as the rule's second parameter: for ID_PENCIL the
    // row stores 14, and the rule then tests c.mode == 14.
    for (const ToolButton& tool : kToolButtons)
        rows.push_back({{tool.id}, kAlways, IF(c.mode == arg), tool.mode});

    // Tool buttons with further conditions.
    const std::vector<CommandStateRow> tools = {
        {{ID_OBJECT_SELECTOR}, kNotSet, IF((c.mode == 0 || c.mode == 16) && c.page == 0)},
        // The zoom tool is checked in its mode only; no other state ever checks it.
        {{ID_ZOOM_TOOL}, kNotSet, IF(c.mode == 1)},
        {{ID_EDIT_LIGHTS}, kNotSet, IF(c.mode == 27)},
        {{ID_ROTATE_TOOL}, IF(c.edit), RULE(c.Capture() ? U : B(c.mode == 9))},
        {{ID_CROP_OBJECT}, IF(c.cur), IF(c.mode == 39)},
        {{ID_SQUEEZE}, IF(c.cur), IF(c.mode == 40)},
        {{ID_PERSPECTIVE_TRANSFORMATION_TOOL}, IF(c.cur && (c.object.bitmap || c.object.package)), IF(c.mode == 29)},
        {{ID_LIQUID_SHAPE}, IF(c.cur), RULE(c.cur ? B(c.mode == 37) : U)},
        {{ID_PAINT_OPAQUE},
         IF(c.cur && c.object.bitmap && c.object.bitmapFits),
         RULE(c.cur ? B(c.mode == 22) : U),
         0,
         kNeedsBitmapFits},
        {{ID_PAINT_TRANSPARENCY},
         IF(c.cur && c.object.bitmap && c.object.bitmapFits),
         RULE(c.cur ? B(c.mode == 12) : U),
         0,
         kNeedsBitmapFits},
        {{ID_TEXTURE_SIZE_AND_ROTATION},
         IF(c.cur && (c.object.gradientKind != 0 || c.object.hasBitmap) &&
            (!c.object.bitmap || c.object.package || c.object.linked)),
         RULE(c.cur ? B(c.mode == 13) : U)},
        {{ID_COLOR_TRANSPARENCY, ID_FROM_INTENSITY}, IF(c.cur && c.object.bitmap && !c.object.package), kNotSet},
    };

    // Commands on the current object, the selection or both.
    const std::vector<CommandStateRow> selection = {
        {{ID_HIDE_OBJECTS_ABOVE, ID_BREAK_PATH, ID_CLOSE_PATH, ID_BRING_FORWARD, ID_SEND_BACKWARD, ID_NEXT_OBJECT,
          ID_PREVIOUS_OBJECT, ID_RESIZE_BITMAP_LAYER_TO_OBJECT, ID_INVERT_ALPHA, ID_TRANSPARENCY_FROM_FACE,
          ID_RANDOM_TEXTURE_GENERATOR, ID_ADVANCED_PROPERTIES, ID_ANIMATE_TEXTURE, ID_COPY_TO_SUBPICTURE_1,
          ID_COPY_TO_SUBPICTURE_2, ID_COPY_TO_SUBPICTURE_3, ID_COPY_TO_SUBPICTURE_4, ID_ADJUST_TRANSPARENCY},
         IF(c.cur),
         kNotSet},
        {{ID_BRING_TO_FRONT, ID_SEND_TO_BACK, ID_FLIP_HORIZONTAL, ID_FLIP_VERTICAL, ID_ADD_TO_LIBRARY, ID_ADD_TO_STYLES,
          ID_REPLACE_STYLE, ID_CENTER_ON_PAGE, ID_CHANGE_COLOR, ID_CHANGE_OBJECT_OUTLINE, ID_CREATE_FROM_OBJECTS,
          ID_BITMAP_SHADOW_FROM_SELECTED_OBJECTS, ID_COMBINE_AND_SIMPLIFY, ID_INFLATE_POLY, ID_SHRINK_POLY,
          ID_SIMPLIFY_NO_COMBINE, ID_ROTATE_DIALOG, ID_ROTATE_90_CCW, ID_ROTATE_90_CW},
         IF(c.Any()),
         kNotSet},
        // "Insert after Styles" and "Insert After Objects" have nothing to
        // insert: their panes' checks fail whatever is selected.
        {{ID_INSERT_AFTER_STYLES, ID_INSERT_AFTER_OBJECTS}, IF(false), kNotSet},
        {{ID_ALIGN_CENTER, ID_ALIGN_LEFT, ID_ALIGN_RIGHT, ID_ALIGN_TOP, ID_ALIGN_BOTTOM, ID_FROM_TOP_OBJECT,
          ID_FROM_TOP_OBJECT_INVERTED, ID_MASK_FROM_OBJECT, ID_MASK_FROM_INVERTED_OBJECT, ID_CROP_BITMAP_TO_OBJECT,
          ID_SHIFT_COLOR_OF_GROUP, ID_TEXTURE_STRETCH_OUTSIDE, ID_TEXTURE_STRETCH_CENTER, ID_TEXTURE_STRETCH_INSIDE,
          ID_TEXTURE_REPEAT_OUTSIDE, ID_TEXTURE_REPEAT_CENTER, ID_TEXTURE_REPEAT_INSIDE, ID_FIT_TEXT_TO_PATH},
         IF(c.sel >= 1),
         kNotSet},
        {{ID_COMBINE_ALL_XOR, ID_GROUP, ID_BOOLEAN_UNION, ID_BOOLEAN_INTERSECT, ID_BOOLEAN_SUBTRACT, ID_BOOLEAN_XOR},
         IF(c.edit && c.sel >= 1),
         kNotSet},
        {{ID_CUT_WITH_OBJECT}, IF(c.edit && c.sel >= 2), kNotSet},
        {{ID_COMBINE_ALL_UNION}, IF(!c.liquify && c.sel >= 1), kNotSet},
        {{ID_UNGROUP}, IF(c.edit && c.group), kNotSet},
        {{ID_SET_ANCHOR, ID_MOVE_TO_ANCHOR, ID_CLEAR_ANCHOR, ID_COPY_AS_BITMAP, ID_COPY_SELECTION_DIB,
          ID_COPY_SELECTION_FILE_HANDLE, ID_COPY_SELECTION_PNG, ID_COPY_SELECTION_VECTOR, ID_EDIT_DUPLICATE},
         IF(c.edit && c.Any()),
         kNotSet},
        {{ID_OVERRIDE_CHANGES}, IF(c.edit && c.cur), kNotSet},
        {{ID_EDIT_DELETE},
         IF(c.Capture() ? c.history && c.historyItemSelected : c.cur || c.sel >= 1 || c.liquify || c.anim),
         kNotSet},
        // Copy takes the selection while editing, the finished capture otherwise.
        {{ID_EDIT_COPY}, IF(c.edit ? c.cur || c.sel >= 1 : c.outputImage), kNotSet},
        // Cut is Copy then Delete, of the drawing's objects only.
        {{ID_EDIT_CUT}, IF(c.edit && !c.liquify && (c.cur || c.sel >= 1)), kNotSet},
        {{ID_CREATE_PACKAGE}, IF(c.sel >= 1 || (c.cur && !c.object.package)), kNotSet},
        {{ID_COMPACT_PACKAGE}, IF(c.cur ? c.object.package : c.sel >= 1), kNotSet},
        {{ID_UNPACK_PACKAGE, ID_RELOAD_PACKAGE, ID_CLONE_PACKAGE}, IF(c.cur && c.object.package), kNotSet},
        {{ID_EDIT_INSIDE_PACKAGE}, IF(c.cur && (c.object.package || c.object.linked)), kNotSet},
        {{ID_CONVERT_TO_BITMAP},
         IF(!c.liquify && ((c.cur && (!c.object.bitmap || c.object.package)) || c.sel >= 1)),
         kNotSet},
        {{ID_CONVERT_TO_BITMAP_ASK}, IF(c.cur && (!c.object.bitmap || c.object.package)), kNotSet},
        {{ID_LOCK_OBJECT}, IF(c.cur && c.edit), RULE(c.cur && c.edit ? B(c.object.unselectable) : U)},
    };

    // Commands on the current object's kind.
    const std::vector<CommandStateRow> kinds = {
        {{ID_TWEAK, ID_SIMPLE_SHARPEN, ID_SHARPEN_MORE, ID_SOFT_BLUR, ID_BRIGHTNESS_CONTRAST, ID_GAUSSIAN_BLUR,
          ID_GAUSSIAN_SHARPEN, ID_HUE_SATURATION, ID_OIL_PAINTING, ID_POP_ART, ID_LEVELS, ID_INVERT_COLORS,
          ID_DESATURATE, ID_REDUCE_COLORS, ID_TORVANE},
         IF(c.cur && c.object.hasBitmap),
         kNotSet},
        // Only what the crop and squeeze tools have done can be reset or kept.
        {{ID_RESET_OBJECT_CROP_SQUEEZE}, IF(c.cur && (c.object.cropped || c.object.squeezed)), kNotSet},
        {{ID_MAKE_CROP_PERMANENT}, IF(c.cur && c.object.bitmap && c.object.cropped), kNotSet},
        {{ID_SHAPE_TORVANE}, IF(c.cur && !c.object.hasBitmap), kNotSet},
        {{ID_WHITE_TRANSPARENCY, ID_MAKE_TEXTURE, ID_RESET_BITMAP_TRANSFORMATION, ID_AUTO_LEVEL,
          ID_ENHANCE_DIGITAL_PHOTO, ID_VECTORIZE, ID_TRACE_SHAPE, ID_COLOR_TRACE, ID_SEPARATE_TO_COLORS,
          ID_BLUEPRINT_FROM_OBJECT},
         IF(c.cur && c.object.bitmap),
         kNotSet},
        {{ID_APPLY_BITMAP_CHANGES}, IF(c.cur && c.object.bitmap && !c.object.bitmapFits), kNotSet, 0, kNeedsBitmapFits},
        {{ID_MORVIX_COLOR, ID_INCREASE_POLY_COUNT}, IF(c.cur && !c.object.bitmap), kNotSet},
        {{ID_UPDATE_FROM_ORIGINAL}, IF(c.cur && c.object.originalFile), kNotSet},
        {{ID_PAINT_ON_TRANSPARENCY}, RULE(c.cur ? B(!c.object.bitmap) : U), kNotSet},
        {{ID_RESET_TEXTURE_BITMAP_ANGLE}, IF(c.cur && c.object.bitmapAngle != 0), kNotSet},
        {{ID_RESET_PERSPECTIVE_TRANSFORMATION}, IF(c.cur && (c.object.bitmap || c.object.package)), kNotSet},
        {{ID_RESET_TRANSFORMATION},
         IF(c.cur && ((c.object.bitmap && !c.object.package) || c.object.frameAnim)),
         kNotSet},
        {{ID_REMOVE_PAINT_LAYER}, IF(c.cur && c.object.paintLayer), kNotSet},
        {{ID_REMOVE_BITMAP_LAYER},
         IF(!c.liquify && (!c.cur || (!c.object.bitmap && (c.object.hasBitmap || c.object.secondBitmap)))),
         kNotSet},
        {{ID_EDIT_TRANSPARENCY}, IF(c.cur && c.object.transparencyGradient), kNotSet},
        {{ID_DECREASE_LINE_WIDTH, ID_INCREASE_LINE_WIDTH}, IF(c.cur && !c.object.closed), kNotSet},
        {{ID_ADD_OUTLINE}, IF(c.cur && (c.object.polynome || c.object.bezier || c.object.text)), kNotSet},
        {{ID_SEPARATE_POLYNOME}, IF(c.cur && c.object.polynome), kNotSet},
        {{ID_UNCOMBINE, ID_BREAK_APART_COMBINED}, IF(c.edit && c.cur && c.object.polynome), kNotSet},
        {{ID_CREATE_SINGLE_SHAPE},
         IF(c.edit && c.cur && !c.object.text && (c.object.bezier || c.object.polynome)),
         kNotSet},
        {{ID_CONVERT_TEXT_TO_POLYNOME, ID_RESET_TEXT_ENVELOPE, ID_FADE_IN_KEYFRAMES},
         IF(c.cur && c.object.text),
         kNotSet},
        {{ID_CONVERT_TO_ENVELOPE}, IF(c.cur && !c.object.text), kNotSet},
        {{ID_CONVERT_TO_POLYNOME_TRACED}, IF(c.cur && (c.object.bezier || c.object.text || c.object.bitmap)), kNotSet},
        {{ID_CONVERT_TO_POLYNOME}, IF(c.cur && (c.object.bezier || c.object.text)), kNotSet},
        {{ID_EDIT_TEXT}, IF(c.cur && c.object.hasText), kNotSet},
        {{ID_FILL_RULE_ORIGINAL},
         IF(!c.liquify && c.cur && c.object.polynome),
         RULE(!c.liquify && c.cur ? B(c.object.combineMode > 1) : U)},
        {{ID_FILL_RULE_UNION},
         IF(!c.liquify && c.cur && c.object.polynome),
         RULE(!c.liquify && c.cur ? B(c.object.combineMode == 1) : U)},
        {{ID_FILL_RULE_XOR},
         IF(!c.liquify && c.cur && c.object.polynome),
         RULE(!c.liquify && c.cur ? B(c.object.combineMode == 0) : U)},
        {{ID_EDGE_HARD}, IF(c.cur), RULE(c.cur ? B(c.object.edgeMode == 1) : U)},
        {{ID_EDGE_ANTI_ALIAS}, IF(c.cur), RULE(c.cur ? B(c.object.edgeMode == 2) : U)},
        {{ID_EDGE_SUPER_SMOOTH}, IF(c.cur), RULE(c.cur ? B(c.object.edgeMode == 3) : U)},
        // Its command stores mode 6; objects of older drawings carry 4.
        {{ID_EDGE_EXTREME}, IF(c.cur), RULE(c.cur ? B(c.object.edgeMode == 4 || c.object.edgeMode == 6) : U)},
        {{ID_COLOR_CORRECTION}, IF(c.edit && c.cur), RULE(c.edit && c.cur ? B(c.object.colorCorrection) : U)},
        {{ID_MAGNIFIER_LENS, ID_CONCAVE_GLASS, ID_UPSIDE_DOWN_LENS, ID_RIPPLE_LENS, ID_FISH_EYE_LENS, ID_SPHERE_LENS,
          ID_THICK_BORDER_LENS, ID_THICK_CENTER_LENS, ID_DEFOCUS_LENS, ID_LENS_FLARE, ID_REFLECTION_RAYS},
         IF(c.cur && c.edit),
         kNotSet},
        {{ID_FBF_ANIMATION_PROPERTIES, ID_EXTRACT_FRAMES}, IF(c.cur && c.object.frameAnim), kNotSet},
        {{ID_SINGLE_FRAME_BUTTON},
         IF(c.cur && c.object.subpictureNumber == 0),
         RULE(c.cur ? B(c.object.singleFrame) : U)},
        {{ID_MULTI_FRAME_BUTTON},
         IF(c.cur && c.object.subpictureNumber == 0),
         RULE(c.cur ? B(!c.object.singleFrame && (c.object.subpicture1 || c.object.subpicture2)) : U)},
        {{ID_NODE_DELETE, ID_NODE_SHARP, ID_NODE_SMOOTH}, IF(c.nodeIndex > -1), kNotSet},
        {{ID_NODE_BREAK_APART}, IF(c.nodeIndex > 0), kNotSet},
    };

    // Document, mode and clipboard commands.
    const std::vector<CommandStateRow> document = {
        // The newest snapshot is the drawing as it is: undo needs one more.
        {{ID_EDIT_UNDO}, IF(!c.liquify && c.undoCount > 1), kNotSet},
        {{ID_EDIT_REDO}, IF(!c.liquify && c.redoCount > 0), kNotSet},
        {{ID_EDIT_PASTE}, IF(c.clipOwn || c.clipBitmap), kNotSet, 0, kNeedsClipboard},
        {{ID_PASTE_AS_BITMAP}, IF(c.edit && c.clipOwn), kNotSet, 0, kNeedsClipboard},
        {{ID_PASTE_ATTRIBUTES}, IF(c.edit && c.cur && c.clipOwn), kNotSet, 0, kNeedsClipboard},
        {{ID_PASTE_INSIDE}, IF(c.edit && c.cur && (c.clipOwn || c.clipDib)), kNotSet, 0, kNeedsClipboard},
        {{ID_SELECT_ALL}, RULE(c.Capture() ? UiState::Off : U), kNotSet},
        {{ID_SNAP_TO_GRID}, RULE(c.Capture() ? UiState::Off : U), RULE(c.edit ? B(c.snapToGrid) : U)},
        {{ID_TRIM_CANVAS}, IF(c.edit && !c.anim), kNotSet},
        {{ID_DRAW_SIGNATURE, ID_ORIGINAL_SIZE, ID_ENHANCED_PRINT, ID_FILE_PRINT_PREVIEW, ID_ZOOM_COMBO},
         IF(c.edit),
         kNotSet},
        {{ID_DRAG_DROP_TRAY, ID_FILE_PRINT, ID_QUICK_TOOLS, ID_LOAD_VECTOR, ID_BROWSE_FOR_OBJECTS}, kAlways, kNotSet},
        {{ID_UPDATE_AND_CLOSE, ID_CANCEL_PACKAGE_EDIT}, IF(c.packageEditor), kNotSet},
        {{ID_ANIMATION_MODE}, IF(c.edit && !c.packageEditor), IF(c.anim)},
        {{ID_SHOW_TIMELINE}, IF(c.edit && !c.packageEditor), kNotSet},
        {{ID_AUTO_CAPTURE_KEYFRAMES}, IF(c.edit && c.anim), IF(c.autoKeyframes)},
        {{ID_SCREEN_RECORDER}, IF(c.anim), kNotSet},
        {{ID_CHANGE_FRAME_SIZE}, IF(c.anim && c.edit), kNotSet},
        {{ID_SHOW_TIMECODE}, IF(c.anim), IF(c.timecodeShown)},
        {{ID_EXPORT_CROP}, IF(c.anim || !c.frameLocked), IF(c.anim ? c.animationFrameShown : c.fixedFrameShown)},
        {{ID_ANIMATION_EXPORT_FRAME}, kAlways, IF(c.animationFrameShown)},
        {{ID_EDIT_MAIN_PICTURE}, kNotSet, IF(c.editedSubpicture == 0)},
        {{ID_EDIT_SUBPICTURE_1}, IF(c.subpicturesShown), IF(c.editedSubpicture == arg), 1},
        {{ID_EDIT_SUBPICTURE_2}, IF(c.subpicturesShown), IF(c.editedSubpicture == arg), 2},
        {{ID_EDIT_SUBPICTURE_3}, IF(c.subpicturesShown), IF(c.editedSubpicture == arg), 3},
        {{ID_EDIT_SUBPICTURE_4}, IF(c.subpicturesShown), IF(c.editedSubpicture == arg), 4},
        {{ID_SHOW_HIDE_SUBPICTURES}, kNotSet, IF(c.subpicturesShown)},
        {{ID_BLUEPRINT_REMOVE, ID_BLUEPRINT_CENTER, ID_BLUEPRINT_FIT_CANVAS, ID_BLUEPRINT_POSITION,
          ID_BLUEPRINT_TO_OBJECT},
         IF(c.blueprint),
         kNotSet},
        {{ID_BLUEPRINT_OVERLAY}, IF(c.blueprint), IF(c.onionSkin)},
        {{ID_BLUEPRINT_TOGGLE}, IF(c.blueprint), IF(c.blueprintOnBack)},
        {{ID_TOGGLE_SLICES}, IF(c.slicesCount > 0), IF(c.slices)},
        {{ID_MATTE_CANVAS_BORDERS}, kNotSet, IF(c.mateBorders)},
        {{ID_COLOR_WHEEL}, kNotSet, IF(c.colorWheelShown)},
        {{ID_FULL_RENDER}, kNotSet, IF(!c.lensesOff && !c.wireframe)},
        {{ID_LENSES_OFF}, kNotSet, IF(c.lensesOff && !c.wireframe)},
        {{ID_WIREFRAME}, kNotSet, IF(c.wireframe)},
        {{ID_TV_SAFE_AREA}, kNotSet, IF(c.tvSafeArea)},
        {{ID_SHOW_ALL_OBJECTS_ABOVE, ID_PAINT_ON_EDGE, ID_TRACE_BITMAP_CHANGES}, IF(false), kNotSet},
        {{ID_PAINT_NEW_BITMAP}, RULE(c.liquify ? UiState::Off : U), kNotSet},
    };

    // Capture-mode commands.
    const std::vector<CommandStateRow> capture = {
        {{ID_EXTRAS_QADREL, ID_EXTRAS_PLIMSOR}, IF(c.Capture()), kNotSet},
        // Quick Crop crops the capture there is.
        {{ID_QUICK_CROP}, IF(c.Capture() && c.outputImage), kNotSet},
        {{ID_CAPTURE_HISTORY}, IF(c.Capture()), IF(c.history)},
        {{ID_QUICK_NOTE}, IF(c.Capture() && c.outputImage), kNotSet},
        {{ID_SHOW_CAPTURED_TEXT}, IF(c.capturedText), kNotSet},
        {{ID_CAPTURE_REGION}, kNotSet, IF(c.regionButton)},
        {{ID_CAPTURE_WINDOW}, kNotSet, IF(c.windowButton)},
        {{ID_MINIMIZE_BEFORE_CAPTURE}, kNotSet, IF(c.minimizeBeforeCapture)},
    };

    // A new group must be added to this list, or its rows never reach the table and its commands
    // count as having no rule. The list holds pointers, so the group vectors themselves are not
    // copied, only their rows as they are appended.
    for (const auto* group : {&tools, &selection, &kinds, &document, &capture})
        rows.insert(rows.end(), group->begin(), group->end());
    return rows;
}

#undef IF
#undef RULE

// Keeps the table together with a map that points into it. The pointers hold because rows is
// complete before the map is filled and does not change afterwards; adding a row later could move
// the elements and leave the map dangling. A copy of this struct would still point into the rows
// of its source, so the one instance in Index() is used in place.
struct RowIndex {
    // Declared with its initializer, so the table is already built when the constructor body runs
    // and takes addresses from it.
    std::vector<CommandStateRow> rows = BuildRows();
    // Does not own the rows. Several ids may share one pointer, as ID_COLOR_TRANSPARENCY and
    // ID_FROM_INTENSITY do.
    std::unordered_map<UINT, const CommandStateRow*> byId;
    RowIndex()
    {
        // The loop variable must be a reference: the address stored below has to be that of the
        // element in rows, not of a copy that ends with the iteration.
        for (const CommandStateRow& row : rows) {
            // emplace keeps an entry that is already there. If an id were listed in two rows, the
            // earlier row would answer for it and the later one would be ignored without any
            // message, so look for an existing row before adding an id.
            for (UINT id : row.ids)
                byId.emplace(id, &row);
        }
    }
};

// The table is built on the first call and once only, also when threads make that call together,
// as the language guarantees for a local static. It is const and stays until the program ends, so
// callers may keep the references and row pointers they get from it.
const RowIndex& Index()
{
    static const RowIndex index;
    return index;
}

}  // namespace

// The same vector the id map points into, so while each id has one row, a row found by walking
// this list and one from FindCommandStateRow are the same object and can be compared by address.
const std::vector<CommandStateRow>& CommandStateRows()
{
    return Index().rows;
}

// An unknown id gives null and adds nothing to the map, so asking about any command leaves the
// table as it was. A caller can take needs from the row before it reads the conditions.
const CommandStateRow* FindCommandStateRow(UINT id)
{
    const auto& byId = Index().byId;
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

// Looks up the row and runs its two rules on the snapshot, touching neither view nor document. The
// snapshot must hold what the row's needs ask for. For ID_EDIT_SUBPICTURE_3 the arg is 3: with
// subpicturesShown true and editedSubpicture 3, both states are On; with editedSubpicture 0,
// enable is On and check is Off. For ID_EDIT_UNDO outside liquify, an undoCount of 1 gives Off and
// 2 gives On, while check stays Unchanged.
CommandState ComputeCommandState(UINT id, const CommandConditions& conditions)
{
    CommandState state;
    const CommandStateRow* row = FindCommandStateRow(id);
    // The result here looks the same as that of a row whose rules both stay silent. A caller that
    // must tell the two apart has to ask FindCommandStateRow.
    if (!row)
        return state;
    if (row->enable)
        state.enable = row->enable(conditions, row->arg);
    // Worked out apart from enable, so an item can be disabled and checked at once. While editing
    // with history true, ID_CAPTURE_HISTORY gets enable Off and check On.
    if (row->check)
        state.check = row->check(conditions, row->arg);
    return state;
}
