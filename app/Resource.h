#pragma once
// Resource and command ids of the program's main window. The ids are the
// program's own numbers: settings, stored layouts and the second start's
// messages carry them, so they never change. The ids of the docking panes and
// of the document's and the view's commands live with the floors that use
// them and come in here; the framework's own ids (ID_FILE_NEW, ID_APP_EXIT,
// AFX_IDW_STATUS_BAR, ...) come from platform/windowing.

#include "controls/PaneIds.h"
#include "document/DocumentCommandIds.h"
#include "platform/framework/Types.h"
#include "view/ViewCommandIds.h"

// The main window: its title string, menu, accelerator table ("CommandBars"
// keeps the user's changes to it) and the document template share this id.
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDR_VISTRELTYPE = 128;
// File menu: Close All asks the save question of each modified document.
inline constexpr UINT ID_FILE_CLOSE_ALL = 33012;
// Help opens the manual beside the program; the bitmap layer switch.
inline constexpr UINT ID_HELP_PDF = 32865;
inline constexpr UINT ID_AUTO_RESIZE_BITMAP_LAYER = 32912;
// The screen colour picker into the Options pane; the font list read again.
inline constexpr UINT ID_COLOR_PICK = 32909;
inline constexpr UINT ID_RELOAD_FONT_LIST = 33031;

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

// Status bar: the memory pane, its 60-second timer (on the bar's window) and
// the frame's first-run timer.
inline constexpr UINT ID_INDICATOR_MEMORY = 108;
inline constexpr UINT_PTR ID_TIMER_MEMORY = 4096;
inline constexpr UINT_PTR ID_TIMER_FIRST_RUN = 1;

// Commands the second start sends to the running one.
inline constexpr UINT ID_SECOND_START_NEW = 33083;
inline constexpr UINT ID_SECOND_START_OPEN = 32975;

// Exit commands besides the framework's ID_APP_EXIT (57665): the tray menu's and the file menu's.
inline constexpr UINT ID_TRAY_EXIT = 32781;
inline constexpr UINT ID_EXIT_PROGRAM = 33124;

// The Help menu's "About...".
inline constexpr UINT ID_APP_ABOUT = 57664;

inline constexpr UINT ID_QUICK_TOOLS = 33085;
inline constexpr UINT ID_ARRANGE_SCENES = 33355;
inline constexpr UINT ID_CUSTOMIZE = 35001;
inline constexpr UINT ID_RESET_LAYOUT = 32995;

// Theme commands.
inline constexpr UINT ID_THEME_OFFICE2000 = 33100;
inline constexpr UINT ID_THEME_OFFICE2003 = 33101;
inline constexpr UINT ID_THEME_OFFICEXP = 33102;
inline constexpr UINT ID_THEME_NATIVEXP = 33103;
inline constexpr UINT ID_PANETHEME_NATIVEXP = 33104;
inline constexpr UINT ID_PANETHEME_OFFICE2003 = 33105;
inline constexpr UINT ID_PANETHEME_VISIO = 33106;
inline constexpr UINT ID_PANETHEME_VSNET = 33107;
inline constexpr UINT ID_PANETHEME_VS6 = 33108;
inline constexpr UINT ID_PANETHEME_DEFAULT = 33109;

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
inline constexpr UINT ID_SHOW_INTERFACE = 32783;

// Global hot-keys: the five capture keys (n = id - 1004) and the screen recorder's two.
inline constexpr int ID_HOTKEY_REGION = 1005;
inline constexpr int ID_HOTKEY_SHOW_INTERFACE = 1009;
inline constexpr int ID_HOTKEY_RECORDER_START = 33380;
inline constexpr int ID_HOTKEY_RECORDER_STOP = 33381;
inline constexpr UINT ID_HOTKEYS_DIALOG = 33126;

// Frame timers: a capture hot-key waiting for its new document, and the
// watch for a notification area that appears after the program started.
inline constexpr UINT_PTR ID_TIMER_PENDING_HOTKEY = 13;
inline constexpr UINT_PTR ID_TIMER_TRAY_WATCH = 20;

// Pane commands whose handlers are empty: the object library and the capture bar.
inline constexpr UINT ID_VIEW_OBJECT_LIBRARY = 32868;
inline constexpr UINT ID_VIEW_CAPTURE_BAR = 32878;
inline constexpr UINT ID_PANE_BUTTON_OBJECT = 33079;

// The frame's pane cycling keys.
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;
