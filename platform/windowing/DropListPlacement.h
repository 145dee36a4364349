#pragma once
// Where a drop list opens: below its box, or above it where the screen ends,
// as the desktop's drop lists do, whatever the widget style would choose.

class QComboBox;

void VsOpenDropListBelow(QComboBox& box);
