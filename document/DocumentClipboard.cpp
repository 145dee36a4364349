#include "document/DocumentClipboard.h"

namespace {
IDocumentClipboard* g_clipboard = nullptr;
}

IDocumentClipboard& GetDocumentClipboard()
{
    static IDocumentClipboard desktop;
    return g_clipboard ? *g_clipboard : desktop;
}

void SetDocumentClipboard(IDocumentClipboard* clipboard) { g_clipboard = clipboard; }

// A name registers once: the application's start and these ask for the same number.
UINT ObjectClipboardFormat() { return RegisterClipboardFormat(u"KORVELLINE"); }
UINT PngClipboardFormat() { return RegisterClipboardFormat(u"PNG"); }
