#include "platform/windowing/DropListPlacement.h"

#include <QComboBox>

// Some styles lay the list over the box with its current row on it, so the
// same click picks a different row each time. The style sheet's rule sets
// only that hint: the box keeps the application style's look and follows it
// when the style changes.
void VsOpenDropListBelow(QComboBox& box)
{
    box.setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}
