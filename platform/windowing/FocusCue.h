#pragma once
// The keyboard's place shown: a window the keyboard reached by a key (F6,
// a mnemonic) draws its focus mark, as one reached by Tab does, while one
// clicked with the mouse need not.

#include "platform/windowing/WindowTypes.h"

// From now on the controls of hwnd's top-level window show which of them has
// the keyboard; the one that has it is drawn again at once.
void VsShowFocusCues(HWND hwnd);
