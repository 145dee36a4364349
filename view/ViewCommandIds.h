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
