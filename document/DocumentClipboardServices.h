#pragma once
// The clipboard as the document and the view reach it: the desktop
// services' clipboard (Open, Empty, Set, Get, Close) behind one interface,
// so that tests can record the exact blocks the document hands over.
// Blocks passed to Set belong to the clipboard when it takes them; blocks
// answered by Get stay the clipboard's.

#include "library/ClipboardFormats.h"
#include "platform/desktop/Clipboard.h"

class IDocumentClipboardServices {
public:
    virtual ~IDocumentClipboardServices() = default;
    virtual BOOL Open(HWND owner) = 0;
    virtual BOOL Close() = 0;
    virtual BOOL Empty() = 0;
    virtual HGLOBAL Set(UINT format, HGLOBAL data) = 0;
    virtual HGLOBAL Get(UINT format) = 0;
    virtual BOOL IsFormatAvailable(UINT format) = 0;
};
