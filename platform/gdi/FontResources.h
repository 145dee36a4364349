#pragma once
// Font files made usable by this program alone (the toolkit's application
// fonts): nothing is installed for the system or other programs.

#include "platform/framework/String.h"
#include "platform/gdi/GdiTypes.h"

// The file's faces resolve by their family names until removed; the number
// of faces added, 0 when the file is no font. Each call adds a registration,
// each removal takes the newest one of that path away.
int AddFontResource(LPCTSTR path);
BOOL RemoveFontResource(LPCTSTR path);

// The file of the installed face that fontconfig gives for a family name
// (regular style); empty when no face of that family is installed.
CString VsFontFileOf(LPCTSTR family);
