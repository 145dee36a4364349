#include "app/AcceleratorTables.h"

#include "platform/windowing/Accelerators.h"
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
        Key(ctrl, 'A', 32895),                 // Select All
        Key(ctrl, 'B', 33036),                 // Break Apart
        Key(alt, 'B', 32790),                  // Break Path
        Key(alt | shift, 'B', 32791),          // Close Path
        Key(ctrl, 'C', 57634),                 // copy
        Key(ctrl, VK_INSERT, 57634),           // copy
        Key(ctrl | shift, 'C', 32972),         // Copy As Bitmap
        Key(ctrl, 'E', 32940),                 // Create Package
        Key(ctrl, 'G', 32893),                 // Group
        Key(ctrl, 'N', 57600),                 // new project
        Key(ctrl, 'O', 57601),                 // open
        Key(ctrl, 'P', 57607),                 // Draft Print
        Key(ctrl, 'Q', 32872),                 // Trim Canvas
        Key(ctrl, 'S', 57603),                 // save
        Key(ctrl | alt | shift, 'S', 32930),   // Resave Styles
        Key(ctrl, 'T', 32891),                 // Edit Text
        Key(ctrl, 'U', 32894),                 // Ungroup
        Key(ctrl, 'V', 57637),                 // Paste
        Key(shift, VK_INSERT, 57637),          // Paste
        Key(ctrl | shift, 'V', 32841),         // Paste Attributes
        Key(ctrl, 'W', 32896),                 // Crop Canvas
        Key(ctrl, 'X', 57635),                 // cut
        Key(shift, VK_DELETE, 57635),          // cut
        Key(ctrl, 'Y', 57644),                 // Redo
        Key(ctrl, 'Z', 57643),                 // Undo
        Key(alt, VK_BACK, 57643),              // Undo
        Key(alt, 'Z', 33011),                  // update the package in the parent and close
        Key(0, VK_DELETE, 32778),              // Delete Object
        Key(0, VK_ESCAPE, 32906),              // Press Esc
        Key(0, VK_F1, 32865),                  // Help
        Key(0, VK_F6, 57680),                  // next pane
        Key(shift, VK_F6, 57681),              // previous pane
        Key(0, VK_ADD, 33098),                 // Zoom In
        Key(0, VK_SUBTRACT, 33099),            // Zoom Out
        Key(0, VK_LEFT, 32818),                // Nudge Left
        Key(0, VK_RIGHT, 32820),               // Nudge Right
        Key(0, VK_UP, 32819),                  // Nudge Top
        Key(0, VK_DOWN, 32821),                // Nudge Bottom
        Key(ctrl, VK_LEFT, 32818),
        Key(ctrl, VK_RIGHT, 32820),
        Key(ctrl, VK_UP, 32819),
        Key(ctrl, VK_DOWN, 32821),
    };
}

}  // namespace

void RegisterAcceleratorTables()
{
    std::vector<ACCEL> canvas = CommonEntries();
    VsRegisterAccelerators(IDR_CANVAS_ACCELERATORS_NO_RESIZE, canvas);
    // Resizing by one step.
    for (BYTE modifiers : {FSHIFT, static_cast<BYTE>(FSHIFT | FCONTROL)}) {
        canvas.push_back(Key(modifiers, VK_LEFT, 33112));
        canvas.push_back(Key(modifiers, VK_RIGHT, 33113));
        canvas.push_back(Key(modifiers, VK_UP, 33114));
        canvas.push_back(Key(modifiers, VK_DOWN, 33115));
    }
    VsRegisterAccelerators(IDR_CANVAS_ACCELERATORS, canvas);
}
