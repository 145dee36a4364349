#pragma once
// The program's own clipboard and drag formats, registered by name: the
// canvas, the library panes and the application's start ask for the same
// numbers.

#include "platform/framework/Types.h"

UINT ObjectClipboardFormat();  // "KORVELLINE": the object transfer record
UINT PngClipboardFormat();     // "PNG": the bytes of a PNG file
