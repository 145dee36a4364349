#pragma once
// Drop lists that open below their box, as the desktop's combo boxes do.

class QComboBox;

// The combo box's list opens below the box, or above it where the screen has
// no room below, with the chosen item shown in it; never over the box with
// the chosen item under the pointer, where the click that follows would pick
// a different item each time.
void VsOpenListBelow(QComboBox* combo);
