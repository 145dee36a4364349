#include "document/DocumentClipboard.h"

#include "app/VistrelApp.h"

namespace {
IDocumentClipboard* g_clipboard = nullptr;
}

IDocumentClipboard& GetDocumentClipboard()
{
    static IDocumentClipboard desktop;
    return g_clipboard ? *g_clipboard : desktop;
}

void SetDocumentClipboard(IDocumentClipboard* clipboard) { g_clipboard = clipboard; }

UINT ObjectClipboardFormat() { return GetVistrelApp()->m_ObjectClipboardFormat; }
UINT PngClipboardFormat() { return GetVistrelApp()->m_PngClipboardFormat; }
