#pragma once
// The canvas view's own commands: their numbers are the program's (menus,
// tool bars and the stored keys carry them), kept beside the view that
// serves them. The framework's Undo (57643) and Redo (57644) come with it.

#include "platform/framework/Types.h"

// The canvas view's path, combine and conversion commands.
inline constexpr UINT ID_COMBINE_ALL_XOR = 32838;
inline constexpr UINT ID_COMBINE_ALL_UNION = 32993;
inline constexpr UINT ID_BOOLEAN_UNION = 33002;
inline constexpr UINT ID_BOOLEAN_INTERSECT = 33003;
inline constexpr UINT ID_BOOLEAN_SUBTRACT = 33004;
inline constexpr UINT ID_BOOLEAN_XOR = 33005;
inline constexpr UINT ID_FILL_RULE_XOR = 32991;
inline constexpr UINT ID_FILL_RULE_UNION = 32992;
inline constexpr UINT ID_FILL_RULE_ORIGINAL = 33030;
inline constexpr UINT ID_UNCOMBINE = 33034;
inline constexpr UINT ID_SEPARATE_POLYNOME = 33035;
inline constexpr UINT ID_BREAK_APART_COMBINED = 33036;
inline constexpr UINT ID_CREATE_SINGLE_SHAPE = 33007;
inline constexpr UINT ID_CONVERT_TEXT_TO_POLYNOME = 32836;
inline constexpr UINT ID_CONVERT_TO_POLYNOME_TRACED = 33017;
inline constexpr UINT ID_CONVERT_TO_POLYNOME = 32837;
inline constexpr UINT ID_CONVERT_TO_ENVELOPE = 32869;
inline constexpr UINT ID_VECTORIZE = 33008;
inline constexpr UINT ID_CONVERT_TO_BITMAP = 33019;
inline constexpr UINT ID_CONVERT_TO_BITMAP_ASK = 32794;
inline constexpr UINT ID_SNAPSHOT_FROM_OBJECT = 32929;
// Break Path and Close Path share their numbers with the rulers' control ids.
inline constexpr UINT ID_BREAK_PATH = 32790;
inline constexpr UINT ID_CLOSE_PATH = 32791;
inline constexpr UINT ID_ADD_OUTLINE = 33043;
inline constexpr UINT ID_INCREASE_POLY_COUNT = 33046;
inline constexpr UINT ID_RESET_TRANSFORMATION = 32830;
// The shape tool's node commands, selection, view switches and document commands.
inline constexpr UINT ID_NODE_DELETE = 33026;
inline constexpr UINT ID_NODE_SHARP = 33027;
inline constexpr UINT ID_NODE_SMOOTH = 33028;
inline constexpr UINT ID_NODE_BREAK_APART = 33029;
inline constexpr UINT ID_SELECT_ALL = 32895;
inline constexpr UINT ID_SNAP_TO_GRID = 32962;
inline constexpr UINT ID_MINIMIZE_BEFORE_CAPTURE = 32876;
inline constexpr UINT ID_HIDE_OBJECTS_ABOVE = 32788;
inline constexpr UINT ID_NEW_DOCUMENT_SNAPSHOT = 32931;
inline constexpr UINT ID_DRAG_DROP_TRAY = 33200;
inline constexpr UINT ID_CANCEL_PACKAGE_EDIT = 33013;
inline constexpr UINT ID_IMPORT = 33033;
inline constexpr UINT ID_IMPORT_SVG_PATHS = 33230;
inline constexpr UINT ID_LOAD_VECTOR = 32961;
inline constexpr UINT ID_ENHANCED_PRINT = 32996;
// The capture picture's Quick Note and Extras, the recorder, animation mode and export frames.
inline constexpr UINT ID_QUICK_NOTE = 33129;
inline constexpr UINT ID_EXTRAS_QADREL = 33138;
inline constexpr UINT ID_EXTRAS_PLIMSOR = 33139;
inline constexpr UINT ID_SCREEN_RECORDER = 33378;
inline constexpr UINT ID_ANIMATION_MODE = 33264;
inline constexpr UINT ID_AUTO_CAPTURE_KEYFRAMES = 33271;
inline constexpr UINT ID_CHANGE_FRAME_SIZE = 33304;
inline constexpr UINT ID_EXPORT_CROP = 32810;
inline constexpr UINT ID_ANIMATION_EXPORT_FRAME = 33375;
inline constexpr UINT ID_VIEW_UNDO = 57643;
inline constexpr UINT ID_VIEW_REDO = 57644;

// The capture commands the canvas view serves (menus, tool bars and tray).
inline constexpr UINT ID_CAPTURE_WINDOW = 32874;
inline constexpr UINT ID_CAPTURE_REGION = 32875;
inline constexpr UINT ID_CAPTURE_FULL_SCREEN = 33117;
inline constexpr UINT ID_CAPTURE_REPEAT_LAST = 33118;
inline constexpr UINT ID_CAPTURE_REGION_ZOOM = 33123;
inline constexpr UINT ID_QUICK_CROP = 33132;
inline constexpr UINT ID_SHOW_CAPTURED_TEXT = 33133;
inline constexpr UINT ID_CAPTURE_HISTORY = 33134;
// The canvas view's "Duplicate".
inline constexpr UINT ID_EDIT_DUPLICATE = 33186;
// The canvas view's copy and paste commands.
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_COPY_AS_BITMAP = 32972;
inline constexpr UINT ID_COPY_SELECTION_DIB = 33171;
inline constexpr UINT ID_COPY_SELECTION_PNG = 33180;
inline constexpr UINT ID_COPY_SELECTION_FILE_HANDLE = 33172;
inline constexpr UINT ID_COPY_SELECTION_VECTOR = 33184;
inline constexpr UINT ID_PASTE_AS_BITMAP = 32973;
inline constexpr UINT ID_PASTE_ATTRIBUTES = 32841;
inline constexpr UINT ID_PASTE_INSIDE = 32913;
// A package editor writes its drawing into the parent's object and closes.
inline constexpr UINT ID_UPDATE_AND_CLOSE = 33011;
// The zoom box of the command bars, which the active view fills and reads.
inline constexpr UINT ID_ZOOM_COMBO = 33084;
// The canvas view's display commands: render quality, overlays, the Timeline
// pane, zoom, the colour-transparency tool and frames of a frame file.
inline constexpr UINT ID_ORIGINAL_SIZE = 32772;
inline constexpr UINT ID_COLOR_TRANSPARENCY = 32775;
inline constexpr UINT ID_ZOOM_TOOL = 32777;
inline constexpr UINT ID_FULL_RENDER = 32927;
inline constexpr UINT ID_LENSES_OFF = 32928;
inline constexpr UINT ID_WIREFRAME = 32969;
inline constexpr UINT ID_TOGGLE_SLICES = 33020;
inline constexpr UINT ID_TV_SAFE_AREA = 33057;
inline constexpr UINT ID_ZOOM_IN = 33098;
inline constexpr UINT ID_ZOOM_OUT = 33099;
inline constexpr UINT ID_SHOW_TIMELINE = 33351;
inline constexpr UINT ID_EXTRACT_FRAMES = 33377;
inline constexpr UINT ID_SHOW_TIMECODE = 33385;
