#include "app/AcceleratorTables.h"

#include "controls/CommandIds.h"
#include "platform/windowing/Accelerators.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/MessageIds.h"

#include <vector>

namespace {

ACCEL Key(BYTE modifiers, UINT key, WORD command)
{
    return ACCEL{static_cast<BYTE>(FVIRTKEY | modifiers), static_cast<WORD>(key), command};
}

// The entries both tables share, in table order.
std::vector<ACCEL> CommonEntries()
{
    const BYTE ctrl = FCONTROL, shift = FSHIFT, alt = FALT;
    return {
        Key(ctrl, 'A', ID_SELECT_ALL),                   // Select All
        Key(ctrl, 'B', ID_BREAK_APART_COMBINED),         // Break Apart
        Key(alt, 'B', ID_BREAK_PATH),                    // Break Path
        Key(alt | shift, 'B', ID_CLOSE_PATH),            // Close Path
        Key(ctrl, 'C', ID_EDIT_COPY),                    // copy
        Key(ctrl, VK_INSERT, ID_EDIT_COPY),              // copy
        Key(ctrl | shift, 'C', ID_COPY_AS_BITMAP),       // Copy As Bitmap
        Key(ctrl, 'E', ID_CREATE_PACKAGE),               // Create Package
        Key(ctrl, 'G', ID_GROUP),                        // Group
        Key(ctrl, 'N', ID_FILE_NEW),                     // new project
        Key(ctrl, 'O', ID_FILE_OPEN),                    // open
        Key(ctrl, 'P', ID_FILE_PRINT),                   // Draft Print
        Key(ctrl, 'Q', ID_TRIM_CANVAS),                  // Trim Canvas
        Key(ctrl, 'S', ID_FILE_SAVE),                    // save
        Key(ctrl | alt | shift, 'S', ID_RESAVE_STYLES),  // Resave Styles
        Key(ctrl, 'T', ID_EDIT_TEXT),                    // Edit Text
        Key(ctrl, 'U', ID_UNGROUP),                      // Ungroup
        Key(ctrl, 'V', ID_EDIT_PASTE),                   // Paste
        Key(shift, VK_INSERT, ID_EDIT_PASTE),            // Paste
        Key(ctrl | shift, 'V', ID_PASTE_ATTRIBUTES),     // Paste Attributes
        Key(ctrl, 'W', ID_CROP_CANVAS),                  // Crop Canvas
        Key(ctrl, 'X', ID_EDIT_CUT),                     // cut
        Key(shift, VK_DELETE, ID_EDIT_CUT),              // cut
        Key(ctrl, 'Y', ID_EDIT_REDO),                    // Redo
        Key(ctrl, 'Z', ID_EDIT_UNDO),                    // Undo
        Key(alt, VK_BACK, ID_EDIT_UNDO),                 // Undo
        Key(alt, 'Z', ID_UPDATE_AND_CLOSE),              // update the package in the parent and close
        Key(0, VK_DELETE, ID_EDIT_DELETE),               // Delete Object
        Key(0, VK_ESCAPE, ID_PRESS_ESC),                 // Press Esc
        Key(0, VK_F1, ID_HELP_PDF),                      // Help
        Key(0, VK_F6, ID_NEXT_PANE),                     // next pane
        Key(shift, VK_F6, ID_PREV_PANE),                 // previous pane
        Key(0, VK_ADD, ID_ZOOM_IN),                      // Zoom In
        Key(0, VK_SUBTRACT, ID_ZOOM_OUT),                // Zoom Out
        Key(0, VK_LEFT, ID_NUDGE_LEFT),                  // Nudge Left
        Key(0, VK_RIGHT, ID_NUDGE_RIGHT),                // Nudge Right
        Key(0, VK_UP, ID_NUDGE_TOP),                     // Nudge Top
        Key(0, VK_DOWN, ID_NUDGE_BOTTOM),                // Nudge Bottom
        Key(ctrl, VK_LEFT, ID_NUDGE_LEFT),
        Key(ctrl, VK_RIGHT, ID_NUDGE_RIGHT),
        Key(ctrl, VK_UP, ID_NUDGE_TOP),
        Key(ctrl, VK_DOWN, ID_NUDGE_BOTTOM),
    };
}

}  // namespace

void RegisterAcceleratorTables()
{
    std::vector<ACCEL> canvas = CommonEntries();
    VsRegisterAccelerators(IDR_CANVAS_ACCELERATORS_NO_RESIZE, canvas);
    // Resizing by one step.
    for (BYTE modifiers : {FSHIFT, static_cast<BYTE>(FSHIFT | FCONTROL)}) {
        canvas.push_back(Key(modifiers, VK_LEFT, ID_RESIZE_LEFT));
        canvas.push_back(Key(modifiers, VK_RIGHT, ID_RESIZE_RIGHT));
        canvas.push_back(Key(modifiers, VK_UP, ID_RESIZE_TOP));
        canvas.push_back(Key(modifiers, VK_DOWN, ID_RESIZE_BOTTOM));
    }
    VsRegisterAccelerators(IDR_CANVAS_ACCELERATORS, canvas);
}
