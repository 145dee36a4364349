#include "library/ClipboardFormats.h"

#include "platform/desktop/Clipboard.h"

// A name registers once: the application's start and these ask for the same number.
UINT ObjectClipboardFormat() { return RegisterClipboardFormat(u"KORVELLINE"); }
UINT PngClipboardFormat() { return RegisterClipboardFormat(u"PNG"); }
