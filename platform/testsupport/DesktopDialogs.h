#pragma once
// The desktop's own dialogs as the program meets them under the GTK platform
// theme, read inside the test's process: whether GTK runs here, what its file
// chooser lists, and the icon theme's pictures a message box should show.

#include "platform/framework/Types.h"

#include <string>
#include <vector>

// Whether the toolkit's platform theme brought GTK into this process.
bool VsTestGtkRunning();

// A file type the open GTK file chooser lists: its name without trailing
// blanks, and which of the probe names its patterns let through.
struct VsTestGtkFileType {
    std::string name;
    std::vector<std::string> takes;
};
// The open GTK file chooser as a person sees it: its types in the list's
// order, the one chosen, and a save chooser's name field.
struct VsTestGtkChooser {
    bool open = false;
    std::vector<VsTestGtkFileType> types;
    std::string chosenType;
    std::string name;
    // GTK's action: 0 open, 1 save, 2 choose a folder.
    int action = -1;
};
// Not open while no chooser is shown (toolkit thread only).
VsTestGtkChooser VsTestReadGtkFileChooser(const std::vector<std::string>& probeNames);

// The name of the icon theme the toolkit takes its themed icons from.
std::string VsTestIconThemeName();

// The picture a message box of the toolkit's style should draw for name
// (e.g. "dialog-question"): the desktop icon theme's, else the program's own.
// Its side in pixels, its rows as 0xAARRGGBB, and whether the icon theme had
// it. False when neither has it (toolkit thread only).
bool VsTestMessageBoxIcon(const char* name, int& side, std::vector<DWORD>& argb, bool& fromTheme);

// Where the picture's opaque pixels appear among the screen pixels (rows of
// 0x00RRGGBB, width wide), each channel within tolerance; false when nowhere.
bool VsTestFindPicture(const std::vector<DWORD>& screen, int width, const std::vector<DWORD>& argb, int side,
                       int tolerance, POINT& at);
