/*
 * Hands out the installed clipboard, or one shared default object while none is set.
 */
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
