/*
 * Routes the document's clipboard calls to an installed object or, without one, straight through
 * to the desktop clipboard.
 */
#include "document/DocumentClipboardServices.h"

namespace {

// Not owned: nothing here deletes it, so it must outlive its use or be reset with null first.
IDocumentClipboardServices* g_clipboard = nullptr;

// The desktop services' clipboard, used while no other is installed.
class CDesktopClipboard : public IDocumentClipboardServices {
public:
    BOOL Open(HWND owner) override { return CClipboard::Open(owner); }
    BOOL Close() override { return CClipboard::Close(); }
    BOOL Empty() override { return CClipboard::Empty(); }
    HGLOBAL Set(UINT format, HGLOBAL data) override { return CClipboard::Set(format, data); }
    HGLOBAL Get(UINT format) override { return CClipboard::Get(format); }
    BOOL IsFormatAvailable(UINT format) override { return CClipboard::IsFormatAvailable(format); }
};

} // namespace

IDocumentClipboardServices& GetDocumentClipboardServices()
{
    // Built on the first call; it holds no state of its own.
    static CDesktopClipboard desktop;
    return g_clipboard ? *g_clipboard : desktop;
}

void SetDocumentClipboardServices(IDocumentClipboardServices* clipboard) { g_clipboard = clipboard; }
