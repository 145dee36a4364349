#pragma once
// Resource ids of the program's main window: menus, bars, icons, timers and
// hot-keys. The ids are the program's own numbers: settings and stored layouts
// carry them, so they never change. The command ids come from
// controls/CommandIds.h.

#include "controls/CommandIds.h"
#include "platform/framework/Types.h"

// The main window: its title string, menu, accelerator table ("CommandBars"
// keeps the user's changes to it) and the document template share this id.
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDR_VISTRELTYPE = 128;

// Tool bars (each a tool-bar resource; bar 128 is "Standard Tools").
inline constexpr UINT IDR_STANDARD_TOOLS = 128;
inline constexpr UINT IDR_TOOLS = 130;
inline constexpr UINT IDR_OBJECT_TOOLS = 147;
// Icons of commands that sit on no tool bar, registered with the kit's image manager.
inline constexpr UINT IDB_COMMAND_ICONS = 412;
// Pane icons.
inline constexpr UINT IDB_PANE_ICONS = 414;

// Fly-out tool bars of tool bar 130.
inline constexpr UINT IDR_ELLIPSE_TOOLS = 373;
inline constexpr UINT IDR_BRUSH_TOOLS = 375;
inline constexpr UINT IDR_RECTANGLE_TOOLS = 377;
inline constexpr UINT IDR_PROPERTIES_TOOLS = 379;
inline constexpr UINT IDR_PATH_TOOLS = 380;
inline constexpr UINT IDR_ARROW_TOOLS = 381;
inline constexpr UINT IDR_EFFECT_TOOLS = 387;
// Pop-up bars of the menu's "Object" pop-ups.
inline constexpr UINT IDR_BOOLEAN_BAR = 450;
inline constexpr UINT IDR_CONVERT_BAR = 451;
inline constexpr UINT IDR_BITMAP_BAR = 452;
inline constexpr UINT IDR_GROUPING_BAR = 453;
inline constexpr UINT IDR_ANCHOR_BAR = 456;
// The Timeline pane's tool bar and its context menus.
inline constexpr UINT IDR_TIMELINE_TOOLS = 741;
inline constexpr UINT IDR_TIMELINE_KEYFRAME_MENU = 743;
inline constexpr UINT IDR_TIMELINE_RULER_MENU = 744;
inline constexpr UINT IDR_TIMELINE_TRACK_MENU = 745;

// Dialog of the Options pane; the balloon's icon.
inline constexpr UINT IDD_OPTIONS_PANE = 134;
inline constexpr UINT IDI_TIP = 204;

// Status bar: the memory pane's 60-second timer (on the bar's window) and the
// frame's first-run timer.
inline constexpr UINT_PTR ID_TIMER_MEMORY = 4096;
inline constexpr UINT_PTR ID_TIMER_FIRST_RUN = 1;

// Failure texts of message handlers: "Internal application error." and "Command failed.".
inline constexpr UINT AFX_IDP_INTERNAL_FAILURE = 61704;
inline constexpr UINT AFX_IDP_COMMAND_FAILURE = 61705;

// Document windows: the frame of a document, and of one that edits a package
// object of another document (they differ in the icon).
inline constexpr UINT IDR_DOCUMENT_FRAME = 313;
inline constexpr UINT IDR_PACKAGE_FRAME = 315;
// The rulers of a document window.
inline constexpr UINT ID_RULER_VERTICAL = 32790;
inline constexpr UINT ID_RULER_HORIZONTAL = 32791;

// The notification area: its menu (also the icon's id), the icon, the
// callback message's name, and the balloon's icon (IDI_TIP) and click message.
inline constexpr UINT IDR_TRAY_MENU = 136;
inline constexpr UINT IDI_TRAY = 701;
inline constexpr const char16_t* kTrayMessageName = u"DIRiro tray notification";
inline constexpr UINT WM_BALLOON_CLICKED = 0x7F7;

// Global hot-keys: the five capture keys (n = id - 1004) and the screen recorder's two.
inline constexpr int ID_HOTKEY_REGION = 1005;
inline constexpr int ID_HOTKEY_SHOW_INTERFACE = 1009;
inline constexpr int ID_HOTKEY_RECORDER_START = 33380;
inline constexpr int ID_HOTKEY_RECORDER_STOP = 33381;

// Frame timers: a capture hot-key waiting for its new document, and the
// watch for a notification area that appears after the program started.
inline constexpr UINT_PTR ID_TIMER_PENDING_HOTKEY = 13;
inline constexpr UINT_PTR ID_TIMER_TRAY_WATCH = 20;
