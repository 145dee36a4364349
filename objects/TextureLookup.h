#pragma once
// Texture pictures of the render stages by the name an object stores: first
// from the texture registry of the texture source, else from the library folder of
// their kind (or from the name itself when it is a full path), registered
// there for the next render.

#include "platform/framework/Collections.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

// 24-bit R, G, B pixels (top row first, owned by the registry) with their
// size, or null. When the picture can be had neither way, its file name is
// appended to missing and setting is emptied, so the next render does not
// look again.
const BYTE* LookupTexture(CString& setting, LPCTSTR kind, int libraryKind, CStringList& missing, int& width,
                          int& height);
// The same for a picture in a sub-folder of the library folder (subfolder
// ends with its separator, "Brushes\").
const BYTE* LookupTexture(CString& setting, LPCTSTR kind, int libraryKind, const CString& subfolder,
                          CStringList& missing, int& width, int& height);
// Found or loaded the same way; a picture that cannot be had is not reported:
// null, and *triedPath (when given) the path looked for, empty when none.
const BYTE* FindOrLoadTexture(const CString& name, LPCTSTR kind, int libraryKind, const CString& subfolder,
                              int& width, int& height, CString* triedPath = nullptr);
