#pragma once
// Private to the platform layer: the command icons as the toolkit's icons,
// for menus, tool buttons and panes.

#include "platform/windowing/WindowTypes.h"

#include <QIcon>

// The command's icon (desktop theme first, the program's own set second);
// a null icon when the command has none or its name is found nowhere. The
// icon is made once per registration, never per paint.
QIcon KitCommandIcon(UINT commandId);
// The icon of a freedesktop name ("dialog-question"): the desktop theme's,
// else the program's own, else a null icon.
QIcon KitNamedIcon(const QString& name);
