#pragma once
// Command ids the document serves; the main window's menus, bars and keys
// carry the same numbers, so they never change.

#include "platform/framework/Types.h"

// The document's commands: settings dialogs, canvas, guidelines, cursor
// options, whole-drawing copies and exports.
inline constexpr UINT ID_CANVAS_COLOR = 32801;
inline constexpr UINT ID_IMAGE_EXPORT = 32839;
inline constexpr UINT ID_GENERAL_SETTINGS = 32864;
inline constexpr UINT ID_RESAVE_STYLES = 32930;
inline constexpr UINT ID_SNAP_TO_GUIDELINES = 32937;
inline constexpr UINT ID_EDIT_GUIDELINES = 32938;
inline constexpr UINT ID_SET_PRINT_SIZE = 32970;
inline constexpr UINT ID_PURE_VECTOR_EXPORT = 33009;
inline constexpr UINT ID_LOAD_PSD = 33050;
inline constexpr UINT ID_INCLUDE_CURSOR = 33120;
inline constexpr UINT ID_CURSOR_SHADOW = 33121;
inline constexpr UINT ID_CURSOR_RED_GLOW = 33122;
inline constexpr UINT ID_CAPTURE_SETTINGS = 33131;
inline constexpr UINT ID_EXPORT_ILLUSTRATOR = 33176;
inline constexpr UINT ID_COPY_ALL_PNG = 33177;
inline constexpr UINT ID_COPY_ALL_DIB = 33178;
inline constexpr UINT ID_COPY_ALL_FILE_HANDLE = 33179;
inline constexpr UINT ID_STATIC_CANVAS_SIZE = 33191;
inline constexpr UINT ID_LOCK_GUIDELINES = 33194;
inline constexpr UINT ID_EXPORT_PATHS_SVG = 33199;
inline constexpr UINT ID_ANIMATION_EXPORT = 33281;
inline constexpr UINT ID_SHOW_DYNAMIC_FRAME = 33308;
inline constexpr UINT ID_STARTUP_SETTINGS = 33313;
